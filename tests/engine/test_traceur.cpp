// The engine's frame step: state after construction, choisirFractale, one
// etape (clear, fit, 1000 points, the requests in order), the plotting
// bounds, points that run off to infinity, and an empty surface.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "TraceurEnregistreur.h"
#include "engine/PuitsPolygones.h"
#include "engine/TraceurIFS.h"
#include "model/EnregistreurMessages.h"
#include "model/Hasard.h"
#include "raster/Couleurs.h"
#include "raster/SurfaceGardee.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Records the request flags at each polygon drawn.
class TraceurObserve : public TraceurIFS, private PuitsPolygones {
public:
    struct Appel {
        std::uint32_t couleur;
        bool fermer;
        bool contour0, contours, contours2, poignees;
    };
    std::vector<Appel> appels;

    TraceurObserve() { puits = this; }

private:
    bool polygone(const PointPlan*, int, std::uint32_t couleur, bool fermer) override {
        appels.push_back({couleur, fermer, aTracerContour0, aTracerContours, aTracerContours2,
                          aTracerPoignees});
        return true;
    }
};

// One map that sends the whole plane to (1000, 1000), far off the window:
// only the point an etape starts from can be plotted.
const std::vector<double> VERS_LE_LOIN = {0, 0, 0, 0, 1000, 1000, 1.0};

// The pixels 1000 chaos-game steps from p plot under z on a largeur x
// hauteur surface, drawing from the current sequence.
Pixels simuler(Transformations t, PointPlan p, const Zoom& z, int largeur, int hauteur) {
    Pixels r;
    for (int k = 0; k < 1000; ++k) {
        const PointPlan s = z.versEcran(p);
        if (s.x >= 0 && s.x < largeur && s.y >= 0 && s.y < hauteur)
            r.insert({static_cast<int>(s.x), static_cast<int>(s.y)});
        t.choisirAuHasard();
        p = t.image(p);
    }
    return r;
}

void remplir(SurfaceGardee& s, std::uint32_t v) {
    for (std::uint32_t* ligne : s.ecran.lignes)
        for (int x = 0; x < s.ecran.largeur; ++x) ligne[x] = v;
}

}  // namespace

TEST(TraceurIFS, EtatApresConstruction) {
    Hasard::recommencer();
    const TraceurIFS t;

    // The point is the tenth iterate from (0, 0), on the same draws.
    Hasard::recommencer();
    Transformations crystal = *FractalesCollection().ifs[0];
    PointPlan p(0, 0);
    for (int k = 0; k < 10; ++k) {
        crystal.choisirAuHasard();
        p = crystal.image(p);
    }
    EXPECT_EQ(t.point.x, p.x);
    EXPECT_EQ(t.point.y, p.y);
    EXPECT_EQ(t.fractales.courante().num, crystal.num);

    EXPECT_EQ(t.fractales.numFractale, 0);
    EXPECT_EQ(std::vector<double>({t.zoom.xmin, t.zoom.xmax, t.zoom.ymin, t.zoom.ymax}),
              std::vector<double>({-10, 10, -2, 13}));
    EXPECT_TRUE(t.zoom.inverserY);
    ASSERT_EQ(t.contour.nbPoints, 4);
    EXPECT_EQ(t.contour.capacite, 30);
    const std::vector<std::pair<double, double>> coins = {{-10, -2}, {10, -2}, {10, 13}, {-10, 13}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.contour.points[i].x, coins[i].first) << i;
        EXPECT_EQ(t.contour.points[i].y, coins[i].second) << i;
    }
    EXPECT_TRUE(t.aEffacer);
    EXPECT_TRUE(t.pointsActifs);
    EXPECT_FALSE(t.modeDefinition || t.modeEdition || t.aTracerContour0 || t.aTracerContours ||
                 t.aTracerContours2 || t.aTracerPoignees);
    EXPECT_EQ(t.sommetSaisi, -1);
    EXPECT_EQ(t.numTransfo, 0);
}

