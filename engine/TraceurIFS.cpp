#include "engine/TraceurIFS.h"

#include "engine/MonRectangle.h"
#include "model/Hasard.h"
#include "raster/Couleurs.h"

// Sections: construction, choisirFractale, the chaos game, etape.

TraceurIFS::TraceurIFS() {
    // contour, point, the library and the parallelograms are built as members.
    zoom.inverserY = true;
    choisirFractale(0);
    modeDefinition = false;
    aTracerContours = false;
    aTracerContour0 = false;
    aTracerContours2 = false;
    modeEdition = false;
    sommetSaisi = -1;
    aTracerPoignees = false;
    numTransfo = 0;
}

TraceurIFS::~TraceurIFS() = default;

void TraceurIFS::choisirFractale(int i) {
    // Callers pass an index of the library; anything else would read past it.
    if (i < 0 || i >= fractales.nbFractales) return;
    fractales.numFractale = i;
    const MonRectangle r(fractales.fenetres[i]);
    zoom.definirMonde(r.x, r.x + r.largeur, r.y, r.y + r.hauteur);

    // The window's corners, counter-clockwise from the lower left.
    contour.nbPoints = 4;
    contour.points[0] = PointPlan(r.x, r.y);
    contour.points[1] = PointPlan(r.x + r.largeur, r.y);
    contour.points[2] = PointPlan(r.x + r.largeur, r.y + r.hauteur);
    contour.points[3] = PointPlan(r.x, r.y + r.hauteur);

    pointsActifs = true;
    aEffacer = true;

    // Warm-up: ten iterations, plotted nowhere, bring the point near the
    // attractor before the first frame.
    point = PointPlan(0.0, 0.0);
    Transformations& t = ifsCourant();
    for (int k = 0; k < 10; ++k) {
        t.choisirAuHasard();
        point = t.image(point);
    }
}

namespace {

constexpr int POINTS_PAR_ETAPE = 1000;

// The chaos game of one step: plot the point, choose a map, move the point.
// Everything the loop reads is copied into locals first: the pixel writes
// go through uint32_t pointers, which the compiler must otherwise assume
// may change any int of the engine (num, nb, the surface's size).
// Non-finite coordinates fail the bound tests and are never converted.
void jouerPoints(Ecran& ecran, const Zoom& zoom, Transformations& t, PointPlan& point) {
    const Transfo* const transfos = t.transfos.data();
    const int nb = t.nb;
    int num = t.num;

    const double xmin = zoom.xmin, ymin = zoom.ymin;
    const double largeur = zoom.largeur, hauteur = zoom.hauteur;
    const double xminEcran = zoom.xminEcran, yminEcran = zoom.yminEcran;
    const double ymaxEcran = zoom.ymaxEcran;
    const double largeurEcran = zoom.largeurEcran, hauteurEcran = zoom.hauteurEcran;
    const bool inverserY = zoom.inverserY;

    const double largeurSurface = ecran.largeur;
    const double hauteurSurface = ecran.hauteur;
    std::uint32_t* const* const lignes = ecran.lignes.data();

    double x = point.x, y = point.y;
    for (int k = 0; k < POINTS_PAR_ETAPE; ++k) {
        // Same arithmetic as Zoom::versEcran.
        const double sx = (x - xmin) / largeur * largeurEcran + xminEcran;
        const double sy = inverserY ? ymaxEcran - (y - ymin) / hauteur * hauteurEcran
                                    : (y - ymin) / hauteur * hauteurEcran + yminEcran;
        if (sx >= 0 && sx < largeurSurface && sy >= 0 && sy < hauteurSurface)
            lignes[static_cast<int>(sy)][static_cast<int>(sx)] = Couleurs::BLANC;

        num = Transformations::choixSelonTirage(transfos, nb, num, Hasard::tirer());
        const Transfo& m = transfos[num];
        const double nx = (m.a * x + m.b * y) + m.e;
        const double ny = (m.c * x + m.d * y) + m.f;
        x = nx;
        y = ny;
    }
    point = PointPlan(x, y);
    t.num = num;
}

}  // namespace

void TraceurIFS::etape(Ecran& ecran) {
    if (aEffacer) {
        effacer(ecran);
        aEffacer = false;
    }
    zoom.definirEcran(0, ecran.largeur, 0, ecran.hauteur);

    if (pointsActifs) jouerPoints(ecran, zoom, ifsCourant(), point);

    // Requests, each cleared just before its drawing, in this fixed order so
    // that the handles always end on top.
    if (aTracerContour0) {
        aTracerContour0 = false;
        tracerPolygone(ecran, contour.points.get(), contour.nbPoints, Couleurs::ROUGE, false);
        tracerReperes(ecran, contour.points.get(), contour.nbPoints);
    }
    if (aTracerContours) {
        aTracerContours = false;
        tracerContours(ecran, contour.points.get(), contour.nbPoints, precision);
    }
    if (aTracerContours2) {
        aTracerContours2 = false;
        tracerContours2(ecran, tailleMin);
    }
    if (aTracerPoignees) {
        aTracerPoignees = false;
        tracerPoignees(ecran);
    }
}
