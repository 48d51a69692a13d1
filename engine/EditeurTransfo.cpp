#include <cmath>

#include "engine/TraceurIFS.h"
#include "model/EnFloat.h"
#include "model/Rapport.h"
#include "raster/Couleurs.h"
#include "raster/TracerCote.h"

// Sections: editerTransfo, the refit (ajusterTransfo), tracerPoignees.
//
// The reference box R0 (origin), R1 (end of the first side), R2 (end of the
// second side) and the handles H0, H1, H2 where the edited map must send
// them:
//
//   R2 +            H2 +
//      |                \        (H0-H1 and H0-H2 are drawn in yellow)
//   R0 +----+ R1    H0 +-----+ H1

void TraceurIFS::editerTransfo(int n) {
    if (modeEdition) {
        // Re-entering: the chaos game resumes over a cleared surface.
        pointsActifs = true;
        aEffacer = true;
    }
    modeEdition = true;
    aTracerPoignees = true;
    sommetSaisi = -1;
    numTransfo = n;

    // Bounding box of the contour; an empty contour leaves it inside out,
    // which still has a non-zero width and height.
    double loX = 1000000.0, loY = 1000000.0;
    double hiX = -1000000.0, hiY = -1000000.0;
    for (int i = 0; i < contour.nbPoints; ++i) {
        const PointPlan& p = contour.points[i];
        if (p.x < loX) loX = p.x;
        if (p.y < loY) loY = p.y;
        if (p.x > hiX) hiX = p.x;
        if (p.y > hiY) hiY = p.y;
    }
    parallelogrammeReference.sommets = {PointPlan(loX, loY), PointPlan(hiX, loY),
                                        PointPlan(loX, hiY)};

    // An index out of range is reported and editing goes on with whatever
    // map is current.
    Transformations& t = ifsCourant();
    t.choisirTransfo(n);
    t.appliquerDans(parallelogrammeReference.sommets.data(), 3, poignees.sommets.data());
}

namespace {

// What both blocks share: it depends on the reference box alone.
struct Reference {
    float dx1, dx2, dy2, k;
};

// The coefficients of one coordinate of the map: x' = lin1*x + lin2*y + terme.
struct Ligne {
    float lin1, lin2, terme;
    bool finie() const {
        return std::isfinite(lin1) && std::isfinite(lin2) && std::isfinite(terme);
    }
};

// One block of the refit, from the handles' coordinate h0, h1, h2. Each
// named quantity is rounded to float at once; every right-hand side is
// evaluated in double.
Ligne resoudre(const Reference& ref, const PointPlan& r0, double h0, double h1, double h2) {
    const double dx1 = ref.dx1, dx2 = ref.dx2, dy2 = ref.dy2, k = ref.k;
    const float u1 = enFloat(h1 - h0);
    const float u2 = enFloat(h2 - h0);
    const float m = enFloat(static_cast<double>(u1) / dx1);
    const float b = enFloat((static_cast<double>(u2) - dx2 * m) / (dy2 - dx2 * k));
    const float e = enFloat((h0 - r0.x * static_cast<double>(m)) - (r0.y - r0.x * k) * b);
    const float a = enFloat(static_cast<double>(m) - k * static_cast<double>(b));
    return Ligne{a, b, e};
}

}  // namespace

void TraceurIFS::ajusterTransfo() {
    Transformations& t = ifsCourant();
    if (numTransfo < 0 || numTransfo >= t.nb) {
        signaler("(num<0 || num>=nb)", "Erreur(Transformations)");
        return;
    }
    const PointPlan* const r = parallelogrammeReference.sommets.data();
    const PointPlan* const h = poignees.sommets.data();

    Reference ref{};
    ref.dx2 = enFloat(r[2].x - r[0].x);
    ref.dy2 = enFloat(r[2].y - r[0].y);
    ref.dx1 = enFloat(r[1].x - r[0].x);
    // A flat box (one vertex, or all on one line) has no solution: the map
    // keeps its coefficients, silently, since this runs at every mouse move.
    if (ref.dx1 == 0.0f) return;
    ref.k = enFloat((r[1].y - r[0].y) / static_cast<double>(ref.dx1));
    if (enFloat(static_cast<double>(ref.dy2) - static_cast<double>(ref.dx2) * ref.k) == 0.0f)
        return;

    // A block whose solution overflowed or is NaN is not stored either.
    Transfo& m = t.transfos[static_cast<std::size_t>(numTransfo)];
    const Ligne lx = resoudre(ref, r[0], h[0].x, h[1].x, h[2].x);
    if (lx.finie()) {
        m.a = lx.lin1;
        m.b = lx.lin2;
        m.e = lx.terme;
    }
    const Ligne ly = resoudre(ref, r[0], h[0].y, h[1].y, h[2].y);
    if (ly.finie()) {
        m.c = ly.lin1;
        m.d = ly.lin2;
        m.f = ly.terme;
    }
}

void TraceurIFS::tracerPoignees(Ecran& ecran) {
    tracerReperes(ecran, poignees.sommets.data(), 3);

    PointPlan s[3];
    zoom.versEcranDans(poignees.sommets.data(), 3, s);
    tracerCote(ecran, s[0], s[1], Couleurs::JAUNE);
    tracerCote(ecran, s[0], s[2], Couleurs::JAUNE);
}
