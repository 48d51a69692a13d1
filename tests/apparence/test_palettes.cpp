// Palettes: the built-in ones, real GIMP files, damaged ones, and the
// look's values and text.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "apparence/Apparence.h"
#include "apparence/LectureGimp.h"
#include "apparence/Palette.h"
#include "fichiers/EcrivainIFS.h"
#include "fichiers/LecteurIFS.h"

namespace {

// Reads a whole test file as raw bytes from the DONNEES_APPARENCE directory. A file that cannot be
// opened gives an empty string, which the readers then reject with a message.
std::string lire(const std::string& nom) {
    std::ifstream f(std::string(DONNEES_APPARENCE) + "/" + nom, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

bool egales(CouleurRVB a, CouleurRVB b) { return a.r == b.r && a.v == b.v && a.b == b.b; }

::testing::AssertionResult couleur(const Palette& p, double t, CouleurRVB attendue) {
    // Returns an assertion result, so a failure names the palette, the position t and both colours
    // channel by channel.
    const CouleurRVB c = p.couleur(t);
    if (egales(c, attendue)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << p.nom << " at " << t << ": " << int(c.r) << "," << int(c.v) << ","
                                         << int(c.b) << " instead of " << int(attendue.r) << ","
                                         << int(attendue.v) << "," << int(attendue.b);
}

// The look-up by name must return the very object in the list, not an equal copy. The Cartes
// palette sampled with n colours at the centre of band i, (i + 0.5)/n, must give map i's colour.
// For n = 3 that is 1/6, 1/2 and 5/6.
TEST(Palettes, BuiltInOnesAreADozenGradientsWithDistinctNamesAndCartesIsTheMapsColours) {
    const auto& p = palettesIntegrees();
    ASSERT_GE(p.size(), 13u);
    std::set<std::string> noms;
    for (const Palette& x : p) {
        EXPECT_TRUE(noms.insert(x.nom).second) << x.nom;
        EXPECT_EQ(paletteIntegree(x.nom), &x);
        // Not flat: colour flow must show.
        EXPECT_FALSE(egales(x.couleur(0.1, 5), x.couleur(0.9, 5))) << x.nom;
    }
    ASSERT_NE(paletteIntegree(PALETTE_PAR_DEFAUT), nullptr);
    const Palette& cartes = *paletteIntegree("Cartes");
    for (int n : {1, 3, 12, 30})
        for (int i = 0; i < n; ++i) EXPECT_TRUE(egales(cartes.couleur((i + 0.5) / n, n), couleurDeTransfo(i)));
    EXPECT_EQ(paletteIntegree("braise"), nullptr);  // names are exact
}

TEST(Palettes, RealGimpFiles) {
    // A two-segment gradient. The middle sample at 0.565943 is checked against an exact colour.
    const LecturePalette bleu = lireFichierGimp(lire("Blue_Green.ggr"));
    ASSERT_TRUE(bleu.palette) << bleu.erreur;
    EXPECT_EQ(bleu.palette->nom, "Blue Green");
    ASSERT_EQ(bleu.palette->segments.size(), 2u);
    EXPECT_TRUE(couleur(*bleu.palette, 0.0, {0, 123, 255}));
    EXPECT_TRUE(couleur(*bleu.palette, 0.565943, {72, 226, 255}));
    EXPECT_TRUE(couleur(*bleu.palette, 1.0, {0, 255, 161}));

    // Sphere-decreasing and curved blends: ends exact, the middle between.
    for (const char* nom : {"Coffee.ggr", "Cold_Steel_2.ggr"}) {
        const LecturePalette l = lireFichierGimp(lire(nom));
        ASSERT_TRUE(l.palette) << nom << ": " << l.erreur;
        // Sampling with 1 still yields distinct first and last colours, so both blend kinds reach
        // their two end colours.
        const TableCouleurs t = echantillonner(*l.palette, 1);
        EXPECT_FALSE(egales(t.front(), t.back())) << nom;
    }
    const LecturePalette cafe = lireFichierGimp(lire("Coffee.ggr"));
    EXPECT_TRUE(couleur(*cafe.palette, 0.0, {143, 111, 79}));
    EXPECT_TRUE(couleur(*cafe.palette, 1.0, {77, 59, 42}));

    // The second argument does not replace the name: the name still comes from the file's Name
    // line.
    const LecturePalette chaudes = lireFichierGimp(lire("Warm_Colors.gpl"), "x");
    ASSERT_TRUE(chaudes.palette) << chaudes.erreur;
    EXPECT_EQ(chaudes.palette->nom, "Warm Colors");
    EXPECT_TRUE(couleur(*chaudes.palette, 0.0, {196, 9, 9}));
    EXPECT_TRUE(couleur(*chaudes.palette, 1.0 / 6, {216, 213, 8}));
    EXPECT_TRUE(couleur(*chaudes.palette, 1.0, {117, 0, 0}));
    // At 1/12, halfway between the first two colours, the channels blend: (196+216)/2 = 206,
    // (9+213)/2 = 111, and (9+8)/2 = 8.5, which rounds to 9.
    EXPECT_TRUE(couleur(*chaudes.palette, 1.0 / 12, {206, 111, 9}));  // halfway
}

TEST(Palettes, DamagedFilesNameTheValueAndGiveNoPalette) {
    // A million colour lines exceed the reader's limit on colours.
    std::string million = "GIMP Palette\nName: trop\n";
    for (int i = 0; i < 1000000; ++i) million += "1 2 3\n";
    const char brut[] = "GIMP Gradient\n1\n\x01\xff\xfe 0.5 1 0 0 0 1 1 1 1 1 0 0\n";
    // Built from the array with its terminating zero dropped, so the stray bytes reach the reader
    // as they are.
    const std::string binaire(brut, sizeof brut - 1);
    struct Cas {
        std::string texte, attendu;
    } cas[] = {
        {"", "GIMP Gradient"},
        {"\x89PNG\r\n\x1a\n", "GIMP Gradient"},
        {"GIMP Gradient\nName: x\n", "nombre de segments manque"},
        {"GIMP Gradient\n3\n0 0.5 1 0 0 0 1 1 1 1 1 0 0\n", "segment 2 manquant sur 3"},
        {"GIMP Gradient\n0\n", "« 0 » segments"},
        {"GIMP Gradient\n9999999\n", "« 9999999 » segments"},
        {"GIMP Gradient\n1\n0 0.5 1 0 0 0 1 1.7 1 1 1 0 0\n", "« 1.7 » n'est pas une valeur entre 0 et 1"},
        {"GIMP Gradient\n1\n0 0.5 1 0 nan 0 1 1 1 1 1 0 0\n", "« nan » n'est pas un nombre"},
        {"GIMP Gradient\n1\n0 0.5 1 0 0 0\n", "11 nombres au moins"},
        {"GIMP Gradient\n1\n0.6 0.5 1 0 0 0 1 1 1 1 1 0 0\n", "doivent se suivre"},
        {"GIMP Gradient\n1\n0 0.5 1 0 0 0 1 1 1 1 1 9 0\n", "« 9 » n'est pas un type de fondu"},
        {binaire, "« ??? » n'est pas un nombre"},
        {"GIMP Palette\nName: vide\n# rien\n", "aucune couleur"},
        {"GIMP Palette\n12 300 4\n", "ligne 2 : « 300 » n'est pas une composante entre 0 et 255"},
        {"GIMP Palette\n12 -1 4\n", "« -1 »"},
        {"GIMP Palette\n12 4\n", "trois composantes"},
        {million, "trop de couleurs"},
    };
    // Each text must give no palette and an error containing the expected fragment, wherever that
    // fragment sits in the message.
    for (const Cas& c : cas) {
        const LecturePalette l = lireFichierGimp(c.texte);
        EXPECT_FALSE(l.palette) << c.attendu;
        EXPECT_NE(l.erreur.find(c.attendu), std::string::npos) << l.erreur;
    }
}

TEST(Palettes, ByNameOrFile) {
    // trouverPalette accepts a built-in name or a file path. Anything else gives no palette and a
    // message quoting the name.
    EXPECT_EQ(trouverPalette("Océan").palette->nom, "Océan");
    const LecturePalette f = trouverPalette(std::string(DONNEES_APPARENCE) + "/Warm_Colors.gpl");
    ASSERT_TRUE(f.palette) << f.erreur;
    EXPECT_EQ(f.palette->nom, "Warm Colors");
    const LecturePalette inconnue = trouverPalette("Pas une palette");
    EXPECT_FALSE(inconnue.palette);
    EXPECT_EQ(inconnue.erreur, "palette inconnue : « Pas une palette »");
}

TEST(Look, TextRoundTripsAndBadValuesKeepTheirDefaults) {
    Apparence a;
    a.palette = "Blue Green";
    a.vitesse = 0.25;
    a.positions = {0, 0.5, 1};
    a.gamma = 3.5;
    a.fond = {255, 250, 240};
    a.estimateur = 4;
    std::vector<std::string> erreurs;
    EXPECT_EQ(lireApparence(texteApparence(a), erreurs), a);
    EXPECT_TRUE(erreurs.empty());
    // The default look writes only its palette, so every other value counts as at its default.
    EXPECT_EQ(texteApparence(Apparence{}), "palette=Braise");

    // The bad values keep their defaults and give one error each, in the order they appear in the
    // text. The unknown key futur adds no error, and luminosite=2 is accepted.
    const Apparence b = lireApparence("vitesse=2 gamma=abc fond=#12 futur=3 luminosite=2 palette=Océan", erreurs);
    EXPECT_EQ(b.vitesse, Apparence{}.vitesse);
    EXPECT_EQ(b.gamma, Apparence{}.gamma);
    EXPECT_EQ(b.luminosite, 2.0);
    EXPECT_EQ(b.palette, "Océan");
    ASSERT_EQ(erreurs.size(), 3u);
    EXPECT_EQ(erreurs[0], "vitesse : « 2 » hors de 0 à 1");
    EXPECT_EQ(erreurs[1], "gamma : « abc » n'est pas un nombre");
    EXPECT_EQ(erreurs[2], "fond : « #12 » n'est pas une couleur #RRVVBB");
}

TEST(Look, TravelsInTheEntrysCommentBlockThroughAFile) {
    Apparence a;
    a.palette = "Blue Green";
    a.vitesse = 0;
    a.positions = {0.1, 0.9};
    EntreeIFS e;
    e.nom = "deux";
    e.transfos = {Transfo{0.5, 0, 0, 0.5, 0, 0, 0.5}, Transfo{0.5, 0, 0, 0.5, 1, 0, 0.5}};
    // The user's own lines stay, in place; a look already there is replaced.
    e.commentaire = commentaireAvecApparence("; mon dessin\n; quilvane-apparence: palette=Encre\n; fin", a);
    EXPECT_EQ(e.commentaire, "; mon dessin\n; fin\n; quilvane-apparence: vitesse=0 positions=0.1,0.9 palette=Blue Green");
    // Round trip through the IFS writer and reader: the comment block carries the look unchanged.
    const LectureIFS l = lireIFS(ecrireIFS({e}), "x.ifs");
    ASSERT_EQ(l.entrees.size(), 1u);
    std::vector<std::string> erreurs;
    EXPECT_EQ(apparenceDuCommentaire(l.entrees[0].commentaire, erreurs), a);
    EXPECT_TRUE(erreurs.empty());
    // Passing no look strips the look line, and a comment with no look line yields an empty
    // result.
    EXPECT_EQ(commentaireAvecApparence(l.entrees[0].commentaire, std::nullopt), "; mon dessin\n; fin");
    EXPECT_FALSE(apparenceDuCommentaire("; mon dessin", erreurs));
}

TEST(Look, ExposureHoldsTheMeanLightOfTheHitCells) {
    const Apparence a;
    // A thin attractor's histogram and the same with a hundred times the points.
    for (double fois : {1.0, 100.0}) {
        HistogrammeTons h;
        // Cell counts are 1000/n with integer division, so n = 3 gives 333 and n = 199 gives 5.
        // The factor fois scales the hit counts only, and exposure must still bring the weighted
        // mean light to the target within 1%.
        for (std::uint32_t n = 1; n < 200; ++n) h.ajouter(static_cast<std::uint32_t>(n * fois), 1000 / n);
        const double k = h.exposition(a);
        double somme = 0, cellules = 0;
        for (std::uint32_t n = 1; n < 200; ++n) {
            somme += (1000 / n) * std::pow(tonDe(a, k, n * fois), 2.2);
            cellules += 1000 / n;
        }
        EXPECT_NEAR(somme / cellules, LUMIERE_CIBLE, 0.01 * LUMIERE_CIBLE) << fois;
    }
}

}  // namespace
