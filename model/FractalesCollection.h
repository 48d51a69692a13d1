#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Transformations.h"

constexpr int MAX_NB_FRACTALES = 30;

// A fractal's default window, in world coordinates.
struct Fenetre {
    int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// The library of named IFS, built once with the fourteen built-in entries.
class FractalesCollection {
public:
    FractalesCollection();

    int numFractale = 0;  // current fractal
    std::array<std::unique_ptr<Transformations>, MAX_NB_FRACTALES> ifs;
    std::array<std::string, MAX_NB_FRACTALES> noms;
    int nbFractales = 0;
    std::array<Fenetre, MAX_NB_FRACTALES> fenetres{};

    // Adds a copy of table (n maps) under nom with the default window
    // (-10, 10, -2, 13).
    void ajouterFractale(const double* table, int n, const std::string& nom);
    void ajouterFractale(const double* table, int n, const std::string& nom,
                         int xmin, int xmax, int ymin, int ymax);

    // Takes t; a full library reports "nbFractales==MAX_NB_FRACTALES" and
    // drops t.
    void ajouter(std::unique_ptr<Transformations> t, const std::string& nom,
                 int xmin, int xmax, int ymin, int ymax);

    // A copy of the current fractal's name.
    std::string nomCourant() const;

    // The current fractal's map set.
    Transformations& courante() { return *ifs[numFractale]; }
    const Transformations& courante() const { return *ifs[numFractale]; }
};
