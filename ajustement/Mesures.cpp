/*
 * Computes exact Euclidean distance fields over masks and the two measures built on them,
 * intersection over union and symmetric Chamfer distance. It also rasterises an attractor into a
 * mask through the renderer, so that the attractor can be compared with a shape.
 * distancesAuxAllumees runs enveloppe down each column and then along each row.
 */
#include "ajustement/Mesures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "raster/Ecran.h"
#include "rendu/Rendu.h"

namespace {

// One line of squared distances f (n values) replaced by its lower envelope
// of parabolas: d[q] = min over p of (q - p)^2 + f[p].
void enveloppe(const float* f, int n, float* d, int* v, float* z) {
    const float inf = std::numeric_limits<float>::infinity();
    int k = -1;
    for (int q = 0; q < n; ++q) {
        // Infinite values add no parabola, so only lit cells in the first pass, or finite column
        // results in the second, become vertices.
        if (f[q] == inf) continue;
        if (k < 0) {
            k = 0;
            v[0] = q;
            z[0] = -inf;
            z[1] = inf;
            continue;
        }
        // z[0] is -infinity: the search stops at the first parabola.
        float s = 0;
        for (;; --k) {
            const int p = v[k];
            // s is where parabola q crosses parabola v[k], and parabolas whose region starts at or
            // past s are dropped. Example: f finite only at 1 and 4, both 0, gives s = (16 - 1) /
            // 6 = 2.5.
            s = ((f[q] + static_cast<float>(q) * q) - (f[p] + static_cast<float>(p) * p)) / (2.0f * (q - p));
            if (s > z[k]) break;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = inf;
    }
    // Every value was infinite, so no parabola exists and the whole line stays infinite.
    if (k < 0) {
        std::fill(d, d + n, inf);
        return;
    }
    int j = 0;
    // v[j] owns q while q is at most z[j + 1]; in the example, q = 2 and q = 3 both get 1.
    for (int q = 0; q < n; ++q) {
        while (z[j + 1] < q) ++j;
        const float e = static_cast<float>(q - v[j]);
        d[q] = e * e + f[v[j]];
    }
}

}  // namespace

void distancesAuxAllumees(const std::uint8_t* allumees, int largeur, int hauteur, float* distances) {
    const float inf = std::numeric_limits<float>::infinity();
    const int n = std::max(largeur, hauteur);
    // Scratch sized for the longer side serves both passes; z needs one boundary past the last
    // parabola.
    std::vector<float> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n)), z(static_cast<std::size_t>(n) + 1);
    std::vector<int> v(static_cast<std::size_t>(n));
    const auto L = static_cast<std::size_t>(largeur);
    // Column pass: the squared vertical distance to the nearest lit cell in the same column, kept
    // in distances.
    for (int x = 0; x < largeur; ++x) {
        for (int y = 0; y < hauteur; ++y) f[y] = allumees[y * L + x] ? 0.0f : inf;
        enveloppe(f.data(), hauteur, d.data(), v.data(), z.data());
        for (int y = 0; y < hauteur; ++y) distances[y * L + x] = d[y];
    }
    // The row pass combines the column results: a lit cell at (0, 0) seen from (3, 4) gives 9 +
    // 16, so 5.
    for (int y = 0; y < hauteur; ++y) {
        float* ligne = distances + y * L;
        std::copy(ligne, ligne + largeur, f.begin());
        enveloppe(f.data(), largeur, d.data(), v.data(), z.data());
        for (int x = 0; x < largeur; ++x) ligne[x] = std::sqrt(d[x]);
    }
}

double intersectionSurUnion(const Masque& a, const Masque& b) {
    std::size_t inter = 0, reunion = 0;
    // Both masks are read through the same index, so they must have one size.
    for (std::size_t i = 0; i < a.cases.size(); ++i) {
        inter += a.cases[i] && b.cases[i];
        reunion += a.cases[i] || b.cases[i];
    }
    return reunion == 0 ? 1.0 : static_cast<double>(inter) / static_cast<double>(reunion);
}

namespace {

// Mean over the lit cells of a of the distance to b's, in cells.
double moyenneVers(const Masque& a, const std::vector<float>& distancesB) {
    double somme = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.cases.size(); ++i)
        if (a.cases[i]) {
            somme += distancesB[i];
            ++n;
        }
    // distanceChamfer calls this only when a has a lit cell, so n is not zero.
    return somme / static_cast<double>(n);
}

}  // namespace

double distanceChamfer(const Masque& a, const Masque& b) {
    const bool videA = a.compte() == 0, videB = b.compte() == 0;
    if (videA && videB) return 0;
    if (videA || videB) return std::sqrt(2.0);
    std::vector<float> da(a.cases.size()), db(b.cases.size());
    distancesAuxAllumees(a.cases.data(), a.largeur, a.hauteur, da.data());
    distancesAuxAllumees(b.cases.data(), b.largeur, b.hauteur, db.data());
    const double moyenne = (moyenneVers(a, db) + moyenneVers(b, da)) / 2;
    // Dividing by a's longer side gives grid sides.
    return moyenne / std::max(a.largeur, a.hauteur);
}

Mesure mesurer(const Masque& forme, const Masque& attracteur) {
    return {intersectionSurUnion(forme, attracteur), distanceChamfer(forme, attracteur)};
}

Masque masqueAttracteur(const std::vector<Transfo>& transfos, const CarreMonde& carre, int threads, int cote,
                        std::uint64_t points) {
    Masque m(cote, cote);
    if (transfos.empty()) return m;
    // The renderer draws into zeroed pixels through one row pointer per grid row.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(cote) * static_cast<std::size_t>(cote), 0);
    Ecran e;
    e.largeur = e.hauteur = cote;
    for (int y = 0; y < cote; ++y) e.lignes.push_back(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(cote));
    OptionsRendu o;
    o.largeur = o.hauteur = cote;
    o.densite = false;
    o.points = points;
    rendre(transfos, carre.fenetre(), o, threads, e);
    // A cell is lit when any of the pixel's low three bytes is non-zero, whatever its top byte.
    for (std::size_t i = 0; i < pixels.size(); ++i) m.cases[i] = (pixels[i] & 0xFFFFFFu) != 0;
    return m;
}
