// The frame step with points only where the view is: unchanged at the
// entry's window (and wider), and in a zoomed view the pixels of the plain
// chaos game, for the maps as they are now.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/TraceurIFS.h"
#include "engine/Vue.h"
#include "model/Hasard.h"
#include "pieces/PiecesVue.h"
#include "raster/Couleurs.h"
#include "raster/SurfaceGardee.h"

namespace {

constexpr int W = 200, H = 150;

std::vector<char> allumes(const Ecran& e) {
    std::vector<char> r(static_cast<std::size_t>(e.largeur) * e.hauteur);
    for (int y = 0; y < e.hauteur; ++y)
        for (int x = 0; x < e.largeur; ++x) r[static_cast<std::size_t>(y * e.largeur + x)] = e.lignes[y][x] != 0;
    return r;
}

}  // namespace

// With the pieces installed, every entry at its window, then zoomed out,
// draws the same pixels from the same draws and ends on the same point.
TEST(TraceurPieces, FenetreDeLEntreeInchangee) {
    TraceurIFS avec, sans;
    avec.piecesVue = std::make_unique<PiecesVue>();
    for (int i = 0; i < avec.fractales.nbFractales; ++i) {
        SurfaceGardee a(W, H), b(W, H);
        Hasard::recommencer();
        avec.choisirFractale(i);
        Hasard::recommencer();
        sans.choisirFractale(i);
        for (int pas = 0; pas < 2; ++pas) {
            Hasard::recommencer();
            for (int k = 0; k < 20; ++k) avec.etape(a.ecran);
            Hasard::recommencer();
            for (int k = 0; k < 20; ++k) sans.etape(b.ecran);
            EXPECT_EQ(allumes(a.ecran), allumes(b.ecran)) << i << " pass " << pas;
            EXPECT_EQ(avec.point.x, sans.point.x);
            EXPECT_EQ(avec.point.y, sans.point.y);
            const Fenetre& f = avec.fractales.fenetres[static_cast<std::size_t>(i)];
            ASSERT_EQ(Vue::zoomerAuCentre(avec.zoom, f, 0.5), Vue::Resultat::Fait);
            ASSERT_EQ(Vue::zoomerAuCentre(sans.zoom, f, 0.5), Vue::Resultat::Fait);
        }
    }
}

// Zoomed 4 times into the triangle: 500 frames of pieces (2 million points)
// light nearly every pixel that 4 million points of the plain chaos game
// light, and
// nothing more than a pixel away from them; the same after the maps change
// under a zoomed view (no stale pieces).
TEST(TraceurPieces, VueZoomeeCommeLeJeuDuChaos) {
    TraceurIFS avec, sans;
    avec.piecesVue = std::make_unique<PiecesVue>();
    // No time for points: each frame makes one batch, whatever the load.
    avec.piecesVue->dureePoints = std::chrono::milliseconds(0);
    avec.piecesVue->dureeDescente = std::chrono::milliseconds(50);
    avec.choisirFractale(1);
    sans.choisirFractale(1);
    for (int essai = 0; essai < 2; ++essai) {
        if (essai == 1) {
            // The triangle moved 1.5 to the right.
            std::vector<Transfo> t = avec.ifsCourant().transfos;
            for (Transfo& m : t) m.e += 1.5 * (1 - m.a);
            avec.ifsCourant().remplacer(t);
            sans.ifsCourant().remplacer(t);
            avec.aEffacer = sans.aEffacer = true;
        }
        SurfaceGardee a(W, H), b(W, H);
        for (TraceurIFS* t : {&avec, &sans}) {
            t->zoom.definirMonde(-2.5, 1.5, 1, 4);
            t->zoom.definirEcran(0, W, 0, H);
        }
        for (int k = 0; k < 500; ++k) avec.etape(a.ecran);
        for (int k = 0; k < 4000; ++k) sans.etape(b.ecran);
        const std::vector<char> p = allumes(a.ecran), r = allumes(b.ecran);
        int manquants = 0, enTrop = 0, total = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * W + x);
                total += r[i];
                manquants += r[i] && !p[i];
                if (!p[i]) continue;
                bool proche = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int u = x + dx, v = y + dy;
                        proche |= u >= 0 && u < W && v >= 0 && v < H && r[static_cast<std::size_t>(v * W + u)];
                    }
                enTrop += !proche;
            }
        EXPECT_GT(total, 1500) << essai;
        EXPECT_LT(manquants, total / 100) << essai;
        EXPECT_EQ(enTrop, 0) << essai;
        EXPECT_TRUE(a.gardeIntacte());
    }
}
