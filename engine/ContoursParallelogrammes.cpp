// Contour tracing by parallelograms.
//
// The images of the base parallelogram P0 (the window) under the maps are
// computed once. Visiting a parallelogram Q = M(P0) carries each image
// Ti(P0), stored relative to the window, into Q: that gives M(Ti(P0))
// without ever composing matrices. A branch ends when its parallelogram is
// small enough (or at the depth bound), and the contour, stored relative to
// the window, is carried into it and drawn.
//
//      B ______ A+B-O      corners of a parallelogram: O the origin,
//       /      /           A the end of the first side, B the end of the
//      /______/            second; its size is |OA| + |AB| + |BO|.
//     O       A
//
// Bounds: a short composition of maps that, repeated, never gets small is
// refused before anything is drawn (the run could not end), and a run stops
// after feuillesMaxContours2 leaves, saying the drawing is incomplete.
//
// Several threads: the descent starts on one thread; once it has drawn
// feuillesAvantBascule_ leaves, it climbs back up and every unvisited child
// along its path becomes a task. The largest tasks are split further, then
// the threads share them, each drawing into a layer of its own
// (engine/PinceauPartage.h). Each parallelogram is computed by the same
// operations from the same parent as on one thread (one descent, a
// template over what a node and a leaf do), so the picture is the same.
//
// Sections: the descent, the run, the bounds, one thread, several.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <string>

#include "engine/EquipeTrace.h"
#include "engine/MonRectangle.h"
#include "engine/PinceauPartage.h"
#include "engine/TraceurIFS.h"
#include "model/Rapport.h"
#include "model/TexteExact.h"
#include "model/SurSesLignes.h"
#include "raster/Couleurs.h"

namespace {

const char* const TITRE = "Erreur(Traceur IFS)";

std::string texteComposition(const std::vector<int>& cartes) {
    std::string liste;
    for (std::size_t k = 0; k < cartes.size(); ++k)
        liste += (k == 0 ? "" : ", ") + std::to_string(cartes[k]);
    if (cartes.size() == 1)
        return "la transformation n°" + liste + " ne rétrécit pas assez la fenêtre";
    return "les transformations n°" + liste +
           ", appliquées tour à tour, ne rétrécissent pas assez la fenêtre";
}

// --- the descent ------------------------------------------------------------------

// What the descent reads, the same for every thread.
struct Descente {
    const RectVersParallelogramme* cartes;  // m of them (TraceurIFS::cartesContours2_)
    int m;
    const RectVersParallelogramme* contour;
    float tailleMin;
    int profondeurMax;

    // Small enough, or at the depth bound. Both sides single precision; a
    // size that is not a number is a leaf.
    bool feuille(const PointPlan* q, int profondeur) const {
        return !(perimetre(q, 3) > tailleMin) || profondeur >= profondeurMax;
    }

    // The descent into q (three corners) at depth profondeur, its children
    // one level apart in pile (three corners per level, profondeurMax
    // levels), each leaf's contour carried into image. surNoeud(profondeur)
    // before the children of a node, surFeuille(image, profondeur) at a leaf:
    // false from either stops the descent, which then answers false.
    // laisser(enfant, profondeur) true leaves that child out (for later).
    template <class SurNoeud, class SurFeuille, class Laisser>
    bool descendre(const PointPlan* q, int profondeur, PointPlan* pile, PointPlan* image, SurNoeud& surNoeud,
                   SurFeuille& surFeuille, Laisser& laisser) const {
        if (feuille(q, profondeur)) {
            contour->projeterDans(q[0], q[1], q[2], image);
            return surFeuille(static_cast<const PointPlan*>(image), profondeur);
        }
        if (!surNoeud(profondeur)) return false;
        PointPlan* enfant = pile + static_cast<std::size_t>(3 * profondeur);
        for (int i = 0; i < m; ++i) {
            cartes[i].projeterDans(q[0], q[1], q[2], enfant);
            if (laisser(static_cast<const PointPlan*>(enfant), profondeur + 1)) continue;
            if (!descendre(enfant, profondeur + 1, pile, image, surNoeud, surFeuille, laisser)) return false;
        }
        return true;
    }
};

}  // namespace

