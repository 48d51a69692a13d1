// Contour tracing by parallelograms: leaves and their order, the leaf test,
// the depth bound for maps that do not shrink, progress and cancel.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "TraceurEnregistreur.h"
#include "model/EnregistreurMessages.h"
#include "raster/SurfaceGardee.h"
#include "raster/Couleurs.h"

namespace {

// A map p -> s * p + o, as the tests compose it.
struct Similitude {
    double s, ox, oy;
};

class ContoursParallelogrammes : public ::testing::Test {
protected:
    TraceurEnregistreur traceur;
    SurfaceGardee surface{160, 120};

    void tracer(float tailleMin) { traceur.tracerContours2(surface.ecran, tailleMin); }

    // The polygons the descent must draw for similitudes, in order, each with
    // its depth: a node M ends when 60 * scale(M) <= tailleMin, else its
    // children are M o T0, M o T1, ...; a leaf M draws M(C).
    std::vector<std::pair<std::vector<PointPlan>, int>> oracle(const std::vector<Similitude>& cartes,
                                                              float tailleMin) {
        std::vector<std::pair<std::vector<PointPlan>, int>> r;
        const PointPlan* c = traceur.contour.points.get();
        const int n = traceur.contour.nbPoints;
        std::function<void(Similitude, int)> visiter = [&](Similitude m, int profondeur) {
            if (static_cast<float>(60.0 * m.s) <= tailleMin) {
                std::vector<PointPlan> p;
                for (int k = 0; k < n; ++k) p.emplace_back(m.s * c[k].x + m.ox, m.s * c[k].y + m.oy);
                r.emplace_back(p, profondeur);
                return;
            }
            for (const Similitude& t : cartes)
                visiter({m.s * t.s, m.s * t.ox + m.ox, m.s * t.oy + m.oy}, profondeur + 1);
        };
        visiter({1.0, 0.0, 0.0}, 0);
        return r;
    }

    void choisir(const std::vector<Similitude>& cartes) {
        std::vector<double> table;
        for (const Similitude& t : cartes) {
            const auto c = similitude(t.s, t.ox, t.oy);
            table.insert(table.end(), c.begin(), c.end());
        }
        choisirIfs(traceur, table);
    }

    static void proches(const std::vector<PointPlan>& a, const std::vector<PointPlan>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_NEAR(a[k].x, b[k].x, 1e-9) << "sommet " << k;
            EXPECT_NEAR(a[k].y, b[k].y, 1e-9) << "sommet " << k;
        }
    }
};

TEST_F(ContoursParallelogrammes, MoinsDeTroisSommetsNeDessineRienEtNeDitRien) {
    EnregistreurMessages messages;
    ProgressionEssai suivi;
    traceur.progression = &suivi;
    traceur.contour.nbPoints = 2;
    tracer(5.5f);
    EXPECT_TRUE(traceur.polygones.empty());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(suivi.commencers, 0);
}

TEST_F(ContoursParallelogrammes, UneTailleEgaleATailleMinEstUneFeuille) {
    // P0, the window (-10, 10, -2, 13), has size exactly 60.
    const std::vector<Similitude> cartes = {{0.5, -5, 0}, {0.5, 5, 0}, {0.5, 0, 6}};
    const struct {
        float tailleMin;
        std::size_t polygones;
    } cas[] = {{60.0f, 1}, {100.0f, 1}, {std::nextafter(60.0f, 0.0f), 3}};
    for (const auto& c : cas) {
        choisir(cartes);
        traceur.polygones.clear();
        tracer(c.tailleMin);
        ASSERT_EQ(traceur.polygones.size(), c.polygones) << c.tailleMin;
        if (c.polygones == 1) {
            const auto& p = traceur.polygones[0];
            EXPECT_EQ(p.couleur, Couleurs::BLEU);
            EXPECT_TRUE(p.fermer);
            const std::vector<PointPlan> contour(traceur.contour.points.get(),
                                                 traceur.contour.points.get() + 4);
            proches(p.points, contour);
        }
    }
}

TEST_F(ContoursParallelogrammes, TroisCartesDeMoitieDonnentQuatreVingtUnPolygones) {
    const std::vector<Similitude> cartes = {{0.5, -5, 0}, {0.5, 5, 0}, {0.5, 0, 6}};
    choisir(cartes);
    traceur.ifsCourant().num = 0;
    tracer(5.5f);

    ASSERT_EQ(traceur.polygones.size(), 81u);
    const auto attendu = oracle(cartes, 5.5f);
    ASSERT_EQ(attendu.size(), 81u);
    for (const auto& [points, profondeur] : attendu) EXPECT_EQ(profondeur, 4);
    // First: map 0 four times; last: map 2 four times.
    proches(traceur.polygones.front().points, attendu.front().first);
    proches(traceur.polygones.back().points, attendu.back().first);
    for (const auto& p : traceur.polygones) {
        EXPECT_EQ(p.couleur, Couleurs::BLEU);
        EXPECT_TRUE(p.fermer);
    }

    // Afterwards: num at the last map, the view fitted, the run's storage gone.
    EXPECT_EQ(traceur.ifsCourant().num, 2);
    EXPECT_EQ(traceur.nbImages, 3);
    EXPECT_EQ(traceur.zoom.largeurEcran, 160.0);
    EXPECT_EQ(traceur.zoom.hauteurEcran, 120.0);
    EXPECT_TRUE(traceur.imagesParallelogramme.empty());
    EXPECT_TRUE(traceur.contourImage.empty());
}

