// Design mode's geometry: picking a map on the screen, and what each
// gesture does to the coefficients.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "analyse/Contraction.h"
#include "conception/GeometrieConception.h"
#include "conception/ModeConception.h"
#include "conception/Placement.h"
#include "conception/Superposition.h"

using namespace Conception;

static bool operator==(const PointPlan& u, const PointPlan& v) { return u.x == v.x && u.y == v.y; }

namespace {

Coins carre(double x, double y, double cote) {
    return {PointPlan(x, y), PointPlan(x + cote, y), PointPlan(x + cote, y + cote), PointPlan(x, y + cote)};
}

const Fenetre UNITE{0, 1, 0, 1};

// Screen = world, y downwards as on the screen (inverserY off).
Zoom vueIdentite() {
    Zoom z;
    z.definirMonde(0, 100, 0, 100);
    z.definirEcran(0, 100, 0, 100);
    return z;
}

void expectMemes(const Transfo& t, const Transfo& u, double tol = 1e-12) {
    EXPECT_NEAR(t.a, u.a, tol);
    EXPECT_NEAR(t.b, u.b, tol);
    EXPECT_NEAR(t.c, u.c, tol);
    EXPECT_NEAR(t.d, u.d, tol);
    EXPECT_NEAR(t.e, u.e, tol);
    EXPECT_NEAR(t.f, u.f, tol);
    EXPECT_EQ(t.p, u.p);
}

}  // namespace

TEST(Conception, ChoisirLePlusPetitQuiContient) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Coins> ecran = {
        carre(0, 0, 100),                                                           // 0: big
        carre(10, 10, 20),                                                          // 1: small, inside 0
        {PointPlan(50, 60), PointPlan(90, 60), PointPlan(90, 60), PointPlan(50, 60)},  // 2: a segment
        {PointPlan(nan, 0), PointPlan(0, 0), PointPlan(0, 0), PointPlan(0, 0)},     // 3: not finite
        carre(200, 200, 10),                                                        // 4
        carre(200, 200, 10),                                                        // 5: same as 4
    };
    struct Cas {
        PointPlan p;
        int attendu;
    } cas[] = {
        {PointPlan(50, 20), 0},    // only in the big one
        {PointPlan(15, 15), 1},    // in both: the smaller
        {PointPlan(10, 30), 1},    // on the small one's corner
        {PointPlan(70, 62), 2},    // within reach of the flat one, inside the big one
        {PointPlan(70, 66), 0},    // beyond its reach
        {PointPlan(150, 150), -1}, // outside every one
        {PointPlan(205, 205), 5},  // a tie: the one drawn last
        {PointPlan(-3, 50), 0},    // just outside, within the outline's reach
    };
    for (const Cas& c : cas) EXPECT_EQ(choisir(ecran, c.p, 4.0), c.attendu) << c.p.x << ", " << c.p.y;
    EXPECT_EQ(choisir({}, PointPlan(0, 0), 4.0), -1);
}

TEST(Conception, CoinsEtCentre) {
    const Transfo t{0.5, 0, 0, 0.25, 1, 2, 0.3};
    const Coins c = coinsImage(t, UNITE);
    EXPECT_EQ(c[0], PointPlan(1, 2));
    EXPECT_EQ(c[1], PointPlan(1.5, 2));
    EXPECT_EQ(c[2], PointPlan(1.5, 2.25));
    EXPECT_EQ(c[3], PointPlan(1, 2.25));
    EXPECT_EQ(centreImage(t, UNITE), PointPlan(1.25, 2.125));
    EXPECT_EQ(coinProche(c, PointPlan(1.4, 2.3), 0.2), 2);
    EXPECT_EQ(coinProche(c, PointPlan(1.25, 2.1), 0.2), -1);
}

