// Dimension estimates on attractors whose dimension is known: the
// Sierpinski triangle (log 3 / log 2), a square filled by four maps (2), the
// Koch curve (log 4 / log 3), and an affine image of the curve whose maps
// are no similarities. Box counting is held to BOITES_TOLERANCE (its errors
// there are 0.005 to 0.02) after a fixed amount of work; the similarity dimension to 1e-12.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "analyse/AnalyseIFS.h"
#include "analyse/Contraction.h"
#include "analyse/Dimension.h"

namespace {

constexpr double BOITES_TOLERANCE = 0.04;
constexpr long POINTS = 3'000'000;

Transfo m(double a, double b, double c, double d, double e, double f) { return Transfo{a, b, c, d, e, f, 0.25}; }

std::vector<Transfo> sierpinski() {
    return {m(.5, 0, 0, .5, 0, 0), m(.5, 0, 0, .5, .5, 0), m(.5, 0, 0, .5, .25, .5)};
}
std::vector<Transfo> carre() {
    return {m(.5, 0, 0, .5, 0, 0), m(.5, 0, 0, .5, .5, 0), m(.5, 0, 0, .5, 0, .5), m(.5, 0, 0, .5, .5, .5)};
}
std::vector<Transfo> koch() {
    const double h = std::sqrt(3.0) / 6.0;
    return {m(1. / 3, 0, 0, 1. / 3, 0, 0), m(1. / 6, -h, h, 1. / 6, 1. / 3, 0),
            m(1. / 6, h, -h, 1. / 6, .5, h), m(1. / 3, 0, 0, 1. / 3, 2. / 3, 0)};
}
// A o f o A^-1 for each map f of the Koch curve, A = [[2 1] [0 1]]: the
// attractor is A of the curve, of the same dimension, and no map is a
// similarity any more.
std::vector<Transfo> kochCisaille() {
    std::vector<Transfo> r;
    for (const Transfo& f : koch()) {
        // A^-1 = [[0.5 -0.5] [0 1]]; the translation becomes A (e, f).
        const double a = 2 * f.a + f.c, b = 2 * f.b + f.d;
        r.push_back(m(0.5 * a, -0.5 * a + b, 0.5 * f.c, -0.5 * f.c + f.d, 2 * f.e + f.f, f.f));
    }
    return r;
}

const double LOG3_LOG2 = std::log(3.0) / std::log(2.0);
const double LOG4_LOG3 = std::log(4.0) / std::log(3.0);

struct Connu {
    const char* nom;
    std::vector<Transfo> transfos;
    double dimension;
};

std::vector<Connu> connus() {
    return {{"Sierpinski", sierpinski(), LOG3_LOG2},
            {"carre", carre(), 2.0},
            {"Koch", koch(), LOG4_LOG3},
            {"Koch cisaille", kochCisaille(), LOG4_LOG3}};
}

std::vector<double> rapports(const std::vector<Transfo>& ts) {
    std::vector<double> r;
    for (const Transfo& t : ts) r.push_back(facteurContraction(t));
    return r;
}

}  // namespace

TEST(Dimension, SimilitudeSurLesCasConnus) {
    for (const Connu& c : connus()) {
        if (c.nom == std::string("Koch cisaille")) continue;
        SCOPED_TRACE(c.nom);
        const auto d = dimensionSimilitude(rapports(c.transfos));
        ASSERT_TRUE(d.has_value());
        EXPECT_NEAR(*d, c.dimension, 1e-12);
    }
    // Mixed ratios: 1/2 and 1/4 twice give (1/2)^D + 2 (1/4)^D = 1, D = 1.
    EXPECT_NEAR(*dimensionSimilitude({0.5, 0.25, 0.25}), 1.0, 1e-12);
    EXPECT_EQ(*dimensionSimilitude({0.5}), 0.0);
    EXPECT_EQ(*dimensionSimilitude({0.5, 0.0, 0.0}), 0.0);
    EXPECT_FALSE(dimensionSimilitude({0.5, 1.0}).has_value());
    EXPECT_FALSE(dimensionSimilitude({0.5, NAN}).has_value());
}

TEST(Dimension, ComptageDeBoitesSurLesCasConnus) {
    for (const Connu& c : connus()) {
        SCOPED_TRACE(c.nom);
        ComptageBoites boites(c.transfos);
        boites.avancer(POINTS);
        const EstimationDimension e = boites.estimation();
        ASSERT_EQ(e.methode, EstimationDimension::Methode::Boites);
        EXPECT_NEAR(e.valeur, c.dimension, BOITES_TOLERANCE);
        // The stated uncertainty covers the error, and says something.
        EXPECT_LE(std::fabs(e.valeur - c.dimension), e.incertitude);
        EXPECT_LT(e.incertitude, 0.15);
    }
}

TEST(Dimension, AnalyseChoisitSaMethode) {
    AnalyseIFS a;
    EXPECT_TRUE(a.observer(sierpinski()));
    EXPECT_FALSE(a.observer(sierpinski()));  // the same bits: nothing redone
    EXPECT_EQ(a.dimension().methode, EstimationDimension::Methode::Similitude);
    EXPECT_NEAR(a.dimension().valeur, LOG3_LOG2, 1e-12);
    EXPECT_DOUBLE_EQ(a.facteurMax(), 0.5);
    EXPECT_EQ(a.determinants(), (std::vector<double>{0.25, 0.25, 0.25}));

    // No similarity: box counting, which a time budget refines.
    EXPECT_TRUE(a.observer(kochCisaille()));
    EXPECT_EQ(a.dimension().methode, EstimationDimension::Methode::Aucune);
    for (int i = 0; i < 400 && a.dimension().methode == EstimationDimension::Methode::Aucune; ++i)
        a.affiner(std::chrono::milliseconds(2));
    EXPECT_EQ(a.dimension().methode, EstimationDimension::Methode::Boites);
}

