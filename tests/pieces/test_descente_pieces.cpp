#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "JeuDuChaos.h"
#include "pieces/DescentePieces.h"
#include "pieces/SemeurPieces.h"

namespace {

constexpr int W = 160, H = 120;

struct Cas {
    const char* nom;
    double zoom;
    int pas;  // the view's centre: the chaos game's point after this many steps
};

std::chrono::steady_clock::time_point sansLimite() {
    return std::chrono::steady_clock::now() + std::chrono::hours(1);
}

// The pieces of a view, the descent run to its end.
struct Pieces {
    std::vector<Transfo> t;
    RegionVue vue;
    DescentePieces d;
    SemeurPieces s;

    Pieces(const char* nom, double zoom, int pas) : t(cartesDe(nom)) {
        JeuDuChaos j(t, 99);
        for (int k = 0; k < pas; ++k) j.suivant();
        vue = vueAutour(t, j.x, zoom, W, H);
        EXPECT_TRUE(d.commencer(t, vue));
        d.avancer(sansLimite());
        s.commencerOrbite(t);
        s.prendre(d.gardees(), d.aDiviser());
    }
    // Pixels hit by n of the sampler's points; returns those in the view.
    long semer(long n, std::vector<int>& grille) {
        long dedans = 0;
        s.semer(static_cast<int>(n), t, [&](const PointPlan& p) {
            const int i = pixelDe(vue, W, H, p);
            if (i >= 0) ++grille[static_cast<std::size_t>(i)], ++dedans;
        });
        return dedans;
    }
};

const Cas CAS[] = {
    {"triangle", 10, 1000}, {"triangle", 100, 2000}, {"fern", 10, 1000},
    {"fern", 100, 3000},    {"dragon", 10, 1000},    {"dragon", 100, 4000},
};

}  // namespace

// Every pixel that a long plain chaos game lights in the view is inside a
// piece's box, and the sampler lights it too once it has made many more
// points there (200 times, and at least 2 million: the reference's faintest
// pixels are hit once).
TEST(DescentePieces, CouvreChaquePointDeLaVue) {
    for (const Cas& c : CAS) {
        SCOPED_TRACE(std::string(c.nom) + " x" + std::to_string(c.zoom));
        Pieces p(c.nom, c.zoom, c.pas);
        ASSERT_GT(p.d.gardees().size(), 0u);

        std::vector<int> reference(W * H, 0);
        JeuDuChaos j(p.t, 7);
        long nRef = 0;
        for (long k = 0; k < 4000000; ++k) {
            const int i = pixelDe(p.vue, W, H, j.suivant());
            if (i >= 0) ++reference[static_cast<std::size_t>(i)], ++nRef;
        }
        ASSERT_GT(nRef, 500);

        // The boxes, drawn over the pixels they touch.
        std::vector<char> couvert(W * H, 0);
        for (const Piece& q : p.d.gardees()) {
            const DescentePieces::Boite b = p.d.boite(q);
            const int x0 = std::max(0, static_cast<int>((b.xmin - p.vue.xmin) / p.vue.pixelX) - 1);
            const int x1 = std::min(W - 1, static_cast<int>((b.xmax - p.vue.xmin) / p.vue.pixelX) + 1);
            const int y0 = std::max(0, static_cast<int>((p.vue.ymax - b.ymax) / p.vue.pixelY) - 1);
            const int y1 = std::min(H - 1, static_cast<int>((p.vue.ymax - b.ymin) / p.vue.pixelY) + 1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) couvert[static_cast<std::size_t>(y * W + x)] = 1;
        }
        std::vector<int> nous(W * H, 0);
        long nNous = 0;
        while (nNous < std::max(200 * nRef, 2000000L)) nNous += p.semer(100000, nous);
        int horsBoites = 0, manquants = 0;
        for (int i = 0; i < W * H; ++i) {
            if (reference[static_cast<std::size_t>(i)] == 0) continue;
            horsBoites += couvert[static_cast<std::size_t>(i)] == 0;
            manquants += nous[static_cast<std::size_t>(i)] == 0;
        }
        EXPECT_EQ(horsBoites, 0);
        EXPECT_EQ(manquants, 0);
        // What the pieces are for: most of their points land in the view.
        std::vector<int> essai(W * H, 0);
        EXPECT_GT(p.semer(100000, essai), 50000);
    }
}