// Each gesture of the mouse, from the press to the pointer's place, on map 1
// of two: its effect on the coefficients. Screen and world agree (scale 1).
TEST(Conception, GestesSurLesCoefficients) {
    const Transfo autre{0.9, 0, 0, 0.9, 0, 0, 0.5};
    const Transfo t{0.2, 0, 0, 0.2, 40, 40, 0.5};  // the square 40..60 for a reference of 0..100
    const Fenetre ref{0, 100, 0, 100};
    struct Cas {
        const char* nom;
        PointPlan presse, lache;
        bool coinSeul, aimanter;
        ModeConception::Geste geste;
        Transfo attendu;
    } cas[] = {
        {"déplacer", {50, 50}, {53.5, 47.25}, false, false, ModeConception::Geste::Deplacer,
         {0.2, 0, 0, 0.2, 43.5, 37.25, 0.5}},
        // Centre (50, 50); the corner (60, 60) to (40, 60): a quarter turn.
        {"tourner de 90°", {60, 60}, {40, 60}, false, false, ModeConception::Geste::Tourner,
         {0, -0.2, 0.2, 0, 60, 40, 0.5}},
        {"réduire de moitié", {60, 60}, {55, 55}, false, false, ModeConception::Geste::Tourner,
         {0.1, 0, 0, 0.1, 45, 45, 0.5}},
        // View 100 wide: a grid of 5; the centre 50 + 3.4 goes to 55, 50 - 1.2 to 50.
        {"déplacer, aimanté", {50, 50}, {53.4, 48.8}, false, true, ModeConception::Geste::Deplacer,
         {0.2, 0, 0, 0.2, 45, 40, 0.5}},
        // 80 degrees and a factor 1.03 snap to 75 degrees and 1.05.
        {"tourner, aimanté", {60, 60}, {50 + 1.03 * std::sqrt(200.0) * std::cos(125 * std::numbers::pi / 180),
                                        50 + 1.03 * std::sqrt(200.0) * std::sin(125 * std::numbers::pi / 180)},
         false, true, ModeConception::Geste::Tourner,
         {0.21 * std::cos(75 * std::numbers::pi / 180), -0.21 * std::sin(75 * std::numbers::pi / 180),
          0.21 * std::sin(75 * std::numbers::pi / 180), 0.21 * std::cos(75 * std::numbers::pi / 180),
          50 - 10.5 * (std::cos(75 * std::numbers::pi / 180) - std::sin(75 * std::numbers::pi / 180)),
          50 - 10.5 * (std::sin(75 * std::numbers::pi / 180) + std::cos(75 * std::numbers::pi / 180)), 0.5}},
        // Corner 1, (60, 40), alone to (70, 45): a shear; corners 0 and 3 stay.
        {"un coin seul", {60, 40}, {70, 45}, true, false, ModeConception::Geste::Coin,
         {0.3, 0, 0.05, 0.2, 40, 40, 0.5}},
        // The fourth corner (60, 60) alone to (64, 60): 1 and 3 stay, 0 goes to (36, 40).
        {"le quatrième coin", {60, 60}, {64, 60}, true, false, ModeConception::Geste::Coin,
         {0.24, 0.04, 0, 0.2, 36, 40, 0.5}},
    };
    const Zoom vue = vueIdentite();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<Transfo> transfos = {autre, t};
        ModeConception m;
        m.choisie = c.geste == ModeConception::Geste::Deplacer ? 0 : 1;
        ASSERT_EQ(m.presser(transfos, ref, vue, c.presse, c.coinSeul), c.geste);
        EXPECT_EQ(m.choisie, 1);
        EXPECT_TRUE(m.glisser(transfos, vue, c.lache, c.aimanter));
        expectMemes(transfos[1], c.attendu, 1e-9);
        EXPECT_TRUE(memesBits(transfos[0], autre));
        // Back to the press: the map as it was (the gesture starts from it).
        m.glisser(transfos, vue, c.presse, false);
        expectMemes(transfos[1], t, 1e-12);
    }
}

TEST(Conception, UnQuartDeTourEstExact) {
    const Transfo t{0.5, 0.1, -0.2, 0.3, 1, 2, 0.25};
    const Transfo r = tourneeEtMiseAEchelle(t, PointPlan(1, 1), std::numbers::pi / 2, 1.0);
    EXPECT_EQ(r.a, 0.2);
    EXPECT_EQ(r.b, -0.3);
    EXPECT_EQ(r.c, 0.5);
    EXPECT_EQ(r.d, 0.1);
    EXPECT_EQ(r.e, 0.0);
    EXPECT_EQ(r.f, 1.0);
}

// A turn and an even scale keep the map's shape: both singular values
// change by the factor, whatever the map (sheared, mirrored, flat).
TEST(Conception, TournerEtMettreAEchelleGardeLaForme) {
    const Transfo maps[] = {{0.5, 0.3, -0.1, 0.2, 1, 2, 1}, {-0.4, 0, 0, 0.7, 0, 0, 1},
                            {0, 0, 0, 0.16, 0, 0, 1}, {0.85, 0.04, -0.04, 0.85, 0, 1.6, 1}};
    for (const Transfo& t : maps)
        for (double angle : {0.3, -2.0, 3.1})
            for (double k : {0.5, 1.7}) {
                const ValeursSingulieres avant = valeursSingulieres(t);
                const ValeursSingulieres apres =
                    valeursSingulieres(tourneeEtMiseAEchelle(t, PointPlan(3, -1), angle, k));
                EXPECT_NEAR(apres.grande, k * avant.grande, 1e-12);
                EXPECT_NEAR(apres.petite, k * avant.petite, 1e-12);
            }
}

