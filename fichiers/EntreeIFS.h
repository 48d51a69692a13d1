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
    // The entry's comments, each from its ';', joined by '\n': the lines
    // before the header (an empty line for a blank one between them), then
    // those of the header line and of the body, Quilvane's own window
    // comment aside. A writer with no source puts them all before the header.
    std::string commentaire;
    // The entry's text as read, from its comment block to the line of its
    // '}'; empty for an entry made here. A save writes an unchanged entry as
    // this, and a changed one with these comments in their places.
    std::string source;
    std::size_t enTete = 0;  // where the header starts in source
};
