// Entries of a file joining the library: same names, capacity, windows.

#include <gtest/gtest.h>

#include <algorithm>

#include "fichiers/ChargementIFS.h"
#include "fichiers/LecteurIFS.h"

namespace {

EntreeIFS entree(const std::string& nom, double e) {
    EntreeIFS r;
    r.nom = nom;
    r.ligne = 3;
    r.transfos = {Transfo{0.5, 0, 0, 0.5, e, 0, 0.5}, Transfo{0.5, 0, 0, 0.5, 0, 1, 0.5}};
    return r;
}

TEST(ChargementIFS, AjoutsEtMemesNoms) {
    FractalesCollection c;
    const std::uint64_t idFern = c.identifiants[10];
    const std::uint64_t idTree = c.identifiants[6];

    // "FERN" with other maps replaces fern in place; "tree" saved as it is
    // changes nothing; "neuve" is added.
    std::vector<EntreeIFS> es = {entree("neuve", 1), entree("FERN", 2), entreeDe(c, 6)};
    const BilanChargement b = chargerEntrees(c, es, "f.ifs");
    EXPECT_EQ(b.premiere, 14);
    EXPECT_EQ(b.ajoutees, 1);
    EXPECT_EQ(b.remplacees, 1);
    EXPECT_EQ(c.nbFractales, 15);
    EXPECT_EQ(c.noms[10], "fern");
    EXPECT_EQ(c.ifs[10]->transfos[0].e, 2);
    EXPECT_NE(c.identifiants[10], idFern);
    EXPECT_EQ(c.identifiants[6], idTree);
    EXPECT_TRUE(c.fenetres[14].aCadrer());  // framed when first shown
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_EQ(b.messages[0],
              "f.ifs, ligne 3, entrée « FERN » : remplace l'entrée du même nom de la "
              "bibliothèque");

    // The same file again: nothing changes, the first entry is found.
    const BilanChargement b2 = chargerEntrees(c, es, "f.ifs");
    EXPECT_EQ(b2.premiere, 14);
    EXPECT_EQ(b2.ajoutees + b2.remplacees, 0);
    EXPECT_TRUE(b2.messages.empty());
}

TEST(ChargementIFS, BibliothequePleine) {
    FractalesCollection c;
    std::vector<EntreeIFS> es;
    for (int i = 0; i < MAX_NB_FRACTALES; ++i) es.push_back(entree("e" + std::to_string(i), 1));
    const BilanChargement b = chargerEntrees(c, es, "gros.ifs");
    EXPECT_EQ(c.nbFractales, MAX_NB_FRACTALES);
    EXPECT_EQ(b.ajoutees, MAX_NB_FRACTALES - 14);
    EXPECT_EQ(b.nonChargees, 14);
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_EQ(b.messages[0],
              "gros.ifs : bibliothèque pleine (10 000 fractales au plus), 14 entrées non "
              "chargées");
}

TEST(ChargementIFS, FenetreEnregistreeGardee) {
    FractalesCollection c;
    EntreeIFS e = entree("cadree", 1);
    e.fenetreConnue = true;
    e.fenetre = Fenetre{-1, 2, -3, 4};
    chargerEntrees(c, {e}, "f.ifs");
    const EntreeIFS relue = entreeDe(c, 14);
    ASSERT_TRUE(relue.fenetreConnue);
    EXPECT_EQ(relue.fenetre.xmax, 2);
    EXPECT_FALSE(entreeDe(c, 0).fenetre.aCadrer());
}

}  // namespace

namespace {

TEST(ChargementIFS, EntreeEnTroisDimensionsGardee) {
    const LectureIFS l = lireIFS(
        "cube (3D) {\n.5 0 0 0 .5 0 0 0 .5 0 0 0 .5\n.5 0 0 0 .5 0 0 0 .5 1 1 1 .5\n}\n", "c.ifs");
    ASSERT_EQ(l.entrees.size(), 1u);
    FractalesCollection c;
    chargerEntrees(c, l.entrees, "c.ifs");
    ASSERT_EQ(c.nbFractales, 15);
    EXPECT_TRUE(c.ifs[14]->est3D());
    EXPECT_FALSE(c.ifs[10]->est3D());
    const EntreeIFS e = entreeDe(c, 14);
    EXPECT_TRUE(memesBits(e.transfos3D, l.entrees[0].transfos3D));
    // The same entry again changes nothing; other z maps replace it.
    const std::uint64_t id = c.identifiants[14];
    EXPECT_TRUE(chargerEntrees(c, l.entrees, "c.ifs").messages.empty());
    EXPECT_EQ(c.identifiants[14], id);
    EntreeIFS autre = l.entrees[0];
    autre.transfos3D[1].t[2] = 2;
    EXPECT_EQ(chargerEntrees(c, {autre}, "c.ifs").remplacees, 1);
    EXPECT_EQ(c.ifs[14]->transfos3D[1].t[2], 2);
    // Planar maps put in its place make it planar: never maps of space that
    // no longer match.
    c.ifs[14]->remplacer({Transfo{0.5, 0, 0, 0.5, 0, 0, 1}});
    EXPECT_FALSE(c.ifs[14]->est3D());
    EXPECT_TRUE(c.ifs[14]->transfos3D.empty());
}

// A real library's report: its routine corrections one line per kind, what
// went wrong in full, every message behind the details.
TEST(ChargementIFS, LeRapportResumeLesCorrectionsCourantes) {
    std::string texte;
    for (int k = 0; k < 34; ++k)
        texte += "p" + std::to_string(k) + " {\n.5 0 0 .5 0 0 .53\n.5 0 0 .5 1 0 .53\n}\n";
    texte += "double {\n.5 0 0 .5 0 0 1\n}\ndouble {\n.5 0 0 .5 0 0 .7\n}\n";  // renamed, and its weight
    texte += "casse {\n.5 0 0 .5 0 0 x\n}\n";
    const LectureIFS l = lireIFS(texte, "t.ifs");
    FractalesCollection c;
    const BilanChargement b = chargerEntrees(c, l.entrees, "t.ifs");
    std::vector<std::string> messages = l.messages;
    std::vector<std::vector<std::string>> corrections = l.corrections;
    messages.insert(messages.end(), b.messages.begin(), b.messages.end());
    corrections.insert(corrections.end(), b.corrections.begin(), b.corrections.end());
    const ResumeOuverture r = resumerMessages(messages, corrections);
    EXPECT_EQ(r.texte,
              "t.ifs, ligne 140, entrée « double » : poids ramenés à une somme de 1 (somme lue : 0.7) ; "
              "nom déjà pris plus haut dans le fichier, appelée « double-2 » ; entrée chargée\n"
              "t.ifs, ligne 144, entrée « casse » : « x » n'est pas un nombre ; entrée ignorée\n"
              "35 fractales : poids ramenés à une somme de 1\n\n"
              "Les messages de chaque fractale sont dans les détails.");
    EXPECT_EQ(std::count(r.details.begin(), r.details.end(), '\n'), 35);
    EXPECT_NE(r.details.find("entrée « p33 » : poids ramenés à une somme de 1 (somme lue : 1.06)"),
              std::string::npos);
    // Few messages, none counted: the text alone, with nothing left out.
    const ResumeOuverture seul = resumerMessages({messages.back()}, {corrections.back()});
    EXPECT_EQ(seul.texte, messages.back());
    EXPECT_EQ(seul.details, "");
}

}  // namespace

