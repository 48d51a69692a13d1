#include "engine/TraceurIFS.h"
#include "engine/MonRectangle.h"
// STUB: to be written.
TraceurIFS::TraceurIFS() { zoom.inverserY = true; choisirFractale(0); }
TraceurIFS::~TraceurIFS() = default;
void TraceurIFS::choisirFractale(int i) {
    fractales.numFractale = i;
    MonRectangle r(fractales.fenetres[i]);
    zoom.definirMonde(r.x, r.x + r.largeur, r.y, r.y + r.hauteur);
    contour.nbPoints = 4;
    contour.points[0] = PointPlan(r.x, r.y); contour.points[1] = PointPlan(r.x + r.largeur, r.y);
    contour.points[2] = PointPlan(r.x + r.largeur, r.y + r.hauteur); contour.points[3] = PointPlan(r.x, r.y + r.hauteur);
    pointsActifs = true; aEffacer = true; point = PointPlan();
    Transformations& t = ifsCourant();
    for (int k = 0; k < 10; ++k) { t.choisirAuHasard(); point = t.image(point); }
}
void TraceurIFS::etape(Ecran& ecran) {
    if (aEffacer) { effacer(ecran); aEffacer = false; }
    zoom.definirEcran(0, ecran.largeur, 0, ecran.hauteur);
    if (pointsActifs) {
        Transformations& t = ifsCourant();
        for (int k = 0; k < 1000; ++k) {
            PointPlan s = zoom.versEcran(point);
            if (s.x >= 0 && s.x < ecran.largeur && s.y >= 0 && s.y < ecran.hauteur)
                ecran.lignes[static_cast<int>(s.y)][static_cast<int>(s.x)] = 0xFFFFFFFFu;
            t.choisirAuHasard(); point = t.image(point);
        }
    }
    aTracerContour0 = false; aTracerContours = false; aTracerContours2 = false; aTracerPoignees = false;
}
