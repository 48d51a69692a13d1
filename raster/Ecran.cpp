#include "raster/Ecran.h"
// STUB: to be written.
void effacer(Ecran& e) { for (int y = 0; y < e.hauteur; ++y) for (int x = 0; x < e.largeur; ++x) e.lignes[y][x] = 0; }
