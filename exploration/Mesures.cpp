#include "exploration/Mesures.h"

#include <algorithm>
#include <cmath>

#include "analyse/AnalyseIFS.h"
#include "analyse/Cadrage.h"
#include "exploration/GenerateurGraine.h"

namespace {

// Points played for the lit share and for the dimension: enough to light
// every pixel of a 1.95-dimensional set at 256 x 256 several times over,
// and to make the box counts dense on grids up to 128 cells a side.
constexpr long POINTS_PART = 160000;
constexpr long POINTS_DIMENSION = 240000;
constexpr int ECHAUFFEMENT = 64;
constexpr double SEUIL_COPIE = 0.75;  // shared lit cells over cells lit by either

// The chaos game with the entry's weights (what the drawing shows) in the
// framed window, COTE x COTE pixels; its own generator.
void allumer(const std::vector<Transfo>& t, const Fenetre& f, Mesures& m) {
    std::vector<double> cumul;
    double s = 0.0;
    for (const Transfo& x : t) cumul.push_back(s += std::max(x.p, 0.0));
    if (!(s > 0.0)) {
        cumul.clear();
        for (std::size_t i = 0; i < t.size(); ++i) cumul.push_back(static_cast<double>(i + 1));
        s = static_cast<double>(t.size());
    }
    constexpr int N = Mesures::COTE;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(N) * N, 0);
    GenerateurGraine g(0x5EED);
    const double sx = N / (f.xmax - f.xmin), sy = N / (f.ymax - f.ymin);
    double x = 0.0, y = 0.0;
    long allumes = 0;
    for (long k = 0; k < POINTS_PART + ECHAUFFEMENT; ++k) {
        const double u = g.uniforme() * s;
        const std::size_t i = std::min<std::size_t>(
            static_cast<std::size_t>(std::upper_bound(cumul.begin(), cumul.end(), u) - cumul.begin()), t.size() - 1);
        const Transfo& m0 = t[i];
        const double nx = (m0.a * x + m0.b * y) + m0.e;
        const double ny = (m0.c * x + m0.d * y) + m0.f;
        x = nx;
        y = ny;
        if (k < ECHAUFFEMENT) continue;
        const double px = (x - f.xmin) * sx, py = (y - f.ymin) * sy;
        if (!(px >= 0 && px < N && py >= 0 && py < N)) continue;
        unsigned char& c = pixels[static_cast<std::size_t>(py) * N + static_cast<std::size_t>(px)];
        if (c == 0) {
            c = 1;
            ++allumes;
            constexpr int R = N / Mesures::COTE_SILHOUETTE;
            m.silhouette.set(static_cast<std::size_t>(py) / R * Mesures::COTE_SILHOUETTE + static_cast<std::size_t>(px) / R);
        }
    }
    m.partAllumee = static_cast<double>(allumes) / (static_cast<double>(N) * N);
}

}  // namespace

bool Mesures::digne() const {
    return contracte() && cadre && dimension >= DIMENSION_MIN && dimension <= DIMENSION_MAX &&
           partAllumee >= PART_MIN && partAllumee <= PART_MAX;
}

Mesures mesurer(const std::vector<Transfo>& transfos, bool seulementDignes) {
    Mesures m;
    m.dimension = NAN;
    AnalyseIFS analyse;
    analyse.observer(transfos);
    m.contraction = analyse.facteurMax();
    if (transfos.empty() || (seulementDignes && !m.contracte())) return m;
    m.cadre = cadrer(transfos);
    if (!m.cadre) return m;
    allumer(transfos, *m.cadre, m);
    if (seulementDignes && !(m.partAllumee >= Mesures::PART_MIN && m.partAllumee <= Mesures::PART_MAX)) return m;
    analyse.affinerPoints(POINTS_DIMENSION);
    const EstimationDimension d = analyse.dimension();
    if (d.methode != EstimationDimension::Methode::Aucune) m.dimension = d.valeur;
    return m;
}

bool presqueCopie(const Mesures& u, const Mesures& v) {
    const std::size_t communs = (u.silhouette & v.silhouette).count();
    const std::size_t tous = (u.silhouette | v.silhouette).count();
    return tous > 0 && static_cast<double>(communs) >= SEUIL_COPIE * static_cast<double>(tous);
}
