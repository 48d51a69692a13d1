// tracerSegment: the pixels of the design's examples on tiny surfaces, the
// pixel words, then randomized checks: nothing written off the surface for
// any ints, and the same pixels as plain 32-bit arithmetic where that
// arithmetic does not overflow.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "raster/SurfaceGardee.h"
#include "raster/TracerSegment.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// ligne and colonne include both ends; diagonale gives n pixels stepping from (x0, y0).
Pixels ligne(int y, int xDe, int xA) {
    Pixels r;
    for (int x = xDe; x <= xA; ++x) r.insert({x, y});
    return r;
}

Pixels colonne(int x, int yDe, int yA) {
    Pixels r;
    for (int y = yDe; y <= yA; ++y) r.insert({x, y});
    return r;
}

Pixels diagonale(int x0, int y0, int n) {
    Pixels r;
    for (int k = 0; k < n; ++k) r.insert({x0 + k, y0 + k});
    return r;
}

struct Cas {
    const char* nom;
    int largeur, hauteur;
    int x1, y1, x2, y2;
    Pixels attendus;
};

// A segment is drawn from its end with the smaller y (the first end when y ties) up to but not
// including the other end. So the horizontal run reversed loses its other end, and vers le haut
// and vers le bas give the same pixels. A segment clipped at the right edge ends on column W-1,
// which is then not drawn, hence 0 to 98.
const std::vector<Cas>& exemples() {
    static const std::vector<Cas> cas = {
        {"pente douce", 100, 100, 0, 0, 5, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"pente raide", 100, 100, 0, 0, 2, 5, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {"diagonale", 100, 100, 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"horizontale", 100, 100, 2, 5, 6, 5, ligne(5, 2, 5)},
        {"horizontale a rebours", 100, 100, 6, 5, 2, 5, ligne(5, 3, 6)},
        {"verticale montante", 100, 100, 4, 9, 4, 2, colonne(4, 2, 8)},
        {"anti-diagonale", 100, 100, 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}}},
        {"vers le haut", 100, 100, 5, 5, 0, 3, {{0, 3}, {1, 4}, {2, 4}, {3, 5}, {4, 5}}},
        {"vers le bas", 100, 100, 0, 3, 5, 5, {{0, 3}, {1, 4}, {2, 4}, {3, 5}, {4, 5}}},
        {"longueur nulle", 100, 100, 7, 7, 7, 7, {}},
        {"coupe a gauche", 100, 100, -10, 0, 10, 20, diagonale(0, 10, 10)},
        {"tout a gauche", 100, 100, -5, -3, -1, 50, {}},
        {"au-dessus apres coupe", 100, 100, -10, 3, 0, -7, {}},
        {"coupe des deux cotes", 100, 100, -10, 50, 200, 50, ligne(50, 0, 98)},
        {"coupe depuis le haut", 12, 10, -3, 4, 15, -6,
         {{5, 0}, {4, 1}, {3, 2}, {2, 2}, {1, 3}}},
        // Near the int range: wider arithmetic, same rule.
        {"horizontale extreme", 100, 100, INT_MIN, 50, INT_MAX, 50, ligne(50, 0, 98)},
        {"diagonale extreme", 100, 100, INT_MIN, INT_MIN, INT_MAX, INT_MAX, diagonale(0, 0, 99)},
        {"anti-diagonale extreme, hors surface", 100, 100, INT_MAX, INT_MIN, INT_MIN, INT_MAX, {}},
        {"verticale extreme", 100, 100, 30, INT_MAX, 30, INT_MIN, colonne(30, 0, 98)},
        {"surface vide", 0, 0, 0, 0, 5, 5, {}},
        // Every segment clips to (0, 0)-(0, 0), a segment of length zero.
        {"surface d'un pixel", 1, 1, -3, 0, 3, 0, {}},
    };
    return cas;
}

TEST(TracerSegment, ExemplesAuPixelPres) {
    for (const Cas& c : exemples()) {
        SCOPED_TRACE(c.nom);
        SurfaceGardee s(c.largeur, c.hauteur);
        tracerSegment(s.ecran, c.x1, c.y1, c.x2, c.y2, 0x0000FF);
        EXPECT_EQ(s.ecrits(), c.attendus);
        EXPECT_TRUE(s.gardeIntacte());
    }
}

// The colour's top byte is replaced by FF and its low 24 bits are kept; e.g. 0x12345678 becomes
// 0xFF345678.
TEST(TracerSegment, MotEcritAOctetHautForce) {
    const std::pair<std::uint32_t, std::uint32_t> mots[] = {
        {0xFF, 0xFF0000FF}, {0xFFFF00, 0xFFFFFF00}, {0x12345678, 0xFF345678}, {0, 0xFF000000}};
    for (const auto& [couleur, mot] : mots) {
        SurfaceGardee s(10, 10);
        tracerSegment(s.ecran, 1, 1, 8, 4, couleur);
        ASSERT_FALSE(s.ecrits().empty());
        for (const auto& [x, y] : s.ecrits()) EXPECT_EQ(s.pixel(x, y), mot);
    }
}

