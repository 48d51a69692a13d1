// The transform editor: the reference box, the handles, the refit in single
// precision with its guards, and the handle drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/TraceurIFS.h"
#include "model/EnregistreurMessages.h"
#include "raster/Couleurs.h"
#include "raster/SurfaceGardee.h"

namespace {

// The seven fields in order, so whole maps compare exactly with EXPECT_EQ on vectors.
std::vector<double> coefficients(const Transfo& t) { return {t.a, t.b, t.c, t.d, t.e, t.f, t.p}; }

// Exact equality: the tests expect bit-identical coordinates, not near ones.
void expectPoint(const PointPlan& p, double x, double y) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

// Resets the count before reserving, so the contour holds exactly the given vertices, including
// none.
void definirContour(TraceurIFS& t, const std::vector<PointPlan>& sommets) {
    t.contour.nbPoints = 0;
    t.contour.reserver(static_cast<int>(sommets.size()));
    for (const PointPlan& p : sommets) t.contour.points[t.contour.nbPoints++] = p;
}

// The map being edited is chosen by numTransfo, which can differ from the system's num.
Transfo& transfoEditee(TraceurIFS& t) { return t.ifsCourant().transfos[t.numTransfo]; }

}  // namespace

// The default contour spans (−10,−2) to (10,13), so the reference corners are lower-left,
// lower-right and upper-left of that box.
TEST(EditeurTransfo, ReferenceDuContourDeDepartEtPoignees) {
    EnregistreurMessages messages;
    TraceurIFS t;
    t.pointsActifs = false;
    t.aEffacer = false;
    // Set beforehand to show that entering edit mode clears the grabbed vertex to −1.
    t.sommetSaisi = 2;
    t.editerTransfo(1);

    const auto& r = t.parallelogrammeReference.sommets;
    expectPoint(r[0], -10, -2);
    expectPoint(r[1], 10, -2);
    expectPoint(r[2], -10, 13);
    EXPECT_TRUE(t.modeEdition && t.aTracerPoignees);
    EXPECT_EQ(t.sommetSaisi, -1);
    EXPECT_EQ(t.numTransfo, 1);
    EXPECT_EQ(t.ifsCourant().num, 1);
    // Each handle is the image of its reference corner under the current system, whose num
    // editerTransfo has just set to 1.
    for (int i = 0; i < 3; ++i) {
        const PointPlan h = t.ifsCourant().image(r[i]);
        expectPoint(t.poignees.sommets[i], h.x, h.y);
    }
    // First entry: the handles appear over the current picture.
    EXPECT_FALSE(t.pointsActifs || t.aEffacer);
    // A second call while already editing turns point plotting and clearing back on.
    t.editerTransfo(0);
    EXPECT_TRUE(t.pointsActifs && t.aEffacer);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(EditeurTransfo, BoiteEnglobante) {
    struct Cas {
        std::vector<PointPlan> contour;
        PointPlan lo, hi;
    };
    // The box starts inside out at (M, M)..(−M, −M), and each vertex only widens it: {2e6, 3e6}
    // gives lo.x = min(M, 2e6, 3e6) = M and hi.x = 3e6.
    const double M = 1000000;
    // With the NaN case, every comparison fails, so x comes only from (1, NaN) and y only from
    // (NaN, 2), giving the box (1,2)..(1,2).
    const std::vector<Cas> cas = {
        {{}, {M, M}, {-M, -M}},  // inside out
        {{{2e6, 5}, {3e6, 7}}, {M, 5}, {3e6, 7}},
        {{{-5, -2e6}, {4, -3e6}}, {-5, -3e6}, {4, -M}},
        {{{1, 1}, {-2, 8}, {6, -3}, {0, 0}}, {-2, -3}, {6, 8}},
        {{{std::nan(""), 2}, {1, std::nan("")}}, {1, 2}, {1, 2}},  // NaN fails every test
    };
    for (const Cas& c : cas) {
        TraceurIFS t;
        definirContour(t, c.contour);
        t.editerTransfo(0);
        const auto& r = t.parallelogrammeReference.sommets;
        // The parallelogram is lo, then (hi.x, lo.y), then (lo.x, hi.y).
        expectPoint(r[0], c.lo.x, c.lo.y);
        expectPoint(r[1], c.hi.x, c.lo.y);
        expectPoint(r[2], c.lo.x, c.hi.y);
    }
}

TEST(EditeurTransfo, ExempleEnSimplePrecision) {
    TraceurIFS t;
    t.editerTransfo(1);
    const double p = transfoEditee(t).p;
    // Reference side 3 onto handle side 1 gives a scale of 1/3, stored as the float nearest 1/3,
    // hence 0.3333333432674408; the weight p stays as it was.
    t.parallelogrammeReference.sommets = {PointPlan(0, 0), PointPlan(3, 0), PointPlan(0, 3)};
    t.poignees.sommets = {PointPlan(0, 0), PointPlan(1, 0), PointPlan(0, 1)};
    // num is moved off numTransfo to show that the refit writes the edited map and leaves num
    // alone.
    const int num = t.ifsCourant().num = 0;
    t.ajusterTransfo();
    EXPECT_EQ(coefficients(transfoEditee(t)),
              std::vector<double>({0.3333333432674408, 0, 0, 0.3333333432674408, 0, 0, p}));
    EXPECT_EQ(t.ifsCourant().num, num);
}

TEST(EditeurTransfo, LaTransfoEnvoieChaqueCoinSurSaPoignee) {
    struct Cas {
        std::vector<PointPlan> contour;
        std::vector<PointPlan> poignees;
    };
    // The cases cover an inside-out empty box, two coinciding handles, and a tiny box sent to
    // large handles.
    const std::vector<Cas> cas = {
        {{}, {{0, 0}, {1, 0}, {0, 1}}},  // the inside-out box still solves
        {{{-10, -2}, {10, -2}, {10, 13}, {-10, 13}}, {{1.5, 2.25}, {7.1, 3.3}, {0.2, 9.9}}},
        {{{-10, -2}, {10, -2}, {10, 13}, {-10, 13}}, {{-3, 4}, {-3, 4}, {5, -6}}},
        {{{0.1, 0.2}, {0.4, 0.9}}, {{100, 200}, {-50, 210}, {120, -30}}},
    };
    for (const Cas& c : cas) {
        TraceurIFS t;
        definirContour(t, c.contour);
        t.editerTransfo(1);
        const std::vector<Transfo> avant = t.ifsCourant().transfos;
        for (int i = 0; i < 3; ++i) t.poignees.sommets[i] = c.poignees[i];
        t.ajusterTransfo();

        const Transfo& m = transfoEditee(t);
        // Every refitted coefficient is exactly a float value.
        for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) EXPECT_EQ(v, static_cast<float>(v));
        // The weight and the other map stay as they were.
        EXPECT_EQ(m.p, avant[1].p);
        EXPECT_EQ(coefficients(t.ifsCourant().transfos[0]), coefficients(avant[0]));
        // Each coefficient is a float: allow a few float steps of each term.
        for (int i = 0; i < 3; ++i) {
            const PointPlan& r = t.parallelogrammeReference.sommets[i];
            const PointPlan h = t.ifsCourant().image(r);
            // 4e-7 is a few float epsilons (about 1.2e-7 each), scaled by the size of each term
            // plus 1 so that small values still get a floor.
            const double tx = std::fabs(m.a * r.x) + std::fabs(m.b * r.y) + std::fabs(m.e) + 1;
            const double ty = std::fabs(m.c * r.x) + std::fabs(m.d * r.y) + std::fabs(m.f) + 1;
            EXPECT_NEAR(h.x, c.poignees[i].x, 4e-7 * tx) << i;
            EXPECT_NEAR(h.y, c.poignees[i].y, 4e-7 * ty) << i;
        }
    }
}

