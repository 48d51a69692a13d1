// Automatic framing: attractors of any size framed around them, and a
// refusal, quickly, when there is no attractor.

#include <gtest/gtest.h>

#include "analyse/Cadrage.h"
#include "model/Hasard.h"
#include "tests/model/EnregistreurMessages.h"

namespace {

// The three-map triangle scaled by s around (cx, cy): its attractor is the
// triangle (cx, cy), (cx + s, cy), (cx, cy + s).
std::vector<Transfo> triangle(double s, double cx, double cy) {
    return {Transfo{0.5, 0, 0, 0.5, cx / 2, cy / 2, 0.33},
            Transfo{0.5, 0, 0, 0.5, cx / 2 + s / 2, cy / 2, 0.33},
            Transfo{0.5, 0, 0, 0.5, cx / 2, cy / 2 + s / 2, 0.34}};
}

void attendreAutour(const Fenetre& f, double s, double cx, double cy) {
    // The attractor inside, with a margin, and filling a good part of it.
    EXPECT_LT(f.xmin, cx);
    EXPECT_GT(f.xmax, cx + s);
    EXPECT_LT(f.ymin, cy);
    EXPECT_GT(f.ymax, cy + s);
    EXPECT_LT(f.xmax - f.xmin, 2 * s);
    EXPECT_LT(f.ymax - f.ymin, 2 * s);
    EXPECT_FALSE(f.aCadrer());
}

TEST(Cadrage, AttracteursDeToutesTailles) {
    const struct {
        double s, cx, cy;
    } cas[] = {{1, 0, 0}, {1e-7, 3, -2}, {1e-9, 1e-9, 0}, {2e9, -1e9, 5e8}, {40, 1e6, 1e6}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.s);
        const std::optional<Fenetre> f = cadrer(triangle(c.s, c.cx, c.cy));
        ASSERT_TRUE(f.has_value());
        attendreAutour(*f, c.s, c.cx, c.cy);
    }
}

TEST(Cadrage, ContractionApresQuelquesCompositions) {
    // Norm 8 alone, yet its square is 0.25 I: the chaos game settles.
    const std::optional<Fenetre> f = cadrer({Transfo{0, 8, 1.0 / 32, 0, 1, 1, 0.5},
                                             Transfo{0.5, 0, 0, 0.5, 0, 0, 0.5}});
    ASSERT_TRUE(f.has_value());
    EXPECT_LT(f->xmax - f->xmin, 100);
}

TEST(Cadrage, SansAttracteurRefuse) {
    const std::vector<std::vector<Transfo>> cas = {
        {Transfo{2, 0, 0, 2, 1, 0, 1}},                                    // grows
        {Transfo{1.0001, 0, 0, 1.0001, 1, 0, 1}},                          // barely
        {Transfo{0, -1, 1, 0, 1, 0, 1}},                                   // a rotation
        {Transfo{0.5, 0, 0, 0.5, 1e300, 0, 1}},                            // far away
        {},
    };
    for (std::size_t i = 0; i < cas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(cadrer(cas[i]).has_value());
    }
}

TEST(Cadrage, LaissePasserLeHasardDuDessin) {
    Hasard::recommencer();
    const std::int32_t premier = Hasard::tirer();
    Hasard::recommencer();
    (void)cadrer(triangle(1, 0, 0));
    EXPECT_EQ(Hasard::tirer(), premier);
}

TEST(Cadrage, CadrerSiBesoin) {
    FractalesCollection c;
    const Fenetre crystal = c.fenetres[0];
    double table[7] = {0.5, 0, 0, 0.5, 100, 100, 1};
    c.ajouter(std::make_unique<Transformations>(table, 1), "point", 0, 0, 0, 0);
    table[0] = table[3] = 3;
    c.ajouter(std::make_unique<Transformations>(table, 1), "fuite", 0, 0, 0, 0);

    EnregistreurMessages m;
    cadrerSiBesoin(c, 0);
    EXPECT_EQ(c.fenetres[0].xmin, crystal.xmin);
    cadrerSiBesoin(c, 14);
    EXPECT_LT(c.fenetres[14].xmin, 200);
    EXPECT_GT(c.fenetres[14].xmax, 200);
    EXPECT_TRUE(m.messages.empty());
    cadrerSiBesoin(c, 15);
    EXPECT_EQ(c.fenetres[15].xmin, -10);
    EXPECT_EQ(c.fenetres[15].ymax, 13);
    ASSERT_EQ(m.messages.size(), 1u);
    EXPECT_NE(m.messages[0].texte.find("« fuite » : ses transformations ne se contractent pas"),
              std::string::npos);
    const std::string fin = "fenêtre par défaut (-10, 10, -2, 13)";
    EXPECT_EQ(m.messages[0].texte.substr(m.messages[0].texte.size() - fin.size()), fin);
    cadrerSiBesoin(c, 15);  // said once
    EXPECT_EQ(m.messages.size(), 1u);
}

}  // namespace
