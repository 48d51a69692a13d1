// The user's view changes: the point under the cursor stays, the limits
// (too close for doubles, too far from the entry), panning, the way back.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/TraceurIFS.h"
#include "engine/Vue.h"
#include "model/EnregistreurMessages.h"

namespace {

using Vue::Resultat;

class VueUtilisateur : public ::testing::Test {
protected:
    Zoom vue;
    Fenetre fern{-10, 10, -2, 13};
    EnregistreurMessages messages;  // no view change ever reports

    void SetUp() override {
        vue.inverserY = true;
        Vue::revenir(vue, fern);
        vue.definirEcran(0, 800, 0, 600);
    }
    void TearDown() override { EXPECT_TRUE(messages.messages.empty()); }

    // Neighbouring pixels of the screen still have distinct world points.
    void pixelsDistincts() const {
        for (const PointPlan s : {PointPlan(0, 0), PointPlan(400, 300), PointPlan(798, 598)}) {
            const PointPlan a = vue.versMonde(s), b = vue.versMonde(PointPlan(s.x + 1, s.y + 1));
            EXPECT_NE(a.x, b.x);
            EXPECT_NE(a.y, b.y);
            EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y));
        }
        EXPECT_LT(vue.xmin, vue.xmax);
        EXPECT_LT(vue.ymin, vue.ymax);
    }
};

TEST_F(VueUtilisateur, LePointSousLeCurseurGardeSaPlace) {
    const PointPlan points[] = {{0, 0}, {400, 300}, {799, 599}, {123.5, 77.25}, {-50, 900}};
    const double facteurs[] = {Vue::FACTEUR_CRAN, 1 / Vue::FACTEUR_CRAN, 4.0, 0.5, 1000.0};
    for (const PointPlan s : points)
        for (const double f : facteurs) {
            SCOPED_TRACE(testing::Message() << s.x << "," << s.y << " x" << f);
            SetUp();
            const PointPlan w = vue.versMonde(s);
            const double largeur = vue.largeur, hauteur = vue.hauteur;
            ASSERT_EQ(Vue::zoomerAutour(vue, fern, s.x, s.y, f), Resultat::Fait);
            EXPECT_NEAR(vue.largeur, largeur / f, 1e-12 * largeur);
            EXPECT_NEAR(vue.hauteur, hauteur / f, 1e-12 * hauteur);
            const PointPlan e = vue.versEcran(w);
            EXPECT_NEAR(e.x, s.x, 1e-6);
            EXPECT_NEAR(e.y, s.y, 1e-6);
        }
}

TEST_F(VueUtilisateur, ZoomerAvantSArreteAvantQueLesPixelsSeConfondent) {
    // Far from the origin (doubles coarse) and on it (only the absolute floor).
    const struct {
        const char* nom;
        double wx, wy;
        int crans;  // at most
    } cas[] = {{"loin de l'origine", 7.3, 11.9, 200}, {"sur l'origine", 0.0, 0.0, 4000}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        SetUp();
        const PointPlan s = vue.versEcran(PointPlan(c.wx, c.wy));
        int crans = 0;
        Resultat r;
        while ((r = Vue::zoomerAutour(vue, fern, s.x, s.y, Vue::FACTEUR_CRAN)) == Resultat::Fait) {
            ASSERT_LT(++crans, c.crans);
            pixelsDistincts();
        }
        EXPECT_EQ(r, Resultat::TropPres);
        EXPECT_GT(crans, 80);  // about 2^31 times closer at least
        const Zoom avant = vue;
        EXPECT_EQ(Vue::zoomerAuCentre(vue, fern, Vue::FACTEUR_CRAN), Resultat::TropPres);
        EXPECT_EQ(vue.xmin, avant.xmin);  // a refused change changes nothing
        EXPECT_EQ(vue.largeur, avant.largeur);
        // Back out is always possible.
        EXPECT_EQ(Vue::zoomerAutour(vue, fern, s.x, s.y, 1 / Vue::FACTEUR_CRAN), Resultat::Fait);
    }
}

