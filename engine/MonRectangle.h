#pragma once

#include "model/FractalesCollection.h"

// An axis-aligned rectangle with integer corners; (x, y) is its lower-left
// corner, y growing upwards.
struct MonRectangle {
    int x = 0, y = 0, largeur = 0, hauteur = 0;

    MonRectangle() = default;
    explicit MonRectangle(const Fenetre& f)
        : x(f.xmin), y(f.ymin), largeur(f.xmax - f.xmin), hauteur(f.ymax - f.ymin) {}
};
