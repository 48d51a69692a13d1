// A render request's plan: the window chosen and fitted, the default
// points, the bands within memory or a refusal, a turned fractal of space,
// and the texts the picture and the command line carry.

#include <gtest/gtest.h>

#include "espace/Rotation.h"
#include "rendu/DemandeRendu.h"

namespace {

// Builds a plain request named "carre" from two half-scale maps fixed at (0,0) and (1,1), so the
// attractor's box is the unit square; the last Transfo field is each map's weight, as the other
// tests' map builders use it, and 1 GiB of memory is ample for the small grids here.
DemandeRendu demande(int l, int h) {
    DemandeRendu d;
    d.nom = "carre";
    d.transfos = {Transfo{0.5, 0, 0, 0.5, 0, 0, 1}, Transfo{0.5, 0, 0, 0.5, 0.5, 0.5, 1}};
    d.options.largeur = l;
    d.options.hauteur = h;
    d.memoire = std::uint64_t{1} << 30;
    return d;
}

// Forwards to planifierRendu; refus and erreur are out-parameters that the tests read after a
// failed plan.
std::optional<PlanRendu> planifier(const DemandeRendu& d, RefusRendu& refus, std::string& erreur) {
    return planifierRendu(d, refus, erreur);
}

// Window precedence: the requested window wins over the input's window, which wins over framing
// the attractor, and each is then fitted to the picture's aspect.
TEST(PlanRendu, FenetreDemandeePuisCelleDeLEntreePuisCadree) {
    RefusRendu refus;
    std::string erreur;
    DemandeRendu d = demande(100, 50);
    d.fenetreEntree = Fenetre{0, 2, 0, 2};
    d.fenetre = Fenetre{-1, 1, -1, 1};
    auto p = planifier(d, refus, erreur);
    ASSERT_TRUE(p);
    // The requested window -1..1 on a 100x50 picture keeps y at -1..1 and doubles x about the
    // centre 0 to -2..2.
    EXPECT_EQ(p->monde.xmin, -2);  // fitted to 2:1 about the centre
    EXPECT_EQ(p->monde.xmax, 2);
    EXPECT_EQ(p->options.points, POINTS_PAR_TRONCON);  // 100 a cell: under one chunk
    d.fenetre.reset();
    p = planifier(d, refus, erreur);
    // With only the input window 0..2 x 0..2 left, x grows about its centre 1 to a width of 4,
    // giving -1..3, while y stays at 0..2.
    EXPECT_EQ(p->monde.xmin, -1);
    EXPECT_EQ(p->monde.ymax, 2);
    d.fenetreEntree.reset();
    p = planifier(d, refus, erreur);
    ASSERT_TRUE(p);
    EXPECT_LT(p->monde.xmin, 0.01);  // the unit square, framed
    EXPECT_GT(p->monde.xmax, 0.99);
    // An explicit point count is kept as given, not replaced by the default.
    d.options.points = 12345;
    EXPECT_EQ(planifier(d, refus, erreur)->options.points, 12345u);
}

TEST(PlanRendu, Refus) {
    RefusRendu refus;
    std::string erreur;
    // At 65535 wide with 16x supersampling a single row already has 1,048,560 cells, so 1 MiB
    // cannot hold even one row.
    DemandeRendu d = demande(65535, 65535);
    d.options.surechantillonnage = 16;
    d.memoire = 1 << 20;
    EXPECT_FALSE(planifier(d, refus, erreur));
    EXPECT_EQ(refus, RefusRendu::Memoire);
    // rfind(..., 0) == 0 checks only that the message starts with this text.
    EXPECT_EQ(erreur.rfind("mémoire insuffisante : 1 Mio ne suffit pas pour une seule rangée de 65535x65535", 0), 0u);

    d = demande(10, 10);
    // Turn angles on a plane fractal are refused.
    d.angles = std::array<double, 3>{10, 0, 0};
    EXPECT_FALSE(planifier(d, refus, erreur));
    EXPECT_EQ(refus, RefusRendu::RotationPlane);

    d = demande(10, 10);
    // A single map that doubles distances has no attractor to frame.
    d.transfos = {Transfo{2, 0, 0, 2, 0, 0, 1}};
    EXPECT_FALSE(planifier(d, refus, erreur));
    EXPECT_EQ(refus, RefusRendu::SansAttracteur);

    // d still holds the expanding map, yet the refusal reported is the window's, so the explicit
    // window is checked first; fitting it to 1x1000 makes its height a thousand times its width,
    // past the range of double.
    d.fenetre = Fenetre{-1e308, 1e308, 0, 1};
    d.options.largeur = 1;
    d.options.hauteur = 1000;
    EXPECT_FALSE(planifier(d, refus, erreur));  // fitted, its height overflows
    EXPECT_EQ(refus, RefusRendu::FenetreTropGrande);
}

TEST(PlanRendu, EspaceTourne) {
    RefusRendu refus;
    std::string erreur;
    DemandeRendu d = demande(40, 30);
    d.transfos.clear();
    d.transfos3D = {Transfo3D{{0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5}, {0, 0, 0}, 0.5},
                    Transfo3D{{0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5}, {0.5, 0, 0.5}, 0.5}};
    // Without angles the input window is used as given and the maps are passed through bit for
    // bit.
    d.fenetreEntree = Fenetre{-5, 5, -5, 5};
    auto p = planifier(d, refus, erreur);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->fenetreTournee);
    EXPECT_EQ(p->monde.ymax, 5);  // its own window, unturned
    EXPECT_TRUE(memesBits(p->tournees, d.transfos3D));
    // A 90° turn voids the input window, so the plan frames the turned attractor anew and the turn
    // appears in both texts.
    d.angles = std::array<double, 3>{0, 90, 0};
    p = planifier(d, refus, erreur);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->fenetreTournee);
    EXPECT_LT(p->monde.ymax, 5);  // framed anew
    EXPECT_EQ(p->texteRotation, "0,90,0");
    EXPECT_NE(texteOptionsRendu(*p).find(" --rotate 0,90,0"), std::string::npos);
}

