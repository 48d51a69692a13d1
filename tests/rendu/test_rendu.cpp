// The renderer's core: same bytes whatever the threads (on the whole
// attractor and on a window where points come from its pieces), flat
// shading as the chaos game's pixels, supersampling as a filter of the larger grid, memory
// figures, framing, cancel.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/FractalesCollection.h"
#include "rendu/Comptage.h"
#include "rendu/FluxAleatoire.h"
#include "rendu/FluxPieces.h"
#include "rendu/Palette.h"
#include "rendu/Rendu.h"
#include "rendu/TableAlias.h"

namespace {

// A picture with its rows.
struct Image {
    std::vector<std::uint32_t> pixels;
    Ecran ecran;
    Image(int l, int h) : pixels(static_cast<std::size_t>(l) * h, 0u) {
        ecran.largeur = l;
        ecran.hauteur = h;
        for (int y = 0; y < h; ++y) ecran.lignes.push_back(pixels.data() + static_cast<std::size_t>(y) * l);
    }
};

std::vector<Transfo> transfosDe(const std::string& nom) {
    const FractalesCollection c;
    return c.ifs[c.chercher(nom)]->transfos;
}

// x' = 3x + 1 half of the time: orbits run off to infinity and restart.
std::vector<Transfo> divergente() {
    return {Transfo{0.5, 0, 0, 0.5, 0, 0, 0.5}, Transfo{3.0, 0, 0, 3.0, 1.0, 1.0, 0.5}};
}

const Fenetre FENETRE{-10, 10, -2, 13};

// A window zoom times narrower than FENETRE about a point of t's
// attractor; FENETRE itself for a zoom of 0. Past 1, points come from the
// pieces that meet it.
Fenetre fenetre(const std::vector<Transfo>& t, double zoom, int l, int h) {
    if (zoom == 0) return FENETRE;
    const TableAlias alias(t);
    FluxAleatoire flux(7);
    PointPlan p;
    for (int k = 0; k < 1000; ++k) p = t[alias.choisir(flux.suivant())].image(p);
    const double dx = (FENETRE.xmax - FENETRE.xmin) / zoom / 2, dy = (FENETRE.ymax - FENETRE.ymin) / zoom / 2;
    const Fenetre f{p.x - dx, p.x + dx, p.y - dy, p.y + dy};
    EXPECT_TRUE(FluxPieces::pour(t, f, l, h)) << "no pieces at " << zoom;
    return f;
}

Image rendu(const std::vector<Transfo>& t, OptionsRendu o, int threads, const Fenetre& f = FENETRE) {
    Image image(o.largeur, o.hauteur);
    EXPECT_TRUE(rendre(t, f, o, threads, image.ecran));
    return image;
}

TEST(Rendu, MemesOctetsQuelsQueSoientLesThreads) {
    struct Cas {
        const char* fractale;
        bool densite, couleur;
        double zoom;
    };
    for (const Cas& c : {Cas{"fern", true, false, 0}, Cas{"dragon", true, true, 0}, Cas{"crystal", false, false, 0},
                         Cas{"fern", true, true, 30}, Cas{"dragon", true, false, 500}, Cas{"crystal", false, false, 100}}) {
        SCOPED_TRACE(testing::Message() << c.fractale << " x" << c.zoom);
        OptionsRendu o;
        o.largeur = 96;
        o.hauteur = 64;
        o.points = 2 * POINTS_PAR_TRONCON + 12345;  // three chunks, the last one short
        o.densite = c.densite;
        o.couleurParTransfo = c.couleur;
        const auto t = transfosDe(c.fractale);
        const Fenetre f = fenetre(t, c.zoom, o.largeur, o.hauteur);
        const Image un = rendu(t, o, 1, f);
        EXPECT_EQ(un.pixels, rendu(t, o, 2, f).pixels);
        EXPECT_EQ(un.pixels, rendu(t, o, 3, f).pixels);
        EXPECT_EQ(un.pixels, rendu(t, o, 2, f).pixels);  // and from run to run
    }
}

// The chaos game of the documented streams, written plainly, one orbit
// after the other: chunk k's orbit j draws from stream k * ORBITES + j,
// its 64-bit draws choosing maps through the alias table; it plays n /
// ORBITES points (one more for the first n % ORBITES orbits), is checked
// for finiteness after every PAS_CONTROLE of its steps and after the last
// of its n / ORBITES; a point lights the cell floor(u) - 1, u = (x - x0) *
// kx, x0 = xmin - 1 / kx (and the same in y from ymax down).
Image jeuDuChaos(const std::vector<Transfo>& transfos, int l, int h, std::uint64_t points) {
    Image image(l, h);
    const TableAlias alias(transfos);
    const double kx = l / (FENETRE.xmax - FENETRE.xmin), ky = h / (FENETRE.ymax - FENETRE.ymin);
    const double x0 = FENETRE.xmin - 1 / kx, y0 = FENETRE.ymax + 1 / ky;
    const auto fini = [](PointPlan q) { return std::isfinite(q.x) && std::isfinite(q.y); };
    for (std::uint64_t k = 0; k * POINTS_PAR_TRONCON < points; ++k) {
        const std::uint64_t n = std::min(POINTS_PAR_TRONCON, points - k * POINTS_PAR_TRONCON);
        const std::uint64_t tours = n / ORBITES;
        for (std::uint64_t j = 0; j < ORBITES; ++j) {
            FluxAleatoire flux(k * ORBITES + j);
            PointPlan p;
            int num = 0;
            for (int i = 0; i < ECHAUFFEMENT; ++i) {
                num = alias.choisir(flux.suivant());
                p = transfos[num].image(p);
            }
            if (!fini(p)) p = PointPlan();
            const std::uint64_t pas = tours + (j < n % ORBITES ? 1 : 0);
            for (std::uint64_t i = 0; i < pas; ++i) {
                const double u = (p.x - x0) * kx, v = (y0 - p.y) * ky;
                if (u >= 1 && u < l + 1 && v >= 1 && v < h + 1)
                    image.ecran.lignes[static_cast<int>(v) - 1][static_cast<int>(u) - 1] = 0xFFFFFFFFu;
                num = alias.choisir(flux.suivant());
                p = transfos[num].image(p);
                if (i < tours && ((i + 1) % PAS_CONTROLE == 0 || i + 1 == tours) && !fini(p))
                    p = PointPlan();  // a lost orbit starts again
            }
        }
    }
    for (std::uint32_t& m : image.pixels) m |= 0xFF000000u;
    return image;
}

TEST(Rendu, PlatEgaleLesPixelsDuJeuDuChaos) {
    for (const auto& t : {transfosDe("fern"), transfosDe("koch"), divergente()}) {
        SCOPED_TRACE(t.size());
        OptionsRendu o;
        o.largeur = 160;
        o.hauteur = 120;
        o.points = POINTS_PAR_TRONCON + 5003;  // a rest beyond the orbits' rounds
        o.densite = false;
        const Image attendu = jeuDuChaos(t, o.largeur, o.hauteur, o.points);
        EXPECT_EQ(rendu(t, o, 2).pixels, attendu.pixels);
    }
}

TEST(Rendu, SurechantillonnageMoyenneLesCellules) {
    const auto t = transfosDe("dragon");
    OptionsRendu grand;
    grand.largeur = 120;
    grand.hauteur = 90;
    grand.points = 200000;
    grand.densite = false;
    const Image fin = rendu(t, grand, 2);

    OptionsRendu petit = grand;
    petit.largeur = 40;
    petit.hauteur = 30;
    petit.surechantillonnage = 3;
    const Image filtre = rendu(t, petit, 2);

    int gris = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            int blancs = 0;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) blancs += fin.ecran.lignes[3 * y + j][3 * x + i] == 0xFFFFFFFFu;
            const auto g = static_cast<std::uint32_t>(std::lround(255 * std::pow(blancs / 9.0, 1 / 2.2)));
            ASSERT_EQ(filtre.ecran.lignes[y][x], 0xFF000000u | g << 16 | g << 8 | g) << x << "," << y;
            gris += blancs > 0 && blancs < 9;
        }
    EXPECT_GT(gris, 50);  // the edges really are filtered
}

