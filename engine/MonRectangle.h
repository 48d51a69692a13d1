#pragma once

#include "model/FractalesCollection.h"

// An axis-aligned rectangle; (x, y) is its lower-left corner, y growing
// upwards. Built from a window, its corners are exact for integer windows.
struct MonRectangle {
    double x = 0, y = 0, largeur = 0, hauteur = 0;

    MonRectangle() = default;
    explicit MonRectangle(const Fenetre& f)
        : x(f.xmin), y(f.ymin), largeur(f.xmax - f.xmin), hauteur(f.ymax - f.ymin) {}
};
