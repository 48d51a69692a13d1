#pragma once

#include <string>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"

// One entry of an IFS text file: a named map set, planar or in space, and
// the window it was saved with when Quilvane wrote it.
struct EntreeIFS {
    std::string nom;
    // The planar maps; for a 3D entry, the planar parts of its maps.
    std::vector<Transfo> transfos;
    // A 3D entry's maps (NAME(3D) in the file), exactly as read; empty for
    // a planar entry.
    std::vector<Transfo3D> transfos3D;
    bool fenetreConnue = false;  // fenetre holds the saved window
    Fenetre fenetre;
    int ligne = 0;  // line of the header, from 1
    // The comment lines that stand before the header (each from its ';'),
    // joined by '\n'; an empty line stands for a blank one between them.
    std::string commentaire;
};