// --- the run ---------------------------------------------------------------------

void TraceurIFS::tracerContours2(Ecran& ecran, float tailleMin) {
    if (contour.nbPoints < 3) return;
    zoom.definirEcran(0, ecran.largeur, 0, ecran.hauteur);

    const Fenetre& f = fractales.fenetreCourante();
    const MonRectangle r(f);
    rvpReference.definirRectangle(r.x, r.y, r.largeur, r.hauteur);
    // The far corners straight from the window: x + largeur could round.
    const PointPlan p0[3] = {PointPlan(r.x, r.y), PointPlan(f.xmax, r.y), PointPlan(r.x, f.ymax)};
    rvpContour.definirRectangle(r.x, r.y, r.largeur, r.hauteur);
    rvpContour.chargerPoints(contour.points.get(), contour.nbPoints);
    contourImage.assign(static_cast<std::size_t>(contour.nbPoints), PointPlan());

    Transformations& t = ifsCourant();
    nbImages = t.nb;
    const std::size_t m = static_cast<std::size_t>(nbImages > 0 ? nbImages : 0);
    imagesParallelogramme.assign(m, Parallelogramme());
    cartesContours2_.assign(m, rvpReference);
    for (std::size_t i = 0; i < m; ++i) {
        t.choisirTransfo(static_cast<int>(i));
        t.appliquerDans(p0, 3, imagesParallelogramme[i].sommets.data());
        cartesContours2_[i].chargerPoints(imagesParallelogramme[i].sommets.data(), 3);
    }
    // The reference holds the last map's image, as after every descent.
    if (m > 0) rvpReference.chargerPoints(imagesParallelogramme[m - 1].sommets.data(), 3);

    // These exist only while a run draws.
    auto liberer = [this] {
        std::vector<Parallelogramme>().swap(imagesParallelogramme);
        std::vector<PointPlan>().swap(contourImage);
        std::vector<RectVersParallelogramme>().swap(cartesContours2_);
    };

    const std::vector<int> sansFin = compositionSansFin_(p0, tailleMin);
    if (!sansFin.empty()) {
        liberer();
        signaler("Tracer contours2 : " + texteComposition(sansFin) +
                     " ; le tracé ne finirait pas. Corrigez la transformation ou choisissez "
                     "une autre fractale.",
                 TITRE);
        return;
    }

    commencerTrace_(0.0);
    budgetEpuise_ = false;
    const int nbFils = filsPourTrace_(0.0);
    feuillesAvantBascule_ = nbFils <= 1 ? 0.0 : filsContours >= 2 ? 1.0 : POLYGONES_MIN_PARALLELE;
    bascule_ = false;
    tachesContours2_.clear();

    tracerDansParallelogramme(ecran, p0, tailleMin);
    if (bascule_ && !traceAnnule_) tracerContours2Parallele_(ecran, tailleMin, nbFils);
    feuillesAvantBascule_ = 0.0;
    bascule_ = false;
    std::vector<TacheContours2>().swap(tachesContours2_);

    liberer();
    terminerTrace_();
    if (budgetEpuise_)
        signaler("Tracé incomplet : arrêté après " +
                     texteEntier(static_cast<long long>(feuillesMaxContours2)) +
                     " polygones. Choisissez une taille minimale plus grande.",
                 TITRE);
}

// --- the bounds ----------------------------------------------------------------------

