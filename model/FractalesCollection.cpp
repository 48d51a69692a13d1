#include "model/FractalesCollection.h"
#include "model/BibliothequeFractales.h"
// STUB: to be written.
FractalesCollection::FractalesCollection() { enregistrerBibliotheque(*this); }
void FractalesCollection::ajouterFractale(const double* t, int n, const std::string& nom) {
    ajouterFractale(t, n, nom, -10, 10, -2, 13);
}
void FractalesCollection::ajouterFractale(const double* t, int n, const std::string& nom, int a, int b, int c, int d) {
    ajouter(std::make_unique<Transformations>(t, n), nom, a, b, c, d);
}
void FractalesCollection::ajouter(std::unique_ptr<Transformations> t, const std::string& nom, int a, int b, int c, int d) {
    if (nbFractales == MAX_NB_FRACTALES) return;
    ifs[nbFractales] = std::move(t); noms[nbFractales] = nom; fenetres[nbFractales] = {a, b, c, d}; ++nbFractales;
}
std::string FractalesCollection::nomCourant() const { return noms[numFractale]; }
