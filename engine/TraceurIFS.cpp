#include "engine/TraceurIFS.h"

#include <cmath>

#include "analyse/Cadrage.h"
#include "espace/VueEspace.h"
#include "engine/MonRectangle.h"
#include "model/Hasard.h"
#include "pieces/PiecesVue.h"
#include "raster/Couleurs.h"

// Sections: construction, choisirFractale, fractals of space, the chaos
// game, etape.

TraceurIFS::TraceurIFS() {
    // contour, point, the library and the parallelograms are built as
    // members; the modes, the other requests, sommetSaisi (-1) and
    // numTransfo (0) start from their initialisers, which choisirFractale
    // leaves alone.
    zoom.inverserY = true;
    choisirFractale(0);
}

TraceurIFS::~TraceurIFS() = default;

void TraceurIFS::choisirFractale(int i) {
    // Callers pass an index of the library; anything else would read past it.
    if (i < 0 || i >= fractales.nbFractales) return;
    fractales.numFractale = i;
    // An entry read from a file without its window is framed now.
    cadrerEspaceSiBesoin(fractales, i);
    cadrerSiBesoin(fractales, i);
    const MonRectangle r(fractales.fenetres[i]);
    zoom.definirMonde(r.x, r.x + r.largeur, r.y, r.y + r.hauteur);

    // The window's corners, counter-clockwise from the lower left.
    contour.nbPoints = 4;
    contour.points[0] = PointPlan(r.x, r.y);
    contour.points[1] = PointPlan(r.x + r.largeur, r.y);
    contour.points[2] = PointPlan(r.x + r.largeur, r.y + r.hauteur);
    contour.points[3] = PointPlan(r.x, r.y + r.hauteur);

    rotationVue = Rotation{};
    pointsActifs = true;
    aEffacer = true;
    repartirDeLOrigine();
}

// --- fractals of space -----------------------------------------------------------

const std::vector<Transfo3D>& TraceurIFS::transfosTournees_() {
    const int i = fractales.numFractale;
    const std::uint64_t id = fractales.identifiants[static_cast<std::size_t>(i)];
    const std::vector<Transfo3D>& ts = fractales.ifs[static_cast<std::size_t>(i)]->transfos3D;
    if (identifiantCentre_ != id) {
        centreVue_ = centreDeVue(ts);
        identifiantCentre_ = id;
        identifiantTournees_ = 0;
    }
    if (identifiantTournees_ != id || rotationTournees_.m != rotationVue.m) {
        tournees_ = transfosTournees(ts, rotationVue, centreVue_);
        identifiantTournees_ = id;
        rotationTournees_ = rotationVue;
    }
    return tournees_;
}

void TraceurIFS::tournerVue(const Rotation& r) {
    rotationVue = rotationVue.puis(r);
    aEffacer = true;
    pointsActifs = true;
    repartirDeLOrigine();
}

void TraceurIFS::vueDeFace() {
    rotationVue = Rotation{};
    aEffacer = true;
    pointsActifs = true;
    repartirDeLOrigine();
}

void TraceurIFS::repartirDeLOrigine() {
    // Warm-up: ten iterations, plotted nowhere, bring the point near the
    // attractor before the first frame.
    point = PointPlan(0.0, 0.0);
    Transformations& t = ifsCourant();
    if (t.est3D()) {
        const std::vector<Transfo3D>& g = transfosTournees_();
        point3D = Point3D{};
        for (int k = 0; k < 10; ++k) {
            t.choisirAuHasard();
            point3D = g[static_cast<std::size_t>(t.num)].image(point3D);
        }
        return;
    }
    for (int k = 0; k < 10; ++k) {
        t.choisirAuHasard();
        point = t.image(point);
    }
}

