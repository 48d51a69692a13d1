// Thumbnails: drawn from the maps, keyed by what they show, delivered from
// the workers, and the workers stop cleanly with requests waiting.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "vignettes/AtelierVignettes.h"

namespace {

DemandeVignette fern(std::uint64_t cle, bool fenetre = true) {
    FractalesCollection c;
    DemandeVignette d;
    d.cle = cle;
    d.transfos = c.ifs[10]->transfos;
    if (fenetre) d.fenetre = c.fenetres[10];
    return d;
}

int allumes(const Vignette& v) {
    int n = 0;
    for (std::uint32_t p : v.pixels) n += (p & 0xFFFFFF) != 0;
    return n;
}

TEST(AtelierVignettes, DessineCeQueLesTransformationsDonnent) {
    const Vignette v = dessinerVignette(fern(7), 64, 48);
    EXPECT_EQ(v.cle, 7u);
    ASSERT_EQ(v.pixels.size(), 64u * 48u);
    EXPECT_GT(allumes(v), 150);          // the fern is there
    EXPECT_LT(allumes(v), 64 * 48 / 2);  // on black
    // No window: framed first, and a picture all the same.
    EXPECT_GT(allumes(dessinerVignette(fern(8, false), 64, 48)), 150);
    // Maps that expand: no attractor, no picture.
    DemandeVignette d;
    d.transfos = {Transfo{2, 0, 0, 2, 1, 0, 1}};
    EXPECT_TRUE(dessinerVignette(d, 64, 48).pixels.empty());
    // The same maps give the same picture, bit for bit.
    EXPECT_EQ(dessinerVignette(fern(7), 64, 48).pixels, v.pixels);
}

TEST(AtelierVignettes, LaCleSuitCeQueMontreLaVignette) {
    DemandeVignette d = fern(1);
    const std::uint64_t k = cleVignette(d.transfos, d.fenetre);
    EXPECT_EQ(cleVignette(d.transfos, d.fenetre), k);
    d.transfos[2].e = -0.0;  // 0 before: another bit pattern, another picture key
    EXPECT_NE(cleVignette(d.transfos, d.fenetre), k);
    d = fern(1);
    d.fenetre.xmax += 1;
    EXPECT_NE(cleVignette(d.transfos, d.fenetre), k);
}

TEST(AtelierVignettes, LivreDepuisLesFilsEtSArreteProprement) {
    std::mutex m;
    std::vector<std::uint64_t> livrees;
    {
        AtelierVignettes a(2, 32, 24, [&](Vignette v) {
            std::lock_guard<std::mutex> l(m);
            livrees.push_back(v.cle);
        });
        a.demander({fern(1), fern(2), fern(3)});
        for (int k = 0; k < 500; ++k) {
            {
                std::lock_guard<std::mutex> l(m);
                if (livrees.size() == 3) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Replaced at once by a longer list, then destroyed with it waiting.
        std::vector<DemandeVignette> beaucoup;
        for (std::uint64_t k = 10; k < 200; ++k) beaucoup.push_back(fern(k));
        a.demander(std::move(beaucoup));
    }
    std::lock_guard<std::mutex> l(m);
    ASSERT_GE(livrees.size(), 3u);
    std::vector<std::uint64_t> premieres(livrees.begin(), livrees.begin() + 3);
    std::sort(premieres.begin(), premieres.end());
    EXPECT_EQ(premieres, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_LT(livrees.size(), 3u + 190u);  // the waiting ones were dropped
}

}  // namespace
