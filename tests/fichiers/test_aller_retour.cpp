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

bool memesBits(double u, double v) { return std::memcmp(&u, &v, sizeof u) == 0; }

void attendreMemesTransfos(const std::vector<Transfo>& u, const std::vector<Transfo>& v) {
    ASSERT_EQ(u.size(), v.size());
    for (std::size_t i = 0; i < u.size(); ++i) {
        const double x[] = {u[i].a, u[i].b, u[i].c, u[i].d, u[i].e, u[i].f, u[i].p};
        const double y[] = {v[i].a, v[i].b, v[i].c, v[i].d, v[i].e, v[i].f, v[i].p};
        for (int k = 0; k < 7; ++k) EXPECT_TRUE(memesBits(x[k], y[k])) << i << " " << k;
    }
}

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
    EXPECT_EQ(l.entrees[0].fenetre.xmax, 1.0 / 7);
    EXPECT_EQ(l.entrees[0].fenetre.ymin, -1e-3);
}

TEST(AllerRetour, NomsQueLeLecteurReprend) {
    EntreeIFS e;
    e.transfos.push_back(Transfo{0.5, 0, 0, 0.5, 0, 0, 1});
    std::vector<EntreeIFS> es;
    for (const char* nom : {"deux mots", "", "a(b{c;d", "éèêëàâäôöûüç"}) {
        e.nom = nom;
        es.push_back(e);
    }
    const LectureIFS l = lireIFS(ecrireIFS(es), "x.ifs");
    ASSERT_EQ(l.entrees.size(), 4u);
    EXPECT_TRUE(l.messages.empty());
    EXPECT_EQ(l.entrees[0].nom, "deux_mots");
    EXPECT_EQ(l.entrees[1].nom, "sans-nom");
    EXPECT_EQ(l.entrees[2].nom, "a_b_c_d");
    EXPECT_EQ(l.entrees[3].nom, "éèêëàâäôöûüç");
}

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
    FractalesCollection vide;
    vide.ifs.clear();
    vide.noms.clear();
    vide.fenetres.clear();
    vide.identifiants.clear();
    vide.nbFractales = 0;
    const BilanChargement b = chargerEntrees(vide, l.entrees, "bibliotheque.ifs");
    EXPECT_EQ(b.ajoutees, origine.nbFractales);
    relu.fractales = std::move(vide);

    for (int i = 0; i < origine.nbFractales; ++i) {
        SCOPED_TRACE(origine.noms[i]);
        SurfaceGardee s1(160, 120), s2(160, 120);
        Hasard::recommencer();
        interne.choisirFractale(i);
        for (int k = 0; k < 20; ++k) interne.etape(s1.ecran);
        Hasard::recommencer();
        relu.choisirFractale(i);
        for (int k = 0; k < 20; ++k) relu.etape(s2.ecran);
        EXPECT_EQ(s1.ecrits(), s2.ecrits());
        EXPECT_GT(s1.ecrits().size(), 50u);
    }
}

}  // namespace
