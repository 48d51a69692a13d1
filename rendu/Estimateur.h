#pragma once

// Density estimation: each cell's hits (and their colours) spread over a
// disc whose radius falls as the hits grow, rayonMax / sqrt(n), so that
// sparse regions lose their grain and dense ones keep their detail. Sums in
// fixed point, ECHELLE units a hit, each cell's units shared out exactly:
// the total of the counts is kept (ECHELLE times), nothing lost at the
// picture's edges.

#include "rendu/Comptage.h"

inline constexpr std::uint32_t ECHELLE_ESTIMATEUR = 16;

// The smoothed counts of source (Couleur) into sortie, same size and rows,
// ECHELLE_ESTIMATEUR units a hit. Rows of source outside 0 .. hauteurTotale
// cells do not exist; a share that would land there stays on its cell.
void estimerDensite(const Comptes& source, double rayonMax, int hauteurTotale, Comptes& sortie, int threads);
