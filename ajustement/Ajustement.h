#pragma once

// The room's entrance: fit the maps of an IFS to a shape.

#include <atomic>
#include <cstdint>
#include <vector>

#include "ajustement/Silhouette.h"
#include "ajustement/Mesures.h"
#include "model/Transfo.h"

inline constexpr int TRANSFOS_MIN_AJUSTEMENT = 2, TRANSFOS_MAX_AJUSTEMENT = 12;
// The map counts the fitter tries when it chooses.
inline constexpr int TRANSFOS_CHOIX_MIN = 3, TRANSFOS_CHOIX_MAX = 8;

struct OptionsAjustement {
    int transfos = 0;  // 2 .. 12, or 0: the fitter chooses
    // The work: changes of one map tried, over every start. 0: from
    // secondes at a fixed rate, so that a run's result depends on its seed
    // alone, never on the machine or the threads.
    std::uint64_t essais = 0;
    double secondes = 10;  // wall time at most (<= 0: none); the best so far is kept
    std::uint64_t graine = 1;
    int threads = 1;
    const std::atomic<bool>* annuler = nullptr;  // the best so far is kept
    std::atomic<double>* avancement = nullptr;   // 0 .. 1, as the work goes
};

// Changes tried per second of --time when the work comes from the time:
// what two cores of a small machine do within that time.
inline constexpr double ESSAIS_PAR_SECONDE = 16000;

struct ResultatAjustement {
    std::vector<Transfo> transfos;  // in the shape's world, weighted
    Mesure mesure;
    bool interrompu = false;  // by the time or annuler, before the end of the work
};

// Maps whose attractor covers forme: seeded from the shape, refined against
// the collage on every thread, the final choice judged on each candidate's
// attractor with the measures' rasterisation.
ResultatAjustement ajuster(const Silhouette& forme, const OptionsAjustement& options);

// depart refined against forme (local search from depart only); never
// worse than depart by the measures. options.transfos is ignored.
ResultatAjustement reajuster(const Silhouette& forme, const std::vector<Transfo>& depart, const OptionsAjustement& options);

// The measures of transfos against forme.
Mesure mesurerAjustement(const Silhouette& forme, const std::vector<Transfo>& transfos, int threads);
