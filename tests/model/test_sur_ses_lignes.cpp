#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/SurSesLignes.h"

namespace {

std::uintptr_t ligne(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) / LIGNE_DE_CACHE;
}

}  // namespace

// Blocks of every small size, allocated in turn as two threads would, never
// share a cache line; a vector's growth keeps that.
TEST(SurSesLignes, DeuxBlocsNePartagentAucuneLigne) {
    std::vector<VecteurSurSesLignes<char>> blocs;
    for (std::size_t taille = 1; taille <= 200; ++taille) blocs.emplace_back(taille, 'x');
    for (std::size_t i = 0; i < blocs.size(); ++i) {
        const auto& a = blocs[i];
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.data()) % LIGNE_DE_CACHE, 0u) << a.size();
        for (std::size_t j = 0; j < blocs.size(); ++j) {
            if (i == j) continue;
            const auto& b = blocs[j];
            const bool separes = ligne(&a.back()) < ligne(b.data()) || ligne(&b.back()) < ligne(a.data());
            ASSERT_TRUE(separes) << a.size() << " et " << b.size();
        }
    }
    VecteurSurSesLignes<int> v;
    for (int k = 0; k < 1000; ++k) v.push_back(k);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % LIGNE_DE_CACHE, 0u);
    EXPECT_EQ(v[999], 999);
}
