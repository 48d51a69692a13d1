#include "model/BibliothequeFractales.h"
#include "model/FractalesCollection.h"
// STUB: to be written (only "crystal" for now).
void enregistrerBibliotheque(FractalesCollection& c) {
    static const double crystal[] = {
        0.69697, -0.481061, -0.393939, -0.662879, 2.147003, 10.310288, 0.747826,
        0.090909, -0.443182, 0.515152, -0.094697, 4.286558, 2.925762, 0.252174};
    c.ajouterFractale(crystal, 2, "crystal");
}
