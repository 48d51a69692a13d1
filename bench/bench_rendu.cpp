// The renderer's counting, each figure against its baseline in the same
// run. Every comparison is a pair run in turn, run after run, inside one
// benchmark (their order alternating), so that both meet the same drifts of
// a shared machine; the ratio of their summed times is the figure.
//
// 1. Per thread at 1920 x 1080, one chunk of a million points, the
//    renderer counting as it does at that size (straight):
//    - against a bare branchless kernel written here (xorshift, choice from
//      a table by the draw's high bits, multiply for the cell, a plain
//      increment). Target: at least 0.8 of its speed.
//    - against the kernel it replaces (copied below: the window's choice, a
//      remainder and a scan of weights, two divisions, prefetched hits).
//      Target: at least 2 times its speed.
//    - slice buffers against counting straight into the grid. Target: at
//      most 1.05 times its time (the renderer counts straight there).
//    - slice buffers against the kernel it replaces, which counted
//      straight: the same target.
// 2. Per CPU-second, a count of 64 chunks on one thread on a 16384 x 16384
//    grid (through the slice buffers, as the renderer counts there) against
//    1920 x 1080 (straight, as it counts there), the zeroing of the grid
//    left out (timed apart just before); target at least 0.5. Beside it the
//    same through the slice buffers at both sizes, and the kernel it
//    replaces at both sizes.
// 3. A whole count on 1 and on 2 threads on 8192 x 8192 and 16384 x 16384
//    grids, in real time (target: 2 threads at least 1.8 times faster),
//    and 2 x CPU(1) / CPU(2), what two free cores would give.
// 4. The paths (rendu/Voies.h), one thread, thread CPU time:
//    - the renderer on the machine's widest path against a bare kernel of
//      16 orbits in AVX-512 lanes written here, at 1920 x 1080 and 3840 x
//      2160. Target: at least 0.6 of its speed.
//    - the renderer forced to AVX2, and on its widest path, against itself
//      forced to the scalar loop, at 1920 x 1080. Target for AVX2: at least
//      1.6 times its speed.
//    - a count on 16384 x 16384 against a loop of increments at random
//      cells of the same grid (process CPU time). Target: at least its speed.
// Thread CPU time for 1 and 4, process CPU time for 2 (pinned to one core),
// real and process CPU time for 3. Medians of the ratios come last.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transformations.h"
#include "rendu/Comptage.h"
#include "rendu/FluxAleatoire.h"
#include "rendu/Voies.h"

#include "RapportMedianes.h"
#include "UnCoeur.h"

