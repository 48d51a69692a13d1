// libFuzzer target: the user's view changes (engine/Vue.h) in any order,
// with any doubles for the entry's window, the screen, the points, the
// factors and the moves. The view must stay a finite, non-empty rectangle
// and no change may report anything ("Erreur(Zoom)" aborts).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Vue.h"
#include "model/Rapport.h"

namespace {

double lireDouble(const std::uint8_t*& d, std::size_t& n) {
    std::uint64_t v = 0;
    const std::size_t k = n < 8 ? n : 8;
    std::memcpy(&v, d, k);
    d += k;
    n -= k;
    double x;
    std::memcpy(&x, &v, sizeof x);
    return x;
}

void verifier(const Zoom& z) {
    if (!(std::isfinite(z.xmin) && std::isfinite(z.xmax) && std::isfinite(z.ymin) &&
          std::isfinite(z.ymax) && z.xmin < z.xmax && z.ymin < z.ymax))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    definirRapporteur([](const std::string& texte, const std::string&, BoutonsMessage) -> ReponseMessage {
        std::fprintf(stderr, "message: %s\n", texte.c_str());
        std::abort();
    });
    if (n < 4) return 0;
    const int W = 1 + d[0] % 4000, H = 1 + d[1] % 3000;
    d += 2;
    n -= 2;
    Fenetre f;
    f.xmin = lireDouble(d, n);
    f.xmax = lireDouble(d, n);
    f.ymin = lireDouble(d, n);
    f.ymax = lireDouble(d, n);
    // Entries always have a finite, non-empty window of ordinary size.
    if (!(std::isfinite(f.xmin) && std::isfinite(f.xmax) && std::isfinite(f.ymin) &&
          std::isfinite(f.ymax) && f.xmin < f.xmax && f.ymin < f.ymax &&
          std::isfinite(f.xmax - f.xmin) && std::isfinite(f.ymax - f.ymin) &&
          std::fabs(f.xmin) < 1e12 && std::fabs(f.xmax) < 1e12 && std::fabs(f.ymin) < 1e12 &&
          std::fabs(f.ymax) < 1e12 && f.xmax - f.xmin > 1e-6 && f.ymax - f.ymin > 1e-6))
        return 0;
    Zoom z;
    z.inverserY = true;
    Vue::revenir(z, f);
    z.definirEcran(0, W, 0, H);
    while (n > 0) {
        const std::uint8_t op = d[0];
        ++d;
        --n;
        const double a = lireDouble(d, n), b = lireDouble(d, n);
        switch (op % 5) {
        case 0: Vue::zoomerAutour(z, f, a, b, Vue::FACTEUR_CRAN); break;
        case 1: Vue::zoomerAutour(z, f, a, b, 1 / Vue::FACTEUR_CRAN); break;
        case 2: Vue::zoomerAutour(z, f, std::fmod(a, W), std::fmod(b, H), lireDouble(d, n)); break;
        case 3: Vue::deplacer(z, f, a, b); break;
        default: Vue::revenir(z, f); break;
        }
        verifier(z);
    }
    return 0;
}
