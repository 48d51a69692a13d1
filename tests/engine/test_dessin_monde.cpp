// tracerPolygone and tracerReperes through a TraceurIFS whose view is the
// identity, so that world points are screen points: truncation, order of
// the sides, markers, and screen coordinates no int can hold.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/TraceurIFS.h"
#include "raster/SurfaceGardee.h"
#include "raster/TracerSegment.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

class DessinMonde : public ::testing::Test {
protected:
    // With every range set to 0..1, the world-to-screen formula becomes the identity, so each test
    // point is already a pixel coordinate.
    void SetUp() override {
        // World = screen, exactly: (p - 0) / 1 * 1 + 0.
        Zoom& z = traceur.zoom;
        z.xmin = 0; z.xmax = 1; z.ymin = 0; z.ymax = 1; z.largeur = 1; z.hauteur = 1;
        z.xminEcran = 0; z.xmaxEcran = 1; z.yminEcran = 0; z.ymaxEcran = 1;
        z.largeurEcran = 1; z.hauteurEcran = 1;
        // No y flip, so world y is row y.
        z.inverserY = false;
    }

    // The pixels that tracerSegment writes for these integer sides.
    static Pixels cotes(const std::vector<std::array<int, 4>>& segments) {
        // Expected pixel sets come from tracerSegment itself on a fresh surface, so the tests
        // compare vertex truncation and side order, not the line algorithm.
        SurfaceGardee s(100, 100);
        for (const auto& c : segments) tracerSegment(s.ecran, c[0], c[1], c[2], c[3], 0x0000FF);
        return s.ecrits();
    }

    TraceurIFS traceur;
    SurfaceGardee surface{100, 100};
};

TEST_F(DessinMonde, PolygoneTronqueVersZeroCoteParCote) {
    // Truncation gives (10,10), (20,10) and (10,30); closing adds the side from (10,30) back to
    // (10,10).
    const PointPlan triangle[] = {{10.9, 10.2}, {20.5, 10.7}, {10.1, 30.9}};
    traceur.tracerPolygone(surface.ecran, triangle, 3, 0x0000FF, true);
    EXPECT_EQ(surface.ecrits(), cotes({{10, 10, 20, 10}, {20, 10, 10, 30}, {10, 30, 10, 10}}));
    // The written pixel carries the colour with its top byte set to FF.
    EXPECT_EQ(surface.pixel(10, 10), 0xFF0000FFu);

    surface.effacer();
    // Open: the closing side (10,30)→(10,10) is absent.
    traceur.tracerPolygone(surface.ecran, triangle, 3, 0x0000FF, false);
    EXPECT_EQ(surface.ecrits(), cotes({{10, 10, 20, 10}, {20, 10, 10, 30}}));

    // -0.7 truncates to 0, not -1: the side stays on column 0.
    surface.effacer();
    const PointPlan verticale[] = {{-0.7, 2.0}, {-0.7, 8.0}};
    traceur.tracerPolygone(surface.ecran, verticale, 2, 0x0000FF, false);
    EXPECT_EQ(surface.ecrits(), cotes({{0, 2, 0, 8}}));
}

// A count of 0, a negative count, or a single vertex draws no side; markers for 0 points draw
// nothing.
TEST_F(DessinMonde, PolygoneVideOuDUnPointNeDessineRien) {
    const PointPlan p[] = {{5, 5}};
    traceur.tracerPolygone(surface.ecran, p, 0, 0xFF0000, true);
    traceur.tracerPolygone(surface.ecran, p, -3, 0xFF0000, true);
    traceur.tracerPolygone(surface.ecran, p, 1, 0xFF0000, true);
    traceur.tracerReperes(surface.ecran, p, 0);
    EXPECT_TRUE(surface.ecrits().empty());
}

