// Random draws: every seed gives maps that pass the measures, the same maps
// for the same seed; the names that carry a seed.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analyse/Contraction.h"
#include "exploration/Exploration.h"
#include "model/FractalesCollection.h"

namespace {

// Seeds drawn in the test: a draw costs some 20 ms in a Release build and
// ten times that with the sanitizers, so the measures are checked again
// from scratch on every 25th only (their own contract is tested below).
constexpr std::uint64_t GRAINES = 1000;

TEST(TirageHasard, MilleGrainesPassentLesMesures) {
    for (std::uint64_t s = 0; s < GRAINES; ++s) {
        const std::uint64_t graine = s * 0x9E3779B97F4A7C15ULL;  // spread over 64 bits, 0 included
        const Tirage t = tirerAuHasard(graine);
        SCOPED_TRACE(t.nom);
        EXPECT_EQ(t.nom, nomHasard(graine));
        ASSERT_GE(t.transfos.size(), 2u);
        ASSERT_LE(t.transfos.size(), 6u);
        EXPECT_LT(facteurMax(t.transfos), 1.0);
        EXPECT_TRUE(t.mesures.digne()) << t.mesures.dimension << " " << t.mesures.partAllumee;
        double somme = 0;
        for (const Transfo& x : t.transfos) {
            EXPECT_GE(x.p, 0.01);
            somme += x.p;
        }
        EXPECT_NEAR(somme, 1.0, 0.02);
        if (s % 25 == 0) {
            const Mesures m = mesurer(t.transfos);
            EXPECT_TRUE(m.digne());
            EXPECT_EQ(m.dimension, t.mesures.dimension);
            EXPECT_TRUE(memesBits(tirerAuHasard(graine).transfos, t.transfos));
        }
    }
}

// The maps of a seed are fixed for good: a saved "hasard 48213" must be
// the one drawn again anywhere.
TEST(TirageHasard, GraineDonneToujoursLesMemesCartes) {
    const Tirage t = tirerAuHasard(48213);
    const Tirage u = tirerAuHasard(48213);
    ASSERT_TRUE(memesBits(t.transfos, u.transfos));
    EXPECT_FALSE(memesBits(t.transfos, tirerAuHasard(48214).transfos));
    // Four decimals: what a file shows is what was drawn.
    for (const Transfo& x : t.transfos)
        for (double v : {x.a, x.b, x.c, x.d, x.e, x.f}) EXPECT_EQ(std::nearbyint(v * 1e4) / 1e4, v);
}

TEST(TirageHasard, PasUneCopieDuPrecedent) {
    const Tirage a = tirerAuHasard(7);
    // The same seed again would be a copy: the draw moves on.
    const Tirage b = tirerApres(7, &a.mesures);
    EXPECT_NE(b.graine, 7u);
    EXPECT_FALSE(presqueCopie(b.mesures, a.mesures));
    EXPECT_TRUE(presqueCopie(a.mesures, a.mesures));
}

// The measures tell apart what is not worth looking at.
TEST(Mesures, PointSegmentTacheEtExpansion) {
    const Transfo p{0.5, 0, 0, 0.5, 1, 1, 1};
    struct Cas {
        const char* nom;
        std::vector<Transfo> transfos;
    } cas[] = {
        {"point", {p}},
        {"segment", {{0.5, 0, 0, 0, 0, 0, 0.5}, {0.5, 0, 0, 0, 0.5, 0, 0.5}}},
        {"carré plein", {{0.5, 0, 0, 0.5, 0, 0, .25}, {0.5, 0, 0, 0.5, .5, 0, .25}, {0.5, 0, 0, 0.5, 0, .5, .25}, {0.5, 0, 0, 0.5, .5, .5, .25}}},
        {"expansion", {{1.5, 0, 0, 0.5, 0, 0, 0.5}, {0.5, 0, 0, 0.5, 1, 0, 0.5}}},
        {"vide", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_FALSE(mesurer(c.transfos).digne());
        EXPECT_FALSE(mesurer(c.transfos, true).digne());
    }
    // Every built-in fractal is worth looking at.
    const FractalesCollection bibliotheque;
    for (int i = 0; i < bibliotheque.nbFractales; ++i)
        EXPECT_TRUE(mesurer(bibliotheque.ifs[i]->transfos).digne()) << bibliotheque.noms[i];
}

TEST(Graine, NomsLusEtRefuses) {
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    struct Cas {
        const char* texte;
        LectureGraine attendu;
        std::uint64_t graine;
    } cas[] = {
        {"hasard 48213", LectureGraine::Lue, 48213},
        {"hasard:48213", LectureGraine::Lue, 48213},
        {"  Hasard:0 ", LectureGraine::Lue, 0},
        {"HASARD 18446744073709551615", LectureGraine::Lue, max},
        {"hasard:18446744073709551616", LectureGraine::Invalide, 0},
        {"hasard:", LectureGraine::Invalide, 0},
        {"hasard:abc", LectureGraine::Invalide, 0},
        {"hasard:-1", LectureGraine::Invalide, 0},
        {"hasard:+1", LectureGraine::Invalide, 0},
        {"hasard:12x", LectureGraine::Invalide, 0},
        {"hasard:1e3", LectureGraine::Invalide, 0},
        {"hasard", LectureGraine::PasHasard, 0},
        {"hasardeux", LectureGraine::PasHasard, 0},
        {"fern", LectureGraine::PasHasard, 0},
        {"", LectureGraine::PasHasard, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        std::uint64_t g = 0;
        std::string erreur;
        ASSERT_EQ(lireNomHasard(c.texte, g, erreur), c.attendu);
        if (c.attendu == LectureGraine::Lue) {
            EXPECT_EQ(g, c.graine);
            EXPECT_EQ(lireNomHasard(nomHasard(g), g, erreur), LectureGraine::Lue);
            EXPECT_EQ(g, c.graine);
        }
        if (c.attendu == LectureGraine::Invalide) {
            EXPECT_NE(erreur.find("la graine doit être un entier"), std::string::npos);
        }
    }
}

}  // namespace
