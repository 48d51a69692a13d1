// The renderer's stream of pieces on a zoomed window: against a long plain
// stream on the same grid, every cell the plain one lights is lit, nothing
// else is, and the counts have the plain stream's density; and when the
// pieces are not to be used (the window holds the attractor, too deep, no
// bound), none are made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/FractalesCollection.h"
#include "rendu/Comptage.h"
#include "rendu/FluxAleatoire.h"
#include "rendu/FluxPieces.h"
#include "rendu/TableAlias.h"

namespace {

constexpr int L = 96, H = 72;

std::vector<Transfo> transfosDe(const std::string& nom) {
    const FractalesCollection c;
    return c.ifs[c.chercher(nom)]->transfos;
}

// The attractor's extent (a plain orbit's) and a point of it.
struct Attracteur {
    Fenetre boite{INFINITY, -INFINITY, INFINITY, -INFINITY};
    PointPlan point;
};
Attracteur attracteur(const std::vector<Transfo>& t, int pas) {
    const TableAlias alias(t);
    FluxAleatoire flux(3);
    Attracteur a;
    PointPlan p;
    for (int k = 0; k < 200000; ++k) {
        p = t[alias.choisir(flux.suivant())].image(p);
        if (k < 100) continue;
        a.boite.xmin = std::fmin(a.boite.xmin, p.x), a.boite.xmax = std::fmax(a.boite.xmax, p.x);
        a.boite.ymin = std::fmin(a.boite.ymin, p.y), a.boite.ymax = std::fmax(a.boite.ymax, p.y);
        if (k == pas) a.point = p;
    }
    return a;
}

// A window of L x H square cells, zoom times closer than the attractor's
// extent, about its point.
Fenetre zoomee(const Attracteur& a, double zoom) {
    const double cote = std::fmax((a.boite.xmax - a.boite.xmin) / L, (a.boite.ymax - a.boite.ymin) / H) / zoom;
    return Fenetre{a.point.x - cote * L / 2, a.point.x + cote * L / 2, a.point.y - cote * H / 2,
                   a.point.y + cote * H / 2};
}

std::vector<std::uint32_t> compte(const std::vector<Transfo>& t, const Fenetre& f, std::uint64_t points,
                                  bool pieces) {
    Noyau noyau(t, f, L, H);
    if (pieces) {
        auto p = FluxPieces::pour(t, f, L, H);
        EXPECT_TRUE(p);
        noyau.prendrePieces(p);
    }
    Comptes c;
    c.dimensionner(L, H, Accumulation::Nombre);
    EXPECT_TRUE(compterBande(noyau, points, 2, c));
    return {c.nombres.begin(), c.nombres.end()};
}

std::uint64_t somme(const std::vector<std::uint32_t>& v) {
    std::uint64_t s = 0;
    for (std::uint32_t n : v) s += n;
    return s;
}

}  // namespace

// Once both have run: the pieces light every cell the plain stream lights
// and none where the plain stream expected 20 hits and had none, and their counts over 8 x 6
// blocks have the plain ones' proportions within sampling noise (two-sample
// chi-square; both orbits are correlated, hence a bound of 2.5 per degree
// of freedom where the right weights give about 1 and pieces drawn
// unweighted give thousands).
TEST(FluxPieces, CouvreEtGardeLaDensiteDuJeuSimple) {
    struct Cas {
        const char* fractale;
        double zoom;
        int pas;
        bool histogramme;
    };
    for (const Cas& c : {Cas{"triangle", 10, 1000, true}, Cas{"fern", 10, 2000, true}, Cas{"dragon", 10, 3000, true},
                         Cas{"triangle", 100, 4000, false}, Cas{"fern", 100, 5000, false},
                         Cas{"dragon", 100, 6000, false}}) {
        SCOPED_TRACE(testing::Message() << c.fractale << " x" << c.zoom);
        const auto t = transfosDe(c.fractale);
        const Fenetre f = zoomee(attracteur(t, c.pas), c.zoom);
        const auto simple = compte(t, f, 8 * POINTS_PAR_TRONCON, false);
        const std::uint64_t nSimple = somme(simple);
        ASSERT_GT(nSimple, 100u);
        // As many points of the pieces as 64 cells' worth of the plain
        // stream's in-view points, and at least 4 chunks.
        const std::uint64_t n = std::max<std::uint64_t>(4 * POINTS_PAR_TRONCON, 64 * nSimple);
        const auto pieces = compte(t, f, n, true);
        const std::uint64_t nPieces = somme(pieces);
        EXPECT_GT(nPieces, n / 2) << "most points of the pieces in the window";
        int manquantes = 0, enTrop = 0;
        for (std::size_t i = 0; i < simple.size(); ++i) {
            manquantes += simple[i] > 0 && pieces[i] == 0;
            // A cell where the plain stream expected 20 hits and had none.
            enTrop += simple[i] == 0 && std::uint64_t{pieces[i]} * nSimple > 20 * nPieces;
        }
        EXPECT_EQ(manquantes, 0);
        EXPECT_EQ(enTrop, 0);
        if (!c.histogramme) continue;

        double a[48] = {}, b[48] = {};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < L; ++x) {
                const int bloc = (y * 6 / H) * 8 + x * 8 / L;
                a[bloc] += simple[static_cast<std::size_t>(y) * L + x];
                b[bloc] += pieces[static_cast<std::size_t>(y) * L + x];
            }
        const double ka = std::sqrt(static_cast<double>(nPieces) / static_cast<double>(nSimple));
        const double kb = 1 / ka;
        double chi2 = 0;
        int ddl = -1;
        for (int i = 0; i < 48; ++i)
            if (a[i] + b[i] > 0) {
                chi2 += std::pow(ka * a[i] - kb * b[i], 2) / (a[i] + b[i]);
                ++ddl;
            }
        EXPECT_LT(chi2, 2.5 * std::max(ddl, 1)) << nSimple << " plain points in view, " << nPieces << " of pieces";
    }
}

