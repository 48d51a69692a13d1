// The analysis of any map set (NaN, infinities, huge and singular maps
// included) and the numeric fields' reading, on any bytes. Properties: no
// crash, no undefined behaviour, box counting ends within its work and
// gives a finite estimate or none; the proved bound of the attractor, in
// the plane and in space, holds the fixed point of every map drawn; a
// number read back from its exact text is the same double.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analyse/AnalyseIFS.h"
#include "analyse/BorneAttracteur.h"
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

        // The same maps in space, z halved: the attractor's x, y are the plane's.
        std::vector<Transfo3D> espace;
        for (const Transfo& t : transfos) {
            Transfo3D m;
            m.m[0] = t.a, m.m[1] = t.b, m.m[3] = t.c, m.m[4] = t.d, m.m[8] = 0.5;
            m.t[0] = t.e, m.t[1] = t.f, m.p = t.p;
            espace.push_back(m);
        }
        AnalyseIFS a3;
        a3.observer(espace);
        const auto boite = boiteProuvee(transfos);
        const auto boule = bouleAttracteur(espace);
        bool positif = false;
        for (const Transfo& t : transfos) positif = positif || t.p > 0;
        for (const Transfo& t : transfos) {
            if (positif && !(t.p > 0)) continue;
            // The fixed point: (I - L) x = (e, f).
            const double a = 1 - t.a, b = -t.b, c = -t.c, d = 1 - t.d, det = a * d - b * c;
            if (!(std::fabs(det) > 1e-3)) continue;
            const double x = (d * t.e - b * t.f) / det, y = (a * t.f - c * t.e) / det;
            if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e100 || std::fabs(y) > 1e100) continue;
            if (boite) {
                const double jeu = 1e-6 * (1 + std::fabs(boite->xmax - boite->xmin) + std::fabs(boite->ymax - boite->ymin) +
                                           std::fabs(boite->xmin) + std::fabs(boite->ymin));
                if (!(x >= boite->xmin - jeu && x <= boite->xmax + jeu && y >= boite->ymin - jeu &&
                      y <= boite->ymax + jeu))
                    std::abort();
            }
            if (boule) {
                const double dx = x - boule->centre.x, dy = y - boule->centre.y, dz = boule->centre.z;
                if (!(std::sqrt(dx * dx + dy * dy + dz * dz) <= boule->rayon * (1 + 1e-6) + 1e-6 * (1 + std::fabs(boule->centre.x) + std::fabs(boule->centre.y))))
                    std::abort();
            }
        }
        (void)poidsNormalises(transfos);
    }

    double v = 0.0;
    if (lireNombre(texte, v)) {
        double w = 0.0;
        if (!lireNombre(texteExact(v), w) || std::memcmp(&v, &w, sizeof v) != 0) std::abort();
    }
    return 0;
}
