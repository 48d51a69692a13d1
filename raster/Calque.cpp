/*
 * Each row holds motsParLigne_ 64-bit words, and bit k of word i stands for pixel i*64+k. verser
 * visits only non-zero words and clears each as it paints, so the layer is ready for the next
 * tracing.
 */
#include "raster/Calque.h"

#include <bit>

Calque::Calque(const Ecran& ecran) : Calque(ecran, Reservee{}) { preparer(); }

Calque::Calque(const Ecran& ecran, Reservee)
    : largeur(ecran.largeur > 0 && ecran.hauteur > 0 ? ecran.largeur : 0),
      hauteur(ecran.largeur > 0 && ecran.hauteur > 0 ? ecran.hauteur : 0),
      motsParLigne_((static_cast<std::size_t>(largeur) + 63) / 64) {
    // Rounded up to whole words: a width of 100 needs 2 words a row.
    mots_.reserve(motsParLigne_ * static_cast<std::size_t>(hauteur));
}

void Calque::verser(Ecran& ecran, std::uint32_t couleur) {
    if (!pret()) return;
    const std::uint32_t P = couleur | 0xFF000000u;
    for (int y = 0; y < hauteur; ++y) {
        std::uint64_t* mots = ligne(y);
        std::uint32_t* pixels = ecran.lignes[static_cast<std::size_t>(y)];
        for (std::size_t i = 0; i < motsParLigne_; ++i) {
            std::uint64_t m = mots[i];
            if (m == 0) continue;
            mots[i] = 0;
            const std::size_t base = i * 64;
            do {
                // countr_zero finds the lowest set bit, and m &= m - 1 clears it. Example: 0b1010
                // in word 1 paints pixels 65 and 67.
                pixels[base + static_cast<std::size_t>(std::countr_zero(m))] = P;
                m &= m - 1;
            } while (m != 0);
        }
    }
}
