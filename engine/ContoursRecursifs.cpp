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
// One walk serves both: a template over what is done at each level and
// each polygon (the engine's brush and bookkeeping on one thread, the
// thread's layer and the team on several).
//
// Sections: progress bookkeeping, the number of threads, the walk, one
// thread, several.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

#include "engine/EquipeTrace.h"
#include "engine/PinceauPartage.h"
#include "engine/TraceurIFS.h"
#include "model/SurSesLignes.h"
#include "raster/Couleurs.h"

// --- progress bookkeeping ------------------------------------------------------------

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

// --- the number of threads -----------------------------------------------------------

int TraceurIFS::filsPourTrace_(double polygones) const {
    if (puits != nullptr) return 1;
    if (filsContours >= 1) return filsContours;
    if (polygones > 0.0 && polygones < POLYGONES_MIN_PARALLELE) return 1;
    // Asked once: the answer reads the system, which a short run would feel.
    static const unsigned coeurs = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(coeurs, 1u, 64u));
}

// --- the walk ---------------------------------------------------------------------

namespace {

// The run's work in tasks: task t is the t-th sequence of the first k
// maps, the first level changing slowest, followed by every sequence of
// the levels below, in the run's order (k = 0: the whole run). images holds
// niveaux levels of nbPoints points, choix niveaux maps. interieur() is
// called after each image of an inner level below k, feuille(image) after
// each polygon of the last; false from either stops the walk, and the
// walk answers false.
template <class Interieur, class Feuille>
bool parcourirNiveaux(const Transfo* cartes, int m, const PointPlan* points, int nbPoints, int niveaux,
                      int k, std::int64_t tache, PointPlan* images, int* choix, Interieur&& interieur,
                      Feuille&& feuille) {
    const auto n = static_cast<std::size_t>(nbPoints);
    auto niveau = [&](int l) { return images + static_cast<std::size_t>(l) * n; };
    auto source = [&](int l) { return l == 0 ? points : niveau(l - 1); };
    auto appliquer = [&](int carte, const PointPlan* src, PointPlan* dst) {
        const Transfo& f = cartes[carte];
        for (int j = 0; j < nbPoints; ++j) dst[j] = f.image(src[j]);
    };

    for (int l = k - 1; l >= 0; --l) {
        choix[l] = static_cast<int>(tache % m);
        tache /= m;
    }
    for (int l = 0; l < k; ++l) appliquer(choix[l], source(l), niveau(l));

    // Never climbing above level k.
    const int dernier = niveaux - 1;
    int l = k;
    choix[k] = 0;
    for (;;) {
        // Down to the last level along the current choices.
        while (l < dernier) {
            appliquer(choix[l], source(l), niveau(l));
            if (!interieur()) return false;
            choix[++l] = 0;
        }
        // The last level: one polygon per map.
        const PointPlan* src = source(dernier);
        PointPlan* image = niveau(dernier);
        for (int i = 0; i < m; ++i) {
            appliquer(i, src, image);
            if (!feuille(static_cast<const PointPlan*>(image))) return false;
        }
        // Up to the nearest level that has a map left.
        do {
            if (l == k) return true;
            --l;
        } while (++choix[l] >= m);
    }
}

}  // namespace

// --- one thread ---------------------------------------------------------------------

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

    const std::size_t taille = static_cast<std::size_t>(niveaux) * static_cast<std::size_t>(nbPoints);
    if (imagesNiveaux_.size() < taille) imagesNiveaux_.resize(taille);
    if (choixNiveaux_.size() < static_cast<std::size_t>(niveaux)) choixNiveaux_.resize(niveaux);
    parcourirNiveaux(
        t.transfos.data(), m, points, nbPoints, niveaux, 0, 0, imagesNiveaux_.data(), choixNiveaux_.data(),
        [&] { return depenser_(nbPoints); },
        [&](const PointPlan* image) {
            tracerPolygone(ecran, image, nbPoints, Couleurs::BLEU, true);
            polygonesTraces_ += 1.0;
            return depenser_(2 * nbPoints);
        });
    // The last map current, finished or cancelled.
    t.choisirTransfo(m - 1);
    terminerTrace_();
}

// --- several threads ------------------------------------------------------------------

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
            b.images.resize(static_cast<std::size_t>(niveaux) * static_cast<std::size_t>(nbPoints));
            b.choix.resize(static_cast<std::size_t>(niveaux));
        }
        parcourirNiveaux(
            transfos, m, points, nbPoints, niveaux, k, tache, b.images.data(), b.choix.data(),
            [&] { return equipe.continuer(fil); },
            [&](const PointPlan* image) {
                pinceau.polygone(image, nbPoints, Couleurs::BLEU, true);
                return equipe.polygone(fil, niveaux);
            });
    });

    verser();
    // The state one thread leaves: the last map current, the count drawn.
    polygonesTraces_ = equipe.fait();
    traceAnnule_ = equipe.annulee();
    t.choisirTransfo(m - 1);
    terminerTrace_();
}
