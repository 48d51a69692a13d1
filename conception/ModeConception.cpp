#include "conception/ModeConception.h"

#include <algorithm>
#include <cmath>

using namespace Conception;

void ModeConception::calculerEcran(const std::vector<Transfo>& transfos, const Fenetre& reference,
                                   const Zoom& vue, std::vector<Coins>& sortie) {
    sortie.resize(transfos.size());
    for (std::size_t i = 0; i < transfos.size(); ++i) {
        const Coins monde = coinsImage(transfos[i], reference);
        vue.versEcranDans(monde.data(), 4, sortie[i].data());
    }
}

ModeConception::Geste ModeConception::presser(const std::vector<Transfo>& transfos,
                                              const Fenetre& reference, const Zoom& vue, PointPlan p,
                                              bool coinSeul) {
    geste_ = Geste::Aucun;
    if (transfos.empty()) return geste_;
    borner(static_cast<int>(transfos.size()));
    calculerEcran(transfos, reference, vue, ecran_);
    const auto sel = static_cast<std::size_t>(choisie);
    const int coin = coinProche(ecran_[sel], p, TOLERANCE_COIN);
    if (coin >= 0) {
        geste_ = coinSeul ? Geste::Coin : Geste::Tourner;
        coin_ = coin;
    } else {
        const int i = choisir(ecran_, p, TOLERANCE_BORD);
        if (i < 0) return geste_;
        choisie = i;
        geste_ = Geste::Deplacer;
    }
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
    if (geste_ == Geste::Aucun || transfos.size() != nbDepart_ || indice_ < 0 ||
        indice_ >= static_cast<int>(transfos.size()))
        return false;
    const PointPlan w = vue.versMonde(p);
    const PointPlan delta(w.x - mondeDepart_.x, w.y - mondeDepart_.y);
    const double pas = aimanter ? pasGrille(std::min(std::fabs(vue.largeur), std::fabs(vue.hauteur))) : 0.0;
    Transfo r = depart_;
    switch (geste_) {
    case Geste::Deplacer: {
        // The centre lands on the grid.
        PointPlan d = delta;
        if (aimanter) {
            d.x = surGrille(centre_.x + delta.x, pas) - centre_.x;
            d.y = surGrille(centre_.y + delta.y, pas) - centre_.y;
        }
        r = deplacee(depart_, d);
        break;
    }
    case Geste::Tourner: {
        const double ux = mondeDepart_.x - centre_.x, uy = mondeDepart_.y - centre_.y;
        const double vx = w.x - centre_.x, vy = w.y - centre_.y;
        const double nu = std::hypot(ux, uy), nv = std::hypot(vx, vy);
        if (!(nu > 0) || !(nv > 0)) break;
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
    for (double v : {r.a, r.b, r.c, r.d, r.e, r.f})
        if (!std::isfinite(v)) return false;
    Transfo& m = transfos[static_cast<std::size_t>(indice_)];
    if (memesBits(m, r)) return false;
    m = r;
    return true;
}

void ModeConception::borner(int n) { choisie = std::clamp(choisie, 0, std::max(0, n - 1)); }