TEST(PlanRendu, Textes) {
    RefusRendu refus;
    std::string erreur;
    DemandeRendu d = demande(4, 2);
    d.options.couleurParTransfo = true;
    d.options.surechantillonnage = 3;
    d.options.bits = 16;
    // The 4x2 picture wants a 2:1 window, so 0..0.5 grows about 0.25 to -0.25..0.75; the options
    // text shows this fitted window, while the arguments keep the requested 0 0.5.
    d.fenetre = Fenetre{-0.5, 1.5, 0, 0.5};
    const auto p = planifier(d, refus, erreur);
    ASSERT_TRUE(p);
    EXPECT_EQ(texteOptionsRendu(*p), "render --size 4x2 --points 1048576 --shading density --colour maps "
                                     "--depth 16 --supersample 3 --window -0.5 1.5 -0.25 0.75");
    const std::vector<std::string> attendus = {
        "render",  "fern",          "-o", "a b.png",  "--size", "4x2", "--points", "1048576", "--shading",
        "density", "--colour",      "maps", "--depth", "16", "--supersample", "3", "--window", "-0.5",
        "1.5",     "0",             "0.5"};
    // The output name with a space stays a single argument.
    EXPECT_EQ(argumentsRendu(d, *p, "fern", "a b.png"), attendus);
    // Under 1 KiB the unit is octet, singular for 0 and 1; Kio and Mio are written whole, and Gio
    // with one decimal.
    for (const auto& [n, texte] : {std::pair<std::uint64_t, const char*>{512, "512 octets"},
                                   {0, "0 octet"},
                                   {1, "1 octet"},
                                   {2, "2 octets"},
                                   {64 * 1024, "64 Kio"},
                                   {3 * 1024 * 1024, "3 Mio"},
                                   {std::uint64_t{3} << 30, "3.0 Gio"}})
        EXPECT_EQ(texteOctets(n), texte);
}

// The angles read back may differ from those given, for instance at ±90° pitch, but they must
// rebuild the same matrix to within 1e-12.
TEST(PlanRendu, AnglesDUneRotation) {
    for (const std::array<double, 3>& a : {std::array<double, 3>{0, 0, 0}, {30, 20, -15}, {-170, 45, 120},
                                           {10, 90, 0}, {0, -90, 40}}) {
        const Rotation r = Rotation::depuisAngles(a[0], a[1], a[2]);
        const std::array<double, 3> b = anglesDe(r.m);
        const Rotation s = Rotation::depuisAngles(b[0], b[1], b[2]);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(r.m[i], s.m[i], 1e-12) << a[0] << ' ' << a[1] << ' ' << a[2];
    }
    // The identity's first angle must come back as +0 so that texts print "0".
    EXPECT_FALSE(std::signbit(anglesDe(Rotation{}.m)[0]));  // "0", never "-0"
}

}  // namespace
