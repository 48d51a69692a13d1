// Contour tracing by recursive images, and the progress bookkeeping that
// both contour tracings share.
//
// The recursion "for each map i: image of the level above under map i, then
// the next level" is run as a loop over an explicit stack of levels, so that
// no level, however deep, can exhaust the call stack. The maps are chosen and
// applied in the same order as the recursion would, so the polygons, their
// order and the final current map are the same.
//
// A long run is shared between threads by the first levels: task t is the
// t-th sequence of the first k maps, in the run's own order, and the thread
// that takes it draws every polygon whose sequence starts so, into a layer
// of its own (engine/PinceauPartage.h). Each polygon is computed by the
// same operations in the same order as on one thread, and every polygon has
// one colour, so the picture is the same.
//
// Sections: progress bookkeeping, the number of threads, one thread, several.

#include <algorithm>
#include <cmath>
#include <thread>
#include <typeinfo>

#include "engine/EquipeTrace.h"
#include "engine/PinceauPartage.h"
#include "engine/TraceurIFS.h"
#include "model/SurSesLignes.h"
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

int TraceurIFS::filsPourTrace_(double polygones) const {
    if (typeid(*this) != typeid(TraceurIFS)) return 1;
    if (filsContours >= 1) return filsContours;
    if (polygones > 0.0 && polygones < POLYGONES_MIN_PARALLELE) return 1;
    // Asked once: the answer reads the system, which a short run would feel.
    static const unsigned coeurs = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(coeurs, 1u, 64u));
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

    if (niveaux >= 2) {
        const int nbFils = filsPourTrace_(totalPolygones_);
        if (nbFils > 1) {
            tracerContoursParallele_(ecran, points, nbPoints, niveaux, nbFils);
            return;
        }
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

void TraceurIFS::tracerContoursParallele_(Ecran& ecran, const PointPlan* points, int nbPoints,
                                          int niveaux, int nbFils) {
    Transformations& t = ifsCourant();
    const int m = t.nb;
    const Transfo* const transfos = t.transfos.data();

    // k first levels make the tasks: enough of them for the threads to end
    // together, and at least one level left inside each task.
    int k = 1;
    double nbTaches = m;
    while (k < niveaux - 1 && nbTaches < 64.0 * nbFils) {
        ++k;
        nbTaches *= m;
    }

    // Each thread draws into its own layer; the layers go onto the surface
    // at every report (the others paused) and at the end.
    std::vector<PinceauPartage> pinceaux;
    pinceaux.reserve(static_cast<std::size_t>(nbFils));
    for (int f = 0; f < nbFils; ++f) pinceaux.emplace_back(zoom, ecran);
    auto verser = [&] {
        for (PinceauPartage& p : pinceaux) p.verser(ecran);
    };
    EquipeTrace equipe(nbFils, [this, niveaux, &verser](double fait, int) {
        verser();
        return progression == nullptr || progression->avancer(fait, totalPolygones_, niveaux);
    });
    const std::size_t n = static_cast<std::size_t>(nbPoints);
    // Each thread's images of every level and its choices, made by the
    // thread itself at its first task and kept for the next ones.
    struct alignas(LIGNE_DE_CACHE) Brouillon {
        VecteurSurSesLignes<PointPlan> images;
        VecteurSurSesLignes<int> choix;
    };
    std::vector<Brouillon> brouillons(static_cast<std::size_t>(nbFils));

    equipe.executer(static_cast<std::int64_t>(nbTaches), [&](int fil, std::int64_t tache) {
        PinceauPartage& pinceau = pinceaux[static_cast<std::size_t>(fil)];
        Brouillon& b = brouillons[static_cast<std::size_t>(fil)];
        if (b.images.empty()) {
            b.images.resize(static_cast<std::size_t>(niveaux) * n);
            b.choix.resize(static_cast<std::size_t>(niveaux));
        }
        PointPlan* const images = b.images.data();
        int* const choix = b.choix.data();
        auto niveau = [&](int l) { return images + static_cast<std::size_t>(l) * n; };
        auto appliquer = [&](int carte, const PointPlan* src, PointPlan* dst) {
            const Transfo& f = transfos[carte];
            for (int j = 0; j < nbPoints; ++j) dst[j] = f.image(src[j]);
        };
        auto source = [&](int l) { return l == 0 ? points : niveau(l - 1); };

        // The task's first k maps, the first level changing slowest.
        for (int l = k - 1; l >= 0; --l) {
            choix[l] = static_cast<int>(tache % m);
            tache /= m;
        }
        for (int l = 0; l < k; ++l)
            appliquer(choix[l], source(l), niveau(l));

        // The levels below, as on one thread, never climbing above level k.
        const int dernier = niveaux - 1;
        int l = k;
        choix[k] = 0;
        for (;;) {
            while (l < dernier) {
                appliquer(choix[l], source(l), niveau(l));
                if (!equipe.continuer(fil)) return;
                choix[++l] = 0;
            }
            const PointPlan* src = source(dernier);
            PointPlan* image = niveau(dernier);
            for (int i = 0; i < m; ++i) {
                appliquer(i, src, image);
                pinceau.polygone(image, nbPoints, Couleurs::BLEU, true);
                if (!equipe.polygone(fil, niveaux)) return;
            }
            do {
                if (l == k) return;
                --l;
            } while (++choix[l] >= m);
        }
    });

    verser();
    // The state one thread leaves: the last map current, the count drawn.
    polygonesTraces_ = equipe.fait();
    traceAnnule_ = equipe.annulee();
    t.choisirTransfo(m - 1);
    terminerTrace_();
}
