#include "model/FractalesCollection.h"

#include "model/BibliothequeFractales.h"
#include "model/Rapport.h"

FractalesCollection::FractalesCollection() { enregistrerBibliotheque(*this); }

void FractalesCollection::ajouterFractale(const double* table, int n, const std::string& nom) {
    ajouterFractale(table, n, nom, -10, 10, -2, 13);
}

void FractalesCollection::ajouterFractale(const double* table, int n, const std::string& nom,
                                          int xmin, int xmax, int ymin, int ymax) {
    ajouter(std::make_unique<Transformations>(table, n), nom, xmin, xmax, ymin, ymax);
}

void FractalesCollection::ajouter(std::unique_ptr<Transformations> t, const std::string& nom,
                                  int xmin, int xmax, int ymin, int ymax) {
    if (nbFractales == MAX_NB_FRACTALES) {
        signaler("nbFractales==MAX_NB_FRACTALES", "Erreur(FractalesCollection)");
        return;  // t is released here
    }
    const int k = nbFractales;
    ifs[k] = std::move(t);
    noms[k] = nom;
    fenetres[k] = Fenetre{xmin, xmax, ymin, ymax};
    nbFractales = k + 1;
}

std::string FractalesCollection::nomCourant() const { return noms[numFractale]; }
