// The count of a fractal of space: unturned, a fractal whose z feeds
// neither x nor y counts exactly as the planar chaos game of its x, y parts;
// turned by a quarter turn, as the planar game of the permuted parts. The
// render in bands goes the same way.

#include <gtest/gtest.h>

#include <vector>

#include "espace/VueEspace.h"
#include "rendu/Comptage.h"
#include "rendu/Rendu.h"

namespace {

Transfo3D transfo(std::initializer_list<double> m, std::initializer_list<double> t, double p) {
    Transfo3D r;
    std::copy(m.begin(), m.end(), r.m);
    std::copy(t.begin(), t.end(), r.t);
    r.p = p;
    return r;
}

// Three chunks of noyau, along both counting paths, which must agree.
Comptes compter(const Noyau& noyau, const TravailComptage& t) {
    Comptes c, direct;
    c.preparer(t.largeur, t.hauteur, t.mode);
    direct.preparer(t.largeur, t.hauteur, t.mode);
    for (std::uint64_t k = 0; k < 3; ++k) {
        compterTroncon(noyau, k, 40000, c, Chemin::EnCasiers);
        compterTroncon(noyau, k, 40000, direct, Chemin::Direct);
    }
    EXPECT_EQ(c.nombres, direct.nombres);
    EXPECT_EQ(c.couleurs, direct.couleurs);
    return c;
}

Comptes compter(const TravailComptage& t, const std::vector<Transfo3D>* espace) {
    return espace ? compter(Noyau(*espace, t.monde, t.largeur, t.hauteur), t)
                  : compter(Noyau(t.transfos, t.monde, t.largeur, t.hauteur), t);
}

TEST(ComptageEspace, ProjectionEgaleLeJeuPlanDesParties) {
    // z is fed by x, y and z but feeds neither x nor y.
    const std::vector<std::vector<Transfo3D>> cas = {
        // a pyramid: the Sierpinski triangle lifted, z from x and y
        {transfo({.5, 0, 0, 0, .5, 0, .3, .2, .5}, {0, 0, 0}, .33),
         transfo({.5, 0, 0, 0, .5, 0, -.1, 0, .5}, {.5, 0, .5}, .33),
         transfo({.5, 0, 0, 0, .5, 0, 0, .4, .5}, {.25, .5, 1}, .34)},
        // a fern with depth
        {transfo({0, 0, 0, 0, .16, 0, 0, 0, .1}, {0, 0, 0}, .01),
         transfo({.85, .04, 0, -.04, .85, 0, .1, 0, .85}, {0, 1.6, .2}, .85),
         transfo({.2, -.26, 0, .23, .22, 0, 0, .3, .2}, {0, 1.6, 0}, .07),
         transfo({-.15, .28, 0, .26, .24, 0, 0, 0, .3}, {0, .44, -.1}, .07)},
    };
    for (Accumulation mode : {Accumulation::Nombre, Accumulation::Couleur}) {
        for (const auto& ts : cas) {
            TravailComptage travail;
            travail.transfos = partiesPlanes(ts);
            travail.monde = Fenetre{-3, 3, -0.5, 10.5};
            travail.largeur = 96;
            travail.hauteur = 80;
            travail.mode = mode;
            const Comptes plan = compter(travail, nullptr);
            const Comptes espace = compter(travail, &ts);
            EXPECT_EQ(espace.nombres, plan.nombres);
            EXPECT_EQ(espace.couleurs, plan.couleurs);
        }
    }
}

TEST(ComptageEspace, QuartDeTourPermuteLesAxes) {
    // y feeds neither x nor z: turned by 90 degrees about x, the view shows
    // (x, -z), a planar game of the maps' x, z parts.
    const std::vector<Transfo3D> ts = {
        transfo({.5, 0, .1, .2, .4, .1, 0, 0, .5}, {0, 0, 0}, .5),
        transfo({.5, 0, 0, -.3, .2, .1, .2, 0, .4}, {1, 3, 1}, .5),
    };
    const std::vector<Transfo3D> tournees = transfosTournees(ts, Rotation::depuisAngles(90, 0, 0), Point3D{});
    std::vector<Transfo> attendues;
    for (const Transfo3D& f : ts)
        attendues.push_back(Transfo{f.m[0], -f.m[2], -f.m[6], f.m[8], f.t[0], -f.t[2], f.p});
    TravailComptage travail;
    travail.transfos = attendues;
    travail.monde = Fenetre{-1, 3, -3, 1};
    travail.largeur = 80;
    travail.hauteur = 80;
    const Comptes plan = compter(travail, nullptr);
    const Comptes espace = compter(travail, &tournees);
    EXPECT_EQ(espace.nombres, plan.nombres);
    std::uint64_t vus = 0;
    for (std::uint32_t n : plan.nombres) vus += n;
    EXPECT_GT(vus, 100000u);  // the attractor is in the window
}

TEST(ComptageEspace, RenduEnBandesEgaleLeRenduPlan) {
    // The fern with depth: z feeds neither x nor y.
    const std::vector<Transfo3D> ts = {
        transfo({0, 0, 0, 0, .16, 0, 0, 0, .1}, {0, 0, 0}, .01),
        transfo({.85, .04, 0, -.04, .85, 0, .1, 0, .85}, {0, 1.6, .2}, .85),
        transfo({.2, -.26, 0, .23, .22, 0, 0, .3, .2}, {0, 1.6, 0}, .07),
        transfo({-.15, .28, 0, .26, .24, 0, 0, 0, .3}, {0, .44, -.1}, .07)};
    const Fenetre monde{-3, 3, -0.5, 10.5};
    auto lignes = [&](const auto& cartes, const OptionsRendu& o, int hauteurBande) {
        std::vector<std::uint8_t> octets;
        PlanBandes plan;
        plan.lignesParBande = hauteurBande;
        EXPECT_TRUE(rendreEnBandes(cartes, monde, o, 2, plan,
                                   [&](int, int k, const std::uint8_t* p, std::size_t pas) {
                                       octets.insert(octets.end(), p, p + static_cast<std::size_t>(k) * pas);
                                       return true;
                                   }));
        return octets;
    };
    for (const bool couleur : {false, true}) {
        OptionsRendu o;
        o.largeur = 32;
        o.hauteur = 30;
        o.surechantillonnage = 2;
        o.points = 100000;
        o.couleurParTransfo = couleur;
        o.bits = 16;
        const std::vector<std::uint8_t> entiere = lignes(ts, o, o.hauteur);
        EXPECT_EQ(entiere, lignes(partiesPlanes(ts), o, o.hauteur));
        // Bands of 7 rows: a first pass for the density reference.
        EXPECT_EQ(lignes(ts, o, 7), entiere);
    }
}

}  // namespace