std::vector<int> TraceurIFS::compositionSansFin_(const PointPlan* p0, float tailleMin) const {
    // With one map the descent is one branch: the depth bound ends it soon.
    const int m = nbImages;
    if (m < 2) return {};
    if (!(perimetre(p0, 3) > tailleMin)) return {};

    // Every composition of up to L maps, L as long as some thirty remain
    // (two for four maps): a few per cent of the shortest runs' time.
    int longueurMax = 1;
    for (double n = m, total = m; longueurMax < 8 && total + n * m <= 32.0; ++longueurMax) {
        n *= m;
        total += n;
    }
    std::vector<int> mot;
    for (int longueur = 1; longueur <= longueurMax; ++longueur) {
        mot.assign(static_cast<std::size_t>(longueur), 0);
        for (;;) {
            // The branch ends when it gets small, followed with the descent's
            // own operations, so a branch found here is one the descent would
            // take. One that grows past the range of numbers (the descent
            // then meets a size that is not a number, and stops there by
            // chance) has not shrunk.
            PointPlan a[3] = {p0[0], p0[1], p0[2]}, b[3];
            bool fin = false;
            for (int d = 0; d < PROFONDEUR_MAX_CONTOURS2 && !fin; ++d) {
                const RectVersParallelogramme& c = cartesContours2_[static_cast<std::size_t>(mot[d % longueur])];
                c.projeterDans(a[0], a[1], a[2], b);
                std::copy(b, b + 3, a);
                const float taille = perimetre(a, 3);
                if (!std::isfinite(taille)) break;
                fin = taille <= tailleMin;
            }
            if (!fin) return mot;
            // Next composition of this length.
            int k = longueur - 1;
            while (k >= 0 && ++mot[static_cast<std::size_t>(k)] == m) mot[static_cast<std::size_t>(k--)] = 0;
            if (k < 0) break;
        }
    }
    return {};
}

// --- one thread ------------------------------------------------------------------------

void TraceurIFS::tracerDansParallelogramme(Ecran& ecran, const PointPlan* q, float tailleMin) {
    // Outside a run of tracerContours2 there is nothing to carry.
    if (static_cast<int>(imagesParallelogramme.size()) != nbImages ||
        static_cast<int>(cartesContours2_.size()) != nbImages ||
        static_cast<int>(contourImage.size()) < rvpContour.nbPoints ||
        static_cast<int>(contourImage.size()) < contour.nbPoints)
        return;
    sousParallelogrammes_.resize(3 * PROFONDEUR_MAX_CONTOURS2);
    const Descente d{cartesContours2_.data(), nbImages, &rvpContour, tailleMin, PROFONDEUR_MAX_CONTOURS2};
    const int nbPoints = contour.nbPoints;

    auto surNoeud = [this](int profondeur) {
        profondeurSuivie_ = std::max(profondeurSuivie_, profondeur);
        return depenser_(3);
    };
    auto surFeuille = [&](const PointPlan* image, int profondeur) {
        profondeurSuivie_ = std::max(profondeurSuivie_, profondeur);
        tracerPolygone(ecran, image, nbPoints, Couleurs::BLEU, true);
        polygonesTraces_ += 1.0;
        if (polygonesTraces_ >= feuillesMaxContours2) {
            budgetEpuise_ = true;
            traceAnnule_ = true;
            return false;
        }
        if (feuillesAvantBascule_ > 0.0 && polygonesTraces_ >= feuillesAvantBascule_) bascule_ = true;
        return depenser_(2 * nbPoints);
    };
    // Going over to several threads: the children not yet visited are left
    // for them.
    auto laisser = [this](const PointPlan* enfant, int profondeur) {
        if (!bascule_) return false;
        TacheContours2 tache;
        std::copy(enfant, enfant + 3, tache.q);
        tache.profondeur = profondeur;
        tachesContours2_.push_back(tache);
        return true;
    };
    d.descendre(q, 0, sousParallelogrammes_.data(), contourImage.data(), surNoeud, surFeuille, laisser);
}

// --- several threads ----------------------------------------------------------------------

