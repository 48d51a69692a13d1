#pragma once

#include <cstdint>
#include <vector>

// The raster view of the drawing surface: one pointer per pixel row, row 0
// at the top, 32-bit words 0xAARRGGBB. The rows belong to the bitmap; every
// reader and writer checks 0 <= x < largeur and 0 <= y < hauteur itself.
struct Ecran {
    std::vector<std::uint32_t*> lignes;
    int largeur = 0;
    int hauteur = 0;
};

// Points e at the rows of a bitmap that already has its final size and a
// 32-bit format. Bitmap provides largeur(), hauteur() and ligne(y).
template <class Bitmap>
void construireEcran(Ecran& e, Bitmap& bitmap) {
    e.largeur = bitmap.largeur();
    e.hauteur = bitmap.hauteur();
    e.lignes.assign(e.hauteur > 0 ? static_cast<std::size_t>(e.hauteur) : 0, nullptr);
    for (int y = 0; y < e.hauteur; ++y) e.lignes[static_cast<std::size_t>(y)] = bitmap.ligne(y);
}

// Sets every pixel to 0 (black), row by row.
void effacer(Ecran& e);
