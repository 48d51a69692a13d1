// The level-0 contour's storage: 30 slots, then exact growth.

#include <gtest/gtest.h>

#include <climits>
#include <new>

#include "engine/Contours0.h"

TEST(Contours0, TrenteEmplacementsPuisCroissanceExacte) {
    Contours0 c;
    EXPECT_EQ(c.capacite, 30);
    EXPECT_EQ(c.nbPoints, 0);
    // Appending one by one, as the mouse does.
    for (int i = 0; i < 32; ++i) {
        // Reserving before each write keeps the capacity at 30 up to 30 points. After that it
        // grows to exactly the count needed, so vertex i from 30 on gives a capacity of i + 1.
        c.reserver(1);
        c.points[c.nbPoints] = PointPlan(i, -i);
        ++c.nbPoints;
        EXPECT_EQ(c.capacite, i < 30 ? 30 : i + 1) << "vertex " << i;
    }
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(c.points[i].x, i);
        EXPECT_EQ(c.points[i].y, -i);
    }
}

TEST(Contours0, ReserverSansBesoinNeFaitRien) {
    Contours0 c;
    c.nbPoints = 10;
    const PointPlan* avant = c.points.get();
    for (int n : {-5, 0, 20}) {
        // With 10 points in 30 slots, asking for 20 or fewer keeps the buffer in place.
        c.reserver(n);
        EXPECT_EQ(c.capacite, 30);
        EXPECT_EQ(c.points.get(), avant);
    }
    // 10 + 25 = 35 is more than 30, so the capacity becomes exactly 35.
    c.reserver(25);
    EXPECT_EQ(c.capacite, 35);
    // A request too large to allocate throws and leaves the capacity as it was.
    EXPECT_THROW(c.reserver(INT_MAX), std::bad_alloc);
    EXPECT_EQ(c.capacite, 35);
}
