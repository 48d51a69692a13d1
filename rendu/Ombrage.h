#pragma once

#include "raster/Ecran.h"
#include "rendu/Comptage.h"

// Tones: a cell's intensity v in 0 .. 1 is 1 when hit (flat), or
// log(1 + n) / log(1 + nmax) with nmax the most hit cell (density), so that
// the thin parts of an attractor stay visible beside its dense cores. In
// colour, a cell's colour is the mean of the palette colours of its hits,
// in linear light, scaled by v. A pixel is the mean of its N x N cells,
// then encoded with the display's gamma, 2.2: flat shading without
// supersampling is exactly the window's white on black.
inline constexpr double GAMMA_AFFICHAGE = 2.2;

// Shades comptes, a grid surechantillonnage times image's size in each
// axis, into image (0xFFRRGGBB words, black where nothing was hit). densite
// chooses the logarithmic tones over flat ones (a Presence grid is always
// flat). Rows are shared among threads; every pixel is computed the same
// way whatever their number.
void ombrer(const Comptes& comptes, bool densite, int surechantillonnage, Ecran& image, int threads);
