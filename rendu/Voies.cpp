/*
 * Picks the vector path counts run on once, at first use, from the name in QUILVANE_CHEMIN or else
 * the widest, then steps down to the widest path the processor supports. imposerVoies can replace
 * that choice later.
 */
#include "rendu/Voies.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// v, or the widest path below it that the processor runs.
Voies auPlus(Voies v) noexcept {
    while (v != Voies::Scalaire && !voiesDisponibles(v)) v = v == Voies::Avx512 ? Voies::Avx2 : Voies::Scalaire;
    return v;
}

Voies auDepart() noexcept {
    // An unset or unknown name falls back to the widest path, and a known one still steps down, so
    // avx512 on a processor with AVX2 alone gives avx2.
    const char* nom = std::getenv("QUILVANE_CHEMIN");
    if (nom != nullptr)
        for (Voies v : {Voies::Scalaire, Voies::Avx2, Voies::Avx512})
            if (std::strcmp(nom, nomVoies(v)) == 0) return auPlus(v);
    return auPlus(Voies::Avx512);
}

std::atomic<Voies>& courantes() noexcept {
    static std::atomic<Voies> v{auDepart()};
    return v;
}

}  // namespace

bool voiesDisponibles(Voies v) noexcept {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    switch (v) {
    case Voies::Scalaire: return true;
    case Voies::Avx2: return __builtin_cpu_supports("avx2");
    case Voies::Avx512:
        // All three AVX-512 subsets are required, else avx512 is not offered.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512vl");
    }
    return false;
#else
    return v == Voies::Scalaire;
#endif
}

Voies voiesCourantes() noexcept { return courantes().load(std::memory_order_relaxed); }

Voies imposerVoies(Voies v) noexcept {
    v = auPlus(v);
    courantes().store(v, std::memory_order_relaxed);
    return v;
}

const char* nomVoies(Voies v) noexcept {
    switch (v) {
    case Voies::Scalaire: return "scalaire";
    case Voies::Avx2: return "avx2";
    case Voies::Avx512: return "avx512";
    }
    return "scalaire";
}
