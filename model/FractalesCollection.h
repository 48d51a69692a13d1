#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Transformations.h"

// The library's capacity: the built-in entries plus what files bring. Large
// enough for any published collection; past it, ajouter refuses and says so.
constexpr int MAX_NB_FRACTALES = 10000;

// A fractal's default window, in world coordinates. The built-in entries
// have integer corners; entries read from files may have any.
struct Fenetre {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;

    // An empty window (the default one included) stands for "not framed
    // yet": the entry is framed when it is first shown.
    bool aCadrer() const { return !(xmin < xmax && ymin < ymax); }
};

// The window of an entry made with none, and of one that cannot be framed.
inline constexpr Fenetre FENETRE_PAR_DEFAUT{-10, 10, -2, 13};

// The library of named IFS, built once with the fourteen built-in entries.
// A name's key: its ASCII letters in lower case, the rest as it is. Names
// that differ only by case are one name, in the library and in files.
inline std::string cleDeNom(std::string_view nom) {
    std::string r(nom);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

class FractalesCollection {
public:
    FractalesCollection();

    int numFractale = 0;  // current fractal
    // nbFractales entries each (the vectors never hold more).
    std::vector<std::unique_ptr<Transformations>> ifs;
    std::vector<std::string> noms;
    int nbFractales = 0;
    std::vector<Fenetre> fenetres;
    // A serial number per entry, new whenever an entry is added or replaced:
    // what is kept about an entry elsewhere (its history, its view) is keyed
    // by it and dropped when it changes.
    std::vector<std::uint64_t> identifiants;
    // Where each entry comes from: the file (its absolute path) it was read
    // from or last saved to, empty for a built-in entry or one made here; and
    // the comment lines that stood before it in that file.
    std::vector<std::string> fichiers;
    std::vector<std::string> commentaires;

    // One entry whole, as retirer takes it out and inserer puts it back.
    struct Entree {
        std::unique_ptr<Transformations> ifs;
        std::string nom;
        Fenetre fenetre;
        std::uint64_t identifiant = 0;
        std::string fichier, commentaire;
    };

    // Adds a copy of table (n maps) under nom with FENETRE_PAR_DEFAUT.
    void ajouterFractale(const double* table, int n, const std::string& nom);
    void ajouterFractale(const double* table, int n, const std::string& nom,
                         int xmin, int xmax, int ymin, int ymax);

    // Takes t; a full library reports "nbFractales==MAX_NB_FRACTALES" and
    // drops t.
    void ajouter(std::unique_ptr<Transformations> t, const std::string& nom,
                 double xmin, double xmax, double ymin, double ymax);

    // Puts t and its window in place of entry i (0 <= i < nbFractales), under
    // a new identifier.
    void remplacer(int i, std::unique_ptr<Transformations> t, const Fenetre& fenetre);

    // Takes entry i out (0 <= i < nbFractales); numFractale is the caller's.
    Entree retirer(int i);
    // Puts e back at index i (clamped to 0..nbFractales) with its own
    // identifier; false, after the library's message, when it is full.
    bool inserer(int i, Entree e);

    // Index of the entry named nom, letter case aside, or -1.
    int chercher(const std::string& nom) const;
    // Index of the entry whose identifier is id, or -1.
    int indiceDe(std::uint64_t id) const;

    // The current entry's identifier and window.
    std::uint64_t identifiantCourant() const { return identifiants[static_cast<std::size_t>(numFractale)]; }
    const Fenetre& fenetreCourante() const { return fenetres[static_cast<std::size_t>(numFractale)]; }

    // A copy of the current fractal's name.
    std::string nomCourant() const;

    // The current fractal's map set.
    Transformations& courante() { return *ifs[numFractale]; }
    const Transformations& courante() const { return *ifs[numFractale]; }
};