TEST_F(DessinMonde, CoordonneesHorsDesEntiers) {
    struct Cas {
        const char* nom;
        PointPlan a, b;
        Pixels attendus;
    };
    Pixels ligne50;  // columns 1 to 99 of row 50
    for (int x = 1; x <= 99; ++x) ligne50.insert({x, 50});
    Pixels ligne1;  // columns 1 to 99 of row 1
    for (int x = 1; x <= 99; ++x) ligne1.insert({x, 1});
    Pixels demiLigne;  // columns 51 to 99 of row 50
    for (int x = 51; x <= 99; ++x) demiLigne.insert({x, 50});
    // A NaN or infinite endpoint drops the whole side, while huge finite endpoints still show the
    // part that falls on the surface.
    const std::vector<Cas> cas = {
        {"1e300 a -1e300", {1e300, 50}, {-1e300, 50}, ligne50},
        {"au-dela de INT_MAX", {3e9, 50}, {50, 50}, demiLigne},
        {"juste dans les entiers", {2147483647.5, 50}, {50, 50}, demiLigne},
        {"NaN", {NaN, 50}, {50, 50}, {}},
        {"+infini", {INF, 50}, {50, 50}, {}},
        {"-infini", {10, 10}, {10, -INF}, {}},
        {"max des doubles", {std::numeric_limits<double>::max(), 1},
         {-std::numeric_limits<double>::max(), 1}, ligne1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        surface.effacer();
        const PointPlan pts[] = {c.a, c.b};
        traceur.tracerPolygone(surface.ecran, pts, 2, 0x0000FF, false);
        EXPECT_EQ(surface.ecrits(), c.attendus);
        // After each case, nothing has been written outside the 100×100 surface.
        EXPECT_TRUE(surface.gardeIntacte());
    }

    // A side from far away still shows its part on the surface.
    surface.effacer();
    const PointPlan loin[] = {{-1e300, -1e300}, {50, 50}};
    traceur.tracerPolygone(surface.ecran, loin, 2, 0x0000FF, false);
    Pixels diagonale;
    for (int k = 0; k < 50; ++k) diagonale.insert({k, k});
    // The side from (−1e300, −1e300) to (50, 50) shows only the 50 diagonal pixels (0,0) to
    // (49,49).
    EXPECT_EQ(surface.ecrits(), diagonale);

    // A NaN vertex drops its two sides only.
    surface.effacer();
    const PointPlan troue[] = {{10, 10}, {NaN, 5}, {30, 30}};
    traceur.tracerPolygone(surface.ecran, troue, 3, 0x0000FF, true);
    // Only the closing side from (30,30) to (10,10) is left.
    EXPECT_EQ(surface.ecrits(), cotes({{30, 30, 10, 10}}));
}

TEST_F(DessinMonde, DoublesAuHasardRienHorsDeLaSurface) {
    // The fixed seed makes every draw reproducible, so a failure reported by index can be
    // replayed.
    std::mt19937 gen(4242);
    const double speciaux[] = {NaN, INF, -INF, 1e300, -1e300, 3e9, -3e9, 2147483647.9,
                               -2147483648.9, 1e-300, 0.0, -0.5, 99.99, 100.0};
    std::uniform_int_distribution<int> choix(0, 2);
    std::uniform_int_distribution<int> special(0, static_cast<int>(std::size(speciaux)) - 1);
    std::uniform_real_distribution<double> proche(-300.0, 400.0);
    std::uniform_real_distribution<double> exposant(0.0, 300.0);
    // Each coordinate is, with equal odds, one of the special values, ±10^u with u in [0, 300), or
    // a uniform value in [−300, 400) around the surface.
    const auto tirer = [&] {
        switch (choix(gen)) {
            case 0: return speciaux[special(gen)];
            case 1: return (gen() & 1 ? 1.0 : -1.0) * std::pow(10.0, exposant(gen));
            default: return proche(gen);
        }
    };
    // Sizes include 0×0 and 1×1, where almost every point falls off the surface.
    for (const auto& [W, H] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{17, 9},
                                std::pair{100, 100}}) {
        SurfaceGardee s(W, H);
        for (int i = 0; i < 5000; ++i) {
            PointPlan pts[4];
            for (PointPlan& p : pts) p = PointPlan(tirer(), tirer());
            traceur.tracerPolygone(s.ecran, pts, 4, 0xFFFFFF, true);
            traceur.tracerReperes(s.ecran, pts, 4);
            // ASSERT stops at the first draw that writes outside, reporting the size and the draw
            // index.
            ASSERT_TRUE(s.gardeIntacte()) << W << "x" << H << " tirage " << i;
        }
    }
}

TEST_F(DessinMonde, ReperesCarresDeOnzePixelsSansLeCoinBasGauche) {
    // (50.7, 50.2) truncates to (50, 50); the marker is the outline from 45 to 55 on each axis, 40
    // pixels, less the corner (45, 55), giving 39.
    const PointPlan centre[] = {{50.7, 50.2}};
    traceur.tracerReperes(surface.ecran, centre, 1);
    Pixels attendus;
    for (int k = 45; k <= 55; ++k) {
        attendus.insert({k, 45});
        attendus.insert({k, 55});
        attendus.insert({45, k});
        attendus.insert({55, k});
    }
    attendus.erase({45, 55});
    EXPECT_EQ(surface.ecrits(), attendus);
    EXPECT_EQ(attendus.size(), 39u);
    // Marker pixels are green with the top byte set to FF.
    EXPECT_EQ(surface.pixel(50, 45), 0xFF00FF00u);

    surface.effacer();
    const PointPlan origine[] = {{0, 0}};
    // At (0, 0) only the parts on the surface remain: column 5, rows 0–4, and row 5, columns 1–5,
    // which is 10 pixels.
    traceur.tracerReperes(surface.ecran, origine, 1);
    Pixels coin;
    for (int k = 0; k <= 4; ++k) coin.insert({5, k});
    for (int k = 1; k <= 5; ++k) coin.insert({k, 5});
    EXPECT_EQ(surface.ecrits(), coin);
}

TEST_F(DessinMonde, ReperesAuBordDesEntiers) {
    // Points whose marker would leave the int range are skipped; those at
    // the very limit are drawn (off the surface); the next one still is.
    const PointPlan points[] = {{2147483643.0, 0}, {-2147483644.0, 0}, {NaN, 0},
                                {2147483642.9, -2147483643.9}, {20, 20}};
    // 2147483643 + 5 passes INT_MAX, so that marker is skipped, as is −2147483644 − 5 below
    // INT_MIN and NaN; 2142483642.9 truncates to 2147483642 and reaches exactly INT_MAX, its y
    // reaches INT_MIN, so it is drawn off the surface; the pixels must then match (20, 20) drawn
    // alone.
    traceur.tracerReperes(surface.ecran, points, 5);
    SurfaceGardee seul(100, 100);
    const PointPlan p[] = {{20, 20}};
    traceur.tracerReperes(seul.ecran, p, 1);
    EXPECT_EQ(surface.ecrits(), seul.ecrits());
    EXPECT_TRUE(surface.gardeIntacte());
}

}  // namespace