TEST_F(ContoursParallelogrammes, BranchesDeProfondeursDifferentesDansLOrdreDeLaDescente) {
    // Map 0 halves, map 1 scales by 0.9: branches end between depths 4 and 23.
    const std::vector<Similitude> cartes = {{0.5, 3, 1}, {0.9, -1, 2}};
    choisir(cartes);
    tracer(5.5f);

    const auto attendu = oracle(cartes, 5.5f);
    ASSERT_EQ(attendu.size(), 412u);
    EXPECT_EQ(attendu.front().second, 4);
    EXPECT_EQ(attendu.back().second, 23);
    ASSERT_EQ(traceur.polygones.size(), 412u);
    for (std::size_t i = 0; i < attendu.size(); ++i) {
        SCOPED_TRACE(i);
        proches(traceur.polygones[i].points, attendu[i].first);
    }
}

TEST_F(ContoursParallelogrammes, LaPremiereCarteChoisieEstAppliqueeEnDernier) {
    // Two halving maps that do not commute; 60 > 20 >= 15: leaves at depth 2.
    const std::vector<Similitude> cartes = {{0.5, 1, 0}, {0.5, 0, 4}};
    choisir(cartes);
    const Transfo t0 = traceur.ifsCourant().transfos[0];
    const Transfo t1 = traceur.ifsCourant().transfos[1];
    auto image = [](const Transfo& t, PointPlan p) {
        return PointPlan((t.a * p.x + t.b * p.y) + t.e, (t.c * p.x + t.d * p.y) + t.f);
    };
    std::vector<PointPlan> t0t1, t1t0;
    for (int k = 0; k < 4; ++k) {
        t0t1.push_back(image(t0, image(t1, traceur.contour.points[k])));
        t1t0.push_back(image(t1, image(t0, traceur.contour.points[k])));
    }

    tracer(20.0f);
    ASSERT_EQ(traceur.polygones.size(), 4u);
    proches(traceur.polygones[1].points, t0t1);  // path (0, 1)

    traceur.polygones.clear();
    traceur.tracerContours(surface.ecran, traceur.contour.points.get(), 4, 2);
    ASSERT_EQ(traceur.polygones.size(), 4u);
    proches(traceur.polygones[1].points, t1t0);  // the other method's (0, 1)
}

TEST_F(ContoursParallelogrammes, QuatreCartesLaissentLaCarteCouranteATrois) {
    choisir({{0.5, 0, 0}, {0.5, 1, 0}, {0.5, 0, 1}, {0.5, 1, 1}});
    traceur.ifsCourant().num = 1;
    tracer(7.5f);
    EXPECT_EQ(traceur.polygones.size(), 64u);
    EXPECT_EQ(traceur.ifsCourant().num, 3);
}

TEST_F(ContoursParallelogrammes, UneCarteQuiNeRetrecitPasSArreteALaBorne) {
    // At depth 256 the parallelogram is drawn as if small: the polygon is the
    // contour under the map applied 256 times. Sizes that overflow end too,
    // and a map that shrinks slowly is not cut short.
    const struct {
        const char* nom;
        std::vector<double> carte;
        bool verifier;
        double echelle, decalage;  // expected: echelle * C + (decalage, 0)
    } cas[] = {
        {"double", similitude(2.0, 0, 0), true, std::ldexp(1.0, 256), 0.0},
        {"translation", similitude(1.0, 20.0, 0), true, 1.0, 256.0 * 20.0},
        {"debordement", similitude(1e300, 0, 0), false, 0.0, 0.0},
        // Shrinks slowly: ends on its own at depth 79 (60 * 0.97^79 = 5.41).
        {"lente", similitude(0.97, 0, 0), true, std::pow(0.97, 79), 0.0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TraceurEnregistreur t;
        t.dessiner = true;  // the real primitive must cope with what it gets
        choisirIfs(t, c.carte);
        t.tracerContours2(surface.ecran, 5.5f);
        ASSERT_EQ(t.polygones.size(), 1u);
        if (c.verifier)
            for (int k = 0; k < 4; ++k) {
                const double x = c.echelle * t.contour.points[k].x + c.decalage;
                const double y = c.echelle * t.contour.points[k].y;
                EXPECT_NEAR(t.polygones[0].points[k].x, x, 1e-12 * std::abs(x));
                EXPECT_NEAR(t.polygones[0].points[k].y, y, 1e-12 * std::abs(y));
            }
    }
}

TEST_F(ContoursParallelogrammes, ProgressionEtAnnulation) {
    const std::vector<Similitude> cartes = {{0.5, -5, 0}, {0.5, 5, 0}, {0.5, 0, 6}};
    choisir(cartes);
    ProgressionEssai suivi;
    traceur.progression = &suivi;
    tracer(1.0f);  // 3^6 = 729 leaves at depth 6
    EXPECT_EQ(traceur.polygones.size(), 729u);
    EXPECT_EQ(suivi.commencers, 1);
    EXPECT_EQ(suivi.terminers, 1);
    EXPECT_GT(suivi.avancers, 0);
    EXPECT_EQ(suivi.dernierTotal, 0.0);  // unknown
    EXPECT_EQ(suivi.profondeurMax, 6);
    EXPECT_TRUE(suivi.faitCroissant);

    // About 43 million leaves: only a cancel ends this in a test's time.
    ProgressionEssai annulant;
    annulant.annulerAuAppel = 2;
    traceur.progression = &annulant;
    traceur.polygones.clear();
    tracer(0.001f);
    EXPECT_EQ(annulant.avancers, 2);
    EXPECT_EQ(annulant.terminers, 1);
    EXPECT_EQ(static_cast<double>(traceur.polygones.size()), annulant.dernierFait);
    EXPECT_GT(traceur.polygones.size(), 0u);
    EXPECT_EQ(traceur.ifsCourant().num, 2);
    EXPECT_TRUE(traceur.imagesParallelogramme.empty());
    EXPECT_TRUE(traceur.contourImage.empty());
}

}  // namespace
