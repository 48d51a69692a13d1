// Contour tracing by recursive images: which polygons, in which order, what
// the current map is afterwards, and progress with cancel.

#include <gtest/gtest.h>

#include <memory>

#include "TraceurEnregistreur.h"
#include "raster/SurfaceGardee.h"
#include "raster/Couleurs.h"

namespace {

// Computes (a·x + b·y) + e and (c·x + d·y) + f with the linear part summed before the translation;
// this fixed rounding order matters because egaux allows only a few ulps through EXPECT_DOUBLE_EQ.
PointPlan imageDe(const Transfo& t, const PointPlan& p) {
    return PointPlan((t.a * p.x + t.b * p.y) + t.e, (t.c * p.x + t.d * p.y) + t.f);
}

// Three maps that do not commute, so every order of application differs.
const std::vector<double> TROIS_CARTES = concatener({
    similitude(0.5, 1.0, 0.0),
    {0.0, -0.5, 0.5, 0.0, 2.0, 3.0, 0.3},
    {0.3, 0.1, -0.2, 0.4, -1.0, 5.0, 0.3},
});

// With four maps, depth n yields 4^n polygons: 64 at depth 3 and 65 536 at depth 8, the counts the
// tests below expect.
const std::vector<double> QUATRE_CARTES = concatener({
    similitude(0.5, -5.0, 0.0), similitude(0.5, 5.0, 0.0),
    similitude(0.5, 0.0, 6.0), {0.0, -0.4, 0.4, 0.0, 0.0, 2.0, 0.1},
});

// The recorder keeps every polygon it is handed in polygones, so tests can check the count, order,
// colour and vertices without reading pixels.
class ContoursRecursifs : public ::testing::Test {
protected:
    TraceurEnregistreur traceur;
    SurfaceGardee surface{200, 150};

    // Traces the recorder's own contour as the starting shape, to the given recursion depth.
    void tracer(int niveau) {
        traceur.tracerContours(surface.ecran, traceur.contour.points.get(), traceur.contour.nbPoints,
                               niveau);
    }
    // Copies the current contour vertices, so the expected images can be computed from the same
    // points the tracer read.
    std::vector<PointPlan> contour() const {
        return {traceur.contour.points.get(), traceur.contour.points.get() + traceur.contour.nbPoints};
    }
    // The contour under map premiere, then map seconde (if any).
    std::vector<PointPlan> attendu(int premiere, int seconde = -1) {
        // Each vertex gets premiere first, so the result is T_seconde(T_premiere(C)), the
        // composition order the level-2 assertions expect.
        const auto& cartes = traceur.ifsCourant().transfos;
        std::vector<PointPlan> r = contour();
        for (auto& p : r) {
            p = imageDe(cartes[premiere], p);
            if (seconde >= 0) p = imageDe(cartes[seconde], p);
        }
        return r;
    }
    // ASSERT_EQ on the sizes returns from this helper before the loop can read past the shorter
    // vector; each vertex failure reports its index.
    static void egaux(const std::vector<PointPlan>& a, const std::vector<PointPlan>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_DOUBLE_EQ(a[k].x, b[k].x) << "sommet " << k;
            EXPECT_DOUBLE_EQ(a[k].y, b[k].y) << "sommet " << k;
        }
    }
};

// Depth 1 gives one closed blue polygon per map, in map order, each the contour under that single
// map.
TEST_F(ContoursRecursifs, NiveauxUnEtDeuxAppliquentLaPremiereCarteChoisieDAbord) {
    choisirIfs(traceur, TROIS_CARTES);

    tracer(1);
    ASSERT_EQ(traceur.polygones.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& p = traceur.polygones[i];
        EXPECT_EQ(p.couleur, Couleurs::BLEU);
        EXPECT_TRUE(p.fermer);
        egaux(p.points, attendu(i));
    }

    // Cleared so the nine depth-2 polygons are counted and indexed on their own.
    traceur.polygones.clear();
    tracer(2);
    ASSERT_EQ(traceur.polygones.size(), 9u);
    // Sequence (i1, i2) is drawn at 3 * i1 + i2 as T_i2(T_i1(C)): the
    // second is T1(T0(C)), the fourth T0(T1(C)).
    for (int i1 = 0; i1 < 3; ++i1)
        for (int i2 = 0; i2 < 3; ++i2) egaux(traceur.polygones[3 * i1 + i2].points, attendu(i1, i2));
    // The current map number is checked as 2, the highest index among three maps.
    EXPECT_EQ(traceur.ifsCourant().num, 2);
}