// A maximized window is often of odd height (1061, 749): the menu zooms
// about the centre's whole pixel, as it always has.
TEST_F(VueUtilisateur, ZoomerAuCentreGardeLePixelDuCentre) {
    vue.definirEcran(0, 1920, 0, 1061);
    Zoom attendu = vue;
    ASSERT_EQ(Vue::zoomerAutour(attendu, fern, 960, 530, Vue::FACTEUR_CRAN), Resultat::Fait);
    ASSERT_EQ(Vue::zoomerAuCentre(vue, fern, Vue::FACTEUR_CRAN), Resultat::Fait);
    EXPECT_EQ(vue.xmin, attendu.xmin);
    EXPECT_EQ(vue.ymin, attendu.ymin);
    EXPECT_EQ(vue.largeur, attendu.largeur);
}

TEST_F(VueUtilisateur, ZoomerArriereEtDeplacerSArretentAUneBorne) {
    int crans = 0;
    while (Vue::zoomerAuCentre(vue, fern, 1 / Vue::FACTEUR_CRAN) == Resultat::Fait) ASSERT_LT(++crans, 100);
    EXPECT_LE(vue.largeur, Vue::ECART_MAX * 20);
    EXPECT_GT(vue.largeur, Vue::ECART_MAX * 20 / Vue::FACTEUR_CRAN);

    SetUp();
    int pas = 0;
    while (Vue::deplacer(vue, fern, Vue::PART_DEPLACEMENT, 0) == Resultat::Fait) ASSERT_LT(++pas, 20000);
    EXPECT_EQ(Vue::deplacer(vue, fern, Vue::PART_DEPLACEMENT, 0), Resultat::TropLoin);
    EXPECT_LE(std::fabs(vue.xmin / 2 + vue.xmax / 2), Vue::ECART_MAX * 20);
    pixelsDistincts();
}

TEST_F(VueUtilisateur, DeplacerSuitLesDirectionsDeLEcran) {
    const struct {
        double dx, dy;
        double mx, my;  // world movement of the view
    } cas[] = {{0.1, 0, 2, 0}, {-0.1, 0, -2, 0}, {0, 0.1, 0, -1.5}, {0, -0.1, 0, 1.5}};
    for (const auto& c : cas) {
        SetUp();
        ASSERT_EQ(Vue::deplacer(vue, fern, c.dx, c.dy), Resultat::Fait);
        EXPECT_NEAR(vue.xmin, -10 + c.mx, 1e-12);
        EXPECT_NEAR(vue.ymax, 13 + c.my, 1e-12);
        EXPECT_NEAR(vue.largeur, 20, 1e-12);
    }
}

TEST_F(VueUtilisateur, SansSurfaceOuArgumentInvalideRienNeChange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Vue::zoomerAutour(vue, fern, 10, 10, nan), Resultat::Impossible);
    EXPECT_EQ(Vue::zoomerAutour(vue, fern, 10, 10, 0), Resultat::Impossible);
    EXPECT_EQ(Vue::zoomerAutour(vue, fern, inf, 10, 2), Resultat::Impossible);
    EXPECT_EQ(Vue::deplacer(vue, fern, nan, 0), Resultat::Impossible);
    vue.largeurEcran = 0;  // a window with no client area: the zoom's fields as the step leaves them
    EXPECT_EQ(Vue::zoomerAuCentre(vue, fern, 2), Resultat::Impossible);
    EXPECT_EQ(vue.xmin, -10);
    EXPECT_EQ(vue.xmax, 10);
}

TEST_F(VueUtilisateur, RevenirDonneLaVueQueDonneLeChoixDeLEntree) {
    TraceurIFS t;
    t.choisirFractale(13);  // yrl, its own window
    const Zoom choisie = t.zoom;
    Vue::zoomerAutour(t.zoom, t.fractales.fenetres[13], 3, 4, 3.0);
    Vue::deplacer(t.zoom, t.fractales.fenetres[13], 0.3, 0.2);
    Vue::revenir(t.zoom, t.fractales.fenetres[13]);
    EXPECT_EQ(t.zoom.xmin, choisie.xmin);
    EXPECT_EQ(t.zoom.xmax, choisie.xmax);
    EXPECT_EQ(t.zoom.ymin, choisie.ymin);
    EXPECT_EQ(t.zoom.ymax, choisie.ymax);
}

}  // namespace