TEST(EditeurTransfo, BoiteDegenereeOuPoigneeNonFinie) {
    EnregistreurMessages messages;
    // One vertex: three coinciding handles, and the map never changes.
    TraceurIFS t;
    definirContour(t, {{2, 3}});
    t.editerTransfo(0);
    // A single vertex gives a box of zero size, so all three handles coincide.
    expectPoint(t.poignees.sommets[1], t.poignees.sommets[0].x, t.poignees.sommets[0].y);
    const std::vector<double> avant = coefficients(transfoEditee(t));
    t.poignees.sommets[1] = PointPlan(5, 5);
    t.ajusterTransfo();
    // With zero width or height no map can be solved, so the coefficients stay as they were.
    EXPECT_EQ(coefficients(transfoEditee(t)), avant);
    // A vertical line of vertices: width zero.
    definirContour(t, {{2, 3}, {2, 8}});
    t.editerTransfo(0);
    t.poignees.sommets[2] = PointPlan(-5, 5);
    t.ajusterTransfo();
    EXPECT_EQ(coefficients(transfoEditee(t)), avant);
    // These degenerate boxes are rejected without a message.
    EXPECT_TRUE(messages.messages.empty());

    // A handle at infinity: the x block would not be finite and stays; the
    // y block is refitted.
    TraceurIFS u;
    u.editerTransfo(0);
    const Transfo x0 = transfoEditee(u);
    // Handle 1 is at x = +∞, while handle 2 moves up by 1 so the y block has a real change to fit.
    u.poignees.sommets[1].x = std::numeric_limits<double>::infinity();
    u.poignees.sommets[2].y += 1;
    u.ajusterTransfo();
    const Transfo& m = transfoEditee(u);
    EXPECT_EQ(std::vector<double>({m.a, m.b, m.e}), std::vector<double>({x0.a, x0.b, x0.e}));
    EXPECT_NE(m.d, x0.d);
    EXPECT_TRUE(std::isfinite(m.c) && std::isfinite(m.d) && std::isfinite(m.f));
}

