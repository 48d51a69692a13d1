#pragma once

#include <cstdint>
#include <vector>

#include "rendu/Comptage.h"

// Tones. Flat: a cell is 1 when hit. Density: with n its hits and nref the
// hits of the cell at the 99.9th percentile of the hit cells,
// v = min(1, log(1 + n) / log(1 + nref)), and the cell shows v^1.5 on
// screen: the logarithm keeps the thin parts of an attractor visible beside
// its dense cores, the exponent brings out the veins between them. Colour:
// the mean of the palette colours of a cell's hits, scaled by the density
// tone. A pixel is the mean of its N x N cells in linear light, encoded
// with the display's gamma, 2.2: flat shading without supersampling is
// exactly the window's white on black.
inline constexpr double GAMMA_AFFICHAGE = 2.2;
inline constexpr double EXPOSANT_DENSITE = 1.5;

// The hit cells of a picture by their hits, 64 bins per octave: the
// figure density shading needs for the whole picture, summed band by band.
class Histogramme {
public:
    Histogramme();
    // Adds the cells of a grid (Nombre or Couleur; nothing for Presence).
    void ajouter(const Comptes& comptes);
    // The hits of the cell at the 99.9th percentile of the hit cells, to
    // within 1 %; 1 when nothing was hit. A handful of cells on a fixed
    // point, hit a thousand times more than the rest, would otherwise leave
    // everything else dim.
    double reference() const;

private:
    std::vector<std::uint64_t> bins_;
    std::uint64_t touchees_ = 0;
};

// How rows of pixels come out: 1 channel (grey) or 3 (red, green, blue),
// 8 or 16 bits each, 16-bit values in the machine's byte order.
struct FormatPixels {
    int canaux = 1;
    int bits = 8;
    std::size_t octetsParPixel() const { return static_cast<std::size_t>(canaux) * (bits / 8); }
};

struct ParametresOmbrage {
    bool densite = true;
    int surechantillonnage = 1;
    double reference = 1.0;  // Histogramme::reference of the whole picture
};

// Shades pixel rows premiere .. premiere + n - 1 of the picture, whose
// cells bande holds (the band's rows times the supersampling), into
// sortie, one row every pas bytes, on up to threads threads. Every pixel
// is computed the same way whatever the threads and the bands.
void ombrerLignes(const Comptes& bande, const ParametresOmbrage& p, FormatPixels format, int premiere, int n,
                  std::uint8_t* sortie, std::size_t pas, int threads);
