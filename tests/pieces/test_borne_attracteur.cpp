#include <gtest/gtest.h>

#include <cmath>

#include "JeuDuChaos.h"
#include "pieces/BorneAttracteur.h"

// Every point of a long chaos game of every built-in entry lies in the disc.
TEST(BorneAttracteur, TientChaqueEntreeIntegree) {
    FractalesCollection c;
    for (int i = 0; i < c.nbFractales; ++i) {
        const auto& t = c.ifs[static_cast<std::size_t>(i)]->transfos;
        const auto b = borneAttracteur(t);
        ASSERT_TRUE(b) << c.noms[static_cast<std::size_t>(i)];
        JeuDuChaos j(t);
        double loin = 0.0;
        for (int k = 0; k < 200000; ++k) {
            const PointPlan p = j.suivant();
            loin = std::fmax(loin, std::hypot(p.x - b->centre.x, p.y - b->centre.y));
        }
        EXPECT_LE(loin, b->rayon) << c.noms[static_cast<std::size_t>(i)];
        // And not wildly larger than the attractor: the pieces depend on it.
        EXPECT_LT(b->rayon, 4 * loin) << c.noms[static_cast<std::size_t>(i)];
    }
}

// A strong shear stretches some lengths but its fourth power contracts; a map that
// expands, a non-number or no weight at all leaves no bound.
TEST(BorneAttracteur, CompositionsOuRien) {
    const Transfo cisaille{0.5, 1.5, 0.0, 0.5, 0.0, 0.0, 0.5};
    const Transfo demi{0.5, 0.0, 0.0, 0.5, 1.0, 1.0, 0.5};
    ASSERT_GE(std::hypot(1.5, 0.5), 1.0);
    EXPECT_TRUE(borneAttracteur({cisaille, demi}));
    EXPECT_FALSE(borneAttracteur({Transfo{1.1, 0, 0, 1.1, 0, 0, 1.0}}));
    EXPECT_FALSE(borneAttracteur({Transfo{0.5, 0, 0, NAN, 0, 0, 1.0}}));
    EXPECT_FALSE(borneAttracteur({Transfo{0.5, 0, 0, 0.5, 0, 0, 0.0}}));
    // A zero weight leaves its map out: the expanding one is never drawn.
    EXPECT_TRUE(borneAttracteur({demi, Transfo{2, 0, 0, 2, 0, 0, 0.0}}));
}
