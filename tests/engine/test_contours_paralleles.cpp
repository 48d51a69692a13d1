// Both contour tracings on several threads: the same pixels and the same
// state after the run as on one thread, for every built-in fractal; a
// cancelled run keeps only pixels of the full one. And the bounds of
// "Tracer contours2": compositions that never shrink are refused before
// drawing, a run stops at its budget of polygons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TraceurEnregistreur.h"
#include "engine/TraceurIFS.h"
#include "model/EnregistreurMessages.h"
#include "raster/SurfaceGardee.h"

namespace {

constexpr int L = 320, H = 240;
constexpr int FERN = 10;

struct Resultat {
    std::vector<std::uint32_t> pixels;
    int num = 0;
    double polygones = 0;
    std::vector<PointPlan> reference;  // rvpReference's stored points
    int nbImages = 0;
};

// One run of a tracing on fractal f with n threads.
template <class Trace>
Resultat tracer(int f, int fils, Trace trace, Progression* suivi = nullptr) {
    TraceurIFS t;
    t.filsContours = fils;
    t.progression = suivi;
    t.choisirFractale(f);
    SurfaceGardee s(L, H);
    t.zoom.definirEcran(0, L, 0, H);
    trace(t, s.ecran);
    Resultat r;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < L; ++x) r.pixels.push_back(s.pixel(x, y));
    EXPECT_TRUE(s.gardeIntacte());
    r.num = t.ifsCourant().num;
    r.polygones = t.polygonesTraces();
    r.reference.assign(t.rvpReference.points.begin(), t.rvpReference.points.begin() + t.rvpReference.nbPoints);
    r.nbImages = t.nbImages;
    return r;
}

void memes(const Resultat& a, const Resultat& b) {
    EXPECT_TRUE(a.pixels == b.pixels);
    EXPECT_EQ(a.num, b.num);
    EXPECT_EQ(a.polygones, b.polygones);
    EXPECT_EQ(a.nbImages, b.nbImages);
    ASSERT_EQ(a.reference.size(), b.reference.size());
    for (std::size_t k = 0; k < a.reference.size(); ++k) {
        EXPECT_EQ(a.reference[k].x, b.reference[k].x);
        EXPECT_EQ(a.reference[k].y, b.reference[k].y);
    }
}

// The deepest level whose m^P polygons stay near plafond.
int niveauPour(int m, double plafond) {
    int p = 1;
    while (std::pow(m, p + 1) <= plafond) ++p;
    return p;
}

TEST(ContoursParalleles, MemesPixelsEtMemeEtatPourChaqueFractale) {
    const TraceurIFS bibliotheque;
    for (int f = 0; f < bibliotheque.fractales.nbFractales; ++f) {
        const int m = bibliotheque.fractales.ifs[static_cast<std::size_t>(f)]->nb;
        SCOPED_TRACE(bibliotheque.fractales.noms[static_cast<std::size_t>(f)]);
        for (const int niveau : {2, niveauPour(m, 5000)}) {
            SCOPED_TRACE(niveau);
            auto contours = [niveau](TraceurIFS& t, Ecran& e) {
                t.tracerContours(e, t.contour.points.get(), t.contour.nbPoints, niveau);
            };
            const Resultat un = tracer(f, 1, contours);
            memes(un, tracer(f, 2, contours));
            if (niveau == 2) memes(un, tracer(f, 3, contours));  // more threads than tasks
        }
        for (const float taille : {5.5f, 2.0f}) {
            SCOPED_TRACE(taille);
            auto contours2 = [taille](TraceurIFS& t, Ecran& e) { t.tracerContours2(e, taille); };
            const Resultat un = tracer(f, 1, contours2);
            memes(un, tracer(f, 2, contours2));
            if (taille > 5.0f) memes(un, tracer(f, 3, contours2));
        }
    }
}

TEST(ContoursParalleles, UnTraceAnnuleNeGardeQueDesPixelsDuTraceComplet) {
    auto contours = [](TraceurIFS& t, Ecran& e) {
        t.tracerContours(e, t.contour.points.get(), t.contour.nbPoints, 9);
    };
    auto contours2 = [](TraceurIFS& t, Ecran& e) { t.tracerContours2(e, 0.3f); };
    for (const auto& [nom, trace] : {std::pair<const char*, std::function<void(TraceurIFS&, Ecran&)>>{"contours", contours},
                                     {"contours2", contours2}}) {
        SCOPED_TRACE(nom);
        const Resultat complet = tracer(FERN, 2, trace);
        ProgressionEssai annulant;
        annulant.annulerAuAppel = 1;
        const Resultat partiel = tracer(FERN, 2, trace, &annulant);
        EXPECT_EQ(annulant.terminers, 1);
        EXPECT_EQ(partiel.num, complet.num);
        EXPECT_LE(partiel.polygones, complet.polygones);
        for (std::size_t i = 0; i < complet.pixels.size(); ++i)
            if (partiel.pixels[i] != 0) {
                ASSERT_EQ(partiel.pixels[i], complet.pixels[i]) << i;
            }
    }
}

