#pragma once

// The plain planar stream's rounds in vector lanes: the ORBITES orbits of a
// chunk side by side, 8 to a vector on AVX-512, 4 on AVX2. Each lane does
// what rendu/Noyau.h's scalar step does to its orbit, operation for
// operation: the draw (xorshift64*), the alias table's choice, the map as
// (a x + b y) + e, the cell by truncation; the build contracts no
// multiply-add on any path. Sections: tables, cells through a ring, AVX-512,
// AVX2.
//
// The functions carry their instruction set as a target attribute and run
// only where rendu/Voies.h finds it: the rest of the program stays plain
// x86-64.

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "model/SurSesLignes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define QUILVANE_VOIES_X86 1
#include <immintrin.h>
#endif

// Orbits of a chunk: one vector step of 16 lanes on AVX-512 (two vectors),
// of 16 on AVX2 (four), four groups of four interleaved scalar orbits.
inline constexpr int ORBITES = 16;

// --- tables ---------------------------------------------------------------------------

// The maps and the alias table laid out for lanes: each coefficient of
// every map in an array of its own, padded with zeros to 16 maps at least,
// and each column of the alias table as seuil | alias << 32.
struct CartesEnVoies {
    VecteurSurSesLignes<double> a, b, c, d, e, f;
    VecteurSurSesLignes<std::uint64_t> cases;
    std::vector<int> teintes;  // palette index of each map
    std::uint64_t colonnes = 1;
    int nb = 0;
};

// The grid: cell x = trunc((x - x0) * kx) - 1, y = trunc((y0 - y) * ky) - 1.
struct CadreCellules {
    double x0, y0, kx, ky;
    std::uint32_t largeur, hauteur;
};

// The state of a chunk's orbits between the rounds and the rest: lane j
// is orbit j.
struct OrbitesPlan {
    alignas(64) std::uint64_t etat[ORBITES];
    alignas(64) double x[ORBITES];
    alignas(64) double y[ORBITES];
    alignas(64) std::int64_t num[ORBITES];  // the map that made the point
};

// Rounds between two checks that every orbit is still finite.
inline constexpr std::uint64_t PAS_CONTROLE = 256;

// A sink may count a cell by its index in its rows, row-major (rangees():
// its first row, its rows, cells a row; compterIndice(i, teinte), i past
// its cells for a point it does not keep): the lanes then compute the
// index and the sink only counts. indicesPossibles(): its cells number
// below 2^32.
struct RangeesIndices {
    std::uint32_t premiere, hauteur, pas;
};
template <class Puits>
concept ParIndice = requires(Puits& p, std::uint32_t i, int t) {
    { p.rangees() } -> std::same_as<RangeesIndices>;
    { p.indicesPossibles() } -> std::same_as<bool>;
    p.compterIndice(i, t);
};

#if defined(QUILVANE_VOIES_X86)

// GCC 12 takes the conversions' deliberately undefined upper halves
// (_mm512_undefined_*) for uninitialized reads once they are inlined here.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wuninitialized"

// --- cells through a ring ------------------------------------------------------------------

// A round's cells wait RING rounds before they are counted: the counts'
// loads and stores then overlap the next rounds' arithmetic instead of
// stalling it (measured: counting at once ran at about half the speed).
// INDICE: x holds the cell's index in the sink's rows, y nothing.
template <int N, bool INDICE>
struct AnneauCellules {
    static constexpr int RING = 4;
    alignas(64) std::int32_t x[RING][N];
    alignas(64) std::int32_t y[RING][N];
    alignas(64) std::int64_t num[RING][N];

    template <class Puits>
    [[gnu::always_inline]] inline void vider(int r, const int* teintes, Puits& puits) {
        for (int i = 0; i < N; ++i) {
            if constexpr (INDICE) puits.compterIndice(static_cast<std::uint32_t>(x[r][i]), teintes[num[r][i]]);
            else puits(x[r][i], y[r][i], teintes[num[r][i]]);
        }
    }
};

