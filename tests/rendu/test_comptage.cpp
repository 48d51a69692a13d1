// Counting: through slice buffers or straight, the same grid, whatever the
// size around the slices' edges, the mode, the band kept and the threads;
// the alias table draws each map as often as the window's choice.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "model/FractalesCollection.h"
#include "rendu/Comptage.h"
#include "rendu/FluxAleatoire.h"
#include "rendu/TableAlias.h"

namespace {

constexpr Accumulation MODES[] = {Accumulation::Presence, Accumulation::Nombre, Accumulation::Couleur};

bool memesCellules(const Comptes& a, const Comptes& b) {
    return a.presence == b.presence && a.nombres == b.nombres && a.couleurs == b.couleurs;
}

TEST(Comptage, CasiersEgalentDirectSurDesPointsAuHasard) {
    struct Taille {
        int l, h;
    };
    std::mt19937_64 hasard(7);
    for (const Accumulation m : MODES) {
        // Grids around the buffers' slices of the grid, B cells each.
        const int B = static_cast<int>(OCTETS_TRANCHE / octetsParCellule(m)), L = 256, H = B / L;
        for (const Taille t : {Taille{1, 1}, Taille{301, 77}, Taille{L, H - 1}, Taille{L, H}, Taille{L, H + 1},
                               Taille{L + 3, 2 * H + 1}, Taille{B + 1, 2}}) {
            // Many hits on the last cell (several buffers' worth), the
            // others anywhere.
            std::vector<PointCellule> points;
            for (int i = 0; i < 20000; ++i)
                points.push_back({static_cast<int>(hasard() % static_cast<unsigned>(t.l)),
                                  static_cast<int>(hasard() % static_cast<unsigned>(t.h)),
                                  static_cast<int>(hasard() % 12)});
            for (int i = 0; i < 40000; ++i) points.push_back({t.l - 1, t.h - 1, 5});
            for (const int premiere : {0, t.h / 3}) {
                SCOPED_TRACE(testing::Message() << t.l << "x" << t.h << " mode " << static_cast<int>(m)
                                                << " from row " << premiere);
                Comptes direct, casiers;
                direct.preparer(t.l, t.h - premiere, m, premiere);
                casiers.preparer(t.l, t.h - premiere, m, premiere);
                compterPoints(points, Chemin::Direct, direct);
                compterPoints(points, Chemin::EnCasiers, casiers);
                EXPECT_TRUE(memesCellules(direct, casiers));
                if (m == Accumulation::Nombre) {
                    EXPECT_GE(casiers.nombres.back(), 40000u);
                }
            }
        }
    }
}

TEST(Comptage, CasiersEgalentDirectSurChaqueFractale) {
    const FractalesCollection c;
    for (std::size_t i = 0; i < c.ifs.size(); ++i) {
        SCOPED_TRACE(c.noms[i]);
        const Fenetre f = c.fenetres[i].aCadrer() ? Fenetre{-10, 10, -10, 10} : c.fenetres[i];
        const Noyau noyau(c.ifs[i]->transfos, f, 517, 389);
        for (const Accumulation m : {Accumulation::Nombre, Accumulation::Couleur}) {
            Comptes direct, casiers;
            direct.preparer(517, 389, m);
            casiers.preparer(517, 389, m);
            compterTroncon(noyau, 3, 100000, direct, Chemin::Direct);
            compterTroncon(noyau, 3, 100000, casiers, Chemin::EnCasiers);
            EXPECT_TRUE(memesCellules(direct, casiers));
        }
    }
}

TEST(Comptage, BandesEtThreadsRecomposentLaGrille) {
    // The grid counted whole on 1 thread equals its bands counted apart on
    // 2 and 3 threads, row for row, straight (a grid per thread) or through
    // the slice buffers into one shared grid.
    const FractalesCollection c;
    const Noyau noyau(c.ifs[c.chercher("fern")]->transfos, Fenetre{-3, 3, -0.5, 10.5}, 300, 280);
    const std::uint64_t points = 2 * POINTS_PAR_TRONCON + 777;
    Comptes entiere;
    entiere.dimensionner(300, 280, Accumulation::Couleur);
    ASSERT_TRUE(compterBande(noyau, points, 1, entiere));
    for (const auto& [threads, chemin] : {std::pair{2, Chemin::Direct}, std::pair{3, Chemin::EnCasiers}}) {
        for (int y0 = 0; y0 < 280; y0 += 100) {
            Comptes bande;
            bande.dimensionner(300, std::min(100, 280 - y0), Accumulation::Couleur, y0);
            ASSERT_TRUE(compterBande(noyau, points, threads, bande, {}, chemin));
            const auto debut = entiere.couleurs.begin() + static_cast<std::ptrdiff_t>(y0) * 300;
            EXPECT_TRUE(std::equal(bande.couleurs.begin(), bande.couleurs.end(), debut)) << y0;
        }
    }
}

TEST(Comptage, TableAliasSuitLesPoidsDeLaFenetre) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Cas {
        std::vector<double> poids, attendus;
    };
    for (const Cas& c : {
             Cas{{0.01, 0.85, 0.07, 0.07}, {0.01, 0.85, 0.07, 0.07}},
             Cas{{0.2, 0.3}, {0.4, 0.6}},                 // a sum below 1: the rest keeps the map
             Cas{{0.6, 0.6, 0.3}, {0.6, 0.4, 0.0}},       // past 1: cut
             Cas{{-0.5, 0.75, 0.75}, {0.0, 0.25, 0.75}},  // a negative weight shifts the rest
             Cas{{nan, 0.5}, {1.0, 0.0}},                 // nothing usable: map 0
             Cas{{0.0, 0.0}, {1.0, 0.0}},
             Cas{{1.0}, {1.0}},
         }) {
        std::vector<Transfo> t;
        for (double p : c.poids) t.push_back(Transfo{0.5, 0, 0, 0.5, 0, 0, p});
        const TableAlias table(t);
        std::vector<int> tirages(t.size(), 0);
        FluxAleatoire flux(1);
        constexpr int N = 400000;
        for (int i = 0; i < N; ++i) {
            const int k = table.choisir(flux.suivant());
            ASSERT_GE(k, 0);
            ASSERT_LT(k, static_cast<int>(t.size()));
            ++tirages[static_cast<std::size_t>(k)];
        }
        for (std::size_t i = 0; i < t.size(); ++i)
            EXPECT_NEAR(static_cast<double>(tirages[i]) / N, c.attendus[i], 0.004) << c.poids[0] << " map " << i;
    }
}

}  // namespace
