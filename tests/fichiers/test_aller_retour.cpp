// Writing then reading gives back the same doubles bit for bit, and the
// fourteen built-in entries saved and reopened draw the same picture.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/TraceurIFS.h"
#include "fichiers/ChargementIFS.h"
#include "fichiers/EcrivainIFS.h"
#include "fichiers/LecteurIFS.h"
#include "model/Hasard.h"
#include "raster/SurfaceGardee.h"

namespace {

// memcmp compares the stored bits, so -0.0 and 0.0 count as different, unlike ==.
bool memesBits(double u, double v) { return std::memcmp(&u, &v, sizeof u) == 0; }

// An ASSERT here only leaves this helper on a size mismatch; the calling test goes on.
void attendreMemesTransfos(const std::vector<Transfo>& u, const std::vector<Transfo>& v) {
    ASSERT_EQ(u.size(), v.size());
    for (std::size_t i = 0; i < u.size(); ++i) {
        const double x[] = {u[i].a, u[i].b, u[i].c, u[i].d, u[i].e, u[i].f, u[i].p};
        const double y[] = {v[i].a, v[i].b, v[i].c, v[i].d, v[i].e, v[i].f, v[i].p};
        // On failure the message gives the map's index and the field's, 0 to 6 for a, b, c, d, e,
        // f, p.
        for (int k = 0; k < 7; ++k) EXPECT_TRUE(memesBits(x[k], y[k])) << i << " " << k;
    }
}

// The values sit at the edges of double: negative zero, 1/3, the smallest subnormal 5e-324, the
// largest finite double, the negated smallest normal, the double just above 0.5 and a large number
// with a binary fraction; the writer must give enough digits for each to come back bit for bit.
TEST(AllerRetour, NombresExacts) {
    EntreeIFS e;
    e.nom = "exacts";
    e.transfos.push_back(Transfo{0.1, -0.0, 1.0 / 3, 5e-324, 1.7976931348623157e308,
                                 -2.2250738585072014e-308, 0.5});
    e.transfos.push_back(Transfo{std::nextafter(0.5, 1.0), 0, 0, 0.5, -1e-300, 123456789.125,
                                 0.5});
    e.fenetreConnue = true;
    e.fenetre = Fenetre{-0.1, 1.0 / 7, -1e-3, 2.5};
    const LectureIFS l = lireIFS(ecrireIFS({e}), "x.ifs");
    ASSERT_EQ(l.entrees.size(), 1u);
    EXPECT_TRUE(l.messages.empty());
    EXPECT_EQ(l.entrees[0].nom, "exacts");
    attendreMemesTransfos(l.entrees[0].transfos, e.transfos);
    ASSERT_TRUE(l.entrees[0].fenetreConnue);
    // Fenetre takes xmin, xmax, ymin, ymax in that order: here xmax is 1/7 and ymin is -1e-3.
    EXPECT_EQ(l.entrees[0].fenetre.xmax, 1.0 / 7);
    EXPECT_EQ(l.entrees[0].fenetre.ymin, -1e-3);
}

// Each name is written, read back and compared with what the reader makes of it: an empty name
// becomes "sans-nom", blanks at the edges are trimmed, '{', ';' and a newline inside become '_', a
// leading ',' or '}' becomes '_', while brackets, quotes and accented letters stay.
TEST(AllerRetour, NomsQueLeLecteurReprend) {
    const struct {
        const char* nom;
        const char* relu;
    } cas[] = {
        {"deux mots", "deux mots"},
        {"Barnsley's Wreath", "Barnsley's Wreath"},
        {"\"Koch\"  (v2), ok!", "\"Koch\"  (v2), ok!"},
        {"", "sans-nom"},
        {"  bords\t", "bords"},
        {"a(b{c;d\ne", "a(b_c_d_e"},
        {",virgule", "_virgule"},
        {"}accolade", "_accolade"},
        {"cube(3D)", "cube(3D)"},
        {"plan (2d)", "plan (2d)"},
        {"éèêëàâäôöûüç", "éèêëàâäôöûüç"},
    };
    EntreeIFS e;
    // The same single map with weight 1 goes into every entry; only the name changes.
    e.transfos.push_back(Transfo{0.5, 0, 0, 0.5, 0, 0, 1});
    std::vector<EntreeIFS> es;
    for (const auto& c : cas) {
        e.nom = c.nom;
        es.push_back(e);
    }
    const LectureIFS l = lireIFS(ecrireIFS(es), "x.ifs");
    ASSERT_EQ(l.entrees.size(), std::size(cas));
    EXPECT_TRUE(l.messages.empty()) << l.messages.front();
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        EXPECT_EQ(l.entrees[i].nom, cas[i].relu);
        // Names ending in "(3D)" or "(2d)" must be written so that the reader keeps them as names
        // and does not take the entry for one of space.
        EXPECT_TRUE(l.entrees[i].transfos3D.empty()) << cas[i].nom;
    }
    // What was read is written back the same.
    EXPECT_EQ(ecrireIFS(l.entrees), ecrireIFS(lireIFS(ecrireIFS(l.entrees), "x.ifs").entrees));
}