// The default system has two maps, so index 5 is out of range: one message, yet edit mode is on
// and numTransfo keeps 5.
TEST(EditeurTransfo, IndiceHorsLimites) {
    EnregistreurMessages messages;
    TraceurIFS t;  // crystal, two maps
    t.ifsCourant().num = 1;
    t.editerTransfo(5);
    EXPECT_EQ(messages.messages, EnregistreurMessages::fois(1, MESSAGE_NUM, TITRE_TRANSFORMATIONS));
    EXPECT_TRUE(t.modeEdition);
    EXPECT_EQ(t.numTransfo, 5);
    EXPECT_EQ(t.ifsCourant().num, 1);
    // The handles are placed from the current system's map, since map 5 does not exist.
    const PointPlan h = t.ifsCourant().image(t.parallelogrammeReference.sommets[2]);
    expectPoint(t.poignees.sommets[2], h.x, h.y);

    const std::vector<Transfo> avant = t.ifsCourant().transfos;
    t.poignees.sommets[1] = PointPlan(0, 0);
    // Each refit with the bad index adds a message and changes nothing: 1 + 2 = 3 in total.
    t.ajusterTransfo();
    t.ajusterTransfo();
    EXPECT_EQ(messages.messages, EnregistreurMessages::fois(3, MESSAGE_NUM, TITRE_TRANSFORMATIONS));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(coefficients(t.ifsCourant().transfos[i]), coefficients(avant[i]));

    // A negative index is refused too, adding the fourth message.
    t.numTransfo = -1;
    t.ajusterTransfo();
    EXPECT_EQ(messages.messages.size(), 4u);
}

TEST(EditeurTransfo, TracerPoignees) {
    TraceurIFS t;
    t.zoom.inverserY = false;
    // World and screen both span 100×80 with no flip, so handle coordinates are pixels.
    t.zoom.definirMonde(0, 100, 0, 80);
    t.zoom.definirEcran(0, 100, 0, 80);
    // Handle 0 at (20.7, 30.2) is drawn from pixel (20, 30).
    t.poignees.sommets = {PointPlan(20.7, 30.2), PointPlan(60, 30), PointPlan(20, 70)};
    SurfaceGardee s(100, 80);
    t.tracerPoignees(s.ecran);
    // Masks off the top byte, so colours compare with the plain Couleurs values.
    const auto couleur = [&](int x, int y) { return s.pixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(couleur(40, 30), Couleurs::JAUNE);  // side 0-1
    EXPECT_EQ(couleur(20, 50), Couleurs::JAUNE);  // side 0-2
    EXPECT_EQ(couleur(40, 50), 0u);               // no side 1-2
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{15, 30}, {55, 25}, {25, 75}})
        EXPECT_EQ(couleur(x, y), Couleurs::VERT) << x << "," << y;  // the markers' left sides
    EXPECT_TRUE(s.gardeIntacte());

    // Handles far away or not numbers: nothing out of the surface, and the
    // sides that can be placed are still drawn.
    s.effacer();
    // Handle 1 is far away and handle 2 is NaN: side 0-1 is clipped to the surface, and side 0-2
    // is dropped.
    t.poignees.sommets = {PointPlan(20, 30), PointPlan(1e300, 30), PointPlan(std::nan(""), 5)};
    t.tracerPoignees(s.ecran);
    EXPECT_EQ(couleur(90, 30), Couleurs::JAUNE);  // side 0-1 cut at the surface's edge
    EXPECT_EQ(couleur(20, 20), 0u);               // side 0-2 dropped
    EXPECT_TRUE(s.gardeIntacte());
    // A handle beyond the int range must not write outside the surface, and side 0-1 is still
    // drawn.
    t.poignees.sommets = {PointPlan(20, 30), PointPlan(60, 30), PointPlan(3e9, -4e9)};
    t.tracerPoignees(s.ecran);
    EXPECT_EQ(couleur(40, 30), Couleurs::JAUNE);
    EXPECT_TRUE(s.gardeIntacte());
}