namespace {

constexpr std::uint64_t POINTS = 1000000;
// Counts long enough that what a count sets up once (the buffers' first
// pages, the threads) weighs as little as in a render, where a count runs
// for minutes, and that the grid's zeroing timed apart adds little noise.
constexpr int TRONCONS_GRAND = 64, TRONCONS_THREADS = 128;
const char* const FRACTALES[] = {"fern", "dragon", "crystal"};
const Fenetre FENETRE{-10, 10, -2, 13};

std::vector<Transfo> transfosDe(const char* nom) {
    const FractalesCollection c;
    return c.ifs[c.chercher(nom)]->transfos;
}

double secondes(clockid_t horloge) {
    timespec t{};
    clock_gettime(horloge, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// --- the bare kernel --------------------------------------------------------------------

// What the machine allows: xorshift64, the map from a 4096-entry table by
// the draw's high bits, the cell by multiplication, a plain increment, the
// test for the grid without a branch (outside points hit a spare cell).
struct NoyauNu {
    struct Carte {
        double a, b, c, d, e, f;
    };
    std::vector<Carte> cartes;
    std::uint8_t table[4096];
    double xmin, ymax, kx, ky;
    int largeur, hauteur;

    NoyauNu(const std::vector<Transfo>& t, int l, int h) : largeur(l), hauteur(h) {
        for (const Transfo& m : t) cartes.push_back({m.a, m.b, m.c, m.d, m.e, m.f});
        double s = 0;
        std::size_t i = 0;
        for (std::size_t k = 0; k < t.size(); ++k) {
            s += t[k].p;
            for (; i < 4096 && (static_cast<double>(i) + 0.5) / 4096 < s; ++i) table[i] = static_cast<std::uint8_t>(k);
        }
        for (; i < 4096; ++i) table[i] = static_cast<std::uint8_t>(t.size() - 1);
        xmin = FENETRE.xmin;
        ymax = FENETRE.ymax;
        kx = l / (FENETRE.xmax - FENETRE.xmin);
        ky = h / (FENETRE.ymax - FENETRE.ymin);
    }

    // grille: largeur x hauteur cells and one spare.
    void jouer(std::uint64_t graine, std::uint64_t n, std::uint32_t* grille) const {
        std::uint64_t etat = graine * 0x9E3779B97F4A7C15ULL + 1;
        double x = 0, y = 0;
        const double l = largeur, h = hauteur;
        const std::size_t pas = static_cast<std::size_t>(largeur), spare = pas * static_cast<std::size_t>(hauteur);
        for (std::uint64_t k = 0; k < n; ++k) {
            etat ^= etat << 13;
            etat ^= etat >> 7;
            etat ^= etat << 17;
            const Carte& m = cartes[table[etat >> 52]];
            const double nx = (m.a * x + m.b * y) + m.e;
            y = (m.c * x + m.d * y) + m.f;
            x = nx;
            const double fx = (x - xmin) * kx, fy = (ymax - y) * ky;
            const bool dedans = (fx >= 0) & (fx < l) & (fy >= 0) & (fy < h);
            const std::size_t i = static_cast<std::size_t>(static_cast<int>(dedans ? fy : 0)) * pas +
                                  static_cast<std::size_t>(static_cast<int>(dedans ? fx : 0));
            ++grille[dedans ? i : spare];
        }
    }
};

// --- the bare vector kernel ----------------------------------------------------------

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BENCH_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl")))
// GCC 12 takes the intrinsics' deliberately undefined halves for
// uninitialized reads (as in rendu/NoyauVoies.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// The bare kernel in AVX-512 lanes: 16 orbits, two vectors of 8 doubles,
// xorshift64 in each lane, the map from a 4096-entry table by the draw's
// high bits, up to 8 maps' coefficients in registers, the cell by
// multiplication, outside points to a spare cell, and the increments
// through a ring of cell indices emptied four steps later.
struct NoyauNuVectoriel {
    alignas(64) double a[8] = {}, b[8] = {}, c[8] = {}, d[8] = {}, e[8] = {}, f[8] = {};
    alignas(64) std::int32_t table[4096];
    double xmin, ymax, kx, ky;
    int largeur, hauteur;

    NoyauNuVectoriel(const std::vector<Transfo>& t, int l, int h) : largeur(l), hauteur(h) {
        const NoyauNu nu(t, l, h);
        for (std::size_t k = 0; k < t.size() && k < 8; ++k) {
            a[k] = t[k].a, b[k] = t[k].b, c[k] = t[k].c, d[k] = t[k].d, e[k] = t[k].e, f[k] = t[k].f;
        }
        for (int i = 0; i < 4096; ++i) table[i] = nu.table[i];
        xmin = nu.xmin, ymax = nu.ymax, kx = nu.kx, ky = nu.ky;
    }

    BENCH_AVX512 void jouer(std::uint64_t graine, std::uint64_t n, std::uint32_t* grille) const {
        const __m512d va = _mm512_load_pd(a), vb = _mm512_load_pd(b), vc = _mm512_load_pd(c);
        const __m512d vd = _mm512_load_pd(d), ve = _mm512_load_pd(e), vf = _mm512_load_pd(f);
        const __m512d x0 = _mm512_set1_pd(xmin), y0 = _mm512_set1_pd(ymax);
        const __m512d fkx = _mm512_set1_pd(kx), fky = _mm512_set1_pd(ky);
        const __m512d l = _mm512_set1_pd(largeur), h = _mm512_set1_pd(hauteur), zero = _mm512_setzero_pd();
        const __m256i pas = _mm256_set1_epi32(largeur), spare = _mm256_set1_epi32(largeur * hauteur);
        __m512i etat[2];
        __m512d x[2] = {zero, zero}, y[2] = {zero, zero};
        for (int v = 0; v < 2; ++v)
            etat[v] = _mm512_add_epi64(_mm512_set1_epi64(static_cast<long long>((graine * 16 + 8 * v) * 0x9E3779B97F4A7C15ULL + 1)),
                                       _mm512_set_epi64(7 * 0x9E3779B97F4A7C15LL, 6 * 0x9E3779B97F4A7C15LL,
                                                        5 * 0x9E3779B97F4A7C15LL, 4 * 0x9E3779B97F4A7C15LL,
                                                        3 * 0x9E3779B97F4A7C15LL, 2 * 0x9E3779B97F4A7C15LL,
                                                        0x9E3779B97F4A7C15LL, 0));
        alignas(64) std::int32_t anneau[4][16];
        for (auto& r : anneau)
            for (std::int32_t& i : r) i = largeur * hauteur;
        for (std::uint64_t k = 0; k < n / 16; ++k) {
            const int r = static_cast<int>(k & 3);
            for (int i = 0; i < 16; ++i) ++grille[anneau[r][i]];
            for (int v = 0; v < 2; ++v) {
                __m512i s = etat[v];
                s = _mm512_xor_si512(s, _mm512_slli_epi64(s, 13));
                s = _mm512_xor_si512(s, _mm512_srli_epi64(s, 7));
                s = _mm512_xor_si512(s, _mm512_slli_epi64(s, 17));
                etat[v] = s;
                const __m512i m = _mm512_cvtepi32_epi64(_mm512_i64gather_epi32(_mm512_srli_epi64(s, 52), table, 4));
                const __m512d nx = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(_mm512_permutexvar_pd(m, va), x[v]),
                                                               _mm512_mul_pd(_mm512_permutexvar_pd(m, vb), y[v])),
                                                 _mm512_permutexvar_pd(m, ve));
                y[v] = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(_mm512_permutexvar_pd(m, vc), x[v]),
                                                   _mm512_mul_pd(_mm512_permutexvar_pd(m, vd), y[v])),
                                     _mm512_permutexvar_pd(m, vf));
                x[v] = nx;
                const __m512d fx = _mm512_mul_pd(_mm512_sub_pd(x[v], x0), fkx);
                const __m512d fy = _mm512_mul_pd(_mm512_sub_pd(y0, y[v]), fky);
                const __mmask8 dedans = _mm512_cmp_pd_mask(fx, zero, _CMP_GE_OQ) & _mm512_cmp_pd_mask(fx, l, _CMP_LT_OQ) &
                                        _mm512_cmp_pd_mask(fy, zero, _CMP_GE_OQ) & _mm512_cmp_pd_mask(fy, h, _CMP_LT_OQ);
                const __m256i i = _mm256_add_epi32(_mm256_mullo_epi32(_mm512_cvttpd_epi32(fy), pas), _mm512_cvttpd_epi32(fx));
                _mm256_store_si256(reinterpret_cast<__m256i*>(anneau[r] + 8 * v), _mm256_mask_blend_epi32(dedans, spare, i));
            }
        }
        for (auto& r : anneau)
            for (std::int32_t i : r) ++grille[i];
    }
};
#pragma GCC diagnostic pop
#endif

