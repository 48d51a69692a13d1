/*
 * Keeps the fractals as six parallel vectors: maps, names, windows, identifiers, files and
 * comments. Every mutator changes all six at the same position and then resets nbFractales to
 * their size. Identifiers come from one counter shared by every collection in the program and
 * starting at 1, so 0 never names an entry. inserer keeps a nonzero identifier carried by an
 * Entree, while remplacer always issues a new one.
 */
#include "model/FractalesCollection.h"

#include <algorithm>

#include "model/BibliothequeFractales.h"
#include "model/Rapport.h"

// The built-in library is registered at construction, so a new collection starts with those
// entries at indices 0 upward.
FractalesCollection::FractalesCollection() { enregistrerBibliotheque(*this); }

void FractalesCollection::ajouterFractale(const double* table, int n, const std::string& nom) {
    const Fenetre& f = FENETRE_PAR_DEFAUT;
    ajouter(std::make_unique<Transformations>(table, n), nom, f.xmin, f.xmax, f.ymin, f.ymax);
}

void FractalesCollection::ajouterFractale(const double* table, int n, const std::string& nom,
                                          int xmin, int xmax, int ymin, int ymax) {
    ajouter(std::make_unique<Transformations>(table, n), nom, xmin, xmax, ymin, ymax);
}

namespace {
std::uint64_t prochainIdentifiant = 1;
}

void FractalesCollection::ajouter(std::unique_ptr<Transformations> t, const std::string& nom,
                                  double xmin, double xmax, double ymin, double ymax) {
    // At the limit the maps are dropped: the only sign is the message from signaler, since the
    // call returns nothing.
    if (nbFractales >= MAX_NB_FRACTALES) {
        signaler("nbFractales==MAX_NB_FRACTALES", "Erreur(FractalesCollection)");
        return;  // t is released here
    }
    ifs.push_back(std::move(t));
    noms.push_back(nom);
    fenetres.push_back(Fenetre{xmin, xmax, ymin, ymax});
    identifiants.push_back(prochainIdentifiant++);
    fichiers.emplace_back();
    commentaires.emplace_back();
    nbFractales = static_cast<int>(ifs.size());
}

// i is not checked and must lie in 0 .. nbFractales - 1. The whole row is moved out, identifier
// included, so inserer can put it back as it was.
FractalesCollection::Entree FractalesCollection::retirer(int i) {
    const auto k = static_cast<std::size_t>(i);
    Entree e{std::move(ifs[k]), std::move(noms[k]), fenetres[k], identifiants[k],
             std::move(fichiers[k]), std::move(commentaires[k])};
    const auto pos = static_cast<std::ptrdiff_t>(i);
    ifs.erase(ifs.begin() + pos);
    noms.erase(noms.begin() + pos);
    fenetres.erase(fenetres.begin() + pos);
    identifiants.erase(identifiants.begin() + pos);
    fichiers.erase(fichiers.begin() + pos);
    commentaires.erase(commentaires.begin() + pos);
    nbFractales = static_cast<int>(ifs.size());
    return e;
}

bool FractalesCollection::inserer(int i, Entree e) {
    if (nbFractales >= MAX_NB_FRACTALES) {
        signaler("nbFractales==MAX_NB_FRACTALES", "Erreur(FractalesCollection)");
        return false;
    }
    // A position out of range is clamped: with 14 entries, i = 99 appends at 14 and i = -3 inserts
    // at 0.
    const auto pos = static_cast<std::ptrdiff_t>(std::clamp(i, 0, nbFractales));
    ifs.insert(ifs.begin() + pos, std::move(e.ifs));
    noms.insert(noms.begin() + pos, std::move(e.nom));
    fenetres.insert(fenetres.begin() + pos, e.fenetre);
    identifiants.insert(identifiants.begin() + pos,
                        e.identifiant != 0 ? e.identifiant : prochainIdentifiant++);
    fichiers.insert(fichiers.begin() + pos, std::move(e.fichier));
    commentaires.insert(commentaires.begin() + pos, std::move(e.commentaire));
    nbFractales = static_cast<int>(ifs.size());
    return true;
}

void FractalesCollection::remplacer(int i, std::unique_ptr<Transformations> t,
                                    const Fenetre& fenetre) {
    // Does nothing for an index out of range or a null pointer. The name, file and comment are
    // never touched here.
    if (i < 0 || i >= nbFractales || !t) return;
    ifs[i] = std::move(t);
    fenetres[i] = fenetre;
    // After this, indiceDe no longer finds the entry under its old identifier.
    identifiants[i] = prochainIdentifiant++;
}

int FractalesCollection::indiceDe(std::uint64_t id) const {
    const auto it = std::find(identifiants.begin(), identifiants.end(), id);
    // Returns -1 when no entry carries id, for example after remplacer has given that entry a new
    // one.
    return it == identifiants.end() ? -1 : static_cast<int>(it - identifiants.begin());
}

int FractalesCollection::chercher(const std::string& nom) const {
    // Both sides go through cleDeNom, and the first match in collection order wins; the result is
    // -1 if none matches.
    const std::string cle = cleDeNom(nom);
    for (int i = 0; i < nbFractales; ++i)
        if (cleDeNom(noms[i]) == cle) return i;
    return -1;
}

// numFractale is used as an index without any check, so it must be valid.
std::string FractalesCollection::nomCourant() const { return noms[numFractale]; }