// --- AVX-512 ------------------------------------------------------------------------------

#define QUILVANE_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw")))

// Where a lane's coefficient comes from: one register for up to 8 maps,
// two for up to 16, a gather beyond.
template <int MAPS>
struct TableAvx512 {
    __m512d lo, hi;
    const double* base;
    QUILVANE_AVX512 inline void charger(const double* t) {
        base = t;
        if constexpr (MAPS >= 8) lo = _mm512_loadu_pd(t);
        if constexpr (MAPS == 16) hi = _mm512_loadu_pd(t + 8);
    }
    QUILVANE_AVX512 inline __m512d operator()(__m512i i) const {
        if constexpr (MAPS == 8) return _mm512_permutexvar_pd(i, lo);
        else if constexpr (MAPS == 16) return _mm512_permutex2var_pd(lo, i, hi);
        else return _mm512_i64gather_pd(i, base, 8);
    }
};
template <int MAPS>
struct CasesAvx512 {
    __m512i lo, hi;
    const std::uint64_t* base;
    QUILVANE_AVX512 inline void charger(const std::uint64_t* t) {
        base = t;
        if constexpr (MAPS >= 8) lo = _mm512_loadu_si512(t);
        if constexpr (MAPS == 16) hi = _mm512_loadu_si512(t + 8);
    }
    QUILVANE_AVX512 inline __m512i operator()(__m512i i) const {
        if constexpr (MAPS == 8) return _mm512_permutexvar_epi64(i, lo);
        else if constexpr (MAPS == 16) return _mm512_permutex2var_epi64(lo, i, hi);
        else return _mm512_i64gather_epi64(i, reinterpret_cast<const long long*>(base), 8);
    }
};

