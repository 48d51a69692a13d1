#include <gtest/gtest.h>

#include "ajustement/Silhouette.h"

namespace {

// A fond picture with a trait block from (x0, y0), w x h.
ImageGrise image(int L, int H, std::uint8_t fond, std::uint8_t trait, int x0, int y0, int w, int h) {
    ImageGrise i;
    i.largeur = i.largeurOrigine = L;
    i.hauteur = i.hauteurOrigine = H;
    i.gris.assign(static_cast<std::size_t>(L * H), fond);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) i.gris[static_cast<std::size_t>(y * L + x)] = trait;
    return i;
}

TEST(Silhouette, PolariteTrouveeSeule) {
    struct Cas {
        const char* nom;
        std::uint8_t fond, trait;
        bool inverser;
        std::size_t allumes;
    } cas[] = {
        {"sombre sur clair", 250, 10, false, 12},
        {"clair sur sombre", 5, 240, false, 12},
        {"inverse", 250, 10, true, 100 - 12},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Silhouette f;
        std::string erreur;
        ASSERT_TRUE(extraireSilhouette(image(10, 10, c.fond, c.trait, 2, 3, 4, 3), c.inverser, f, erreur)) << erreur;
        EXPECT_EQ(f.masque.compte(), c.allumes);
    }
}

TEST(Silhouette, CadreEtCarre) {
    Silhouette f;
    std::string erreur;
    ASSERT_TRUE(extraireSilhouette(image(10, 20, 255, 0, 2, 3, 4, 8), false, f, erreur));
    // x right, y up: the block spans x 2 .. 6 and rows 3 .. 11, y 9 .. 17.
    const CarreMonde c = f.carre();
    EXPECT_DOUBLE_EQ(c.cote, 8);
    EXPECT_DOUBLE_EQ(c.x0, 0);
    EXPECT_DOUBLE_EQ(c.y0, 9);
    const Fenetre cadre = f.cadreImage();
    EXPECT_EQ(cadre.xmax, 10);
    EXPECT_EQ(cadre.ymax, 20);
    // The block's half of the square, columns 16 .. 47 of the grid... in
    // cells: x 2 .. 6 of 0 .. 8 is 32 .. 96.
    const Masque g = f.grille();
    EXPECT_EQ(g.compte(), 64u * 128u);
    EXPECT_TRUE(g.allume(32, 0));
    EXPECT_FALSE(g.allume(31, 0));
    EXPECT_TRUE(g.allume(95, 127));
    EXPECT_FALSE(g.allume(96, 127));
}

TEST(Silhouette, PlusGrandesPartiesGardees) {
    ImageGrise i = image(40, 40, 255, 0, 5, 5, 20, 20);
    i.gris[static_cast<std::size_t>(35 * 40 + 35)] = 0;  // a stray dot
    for (int y = 30; y < 36; ++y)
        for (int x = 2; x < 6; ++x) i.gris[static_cast<std::size_t>(y * 40 + x)] = 0;  // a part, 24 > 400 / 20
    Silhouette f;
    std::string erreur;
    ASSERT_TRUE(extraireSilhouette(i, false, f, erreur));
    EXPECT_EQ(f.masque.compte(), 400u + 24u);
}

TEST(Silhouette, TransparenceCommeFond) {
    // A white shape on a transparent white picture: only the opacity tells.
    ImageGrise i = image(10, 10, 255, 255, 0, 0, 0, 0);
    i.alpha.assign(100, 0);
    for (int y = 1; y < 4; ++y)
        for (int x = 5; x < 9; ++x) i.alpha[static_cast<std::size_t>(y * 10 + x)] = 255;
    Silhouette f;
    std::string erreur;
    ASSERT_TRUE(extraireSilhouette(i, false, f, erreur)) << erreur;
    EXPECT_EQ(f.masque.compte(), 12u);
    EXPECT_TRUE(f.masque.allume(5, 1));
}

TEST(Silhouette, RienAAjuster) {
    struct Cas {
        const char* nom;
        ImageGrise image;
        const char* debutErreur;
    } cas[] = {
        {"une seule couleur", image(8, 8, 128, 128, 0, 0, 0, 0), "l'image est d'une seule couleur"},
        {"un seul pixel", image(8, 8, 255, 0, 3, 3, 1, 1), "la forme n'a qu'un pixel"},
        {"vide", ImageGrise{}, "l'image est vide"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Silhouette f;
        std::string erreur;
        EXPECT_FALSE(extraireSilhouette(c.image, false, f, erreur));
        EXPECT_EQ(erreur.rfind(c.debutErreur, 0), 0u) << erreur;
    }
}

// A huge picture is averaged down by a whole factor as its rows come, its
// frame kept.
TEST(Silhouette, ReductionDesGrandesImages) {
    ReductionGrise r(7, 5, true, 10);  // 35 pixels -> factor 2: 4 x 3
    for (int y = 0; y < 5; ++y) {
        std::vector<std::uint8_t> g(7), a(7, 255);
        for (int x = 0; x < 7; ++x) g[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x < 2 && y < 2 ? 200 : 0);
        r.ajouterLigne(g.data(), a.data());
    }
    const ImageGrise i = r.resultat();
    EXPECT_EQ(i.largeur, 4);
    EXPECT_EQ(i.hauteur, 3);
    EXPECT_EQ(i.pixel, 2);
    EXPECT_EQ(i.largeurOrigine, 7);
    EXPECT_EQ(i.gris[0], 200);
    EXPECT_EQ(i.gris[1], 0);
    EXPECT_EQ(i.alpha[11], 255);
}

}  // namespace
