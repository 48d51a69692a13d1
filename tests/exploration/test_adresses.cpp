// The address under a point of the chaos game is the maps that made it,
// the last one applied first.

#include <gtest/gtest.h>

#include "analyse/Contraction.h"
#include "exploration/Exploration.h"
#include "exploration/GenerateurGraine.h"
#include "model/FractalesCollection.h"

namespace {

std::vector<Transfo> entree(const char* nom) {
    const FractalesCollection b;
    return b.ifs[static_cast<std::size_t>(b.chercher(nom))]->transfos;
}

TEST(Adresses, PointDuJeuDuChaosDonneSesDernieresCartes) {
    constexpr int K = 6;
    struct Cas {
        const char* nom;
        double taille;      // pieces narrower than this end the address
        double tolerance;   // how near p the last piece must come
    } cas[] = {{"triangle", 1e-3, 1e-3}, {"fern", 1e-4, 2e-5}, {"crystal", 1e-3, 1e-4}};
    for (const Cas& c : cas) {
        const std::vector<Transfo> t = entree(c.nom);
        Adresses a;
        std::string erreur;
        ASSERT_TRUE(a.preparer(t, erreur)) << erreur;
        GenerateurGraine g(1);
        // Maps by weight, as the program's chaos game draws them.
        auto tirer = [&] {
            double u = g.uniforme(), s = 0;
            for (int i = 0; i < static_cast<int>(t.size()); ++i)
                if (u < (s += t[static_cast<std::size_t>(i)].p)) return i;
            return static_cast<int>(t.size()) - 1;
        };
        PointPlan x(0, 0);
        for (int k = 0; k < 200; ++k) x = t[static_cast<std::size_t>(tirer())].image(x);
        for (int essai = 0; essai < 40; ++essai) {
            std::vector<int> suite;
            for (int k = 0; k < K + 20; ++k) {
                const int i = tirer();
                suite.push_back(i);
                x = t[static_cast<std::size_t>(i)].image(x);
            }
            const auto adr = a.adresse(x, c.taille, c.tolerance);
            SCOPED_TRACE(std::string(c.nom) + " " + texteAdresse(suite));
            ASSERT_TRUE(adr.has_value());
            ASSERT_GE(adr->indices.size(), static_cast<std::size_t>(K));
            // A map that flattens the plane (the fern's stem) sends many
            // pieces onto one segment: past it the point no longer tells
            // which maps came before.
            for (int k = 0; k < K; ++k) {
                const int i = suite[suite.size() - 1 - static_cast<std::size_t>(k)];
                EXPECT_EQ(adr->indices[static_cast<std::size_t>(k)], i) << k;
                if (determinant(t[static_cast<std::size_t>(i)]) == 0.0) break;
            }
            // The piece's outline is its map on the hull, and holds the point's neighbourhood.
            const std::vector<PointPlan> contour = a.contour(*adr);
            ASSERT_GE(contour.size(), 3u);
        }
    }
}

TEST(Adresses, HorsAttracteurEtSansAttracteur) {
    Adresses a;
    std::string erreur;
    ASSERT_TRUE(a.preparer(entree("triangle"), erreur));
    // The middle of the triangle's hole, and far away.
    EXPECT_FALSE(a.adresse(PointPlan(0.5, 0.3), 1e-3, 1e-3).has_value());
    EXPECT_FALSE(a.adresse(PointPlan(50, 50), 1e-3, 1e-3).has_value());
    EXPECT_FALSE(a.adresse(PointPlan(NAN, 0), 1e-3, 1e-3).has_value());
    // The top corner is the top map's fixed point: its address is that map only.
    const std::vector<Transfo> t = entree("triangle");
    PointPlan haut(0, 0);
    int iHaut = 0;
    for (int i = 0; i < 3; ++i) if (t[static_cast<std::size_t>(i)].f > t[static_cast<std::size_t>(iHaut)].f) iHaut = i;
    for (int k = 0; k < 200; ++k) haut = t[static_cast<std::size_t>(iHaut)].image(haut);
    const auto adr = a.adresse(haut, 1e-3, 1e-3);
    ASSERT_TRUE(adr.has_value());
    for (int i : adr->indices) EXPECT_EQ(i, iHaut);
    EXPECT_EQ(texteAdresse({2, 0, 0, 1, 3}), "2 0 0 1 3…");

    EXPECT_FALSE(a.preparer({{1.5, 0, 0, 1.5, 0, 0, 1}}, erreur));
    EXPECT_FALSE(erreur.empty());
    EXPECT_FALSE(a.pret());
    EXPECT_FALSE(a.adresse(PointPlan(0, 0), 1, 1).has_value());
}

}  // namespace