// tours rounds of the 16 orbits of o, each point handed to puits as the
// scalar stream hands it (row -1 outside the grid); o holds the state after.
template <int MAPS, bool INDICE, class Puits>
QUILVANE_AVX512 void toursAvx512Cartes(const CartesEnVoies& t, const CadreCellules& g, OrbitesPlan& o,
                                 std::uint64_t tours, Puits& puits) {
    constexpr int V = ORBITES / 8;
    TableAvx512<MAPS> ta, tb, tc, td, te, tf;
    ta.charger(t.a.data());
    tb.charger(t.b.data());
    tc.charger(t.c.data());
    td.charger(t.d.data());
    te.charger(t.e.data());
    tf.charger(t.f.data());
    // The columns' table has as many entries as maps.
    CasesAvx512<MAPS> cases;
    cases.charger(t.cases.data());
    const int* const teintes = t.teintes.data();

    const __m512d x0 = _mm512_set1_pd(g.x0), y0 = _mm512_set1_pd(g.y0);
    const __m512d kx = _mm512_set1_pd(g.kx), ky = _mm512_set1_pd(g.ky);
    const __m256i largeur = _mm256_set1_epi32(static_cast<int>(g.largeur));
    const __m256i hauteur = _mm256_set1_epi32(static_cast<int>(g.hauteur));
    const __m256i un = _mm256_set1_epi32(1), horsGrille = _mm256_set1_epi32(-1);
    const __m512i multiplicateur = _mm512_set1_epi64(static_cast<long long>(0x2545F4914F6CDD1DULL));
    const __m512i colonnes = _mm512_set1_epi64(static_cast<long long>(t.colonnes));
    const __m512i bas32 = _mm512_set1_epi64(0xFFFFFFFFLL);
    const __m512d zero = _mm512_setzero_pd();

    __m512i etat[V], num[V];
    __m512d x[V], y[V];
    for (int v = 0; v < V; ++v) {
        etat[v] = _mm512_load_si512(o.etat + 8 * v);
        num[v] = _mm512_load_si512(o.num + 8 * v);
        x[v] = _mm512_load_pd(o.x + 8 * v);
        y[v] = _mm512_load_pd(o.y + 8 * v);
    }
    AnneauCellules<ORBITES, INDICE> anneau;
    RangeesIndices rangees{0, 0, 0};
    if constexpr (INDICE) rangees = puits.rangees();
    const __m256i premiere = _mm256_set1_epi32(static_cast<int>(rangees.premiere));
    const __m256i lignes = _mm256_set1_epi32(static_cast<int>(rangees.hauteur));
    const __m256i parLigne = _mm256_set1_epi32(static_cast<int>(rangees.pas));

    auto pas = [&](int v, int r) QUILVANE_AVX512 __attribute__((always_inline)) {
        // The point's cell, as tronquer() does it: out of range and NaN
        // give 0x80000000, outside every grid.
        const __m256i cx =
            _mm256_sub_epi32(_mm512_cvttpd_epi32(_mm512_mul_pd(_mm512_sub_pd(x[v], x0), kx)), un);
        const __m256i cy =
            _mm256_sub_epi32(_mm512_cvttpd_epi32(_mm512_mul_pd(_mm512_sub_pd(y0, y[v]), ky)), un);
        const __mmask8 dedans = _mm256_cmplt_epu32_mask(cx, largeur) & _mm256_cmplt_epu32_mask(cy, hauteur);
        if constexpr (INDICE) {
            const __m256i ly = _mm256_sub_epi32(cy, premiere);
            const __mmask8 garde = dedans & _mm256_cmplt_epu32_mask(ly, lignes);
            const __m256i i = _mm256_add_epi32(_mm256_mullo_epi32(ly, parLigne), cx);
            _mm256_store_si256(reinterpret_cast<__m256i*>(anneau.x[r] + 8 * v),
                               _mm256_mask_blend_epi32(garde, horsGrille, i));
        } else {
            _mm256_store_si256(reinterpret_cast<__m256i*>(anneau.x[r] + 8 * v), cx);
            _mm256_store_si256(reinterpret_cast<__m256i*>(anneau.y[r] + 8 * v),
                               _mm256_mask_blend_epi32(dedans, horsGrille, cy));
        }
        _mm512_store_si512(anneau.num[r] + 8 * v, num[v]);

        // xorshift64*, then the alias table's column and its own map or alias.
        __m512i s = etat[v];
        s = _mm512_xor_si512(s, _mm512_srli_epi64(s, 12));
        s = _mm512_xor_si512(s, _mm512_slli_epi64(s, 25));
        s = _mm512_xor_si512(s, _mm512_srli_epi64(s, 27));
        etat[v] = s;
        const __m512i u = _mm512_mullo_epi64(s, multiplicateur);
        const __m512i colonne = _mm512_srli_epi64(_mm512_mul_epu32(_mm512_srli_epi64(u, 32), colonnes), 32);
        const __m512i c = cases(colonne);
        const __mmask8 garde = _mm512_cmplt_epu64_mask(_mm512_and_si512(u, bas32), _mm512_and_si512(c, bas32));
        num[v] = _mm512_mask_blend_epi64(garde, _mm512_srli_epi64(c, 32), colonne);

        const __m512i n = num[v];
        const __m512d nx = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(ta(n), x[v]), _mm512_mul_pd(tb(n), y[v])), te(n));
        y[v] = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(tc(n), x[v]), _mm512_mul_pd(td(n), y[v])), tf(n));
        x[v] = nx;
    };

    constexpr int R = AnneauCellules<ORBITES, INDICE>::RING;
    for (std::uint64_t k = 0; k < tours;) {
        const std::uint64_t fin = tours - k < PAS_CONTROLE ? tours : k + PAS_CONTROLE;
        for (; k < fin; ++k) {
            const int r = static_cast<int>(k % R);
            if (k >= R) anneau.vider(r, teintes, puits);
            for (int v = 0; v < V; ++v) pas(v, r);
        }
        // A lane no longer finite starts again from (0, 0).
        for (int v = 0; v < V; ++v) {
            const __mmask8 fini = _mm512_cmp_pd_mask(_mm512_sub_pd(x[v], x[v]), zero, _CMP_EQ_OQ) &
                                  _mm512_cmp_pd_mask(_mm512_sub_pd(y[v], y[v]), zero, _CMP_EQ_OQ);
            x[v] = _mm512_maskz_mov_pd(fini, x[v]);
            y[v] = _mm512_maskz_mov_pd(fini, y[v]);
        }
    }
    for (std::uint64_t k = tours > R ? tours - R : 0; k < tours; ++k)
        anneau.vider(static_cast<int>(k % R), teintes, puits);

    for (int v = 0; v < V; ++v) {
        _mm512_store_si512(o.etat + 8 * v, etat[v]);
        _mm512_store_si512(o.num + 8 * v, num[v]);
        _mm512_store_pd(o.x + 8 * v, x[v]);
        _mm512_store_pd(o.y + 8 * v, y[v]);
    }
}