// A row of space has 13 numbers: m[0] to m[8] for the matrix, t[0] to t[2] for the translation,
// then the weight; so m[1] is the -0 of the first row, t[0] its tenth number 5e-324, and m[7] the
// second row's eighth number 0.7.
TEST(AllerRetour, EntreeEnTroisDimensions) {
    const std::string texte =
        "Sponge (3D) {\n"
        " 0.3333333333333333 -0 0 0 0.1 0 0 0 1e-300 5e-324 -1.5 2 0.25\n"
        " 0.5 0.1 0.2 0.3 0.5 0.4 0.6 0.7 0.5 1 1 1 0.75\n"
        "}\n";
    const LectureIFS l = lireIFS(texte, "x.ifs");
    ASSERT_EQ(l.entrees.size(), 1u);
    EXPECT_TRUE(l.messages.empty());
    const std::vector<Transfo3D>& t = l.entrees[0].transfos3D;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(std::signbit(t[0].m[1]));
    EXPECT_EQ(t[0].t[0], 5e-324);
    EXPECT_EQ(t[1].m[7], 0.7);
    const std::string ecrit = ecrireIFS(l.entrees);
    // The name read is "Sponge"; the writer puts the 3D tag right after it, without the space of
    // the input.
    EXPECT_NE(ecrit.find("Sponge(3D) {\n"), std::string::npos) << ecrit;
    const LectureIFS relue = lireIFS(ecrit, "x.ifs");
    ASSERT_EQ(relue.entrees.size(), 1u);
    EXPECT_TRUE(memesBits(relue.entrees[0].transfos3D, t));
    EXPECT_EQ(ecrireIFS(relue.entrees), ecrit);
}

// The built-ins are written, read, checked against the originals, loaded into an emptied library
// and drawn by a second engine, which must write the same pixels as the engine holding the library
// as built.
TEST(AllerRetour, LesQuatorzeEntreesInternesDessinentPareil) {
    const FractalesCollection origine;
    const std::string texte = ecrireIFS(entreesDe(origine));
    const LectureIFS l = lireIFS(texte, "bibliotheque.ifs");
    EXPECT_TRUE(l.messages.empty()) << l.messages.front();
    ASSERT_EQ(static_cast<int>(l.entrees.size()), origine.nbFractales);

    // Into an engine whose library starts empty: the entries are added
    // again with their windows, and drawn from the same seed.
    TraceurIFS relu;
    TraceurIFS interne;
    for (int i = 0; i < origine.nbFractales; ++i) {
        SCOPED_TRACE(origine.noms[i]);
        attendreMemesTransfos(l.entrees[i].transfos, origine.ifs[i]->transfos);
        ASSERT_TRUE(l.entrees[i].fenetreConnue);
        EXPECT_EQ(l.entrees[i].fenetre.xmin, origine.fenetres[i].xmin);
        EXPECT_EQ(l.entrees[i].fenetre.ymax, origine.fenetres[i].ymax);
    }
    // Every parallel vector and the count are emptied so that chargerEntrees adds the entries at
    // indexes 0 onward, the same indexes as in the original library.
    FractalesCollection vide;
    vide.ifs.clear();
    vide.noms.clear();
    vide.fenetres.clear();
    vide.identifiants.clear();
    vide.nbFractales = 0;
    const BilanChargement b = chargerEntrees(vide, l.entrees, "bibliotheque.ifs");
    EXPECT_EQ(b.ajoutees, origine.nbFractales);
    // The library is moved into the engine only after loading, once it holds all entries.
    relu.fractales = std::move(vide);

    for (int i = 0; i < origine.nbFractales; ++i) {
        SCOPED_TRACE(origine.noms[i]);
        SurfaceGardee s1(160, 120), s2(160, 120);
        // Restarting Hasard before each engine's run gives both the same random sequence, so equal
        // pictures mean equal fractals.
        Hasard::recommencer();
        interne.choisirFractale(i);
        for (int k = 0; k < 20; ++k) interne.etape(s1.ecran);
        Hasard::recommencer();
        relu.choisirFractale(i);
        for (int k = 0; k < 20; ++k) relu.etape(s2.ecran);
        EXPECT_EQ(s1.ecrits(), s2.ecrits());
        // More than 50 writes rules out two empty pictures comparing equal.
        EXPECT_GT(s1.ecrits().size(), 50u);
    }
}

}  // namespace
