// The proved bound against attractors whose extent is known in closed form:
// it must hold the exact extent, and stay close to it.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "analyse/BorneAttracteur.h"
#include "analyse/Cadrage.h"
#include "model/BibliothequeFractales.h"
#include "model/FractalesCollection.h"

namespace {

// Maps x -> s R x + (1 - s) v for each vertex v (R a rotation by theta about
// the origin applied to the vertices too): the attractor of half-scale maps
// towards the corners of a convex polygon is that polygon.
std::vector<Transfo> versSommets(const std::vector<PointPlan>& sommets, double s,
                                 const std::vector<double>& poids) {
    std::vector<Transfo> r;
    for (std::size_t i = 0; i < sommets.size(); ++i)
        r.push_back(Transfo{s, 0, 0, s, (1 - s) * sommets[i].x, (1 - s) * sommets[i].y, poids[i]});
    return r;
}

std::vector<Transfo> tapis() {
    std::vector<Transfo> r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1) r.push_back(Transfo{1.0 / 3, 0, 0, 1.0 / 3, i / 3.0, j / 3.0, 0.125});
    return r;
}

std::vector<PointPlan> carreTourne(double theta) {
    std::vector<PointPlan> r;
    for (int k = 0; k < 4; ++k) {
        const double a = theta + k * M_PI / 2;
        r.push_back(PointPlan(2 + std::cos(a), -1 + std::sin(a)));
    }
    return r;
}

struct Cas {
    const char* titre;
    std::vector<Transfo> transfos;
    double xmin, xmax, ymin, ymax;  // the attractor's exact extent
};

std::vector<Cas> cas() {
    const std::vector<PointPlan> carre = carreTourne(0.5);
    double cx[2] = {1e9, -1e9}, cy[2] = {1e9, -1e9};
    for (const PointPlan& p : carre) {
        cx[0] = std::min(cx[0], p.x), cx[1] = std::max(cx[1], p.x);
        cy[0] = std::min(cy[0], p.y), cy[1] = std::max(cy[1], p.y);
    }
    return {
        {"triangle aux poids déséquilibrés",
         versSommets({{0, 0}, {20, 0}, {0, 20}}, 0.5, {0.4995, 0.4995, 0.001}), 0, 20, 0, 20},
        {"tapis de Sierpinski", tapis(), 0, 1, 0, 1},
        {"carré tourné", versSommets(carre, 0.5, {0.25, 0.25, 0.25, 0.25}), cx[0], cx[1], cy[0], cy[1]},
        {"segment", versSommets({{-1, 2}, {3, 3}}, 0.5, {0.5, 0.5}), -1, 3, 2, 3},
        // A rotation by 45 degrees scaled by 0.8 spreads a box by 1.13 a
        // step: only directions between the axes see it contract.
        {"spirale", {Transfo{0.8 * M_SQRT1_2, -0.8 * M_SQRT1_2, 0.8 * M_SQRT1_2, 0.8 * M_SQRT1_2, 0, 0, 0.5},
                     Transfo{0, 0, 0, 0, 1, 0, 0.5}},
         -0.4096, 1, -0.262144, 0.64},  // 0.8^k (cos 45k°, sin 45k°), k = 4, 0, 6, 2
        // Stretches by 8 alone, yet its square is 0.25 I: the orbit of (1, 1)
        // goes through (8, 1/32).
        {"cisaillement", {Transfo{0, 8, 1.0 / 32, 0, 0, 0, 0.5}, Transfo{0, 0, 0, 0, 1, 1, 0.5}},
         0, 8, 0, 1},
    };
}

TEST(BorneAttracteur, TientLEtendueExacte) {
    for (const Cas& c : cas()) {
        SCOPED_TRACE(c.titre);
        const auto b = boiteProuvee(c.transfos);
        ASSERT_TRUE(b.has_value());
        EXPECT_LE(b->xmin, c.xmin);
        EXPECT_GE(b->xmax, c.xmax);
        EXPECT_LE(b->ymin, c.ymin);
        EXPECT_GE(b->ymax, c.ymax);
        // Tight: within half a percent of the size on each side.
        const double taille = std::max(c.xmax - c.xmin, c.ymax - c.ymin);
        EXPECT_NEAR(b->xmin, c.xmin, 5e-3 * taille);
        EXPECT_NEAR(b->xmax, c.xmax, 5e-3 * taille);
        EXPECT_NEAR(b->ymin, c.ymin, 5e-3 * taille);
        EXPECT_NEAR(b->ymax, c.ymax, 5e-3 * taille);

        // The framing holds it too, where a sample missed the rare corner.
        const auto f = cadrer(c.transfos);
        ASSERT_TRUE(f.has_value());
        EXPECT_LT(f->xmin, c.xmin);
        EXPECT_GT(f->xmax, c.xmax);
        EXPECT_LT(f->ymin, c.ymin);
        EXPECT_GT(f->ymax, c.ymax);
    }
}

TEST(BorneAttracteur, RienAProuver) {
    const std::vector<std::vector<Transfo>> rien = {
        {},
        {Transfo{1.0001, 0, 0, 1.0001, 1, 0, 1}},
        {Transfo{0, -1, 1, 0, 1, 0, 1}},
        {Transfo{0.5, 0, 0, 0.5, NAN, 0, 1}},
        // Expands along a map the chaos game does draw.
        {Transfo{0.5, 0, 0, 0.5, 0, 0, 0.9}, Transfo{1.5, 0, 0, 1.5, 1, 0, 0.1}},
    };
    for (const auto& ts : rien) EXPECT_FALSE(boiteProuvee(ts).has_value());
    // A map never drawn (weight 0) does not count.
    EXPECT_TRUE(boiteProuvee({Transfo{0.5, 0, 0, 0.5, 0, 0, 1}, Transfo{3, 0, 0, 3, 1, 0, 0}}).has_value());
}

TEST(BorneAttracteur, BouleDEspace) {
    // The cube [0,1]^3 from eight maps of ratio 1/2: a ball about its
    // centre of radius its half diagonal holds it.
    std::vector<Transfo3D> cube;
    for (int k = 0; k < 8; ++k) {
        Transfo3D t;
        t.m[0] = t.m[4] = t.m[8] = 0.5;
        t.t[0] = (k & 1) * 0.5, t.t[1] = (k >> 1 & 1) * 0.5, t.t[2] = (k >> 2 & 1) * 0.5;
        t.p = 0.125;
        cube.push_back(t);
    }
    const auto b = bouleAttracteur(cube);
    ASSERT_TRUE(b.has_value());
    for (int k = 0; k < 8; ++k) {
        const double dx = (k & 1) - b->centre.x, dy = (k >> 1 & 1) - b->centre.y, dz = (k >> 2 & 1) - b->centre.z;
        EXPECT_LE(std::sqrt(dx * dx + dy * dy + dz * dz), b->rayon);
    }
    EXPECT_LT(b->rayon, 0.87 * 1.01);
    cube[0].m[0] = 1.5;
    EXPECT_FALSE(bouleAttracteur(cube).has_value());
}

}  // namespace