// A loop of increments at random cells of a grid of cellules cells.
void incrementsAuHasard(std::uint64_t graine, std::uint64_t n, std::uint32_t* grille, std::uint64_t cellules) {
    std::uint64_t etat = graine * 0x9E3779B97F4A7C15ULL + 1;
    for (std::uint64_t k = 0; k < n; ++k) {
        etat ^= etat << 13;
        etat ^= etat >> 7;
        etat ^= etat << 17;
        ++grille[((etat >> 32) * cellules) >> 32];
    }
}

// --- the kernel it replaces -------------------------------------------------------------

// The renderer's count before the alias table and the slice buffers: the
// window's choice (a remainder by 100000, a scan of cumulative weights),
// the window's view (two divisions), each hit counted 16 points after its
// cell is prefetched, saturating.
void compterCommeAvant(const std::vector<Transfo>& transfos, int largeur, int hauteur, std::uint64_t indice,
                       std::uint64_t n, std::uint32_t* cellules) {
    constexpr unsigned RETARD = 16;
    const Transfo* const t = transfos.data();
    const int nb = static_cast<int>(transfos.size());
    FluxAleatoire flux(indice);
    const double xmin = FENETRE.xmin, ymin = FENETRE.ymin;
    const double lm = FENETRE.xmax - FENETRE.xmin, hm = FENETRE.ymax - FENETRE.ymin;
    const double lg = largeur, hg = hauteur;
    const std::size_t pas = static_cast<std::size_t>(largeur);
    int num = 0;
    PointPlan p(0.0, 0.0);
    for (int k = 0; k < 100; ++k) {
        num = Transformations::choixSelonTirage(t, nb, num, flux.tirer());
        p = t[num].image(p);
    }
    if (!(std::isfinite(p.x) && std::isfinite(p.y))) p = PointPlan(0.0, 0.0);
    std::uint32_t horsGrille = 0;
    std::uint32_t* enAttente[RETARD];
    for (std::uint32_t*& c : enAttente) c = &horsGrille;
    unsigned tete = 0;
    for (std::uint64_t k = 0; k < n; ++k) {
        const double sx = (p.x - xmin) / lm * lg + 0.0;
        const double sy = hg - (p.y - ymin) / hm * hg;
        std::uint32_t* cellule = &horsGrille;
        if (sx >= 0 && sx < lg && sy >= 0 && sy < hg) {
            cellule = cellules + (static_cast<std::size_t>(static_cast<int>(sy)) * pas +
                                  static_cast<std::size_t>(static_cast<int>(sx)));
            __builtin_prefetch(cellule, 1);
        } else if (!(std::isfinite(p.x) && std::isfinite(p.y))) {
            p = PointPlan(0.0, 0.0);
        }
        std::uint32_t& c = *enAttente[tete];
        const std::uint32_t s = c + 1;
        c = s | -static_cast<std::uint32_t>(s < c);
        enAttente[tete] = cellule;
        tete = (tete + 1) % RETARD;
        num = Transformations::choixSelonTirage(t, nb, num, flux.tirer());
        p = t[num].image(p);
    }
    for (unsigned i = 0; i < RETARD; ++i) ++*enAttente[i];
}