void TraceurIFS::tracerContours2Parallele_(Ecran& ecran, float tailleMin, int nbFils) {
    const int m = nbImages;
    const Descente d{cartesContours2_.data(), m, &rvpContour, tailleMin, PROFONDEUR_MAX_CONTOURS2};
    auto enfant = [&](const TacheContours2& parent, int i) {
        TacheContours2 e;
        d.cartes[i].projeterDans(parent.q[0], parent.q[1], parent.q[2], e.q);
        e.profondeur = parent.profondeur + 1;
        return e;
    };

    // Split the largest tasks until there are enough for the threads to end
    // together: a branch's work grows with its size.
    using Entree = std::pair<float, std::size_t>;
    std::vector<TacheContours2> taches;
    std::priority_queue<Entree> tas;
    auto ajouter = [&](const TacheContours2& t) {
        taches.push_back(t);
        tas.emplace(d.feuille(t.q, t.profondeur) ? -1.0f : perimetre(t.q, 3), taches.size() - 1);
    };
    for (const TacheContours2& t : tachesContours2_) ajouter(t);
    const std::size_t voulues = static_cast<std::size_t>(64 * nbFils);
    while (!tas.empty() && tas.size() < voulues && tas.top().first >= 0.0f) {
        const TacheContours2 parent = taches[tas.top().second];
        tas.pop();
        for (int c = 0; c < m; ++c) ajouter(enfant(parent, c));
    }
    std::vector<TacheContours2> aFaire;
    aFaire.reserve(tas.size());
    while (!tas.empty()) {  // largest first
        aFaire.push_back(taches[tas.top().second]);
        tas.pop();
    }
    // Each thread draws into its own layer; the layers go onto the surface
    // at every report (the others paused) and at the end.
    std::vector<PinceauPartage> pinceaux;
    pinceaux.reserve(static_cast<std::size_t>(nbFils));
    for (int f = 0; f < nbFils; ++f) pinceaux.emplace_back(zoom, ecran);
    auto verser = [&] {
        for (PinceauPartage& p : pinceaux) p.verser(ecran);
    };
    const double dejaTraces = polygonesTraces_;
    EquipeTrace equipe(nbFils, [this, dejaTraces, &verser](double fait, int profondeur) {
        verser();
        if (dejaTraces + fait >= feuillesMaxContours2) {
            budgetEpuise_ = true;
            return false;
        }
        const int p = std::max(profondeur, profondeurSuivie_);
        return progression == nullptr || progression->avancer(dejaTraces + fait, 0.0, p);
    });
    const int nbPoints = contour.nbPoints;
    // What each thread writes at every parallelogram, on cache lines of its
    // own (model/SurSesLignes.h); the maps and the contour are read only,
    // shared.
    struct alignas(LIGNE_DE_CACHE) Fil {
        VecteurSurSesLignes<PointPlan> image;
        VecteurSurSesLignes<PointPlan> pile;
    };
    std::vector<Fil> fils(static_cast<std::size_t>(nbFils));

    equipe.executer(static_cast<std::int64_t>(aFaire.size()), [&](int fil, std::int64_t n) {
        Fil& f = fils[static_cast<std::size_t>(fil)];
        if (f.pile.empty()) {
            f.image.resize(static_cast<std::size_t>(nbPoints));
            f.pile.resize(3 * PROFONDEUR_MAX_CONTOURS2);
        }
        PinceauPartage& pinceau = pinceaux[static_cast<std::size_t>(fil)];
        auto surNoeud = [&](int) { return equipe.continuer(fil); };
        auto surFeuille = [&](const PointPlan* image, int profondeur) {
            pinceau.polygone(image, nbPoints, Couleurs::BLEU, true);
            return equipe.polygone(fil, profondeur);
        };
        auto jamais = [](const PointPlan*, int) { return false; };
        const TacheContours2& tache = aFaire[static_cast<std::size_t>(n)];
        d.descendre(tache.q, tache.profondeur, f.pile.data(), f.image.data(), surNoeud, surFeuille, jamais);
    });

    verser();
    polygonesTraces_ = dejaTraces + equipe.fait();
    profondeurSuivie_ = std::max(profondeurSuivie_, equipe.profondeur());
    traceAnnule_ = equipe.annulee();
}
