/*
 * Lets the user edit a list of affine maps by mouse, each drawn on screen as the parallelogram its
 * map makes of a reference rectangle. presser picks the gesture from the press point: a corner of
 * the selected map, or the map under the pointer. It records the map, the reference, the world
 * point, the centre and the grabbed corner as they were at that moment. glisser then rebuilds the
 * map from that record at each move and writes it back into the list. relacher ends the gesture,
 * after which reference() follows the selection again.
 */
#include "conception/ModeConception.h"

#include <algorithm>
#include <cmath>

using namespace Conception;

void ModeConception::calculerEcran(const std::vector<Transfo>& transfos, const Fenetre& reference,
                                   const Zoom& vue, std::vector<Coins>& sortie) {
    // Resizing keeps the caller's storage, so repeated calls allocate only when the number of maps
    // grows.
    sortie.resize(transfos.size());
    for (std::size_t i = 0; i < transfos.size(); ++i) {
        // Each map gives four world corners, which are converted to pixels in one call.
        const Coins monde = coinsImage(transfos[i], reference);
        vue.versEcranDans(monde.data(), 4, sortie[i].data());
    }
}

namespace {
Fenetre rectangleVue(const Zoom& vue) { return Fenetre{vue.xmin, vue.xmax, vue.ymin, vue.ymax}; }
}  // namespace

Fenetre ModeConception::reference(const std::vector<Transfo>& transfos, const Fenetre& fenetre,
                                  const Zoom& vue) const {
    // While a gesture lasts, the reference stays the one taken at the press, so the drawing does
    // not shift under the pointer as the selected map changes.
    if (geste_ != Geste::Aucun) return reference_;
    if (transfos.empty()) return fenetre;
    // The method is const and cannot call borner, so a stale choisie is clamped here instead.
    const auto i = static_cast<std::size_t>(std::clamp(choisie, 0, static_cast<int>(transfos.size()) - 1));
    return referenceDansVue(transfos[i], fenetre, rectangleVue(vue), MARGE_VUE);
}

ModeConception::Geste ModeConception::presser(const std::vector<Transfo>& transfos,
                                              const Fenetre& fenetre, const Zoom& vue, PointPlan p,
                                              bool coinSeul) {
    // Resetting first makes reference() compute from the current selection rather than return the
    // previous gesture's stored rectangle.
    geste_ = Geste::Aucun;
    if (transfos.empty()) return geste_;
    // choisie is used as an index a few lines below, so it must first be inside the list.
    borner(static_cast<int>(transfos.size()));
    // What the user sees: every map as the image of the selected map's
    // reference.
    Fenetre reference = this->reference(transfos, fenetre, vue);
    calculerEcran(transfos, reference, vue, ecran_);
    const auto sel = static_cast<std::size_t>(choisie);
    // The selected map's corners take priority over picking another map, so a corner lying inside
    // a smaller map still turns the selected one.
    const int coin = coinProche(ecran_[sel], p, TOLERANCE_COIN * echelle);
    if (coin >= 0) {
        geste_ = coinSeul ? Geste::Coin : Geste::Tourner;
        coin_ = coin;
    } else {
        const int i = choisir(ecran_, p, TOLERANCE_BORD * echelle);
        if (i < 0) return geste_;
        choisie = i;
        geste_ = Geste::Deplacer;
        // Drawn from now on with the new selection's reference.
        reference = referenceDansVue(transfos[static_cast<std::size_t>(i)], fenetre, rectangleVue(vue), MARGE_VUE);
    }
    // Everything glisser needs is recorded here, so each move is computed from the press state and
    // not from the previous move.
    indice_ = choisie;
    nbDepart_ = transfos.size();
    depart_ = transfos[static_cast<std::size_t>(indice_)];
    reference_ = reference;
    mondeDepart_ = vue.versMonde(p);
    centre_ = centreImage(depart_, reference);
    coinDepart_ = coinsImage(depart_, reference)[static_cast<std::size_t>(coin_)];
    return geste_;
}

bool ModeConception::glisser(std::vector<Transfo>& transfos, const Zoom& vue, PointPlan p, bool aimanter) {
    // If maps were added or removed since the press, the recorded index may name another map, so
    // nothing is written.
    if (geste_ == Geste::Aucun || transfos.size() != nbDepart_ || indice_ < 0 ||
        indice_ >= static_cast<int>(transfos.size()))
        return false;
    const PointPlan w = vue.versMonde(p);
    const PointPlan delta(w.x - mondeDepart_.x, w.y - mondeDepart_.y);
    // The grid step follows the smaller extent of the view; it is 0 when snapping is off.
    const double pas = aimanter ? pasGrille(std::min(std::fabs(vue.largeur), std::fabs(vue.hauteur))) : 0.0;
    Transfo r = depart_;
    switch (geste_) {
    case Geste::Deplacer: {
        r = deplacee(depart_, delta);
        // e and f, the numbers the file holds, land on the grid.
        if (aimanter) {
            r.e = surGrille(r.e, pas);
            r.f = surGrille(r.f, pas);
        }
        break;
    }
    case Geste::Tourner: {
        // u points from the centre to the press, v from the centre to the pointer now.
        const double ux = mondeDepart_.x - centre_.x, uy = mondeDepart_.y - centre_.y;
        const double vx = w.x - centre_.x, vy = w.y - centre_.y;
        const double nu = std::hypot(ux, uy), nv = std::hypot(vx, vy);
        // With the pointer on the centre there is no direction, so the map stays as it was at the
        // press.
        if (!(nu > 0) || !(nv > 0)) break;
        // atan2 of the cross and dot products gives the signed angle from u to v. For u = (1, 0)
        // and v = (0, 2): cross 2, dot 0, angle π/2, and facteur 2.
        double angle = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        double facteur = nv / nu;
        if (aimanter) {
            angle = angleArrondi(angle);
            facteur = facteurArrondi(facteur);
        }
        r = tourneeEtMiseAEchelle(depart_, centre_, angle, facteur);
        break;
    }
    case Geste::Coin: {
        PointPlan cible(coinDepart_.x + delta.x, coinDepart_.y + delta.y);
        if (aimanter) cible = PointPlan(surGrille(cible.x, pas), surGrille(cible.y, pas));
        r = avecCoinDeplace(depart_, reference_, coin_, cible);
        break;
    }
    case Geste::Aucun: break;
    }
    // A degenerate reference or an extreme drag can overflow, and such a map is never stored.
    for (double v : {r.a, r.b, r.c, r.d, r.e, r.f})
        if (!std::isfinite(v)) return false;
    if (aimanter) {
        // Snapped numbers are short decimals; only the arithmetic's last
        // bits go.
        for (double* v : {&r.a, &r.b, &r.c, &r.d}) *v = decimalCourt(*v, 1e-14 * std::max(std::fabs(*v), 1e-3));
        // Translations are judged against the grid step as well, so a value snapped near 0 still
        // rounds to the grid's decimals.
        for (double* v : {&r.e, &r.f}) *v = decimalCourt(*v, 1e-12 * std::max(std::fabs(*v), pas));
    }
    Transfo& m = transfos[static_cast<std::size_t>(indice_)];
    // Returning false when nothing changed bit for bit lets the caller skip a redraw.
    if (memesBits(m, r)) return false;
    m = r;
    return true;
}

// With n = 0 the selection becomes 0, the same as with one map.
void ModeConception::borner(int n) { choisie = std::clamp(choisie, 0, std::max(0, n - 1)); }
