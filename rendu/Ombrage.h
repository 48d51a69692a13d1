#pragma once

#include "raster/Ecran.h"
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

// Shades comptes, a grid surechantillonnage times image's size in each
// axis, into image (0xFFRRGGBB words, black where nothing was hit). densite
// chooses the logarithmic tones over flat ones (a Presence grid is always
// flat). Rows are shared among threads; every pixel is computed the same
// way whatever their number.
void ombrer(const Comptes& comptes, bool densite, int surechantillonnage, Ecran& image, int threads);