TEST(TraceurIFS, ChoisirFractaleGardeLesModes) {
    TraceurIFS t;
    t.modeDefinition = true;
    t.modeEdition = true;
    t.sommetSaisi = 2;
    t.numTransfo = 1;
    t.aEffacer = false;
    t.pointsActifs = false;
    t.zoom.definirEcran(0, 640, 0, 480);
    for (int i = 0; i < 40; ++i) {  // a long contour first
        t.contour.reserver(1);
        t.contour.points[t.contour.nbPoints++] = PointPlan(i, i);
    }
    t.choisirFractale(13);
    EXPECT_EQ(t.fractales.numFractale, 13);
    EXPECT_EQ(std::vector<double>({t.zoom.xmin, t.zoom.xmax, t.zoom.ymin, t.zoom.ymax}),
              std::vector<double>({-7, 7, 1, 8}));
    EXPECT_EQ(t.zoom.largeurEcran, 640);
    ASSERT_EQ(t.contour.nbPoints, 4);
    EXPECT_EQ(t.contour.points[2].x, 7);
    EXPECT_EQ(t.contour.points[2].y, 8);
    EXPECT_TRUE(t.modeDefinition && t.modeEdition && t.aEffacer && t.pointsActifs);
    EXPECT_EQ(t.sommetSaisi, 2);
    EXPECT_EQ(t.numTransfo, 1);
}

TEST(TraceurIFS, UneEtapeEffaceAjustePuisPlaceMillePoints) {
    constexpr int L = 80, H = 60;
    Hasard::recommencer();
    TraceurIFS t;
    t.choisirFractale(10);  // fern: a dense picture even on few pixels
    Zoom vue = t.zoom;
    vue.definirEcran(0, L, 0, H);
    const Transformations avant = t.ifsCourant();
    const PointPlan depart = t.point;

    // Replay the same draws: 20 for the two warm-ups, then the step's 1000.
    Hasard::recommencer();
    for (int k = 0; k < 20; ++k) Hasard::tirer();
    const Pixels attendus = simuler(avant, depart, vue, L, H);
    const std::int32_t suivant = Hasard::tirer();

    Hasard::recommencer();
    TraceurIFS u;
    u.choisirFractale(10);
    SurfaceGardee s(L, H);
    remplir(s, 0x12345678u);
    u.etape(s.ecran);

    EXPECT_EQ(Hasard::tirer(), suivant);  // exactly 1000 draws
    EXPECT_FALSE(u.aEffacer);
    EXPECT_EQ(std::vector<double>({u.zoom.xminEcran, u.zoom.xmaxEcran, u.zoom.yminEcran,
                                   u.zoom.ymaxEcran, u.zoom.largeurEcran, u.zoom.hauteurEcran}),
              std::vector<double>({0, L, 0, H, L, H}));
    EXPECT_GT(attendus.size(), 100u);
    EXPECT_EQ(s.ecrits(), attendus);
    for (const auto& [x, y] : attendus) EXPECT_EQ(s.pixel(x, y), Couleurs::BLANC);
    EXPECT_TRUE(s.gardeIntacte());
}

TEST(TraceurIFS, PointsArretesSeulesLesDemandes) {
    TraceurIFS t;
    t.pointsActifs = false;
    const PointPlan p = t.point;
    SurfaceGardee s(40, 30);
    remplir(s, 7u);
    Hasard::recommencer();
    t.etape(s.ecran);
    const std::int32_t premier = Hasard::tirer();
    Hasard::recommencer();
    EXPECT_EQ(premier, Hasard::tirer());  // nothing drawn from the sequence
    EXPECT_EQ(t.point.x, p.x);
    EXPECT_EQ(t.point.y, p.y);
    EXPECT_TRUE(s.ecrits().empty());  // cleared, and no point
    EXPECT_FALSE(t.aEffacer);
}

TEST(TraceurIFS, DemandesDansLOrdreChacuneUneFois) {
    TraceurObserve t;
    t.editerTransfo(0);  // sets aTracerPoignees
    t.aTracerContour0 = true;
    t.aTracerContours = true;
    t.precision = 0;
    t.pointsActifs = false;
    SurfaceGardee s(200, 150);
    t.etape(s.ecran);

    ASSERT_GE(t.appels.size(), 2u);
    const auto& rouge = t.appels[0];
    EXPECT_EQ(rouge.couleur, Couleurs::ROUGE);
    EXPECT_FALSE(rouge.fermer);
    EXPECT_FALSE(rouge.contour0);
    EXPECT_TRUE(rouge.contours && rouge.poignees);
    const auto& bleu = t.appels[1];
    EXPECT_EQ(bleu.couleur, Couleurs::BLEU);
    EXPECT_FALSE(bleu.contour0 || bleu.contours);
    EXPECT_TRUE(bleu.poignees);
    EXPECT_FALSE(t.aTracerContour0 || t.aTracerContours || t.aTracerContours2 || t.aTracerPoignees);

    // The handles come last, on top: handle 0 of crystal's map 0 lies on
    // the window's lower-left corner image, with a yellow side from it.
    int jaunes = 0;
    for (const auto& [x, y] : s.ecrits()) jaunes += (s.pixel(x, y) & 0xFFFFFFu) == Couleurs::JAUNE;
    EXPECT_GT(jaunes, 0);

    t.appels.clear();
    s.effacer();
    t.etape(s.ecran);
    EXPECT_TRUE(t.appels.empty());
    EXPECT_TRUE(s.ecrits().empty());
    EXPECT_TRUE(s.gardeIntacte());
}

