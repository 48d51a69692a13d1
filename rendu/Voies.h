#pragma once

// The lanes the renderer's count runs on: the processor's widest vectors
// where it has them, the scalar loop elsewhere. Every path plays the same
// points with the same operations in the same order (no multiply-add is
// contracted anywhere in the build), so a picture is the same bytes on
// every path; the choice only changes the speed.

enum class Voies { Scalaire, Avx2, Avx512 };

// Whether this processor (and its system) runs v.
bool voiesDisponibles(Voies v) noexcept;

// The path counts take: chosen once, the widest the processor has, or the
// one QUILVANE_CHEMIN names (scalaire, avx2, avx512) when it has it.
Voies voiesCourantes() noexcept;

// Counts from now on take v, or the widest available below it. Returns the
// path taken. For tests and benchmarks that compare the paths.
Voies imposerVoies(Voies v) noexcept;

// "scalaire", "avx2", "avx512".
const char* nomVoies(Voies v) noexcept;