// No pieces: the window holds the attractor (its bytes stay the plain
// stream's), misses it, is finer than the compositions' rounding, or the
// maps have no provable bound; a window on part of it has pieces, which
// stand for its share.
TEST(FluxPieces, QuandLeJeuSimpleReste) {
    const auto fern = transfosDe("fern");
    const Attracteur a = attracteur(fern, 1000);
    const Fenetre large{a.boite.xmin - 1, a.boite.xmax + 1, a.boite.ymin - 1, a.boite.ymax + 1};
    EXPECT_FALSE(FluxPieces::pour(fern, large, L, H));
    EXPECT_FALSE(FluxPieces::pour(fern, Fenetre{100, 101, 100, 101}, L, H));
    EXPECT_FALSE(FluxPieces::pour(fern, zoomee(a, 1e14), L, H));
    EXPECT_FALSE(FluxPieces::pour(fern, zoomee(a, 10), 0, H));
    const std::vector<Transfo> expanse{Transfo{0.5, 0, 0, 0.5, 0, 0, 0.5}, Transfo{3.0, 0, 0, 3.0, 1, 1, 0.5}};
    EXPECT_FALSE(FluxPieces::pour(expanse, Fenetre{0, 0.01, 0, 0.01}, L, H));
    const auto p = FluxPieces::pour(fern, zoomee(a, 1e6), L, H);
    ASSERT_TRUE(p);
    EXPECT_GT(p->part(), 0.0);
    EXPECT_LT(p->part(), 1e-3);
}

// A chunk hands the sink exactly its n points, however n falls among the
// orbits and their steps: each in the grid, or outside as row -1; the same
// chunk gives the same points, and another chunk others.
TEST(FluxPieces, UnTronconDonneSesPointsEtRienDAutre) {
    const auto fern = transfosDe("fern");
    const auto p = FluxPieces::pour(fern, zoomee(attracteur(fern, 1000), 10), L, H);
    ASSERT_TRUE(p);
    auto jouer = [&](std::uint64_t indice, std::uint64_t n) {
        std::vector<int> cellules;
        auto puits = [&](int x, int y, int teinte) {
            EXPECT_TRUE(teinte >= 0 && teinte < static_cast<int>(fern.size()));
            if (y == -1) return cellules.push_back(-1);
            EXPECT_TRUE(x >= 0 && x < L && y >= 0 && y < H) << x << ", " << y;
            cellules.push_back(y * L + x);
        };
        p->jouer(indice, n, puits);
        return cellules;
    };
    for (std::uint64_t n : {0, 1, 3, 15, 16, 17, 31, 1003}) {
        SCOPED_TRACE(n);
        const auto a = jouer(7, n);
        EXPECT_EQ(a.size(), n);
        EXPECT_EQ(a, jouer(7, n));
    }
    const auto a = jouer(7, 4000), b = jouer(8, 4000);
    EXPECT_NE(a, b);
    EXPECT_GT(std::count_if(a.begin(), a.end(), [](int c) { return c >= 0; }), 2000);
}
