/*
 * Checks the mask measures against hand-made masks with known IoU and chamfer values, in both
 * argument orders. Also checks the distance transform against a brute-force search for the nearest
 * lit cell on random masks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "ajustement/Mesures.h"

namespace {

Masque masque(int cote, std::initializer_list<std::pair<int, int>> cases) {
    Masque m(cote, cote);
    for (const auto& [x, y] : cases) m.allumer(x, y);
    return m;
}

struct CasMesure {
    const char* nom;
    Masque a, b;
    double iou, chamfer;
};

TEST(Mesures, MasquesFaitsMain) {
    const Masque bloc = masque(8, {{2, 2}, {3, 2}, {2, 3}, {3, 3}});
    const Masque decale = masque(8, {{3, 2}, {4, 2}, {3, 3}, {4, 3}});
    // Chamfer values are distances in cells over the side 8: (0,0) to (3,4) is 5 cells, so 5/8.
    // The shifted blocks share 2 of their 6 cells, an IoU of 2/6. Two empty masks count as
    // identical, and a single empty one is expected to give sqrt(2).
    const CasMesure cas[] = {
        {"identiques", bloc, bloc, 1.0, 0.0},
        // Half of each block is one cell from the other: a mean of 1/2 cell.
        {"un pixel de decalage", bloc, decale, 2.0 / 6.0, 0.5 / 8},
        {"disjoints", masque(8, {{0, 0}}), masque(8, {{3, 4}}), 0.0, 5.0 / 8},
        {"vides", Masque(8, 8), Masque(8, 8), 1.0, 0.0},
        {"un seul vide", bloc, Masque(8, 8), 0.0, std::sqrt(2.0)},
    };
    for (const CasMesure& c : cas) {
        SCOPED_TRACE(c.nom);
        const Mesure m = mesurer(c.a, c.b);
        EXPECT_DOUBLE_EQ(m.iou, c.iou);
        EXPECT_NEAR(m.chamfer, c.chamfer, 1e-12);
        EXPECT_NEAR(mesurer(c.b, c.a).chamfer, c.chamfer, 1e-12);  // symmetric
    }
}

// The distance transform against the brute force on random masks.
TEST(Mesures, DistancesExactes) {
    std::mt19937 hasard(7);
    for (int essai = 0; essai < 30; ++essai) {
        const int L = 1 + static_cast<int>(hasard() % 23), H = 1 + static_cast<int>(hasard() % 17);
        std::vector<std::uint8_t> m(static_cast<std::size_t>(L * H));
        const unsigned densite = 1 + hasard() % 20;
        // A density of 1 to 20 percent can leave a small mask with no lit cell, which exercises
        // the infinite case.
        for (auto& c : m) c = hasard() % 100 < densite;
        std::vector<float> d(m.size());
        distancesAuxAllumees(m.data(), L, H, d.data());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < L; ++x) {
                // Infinity stands for no lit cell, which the transform must report too.
                double attendu = std::numeric_limits<double>::infinity();
                for (int v = 0; v < H; ++v)
                    for (int u = 0; u < L; ++u)
                        if (m[static_cast<std::size_t>(v * L + u)]) attendu = std::min(attendu, std::hypot(u - x, v - y));
                const double lu = d[static_cast<std::size_t>(y * L + x)];
                if (std::isinf(attendu)) {
                    ASSERT_TRUE(std::isinf(lu)) << L << "x" << H << " at " << x << "," << y;  // nothing lit
                } else {
                    // The tolerance allows for the transform's float output.
                    ASSERT_NEAR(lu, attendu, 1e-4) << L << "x" << H << " at " << x << "," << y;
                }
            }
    }
}

}  // namespace
