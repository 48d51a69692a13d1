#include "raster/TracerSegment.h"

#include <cstddef>
#include <utility>

// Sections: clipping arithmetic, the clip (out of line: most segments
// never need it), the walk (on the surface, or on a thread's layer).
//
// The clip cuts each endpoint against the columns first, then the rows:
//
//            x = 0          x = W-1
//              |               |
//     y = 0  --+---------------+--
//              |   surface     |
//   y = H-1  --+---------------+--
//              |               |
//
// Each cut is  base + (a * b) / c  with the product formed first and the
// quotient truncated toward zero, so that an endpoint lands on the same
// pixel as with plain int arithmetic. The arithmetic is 64-bit: in every
// cut one factor is bounded by 2^31 (a coordinate distance to an edge, or
// a span already clipped to the surface) and the other by 2^32, so the
// product stays below 2^63 and never overflows, whatever the ints given.
// Each cut moves an endpoint toward the other one, so the new coordinate
// stays between the two old ones and fits an int again.

namespace {

using Large = std::int64_t;

inline Large couper(Large base, Large a, Large b, Large c) {
    return base + (a * b) / c;
}

// Steps of the clip for a segment with at least one end off the surface.
// False when nothing of it is left to draw.
[[gnu::noinline]] bool couperSegment(int W, int H, int& x1, int& y1, int& x2, int& y2) {
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= W && x2 >= W) || (y1 >= H && y2 >= H))
        return false;

    // Columns. The divisor is never 0: the endpoint being cut and the other
    // lie on opposite sides of the edge (the rejection above sees to it).
    if (x1 < 0 || x1 >= W || x2 < 0 || x2 >= W) {
        Large X1 = x1, Y1 = y1, X2 = x2, Y2 = y2;
        if (X1 < 0) {
            Y1 = couper(Y1, 0 - X1, Y2 - Y1, X2 - X1);
            X1 = 0;
        } else if (X1 >= W) {
            Y1 = couper(Y1, W - 1 - X1, Y2 - Y1, X2 - X1);
            X1 = W - 1;
        }
        if (X2 < 0) {
            Y2 = couper(Y1, 0 - X1, Y2 - Y1, X2 - X1);
            X2 = 0;
        } else if (X2 >= W) {
            Y2 = couper(Y1, W - 1 - X1, Y2 - Y1, X2 - X1);
            X2 = W - 1;
        }
        x1 = static_cast<int>(X1);
        y1 = static_cast<int>(Y1);
        x2 = static_cast<int>(X2);
        y2 = static_cast<int>(Y2);
        if ((y1 < 0 && y2 < 0) || (y1 >= H && y2 >= H)) return false;
    }

    // Rows, with the columns already on the surface.
    if (y1 < 0 || y1 >= H || y2 < 0 || y2 >= H) {
        Large X1 = x1, Y1 = y1, X2 = x2, Y2 = y2;
        if (Y1 < 0) {
            X1 = couper(X1, X2 - X1, 0 - Y1, Y2 - Y1);
            Y1 = 0;
        } else if (Y1 >= H) {
            X1 = couper(X1, X2 - X1, H - 1 - Y1, Y2 - Y1);
            Y1 = H - 1;
        }
        if (Y2 < 0) {
            X2 = couper(X1, X2 - X1, 0 - Y1, Y2 - Y1);
            Y2 = 0;
        } else if (Y2 >= H) {
            X2 = couper(X1, X2 - X1, H - 1 - Y1, Y2 - Y1);
            Y2 = H - 1;
        }
        x1 = static_cast<int>(X1);
        y1 = static_cast<int>(Y1);
        x2 = static_cast<int>(X2);
        y2 = static_cast<int>(Y2);
    }
    return true;
}

// 0 <= v < n, for n > 0.
inline bool dans(int v, int n) { return static_cast<unsigned>(v) < static_cast<unsigned>(n); }

// Where the walk writes: the surface's 32-bit words, or a thread's layer
// of bits (raster/Calque.h). Both inline to plain stores.
struct SurEcran {
    std::uint32_t* const* lignes;
    std::uint32_t P;
    std::uint32_t* ligne(int y) const { return lignes[y]; }
    void ecrire(std::uint32_t* l, int x) const { l[x] = P; }
};
// The layer's start and stride in locals: read through the Calque, they
// would be loaded again after every word written.
struct SurCalque {
    std::uint64_t* mots;
    std::size_t pas;
    std::uint64_t* ligne(int y) const { return mots + static_cast<std::size_t>(y) * pas; }
    void ecrire(std::uint64_t* l, int x) const { l[x >> 6] |= std::uint64_t{1} << (x & 63); }
};

template <class Cible>
inline void marcher(const Cible& cible, int W, int H, int x1, int y1, int x2, int y2) {
    if (W <= 0 || H <= 0) return;
    // Most segments lie wholly on the surface and skip the clip.
    if (!(dans(x1, W) && dans(x2, W) && dans(y1, H) && dans(y2, H)) &&
        !couperSegment(W, H, x1, y1, x2, y2))
        return;

    // From here every coordinate is on the surface, so no difference below
    // can overflow and every pixel of the walk lies between the endpoints.
    const int dx = x1 > x2 ? x1 - x2 : x2 - x1;
    const int dy = y1 > y2 ? y1 - y2 : y2 - y1;
    if (dx == 0 && dy == 0) return;

    // Walk down the rows; a horizontal segment keeps its argument order.
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int sx = x2 > x1 ? 1 : -1;
    int e = 0;

    // The minor coordinate moves before the write; the last endpoint is
    // never written.
    if (dx > dy) {
        auto* ligne = cible.ligne(y1);
        int y = y1;
        for (int x = x1; x != x2; x += sx) {
            if (e < 0) {
                ligne = cible.ligne(++y);
                e += dx - dy;
            } else {
                e -= dy;
            }
            cible.ecrire(ligne, x);
        }
    } else {
        int x = x1;
        for (int y = y1; y != y2; ++y) {
            if (e < 0) {
                x += sx;
                e += dy - dx;
            } else {
                e -= dx;
            }
            cible.ecrire(cible.ligne(y), x);
        }
    }
}

}  // namespace

void tracerSegment(Ecran& ecran, int x1, int y1, int x2, int y2, std::uint32_t couleur) {
    marcher(SurEcran{ecran.lignes.data(), couleur | 0xFF000000u}, ecran.largeur, ecran.hauteur, x1, y1,
            x2, y2);
}

void tracerSegmentCalque(Calque& calque, int x1, int y1, int x2, int y2) {
    if (calque.largeur <= 0 || calque.hauteur <= 0) return;
    marcher(SurCalque{calque.ligne(0), calque.motsParLigne()}, calque.largeur, calque.hauteur, x1, y1, x2, y2);
}
