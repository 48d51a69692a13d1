// Rendering with a look: colour that flows counts the plain stream's points
// (at speed 1 exactly the counts of colour by map), the same bytes whatever
// the threads and bands, and an exposure that holds the light of the
// attractor at any size and any points per pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "apparence/Palette.h"
#include "model/FractalesCollection.h"
#include "rendu/ComptageCouleur.h"
#include "rendu/Estimateur.h"
#include "rendu/NoyauCouleur.h"
#include "rendu/Rendu.h"

namespace {

std::vector<Transfo> transfosDe(const std::string& nom) {
    const FractalesCollection c;
    return c.ifs[c.chercher(nom)]->transfos;
}

const Fenetre FENETRE{-10, 10, -2, 13};

// The picture's bytes, rows in order, through the given bands.
std::vector<std::uint8_t> octets(const std::vector<Transfo>& t, const Fenetre& f, const OptionsRendu& o, int threads,
                                 int lignesParBande) {
    PlanBandes plan;
    plan.lignesParBande = lignesParBande;
    plan.bandes = (o.hauteur + lignesParBande - 1) / lignesParBande;
    plan.lignesReference = lignesParBande;
    plan.bandesReference = plan.bandes > 1 ? plan.bandes : 0;
    std::vector<std::uint8_t> v;
    EXPECT_TRUE(rendreEnBandes(t, f, o, threads, plan, [&](int, int n, const std::uint8_t* p, std::size_t pas) {
        for (int j = 0; j < n; ++j) v.insert(v.end(), p + j * pas, p + j * pas + static_cast<std::size_t>(o.largeur) * 3);
        return true;
    }));
    return v;
}

TEST(RenduApparence, SpeedOneCountsWhatColourByMapCounts) {
    for (const char* nom : {"fern", "dragon", "crystal"}) {
        SCOPED_TRACE(nom);
        const auto t = transfosDe(nom);
        Apparence a;
        a.palette = "Cartes";
        a.vitesse = 1.0;
        const int l = 120, h = 90;
        const std::uint64_t points = 2 * POINTS_PAR_TRONCON + 777;
        const NoyauCouleur flux(t, FENETRE, l, h, a, *paletteIntegree("Cartes"));
        ASSERT_EQ(flux.flux(), FluxTeinte::Carte);
        Comptes couleurs;
        couleurs.dimensionner(l, h, Accumulation::Couleur);
        ASSERT_TRUE(compterCouleurs(flux, points, 2, couleurs));

        Comptes parCarte;
        ASSERT_TRUE(compter(TravailComptage{t, FENETRE, l, h, points, Accumulation::Couleur}, 2, parCarte));
        EXPECT_TRUE(couleurs.couleurs == parCarte.couleurs);
    }
}

TEST(RenduApparence, SameBytesWhateverTheThreadsAndBands) {
    const auto t = transfosDe("fern");
    OptionsRendu o;
    o.largeur = 90;
    o.hauteur = 70;
    o.points = 2 * POINTS_PAR_TRONCON + 99;
    for (double vitesse : {0.0, 0.5}) {
        Apparence a;
        a.vitesse = vitesse;
        a.gamma = 3;
        a.vibrance = 0.5;
        a.fond = {20, 30, 60};
        o.apparence = a;
        const auto un = octets(t, FENETRE, o, 1, o.hauteur);
        EXPECT_EQ(un, octets(t, FENETRE, o, 2, o.hauteur));
        EXPECT_EQ(un, octets(t, FENETRE, o, 3, 16));  // bands: the exposure from a first pass
    }
    o.surechantillonnage = 2;
    EXPECT_EQ(octets(t, FENETRE, o, 1, o.hauteur), octets(t, FENETRE, o, 2, 25));
    // Smoothing reaches across the bands' edges.
    o.apparence->estimateur = 5;
    EXPECT_EQ(octets(t, FENETRE, o, 1, o.hauteur), octets(t, FENETRE, o, 2, 9));
}

// The square's four halves: an even density over the square.
const std::vector<Transfo> CARRE = {Transfo{0.5, 0, 0, 0.5, 0, 0, 0.25}, Transfo{0.5, 0, 0, 0.5, 0.5, 0, 0.25},
                                    Transfo{0.5, 0, 0, 0.5, 0, 0.5, 0.25}, Transfo{0.5, 0, 0, 0.5, 0.5, 0.5, 0.25}};

TEST(Estimateur, KeepsTheTotalAndHalvesTheGrain) {
    const int c = 128;
    const Fenetre f{0, 1, 0, 1};
    Apparence a;
    const NoyauCouleur flux(CARRE, f, c, c, a, *paletteIntegree("Braise"));
    Comptes brut;
    brut.dimensionner(c, c, Accumulation::Couleur);
    ASSERT_TRUE(compterCouleurs(flux, std::uint64_t{4} * c * c, 2, brut));  // 4 points a cell: grainy
    Comptes lisse;
    estimerDensite(brut, 4, c, lisse, 2);
    std::uint64_t avant[4] = {}, apres[4] = {};
    for (std::size_t i = 0; i < brut.couleurs.size(); ++i) {
        const CelluleCouleur &x = brut.couleurs[i], &y = lisse.couleurs[i];
        avant[0] += x.n, avant[1] += x.r, avant[2] += x.v, avant[3] += x.b;
        apres[0] += y.n, apres[1] += y.r, apres[2] += y.v, apres[3] += y.b;
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(apres[k], avant[k] * ECHELLE_ESTIMATEUR) << k;

    // The grain: the counts' spread about their mean, over the cells away from the edges.
    auto bruit = [&](const Comptes& g) {
        double s = 0, s2 = 0, n = 0;
        for (int y = 8; y < c - 8; ++y)
            for (int x = 8; x < c - 8; ++x) {
                const double v = g.couleurs[static_cast<std::size_t>(y) * c + x].n;
                s += v, s2 += v * v, ++n;
            }
        const double m = s / n;
        return std::sqrt(s2 / n - m * m) / m;
    };
    EXPECT_LT(bruit(lisse), 0.5 * bruit(brut)) << bruit(brut);
    // Dense cells keep their detail: at 1024 hits a cell the kernel is narrower than a cell.
    Comptes dense, dense2;
    dense.dimensionner(c, c, Accumulation::Couleur);
    ASSERT_TRUE(compterCouleurs(flux, std::uint64_t{1024} * c * c, 2, dense));
    estimerDensite(dense, 4, c, dense2, 2);
    for (std::size_t i = 0; i < dense.couleurs.size(); i += 97)
        EXPECT_EQ(dense2.couleurs[i].n, dense.couleurs[i].n * ECHELLE_ESTIMATEUR);
}

// The mean light, linear, of the pixels that are not the background.
double lumiereMoyenne(const std::vector<std::uint8_t>& v) {
    double somme = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        if (v[i] == 0 && v[i + 1] == 0 && v[i + 2] == 0) continue;
        const double r = std::pow(v[i] / 255.0, 2.2), g = std::pow(v[i + 1] / 255.0, 2.2),
                     b = std::pow(v[i + 2] / 255.0, 2.2);
        somme += 0.2126 * r + 0.7152 * g + 0.0722 * b;
        ++n;
    }
    return n ? somme / static_cast<double>(n) : 0.0;
}

TEST(RenduApparence, ExposureHoldsTheLightAcrossSizesAndPoints) {
    // Thin attractors (the fern's fronds, the dragon's edges) over sixteen
    // times the cells and a hundred times the points a pixel: a poster of
    // 16384 px is the same rule once more (docs/design.md).
    struct Cas {
        int cote;
        std::uint64_t parPixel;
    } cas[] = {{128, 10}, {128, 1000}, {512, 10}, {512, 100}};
    for (const char* nom : {"fern", "dragon"}) {
        SCOPED_TRACE(nom);
        const auto t = transfosDe(nom);
        const Fenetre f = ajusterAuFormat(FENETRE, 1, 1);
        double reference = 0;
        for (const Cas& c : cas) {
            OptionsRendu o;
            o.largeur = o.hauteur = c.cote;
            o.points = static_cast<std::uint64_t>(c.cote) * c.cote * c.parPixel;
            o.apparence = Apparence{};
            const double m = lumiereMoyenne(octets(t, f, o, 2, c.cote));
            if (reference == 0) reference = m;
            EXPECT_NEAR(m, reference, 0.05 * reference) << c.cote << " px, " << c.parPixel << " points a pixel";
        }
    }
}

}  // namespace