TEST(Rendu, DensiteEtCouleur) {
    // The most hit pixel is white (density) or bright; nothing is lit where
    // the flat render is black; colour by map gives more than grey.
    const auto t = transfosDe("fern");
    OptionsRendu o;
    o.largeur = 64;
    o.hauteur = 48;
    o.points = 400000;
    o.densite = false;
    const Image plat = rendu(t, o, 1);
    o.densite = true;
    const Image densite = rendu(t, o, 1);
    o.couleurParTransfo = true;
    const Image couleur = rendu(t, o, 1);
    std::uint32_t max = 0;
    bool colore = false;
    for (std::size_t i = 0; i < plat.pixels.size(); ++i) {
        const bool noir = plat.pixels[i] == 0xFF000000u;
        EXPECT_EQ(noir, densite.pixels[i] == 0xFF000000u);
        EXPECT_EQ(noir, couleur.pixels[i] == 0xFF000000u);
        max = std::max(max, densite.pixels[i] & 0xFFu);
        const std::uint32_t c = couleur.pixels[i];
        colore |= ((c >> 16) & 0xFF) != (c & 0xFF);
    }
    EXPECT_EQ(max, 255u);
    EXPECT_TRUE(colore);
}

// The rows a render hands out, checked to come once each, top to bottom.
std::vector<std::uint8_t> lignes(const std::vector<Transfo>& t, const OptionsRendu& o, const PlanBandes& plan,
                                 int threads, const Fenetre& f = FENETRE) {
    const std::size_t pas = static_cast<std::size_t>(o.largeur) * formatDe(o).octetsParPixel();
    std::vector<std::uint8_t> octets;
    int suivante = 0;
    const bool fait = rendreEnBandes(t, f, o, threads, plan,
                                     [&](int premiere, int n, const std::uint8_t* pixels, std::size_t p) {
                                         EXPECT_EQ(premiere, suivante);
                                         EXPECT_EQ(p, pas);
                                         suivante = premiere + n;
                                         octets.insert(octets.end(), pixels, pixels + n * pas);
                                         return true;
                                     });
    EXPECT_TRUE(fait);
    EXPECT_EQ(suivante, o.hauteur);
    return octets;
}

