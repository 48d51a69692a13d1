// Adding to the library, up to its limit.

#include <gtest/gtest.h>

#include <memory>

#include "model/EnregistreurMessages.h"
#include "model/FractalesCollection.h"

namespace {
// One map as seven numbers in the order a, b, c, d, e, f, p (test 245 reads f back as 2.0): it
// halves both coordinates, shifts by (1, 2) and has weight 1.
const double UNE_CARTE[] = {0.5, 0.0, 0.0, 0.5, 1.0, 2.0, 1.0};
}

// The library already holds 14 entries, so the two additions land at indices 14 and 15 and the
// count becomes 16; the entry added without a window gets the library's default -10..10 by -2..13.
TEST(FractalesCollection, AjouterAvecEtSansFenetre) {
    FractalesCollection c;
    c.ajouterFractale(UNE_CARTE, 1, "sans");
    c.ajouterFractale(UNE_CARTE, 1, "avec", -1, 2, -3, 4);
    ASSERT_EQ(c.nbFractales, 16);
    EXPECT_EQ(c.noms[14], "sans");
    EXPECT_EQ(c.fenetres[14].xmin, -10);
    EXPECT_EQ(c.fenetres[14].xmax, 10);
    EXPECT_EQ(c.fenetres[14].ymin, -2);
    EXPECT_EQ(c.fenetres[14].ymax, 13);
    EXPECT_EQ(c.noms[15], "avec");
    EXPECT_EQ(c.fenetres[15].xmin, -1);
    EXPECT_EQ(c.fenetres[15].ymax, 4);
    EXPECT_EQ(c.ifs[15]->transfos[0].f, 2.0);
    c.numFractale = 15;
    EXPECT_EQ(c.nomCourant(), "avec");
    // courante() must return the very object owned at numFractale, not a copy, so the addresses
    // are compared.
    EXPECT_EQ(&c.courante(), c.ifs[15].get());
}

// Filling from the built-in count up to MAX_NB_FRACTALES raises no message; one more addition
// through ajouter is refused, leaving the count and the last name as they were and raising exactly
// one error with an OK button.
TEST(FractalesCollection, AuDelaDeLaCapaciteRefusee) {
    FractalesCollection c;
    // Installed before the additions, so any message they raise is recorded instead of going to
    // stderr.
    EnregistreurMessages messages;
    for (int i = c.nbFractales; i < MAX_NB_FRACTALES; ++i)
        c.ajouterFractale(UNE_CARTE, 1, "f" + std::to_string(i));
    ASSERT_EQ(c.nbFractales, MAX_NB_FRACTALES);
    EXPECT_TRUE(messages.messages.empty());

    c.ajouter(std::make_unique<Transformations>(UNE_CARTE, 1), "de trop", 0, 1, 0, 1);
    EXPECT_EQ(c.nbFractales, MAX_NB_FRACTALES);
    EXPECT_EQ(c.noms.back(), "f" + std::to_string(MAX_NB_FRACTALES - 1));
    EXPECT_EQ(messages.messages,
              EnregistreurMessages::fois(1, "nbFractales==MAX_NB_FRACTALES",
                                         "Erreur(FractalesCollection)"));
}

// chercher ignores case and answers -1 for an unknown name; remplacer swaps the map set and window
// at one index and gives that index a new identifier, while every other index keeps its old one.
TEST(FractalesCollection, RemplacerChangeLIdentifiantEtChercherIgnoreLaCasse) {
    FractalesCollection c;
    // Copy of the identifiers taken before the replacement, to compare each index against.
    const auto avant = c.identifiants;
    EXPECT_EQ(c.chercher("FERN"), c.chercher("fern"));
    const int i = c.chercher("Fern");
    ASSERT_GE(i, 0);
    EXPECT_EQ(c.chercher("absente"), -1);
    c.remplacer(i, std::make_unique<Transformations>(UNE_CARTE, 1), Fenetre{0.5, 1.5, -1, 1});
    EXPECT_NE(c.identifiants[i], avant[i]);
    EXPECT_EQ(c.fenetres[i].xmin, 0.5);
    EXPECT_EQ(c.ifs[i]->nb, 1);
    for (int k = 0; k < c.nbFractales; ++k) {
        if (k != i) {
            EXPECT_EQ(c.identifiants[k], avant[k]);
        }
    }
}