// The density in the view is the chaos game's: the counts of 8 x 6 cells
// agree within sampling noise (a two-sample chi-square; a chaos game's
// orbit is correlated, hence the wide bound, which a piece drawn without
// its weight still exceeds many times over).
TEST(DescentePieces, MemeDensiteQueLeJeuDuChaos) {
    for (const Cas& c : CAS) {
        if (c.zoom > 10) continue;
        SCOPED_TRACE(c.nom);
        Pieces p(c.nom, c.zoom, c.pas);
        constexpr int CX = 8, CY = 6;
        auto cellule = [&](int pixel) { return (pixel / W) * CY / H * CX + (pixel % W) * CX / W; };
        std::vector<double> a(CX * CY, 0.0), b(CX * CY, 0.0);
        JeuDuChaos j(p.t, 3);
        double na = 0, nb = 0;
        for (long k = 0; k < 8000000; ++k) {
            const int i = pixelDe(p.vue, W, H, j.suivant());
            if (i >= 0) a[static_cast<std::size_t>(cellule(i))] += 1, na += 1;
        }
        std::vector<int> grille(W * H, 0);
        while (nb < na) nb += static_cast<double>(p.semer(100000, grille));
        for (int i = 0; i < W * H; ++i) b[static_cast<std::size_t>(cellule(i))] += grille[static_cast<std::size_t>(i)];
        ASSERT_GT(na, 50000);
        double chi2 = 0;
        int libres = -1;
        for (int k = 0; k < CX * CY; ++k) {
            const double u = a[static_cast<std::size_t>(k)], v = b[static_cast<std::size_t>(k)];
            if (u + v < 20) continue;
            const double d = std::sqrt(nb / na) * u - std::sqrt(na / nb) * v;
            chi2 += d * d / (u + v);
            ++libres;
        }
        ASSERT_GT(libres, 10);
        EXPECT_LT(chi2, 10.0 * libres) << "chi2 " << chi2 << " for " << libres;
    }
}

// Deep views: at 10^6 and at the window's limit of 2^31 the pieces still
// concentrate the points in the view: nearly all of them for crystal, the
// triangle and fern at 10^6; where compositions become long needles
// (dragon; fern at the limit) the pieces run out first and a part still
// lands there, where the plain chaos game would put one in 10^9 or fewer.
// The descent keeps its bound on the pieces, and a deadline already passed
// still leaves a set that holds every point (the whole attractor, as is).
TEST(DescentePieces, VuesProfondesEtBornes) {
    const struct {
        const char* nom;
        double zoom, partMin;
    } profondes[] = {
        {"triangle", 1e6, 0.9}, {"crystal", 1e6, 0.9}, {"fern", 1e6, 0.9}, {"dragon", 1e6, 0.2},
        {"triangle", 2e9, 0.9}, {"crystal", 2e9, 0.9}, {"fern", 2e9, 0.15}, {"dragon", 2e9, 0.05},
    };
    for (const auto& c : profondes) {
        SCOPED_TRACE(std::string(c.nom) + " " + std::to_string(c.zoom));
        Pieces p(c.nom, c.zoom, 5000);
        std::vector<int> grille(W * H, 0);
        EXPECT_GT(p.semer(100000, grille), 100000 * c.partMin);
        EXPECT_LT(p.d.logPoidsTotal(), std::log(1e-6));
        EXPECT_LE(p.s.nbPieces(), static_cast<std::size_t>(p.d.piecesMax));
    }
    std::vector<Transfo> t = cartesDe("fern");
    JeuDuChaos j(t);
    const RegionVue vue = vueAutour(t, j.x, 1e4, W, H);
    DescentePieces d;
    d.piecesMax = 40;
    ASSERT_TRUE(d.commencer(t, vue));
    d.avancer(std::chrono::steady_clock::now() - std::chrono::seconds(1));
    EXPECT_EQ(d.gardees().size() + d.aDiviser().size(), 1u);
    EXPECT_DOUBLE_EQ(d.logPoidsTotal(), 0.0);
    d.avancer(sansLimite());
    EXPECT_LE(d.gardees().size() + d.aDiviser().size(), 40u);
}

// A view that holds the bound is the whole attractor; one beside it has no
// piece; maps with no bound have no descent.
TEST(DescentePieces, VueEntiereVideOuImpossible) {
    const std::vector<Transfo> t = cartesDe("triangle");
    DescentePieces d;
    ASSERT_TRUE(d.commencer(t, RegionVue{-100, 100, -100, 100, 1, 1}));
    EXPECT_TRUE(d.attracteurEntier());
    ASSERT_TRUE(d.commencer(t, RegionVue{100, 101, 100, 101, 0.01, 0.01}));
    d.avancer(sansLimite());
    EXPECT_TRUE(d.gardees().empty());
    EXPECT_TRUE(d.aDiviser().empty());
    EXPECT_FALSE(d.commencer({Transfo{1.5, 0, 0, 1.5, 0, 0, 1}}, RegionVue{0, 1, 0, 1, 0.01, 0.01}));
}