template <class Puits>
void toursAvx512(const CartesEnVoies& t, const CadreCellules& g, OrbitesPlan& o, std::uint64_t tours,
                 Puits& puits) {
    auto selonCartes = [&](auto indice) {
        constexpr bool I = decltype(indice)::value;
        if (t.nb <= 8) toursAvx512Cartes<8, I>(t, g, o, tours, puits);
        else if (t.nb <= 16) toursAvx512Cartes<16, I>(t, g, o, tours, puits);
        else toursAvx512Cartes<0, I>(t, g, o, tours, puits);
    };
    if constexpr (ParIndice<Puits>) {
        if (puits.indicesPossibles()) return selonCartes(std::true_type{});
    }
    selonCartes(std::false_type{});
}

// --- AVX2 ----------------------------------------------------------------------------------

#define QUILVANE_AVX2 __attribute__((target("avx2")))

// A lane's 64-bit entry: one register's 4 entries for up to 4 maps, two
// registers' 8 for up to 8, a gather beyond.
template <int MAPS>
struct TableAvx2 {
    __m256i lo, hi;
    const void* base;
    QUILVANE_AVX2 inline void charger(const void* t) {
        base = t;
        if constexpr (MAPS >= 4) lo = _mm256_loadu_si256(static_cast<const __m256i*>(t));
        if constexpr (MAPS == 8) hi = _mm256_loadu_si256(static_cast<const __m256i*>(t) + 1);
    }
    // i: the entry's index in each 64-bit lane; paire: the same as the two
    // 32-bit halves' indices 2 i, 2 i + 1.
    QUILVANE_AVX2 inline __m256i operator()(__m256i i, __m256i paire) const {
        if constexpr (MAPS == 4) {
            return _mm256_permutevar8x32_epi32(lo, paire);
        } else if constexpr (MAPS == 8) {
            // Entries 4 .. 7 where bit 2 of the index, moved to the sign, is set.
            return _mm256_castpd_si256(_mm256_blendv_pd(_mm256_castsi256_pd(_mm256_permutevar8x32_epi32(lo, paire)),
                                                        _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(hi, paire)),
                                                        _mm256_castsi256_pd(_mm256_slli_epi64(i, 61))));
        } else {
            return _mm256_i64gather_epi64(static_cast<const long long*>(base), i, 8);
        }
    }
};

// The low 64 bits of a * m in each lane, from 32-bit products.
QUILVANE_AVX2 inline __m256i mulBas64(__m256i a, __m256i m) {
    const __m256i bas = _mm256_mul_epu32(a, m);
    const __m256i croises =
        _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), m), _mm256_mul_epu32(a, _mm256_srli_epi64(m, 32)));
    return _mm256_add_epi64(bas, _mm256_slli_epi64(croises, 32));
}