// --- pairs --------------------------------------------------------------------------------

// a and b in turn, run after run, the order alternating; counters a_ms,
// b_ms (per run) and b/a, the ratio of their summed times.
void paire(benchmark::State& state, clockid_t horloge, const std::function<void()>& a,
           const std::function<void()>& b) {
    double ta = 0, tb = 0;
    bool aDAbord = true;
    for (auto _ : state) {
        const double t0 = secondes(horloge);
        (aDAbord ? a : b)();
        const double t1 = secondes(horloge);
        (aDAbord ? b : a)();
        const double t2 = secondes(horloge);
        (aDAbord ? ta : tb) += t1 - t0;
        (aDAbord ? tb : ta) += t2 - t1;
        aDAbord = !aDAbord;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["a_ms"] = ta * 1e3 / n;
    state.counters["b_ms"] = tb * 1e3 / n;
    state.counters["b/a"] = tb / ta;
}

// The same for a and b that time themselves (seconds).
void paireMesuree(benchmark::State& state, const std::function<double()>& a, const std::function<double()>& b) {
    double ta = 0, tb = 0;
    bool aDAbord = true;
    for (auto _ : state) {
        if (aDAbord) {
            ta += a();
            tb += b();
        } else {
            tb += b();
            ta += a();
        }
        aDAbord = !aDAbord;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["a_ms"] = ta * 1e3 / n;
    state.counters["b_ms"] = tb * 1e3 / n;
    state.counters["b/a"] = tb / ta;
}

// A grid and the noyau for it.
struct Grille {
    Noyau noyau;
    Comptes comptes;
    Grille(const std::vector<Transfo>& t, int l, int h) : noyau(t, FENETRE, l, h) {
        comptes.preparer(l, h, Accumulation::Nombre);
    }
};

enum Comparaison {
    CONTRE_NU,
    CONTRE_AVANT,
    CASIERS_CONTRE_DIRECT,
    CASIERS_CONTRE_AVANT,
    GRAND_CONTRE_PETIT,
    GRAND_CONTRE_PETIT_CASIERS,
    GRAND_CONTRE_PETIT_AVANT
};

// Process CPU seconds of a count of TRONCONS_GRAND chunks on one thread into g along
// chemin, less the zeroing of g that the count begins with.
double compteSansMiseAZero(Grille& g, Chemin chemin) {
    const std::uint64_t points = TRONCONS_GRAND * POINTS_PAR_TRONCON;
    const double t0 = secondes(CLOCK_PROCESS_CPUTIME_ID);
    compterBande(g.noyau, 0, 1, g.comptes, {}, chemin);
    const double t1 = secondes(CLOCK_PROCESS_CPUTIME_ID);
    compterBande(g.noyau, points, 1, g.comptes, {}, chemin);
    const double t2 = secondes(CLOCK_PROCESS_CPUTIME_ID);
    benchmark::DoNotOptimize(g.comptes.nombres.data());
    return (t2 - t1) - (t1 - t0);
}

void BM_UnThread(benchmark::State& state, const char* nom, Comparaison quoi) {
    const UnCoeur coeur;
    const std::vector<Transfo> t = transfosDe(nom);
    std::uint64_t k = 0;
    Grille petite(t, 1920, 1080);
    const Chemin sonChemin = cheminPour(1920, 1080, Accumulation::Nombre);
    std::vector<std::uint32_t> brute(1920 * 1080 + 1, 0);
    auto renderer = [&](Grille& g, Chemin chemin) {
        return [&, chemin] {
            compterTroncon(g.noyau, k++, POINTS, g.comptes, chemin);
            benchmark::DoNotOptimize(g.comptes.nombres.data());
        };
    };
    switch (quoi) {
    case CONTRE_NU: {
        const NoyauNu nu(t, 1920, 1080);
        paire(state, CLOCK_THREAD_CPUTIME_ID, renderer(petite, sonChemin), [&] {
            nu.jouer(k++, POINTS, brute.data());
            benchmark::DoNotOptimize(brute.data());
        });
        break;
    }
    case CONTRE_AVANT:
        paire(state, CLOCK_THREAD_CPUTIME_ID, renderer(petite, sonChemin), [&] {
            compterCommeAvant(t, 1920, 1080, k++, POINTS, brute.data());
            benchmark::DoNotOptimize(brute.data());
        });
        break;
    case CASIERS_CONTRE_DIRECT:
        paire(state, CLOCK_THREAD_CPUTIME_ID, renderer(petite, Chemin::EnCasiers), renderer(petite, Chemin::Direct));
        break;
    case CASIERS_CONTRE_AVANT:
        paire(state, CLOCK_THREAD_CPUTIME_ID, renderer(petite, Chemin::EnCasiers), [&] {
            compterCommeAvant(t, 1920, 1080, k++, POINTS, brute.data());
            benchmark::DoNotOptimize(brute.data());
        });
        break;
    case GRAND_CONTRE_PETIT:
    case GRAND_CONTRE_PETIT_CASIERS: {
        Grille grande(t, 16384, 16384);
        const Chemin petit = quoi == GRAND_CONTRE_PETIT ? sonChemin : Chemin::EnCasiers;
        paireMesuree(
            state, [&] { return compteSansMiseAZero(grande, cheminPour(16384, 16384, Accumulation::Nombre)); },
            [&] { return compteSansMiseAZero(petite, petit); });
        break;
    }
    case GRAND_CONTRE_PETIT_AVANT: {
        std::vector<std::uint32_t> grande(16384ull * 16384ull, 0);
        paire(
            state, CLOCK_THREAD_CPUTIME_ID,
            [&] {
                compterCommeAvant(t, 16384, 16384, k++, POINTS, grande.data());
                benchmark::DoNotOptimize(grande.data());
            },
            [&] {
                compterCommeAvant(t, 1920, 1080, k++, POINTS, brute.data());
                benchmark::DoNotOptimize(brute.data());
            });
        break;
    }
    }
}

enum ComparaisonVoies { CONTRE_NU_VECTORIEL, CONTRE_NU_VECTORIEL_4K, AVX2_CONTRE_SCALAIRE, MEILLEUR_CONTRE_SCALAIRE,
                        GRAND_CONTRE_INCREMENTS };

void BM_Voies(benchmark::State& state, const char* nom, ComparaisonVoies quoi) {
    const UnCoeur coeur;
    const std::vector<Transfo> t = transfosDe(nom);
    const Voies meilleures = voiesCourantes();
    std::uint64_t k = 0;
    auto sur = [&](Grille& g, Voies v) {
        return [&, v] {
            imposerVoies(v);
            compterTroncon(g.noyau, k++, POINTS, g.comptes, cheminPour(g.comptes.largeur, g.comptes.hauteur,
                                                                       Accumulation::Nombre));
            benchmark::DoNotOptimize(g.comptes.nombres.data());
        };
    };
    switch (quoi) {
    case CONTRE_NU_VECTORIEL:
    case CONTRE_NU_VECTORIEL_4K: {
#if defined(__x86_64__) && defined(__GNUC__)
        if (!voiesDisponibles(Voies::Avx512)) {
            state.SkipWithError("pas d'AVX-512");
            break;
        }
        const int l = quoi == CONTRE_NU_VECTORIEL ? 1920 : 3840, h = quoi == CONTRE_NU_VECTORIEL ? 1080 : 2160;
        Grille g(t, l, h);
        const NoyauNuVectoriel nu(t, l, h);
        std::vector<std::uint32_t> brute(static_cast<std::size_t>(l) * h + 1, 0);
        paire(state, CLOCK_THREAD_CPUTIME_ID, sur(g, meilleures), [&] {
            nu.jouer(k++, POINTS, brute.data());
            benchmark::DoNotOptimize(brute.data());
        });
#else
        state.SkipWithError("pas d'AVX-512");
#endif
        break;
    }
    case AVX2_CONTRE_SCALAIRE:
    case MEILLEUR_CONTRE_SCALAIRE: {
        Grille g(t, 1920, 1080);
        const Voies v = quoi == AVX2_CONTRE_SCALAIRE ? Voies::Avx2 : meilleures;
        if (!voiesDisponibles(v)) {
            state.SkipWithError("chemin absent");
            break;
        }
        paire(state, CLOCK_THREAD_CPUTIME_ID, sur(g, v), sur(g, Voies::Scalaire));
        break;
    }
    case GRAND_CONTRE_INCREMENTS: {
        Grille g(t, 16384, 16384);
        std::vector<std::uint32_t> brute(16384ull * 16384ull, 0);
        paireMesuree(
            state, [&] { return compteSansMiseAZero(g, cheminPour(16384, 16384, Accumulation::Nombre)); },
            [&] {
                const double t0 = secondes(CLOCK_PROCESS_CPUTIME_ID);
                incrementsAuHasard(k++, TRONCONS_GRAND * POINTS_PAR_TRONCON, brute.data(), brute.size());
                benchmark::DoNotOptimize(brute.data());
                return secondes(CLOCK_PROCESS_CPUTIME_ID) - t0;
            });
        break;
    }
    }
    imposerVoies(meilleures);
}

// A whole count of TRONCONS_THREADS chunks on 1 then 2 threads (the order alternating),
// in real time; cpu_b/a: the process's CPU times.
void BM_Threads(benchmark::State& state, const char* nom) {
    // 1080: a 1920 x 1080 grid; otherwise square.
    const int cote = static_cast<int>(state.range(0)), largeur = cote == 1080 ? 1920 : cote;
    const Noyau noyau(transfosDe(nom), FENETRE, largeur, cote);
    Comptes grille;
    grille.dimensionner(largeur, cote, Accumulation::Nombre);
    const std::uint64_t points = TRONCONS_THREADS * POINTS_PAR_TRONCON;
    double cpu[2] = {0, 0};
    auto avec = [&](int threads) {
        return [&, threads] {
            const double c0 = secondes(CLOCK_PROCESS_CPUTIME_ID);
            compterBande(noyau, points, threads, grille);
            benchmark::DoNotOptimize(grille.nombres.data());
            cpu[threads - 1] += secondes(CLOCK_PROCESS_CPUTIME_ID) - c0;
        };
    };
    paire(state, CLOCK_MONOTONIC, avec(1), avec(2));
    state.counters["2cpu_a/cpu_b"] = 2 * cpu[0] / cpu[1];
}

}  // namespace

int main(int argc, char** argv) {
    struct Paire {
        std::string nom, texte;
        double cible;
        bool auPlus;
    };
    std::vector<Paire> paires;
    auto enregistrer = [&](const std::string& nom, const char* fractale, Comparaison quoi, const char* texte,
                           double cible, bool auPlus) {
        benchmark::RegisterBenchmark(nom.c_str(), BM_UnThread, fractale, quoi)->Unit(benchmark::kMillisecond);
        paires.push_back({nom, texte, cible, auPlus});
    };
    for (const char* f : FRACTALES) {
        const std::string n = f;
        enregistrer("nu/" + n, f, CONTRE_NU, "vitesse du rendu / noyau nu, 1920x1080", 0.8, false);
        enregistrer("avant/" + n, f, CONTRE_AVANT, "vitesse du rendu / rendu d'avant, 1920x1080", 2.0, false);
        enregistrer("casiers/" + n, f, CASIERS_CONTRE_DIRECT, "temps en casiers / direct, 1920x1080", 1.05, true);
        enregistrer("casiers-avant/" + n, f, CASIERS_CONTRE_AVANT, "temps en casiers / rendu d'avant, 1920x1080", 1.05,
                    true);
    }
    auto enregistrerVoies = [&](const std::string& nom, const char* fractale, ComparaisonVoies quoi,
                                const char* texte, double cible) {
        benchmark::RegisterBenchmark(nom.c_str(), BM_Voies, fractale, quoi)->Unit(benchmark::kMillisecond);
        paires.push_back({nom, texte, cible, false});
    };
    for (const char* f : FRACTALES) {
        const std::string n = f;
        enregistrerVoies("vecteurs/" + n, f, CONTRE_NU_VECTORIEL, "vitesse du rendu / noyau nu AVX-512, 1920x1080",
                         0.6);
        enregistrerVoies("vecteurs-4k/" + n, f, CONTRE_NU_VECTORIEL_4K,
                         "vitesse du rendu / noyau nu AVX-512, 3840x2160", 0.6);
        enregistrerVoies("avx2/" + n, f, AVX2_CONTRE_SCALAIRE, "vitesse AVX2 / scalaire, 1920x1080", 1.6);
        enregistrerVoies("meilleur/" + n, f, MEILLEUR_CONTRE_SCALAIRE, "vitesse plus large / scalaire, 1920x1080",
                         0.0);
    }
    enregistrerVoies("increments/fern", "fern", GRAND_CONTRE_INCREMENTS,
                     "points/s CPU 16384x16384 / increments au hasard", 1.0);
    enregistrer("grand/fern", "fern", GRAND_CONTRE_PETIT, "points/s CPU 16384x16384 / 1920x1080", 0.5, false);
    enregistrer("grand-casiers/fern", "fern", GRAND_CONTRE_PETIT_CASIERS,
                "points/s CPU 16384x16384 / 1920x1080, en casiers", 0.0, false);
    enregistrer("grand-avant/fern", "fern", GRAND_CONTRE_PETIT_AVANT,
                "points/s CPU 16384x16384 / 1920x1080, rendu d'avant", 0.0, false);
    for (const char* f : {"fern", "dragon"})
        benchmark::RegisterBenchmark((std::string("threads/") + f).c_str(), BM_Threads, f)
            ->Arg(1080)
            ->Arg(8192)
            ->Arg(16384)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);

    RapportMedianes rapport;
    rapport.executer(argc, argv, 7);

    auto compteur = [&](const std::string& run, const char* c) {
        const auto it = rapport.compteurs.find(run);
        if (it == rapport.compteurs.end()) return -1.0;
        const auto jt = it->second.find(c);
        return jt == it->second.end() ? -1.0 : jt->second;
    };
    std::printf("\nmedianes (a: le rendu, b: la reference)\n");
    for (const Paire& p : paires) {
        const double ba = compteur(p.nom, "b/a");
        if (ba < 0) continue;
        // Speed ratios are b/a; time ratios a/b.
        const double r = p.auPlus ? 1 / ba : ba;
        std::printf("  %-18s %-50s %6.2f  (cible %s %.2f) a %.1f ms, b %.1f ms\n", p.nom.c_str(), p.texte.c_str(), r,
                    p.auPlus ? "<=" : ">=", p.cible, compteur(p.nom, "a_ms"), compteur(p.nom, "b_ms"));
    }
    std::printf("  (Mpoints par seconde CPU: 1 / a_ms et 1 / b_ms, un million de points par passe)\n");
    std::printf("\nchemin le plus large: %s\n", nomVoies(voiesCourantes()));
    std::printf("\nmedianes, compter %d troncons, 1 thread (a) / 2 threads (b), cible >= 1.85 (CPU):\n", TRONCONS_THREADS);
    for (const char* f : {"fern", "dragon"})
        for (const char* cote : {"1080", "8192", "16384"}) {
            const std::string run = std::string("threads/") + f + "/" + cote + "/iterations:3";
            const double ba = compteur(run, "b/a");
            if (ba < 0) continue;
            std::printf("  %-8s %5s  temps reel %.2f   2 x CPU(1) / CPU(2) %.2f\n", f, cote, 1 / ba,
                        compteur(run, "2cpu_a/cpu_b"));
        }
    return 0;
}
