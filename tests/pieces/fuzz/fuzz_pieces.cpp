// The descent and the sampler for any maps and any view (NaN, infinities,
// huge, flat and expanding maps, empty or tiny views). Properties: no crash,
// no undefined behaviour, the descent ends within its time and its pieces.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pieces/DescentePieces.h"
#include "pieces/SemeurPieces.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    // The first byte: how many maps (1 to 4); then the view's six doubles
    // (xmin, xmax, ymin, ymax, pixel sizes), then seven doubles a map.
    if (taille < 1 + 6 * sizeof(double)) return 0;
    const int nb = 1 + donnees[0] % 4;
    double v[6];
    std::memcpy(v, donnees + 1, sizeof v);
    std::size_t pos = 1 + sizeof v;
    std::vector<Transfo> transfos;
    for (int i = 0; i < nb && pos + 7 * sizeof(double) <= taille; ++i) {
        double m[7];
        std::memcpy(m, donnees + pos, sizeof m);
        pos += sizeof m;
        transfos.push_back(Transfo{m[0], m[1], m[2], m[3], m[4], m[5], m[6]});
    }
    if (transfos.empty()) return 0;

    const RegionVue vue{v[0], v[1], v[2], v[3], v[4], v[5]};
    DescentePieces d;
    d.piecesMax = 256;
    if (!d.commencer(transfos, vue)) return 0;
    d.avancer(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    if (d.gardees().size() + d.aDiviser().size() > 256) std::abort();
    SemeurPieces s;
    s.commencerOrbite(transfos);
    s.prendre(d.gardees(), d.aDiviser());
    long finis = 0;
    s.semer(2000, transfos, [&](const PointPlan& p) { finis += std::isfinite(p.x) && std::isfinite(p.y); });
    (void)finis;
    return 0;
}