template <int MAPS, bool INDICE, class Puits>
QUILVANE_AVX2 void toursAvx2Cartes(const CartesEnVoies& t, const CadreCellules& g, OrbitesPlan& o, std::uint64_t tours,
                             Puits& puits) {
    constexpr int V = ORBITES / 4;
    TableAvx2<MAPS> ta, tb, tc, td, te, tf, cases;
    ta.charger(t.a.data());
    tb.charger(t.b.data());
    tc.charger(t.c.data());
    td.charger(t.d.data());
    te.charger(t.e.data());
    tf.charger(t.f.data());
    cases.charger(t.cases.data());
    const int* const teintes = t.teintes.data();

    const __m256d x0 = _mm256_set1_pd(g.x0), y0 = _mm256_set1_pd(g.y0);
    const __m256d kx = _mm256_set1_pd(g.kx), ky = _mm256_set1_pd(g.ky);
    // Unsigned comparisons as signed ones, both sides moved by 2^31.
    const __m128i signe = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i largeur = _mm_set1_epi32(static_cast<int>(g.largeur ^ 0x80000000u));
    const __m128i hauteur = _mm_set1_epi32(static_cast<int>(g.hauteur ^ 0x80000000u));
    const __m128i un = _mm_set1_epi32(1);
    const __m256i multiplicateur = _mm256_set1_epi64x(static_cast<long long>(0x2545F4914F6CDD1DULL));
    const __m256i colonnes = _mm256_set1_epi64x(static_cast<long long>(t.colonnes));
    const __m256i bas32 = _mm256_set1_epi64x(0xFFFFFFFFLL);
    const __m256i impair = _mm256_set1_epi64x(1LL << 32);
    const __m256d zero = _mm256_setzero_pd();

    __m256i etat[V], num[V];
    __m256d x[V], y[V];
    for (int v = 0; v < V; ++v) {
        etat[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(o.etat + 4 * v));
        num[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(o.num + 4 * v));
        x[v] = _mm256_load_pd(o.x + 4 * v);
        y[v] = _mm256_load_pd(o.y + 4 * v);
    }
    AnneauCellules<ORBITES, INDICE> anneau;
    RangeesIndices rangees{0, 0, 0};
    if constexpr (INDICE) rangees = puits.rangees();
    const __m128i premiere = _mm_set1_epi32(static_cast<int>(rangees.premiere));
    const __m128i lignes = _mm_set1_epi32(static_cast<int>(rangees.hauteur ^ 0x80000000u));
    const __m128i parLigne = _mm_set1_epi32(static_cast<int>(rangees.pas));
    auto paire = [&](__m256i i) QUILVANE_AVX2 __attribute__((always_inline)) {
        return _mm256_add_epi64(_mm256_or_si256(_mm256_slli_epi64(i, 1), _mm256_slli_epi64(i, 33)), impair);
    };
    auto coef = [&](const TableAvx2<MAPS>& tab, __m256i i, __m256i p) QUILVANE_AVX2 __attribute__((always_inline)) {
        if constexpr (MAPS == 4 || MAPS == 8) return _mm256_castsi256_pd(tab(i, p));
        else return _mm256_i64gather_pd(static_cast<const double*>(tab.base), i, 8);
    };

    auto pas = [&](int v, int r) QUILVANE_AVX2 __attribute__((always_inline)) {
        const __m128i cx = _mm_sub_epi32(_mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(x[v], x0), kx)), un);
        const __m128i cy = _mm_sub_epi32(_mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(y0, y[v]), ky)), un);
        const __m128i dedans = _mm_and_si128(_mm_cmplt_epi32(_mm_xor_si128(cx, signe), largeur),
                                             _mm_cmplt_epi32(_mm_xor_si128(cy, signe), hauteur));
        if constexpr (INDICE) {
            const __m128i ly = _mm_sub_epi32(cy, premiere);
            const __m128i garde = _mm_and_si128(dedans, _mm_cmplt_epi32(_mm_xor_si128(ly, signe), lignes));
            const __m128i i = _mm_add_epi32(_mm_mullo_epi32(ly, parLigne), cx);
            // Outside: every bit set, past every sink's cells.
            _mm_store_si128(reinterpret_cast<__m128i*>(anneau.x[r] + 4 * v),
                            _mm_or_si128(i, _mm_xor_si128(garde, _mm_set1_epi32(-1))));
        } else {
            _mm_store_si128(reinterpret_cast<__m128i*>(anneau.x[r] + 4 * v), cx);
            // Outside: every bit set, row -1.
            _mm_store_si128(reinterpret_cast<__m128i*>(anneau.y[r] + 4 * v),
                            _mm_or_si128(cy, _mm_xor_si128(dedans, _mm_set1_epi32(-1))));
        }
        _mm256_store_si256(reinterpret_cast<__m256i*>(anneau.num[r] + 4 * v), num[v]);

        __m256i s = etat[v];
        s = _mm256_xor_si256(s, _mm256_srli_epi64(s, 12));
        s = _mm256_xor_si256(s, _mm256_slli_epi64(s, 25));
        s = _mm256_xor_si256(s, _mm256_srli_epi64(s, 27));
        etat[v] = s;
        const __m256i u = mulBas64(s, multiplicateur);
        const __m256i colonne = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(u, 32), colonnes), 32);
        const __m256i c = cases(colonne, paire(colonne));
        // Both sides below 2^32: the signed comparison is the unsigned one.
        const __m256i garde = _mm256_cmpgt_epi64(_mm256_and_si256(c, bas32), _mm256_and_si256(u, bas32));
        const __m256i n = _mm256_blendv_epi8(_mm256_srli_epi64(c, 32), colonne, garde);
        num[v] = n;

        const __m256i p = paire(n);
        const __m256d nx = _mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(coef(ta, n, p), x[v]), _mm256_mul_pd(coef(tb, n, p), y[v])), coef(te, n, p));
        y[v] = _mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(coef(tc, n, p), x[v]), _mm256_mul_pd(coef(td, n, p), y[v])), coef(tf, n, p));
        x[v] = nx;
    };

    constexpr int R = AnneauCellules<ORBITES, INDICE>::RING;
    for (std::uint64_t k = 0; k < tours;) {
        const std::uint64_t fin = tours - k < PAS_CONTROLE ? tours : k + PAS_CONTROLE;
        for (; k < fin; ++k) {
            const int r = static_cast<int>(k % R);
            if (k >= R) anneau.vider(r, teintes, puits);
            for (int v = 0; v < V; ++v) pas(v, r);
        }
        for (int v = 0; v < V; ++v) {
            const __m256d fini = _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(x[v], x[v]), zero, _CMP_EQ_OQ),
                                               _mm256_cmp_pd(_mm256_sub_pd(y[v], y[v]), zero, _CMP_EQ_OQ));
            x[v] = _mm256_and_pd(fini, x[v]);
            y[v] = _mm256_and_pd(fini, y[v]);
        }
    }
    for (std::uint64_t k = tours > R ? tours - R : 0; k < tours; ++k)
        anneau.vider(static_cast<int>(k % R), teintes, puits);

    for (int v = 0; v < V; ++v) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(o.etat + 4 * v), etat[v]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(o.num + 4 * v), num[v]);
        _mm256_store_pd(o.x + 4 * v, x[v]);
        _mm256_store_pd(o.y + 4 * v, y[v]);
    }
}

template <class Puits>
void toursAvx2(const CartesEnVoies& t, const CadreCellules& g, OrbitesPlan& o, std::uint64_t tours, Puits& puits) {
    auto selonCartes = [&](auto indice) {
        constexpr bool I = decltype(indice)::value;
        if (t.nb <= 4) toursAvx2Cartes<4, I>(t, g, o, tours, puits);
        else if (t.nb <= 8) toursAvx2Cartes<8, I>(t, g, o, tours, puits);
        else toursAvx2Cartes<0, I>(t, g, o, tours, puits);
    };
    if constexpr (ParIndice<Puits>) {
        if (puits.indicesPossibles()) return selonCartes(std::true_type{});
    }
    selonCartes(std::false_type{});
}

#pragma GCC diagnostic pop

#endif  // QUILVANE_VOIES_X86