TEST(Dimension, PasDAttracteurNiBlocage) {
    const double nan = std::nan("");
    const std::vector<std::vector<Transfo>> sansAttracteur = {
        {m(.5, 0, 0, .5, 0, 0), m(1.5, 0, 0, .5, 1, 0)},       // one map stretches
        {m(.5, 0, 0, .5, 0, 0), m(1e200, 0, 0, 1e200, 1, 1)},  // the orbit overflows
        {m(.5, 0, 0, .5, 0, 0), m(nan, 0, 0, .5, 0, 0)},
        {m(.5, 0, 0, .5, 0, 0), m(.5, 0, 0, .5, INFINITY, 0)},
    };
    for (const auto& ts : sansAttracteur) {
        AnalyseIFS a;
        a.observer(ts);
        EXPECT_FALSE(a.contracte());
        a.affiner(std::chrono::milliseconds(5));
        EXPECT_EQ(a.dimension().methode, EstimationDimension::Methode::Aucune);
        // Box counting alone gives up as soon as the orbit leaves, at once.
        ComptageBoites boites(ts);
        boites.avancerPendant(std::chrono::seconds(5));
        EXPECT_TRUE(boites.termine());
        EXPECT_EQ(boites.estimation().methode, EstimationDimension::Methode::Aucune);
    }
    // Every map sends everything to one point: a set of dimension 0.
    ComptageBoites point({m(0, 0, 0, 0, 1, 2), m(0, 0, 0, 0, 1, 2)});
    point.avancer(10000);
    EXPECT_TRUE(point.termine());
    EXPECT_EQ(point.estimation().methode, EstimationDimension::Methode::Boites);
    EXPECT_EQ(point.estimation().valeur, 0.0);
}

namespace {

Transfo3D m3(std::initializer_list<double> m, std::initializer_list<double> t) {
    Transfo3D r;
    std::copy(m.begin(), m.end(), r.m);
    std::copy(t.begin(), t.end(), r.t);
    r.p = 1;
    return r;
}

TEST(Dimension, EnTroisDimensions) {
    // The Menger sponge: twenty similarities of ratio 1/3, log 20 / log 3.
    std::vector<Transfo3D> eponge;
    for (int i = 0; i < 27; ++i) {
        const int x = i % 3, y = i / 3 % 3, z = i / 9;
        if ((x == 1) + (y == 1) + (z == 1) >= 2) continue;
        eponge.push_back(m3({1.0 / 3, 0, 0, 0, 1.0 / 3, 0, 0, 0, 1.0 / 3}, {x / 3.0, y / 3.0, z / 3.0}));
    }
    AnalyseIFS a;
    ASSERT_TRUE(a.observer(eponge));
    EXPECT_FALSE(a.observer(eponge));
    ASSERT_EQ(a.facteurs().size(), 20u);
    EXPECT_NEAR(a.facteurs()[0], 1.0 / 3, 1e-12);
    EXPECT_NEAR(a.determinants()[0], 1.0 / 27, 1e-15);
    EXPECT_EQ(a.dimension().methode, EstimationDimension::Methode::Similitude);
    EXPECT_NEAR(a.dimension().valeur, std::log(20.0) / std::log(3.0), 1e-9);

    // The Sierpinski triangle tilted out of the plane (z = 0.3 x + 0.2 y):
    // no similarity, box counting in space finds its 1.585.
    const std::vector<Transfo3D> penche = {
        m3({.5, 0, 0, 0, .5, 0, 0, 0, .5}, {0, 0, 0}),
        m3({.5, 0, 0, 0, .5, 0, 0, 0, .5}, {.5, 0, .15}),
        m3({.5, 0, 0, 0, .5, 0, 0, 0, .5}, {0, .5, .1}),
    };
    std::vector<Transfo3D> cisaille = penche;
    for (Transfo3D& t : cisaille) t.m[1] = 0.1, t.m[3] = -0.05;  // not a similarity any more
    AnalyseIFS b;
    b.observer(cisaille);
    // The x, y block's factor, z being scaled by 0.5 only.
    EXPECT_NEAR(b.facteurs()[0], facteurContraction(Transfo{.5, .1, -.05, .5, 0, 0, 1}), 1e-12);
    for (int i = 0; i < 400 && b.dimension().methode != EstimationDimension::Methode::Boites; ++i)
        b.affiner(std::chrono::milliseconds(20));
    for (int i = 0; i < 100; ++i) b.affiner(std::chrono::milliseconds(20));
    ASSERT_EQ(b.dimension().methode, EstimationDimension::Methode::Boites);
    EXPECT_NEAR(b.dimension().valeur, std::log(3.0) / std::log(2.0), 0.08);

    // Back to plane maps: the readout follows.
    EXPECT_TRUE(b.observer(std::vector<Transfo>{Transfo{0.5, 0, 0, 0.5, 0, 0, 1}}));
    EXPECT_EQ(b.facteurs().size(), 1u);
}

}  // namespace
