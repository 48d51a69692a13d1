// The drawing window's chaos game for a 3D entry: unturned, an entry whose
// z feeds neither x nor y lights the pixels of its planar parts; a turned
// view draws another picture and Home brings the first back; tools for
// plane maps draw nothing.

#include <gtest/gtest.h>

#include <memory>

#include "engine/TraceurIFS.h"
#include "model/Hasard.h"
#include "raster/SurfaceGardee.h"

namespace {

Transfo3D transfo(std::initializer_list<double> m, std::initializer_list<double> t, double p) {
    Transfo3D r;
    std::copy(m.begin(), m.end(), r.m);
    std::copy(t.begin(), t.end(), r.t);
    r.p = p;
    return r;
}

// Adds the entry (3D, or its planar parts) with a window and shows it.
void montrer(TraceurIFS& t, const std::vector<Transfo3D>& ts, bool enEspace) {
    auto ifs = std::make_unique<Transformations>(partiesPlanes(ts));
    if (enEspace) ifs->transfos3D = ts;
    t.fractales.ajouter(std::move(ifs), enEspace ? "espace" : "plan", -0.2, 1.2, -0.2, 1.2);
    t.choisirFractale(t.fractales.nbFractales - 1);
}

std::vector<Transfo3D> pyramide() {
    return {transfo({.5, 0, 0, 0, .5, 0, .3, .2, .5}, {0, 0, 0}, .33),
            transfo({.5, 0, 0, 0, .5, 0, -.1, 0, .5}, {.5, 0, .5}, .33),
            transfo({.5, 0, 0, 0, .5, 0, 0, .4, .5}, {.25, .5, 1}, .34)};
}

TEST(TraceurEspace, SansRotationCommeLesPartiesPlanes) {
    TraceurIFS plan, espace;
    montrer(plan, pyramide(), false);
    montrer(espace, pyramide(), true);
    EXPECT_TRUE(espace.entree3D());
    SurfaceGardee s1(160, 120), s2(160, 120);
    Hasard::recommencer();
    plan.repartirDeLOrigine();
    for (int k = 0; k < 20; ++k) plan.etape(s1.ecran);
    Hasard::recommencer();
    espace.repartirDeLOrigine();
    for (int k = 0; k < 20; ++k) espace.etape(s2.ecran);
    EXPECT_GT(s1.ecrits().size(), 500u);
    EXPECT_EQ(s1.ecrits(), s2.ecrits());
}

TEST(TraceurEspace, TournerPuisRevenirDeFace) {
    TraceurIFS t;
    montrer(t, pyramide(), true);
    auto dessiner = [&] {
        SurfaceGardee s(160, 120);
        Hasard::recommencer();
        t.repartirDeLOrigine();
        for (int k = 0; k < 20; ++k) t.etape(s.ecran);
        return s.ecrits();
    };
    const auto deFace = dessiner();
    t.tournerVue(Rotation::depuisAngles(0, 60, 0));
    EXPECT_TRUE(t.aEffacer);
    const auto tournee = dessiner();
    EXPECT_NE(tournee, deFace);
    EXPECT_GT(tournee.size(), 300u);  // still in the window
    t.vueDeFace();
    EXPECT_EQ(dessiner(), deFace);
    // Choosing the entry again forgets the rotation too.
    t.tournerVue(Rotation::depuisAngles(45, 0, 0));
    t.choisirFractale(t.fractales.numFractale);
    EXPECT_TRUE(t.rotationVue.estIdentite());
}

TEST(TraceurEspace, OutilsDuPlanSansEffet) {
    TraceurIFS t;
    montrer(t, pyramide(), true);
    t.pointsActifs = false;
    t.precision = 3;
    t.aTracerContours = t.aTracerContours2 = t.aTracerContour0 = t.aTracerPoignees = true;
    t.tailleMin = 1;
    SurfaceGardee s(160, 120);
    t.etape(s.ecran);
    EXPECT_TRUE(s.ecrits().empty());
    EXPECT_FALSE(t.aTracerContours || t.aTracerContours2 || t.aTracerContour0 || t.aTracerPoignees);
}

}  // namespace
