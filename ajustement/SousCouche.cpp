/*
 * Paints a shape under the attractor in screen space. preparer samples the shape at each screen
 * pixel's centre through the view and stores each row's lit spans. peindre, which follows
 * preparer, blends the tint into those spans.
 */
#include "ajustement/SousCouche.h"

#include <algorithm>
#include <cmath>

namespace {

// Fields are compared exactly, so any change in the view or the screen mapping forces new runs.
bool memeVue(const Zoom& a, const Zoom& b) {
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax &&
           a.xminEcran == b.xminEcran && a.xmaxEcran == b.xmaxEcran && a.yminEcran == b.yminEcran &&
           a.ymaxEcran == b.ymaxEcran && a.inverserY == b.inverserY;
}

}  // namespace

void SousCouche::preparer(const Zoom& vue, int largeur, int hauteur) {
    if (largeur == largeur_ && hauteur == hauteur_ && memeVue(vue, vue_)) return;
    vue_ = vue;
    largeur_ = largeur;
    hauteur_ = hauteur;
    segments_.assign(static_cast<std::size_t>(std::max(hauteur, 0)), {});
    const Silhouette& f = *forme_;
    for (int y = 0; y < hauteur; ++y) {
        int debut = -1;
        // Running x up to largeur closes a run that reaches the right edge.
        for (int x = 0; x <= largeur; ++x) {
            bool dedans = false;
            if (x < largeur) {
                const PointPlan m = vue.versMonde(PointPlan(x + 0.5, y + 0.5));
                // The screen centre goes into a mask cell by the same mapping as the second pass
                // of Silhouette::grille.
                const double px = std::floor(m.x / f.pixel), py = std::floor((f.hauteurOrigine - m.y) / f.pixel);
                dedans = px >= 0 && py >= 0 && px < f.masque.largeur && py < f.masque.hauteur &&
                         f.masque.allume(static_cast<int>(px), static_cast<int>(py));
            }
            if (dedans && debut < 0) debut = x;
            if (!dedans && debut >= 0) {
                segments_[static_cast<std::size_t>(y)].emplace_back(debut, x);
                debut = -1;
            }
        }
    }
}

void SousCouche::peindre(std::uint32_t* pixels, std::ptrdiff_t pas, int largeur, int hauteur) const {
    // Rows and run ends are clipped to the given surface, so a surface smaller than the prepared
    // one stays in bounds.
    const int lignes = std::min(hauteur, static_cast<int>(segments_.size()));
    for (int y = 0; y < lignes; ++y) {
        std::uint32_t* ligne = pixels + y * pas;
        for (const auto& [debut, fin] : segments_[static_cast<std::size_t>(y)])
            for (int x = debut; x < std::min(fin, largeur); ++x) {
                // The result is always opaque.
                const std::uint32_t p = ligne[x];
                // The lighter of each channel: the points stay above the tint.
                ligne[x] = 0xFF000000u | std::max(p & 0xFF0000u, TEINTE & 0xFF0000u) |
                           std::max(p & 0xFF00u, TEINTE & 0xFF00u) | std::max(p & 0xFFu, TEINTE & 0xFFu);
            }
    }
}
