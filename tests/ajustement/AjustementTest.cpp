#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ajustement/Ajustement.h"

namespace {

// The largest singular value of a map's linear part.
double contraction(const Transfo& t) {
    const double E = (t.a + t.d) / 2, F = (t.a - t.d) / 2, G = (t.c + t.b) / 2, H = (t.c - t.b) / 2;
    return std::hypot(E, H) + std::hypot(F, G);
}

// The attractor of maps drawn as a picture of cote x cote pixels over the
// square 0 .. cote.
Silhouette formeDe(const std::vector<Transfo>& t, int cote) {
    Silhouette f;
    f.masque = masqueAttracteur(t, CarreMonde{0, 0, double(cote)}, 1, cote);
    f.largeurOrigine = f.hauteurOrigine = cote;
    return f;
}

std::vector<Transfo> sierpinski(double cote) {
    std::vector<Transfo> t;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {cote, 0.0}, {cote / 2, cote * 0.9}}) {
        Transfo m;
        m.a = m.d = 0.5;
        m.e = x / 2;
        m.f = y / 2;
        m.p = 1.0 / 3;
        t.push_back(m);
    }
    return t;
}

TEST(Ajustement, SierpinskiRetrouve) {
    const Silhouette f = formeDe(sierpinski(128), 128);
    OptionsAjustement o;
    o.transfos = 3;
    o.secondes = 0;  // a fixed work, whatever the machine's load
    o.essais = 40000;
    o.threads = 2;
    const ResultatAjustement r = ajuster(f, o);
    ASSERT_EQ(r.transfos.size(), 3u);
    EXPECT_FALSE(r.interrompu);
    EXPECT_GE(r.mesure.iou, 0.97);
    EXPECT_LE(r.mesure.chamfer, 0.002);
    // The measures returned are those of the maps returned.
    const Mesure m = mesurerAjustement(f, r.transfos, 1);
    EXPECT_EQ(m.iou, r.mesure.iou);
    // And the maps sit over the shape: the window is the picture's frame.
    for (const Transfo& t : r.transfos) EXPECT_NEAR(contraction(t), 0.5, 0.02);
}

// The same seed gives the same maps, bit for bit, on one thread or three.
TEST(Ajustement, MemeGraineMemeResultat) {
    const Silhouette f = formeDe(sierpinski(90), 90);
    OptionsAjustement o;
    o.secondes = 0;
    o.essais = 3000;
    o.graine = 42;
    o.threads = 1;
    const ResultatAjustement un = ajuster(f, o);
    o.threads = 3;
    const ResultatAjustement trois = ajuster(f, o);
    EXPECT_TRUE(memesBits(un.transfos, trois.transfos));
    o.graine = 43;
    EXPECT_FALSE(memesBits(un.transfos, ajuster(f, o).transfos));
}

// Random masks and seeds: whatever the shape, every map contracts and the
// weights are a distribution.
TEST(Ajustement, ToujoursContractantes) {
    std::mt19937 hasard(3);
    for (int essai = 0; essai < 6; ++essai) {
        const int L = 2 + static_cast<int>(hasard() % 60), H = 2 + static_cast<int>(hasard() % 60);
        Silhouette f;
        f.masque = Masque(L, H);
        f.largeurOrigine = L;
        f.hauteurOrigine = H;
        const unsigned densite = 1 + hasard() % 100;
        for (auto& c : f.masque.cases) c = hasard() % 100 < densite;
        if (f.masque.compte() < 2) f.masque.cases[0] = f.masque.cases[1] = 1;
        OptionsAjustement o;
        o.transfos = hasard() % 3 == 0 ? 0 : 2 + static_cast<int>(hasard() % 11);
        o.secondes = 0;
        o.essais = 300;
        o.graine = hasard();
        const ResultatAjustement r = ajuster(f, o);
        ASSERT_FALSE(r.transfos.empty());
        double poids = 0;
        for (const Transfo& t : r.transfos) {
            EXPECT_LT(contraction(t), 1.0) << "essai " << essai;
            EXPECT_TRUE(std::isfinite(t.e) && std::isfinite(t.f));
            poids += t.p;
        }
        EXPECT_NEAR(poids, 1.0, 1e-9);
        EXPECT_GE(r.mesure.iou, 0.0);
        EXPECT_LE(r.mesure.iou, 1.0);
    }
}

// Refining never makes a fit worse, and keeps its map count.
TEST(Ajustement, ReajusterNeGatePas) {
    const Silhouette f = formeDe(sierpinski(64), 64);
    std::vector<Transfo> depart = sierpinski(64);
    depart[1].e += 3;
    const Mesure avant = mesurerAjustement(f, depart, 1);
    OptionsAjustement o;
    o.secondes = 0;
    o.essais = 2000;
    const ResultatAjustement r = reajuster(f, depart, o);
    ASSERT_EQ(r.transfos.size(), 3u);
    EXPECT_GE(r.mesure.iou, avant.iou);
}

}  // namespace
