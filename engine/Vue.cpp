#include "engine/Vue.h"

#include <algorithm>
#include <cmath>

#include "engine/MonRectangle.h"

namespace Vue {

namespace {

struct Monde {
    double xmin, xmax, ymin, ymax;
};

bool resolu(double a, double b, double pixels) {
    const double pas = (b - a) / pixels;
    return pas >= PAS_MIN && pas >= RESOLUTION_MIN * std::max(std::fabs(a), std::fabs(b));
}

// Checks m against the limits and, when it passes, makes it the view.
Resultat appliquer(Zoom& vue, const Fenetre& origine, const Monde& m) {
    if (!(std::isfinite(m.xmin) && std::isfinite(m.xmax) && std::isfinite(m.ymin) &&
          std::isfinite(m.ymax)) ||
        !(m.xmin < m.xmax && m.ymin < m.ymax))
        return Resultat::Impossible;
    // The entry's size, or the view's own when the entry has none.
    const double ol = origine.xmax > origine.xmin ? origine.xmax - origine.xmin : vue.largeur;
    const double oh = origine.ymax > origine.ymin ? origine.ymax - origine.ymin : vue.hauteur;
    const double ocx = (origine.xmin + origine.xmax) / 2, ocy = (origine.ymin + origine.ymax) / 2;
    const double l = m.xmax - m.xmin, h = m.ymax - m.ymin;
    const double cx = m.xmin / 2 + m.xmax / 2, cy = m.ymin / 2 + m.ymax / 2;
    if (l > ECART_MAX * ol || h > ECART_MAX * oh || std::fabs(cx - ocx) > ECART_MAX * ol ||
        std::fabs(cy - ocy) > ECART_MAX * oh)
        return Resultat::TropLoin;
    if (!resolu(m.xmin, m.xmax, vue.largeurEcran) || !resolu(m.ymin, m.ymax, vue.hauteurEcran))
        return Resultat::TropPres;
    vue.definirMonde(m.xmin, m.xmax, m.ymin, m.ymax);
    return Resultat::Fait;
}

bool ecranValide(const Zoom& vue) {
    return vue.largeurEcran > 0 && vue.hauteurEcran > 0 && std::isfinite(vue.largeurEcran) &&
           std::isfinite(vue.hauteurEcran);
}

}  // namespace

Resultat zoomerAutour(Zoom& vue, const Fenetre& origine, double sx, double sy, double facteur) {
    if (!ecranValide(vue) || !(facteur > 0) || !std::isfinite(facteur) || !std::isfinite(sx) ||
        !std::isfinite(sy))
        return Resultat::Impossible;
    const PointPlan w = vue.versMonde(PointPlan(sx, sy));
    const double l = vue.largeur / facteur, h = vue.hauteur / facteur;
    // The parts of the screen left of and below the point keep their share.
    const double px = (sx - vue.xminEcran) / vue.largeurEcran;
    const double py = vue.inverserY ? (vue.ymaxEcran - sy) / vue.hauteurEcran
                                    : (sy - vue.yminEcran) / vue.hauteurEcran;
    const double xmin = w.x - px * l, ymin = w.y - py * h;
    return appliquer(vue, origine, {xmin, xmin + l, ymin, ymin + h});
}

Resultat zoomerAuCentre(Zoom& vue, const Fenetre& origine, double facteur) {
    // The whole pixel, as a pointer gives it: what the menu has always
    // zoomed about, so a window of odd size keeps its pictures.
    return zoomerAutour(vue, origine, std::trunc(vue.xminEcran + vue.largeurEcran / 2),
                        std::trunc(vue.yminEcran + vue.hauteurEcran / 2), facteur);
}

Resultat deplacer(Zoom& vue, const Fenetre& origine, double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return Resultat::Impossible;
    const double mx = dx * vue.largeur;
    const double my = (vue.inverserY ? -dy : dy) * vue.hauteur;
    return appliquer(vue, origine, {vue.xmin + mx, vue.xmax + mx, vue.ymin + my, vue.ymax + my});
}

void revenir(Zoom& vue, const Fenetre& origine) {
    const MonRectangle r(origine);
    vue.definirMonde(r.x, r.x + r.largeur, r.y, r.y + r.hauteur);
}

}  // namespace Vue