namespace {

constexpr int POINTS_PAR_ETAPE = 1000;

// The chaos game of one step: plot the point, choose a map, move the point.
// Everything the loop reads is copied into locals first (the view too):
// the pixel writes go through uint32_t pointers, which the compiler must
// otherwise assume may change any field of the engine (num, nb, the view,
// the surface's size). Non-finite coordinates fail the bound tests and are
// never converted.
// Point is a PointPlan or a Point3D, plotted at its x and y; image(num, p)
// moves it by map num (the maps of the plane, or the turned maps of space,
// chosen by the same draws from their weights).
template <class Point, class Image>
void jouerPoints(Ecran& ecran, const Zoom& zoom, Transformations& t, Point& point, Image image) {
    const Transfo* const transfos = t.transfos.data();
    const int nb = t.nb;
    int num = t.num;
    const Zoom vue = zoom;

    const double largeurSurface = ecran.largeur;
    const double hauteurSurface = ecran.hauteur;
    std::uint32_t* const* const lignes = ecran.lignes.data();

    Point p = point;
    for (int k = 0; k < POINTS_PAR_ETAPE; ++k) {
        const PointPlan s = vue.versEcran(PointPlan(p.x, p.y));
        if (s.x >= 0 && s.x < largeurSurface && s.y >= 0 && s.y < hauteurSurface)
            lignes[static_cast<int>(s.y)][static_cast<int>(s.x)] = Couleurs::BLANC;

        num = Transformations::choixSelonTirage(transfos, nb, num, Hasard::tirer());
        p = image(num, p);
    }
    point = p;
    t.num = num;
}

}  // namespace

bool TraceurIFS::jouerPieces_(Ecran& ecran) {
    if (!piecesVue || ecran.largeur <= 0 || ecran.hauteur <= 0) return false;
    // The entry's own window, or more: the plain chaos game, exactly.
    const Fenetre& f = fractales.fenetreCourante();
    if (zoom.xmin <= f.xmin && zoom.xmax >= f.xmax && zoom.ymin <= f.ymin && zoom.ymax >= f.ymax)
        return false;
    const RegionVue region{zoom.xmin, zoom.xmax, zoom.ymin, zoom.ymax,
                           zoom.largeur / zoom.largeurEcran, zoom.hauteur / zoom.hauteurEcran};
    PiecesVue& pv = *piecesVue;
    const auto debut = PiecesVue::Horloge::now();
    if (pv.preparer(ifsCourant().transfos, region, debut + pv.dureeDescente) != PiecesVue::Etat::Pieces)
        return false;

    // The plot of jouerPoints, from locals for the same reason.
    const Zoom vue = zoom;
    const double largeurSurface = ecran.largeur;
    const double hauteurSurface = ecran.hauteur;
    std::uint32_t* const* const lignes = ecran.lignes.data();
    pv.semer(debut + pv.dureeDescente + pv.dureePoints, [&](const PointPlan& p) {
        const PointPlan s = vue.versEcran(p);
        if (s.x >= 0 && s.x < largeurSurface && s.y >= 0 && s.y < hauteurSurface)
            lignes[static_cast<int>(s.y)][static_cast<int>(s.x)] = Couleurs::BLANC;
    });
    return true;
}

void TraceurIFS::etape(Ecran& ecran) {
    if (aEffacer) {
        effacer(ecran);
        aEffacer = false;
    }
    zoom.definirEcran(0, ecran.largeur, 0, ecran.hauteur);

    // A 3D entry plays in space; the pieces of a view are planar only.
    if (pointsActifs && entree3D()) {
        jouerPoints(ecran, zoom, ifsCourant(), point3D,
                    [g = transfosTournees_().data()](int num, const Point3D& p) { return g[num].image(p); });
        if (!std::isfinite(point3D.x) || !std::isfinite(point3D.y) || !std::isfinite(point3D.z))
            repartirDeLOrigine();
    } else if (pointsActifs && !jouerPieces_(ecran)) {
        jouerPoints(ecran, zoom, ifsCourant(), point,
                    [t = ifsCourant().transfos.data()](int num, const PointPlan& p) { return t[num].image(p); });
        // A map that expanded for a while sends the point to infinity, where
        // it stays (NaN or infinite) whatever the maps do next: start the
        // orbit again so that the attractor comes back once they contract.
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) repartirDeLOrigine();
    }

    // Contours and handles belong to plane maps: on a 3D entry the panel
    // refuses them, and a request that came anyway is dropped.
    if (entree3D()) aTracerContour0 = aTracerContours = aTracerContours2 = aTracerPoignees = false;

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
