// Names the user gives: refused ones, copies, the search key.

#include <gtest/gtest.h>

#include "document/NomsFractales.h"

namespace {

// The index is the fractal that takes the name, -1 for a new one: a name equal to another
// fractal's name, ignoring case, is refused, but its own name in another case is accepted.
TEST(NomsFractales, Refus) {
    FractalesCollection c;  // the built-ins: crystal is 0, fern 10
    struct Cas {
        int i;
        const char* nom;
        const char* raison;  // empty: accepted
    };
    const Cas cas[] = {
        {0, "mon cristal", ""},  // blanks inside are fine
        {0, "CRYSTAL", ""},      // its own name, another case
        {0, "Fern", "« fern » est déjà le nom d'une fractale de la bibliothèque."},
        {-1, "crystal", "« crystal » est déjà le nom d'une fractale de la bibliothèque."},
        {0, "", "Un nom ne peut pas être vide."},
        {0, "a{b", "Un nom ne peut contenir ni « { », ni « } », ni « ; », ni retour à la ligne."},
        {0, "a;b", "Un nom ne peut contenir ni « { », ni « } », ni « ; », ni retour à la ligne."},
        {0, "a\nb", "Un nom ne peut contenir ni « { », ni « } », ni « ; », ni retour à la ligne."},
        {0, "éééééééééééééééééééééééééééééééééééééééé", ""},  // 40 letters, 80 bytes
        {0, "12345678901234567890123456789012345678901", "Un nom a au plus 40 lettres."},
    };
    for (const Cas& k : cas) EXPECT_EQ(refusNom(c, k.i, k.nom), k.raison) << k.nom;
    EXPECT_EQ(nomNettoye("  mon cristal \t"), "mon cristal");
}

TEST(NomsFractales, Copies) {
    FractalesCollection c;
    EXPECT_EQ(nomDeCopie(c, "fern"), "fern copie");
    // Taking the plain copy name leaves "fern copie 2" as the next free name.
    c.ajouter(std::make_unique<Transformations>(c.ifs[0]->transfos), "fern copie", 0, 1, 0, 1);
    EXPECT_EQ(nomDeCopie(c, "fern"), "fern copie 2");
    // 34 letters plus " copie" (6 letters) makes exactly 40, so a copy of a 40-letter name is cut
    // short to stay within the limit.
    const std::string longue(40, 'x');
    const std::string copie = nomDeCopie(c, longue);
    EXPECT_EQ(copie, std::string(34, 'x') + " copie");
    EXPECT_EQ(refusNom(c, -1, copie), "");
}

TEST(NomsFractales, CleDeRecherche) {
    const std::pair<const char*, const char*> cas[] = {
        {"Été", "ete"},   {"ÇA", "ca"},       {"Œuvre", "oeuvre"}, {"Łódź", "lodz"},
        {"fern", "fern"}, {"Straße", "strasse"}, {"日本", "日本"},   {"×", "×"},
    };
    // Case and accents fold away, Œ and ß expand to two letters, and signs with no Latin letter
    // stay unchanged.
    for (const auto& [nom, cle] : cas) EXPECT_EQ(cleDeRecherche(nom), cle) << nom;
}

}  // namespace
