// Design mode on any maps, reference, view and pointer positions (NaN,
// infinities, flat and huge maps). Properties: no crash, no undefined
// behaviour; a gesture writes only finite coefficients, to the map it
// started on, and leaves the weight alone.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "conception/ModeConception.h"
#include "conception/Superposition.h"
#include "model/Rapport.h"

namespace {
struct Lecteur {
    const std::uint8_t* d;
    std::size_t n, pos = 0;
    double suivant() {
        double v = 0;
        if (pos + sizeof v <= n) std::memcpy(&v, d + pos, sizeof v);
        pos += sizeof v;
        return v;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    if (taille < 2) return 0;
    // The view's rectangles report empty ones through the message hook.
    definirRapporteur([](const std::string&, const std::string&, BoutonsMessage) { return ReponseMessage::Ok; });
    const int nb = 1 + donnees[0] % 4;
    const std::uint8_t drapeaux = donnees[1];
    Lecteur l{donnees + 2, taille - 2};
    std::vector<Transfo> transfos;
    for (int i = 0; i < nb; ++i) {
        Transfo t;
        for (int k = 0; k < NB_COEFFICIENTS; ++k) coefficient(t, k) = l.suivant();
        transfos.push_back(t);
    }
    const Fenetre ref{l.suivant(), l.suivant(), l.suivant(), l.suivant()};
    Zoom vue;
    vue.inverserY = drapeaux & 1;
    vue.definirMonde(l.suivant(), l.suivant(), l.suivant(), l.suivant());
    vue.definirEcran(0, 1920, 0, 1080);

    // The overlay of those maps over a small surface: the surface left as
    // it was, and a smaller copy written only within its bounds.
    {
        std::vector<std::uint32_t> pixels(64 * 48, 0x123456u);
        Ecran e;
        e.largeur = 64;
        e.hauteur = 48;
        for (int y = 0; y < 48; ++y) e.lignes.push_back(pixels.data() + y * 64);
        std::vector<Conception::Coins> ecran;
        Zoom petite = vue;
        petite.definirEcran(0, 64, 0, 48);
        ModeConception::calculerEcran(transfos, ref, petite, ecran);
        Superposition s;
        for (const auto& c : ecran) {
            s.polygone(e, c.data(), 4, 0xFF0000, 2);
            s.carre(e, c[0], 3, 0x00FF00);
        }
        for (std::uint32_t p : pixels)
            if (p != 0x123456u) std::abort();
        // Written onto a copy smaller than the surface: never out of it.
        std::vector<std::uint32_t> copie(40 * 30, 0);
        s.copier(copie.data(), 40, 40, 30);
    }

    ModeConception m;
    m.choisie = donnees[0] / 4;
    const std::vector<Transfo> avant = transfos;
    const PointPlan presse(l.suivant(), l.suivant());
    if (m.presser(transfos, ref, vue, presse, drapeaux & 2) == ModeConception::Geste::Aucun) return 0;
    const int i = m.indiceGeste();
    while (l.pos < l.n) {
        const PointPlan p(l.suivant(), l.suivant());
        if (!m.glisser(transfos, vue, p, drapeaux & 4)) continue;
        Transfo& t = transfos[static_cast<std::size_t>(i)];
        for (int k = 0; k < 6; ++k)
            if (!std::isfinite(coefficient(t, k))) std::abort();
        if (std::memcmp(&t.p, &avant[static_cast<std::size_t>(i)].p, sizeof t.p) != 0) std::abort();
        for (std::size_t j = 0; j < transfos.size(); ++j)
            if (static_cast<int>(j) != i && !memesBits(transfos[j], avant[j])) std::abort();
    }
    return 0;
}