TEST(Conception, AjustementSurCoinsEtCasDegeneres) {
    const Transfo t{0.5, 0.1, -0.2, 0.3, 1, 2, 0.25};
    const Fenetre ref{-2, 3, 1, 5};
    const Coins c = coinsImage(t, ref);
    // Refitted on its own corners: the same map.
    expectMemes(ajusteeSurCoins(t, ref, c[0], c[1], c[3]), t, 1e-12);
    // A flat reference, or corners far beyond the doubles: unchanged.
    EXPECT_TRUE(memesBits(ajusteeSurCoins(t, Fenetre{1, 1, 0, 2}, c[0], c[1], c[3]), t));
    EXPECT_TRUE(memesBits(ajusteeSurCoins(t, ref, PointPlan(-1e308, 0), PointPlan(1e308, 0), c[3]), t));
    // Dragging a corner where it is changes nothing.
    for (int k = 0; k < 4; ++k) expectMemes(avecCoinDeplace(t, ref, k, c[static_cast<std::size_t>(k)]), t, 1e-12);
}

TEST(Conception, Aimantation) {
    EXPECT_DOUBLE_EQ(pasGrille(100), 5);
    EXPECT_DOUBLE_EQ(pasGrille(1.2), 0.05);
    EXPECT_DOUBLE_EQ(pasGrille(6), 0.2);
    EXPECT_DOUBLE_EQ(pasGrille(30), 1);
    EXPECT_EQ(pasGrille(0), 0);
    EXPECT_EQ(pasGrille(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(surGrille(0.37, 0), 0.37);
    EXPECT_DOUBLE_EQ(surGrille(0.37, 0.05), 0.35);
    EXPECT_NEAR(angleArrondi(0.1), 0.0, 1e-15);
    EXPECT_NEAR(angleArrondi(0.3), std::numbers::pi / 12, 1e-15);
    EXPECT_NEAR(facteurArrondi(0.52), 0.5, 1e-15);
    EXPECT_EQ(facteurArrondi(0.001), 0.05);
}

// Snapped numbers are stored as the shortest decimal that reads back: what
// the file then holds is "0.3", not "0.30000000000000004".
TEST(Conception, AimantationEnDecimauxCourts) {
    auto texte = [](double v) {
        char s[32];
        return std::string(s, std::to_chars(s, s + sizeof s, v).ptr);
    };
    const struct {
        double v, pas;
        const char* attendu;
    } grille[] = {{0.29, 0.05, "0.3"}, {0.7000001, 0.1, "0.7"}, {-0.351, 0.05, "-0.35"},
                  {1.23e-7, 2e-8, "1.2e-07"}, {12345.6, 5, "12345"}, {0.1 + 0.2, 0.1, "0.3"}};
    for (const auto& c : grille) EXPECT_EQ(texte(surGrille(c.v, c.pas)), c.attendu) << c.v << " " << c.pas;
    EXPECT_EQ(texte(decimalCourt(0.30000000000000004, 1e-15)), "0.3");
    // Nothing shorter within the tolerance: the number as it is.
    EXPECT_EQ(decimalCourt(1.0 / 3, 1e-20), 1.0 / 3);
    EXPECT_EQ(decimalCourt(0.1234, 0), 0.1234);

    // A drag with Ctrl in a view 1.2 wide (a grid of 0.05): e and f land on
    // it, as short decimals.
    Zoom vue;
    vue.definirMonde(-0.1, 1.1, -0.1, 1.1);
    vue.definirEcran(0, 1200, 0, 1200);
    std::vector<Transfo> transfos = {{0.5, 0, 0, 0.5, 0.1, 0.05, 1}};
    ModeConception m;
    const PointPlan presse = vue.versEcran(PointPlan(0.3, 0.3));
    ASSERT_EQ(m.presser(transfos, Fenetre{-0.1, 1.1, -0.1, 1.1}, vue, presse, false), ModeConception::Geste::Deplacer);
    ASSERT_TRUE(m.glisser(transfos, vue, vue.versEcran(PointPlan(0.3 + 0.2013, 0.3 + 0.148)), true));
    EXPECT_EQ(texte(transfos[0].e), "0.3");
    EXPECT_EQ(texte(transfos[0].f), "0.2");
}

// The maps are drawn as the image of a rectangle that fits the view: the
// selected map's corners are on the screen, however large the map is
// against the entry's window.
TEST(Conception, ReferenceDansLaVue) {
    const Fenetre vue{-3, 3, -0.5, 10.5};
    auto dedans = [&](const Transfo& t, const Fenetre& r) {
        for (const PointPlan& p : coinsImage(t, r))
            if (!(p.x > vue.xmin && p.x < vue.xmax && p.y > vue.ymin && p.y < vue.ymax)) return false;
        return true;
    };
    const Transfo tige{0.85, 0.04, -0.04, 0.85, 0, 1.6, 0.85};  // fern's large map
    const Transfo petite{0.2, 0, 0, 0.2, 0, 4, 0.1};
    const Transfo ailleurs{0.5, 0, 0, 0.5, 1000, 0, 0.1};
    EXPECT_FALSE(dedans(tige, vue));  // drawn on the entry's window, its corners are off the view
    const Fenetre r = referenceDansVue(tige, vue, vue, 0.03);
    EXPECT_TRUE(dedans(tige, r));
    EXPECT_LT(r.xmax - r.xmin, vue.xmax - vue.xmin);
    // A map whose image of the window is in view keeps the window.
    const Fenetre rp = referenceDansVue(petite, vue, vue, 0.03);
    EXPECT_TRUE(rp.xmin == vue.xmin && rp.xmax == vue.xmax && rp.ymin == vue.ymin && rp.ymax == vue.ymax);
    // One that sends the view's middle out of it: nothing fits, the window.
    const Fenetre ra = referenceDansVue(ailleurs, vue, vue, 0.03);
    EXPECT_TRUE(ra.xmin == vue.xmin && ra.xmax == vue.xmax);

    // A press on a corner the user sees grabs it, for a map larger than the
    // view, and the reference holds while the gesture lasts.
    const Zoom ecran = vueIdentite();
    std::vector<Transfo> transfos = {{1.5, 0, 0, 1.5, -25, -25, 1}};
    const Fenetre fenetre{0, 100, 0, 100};
    ModeConception m;
    const Fenetre ref = m.reference(transfos, fenetre, ecran);
    const Coins coins = coinsImage(transfos[0], ref);
    for (const PointPlan& p : coins) EXPECT_TRUE(p.x > 0 && p.x < 100 && p.y > 0 && p.y < 100) << p.x << " " << p.y;
    ASSERT_EQ(m.presser(transfos, fenetre, ecran, coins[2], false), ModeConception::Geste::Tourner);
    ASSERT_TRUE(m.glisser(transfos, ecran, PointPlan(coins[2].x - 5, coins[2].y - 5), false));
    const Fenetre pendant = m.reference(transfos, fenetre, ecran);
    EXPECT_TRUE(pendant.xmin == ref.xmin && pendant.xmax == ref.xmax && pendant.ymin == ref.ymin);
}

// A press that picks nothing keeps the selection; a gesture whose map went
// away (a map removed meanwhile) writes nothing; a press on nothing but a
// map grown beyond the doubles picks nothing.
TEST(Conception, SelectionEtGestesSansObjet) {
    const Zoom vue = vueIdentite();
    const Fenetre ref{0, 100, 0, 100};
    std::vector<Transfo> transfos = {{0.2, 0, 0, 0.2, 0, 0, 0.5}, {0.2, 0, 0, 0.2, 50, 50, 0.5}};
    ModeConception m;
    m.choisie = 1;
    EXPECT_EQ(m.presser(transfos, ref, vue, PointPlan(90, 5), false), ModeConception::Geste::Aucun);
    EXPECT_EQ(m.choisie, 1);
    EXPECT_FALSE(m.glisser(transfos, vue, PointPlan(95, 5), false));
    ASSERT_EQ(m.presser(transfos, ref, vue, PointPlan(10, 10), false), ModeConception::Geste::Deplacer);
    EXPECT_EQ(m.choisie, 0);
    transfos.pop_back();
    EXPECT_FALSE(m.glisser(transfos, vue, PointPlan(20, 20), false));
    m.choisie = 5;
    m.borner(1);
    EXPECT_EQ(m.choisie, 0);
    std::vector<Transfo> enorme = {{1e308, 0, 0, 1e308, 0, 0, 1}};
    EXPECT_EQ(m.presser(enorme, ref, vue, PointPlan(10, 10), false), ModeConception::Geste::Aucun);
}

// A window goes where it hides the fewest lit pixels.
TEST(Conception, PlacementLeMoinsGenant) {
    std::vector<std::uint32_t> pixels(40 * 20, 0);
    Ecran e;
    e.largeur = 40;
    e.hauteur = 20;
    for (int y = 0; y < 20; ++y) e.lignes.push_back(pixels.data() + y * 40);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) e.lignes[static_cast<std::size_t>(y)][x] = 0xFFFFFFFF;  // the left half lit
    e.lignes[18][38] = 0xFF000000;  // opaque black is black
    const std::vector<RectEcran> candidats = {{0, 0, 10, 10}, {30, 10, 10, 10}, {35, 15, 100, 100}, {-5, -5, 4, 4}};
    EXPECT_EQ(pixelsAllumesSous(e, candidats[0]), 25);
    EXPECT_EQ(pixelsAllumesSous(e, candidats[1]), 0);
    EXPECT_EQ(placeLaMoinsGenante(e, candidats), 1);  // the first of the empty ones
    EXPECT_EQ(pixelsAllumesSous(e, {2147483600, 0, 2147483647, 10}), 0);
    EXPECT_EQ(placeLaMoinsGenante(e, {}), -1);
}

// The overlay's drawings are clipped to the surface from any finite
// coordinates, never touch it, and are written onto its copy, the last on
// top, as often as asked.
TEST(Conception, SuperpositionSurUneCopie) {
    std::vector<std::uint32_t> pixels(30 * 20);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
    const std::vector<std::uint32_t> avant = pixels;
    Ecran e;
    e.largeur = 30;
    e.hauteur = 20;
    for (int y = 0; y < 20; ++y) e.lignes.push_back(pixels.data() + y * 30);
    Superposition s;
    EXPECT_TRUE(s.vide());
    s.segment(e, PointPlan(2, 5), PointPlan(12, 5), 0xFF0000);
    const PointPlan carre[4] = {PointPlan(-1e6, -1e6), PointPlan(1e6, -1e6), PointPlan(1e6, 1e6), PointPlan(-1e6, 1e6)};
    s.polygone(e, carre, 4, 0x00FF00, 2);  // far outside: nothing
    const PointPlan diagonale[4] = {PointPlan(-1e9, -1e9), PointPlan(1e9, 1e9), PointPlan(1e9, 1e9), PointPlan(-1e9, -1e9)};
    s.polygone(e, diagonale, 4, 0x0000FF, 1);
    const double inf = std::numeric_limits<double>::infinity();
    s.segment(e, PointPlan(inf, 0), PointPlan(0, 0), 0xFFFFFF);
    s.carre(e, PointPlan(29, 19), 3, 0x123456);
    const std::uint32_t plaque[4] = {1, 2, 3, 4};
    s.image(e, 28, -1, 2, 2, plaque);
    EXPECT_TRUE(pixels == avant);

    // A copy with a wider row, written twice over points drawn between.
    const int pas = 32;
    std::vector<std::uint32_t> copie(static_cast<std::size_t>(pas) * 20, 0);
    for (const std::uint32_t fond : {0u, 7u}) {
        std::fill(copie.begin(), copie.end(), fond);
        s.copier(copie.data(), pas, 30, 20);
        auto c = [&](int x, int y) { return copie[static_cast<std::size_t>(y * pas + x)]; };
        for (int x = 2; x <= 12; ++x)
            if (x != 5) {
                EXPECT_EQ(c(x, 5), 0xFFFF0000u) << x;
            }
        EXPECT_EQ(c(5, 5), 0xFF0000FFu);  // the diagonal, drawn later, on top
        EXPECT_EQ(c(10, 10), 0xFF0000FFu);
        EXPECT_EQ(c(0, 0), 0xFF0000FFu);
        EXPECT_EQ(c(29, 19), 0xFF123456u);
        EXPECT_EQ(c(29, 0), 0xFF000004u);
        EXPECT_EQ(c(3, 10), fond);
        EXPECT_EQ(c(30, 0), fond);  // beyond the surface's row
    }
    // A smaller copy (a window shrinking before the surface follows).
    std::vector<std::uint32_t> petite(10 * 6, 0);
    s.copier(petite.data(), 10, 10, 6);
    EXPECT_EQ(petite[5 * 10 + 4], 0xFFFF0000u);
    s.vider();
    EXPECT_TRUE(s.vide());
}
