// Edits of a map set offered by the Transformations window, and the exact
// text of its numeric fields.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "analyse/Contraction.h"
#include "analyse/EditionIFS.h"

TEST(EditionIFS, CopieReduiteAutourDeLImageDuCentre) {
    const Transfo fougere{0.85, 0.04, -0.04, 0.85, 0.0, 1.6, 0.85};
    const PointPlan centre(0.0, 5.0);
    const Transfo c = copieReduite(fougere, centre);
    EXPECT_DOUBLE_EQ(facteurContraction(c), 0.5 * facteurContraction(fougere));
    // The image of the centre stays where the original sends it.
    EXPECT_NEAR(c.image(centre).x, fougere.image(centre).x, 1e-12);
    EXPECT_NEAR(c.image(centre).y, fougere.image(centre).y, 1e-12);
    // A homothety's copy is not the homothety composed with itself.
    const Transfo h{0.5, 0, 0, 0.5, 0, 0, 1};
    const Transfo ch = copieReduite(h, PointPlan(0.5, 0.5));
    EXPECT_EQ(ch.a, 0.25);
    EXPECT_EQ(ch.e, 0.125);
    EXPECT_EQ(ch.f, 0.125);
}

TEST(EditionIFS, AjoutPartageLePoidsEtNormalisation) {
    const std::vector<Transfo> ts = {{.5, 0, 0, .5, 0, 0, .3}, {.5, 0, 0, .5, 1, 0, .7}};
    // The new map goes last: the others keep their numbers (and colours).
    const std::vector<Transfo> r = avecCopie(ts, 0, PointPlan(0, 0));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].p, 0.15);
    EXPECT_EQ(r[2].p, 0.15);
    EXPECT_EQ(r[2].a, 0.25);
    EXPECT_TRUE(memesBits(r[1], ts[1]));
    EXPECT_EQ(avecCopie(ts, 5, PointPlan(0, 0)).size(), 2u);
    // Placed where the user looks: the image of the centre on the target.
    const std::vector<Transfo> placee = avecCopie(ts, 1, PointPlan(1, 1), PointPlan(-7, 3));
    ASSERT_EQ(placee.size(), 3u);
    EXPECT_EQ(placee[2].image(PointPlan(1, 1)).x, -7.0);
    EXPECT_EQ(placee[2].image(PointPlan(1, 1)).y, 3.0);
    EXPECT_EQ(placee[2].a, 0.25);
    // A duplicate: the same map, last, the weight shared.
    const std::vector<Transfo> d = avecDoublon(ts, 1);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].p, 0.35);
    EXPECT_TRUE(memesBits(d[2], d[1]));
    EXPECT_TRUE(memesBits(d[0], ts[0]));

    const std::vector<Transfo> n = poidsNormalises({{.5, 0, 0, .5, 0, 0, 2}, {.5, 0, 0, .5, 0, 0, 6}});
    EXPECT_EQ(n[0].p, 0.25);
    EXPECT_EQ(n[1].p, 0.75);
    const std::vector<Transfo> z = poidsNormalises({{.5, 0, 0, .5, 0, 0, 0}, {.5, 0, 0, .5, 0, 0, 0}});
    EXPECT_EQ(z[0].p, 0.5);
    EXPECT_EQ(z[1].p, 0.5);
}

TEST(EditionIFS, TexteExactEtLecture) {
    const double valeurs[] = {0.1, 1.0 / 3.0, -2.5e-300, 0.3333333432674408, 1e300, 0.0, -0.0, 5e-324};
    for (double v : valeurs) {
        double lu = 1.0;
        ASSERT_TRUE(lireNombre(texteExact(v), lu)) << texteExact(v);
        EXPECT_EQ(std::signbit(lu), std::signbit(v));
        EXPECT_EQ(lu, v) << texteExact(v);
    }
    EXPECT_EQ(texteExact(0.1), "0.1");
    struct Cas {
        const char* texte;
        bool ok;
        double v;
    };
    const Cas cas[] = {{" 0,25 ", true, 0.25}, {"+3", true, 3}, {"-1e-3", true, -0.001},
                       {"", false, 0},         {"abc", false, 0}, {"1.5x", false, 0},
                       {"inf", false, 0},      {"nan", false, 0}, {"1e999", false, 0},
                       {"1,5,2", false, 0},    {"+-1", false, 0}};
    for (const Cas& c : cas) {
        double v = 42.0;
        EXPECT_EQ(lireNombre(c.texte, v), c.ok) << c.texte;
        EXPECT_EQ(v, c.ok ? c.v : 42.0) << c.texte;
    }
}
