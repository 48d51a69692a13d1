// A thread's layer of bits: segments drawn on it, then poured onto the
// surface, give exactly the pixels tracerSegment and tracerCote write; the
// layer is clear afterwards.

#include <gtest/gtest.h>

#include <random>

#include "SurfaceGardee.h"
#include "raster/Calque.h"
#include "raster/TracerCote.h"
#include "raster/TracerSegment.h"

namespace {

TEST(Calque, VerserDonneLesPixelsDuTraceDirect) {
    // Widths around a word of 64 bits, and one off every size.
    for (const auto& [l, h] : {std::pair{64, 48}, std::pair{65, 7}, std::pair{130, 33}, std::pair{1, 1}}) {
        SCOPED_TRACE(l);
        SurfaceGardee direct(l, h), verse(l, h);
        Calque calque(verse.ecran);
        std::mt19937 alea(7);
        std::uniform_int_distribution<int> pres(-40, 200);
        std::uniform_real_distribution<double> loin(-1e12, 1e12);
        for (int i = 0; i < 2000; ++i) {
            const int x1 = pres(alea), y1 = pres(alea), x2 = pres(alea), y2 = pres(alea);
            tracerSegment(direct.ecran, x1, y1, x2, y2, 0x0000FF);
            tracerSegmentCalque(calque, x1, y1, x2, y2);
            const PointPlan a(loin(alea), pres(alea)), b(pres(alea), loin(alea));
            tracerCote(direct.ecran, a, b, 0x0000FF);
            tracerCoteCalque(calque, a, b);
        }
        calque.verser(verse.ecran, 0x0000FF);
        EXPECT_EQ(direct.ecrits(), verse.ecrits());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < l; ++x) ASSERT_EQ(direct.pixel(x, y), verse.pixel(x, y)) << x << "," << y;
        EXPECT_TRUE(verse.gardeIntacte());

        SurfaceGardee encore(l, h);
        calque.verser(encore.ecran, 0x0000FF);
        EXPECT_TRUE(encore.ecrits().empty());
    }
}

TEST(Calque, UneSurfaceVideNeDessineRien) {
    Ecran vide;
    Calque calque(vide);
    tracerSegmentCalque(calque, 0, 0, 10, 10);
    tracerCoteCalque(calque, PointPlan(-1e20, 0), PointPlan(5, 5));
    calque.verser(vide, 0xFF);
    EXPECT_EQ(calque.largeur, 0);
}

}  // namespace
