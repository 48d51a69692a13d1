// The analysis of any map set (NaN, infinities, huge and singular maps
// included) and the numeric fields' reading, on any bytes. Properties: no
// crash, no undefined behaviour, box counting ends within its work and
// gives a finite estimate or none; a number read back from its exact text
// is the same double.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analyse/AnalyseIFS.h"
#include "analyse/Contraction.h"
#include "analyse/Dimension.h"
#include "analyse/EditionIFS.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    // The first byte: how many maps (1 to 4); then seven doubles a map; the
    // rest is a text for the number reader.
    if (taille < 1) return 0;
    const int nb = 1 + donnees[0] % 4;
    std::size_t pos = 1;
    std::vector<Transfo> transfos;
    for (int i = 0; i < nb && pos + 7 * sizeof(double) <= taille; ++i) {
        double v[7];
        std::memcpy(v, donnees + pos, sizeof v);
        pos += sizeof v;
        transfos.push_back(Transfo{v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    }
    const std::string texte(reinterpret_cast<const char*>(donnees + pos), taille - pos);

    if (!transfos.empty()) {
        AnalyseIFS analyse;
        analyse.observer(transfos);
        (void)analyse.dimension();
        std::vector<double> rapports;
        for (const Transfo& t : transfos) rapports.push_back(facteurContraction(t));
        if (const auto d = dimensionSimilitude(rapports))
            if (!std::isfinite(*d) || *d < 0) std::abort();
        ComptageBoites boites(transfos);
        boites.avancer(20000);
        const EstimationDimension e = boites.estimation();
        if (e.methode != EstimationDimension::Methode::Aucune &&
            (!std::isfinite(e.valeur) || !std::isfinite(e.incertitude)))
            std::abort();
        (void)avecCopie(transfos, 0, PointPlan(transfos[0].e, transfos[0].f));
        (void)poidsNormalises(transfos);
    }

    double v = 0.0;
    if (lireNombre(texte, v)) {
        double w = 0.0;
        if (!lireNombre(texteExact(v), w) || std::memcmp(&v, &w, sizeof v) != 0) std::abort();
    }
    return 0;
}