TEST(Rendu, BandesEgalentLeRenduEntier) {
    struct Cas {
        const char* fractale;
        bool densite, couleur;
        int s, bits;
        double zoom = 0;
    };
    for (const Cas& c : {Cas{"fern", true, false, 1, 8}, Cas{"dragon", false, false, 1, 8},
                         Cas{"crystal", true, true, 1, 16}, Cas{"fern", true, false, 3, 8},
                         Cas{"dragon", false, true, 3, 16}, Cas{"koch", true, false, 1, 16},
                         Cas{"fern", true, true, 1, 8, 40}, Cas{"crystal", true, false, 3, 16, 200},
                         Cas{"dragon", false, false, 1, 8, 1e4}}) {
        OptionsRendu o;
        o.largeur = 67;
        o.hauteur = 51;
        o.surechantillonnage = c.s;
        o.points = POINTS_PAR_TRONCON + 4321;  // two chunks, for two threads
        o.densite = c.densite;
        o.couleurParTransfo = c.couleur;
        o.bits = c.bits;
        const auto t = transfosDe(c.fractale);
        const Fenetre f = fenetre(t, c.zoom, o.largeur * c.s, o.hauteur * c.s);
        const std::vector<std::uint8_t> entier = lignes(t, o, PlanBandes{51, 1, 0, 0, 0}, 1, f);
        for (const int threads : {1, 2})
            for (const PlanBandes& plan : {PlanBandes{17, 3, 26, 2, 0}, PlanBandes{50, 2, 0, 0, 0}}) {
                SCOPED_TRACE(testing::Message() << c.fractale << " x" << c.zoom << " s " << c.s << " bits " << c.bits << ", "
                                                << plan.lignesParBande << " rows a band, " << threads << " thread(s)");
                EXPECT_EQ(lignes(t, o, plan, threads, f), entier);
            }
    }
}

TEST(Rendu, MemoireNecessaire) {
    // A large grid once, whatever the threads, each thread adding its slice
    // buffers, a sixteenth of the grid; a small one per thread.
    struct Cas {
        int l, h, s;
        bool densite, couleur;
        std::uint64_t grille, parThread;
    };
    const std::uint64_t M = 16384ull * 16384ull;
    for (const Cas& c : {
             Cas{16384, 16384, 1, true, false, 4 * M, octetsCasiers(16384, 16384, Accumulation::Nombre)},
             Cas{16384, 16384, 1, false, false, M, octetsCasiers(16384, 16384, Accumulation::Presence)},
             Cas{16384, 16384, 1, true, true, 16 * M, octetsCasiers(16384, 16384, Accumulation::Couleur)},
             // Small enough to count straight: a grid per thread.
             Cas{100, 100, 4, true, false, 4 * 160000, 4 * 160000},
         }) {
        OptionsRendu o;
        o.largeur = c.l;
        o.hauteur = c.h;
        o.surechantillonnage = c.s;
        o.densite = c.densite;
        o.couleurParTransfo = c.couleur;
        const std::uint64_t un = memoireNecessaire(o, 1), deux = memoireNecessaire(o, 2);
        EXPECT_GT(un, c.grille) << c.l << "x" << c.h;
        EXPECT_LT(un, c.grille + c.grille / 15 + (1 << 20)) << c.l << "x" << c.h;
        EXPECT_EQ(deux - un, c.parThread) << c.l << "x" << c.h;
    }
    OptionsRendu o;
    o.largeur = 1920;
    o.hauteur = 1080;
    EXPECT_EQ(pointsParDefaut(o), 1920u * 1080u * POINTS_PAR_CELLULE);
    o.surechantillonnage = 2;
    EXPECT_EQ(pointsParDefaut(o), 4u * 1920u * 1080u * POINTS_PAR_CELLULE);
    EXPECT_GT(memoireDisponible(), 0u);
}

