// The mouse's hit test: truncated screen positions, an 11 x 11 zone, first
// point in list order.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/TraceurIFS.h"

namespace {

// World and screen coincide, y downwards, so a point's world coordinates
// are its screen position.
class TrouverSommet : public ::testing::Test {
protected:
    TraceurIFS t;
    void SetUp() override {
        t.zoom.inverserY = false;
        t.zoom.definirMonde(-200, 200, -150, 150);
        t.zoom.definirEcran(-200, 200, -150, 150);
    }
    int trouver(int X, int Y, const std::vector<PointPlan>& p) {
        return t.trouverSommet(X, Y, p.data(), static_cast<int>(p.size()));
    }
};

}  // namespace

TEST_F(TrouverSommet, ZoneDeOnzePixelsAutourDuPointTronque) {
    const std::vector<PointPlan> p = {{104.9, 50.2}};  // counts as (104, 50)
    for (int X = 95; X <= 113; ++X)
        for (int Y = 41; Y <= 59; ++Y) {
            const bool touche = X >= 99 && X <= 109 && Y >= 45 && Y <= 55;
            EXPECT_EQ(trouver(X, Y, p), touche ? 0 : -1) << X << "," << Y;
        }
    // Toward zero: -3.7 counts as -3.
    const std::vector<PointPlan> n = {{-3.7, -3.7}};
    EXPECT_EQ(trouver(2, 2, n), 0);
    EXPECT_EQ(trouver(3, -3, n), -1);
    EXPECT_EQ(trouver(-8, -8, n), 0);
    EXPECT_EQ(trouver(-9, -3, n), -1);
}

TEST_F(TrouverSommet, LePremierDansLOrdreGagne) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<PointPlan> p = {
        {std::nan(""), 10}, {1e300, 10}, {-inf, 10}, {30, 10}, {33, 12}, {20, 10}};
    EXPECT_EQ(trouver(25, 10, p), 3);  // 3, 4 and 5 are all within reach
    EXPECT_EQ(trouver(37, 10, p), 4);
    EXPECT_EQ(trouver(15, 10, p), 5);
    EXPECT_EQ(trouver(0, 0, p), -1);
    EXPECT_EQ(trouver(0, 0, {}), -1);
    EXPECT_EQ(trouver(2147483647, -2147483647 - 1, p), -1);
}
