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

#include <cstdint>

#include "engine/MonRectangle.h"
#include "engine/TraceurIFS.h"
#include "raster/Couleurs.h"

void TraceurIFS::tracerContours2(Ecran& ecran, float tailleMin) {
    if (contour.nbPoints < 3) return;
    zoom.definirEcran(0, ecran.largeur, 0, ecran.hauteur);
    commencerTrace_(0.0);

    const Fenetre& f = fractales.fenetres[fractales.numFractale];
    const MonRectangle r(f);
    rvpReference.definirRectangle(r.x, r.y, r.largeur, r.hauteur);
    // The far corners straight from the window: x + largeur could round.
    const PointPlan p0[3] = {PointPlan(r.x, r.y), PointPlan(f.xmax, r.y), PointPlan(r.x, f.ymax)};
    rvpContour.definirRectangle(r.x, r.y, r.largeur, r.hauteur);
    rvpContour.chargerPoints(contour.points.get(), contour.nbPoints);
    contourImage.assign(static_cast<std::size_t>(contour.nbPoints), PointPlan());

    Transformations& t = ifsCourant();
    nbImages = t.nb;
    imagesParallelogramme.assign(static_cast<std::size_t>(nbImages > 0 ? nbImages : 0),
                                 Parallelogramme());
    for (int i = 0; i < nbImages; ++i) {
        t.choisirTransfo(i);
        t.appliquerDans(p0, 3, imagesParallelogramme[i].sommets.data());
    }

    tracerDansParallelogramme(ecran, p0, tailleMin);

    // These exist only while a run draws.
    std::vector<Parallelogramme>().swap(imagesParallelogramme);
    std::vector<PointPlan>().swap(contourImage);
    terminerTrace_();
}

void TraceurIFS::tracerDansParallelogramme(Ecran& ecran, const PointPlan* q, float tailleMin) {
    // Outside a run of tracerContours2 there is nothing to carry.
    if (static_cast<int>(imagesParallelogramme.size()) != nbImages ||
        static_cast<int>(contourImage.size()) < rvpContour.nbPoints ||
        static_cast<int>(contourImage.size()) < contour.nbPoints)
        return;
    sousParallelogrammes_.resize(3 * PROFONDEUR_MAX_CONTOURS2);
    descendre_(ecran, q, tailleMin, 0);
}

void TraceurIFS::descendre_(Ecran& ecran, const PointPlan* q, float tailleMin, int profondeur) {
    if (profondeur > profondeurSuivie_) profondeurSuivie_ = profondeur;
    const float taille = perimetre(q, 3);
    // Both sides single precision; a size that is not a number is a leaf.
    if (!(taille > tailleMin) || profondeur >= PROFONDEUR_MAX_CONTOURS2) {
        rvpContour.origine = &q[0];
        rvpContour.coin1 = &q[1];
        rvpContour.coin2 = &q[2];
        rvpContour.projeter(contourImage.data());
        tracerPolygone(ecran, contourImage.data(), contour.nbPoints, Couleurs::BLEU, true);
        polygonesTraces_ += 1.0;
        depenser_(2 * contour.nbPoints);
        return;
    }
    if (!depenser_(3)) return;
    PointPlan* enfant = &sousParallelogrammes_[static_cast<std::size_t>(3 * profondeur)];
    for (int i = 0; i < nbImages; ++i) {
        rvpReference.origine = &q[0];
        rvpReference.coin1 = &q[1];
        rvpReference.coin2 = &q[2];
        rvpReference.chargerPoints(imagesParallelogramme[i].sommets.data(), 3);
        rvpReference.projeter(enfant);
        descendre_(ecran, enfant, tailleMin, profondeur + 1);
        if (traceAnnule_) return;
    }
}