TEST_F(ContoursRecursifs, NiveauTroisQuatreCartesDessineSoixanteQuatreQuadrilateres) {
    choisirIfs(traceur, QUATRE_CARTES);
    // dessiner is set so the 64 polygons are also rasterised, and the screen range is set to the
    // surface so pixels land on it.
    traceur.dessiner = true;
    traceur.zoom.definirEcran(0, surface.ecran.largeur, 0, surface.ecran.hauteur);
    tracer(3);

    ASSERT_EQ(traceur.polygones.size(), 64u);
    int cotes = 0;
    for (const auto& p : traceur.polygones) {
        EXPECT_EQ(p.points.size(), 4u);
        EXPECT_TRUE(p.fermer);
        cotes += static_cast<int>(p.points.size());  // closed: one side per vertex
    }
    // 64 closed quadrilaterals × 4 sides = 256.
    EXPECT_EQ(cotes, 256);
    // Checked as 3, the highest map index among four maps.
    EXPECT_EQ(traceur.ifsCourant().num, 3);

    int bleus = 0;
    for (int y = 0; y < surface.ecran.hauteur; ++y)
        for (int x = 0; x < surface.ecran.largeur; ++x) {
            const std::uint32_t px = surface.pixel(x, y);
            // A pixel is either untouched (0) or carries the blue value with its top byte set to
            // FF; no other colour may appear.
            EXPECT_TRUE(px == 0u || px == 0xFF0000FFu) << std::hex << px;
            bleus += px != 0u;
        }
    EXPECT_GT(bleus, 0);
}

// A depth of 0 or below is not recursed into: the contour itself is drawn once, blue and closed,
// with no map applied.
TEST_F(ContoursRecursifs, NiveauNulOuNegatifDessineLeContourLuiMeme) {
    choisirIfs(traceur, TROIS_CARTES);
    for (int niveau : {0, -1, -7}) {
        traceur.polygones.clear();
        tracer(niveau);
        ASSERT_EQ(traceur.polygones.size(), 1u) << niveau;
        EXPECT_EQ(traceur.polygones[0].couleur, Couleurs::BLEU);
        EXPECT_TRUE(traceur.polygones[0].fermer);
        egaux(traceur.polygones[0].points, contour());
    }
}

TEST_F(ContoursRecursifs, SansCarteOuSansCoteRienNEstDessine) {
    choisirIfs(traceur, TROIS_CARTES);
    // A single vertex makes no side, so depth 2 draws nothing.
    traceur.contour.nbPoints = 1;
    tracer(2);
    EXPECT_TRUE(traceur.polygones.empty());
    EXPECT_EQ(traceur.ifsCourant().num, 2);

    traceur.contour.nbPoints = 4;
    // Replaces the current system with one holding no maps; even a four-vertex contour then yields
    // no polygon.
    traceur.fractales.ifs[traceur.fractales.numFractale] = std::make_unique<Transformations>(nullptr, 0);
    tracer(2);
    EXPECT_TRUE(traceur.polygones.empty());
}

TEST_F(ContoursRecursifs, ProgressionEtAnnulation) {
    choisirIfs(traceur, QUATRE_CARTES);
    ProgressionEssai suivi;
    traceur.progression = &suivi;
    // 4^8 = 65 536 polygons, enough to produce many progress reports.
    tracer(8);  // 65 536 polygons
    EXPECT_EQ(traceur.polygones.size(), 65536u);
    EXPECT_EQ(suivi.commencers, 1);
    EXPECT_EQ(suivi.terminers, 1);
    EXPECT_GT(suivi.avancers, 10);
    EXPECT_TRUE(suivi.faitCroissant);
    // The announced total equals the final polygon count, and the deepest level reported is the
    // requested 8.
    EXPECT_EQ(suivi.dernierTotal, 65536.0);
    EXPECT_EQ(suivi.profondeurMax, 8);

    ProgressionEssai annulant;
    // The third call to advance answers cancel; drawing must stop right there.
    annulant.annulerAuAppel = 3;
    traceur.progression = &annulant;
    traceur.polygones.clear();
    // num is reset to 0 so the check below shows that the cancelled run sets it again.
    traceur.ifsCourant().num = 0;
    tracer(8);
    EXPECT_EQ(annulant.avancers, 3);
    EXPECT_EQ(annulant.terminers, 1);
    // Stopped at once: what was drawn is what was reported, a small part.
    EXPECT_EQ(static_cast<double>(traceur.polygones.size()), annulant.dernierFait);
    EXPECT_GT(traceur.polygones.size(), 0u);
    // At most 6 553 polygons, one tenth of a full run.
    EXPECT_LT(traceur.polygones.size(), 65536u / 10);
    EXPECT_EQ(traceur.ifsCourant().num, 3);
}

}  // namespace
