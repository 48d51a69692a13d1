/*
 * Checks poidsEffectifs against Transformations::choixSelonTirage. For each list of weights, the
 * share of each map is measured by counting the index the choice returns for every draw from 0 to
 * 99999, each hit adding 1e-5. poidsEffectifs must give the same shares within 1e-9. It must give
 * nothing at all when a weight is negative, NaN or infinite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/Transformations.h"
#include "pieces/PoidsEffectifs.h"

namespace {

// Maps that differ only in their weight p; every other field keeps its default.
std::vector<Transfo> avecPoids(const std::vector<double>& p) {
    std::vector<Transfo> t(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) t[i].p = p[i];
    return t;
}

}  // namespace

// Each share is what the window's choice gives over the 100000 values it
// keeps of a draw: sums under and over 1, zero weights, tiny ones.
TEST(PoidsEffectifs, CommeLeChoixDeLaFenetre) {
    const std::vector<std::vector<double>> cas = {
        {0.333333, 0.333333, 0.333333}, {0.33, 0.33, 0.34}, {0.5, 0.0, 0.5},  {0.85, 0.07, 0.07, 0.01},
        {0.7, 0.2},                     {0.6, 0.6, 0.6},    {0.000001, 0.999999}, {1.0},
    };
    for (const auto& p : cas) {
        const std::vector<Transfo> t = avecPoids(p);
        std::vector<double> attendu(p.size(), 0.0);
        // With 100000 draws worth 1e-5 each, the counts sum to 1 only when every draw picks a map.
        // A draw that picks none adds nothing, so expected shares may sum to less than 1.
        for (int k = 0; k < 100000; ++k) {
            const int i = Transformations::choixSelonTirage(t.data(), static_cast<int>(t.size()), -1, k);
            // A negative index means the draw chose no map.
            if (i >= 0) attendu[static_cast<std::size_t>(i)] += 1e-5;
        }
        const std::vector<double> parts = poidsEffectifs(t);
        ASSERT_EQ(parts.size(), p.size());
        for (std::size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(parts[i], attendu[i], 1e-9) << p[0] << " map " << i;
    }
}

TEST(PoidsEffectifs, RienPourUnPoidsNegatifOuNonNombre) {
    EXPECT_TRUE(poidsEffectifs(avecPoids({0.5, -0.1, 0.6})).empty());
    EXPECT_TRUE(poidsEffectifs(avecPoids({0.5, NAN})).empty());
    EXPECT_TRUE(poidsEffectifs(avecPoids({0.5, INFINITY})).empty());
}
