// libFuzzer target: a render request planned from any maps (plane or
// space), any window asked or owned, any angles, any size, supersampling
// and memory. Planning must end, with no undefined behaviour (UBSan), and
// either refuse with a reason or give a window of finite extent and bands
// that cover the picture; its texts are written; any matrix gives finite
// angles or NaN from NaN, never a crash.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "rendu/DemandeRendu.h"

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
    if (n < 8) return 0;
    DemandeRendu r;
    r.nom = "f";
    const std::uint8_t drapeaux = d[0];
    r.options.largeur = 1 + (d[1] | d[2] << 8) % 65535;
    r.options.hauteur = 1 + (d[3] | d[4] << 8) % 65535;
    r.options.surechantillonnage = 1 + d[5] % SURECHANTILLONNAGE_MAX;
    r.options.densite = (drapeaux & 1) != 0;
    r.options.couleurParTransfo = (drapeaux & 2) != 0;
    r.options.bits = (drapeaux & 4) != 0 ? 16 : 8;
    r.options.points = (drapeaux & 8) != 0 ? d[6] : 0;
    r.threads = 1 + d[6] % 8;
    r.memoire = std::uint64_t{1} << (d[7] % 40);
    const bool espace = (drapeaux & 16) != 0;
    const int nb = 1 + (drapeaux >> 5);
    d += 8;
    n -= 8;
    if ((drapeaux & 0x40) != 0) r.fenetre = Fenetre{lireDouble(d, n), lireDouble(d, n), lireDouble(d, n), lireDouble(d, n)};
    if ((drapeaux & 0x80) != 0)
        r.fenetreEntree = Fenetre{lireDouble(d, n), lireDouble(d, n), lireDouble(d, n), lireDouble(d, n)};
    if (n > 0 && (d[0] & 1) != 0) r.angles = std::array<double, 3>{lireDouble(d, n), lireDouble(d, n), lireDouble(d, n)};
    for (int i = 0; i < nb; ++i) {
        if (espace) {
            Transfo3D m;
            for (double& c : m.m) c = lireDouble(d, n);
            for (double& c : m.t) c = lireDouble(d, n);
            m.p = lireDouble(d, n);
            r.transfos3D.push_back(m);
        } else {
            Transfo m;
            for (double* c : {&m.a, &m.b, &m.c, &m.d, &m.e, &m.f, &m.p}) *c = lireDouble(d, n);
            r.transfos.push_back(m);
        }
    }

    RefusRendu refus = RefusRendu::Aucun;
    std::string erreur;
    const std::optional<PlanRendu> plan = planifierRendu(r, refus, erreur);
    if (!plan) {
        if (refus == RefusRendu::Aucun || erreur.empty()) std::abort();
        return 0;
    }
    if (!std::isfinite(plan->monde.xmax - plan->monde.xmin) || !std::isfinite(plan->monde.ymax - plan->monde.ymin))
        std::abort();
    const PlanBandes& b = plan->bandes;
    if (b.lignesParBande < 1 || static_cast<long long>(b.lignesParBande) * b.bandes < r.options.hauteur) std::abort();
    if (plan->options.points == 0 || plan->espace() != espace) std::abort();
    if (texteOptionsRendu(*plan).empty() || argumentsRendu(r, *plan, "f", "g.png").size() < 10) std::abort();

    std::array<double, 9> matrice{};
    for (double& c : matrice) c = lireDouble(d, n);
    const std::array<double, 3> angles = anglesDe(matrice);
    bool fini = true;
    for (double c : matrice) fini = fini && std::isfinite(c);
    if (fini)
        for (double a : angles)
            if (!std::isfinite(a)) std::abort();
    return 0;
}
