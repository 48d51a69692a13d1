// The built-in library: names, order, windows, a few exact coefficients,
// and the properties "yrl" was designed to.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/FractalesCollection.h"

namespace {

const FractalesCollection& bibliotheque() {
    static const FractalesCollection c;
    return c;
}

}  // namespace

TEST(Bibliotheque, NomsNombresDeTransfosEtFenetres) {
    struct Entree {
        const char* nom;
        int nb;
    };
    const std::vector<Entree> attendu = {
        {"crystal", 2}, {"triangle", 3}, {"binary", 3}, {"dragon", 2}, {"fractint", 22},
        {"zigzag", 2},  {"tree", 3},     {"spiral", 3}, {"koch", 5},   {"swirl", 2},
        {"fern", 4},    {"corail", 3},   {"floor", 3},  {"yrl", 10}};
    const FractalesCollection& c = bibliotheque();
    ASSERT_EQ(c.nbFractales, 14);
    EXPECT_EQ(c.numFractale, 0);
    EXPECT_EQ(c.nomCourant(), "crystal");
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(attendu[i].nom);
        EXPECT_EQ(c.noms[i], attendu[i].nom);
        EXPECT_EQ(c.ifs[i]->nb, attendu[i].nb);
        EXPECT_EQ(static_cast<int>(c.ifs[i]->transfos.size()), attendu[i].nb);
        EXPECT_EQ(c.ifs[i]->num, 0);
        const Fenetre f = c.fenetres[i];
        const std::vector<double> fenetre = {f.xmin, f.xmax, f.ymin, f.ymax};
        EXPECT_EQ(fenetre, (i < 13 ? std::vector<double>{-10, 10, -2, 13}
                                   : std::vector<double>{-7, 7, 1, 8}));
    }
    EXPECT_EQ(c.noms.size(), 14u);
}

TEST(Bibliotheque, CoefficientsExacts) {
    const FractalesCollection& c = bibliotheque();
    const Transfo& crystal1 = c.ifs[0]->transfos[1];
    EXPECT_EQ(crystal1.a, 0.090909);
    EXPECT_EQ(crystal1.f, 2.925762);
    EXPECT_EQ(crystal1.p, 0.252174);
    const Transfo& fractint21 = c.ifs[4]->transfos[21];
    EXPECT_EQ(fractint21.c, -0.25);
    EXPECT_EQ(fractint21.e, 3.57);
    EXPECT_EQ(fractint21.p, 0.08);
    EXPECT_EQ(c.ifs[2]->transfos[0].f, -0.000003);
    EXPECT_EQ(c.ifs[12]->transfos[2].e, 1.620804);

    // The tables' -0.0 entries stay negative zeros; their 0.0 neighbours do not.
    EXPECT_TRUE(std::signbit(c.ifs[4]->transfos[14].c));
    EXPECT_FALSE(std::signbit(c.ifs[4]->transfos[14].b));
    for (int i : {0, 3, 4}) {
        EXPECT_TRUE(std::signbit(c.ifs[8]->transfos[i].b)) << i;
        EXPECT_FALSE(std::signbit(c.ifs[8]->transfos[i].c)) << i;
    }
}

TEST(Bibliotheque, PoidsDesEntrees) {
    // Added in map order, as the random choice does.
    const FractalesCollection& c = bibliotheque();
    for (int i = 0; i < c.nbFractales; ++i) {
        double s = 0.0;
        for (const Transfo& t : c.ifs[i]->transfos) s += t.p;
        EXPECT_GT(s, 0.99999) << c.noms[i];  // above the largest draw
    }
}

TEST(Bibliotheque, YrlDixTransfosContractantesPoidsPositifsDeSommeUn) {
    const Transformations& yrl = *bibliotheque().ifs[13];
    ASSERT_EQ(yrl.nb, 10);
    double somme = 0.0;
    for (const Transfo& t : yrl.transfos) {
        EXPECT_GT(t.p, 0.0);
        somme += t.p;
        // Operator norm of [[a, b], [c, d]]: its largest singular value.
        const double q = t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d;
        const double det = t.a * t.d - t.b * t.c;
        const double norme = std::sqrt((q + std::sqrt(q * q - 4 * det * det)) / 2);
        EXPECT_LT(norme, 1.0);
    }
    EXPECT_EQ(somme, 1.0);
}

TEST(Bibliotheque, AttracteurDeYrlDansSaFenetre) {
    const FractalesCollection& c = bibliotheque();
    const Fenetre f = c.fenetres[13];
    const auto dedans = [&](const PointPlan& p) {
        return p.x >= f.xmin && p.x <= f.xmax && p.y >= f.ymin && p.y <= f.ymax;
    };
    Transformations yrl = *c.ifs[13];
    // Every map sends the window's corners, hence the window, into it: the
    // attractor, the one compact set fixed by the maps, lies inside.
    for (int i = 0; i < yrl.nb; ++i) {
        yrl.num = i;
        for (const PointPlan& coin : {PointPlan(f.xmin, f.ymin), PointPlan(f.xmax, f.ymin),
                                      PointPlan(f.xmin, f.ymax), PointPlan(f.xmax, f.ymax)})
            EXPECT_TRUE(dedans(yrl.image(coin))) << "map " << i;
    }
    // And the chaos game, once past its first steps from (0, 0), stays in.
    PointPlan p;
    int dehors = 0;
    for (int k = 0; k < 200000; ++k) {
        yrl.choisirAuHasard();
        p = yrl.image(p);
        if (k >= 40 && !dedans(p)) ++dehors;
    }
    EXPECT_EQ(dehors, 0);
}