TEST(Rendu, PlanDesBandes) {
    OptionsRendu o;
    o.largeur = 16384;
    o.hauteur = 16384;
    // Room for all: one band, no first pass.
    auto plan = planifier(o, 2, memoireNecessaire(o, 2));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->bandes, 1);
    EXPECT_EQ(plan->bandesReference, 0);
    // 64 MiB for a 1 GiB grid: bands within the limit, and a first pass
    // for density's reference.
    const std::uint64_t limite = 64ull << 20;
    plan = planifier(o, 2, limite);
    ASSERT_TRUE(plan);
    EXPECT_GE(plan->bandes, 17);
    EXPECT_GE(plan->lignesParBande * plan->bandes, o.hauteur);
    EXPECT_LT(plan->lignesParBande * (plan->bandes - 1), o.hauteur);
    EXPECT_GT(plan->bandesReference, 0);
    EXPECT_LE(plan->octets, limite);
    EXPECT_GT(plan->octets, limite / 2);
    // Flat: no first pass.
    o.densite = false;
    plan = planifier(o, 2, limite);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->bandesReference, 0);
    // Not even one row.
    EXPECT_FALSE(planifier(o, 2, 40000));
}

TEST(Rendu, AjusterAuFormat) {
    struct Cas {
        Fenetre avant;
        int l, h;
        Fenetre apres;
    };
    for (const Cas& c : {
             Cas{{-10, 10, -2, 13}, 200, 100, {-15, 15, -2, 13}},
             Cas{{-10, 10, -2, 13}, 100, 200, {-10, 10, -14.5, 25.5}},
             Cas{{0, 4, 0, 2}, 200, 100, {0, 4, 0, 2}},
         }) {
        const Fenetre f = ajusterAuFormat(c.avant, c.l, c.h);
        EXPECT_DOUBLE_EQ(f.xmin, c.apres.xmin);
        EXPECT_DOUBLE_EQ(f.xmax, c.apres.xmax);
        EXPECT_DOUBLE_EQ(f.ymin, c.apres.ymin);
        EXPECT_DOUBLE_EQ(f.ymax, c.apres.ymax);
    }
}

TEST(Rendu, AnnulationEntreDeuxTroncons) {
    std::atomic<bool> annuler{false};
    int appels = 0;
    SuiviComptage suivi;
    suivi.annuler = &annuler;
    suivi.periode = std::chrono::milliseconds(1);
    suivi.progression = [&](std::uint64_t, std::uint64_t) {
        ++appels;
        annuler = true;
    };
    TravailComptage t;
    t.transfos = transfosDe("fern");
    t.monde = FENETRE;
    t.largeur = 64;
    t.hauteur = 64;
    t.points = 1000 * POINTS_PAR_TRONCON;  // minutes of work if the cancel were missed
    Comptes c;
    EXPECT_FALSE(compter(t, 2, c, suivi));
    EXPECT_GE(appels, 1);
    EXPECT_TRUE(c.nombres.empty());
}

}  // namespace

TEST(Rendu, CouleurParAdresse) {
    // One map back is the colour by map; two maps back, the Sierpinski
    // triangle's top quarter is all the word "2 2" (lime), its other
    // quarters other colours.
    const std::vector<Transfo> tri = {{.5, 0, 0, .5, 0, 0, .33}, {.5, 0, 0, .5, .5, 0, .33}, {.5, 0, 0, .5, .25, .5, .34}};
    const Fenetre f{-0.1, 1.1, -0.1, 1.1};
    OptionsRendu o;
    o.largeur = o.hauteur = 60;
    o.points = 300000;
    o.densite = false;
    o.couleurParTransfo = true;
    const Image parCarte = rendu(tri, o, 1, f);
    o.couleurParTransfo = false;
    o.adresse = 1;
    EXPECT_EQ(rendu(tri, o, 1, f).pixels, parCarte.pixels);
    o.adresse = 2;
    const Image mots = rendu(tri, o, 1, f);
    int lime = 0, autres = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const std::uint32_t c = mots.pixels[static_cast<std::size_t>(y) * 60 + static_cast<std::size_t>(x)];
            if (c == 0xFF000000u) continue;
            const CouleurRVB k = couleurDeTransfo(8);  // the ninth word, "2 2"
            const bool estLime = c == (0xFF000000u | std::uint32_t{k.r} << 16 | std::uint32_t{k.v} << 8 | k.b);
            // World y above 0.8 (rows 6 to 14): the top quarter only.
            if (y >= 6 && y <= 14) {
                EXPECT_TRUE(estLime) << x << " " << y;
            }
            (estLime ? lime : autres) += 1;
        }
    EXPECT_GT(lime, 20);
    EXPECT_GT(autres, 4 * lime);
    EXPECT_EQ(cartesDesMots(tri, 2).size(), 9u);
    EXPECT_TRUE(cartesDesMots(std::vector<Transfo>(10, tri[0]), 4).empty());  // 10^4 words
}
