// libFuzzer target: a render from any maps (NaN, infinities, huge or tiny
// coefficients included), any window (on part of the attractor: its pieces), a small picture, every mode and
// supersampling; the same maps given a depth, turned by any angles, framed
// and rendered in space. It must end, write only inside its grid and picture
// (ASan), convert no out-of-range double to an int (UBSan), leave the
// background black and every pixel opaque, and give the same rows in bands
// of any height, 8 or 16 bits, as in one, in the plane and in space, and
// the same bytes on every path the processor has (rendu/Voies.h).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include "espace/VueEspace.h"
#include "rendu/FluxPieces.h"
#include "rendu/Rendu.h"
#include "rendu/Voies.h"

namespace {

double lireDouble(const std::uint8_t*& d, std::size_t& n) {
    double v = 0;
    const std::size_t k = n < sizeof v ? n : sizeof v;
    std::memcpy(&v, d, k);
    d += k;
    n -= k;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    if (n < 5) return 0;
    const int d0 = d[0];
    const int lignesParBande = 1 + d[4] % 24;
    const int bits = (d[4] & 0x80) != 0 ? 16 : 8;
    OptionsRendu o;
    o.largeur = 1 + d[0] % 24;
    o.hauteur = 1 + d[1] % 24;
    o.surechantillonnage = 1 + (d[2] & 3);
    o.densite = (d[2] & 4) != 0;
    o.couleurParTransfo = (d[2] & 8) != 0;
    o.points = 500 + d[3] * 8;
    // A look for one input in four: colour that flows, its tone, the smoothing.
    if ((d[3] & 3) == 0) {
        Apparence a;
        a.vitesse = (d[1] & 7) / 7.0;
        a.adresse = (d[1] >> 3) & 3;
        a.vibrance = (d[0] & 1) != 0 ? 1.0 : 0.3;
        a.estimateur = (d[0] & 2) != 0 ? 3.0 : 0.0;
        o.apparence = a;
    }
    const int nb = 1 + (d[2] >> 4) % 5;
    d += 5;
    n -= 5;
    Fenetre f{lireDouble(d, n), lireDouble(d, n), lireDouble(d, n), lireDouble(d, n)};
    std::vector<Transfo> t;
    for (int i = 0; i < nb; ++i) {
        Transfo m;
        for (double* c : {&m.a, &m.b, &m.c, &m.d, &m.e, &m.f, &m.p}) *c = lireDouble(d, n);
        t.push_back(m);
    }
    f = ajusterAuFormat(f, o.largeur, o.hauteur);

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(o.largeur) * o.hauteur, 0u);
    Ecran image;
    image.largeur = o.largeur;
    image.hauteur = o.hauteur;
    for (int y = 0; y < o.hauteur; ++y) image.lignes.push_back(pixels.data() + static_cast<std::size_t>(y) * o.largeur);
    if (!rendre(t, f, o, 2, image)) std::abort();
    for (std::uint32_t p : pixels)
        if ((p >> 24) != 0xFF) std::abort();

    o.bits = bits;
    auto lignes = [&](const auto& cartes, const Fenetre& monde, int hauteurBande) {
        std::vector<std::uint8_t> octets;
        PlanBandes plan;
        plan.lignesParBande = hauteurBande;
        plan.lignesReference = 1 + hauteurBande / 2;
        if (!rendreEnBandes(cartes, monde, o, 2, plan, [&](int, int k, const std::uint8_t* p, std::size_t pas) {
                octets.insert(octets.end(), p, p + static_cast<std::size_t>(k) * pas);
                return true;
            }))
            std::abort();
        return octets;
    };
    if (lignes(t, f, lignesParBande) != lignes(t, f, o.hauteur)) std::abort();

    // Every path the processor has gives the scalar loop's bytes.
    {
        const Voies avant = voiesCourantes();
        imposerVoies(Voies::Scalaire);
        const std::vector<std::uint8_t> scalaire = lignes(t, f, o.hauteur);
        for (Voies v : {Voies::Avx2, Voies::Avx512}) {
            if (!voiesDisponibles(v)) continue;
            imposerVoies(v);
            if (lignes(t, f, lignesParBande) != scalaire) std::abort();
        }
        imposerVoies(avant);
    }

    // Pieces of a window 2^-k of the first about a point of the orbit (on
    // the attractor when there is one): every point they hand out is in
    // the grid or marked outside (row -1), and the same chunk gives the
    // same points.
    {
        PointPlan q;
        for (int k = 0; k < 64; ++k) q = t[static_cast<std::size_t>(k) % t.size()].image(q);
        const double z = std::ldexp(1.0, -(d0 % 48));
        const double dx = (f.xmax - f.xmin) * z / 2, dy = (f.ymax - f.ymin) * z / 2;
        if (const auto p = FluxPieces::pour(t, Fenetre{q.x - dx, q.x + dx, q.y - dy, q.y + dy}, o.largeur, o.hauteur)) {
            std::vector<int> a, b;
            auto dans = [&](std::vector<int>& v) {
                return [&](int x, int y, int teinte) {
                    if (teinte < 0 || teinte >= static_cast<int>(PALETTE.size())) std::abort();
                    if (y == -1) return v.push_back(-1);
                    if (x < 0 || x >= o.largeur || y < 0 || y >= o.hauteur) std::abort();
                    v.push_back(y * o.largeur + x);
                };
            };
            auto pa = dans(a), pb = dans(b);
            p->jouer(3, 2000, pa);
            p->jouer(3, 2000, pb);
            if (a != b) std::abort();
        }
    }

    // In space: z fed by what is left of the bytes, any rotation.
    std::vector<Transfo3D> espace;
    for (const Transfo& m : t) {
        Transfo3D e;
        e.m[0] = m.a, e.m[1] = m.b, e.m[3] = m.c, e.m[4] = m.d, e.t[0] = m.e, e.t[1] = m.f, e.p = m.p;
        for (double* c : {&e.m[2], &e.m[5], &e.m[6], &e.m[7], &e.m[8], &e.t[2]}) *c = lireDouble(d, n);
        espace.push_back(e);
    }
    const Rotation r = Rotation::depuisAngles(lireDouble(d, n), lireDouble(d, n), lireDouble(d, n));
    const std::vector<Transfo3D> tournees = transfosTournees(espace, r, centreDeVue(espace));
    if (const auto cadre = cadrerProjection(tournees)) {
        if (!(cadre->xmin < cadre->xmax && cadre->ymin < cadre->ymax)) std::abort();
        f = ajusterAuFormat(*cadre, o.largeur, o.hauteur);
    }
    (void)cadrerEspace(espace);
    std::fill(pixels.begin(), pixels.end(), 0u);
    if (!rendre(tournees, f, o, 2, image)) std::abort();
    for (std::uint32_t p : pixels)
        if ((p >> 24) != 0xFF) std::abort();
    if (lignes(tournees, f, lignesParBande) != lignes(tournees, f, o.hauteur)) std::abort();
    return 0;
}
