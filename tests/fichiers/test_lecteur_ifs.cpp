// The reader on the surprises of real files: a table of texts, each with
// the entries it gives and what its messages must say.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fichiers/LecteurIFS.h"

namespace {

// The expected name is the one after the reader's renaming, with the map count read for it.
struct Attendu {
    std::string nom;
    int nbTransfos;
};

// An empty message list means the text must give no message at all.
struct Cas {
    const char* titre;
    std::string texte;
    std::vector<Attendu> entrees;
    // Each must appear in one message, in this order; no other message.
    std::vector<std::string> messages;
};

const std::string FERN =
    "fern { ; a comment may follow the brace\n"
    "   0     0     0     0.16  0  0     0.01\n"
    "   0.85  0.04 -0.04  0.85  0  1.6   0.85\n"
    "   0.2  -0.26  0.23  0.22  0  1.6   0.07\n"
    "  -0.15  0.28  0.26  0.24  0  0.44  0.07\n"
    "}\n";
const std::string SIERPINSKI =
    "sierpinski {\n"
    "  .5 0 0 .5 0 0 .333333   .5 0 0 .5 0 1 .333333   .5 0 0 .5 1 1 .333334\n"
    "}\n";

// k moves past the text just put in, so a replacement holding the searched text, as "\r\n" holds
// "\n", is never rescanned; "a\nb" becomes "a\r\nb" after one replacement, with the search then
// starting at index 3.
std::string remplacerTout(std::string s, const std::string& de, const std::string& par) {
    for (std::size_t k = 0; (k = s.find(de, k)) != std::string::npos; k += par.size())
        s.replace(k, de.size(), par);
    return s;
}

// The table is built once, on the first call, and the same vector is returned afterwards.
const std::vector<Cas>& cas() {
    // Rules the cases show: an entry with a broken row is dropped whole and, if none is left, a
    // last message says "aucune entrée"; a missing closing brace is reported but the entry still
    // loads; a duplicate name takes the first free suffix, "FERN" after "fern" becoming "FERN-2";
    // names are cut to 40 characters; 3D rows take 13 numbers, or 12 without weight, and a file of
    // planar rows under a 3D header is refused with a hint that 7 numbers make a planar map.
    static const std::vector<Cas> c = {
        {"exemple", "; two classics\n" + FERN + SIERPINSKI, {{"fern", 4}, {"sierpinski", 3}}, {}},
        {"commentaires dans l'entrée",
         "a {\n 0.5 0 0 0.5 0 0 0.5 ; first\n; whole line\n 0.5 0 0 0.5 1 0 0.5 ; }\n}\n",
         {{"a", 2}}, {}},
        {"virgules et nombres courts", "v {\n.5,0,0,.5,0,-0.000003,.5,\n+.5 , 0 0 .5e0 1 0 5E-1\n}",
         {{"v", 2}}, {}},
        {"une transformation", "seule {\n0.5 0 0 0.5 0 0 1\n}\n", {{"seule", 1}}, {}},
        {"CRLF et BOM", "\xEF\xBB\xBF" + remplacerTout(FERN + SIERPINSKI, "\n", "\r\n"),
         {{"fern", 4}, {"sierpinski", 3}}, {}},
        {"poids absent sur une ligne",
         "a {\n0.5 0 0 0.5 0 0 0.5\n0.5 0 0 0.5 0 0\n}\n" + SIERPINSKI,
         {{"sierpinski", 3}},
         {"t.ifs, ligne 3, entrée « a » : 6 nombres : poids absent pour la transformation 2 "
          "(les autres en ont 7) ; entrée ignorée"}},
        {"nombres en trop", "a {\n0.5 0 0 0.5 0 0 0.5 1 2\n}\n", {},
         {"ligne 2, entrée « a » : 9 nombres sur cette ligne ; une transformation en compte 7, "
          "ou 6 sans poids ; entrée ignorée",
          "aucune entrée"}},
        {"lignes de six nombres, sans poids",
         "k {\n.5 0 0 .5 0 0\n.5 0 0 .25 1 0\n}\nl {\n.5 0 0 .5 0 0  .5 0 0 .5 1 0\n}\n",
         {{"k", 2}, {"l", 2}}, {}},
        {"noms avec blancs, apostrophes et guillemets",
         "Koch Curve {\n.5 0 0 .5 0 0 1\n}\nBarnsley's Wreath{\n.5 0 0 .5 0 0 1\n}\n"
         "  \"Dragon\" ,  v2\t{ ; comment\n.5 0 0 .5 0 0 1\n}\nfern (copie) {\n.5 0 0 .5 0 0 1\n}\n",
         {{"Koch Curve", 1}, {"Barnsley's Wreath", 1}, {"\"Dragon\" ,  v2", 1}, {"fern (copie)", 1}},
         {}},
        {"nom en deux mots après une entrée non fermée",
         "a {\n.5 0 0 .5 0 0 1\nKoch Curve {\n.5 0 0 .5 0 0 1\n}\n", {{"a", 1}, {"Koch Curve", 1}},
         {"entrée « a » : « } » manquant avant la ligne 3"}},
        {"Ctrl+Z à la fin", SIERPINSKI + "\x1A", {{"sierpinski", 3}}, {}},
        {"Ctrl+Z et remplissage", SIERPINSKI + std::string("\x1A\x1A\0\0\n", 5), {{"sierpinski", 3}},
         {}},
        {"Ctrl+Z au milieu", SIERPINSKI + "\x1A" + "b {\n.5 0 0 .5 0 0 1\n}\n", {{"sierpinski", 3}},
         {"t.ifs, ligne 4 : marque de fin de fichier (Ctrl+Z) suivie de texte"}},
        {"pas un nombre", "a {\n0.5 0 0 0.5 0 0 x0.5\n}\nb {\n0.5 0 0 0.5 0 0 1\n}\n",
         {{"b", 1}}, {"ligne 2, entrée « a » : « x0.5 » n'est pas un nombre ; entrée ignorée"}},
        {"infini et hors limites", "a {\n0.5 0 0 0.5 0 0 inf\n}\nb {\n1e999 0 0 0.5 0 0 1\n}\n",
         {}, {"« inf » n'est pas un nombre", "« 1e999 » est hors des limites", "aucune entrée"}},
        {"poids loin de 1", "a {\n0.5 0 0 0.5 0 0 1\n0.5 0 0 0.5 1 0 3\n}\n", {{"a", 2}},
         {"ligne 1, entrée « a » : poids ramenés à une somme de 1 (somme lue : 4) ; "
          "entrée chargée"}},
        {"poids nuls", "a {\n0.5 0 0 0.5 0 0 0\n0.5 0 0 0.5 1 0 0\n}\n", {{"a", 2}},
         {"aucun poids positif"}},
        {"poids négatif", "a {\n0.5 0 0 0.5 0 0 -0.5\n0.5 0 0 0.5 1 0 1\n}\n", {{"a", 2}},
         {"1 poids négatif compté nul"}},
        {"transformations qui ne contractent pas", "g {\n2 0 0 2 0 0 1\n}\n", {{"g", 1}}, {}},
        {"entrées 3D", "cube(3D) {\n.5 0 0 0 .5 0 0 0 .5 0 0 0 1\n}\n" + SIERPINSKI +
                          "Menger Sponge (3d){\n.5 0 0 0 .5 0 0 0 .5 0 0 0 .5\n"
                          ".5 0 0 0 .5 0 0 0 .5 1 1 1 .5\n}\n",
         {{"cube", 1}, {"sierpinski", 3}, {"Menger Sponge", 2}}, {}},
        {"3D sans poids", "c (3D) {\n.5 0 0 0 .5 0 0 0 .5 0 0 0\n.5 0 0 0 .5 0 0 0 .5 1 0 0\n}\n",
         {{"c", 2}}, {}},
        {"3D, nombre en trop", "c (3D) {\n.5 0 0 0 .5 0 0 0 .5 0 0 0 1 2\n}\n", {},
         {"ligne 2, entrée « c » : 14 nombres sur cette ligne ; une transformation (3D) en compte 13",
          "aucune entrée"}},
        // What the file shows: rows of seven, not "2 numbers for map 3".
        {"3D, lignes de transformations planes",
         "p(3D) {\n.5 0 0 .5 0 0 .3\n.5 0 0 .5 1 0 .3\n.5 0 0 .5 0 1 .4\n}\n", {},
         {"ligne 2, entrée « p » : 7 nombres sur cette ligne (21 dans l'entrée) ; une "
          "transformation (3D) en compte 13, ou 12 sans poids (7 : une transformation plane)",
          "aucune entrée"}},
        {"une ligne coupée parmi d'autres", "a {\n.5 0 0 .5 0 0 .5\n.5 0 0 .5\n}\n", {},
         {"ligne 3, entrée « a » : 4 nombres sur cette ligne (11 dans l'entrée)", "aucune entrée"}},
        {"noms en double", FERN + "FERN {\n0.5 0 0 0.5 0 0 1\n}\nfern-2 {\n0.5 0 0 0.5 0 0 1\n}\n",
         {{"fern", 4}, {"FERN-2", 1}, {"fern-2-2", 1}},
         {"ligne 7, entrée « FERN » : nom déjà pris plus haut dans le fichier, appelée « FERN-2 »",
          "entrée « fern-2 » : nom déjà pris plus haut dans le fichier, appelée « fern-2-2 »"}},
        {"« } » manquant à la fin", SIERPINSKI + "fin {\n0.5 0 0 0.5 0 0 1\n",
         {{"sierpinski", 3}, {"fin", 1}},
         {"ligne 4, entrée « fin » : « } » manquant à la fin du fichier ; entrée chargée"}},
        {"« } » manquant avant l'entrée suivante", "a {\n0.5 0 0 0.5 0 0 1\nb {\n0.5 0 0 0.5 0 0 1\n}",
         {{"a", 1}, {"b", 1}}, {"entrée « a » : « } » manquant avant la ligne 3"}},
        {"nom vide", "{\n0.5 0 0 0.5 0 0 1\n}\n", {{"sans-nom-1", 1}},
         {"entrée sans nom, appelée « sans-nom-1 »"}},
        {"nom trop long", std::string(45, 'n') + " {\n0.5 0 0 0.5 0 0 1\n}\n",
         {{std::string(40, 'n'), 1}}, {"raccourci"}},
        {"ligne hors entrée", "bonjour\n" + SIERPINSKI, {{"sierpinski", 3}},
         {"t.ifs, ligne 1 : « bonjour » : ni en-tête"}},
        {"aucune transformation", "vide {\n}\n", {}, {"aucune transformation", "aucune entrée"}},
        {"fichier vide", "", {}, {"t.ifs : aucune entrée lisible, rien n'est chargé"}},
        {"octets quelconques", std::string("\0\xff{}\x80}{{;\n\0", 11), {},
         {"aucune transformation", "aucune transformation", "n'est pas un nombre",
          "aucune entrée"}},
    };
    return c;
}

// Each text is read under the file name "t.ifs"; entries are compared by name and map count, then
// the message count must match exactly.
TEST(LecteurIFS, TableDesCas) {
    for (const Cas& c : cas()) {
        SCOPED_TRACE(c.titre);
        const LectureIFS l = lireIFS(c.texte, "t.ifs");
        ASSERT_EQ(l.entrees.size(), c.entrees.size());
        for (std::size_t i = 0; i < c.entrees.size(); ++i) {
            EXPECT_EQ(l.entrees[i].nom, c.entrees[i].nom);
            EXPECT_EQ(static_cast<int>(l.entrees[i].transfos.size()), c.entrees[i].nbTransfos);
        }
        // On a count mismatch every message read is printed, to see which is missing or extra.
        ASSERT_EQ(l.messages.size(), c.messages.size()) << ::testing::PrintToString(l.messages);
        // Each expected text need only appear somewhere in the message at the same index, so the
        // order of messages is checked too.
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_NE(l.messages[i].find(c.messages[i]), std::string::npos) << l.messages[i];
    }
}

// Numbers parse to the same double as the C++ literal, and entry lines are 1-based header lines: 1
// for fern, 7 for sierpinski.
TEST(LecteurIFS, NombresEtPoidsDeLExemple) {
    const LectureIFS l = lireIFS(FERN + SIERPINSKI, "t.ifs");
    ASSERT_EQ(l.entrees.size(), 2u);
    const Transfo& t = l.entrees[0].transfos[2];
    EXPECT_EQ(t.a, 0.2);
    EXPECT_EQ(t.b, -0.26);
    EXPECT_EQ(t.c, 0.23);
    EXPECT_EQ(t.d, 0.22);
    EXPECT_EQ(t.f, 1.6);
    EXPECT_EQ(t.p, 0.07);
    EXPECT_EQ(l.entrees[0].ligne, 1);
    EXPECT_EQ(l.entrees[1].ligne, 7);
    EXPECT_FALSE(l.entrees[0].fenetreConnue);
    // Within the tolerance, weights stay as written.
    EXPECT_EQ(l.entrees[1].transfos[2].p, 0.333334);
}

// Entry a: weights 1 and 3, sum 4, become 0.25 and 0.75. Entry n: the -1 counts as zero, leaving 0
// and 2, so 0 and 1.
TEST(LecteurIFS, PoidsNormalises) {
    const LectureIFS l = lireIFS(
        "a {\n0.5 0 0 0.5 0 0 1\n0.5 0 0 0.5 1 0 3\n}\n"
        "n {\n0.5 0 0 0.5 0 0 -1\n0.5 0 0 0.5 1 0 2\n}\n"
        "z {\n0.5 0 0 0.5 0 0 0\n0.1 0 0 0.1 1 0 0\n0 0 0 0 1 1 0\n}\n",
        "t.ifs");
    ASSERT_EQ(l.entrees.size(), 3u);
    EXPECT_EQ(l.entrees[0].transfos[0].p, 0.25);
    EXPECT_EQ(l.entrees[0].transfos[1].p, 0.75);
    EXPECT_EQ(l.entrees[1].transfos[0].p, 0.0);
    EXPECT_EQ(l.entrees[1].transfos[1].p, 1.0);
    // All zero: by area, a flat map still gets a share.
    const auto& z = l.entrees[2].transfos;
    EXPECT_NEAR(z[0].p + z[1].p + z[2].p, 1.0, 1e-12);
    EXPECT_GT(z[0].p, z[1].p);
    EXPECT_GT(z[2].p, 0.0);
}

// Weights whose sum is past the largest double: scaled as their ratios say,
// and the message gives the sum read.
TEST(LecteurIFS, PoidsDontLaSommeDeborde) {
    // The three weights of h sum past the largest double, yet each becomes 1/3; the two 1.5e308 of
    // g become 0.5 each.
    const LectureIFS l = lireIFS("h {\n0.5 0 0 0.5 0 0 1e308\n0.5 0 0 0.5 1 0 1e308\n"
                                 "0.5 0 0 0.5 0 1 1e308\n}\n"
                                 "g {\n0.5 0 0 0.5 0 0 1.5e308\n0.5 0 0 0.5 1 0 1.5e308\n}\n",
                                 "t.ifs");
    ASSERT_EQ(l.entrees.size(), 2u);
    for (const Transfo& t : l.entrees[0].transfos) EXPECT_DOUBLE_EQ(t.p, 1.0 / 3);
    for (const Transfo& t : l.entrees[1].transfos) EXPECT_EQ(t.p, 0.5);
    ASSERT_EQ(l.messages.size(), 2u);
    // The sum read is given as a count times a weight, not as an overflowed value.
    EXPECT_NE(l.messages[0].find("poids ramenés à une somme de 1 (somme lue : 3 × 1e+308)"), std::string::npos)
        << l.messages[0];
}

// A name repeated many times: every copy numbered in order, after the
// names the file already holds ("a-3" here).
TEST(LecteurIFS, NomRepeteNumerote) {
    // The file already holds "a-3", so the repeats take a, a-2, then skip to a-4; from index 3
    // onward entry k is a-(k+1), so the last, index 2000, is a-2001.
    std::string texte = "a-3 {\n0.5 0 0 0.5 0 0 1\n}\n";
    for (int i = 0; i < 2000; ++i) texte += "a {\n0.5 0 0 0.5 0 0 1\n}\n";
    const LectureIFS l = lireIFS(texte, "t.ifs");
    ASSERT_EQ(l.entrees.size(), 2001u);
    EXPECT_EQ(l.entrees[1].nom, "a");
    EXPECT_EQ(l.entrees[2].nom, "a-2");
    EXPECT_EQ(l.entrees[3].nom, "a-4");
    EXPECT_EQ(l.entrees[2000].nom, "a-2001");
    // Long names cut to make room for the number stay apart too.
    const std::string long40(40, 'x');
    // The 41-character name "x…y" is cut to 40 and clashes with the first; to fit the suffix
    // within 40 characters the renamed copies keep 38 x's, then "-2" and "-3".
    const LectureIFS m = lireIFS(long40 + " {\n0.5 0 0 0.5 0 0 1\n}\n" + long40 + "y {\n0.5 0 0 0.5 0 0 1\n}\n" +
                                     long40 + "z {\n0.5 0 0 0.5 0 0 1\n}\n",
                                 "t.ifs");
    ASSERT_EQ(m.entrees.size(), 3u);
    EXPECT_EQ(m.entrees[1].nom, std::string(38, 'x') + "-2");
    EXPECT_EQ(m.entrees[2].nom, std::string(38, 'x') + "-3");
}

TEST(LecteurIFS, PoidsSelonLAireSansColonneDePoids) {
    const LectureIFS l = lireIFS(
        "k {\n.5 0 0 .5 0 0\n.5 0 0 .25 1 0\n0 0 0 0 1 1\n}\n"
        "c(3D) {\n.5 0 0 0 .5 0 0 0 .5 0 0 0\n-.5 0 0 0 .5 0 0 0 .25 1 0 0\n}\n",
        "t.ifs");
    ASSERT_EQ(l.entrees.size(), 2u);
    const auto& k = l.entrees[0].transfos;
    // Without a weight column, weights follow area: 0.25 and 0.125, the flat third counted as
    // 0.01, sum 0.385.
    EXPECT_DOUBLE_EQ(k[0].p, 0.25 / 0.385);
    EXPECT_DOUBLE_EQ(k[1].p, 0.125 / 0.385);
    EXPECT_DOUBLE_EQ(k[2].p, 0.01 / 0.385);  // a flat map still drawn
    const auto& c = l.entrees[1].transfos3D;
    ASSERT_EQ(c.size(), 2u);
    // In space the determinant's magnitude is used: 0.125 for the first map and 0.0625 for the
    // second, so 2/3 and 1/3 even though m[0] is negative.
    EXPECT_DOUBLE_EQ(c[0].p, 2.0 / 3);
    EXPECT_DOUBLE_EQ(c[1].p, 1.0 / 3);
    EXPECT_EQ(c[1].m[0], -0.5);
    EXPECT_EQ(c[1].t[0], 1.0);
    // Planar code sees the x, y part of each map, with its weight.
    EXPECT_EQ(l.entrees[1].transfos[1].a, -0.5);
    EXPECT_EQ(l.entrees[1].transfos[1].e, 1.0);
    EXPECT_EQ(l.entrees[1].transfos[1].p, c[1].p);
}

// Four messages, with sujets holding the entry each one is about: the stray "bonjour" has an empty
// subject, then "a b" with its non-number, "c d" with two maps whose weights 1 and 2 are rescaled,
// and "vide" with no maps.
TEST(LecteurIFS, ChaqueMessageNommeSonEntree) {
    const LectureIFS l = lireIFS(
        "bonjour\na b {\nx\n}\nc d {\n.5 0 0 .5 0 0 1 .5 0 0 .5 1 1 2\n}\nvide{}\n", "t.ifs");
    ASSERT_EQ(l.messages.size(), 4u);
    ASSERT_EQ(l.sujets.size(), 4u);
    EXPECT_EQ(l.sujets[0], "");
    EXPECT_EQ(l.sujets[1], "a b");
    EXPECT_EQ(l.sujets[2], "c d");
    // A sum shown as the author wrote it, not with the noise of its addition.
    EXPECT_NE(l.messages[2].find("(somme lue : 3)"), std::string::npos) << l.messages[2];
    EXPECT_EQ(l.sujets[3], "vide");
    // .7 + .1 + .18 added in double is not exactly 0.98, yet the message must show 0.98.
    const LectureIFS bruit = lireIFS("s {\n.5 0 0 .5 0 0 .7\n.5 0 0 .5 1 1 .1\n.5 0 0 .5 1 1 .18\n}", "t.ifs");
    ASSERT_EQ(bruit.messages.size(), 1u);
    EXPECT_NE(bruit.messages[0].find("(somme lue : 0.98)"), std::string::npos) << bruit.messages[0];
}

// The saved window is a "; quilvane-fenetre:" comment with xmin, xmax, ymin, ymax, read on its own
// line or after the brace.
TEST(LecteurIFS, FenetreEnregistree) {
    const LectureIFS l = lireIFS(
        "a {\n ; quilvane-fenetre: -1.5 2 -3 4e-1\n0.5 0 0 0.5 0 0 1\n}\n"
        "b { ; quilvane-fenetre: 1 0 0 1\n0.5 0 0 0.5 0 0 1\n}\n",
        "t.ifs");
    ASSERT_EQ(l.entrees.size(), 2u);
    ASSERT_TRUE(l.entrees[0].fenetreConnue);
    EXPECT_EQ(l.entrees[0].fenetre.xmin, -1.5);
    EXPECT_EQ(l.entrees[0].fenetre.xmax, 2.0);
    EXPECT_EQ(l.entrees[0].fenetre.ymin, -3.0);
    EXPECT_EQ(l.entrees[0].fenetre.ymax, 0.4);
    // The second window, 1 0 0 1, is not kept: the entry loads without a window and a single
    // message reports it unreadable.
    EXPECT_FALSE(l.entrees[1].fenetreConnue);
    ASSERT_EQ(l.messages.size(), 1u);
    EXPECT_NE(l.messages[0].find("fenêtre enregistrée illisible"), std::string::npos);
}

}  // namespace