// The steps transcribed with plain ints, for coordinates small enough that
// no 32-bit product overflows.
void tracerReference(SurfaceGardee& s, int x1, int y1, int x2, int y2) {
    // Returns early when the surface is empty or when both ends lie beyond the same edge.
    const int W = s.ecran.largeur, H = s.ecran.hauteur;
    if (W <= 0 || H <= 0 || (x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= W && x2 >= W) ||
        (y1 >= H && y2 >= H))
        return;
    // Each end outside in x moves onto column 0 or W-1, its y found by integer division truncating
    // toward zero. The second end is computed from the first end as already moved, and
    // tracerSegment's pixels are checked against exactly this order.
    if (x1 < 0) { y1 = y1 + (0 - x1) * (y2 - y1) / (x2 - x1); x1 = 0; }
    else if (x1 >= W) { y1 = y1 + (W - 1 - x1) * (y2 - y1) / (x2 - x1); x1 = W - 1; }
    if (x2 < 0) { y2 = y1 + (0 - x1) * (y2 - y1) / (x2 - x1); x2 = 0; }
    else if (x2 >= W) { y2 = y1 + (W - 1 - x1) * (y2 - y1) / (x2 - x1); x2 = W - 1; }
    // After clipping in x, both ends may lie beyond the same horizontal edge, so that is checked
    // again before clipping in y.
    if ((y1 < 0 && y2 < 0) || (y1 >= H && y2 >= H)) return;
    if (y1 < 0) { x1 = x1 + (x2 - x1) * (0 - y1) / (y2 - y1); y1 = 0; }
    else if (y1 >= H) { x1 = x1 + (x2 - x1) * (H - 1 - y1) / (y2 - y1); y1 = H - 1; }
    if (y2 < 0) { x2 = x1 + (x2 - x1) * (0 - y1) / (y2 - y1); y2 = 0; }
    else if (y2 >= H) { x2 = x1 + (x2 - x1) * (H - 1 - y1) / (y2 - y1); y2 = H - 1; }
    // dx and dy come from the clipped ends, so a segment clipped down to one point draws nothing.
    const int dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
    if (dx == 0 && dy == 0) return;
    // The walk always goes toward greater y, and sx gives the x direction.
    if (y2 < y1) { std::swap(x1, x2); std::swap(y1, y2); }
    const int sx = x2 > x1 ? 1 : -1;
    int e = 0, x = x1, y = y1;
    // e starts at 0. For (0,0)-(5,2), with dx 5 and dy 2, e runs -2, 1, -1, 2, -2, and y steps
    // where e was negative. That writes (0,0), (1,1), (2,1), (3,2) and (4,2), and never x2 itself.
    if (dx > dy) {
        while (x != x2) {
            if (e < 0) { ++y; e += dx - dy; } else { e -= dy; }
            s.ecran.lignes[y][x] = 1;
            x += sx;
        }
    } else {
        while (y != y2) {
            if (e < 0) { x += sx; e += dy - dx; } else { e -= dx; }
            s.ecran.lignes[y][x] = 1;
            ++y;
        }
    }
}

// For 3000 random segments per size, both surfaces are cleared first, and tracerSegment must write
// the same set of pixels as tracerReference.
TEST(TracerSegment, MemesPixelsQueLArithmetique32Bits) {
    std::mt19937 gen(12345);
    const std::pair<int, int> tailles[] = {{100, 100}, {12, 10}, {1, 1}, {1, 9}, {9, 1}, {37, 5}};
    for (const auto& [W, H] : tailles) {
        SurfaceGardee obtenue(W, H), attendue(W, H);
        for (int i = 0; i < 3000; ++i) {
            // Mostly near the surface, sometimes up to 20000 away (products
            // of differences stay below 2^31).
            const int portee = (i % 4 == 0) ? 20000 : 3 * std::max(W, H);
            std::uniform_int_distribution<int> d(-portee, portee);
            const int x1 = d(gen), y1 = d(gen), x2 = d(gen), y2 = d(gen);
            obtenue.effacer();
            attendue.effacer();
            tracerSegment(obtenue.ecran, x1, y1, x2, y2, 1);
            tracerReference(attendue, x1, y1, x2, y2);
            ASSERT_EQ(obtenue.ecrits(), attendue.ecrits())
                << W << "x" << H << " (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
        }
    }
}

TEST(TracerSegment, RienHorsDeLaSurfaceQuelsQueSoientLesEntiers) {
    std::mt19937 gen(777);
    // The ends of the int range, -1, 0 and 1, 46341, whose square 2147488281 exceeds INT_MAX, and
    // 2^30, which overflows when doubled.
    const int speciaux[] = {INT_MIN, INT_MIN + 1, -1073741824, -46341, -1, 0, 1, 46341,
                            1073741824, INT_MAX - 1, INT_MAX};
    std::uniform_int_distribution<int> choix(0, 3);
    std::uniform_int_distribution<int> special(0, static_cast<int>(std::size(speciaux)) - 1);
    std::uniform_int_distribution<int> tout(INT_MIN, INT_MAX);
    // Sizes include empty surfaces (0 by 0, 0 by 7, 7 by 0) and single rows and columns.
    const std::pair<int, int> tailles[] = {{0, 0}, {0, 7}, {7, 0}, {1, 1},  {1, 13},
                                           {13, 1}, {2, 2}, {17, 11}, {64, 64}};
    for (const auto& [W, H] : tailles) {
        SurfaceGardee s(W, H);
        // proche spans a few widths around the surface; with W = 0 it runs from -3 to 3.
        std::uniform_int_distribution<int> proche(-2 * W - 3, 3 * W + 3);
        const auto tirer = [&] {
            switch (choix(gen)) {
                case 0: return speciaux[special(gen)];
                case 1: return tout(gen);
                default: return proche(gen);
            }
        };
        // Segments pile up without clearing. Only the margin is checked, after each one, so the
        // first segment that writes off the surface is the one reported.
        for (int i = 0; i < 20000; ++i) {
            const int x1 = tirer(), y1 = tirer(), x2 = tirer(), y2 = tirer();
            tracerSegment(s.ecran, x1, y1, x2, y2, 0xFFFFFF);
            ASSERT_TRUE(s.gardeIntacte())
                << W << "x" << H << " (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
        }
    }
}

}  // namespace
