// libFuzzer target: tracerSegment with any four ints on any surface up to
// 64 x 64, inside a guard margin. A write off the surface aborts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "raster/TracerSegment.h"

namespace {

constexpr int MARGE = 4;
constexpr std::uint32_t GARDE = 0xA5C3E187u;

std::int32_t lireInt(const std::uint8_t*& d, std::size_t& n) {
    std::uint32_t v = 0;
    const std::size_t k = n < 4 ? n : 4;
    std::memcpy(&v, d, k);
    d += k;
    n -= k;
    return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    if (n < 2) return 0;
    const int W = d[0] % 65;
    const int H = d[1] % 65;
    d += 2;
    n -= 2;
    const int x1 = lireInt(d, n), y1 = lireInt(d, n), x2 = lireInt(d, n), y2 = lireInt(d, n);

    const int pas = W + 2 * MARGE;
    std::vector<std::uint32_t> tampon(static_cast<std::size_t>(pas) * (H + 2 * MARGE), GARDE);
    Ecran e;
    e.largeur = W;
    e.hauteur = H;
    for (int y = 0; y < H; ++y) {
        std::uint32_t* ligne = &tampon[static_cast<std::size_t>(y + MARGE) * pas + MARGE];
        std::memset(ligne, 0, sizeof(std::uint32_t) * static_cast<std::size_t>(W));
        e.lignes.push_back(ligne);
    }

    tracerSegment(e, x1, y1, x2, y2, 0x123456);

    std::size_t ecrits = 0;
    for (int y = -MARGE; y < H + MARGE; ++y)
        for (int x = -MARGE; x < W + MARGE; ++x) {
            const std::uint32_t mot = tampon[static_cast<std::size_t>(y + MARGE) * pas + (x + MARGE)];
            const bool dedans = x >= 0 && x < W && y >= 0 && y < H;
            if (!dedans && mot != GARDE) std::abort();
            if (dedans && mot != 0) {
                if (mot != 0xFF123456u) std::abort();
                ++ecrits;
            }
        }
    // One pixel per step along the major axis, so never more than the
    // surface's larger side.
    if (ecrits > static_cast<std::size_t>(W > H ? W : H)) std::abort();
    return 0;
}
