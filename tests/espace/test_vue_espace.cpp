// Fractals of space seen turned: rotations by quarter turns permute the
// axes exactly, turned maps draw the turned attractor, and the windows hold
// its projection.

#include <gtest/gtest.h>

#include <cmath>

#include "espace/VueEspace.h"

namespace {

Transfo3D homothetie(double s, double x, double y, double z) {
    Transfo3D t;
    t.m[0] = t.m[4] = t.m[8] = s;
    t.t[0] = x, t.t[1] = y, t.t[2] = z;
    t.p = 0.125;
    return t;
}

// Eight maps of ratio 1/2: the box [0, 2] x [0, 1] x [0, 4] (scaled
// axes through the translations and a diagonal matrix).
std::vector<Transfo3D> pave() {
    std::vector<Transfo3D> r;
    for (int k = 0; k < 8; ++k) r.push_back(homothetie(0.5, (k & 1) * 1.0, (k >> 1 & 1) * 0.5, (k >> 2 & 1) * 2.0));
    return r;
}

TEST(VueEspace, QuartsDeTourExacts) {
    const struct {
        double x, y, z;
        Point3D attendu;
    } cas[] = {
        {0, 0, 0, {1, 2, 3}},     {360, -360, 720, {1, 2, 3}}, {90, 0, 0, {1, -3, 2}},
        {0, 90, 0, {3, 2, -1}},   {0, 0, 90, {-2, 1, 3}},      {-90, 0, 0, {1, 3, -2}},
        {180, 0, 0, {1, -2, -3}},
    };
    for (const auto& c : cas) {
        const Point3D p = Rotation::depuisAngles(c.x, c.y, c.z).appliquer(Point3D{1, 2, 3});
        EXPECT_EQ(p.x, c.attendu.x) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(p.y, c.attendu.y) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(p.z, c.attendu.z) << c.x << " " << c.y << " " << c.z;
    }
    // Composed: x first, then z.
    const Point3D q = Rotation::depuisAngles(90, 0, 90).appliquer(Point3D{1, 2, 3});
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 1);
    EXPECT_EQ(q.z, 2);
}

TEST(VueEspace, TransfosTournees) {
    const std::vector<Transfo3D> ts = pave();
    const auto memes = transfosTournees(ts, Rotation{}, Point3D{5, 5, 5});
    EXPECT_TRUE(memesBits(memes, ts));
    // A quarter turn about x: (x, y, z) -> (x, -z, y), the maps' axes with it.
    Transfo3D f;
    for (int i = 0; i < 9; ++i) f.m[i] = 0.1 * (i + 1);
    f.t[0] = 1, f.t[1] = 2, f.t[2] = 3;
    f.p = 1;
    const Rotation r = Rotation::depuisAngles(90, 0, 0);
    const Transfo3D g = transfosTournees({f}, r, Point3D{})[0];
    for (const Point3D& p : {Point3D{1, 0, 0}, Point3D{0.5, -2, 3}, Point3D{-1, 1, 7}}) {
        // g(R p) = R f(p)
        const Point3D a = g.image(r.appliquer(p)), b = r.appliquer(f.image(p));
        EXPECT_NEAR(a.x, b.x, 1e-12);
        EXPECT_NEAR(a.y, b.y, 1e-12);
        EXPECT_NEAR(a.z, b.z, 1e-12);
    }
    EXPECT_EQ(g.m[0], f.m[0]);
    EXPECT_EQ(g.m[1], -f.m[2]);
    EXPECT_EQ(g.m[3], -f.m[6]);
    EXPECT_EQ(g.m[4], f.m[8]);
    EXPECT_EQ(g.p, 1);
}

TEST(VueEspace, FenetresTiennentLaProjection) {
    const std::vector<Transfo3D> ts = pave();
    const Point3D c = centreDeVue(ts);
    const auto tout = cadrerEspace(ts);
    ASSERT_TRUE(tout.has_value());
    for (double angle : {0.0, 30.0, 90.0, 135.0}) {
        const Rotation r = Rotation::depuisAngles(angle, angle / 2, -angle);
        const auto f = cadrerProjection(transfosTournees(ts, r, c));
        ASSERT_TRUE(f.has_value());
        for (int k = 0; k < 8; ++k) {
            // The corner turned about the centre.
            const Point3D coin{(k & 1) * 2.0 - c.x, (k >> 1 & 1) * 1.0 - c.y, (k >> 2 & 1) * 4.0 - c.z};
            const Point3D q = r.appliquer(coin);
            for (const Fenetre& w : {*f, *tout}) {
                EXPECT_LT(w.xmin, q.x + c.x);
                EXPECT_GT(w.xmax, q.x + c.x);
                EXPECT_LT(w.ymin, q.y + c.y);
                EXPECT_GT(w.ymax, q.y + c.y);
            }
        }
        // Unturned, the box itself: 2 wide, plus 5 % each side.
        if (angle == 0) {
            EXPECT_NEAR(f->xmax - f->xmin, 2.2, 1e-6);
        }
    }
    std::vector<Transfo3D> fuite = ts;
    fuite[0].m[0] = 2;
    EXPECT_FALSE(cadrerEspace(fuite).has_value());
    EXPECT_FALSE(cadrerProjection(fuite).has_value());
}

}  // namespace
