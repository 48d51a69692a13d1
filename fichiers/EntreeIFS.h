#pragma once

#include <string>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"

// One entry of an IFS text file: a named planar map set, and the window it
// was saved with when Quilvane wrote it.
struct EntreeIFS {
    std::string nom;
    std::vector<Transfo> transfos;
    bool fenetreConnue = false;  // fenetre holds the saved window
    Fenetre fenetre;
    int ligne = 0;  // line of the header, from 1
    // The comment lines that stand before the header (each from its ';'),
    // joined by '\n'; an empty line stands for a blank one between them.
    std::string commentaire;
};