// The progress window may repaint the surface at every report: the other
// threads are paused then (ThreadSanitizer sees no race here).
TEST(ContoursParalleles, LesRapportsLisentUneSurfaceQueNulNEcrit) {
    struct Lecteur : Progression {
        const SurfaceGardee* surface = nullptr;
        int rapports = 0;
        std::uint64_t somme = 0;
        void commencer() override {}
        bool avancer(double, double, int) override {
            ++rapports;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < L; ++x) somme += surface->pixel(x, y);
            return true;
        }
        void terminer() override {}
    } lecteur;
    TraceurIFS t;
    t.filsContours = 2;
    t.progression = &lecteur;
    t.choisirFractale(FERN);
    SurfaceGardee s(L, H);
    lecteur.surface = &s;
    t.zoom.definirEcran(0, L, 0, H);
    t.tracerContours(s.ecran, t.contour.points.get(), t.contour.nbPoints, 10);
    t.tracerContours2(s.ecran, 0.3f);
    EXPECT_GT(lecteur.rapports, 0);  // a million polygons: well over 40 ms
}

// --- bounds of "Tracer contours2" ------------------------------------------------

class BornesContours2 : public ::testing::Test {
protected:
    TraceurEnregistreur traceur;
    SurfaceGardee surface{160, 120};
    EnregistreurMessages messages;
    // Ends the run after a few reports even where nothing bounds it.
    ProgressionEssai garde;

    void SetUp() override {
        garde.annulerAuAppel = 50;
        traceur.progression = &garde;
    }
};

TEST_F(BornesContours2, UneCompositionQuiNeRetrecitPasEstRefuseeAvantDeTracer) {
    const struct {
        const char* nom;
        std::vector<double> table;
        const char* cartes;
    } cas[] = {
        // Fern with map 1 dragged far out: it expands.
        {"carte agrandie", concatener({similitude(0.5, 0, 0), similitude(1.3, 2, 1), similitude(0.4, 3, 3)}),
         "la transformation n°1 ne"},
        // Dragged much farther: its branch overflows to sizes that are not
        // numbers, which would end the descent there by chance.
        {"carte qui deborde", concatener({similitude(0.5, 0, 0), similitude(50, 2, 1)}),
         "la transformation n°1 ne"},
        // Each map alone contracts (its square is 0.19 I), their product
        // stretches x by 3.61.
        {"produit", {0, 1.9, 0.1, 0, 0, 0, 0.5, 0, 0.1, 1.9, 0, 1, 1, 0.5}, "les transformations n°0, 1,"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        messages.messages.clear();
        traceur.polygones.clear();
        choisirIfs(traceur, c.table);
        traceur.tracerContours2(surface.ecran, 5.5f);
        EXPECT_TRUE(traceur.polygones.empty());
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].texte.find(c.cartes), std::string::npos) << messages.messages[0].texte;
        EXPECT_EQ(messages.messages[0].titre, "Erreur(Traceur IFS)");
        EXPECT_TRUE(traceur.imagesParallelogramme.empty());
    }
}

TEST_F(BornesContours2, UnCisaillementQuiNeRetrecitQuEnPuissancesEstTrace) {
    // The single image of the window is longer than the window (the shear
    // adds 3 times its height to its width), its powers shrink.
    choisirIfs(traceur, {0.5, 3, 0, 0.5, 0, 0, 0.5, 0.5, 3, 0, 0.5, 4, 2, 0.5});
    traceur.tracerContours2(surface.ecran, 5.5f);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_GT(traceur.polygones.size(), 10u);
    EXPECT_EQ(garde.terminers, 1);
}

TEST_F(BornesContours2, UnTraceTropLongSArreteEtLeDit) {
    traceur.choisirFractale(FERN);
    traceur.feuillesMaxContours2 = 1000;
    garde.annulerAuAppel = 0;
    traceur.tracerContours2(surface.ecran, 1.0f);
    EXPECT_EQ(traceur.polygones.size(), 1000u);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].texte,
              "Tracé incomplet : arrêté après 1000 polygones. Choisissez une taille minimale plus grande.");
    EXPECT_EQ(garde.terminers, 1);
    EXPECT_EQ(traceur.ifsCourant().num, 3);
}

TEST(BudgetContours2, LaBibliothequeALaPlusPetiteTailleResteSousLeBudget) {
    const TraceurIFS bibliotheque;
    SurfaceGardee surface(L, H);
    EnregistreurMessages messages;
    for (int f = 0; f < bibliotheque.fractales.nbFractales; ++f) {
        TraceurIFS t;
        t.choisirFractale(f);
        t.tracerContours2(surface.ecran, 1.0f);
        EXPECT_LT(t.polygonesTraces(), t.feuillesMaxContours2 / 4) << f;
    }
    EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