TEST(TraceurIFS, BordsDeLaSurface) {
    // Default window (-10, 10, -2, 13) on 800 x 600: (0, 0) is pixel (400, 520).
    struct Cas {
        PointPlan p;
        bool place;
        int x, y;
    };
    const std::vector<Cas> cas = {
        {{0, 0}, true, 400, 520},       {{-10, 13}, true, 0, 0},
        {{-10, 5}, true, 0, 320},       {{10, 5}, false, 0, 0},
        {{0, -2}, false, 0, 0},         {{-10.0125, 5}, false, 0, 0},  // column -0.5
        {{0, 13.01875}, false, 0, 0},                                  // row -0.75
        {{9.99, -1.99}, true, 799, 599},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        TraceurIFS t;
        choisirIfs(t, VERS_LE_LOIN);
        t.point = c.p;
        SurfaceGardee s(800, 600);
        t.etape(s.ecran);
        EXPECT_EQ(s.ecrits(), (c.place ? Pixels{{c.x, c.y}} : Pixels{}));
        EXPECT_EQ(t.point.x, 1000);
    }
}

TEST(TraceurIFS, PointsNonFinisJamaisPlacesEtOrbiteRepartie) {
    TraceurIFS t;
    choisirIfs(t, {10, 0, 0, 10, 0, 0, 1.0});  // expanding: overflows, then NaN
    t.point = PointPlan(1, 1);
    SurfaceGardee s(80, 60);
    t.etape(s.ecran);
    // Only (1, 1) was plotted ((10, 10) is on the right edge); the lost orbit
    // starts again from the origin, this map's fixed point.
    EXPECT_EQ(s.ecrits(), (Pixels{{44, 48}}));
    EXPECT_EQ(t.point.x, 0.0);
    EXPECT_EQ(t.point.y, 0.0);
    t.etape(s.ecran);
    EXPECT_EQ(s.ecrits(), (Pixels{{44, 48}, {40, 52}}));
    EXPECT_TRUE(s.gardeIntacte());
}

TEST(TraceurIFS, AttracteurRevientQuandLaTransfoRedevientContractante) {
    TraceurIFS t;
    t.choisirFractale(10);  // fern
    SurfaceGardee s(80, 60);
    Transfo& m = t.ifsCourant().transfos[1];
    const Transfo avant = m;
    m.a = m.d = 1e6;  // a drag far out: the map expands
    for (int k = 0; k < 3; ++k) t.etape(s.ecran);
    m = avant;  // dragged back
    const std::size_t ecritsAvant = s.ecrits().size();
    for (int k = 0; k < 20; ++k) t.etape(s.ecran);
    EXPECT_TRUE(std::isfinite(t.point.x) && std::isfinite(t.point.y));
    EXPECT_GT(s.ecrits().size(), ecritsAvant + 100);
    EXPECT_TRUE(s.gardeIntacte());
}

TEST(TraceurIFS, SurfaceVideAvertitEtNePlaceRien) {
    for (const auto& [largeur, hauteur] : {std::pair{0, 30}, std::pair{40, 0}, std::pair{0, 0}}) {
        EnregistreurMessages messages;
        TraceurIFS t;
        SurfaceGardee s(largeur, hauteur);
        const PointPlan p = t.point;
        t.etape(s.ecran);
        t.etape(s.ecran);
        EXPECT_EQ(messages.messages, EnregistreurMessages::fois(2, MESSAGE_ZOOM, TITRE_ZOOM));
        EXPECT_TRUE(s.gardeIntacte());
        EXPECT_NE(t.point.x, p.x);  // the orbit goes on
    }
}
