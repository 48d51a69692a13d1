// Contour tracing by recursive images, and the progress bookkeeping that
// both contour tracings share.
//
// The recursion "for each map i: image of the level above under map i, then
// the next level" is run as a loop over an explicit stack of levels, so that
// no level, however deep, can exhaust the call stack. The maps are chosen and
// applied in the same order as the recursion would, so the polygons, their
// order and the final current map are the same.

#include <cmath>

#include "engine/TraceurIFS.h"
#include "raster/Couleurs.h"

void TraceurIFS::commencerTrace_(double totalPolygones) {
    polygonesTraces_ = 0.0;
    totalPolygones_ = totalPolygones;
    profondeurSuivie_ = 0;
    unitesAvantAvancement_ = UNITES_ENTRE_AVANCEMENTS;
    traceAnnule_ = false;
    if (progression != nullptr) progression->commencer();
}

void TraceurIFS::terminerTrace_() {
    if (progression != nullptr) progression->terminer();
}

bool TraceurIFS::rendreCompte_() {
    unitesAvantAvancement_ = UNITES_ENTRE_AVANCEMENTS;
    if (progression != nullptr &&
        !progression->avancer(polygonesTraces_, totalPolygones_, profondeurSuivie_))
        traceAnnule_ = true;
    return !traceAnnule_;
}

void TraceurIFS::tracerContours(Ecran& ecran, const PointPlan* points, int nbPoints,
                                int profondeur) {
    Transformations& t = ifsCourant();
    const int m = t.nb;
    const int niveaux = profondeur;
    commencerTrace_(niveaux <= 0 ? 1.0 : std::pow(static_cast<double>(m), niveaux));
    profondeurSuivie_ = niveaux > 0 ? niveaux : 0;

    if (niveaux <= 0) {
        tracerPolygone(ecran, points, nbPoints, Couleurs::BLEU, true);
        terminerTrace_();
        return;
    }
    if (m <= 0) {
        terminerTrace_();
        return;
    }
    // A polygon of fewer than two vertices has no side: nothing to draw, only
    // the current map to leave where the full run leaves it.
    if (nbPoints < 2) {
        t.choisirTransfo(m - 1);
        terminerTrace_();
        return;
    }

    if (static_cast<int>(imagesNiveaux_.size()) < niveaux) imagesNiveaux_.resize(niveaux);
    if (static_cast<int>(choixNiveaux_.size()) < niveaux) choixNiveaux_.resize(niveaux);
    for (int l = 0; l < niveaux; ++l)
        if (static_cast<int>(imagesNiveaux_[l].size()) < nbPoints) imagesNiveaux_[l].resize(nbPoints);

    const int dernier = niveaux - 1;
    auto source = [&](int l) { return l == 0 ? points : imagesNiveaux_[l - 1].data(); };

    int l = 0;
    choixNiveaux_[0] = 0;
    for (;;) {
        // Down to the last level along the current choices.
        while (l < dernier) {
            t.choisirTransfo(choixNiveaux_[l]);
            t.appliquerDans(source(l), nbPoints, imagesNiveaux_[l].data());
            if (!depenser_(nbPoints)) goto fin;
            choixNiveaux_[++l] = 0;
        }
        // The last level: one polygon per map.
        {
            const PointPlan* src = source(dernier);
            PointPlan* image = imagesNiveaux_[dernier].data();
            for (int i = 0; i < m; ++i) {
                t.choisirTransfo(i);
                t.appliquerDans(src, nbPoints, image);
                tracerPolygone(ecran, image, nbPoints, Couleurs::BLEU, true);
                polygonesTraces_ += 1.0;
                if (!depenser_(2 * nbPoints)) goto fin;
            }
        }
        // Up to the nearest level that has a map left.
        do {
            if (l == 0) goto fin;
            --l;
        } while (++choixNiveaux_[l] >= m);
    }

fin:
    // A cancelled run leaves the current map where a finished one does.
    if (traceAnnule_) t.choisirTransfo(m - 1);
    terminerTrace_();
}
