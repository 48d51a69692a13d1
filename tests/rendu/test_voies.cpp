// The renderer's paths (scalar, AVX2, AVX-512): every path the processor
// runs gives the scalar loop's bytes, for every kind of entry, whatever
// the threads and the bands.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "espace/VueEspace.h"
#include "model/FractalesCollection.h"
#include "rendu/FluxAleatoire.h"
#include "rendu/FluxPieces.h"
#include "rendu/Rendu.h"
#include "rendu/TableAlias.h"
#include "rendu/Voies.h"

namespace {

// The default world for the cases that do not zoom.
const Fenetre FENETRE{-10, 10, -2, 13};

std::vector<Transfo> transfosDe(const std::string& nom) {
    const FractalesCollection c;
    return c.ifs[c.chercher(nom)]->transfos;
}

// n contracting maps spread over the window, weights unequal: more maps
// than one vector register of coefficients holds.
std::vector<Transfo> nombreuses(int n) {
    std::vector<Transfo> t;
    FluxAleatoire flux(42);
    // Scales each tirer draw by 2^-31; the fixed seed 42 gives the same maps on every run.
    auto hasard = [&] { return static_cast<double>(flux.tirer()) / 2147483648.0; };
    for (int i = 0; i < n; ++i)
        t.push_back(Transfo{0.5 * hasard() - 0.1, 0.4 * hasard() - 0.2, 0.4 * hasard() - 0.2, 0.5 * hasard() - 0.1,
                            8 * hasard() - 4, 10 * hasard(), 1.0 / n * (0.5 + hasard())});
    return t;
}

// x' = 3x + 1 half of the time: orbits run off to infinity and restart.
std::vector<Transfo> divergente() {
    return {Transfo{0.5, 0, 0, 0.5, 0, 0, 0.5}, Transfo{3.0, 0, 0, 3.0, 1.0, 1.0, 0.5}};
}

// A window zoom times narrower than FENETRE about a point of t's attractor.
Fenetre zoomee(const std::vector<Transfo>& t, double zoom) {
    // A thousand steps from the origin with seed 7 land on the attractor; the window keeps
    // FENETRE's 20:15 aspect, e.g. at zoom 200, dx = 0.05 and dy = 0.0375.
    const TableAlias alias(t);
    FluxAleatoire flux(7);
    PointPlan p;
    for (int k = 0; k < 1000; ++k) p = t[alias.choisir(flux.suivant())].image(p);
    const double dx = (FENETRE.xmax - FENETRE.xmin) / zoom / 2, dy = (FENETRE.ymax - FENETRE.ymin) / zoom / 2;
    return {p.x - dx, p.x + dx, p.y - dy, p.y + dy};
}

// The picture's rows in bands of lignes rows.
template <class Cartes>
std::vector<std::uint8_t> octets(const Cartes& t, const Fenetre& f, const OptionsRendu& o, int threads,
                                 int lignes) {
    std::vector<std::uint8_t> sortie;
    // Only the rows per band and per reference band are set; every other plan field keeps its
    // default.
    PlanBandes plan;
    plan.lignesParBande = lignes;
    plan.lignesReference = lignes;
    // The sink appends each band's n rows of pas bytes in the order handed out and returns true to
    // go on.
    EXPECT_TRUE(rendreEnBandes(t, f, o, threads, plan, [&](int, int n, const std::uint8_t* p, std::size_t pas) {
        sortie.insert(sortie.end(), p, p + static_cast<std::size_t>(n) * pas);
        return true;
    }));
    return sortie;
}

// The path in force again when the test ends.
struct VoiesRendues {
    // Records the path at construction and restores it in the destructor, even when an ASSERT ends
    // the test early.
    Voies avant = voiesCourantes();
    ~VoiesRendues() { imposerVoies(avant); }
};

TEST(Voies, ChaqueCheminDonneLesOctetsDuScalaire) {
    const VoiesRendues garde;
    struct Cas {
        std::string nom;
        std::vector<Transfo> t;
        Fenetre f;
        bool densite, couleur;
        int bits, surech, lignes;  // lignes: rows per band
    };
    const std::vector<Transfo> fern = transfosDe("fern");
    const std::vector<Cas> cas = {
        {"fern", fern, FENETRE, true, false, 8, 1, 90},
        {"dragon couleur", transfosDe("dragon"), FENETRE, true, true, 8, 1, 90},
        {"crystal plat", transfosDe("crystal"), FENETRE, false, false, 8, 1, 90},
        {"koch 16 bits surech", transfosDe("koch"), FENETRE, true, true, 16, 2, 90},
        {"12 cartes", nombreuses(12), FENETRE, true, true, 8, 1, 90},
        {"24 cartes", nombreuses(24), FENETRE, true, false, 8, 1, 90},
        {"divergente", divergente(), FENETRE, true, true, 8, 1, 90},
        {"fern en bandes", fern, FENETRE, true, false, 8, 1, 17},
        {"fern fenetre", fern, zoomee(fern, 200), true, true, 8, 1, 90},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OptionsRendu o;
        o.largeur = 160;
        o.hauteur = 90;
        // Three full chunks plus a shorter rest chunk.
        o.points = 3 * POINTS_PAR_TRONCON + 12345;  // a rest past the full rounds
        o.densite = c.densite;
        o.couleurParTransfo = c.couleur;
        o.bits = c.bits;
        o.surechantillonnage = c.surech;
        // The reference is the scalar path with one thread and all 90 rows in a single band.
        imposerVoies(Voies::Scalaire);
        const std::vector<std::uint8_t> reference = octets(c.t, c.f, o, 1, 90);
        for (Voies v : {Voies::Scalaire, Voies::Avx2, Voies::Avx512}) {
            // Paths the processor lacks are skipped.
            if (!voiesDisponibles(v)) continue;
            SCOPED_TRACE(nomVoies(v));
            // imposerVoies returns the path actually in force, so this confirms the intended path
            // is being tested.
            ASSERT_EQ(imposerVoies(v), v);
            EXPECT_EQ(octets(c.t, c.f, o, 2, c.lignes), reference);
        }
    }
}

TEST(Voies, EspaceIdentiqueSurChaqueChemin) {
    const VoiesRendues garde;
    std::vector<Transfo3D> ts;
    for (const Transfo& t : transfosDe("fern")) {
        Transfo3D m;
        // Puts the plane map in the upper-left 2x2 block of the row-major 3x3 matrix; z is halved
        // and shifted by 1.
        m.m[0] = t.a, m.m[1] = t.b, m.m[3] = t.c, m.m[4] = t.d, m.m[8] = 0.5;
        m.t[0] = t.e, m.t[1] = t.f, m.t[2] = 1.0;
        m.p = t.p;
        ts.push_back(m);
    }
    // Turns the maps by 30, 20 and 10 degrees about the origin.
    const std::vector<Transfo3D> tournees = transfosTournees(ts, Rotation::depuisAngles(30, 20, 10), Point3D{});
    OptionsRendu o;
    o.largeur = 120;
    o.hauteur = 90;
    o.points = 2 * POINTS_PAR_TRONCON + 7;
    o.couleurParTransfo = true;
    imposerVoies(Voies::Scalaire);
    const std::vector<std::uint8_t> reference = octets(tournees, FENETRE, o, 1, 90);
    for (Voies v : {Voies::Avx2, Voies::Avx512}) {
        if (!voiesDisponibles(v)) continue;
        SCOPED_TRACE(nomVoies(v));
        imposerVoies(v);
        // Compared on two threads in 30-row bands against the one-band, single-thread scalar
        // bytes.
        EXPECT_EQ(octets(tournees, FENETRE, o, 2, 30), reference);
    }
}

TEST(Voies, UnCheminAbsentCedeAuPlusLargeEnDessous) {
    const VoiesRendues garde;
    // The scalar path is always accepted as asked.
    EXPECT_EQ(imposerVoies(Voies::Scalaire), Voies::Scalaire);
    EXPECT_EQ(voiesCourantes(), Voies::Scalaire);
    // Asking for AVX-512 yields an available path, which is exactly AVX-512 only when the
    // processor has it.
    const Voies v = imposerVoies(Voies::Avx512);
    EXPECT_TRUE(voiesDisponibles(v));
    EXPECT_EQ(v == Voies::Avx512, voiesDisponibles(Voies::Avx512));
    EXPECT_EQ(voiesCourantes(), v);
}

}  // namespace
