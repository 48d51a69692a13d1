// RectVersParallelogramme and perimetre: the design's figures, exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "raster/RectVersParallelogramme.h"

namespace {

// EXPECT_EQ on doubles, so each expected figure must come out bit for bit.
void attendrePoint(const PointPlan& p, double x, double y) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

TEST(RectVersParallelogramme, NouveauRectangleGardeLesPointsEnPlace) {
    RectVersParallelogramme r;
    const PointPlan p(3, 4);
    r.chargerPoints(&p, 1);
    attendrePoint(r.points[0], 3, 4);
    // (3, 4) in the rectangle at (1, 2), 4 by 8, becomes ((3-1)/4, (4-2)/8) = (0.5, 0.25). Points
    // loaded before the rectangle is set are moved along with it.
    r.definirRectangle(1, 2, 4, 8);
    attendrePoint(r.points[0], 0.5, 0.25);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.largeur, 4);
    EXPECT_EQ(r.hauteur, 8);
}

TEST(RectVersParallelogramme, ProjeteDansLeParallelogrammeCible) {
    RectVersParallelogramme r;
    r.definirRectangle(-10, -2, 20, 15);
    const PointPlan p(0, 5.5);
    // (0, 5.5) in the rectangle from (-10, -2), 20 by 15, gives (10/20, 7.5/15) = (0.5, 0.5), the
    // centre.
    r.chargerPoints(&p, 1);
    attendrePoint(r.points[0], 0.5, 0.5);

    struct Cible { PointPlan o, a, b, attendu; };
    // The centre maps to O + (A-O)/2 + (B-O)/2. For O (1,1), A (1,3) and B (-1,1) that is (1,1) +
    // (0,1) + (-1,0) = (0,2).
    const Cible cibles[] = {
        {{0, 0}, {2, 0}, {0, 2}, {1, 1}},
        {{1, 1}, {1, 3}, {-1, 1}, {0, 2}},
    };
    for (const Cible& c : cibles) {
        // origine, coin1 and coin2 are pointers, so the targets must outlive projeter; each loop's
        // Cible does.
        r.origine = &c.o;
        r.coin1 = &c.a;
        r.coin2 = &c.b;
        PointPlan sortie;
        r.projeter(&sortie);
        attendrePoint(sortie, c.attendu.x, c.attendu.y);
    }
}

TEST(RectVersParallelogramme, CoinsEntiersExactementSurLesCoinsCibles) {
    RectVersParallelogramme r;
    r.definirRectangle(-10, -2, 20, 15);
    const PointPlan coins[] = {{-10, -2}, {10, -2}, {-10, 13}, {10, 13}};
    // The corners become (0,0), (1,0), (0,1) and (1,1), landing on O, A, B and (7+1-3, 2+5+1) =
    // (5, 8).
    r.chargerPoints(coins, 4);
    const PointPlan o(3, -1), a(7, 2), b(1, 5);
    r.origine = &o;
    r.coin1 = &a;
    r.coin2 = &b;
    PointPlan sortie[4];
    r.projeter(sortie);
    attendrePoint(sortie[0], 3, -1);
    attendrePoint(sortie[1], 7, 2);
    attendrePoint(sortie[2], 1, 5);
    attendrePoint(sortie[3], 5, 8);  // A + B - O
}

TEST(RectVersParallelogramme, GranditExactementEtNeRapetissePas) {
    RectVersParallelogramme r;
    const std::vector<PointPlan> cinq = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    // Loading 3 of the 5 points sets capacite to 3, and loading all 5 grows it to 5.
    r.chargerPoints(cinq.data(), 3);
    EXPECT_EQ(r.capacite, 3);
    r.chargerPoints(cinq.data(), 5);
    EXPECT_EQ(r.capacite, 5);
    EXPECT_EQ(r.nbPoints, 5);
    EXPECT_EQ(r.points.size(), 5u);
    const PointPlan* avant = r.points.data();

    const std::vector<PointPlan> deux = {{7, 8}, {9, 10}};
    // Fewer points than the capacity reuse the same storage. points keeps 5 slots, while nbPoints
    // says only 2 are live.
    r.chargerPoints(deux.data(), 2);
    EXPECT_EQ(r.capacite, 5);
    EXPECT_EQ(r.nbPoints, 2);
    EXPECT_EQ(r.points.size(), 5u);
    EXPECT_EQ(r.points.data(), avant);  // reloaded in place

    const PointPlan o(0, 0), a(1, 0), b(0, 1);
    r.origine = &o;
    r.coin1 = &a;
    r.coin2 = &b;
    std::vector<PointPlan> sortie(5, PointPlan(-99, -99));
    // With the unit target and no rectangle set, the points come back as loaded. Only nbPoints
    // outputs are written, so the -99 markers stay.
    r.projeter(sortie.data());
    attendrePoint(sortie[0], 7, 8);
    attendrePoint(sortie[1], 9, 10);
    for (int k = 2; k < 5; ++k) attendrePoint(sortie[static_cast<std::size_t>(k)], -99, -99);
}

TEST(Perimetre, FermetureDAbordSommeEnSimplePrecision) {
    struct Cas {
        const char* nom;
        std::vector<PointPlan> points;
        double attendu;
    };
    // Ten steps of 5e-8 after the closing side of length 1: each is lost in
    // the single-precision running sum, though together they would count.
    std::vector<PointPlan> petitsPas;
    for (int k = 0; k <= 10; ++k) petitsPas.push_back(PointPlan(0, 5e-8 * k));
    petitsPas.push_back(PointPlan(1, 0));
    // Window corners give 20 + 25 + 15 = 60, exact. One point gives 0, and two points give 5 + 5 =
    // 10, since the closing side counts. The unit triangle's figure is the single-precision sum
    // widened to double.
    const std::vector<Cas> cas = {
        {"triangle unite", {{0, 0}, {1, 0}, {0, 1}}, 3.4142136573791504},
        {"coins de fenetre", {{-10, -2}, {10, -2}, {-10, 13}}, 60},
        {"un point", {{4, 5}}, 0},
        {"deux points", {{0, 0}, {3, 4}}, 10},
        {"deux points irrationnels", {{0, 0}, {1, 1}}, static_cast<float>(2 * std::sqrt(2.0))},
        {"petits pas perdus", petitsPas, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The result is widened to double, so the float value itself is what gets compared.
        EXPECT_EQ(static_cast<double>(perimetre(c.points.data(), static_cast<int>(c.points.size()))),
                  c.attendu);
    }
}

}  // namespace
