// The renderer's counting against the frame step's bare chaos game.
//
// 1. Per thread: compterTroncon (one chunk of a million points counted on a
//    1920 x 1080 grid) against the hand-written loop of bench_etape (the
//    same points painted white on a 1920 x 1080 surface). Target: at most
//    1.3 times its time per point.
// 2. Scaling: a whole count (32 chunks, grids, merge) on 1 and on 2
//    threads, in real time. Target: 2 threads at least 1.8 times faster.
//    On a machine shared with other work the real times say little; the
//    process's CPU time then gives what two free cores would: 2 x the CPU
//    time on 1 thread / the CPU time on 2 (the work the threads add).
// Ratios (medians) come last.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Hasard.h"
#include "rendu/Comptage.h"

#include "RapportMedianes.h"
#include "BoucleALaMain.h"
#include "SurfaceBench.h"
#include "UnCoeur.h"

namespace {

constexpr std::uint64_t POINTS = 1000000;
const char* const FRACTALES[] = {"fern", "dragon", "crystal"};
const Fenetre FENETRE{-10, 10, -2, 13};

std::vector<Transfo> transfosDe(const char* nom) {
    const FractalesCollection c;
    return c.ifs[c.chercher(nom)]->transfos;
}

void BM_Boucle(benchmark::State& state, const char* nom) {
    const UnCoeur coeur;
    Surface s;
    // The frame step's baseline, in 1000 rounds of 1000 points.
    BoucleALaMain b;
    b.transfos = transfosDe(nom);
    b.xmin = FENETRE.xmin;
    b.ymin = FENETRE.ymin;
    b.largeur = FENETRE.xmax - FENETRE.xmin;
    b.hauteur = FENETRE.ymax - FENETRE.ymin;
    for (auto _ : state) {
        for (std::uint64_t k = 0; k < POINTS / 1000; ++k) b.tourner(s.ecran.lignes.data());
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(POINTS) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

TravailComptage travail(const char* nom, std::uint64_t points) {
    TravailComptage t;
    t.transfos = transfosDe(nom);
    t.monde = FENETRE;
    t.largeur = LARGEUR;
    t.hauteur = HAUTEUR;
    t.points = points;
    t.mode = Accumulation::Nombre;
    return t;
}

void BM_Troncon(benchmark::State& state, const char* nom) {
    const UnCoeur coeur;
    const TravailComptage t = travail(nom, POINTS);
    Comptes c;
    c.preparer(t.largeur, t.hauteur, t.mode);
    std::uint64_t k = 0;
    for (auto _ : state) {
        compterTroncon(t, k++, POINTS, c);
        benchmark::DoNotOptimize(c.nombres.data());
    }
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(POINTS) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

constexpr std::uint64_t POINTS_COMPTE = 32 * POINTS_PAR_TRONCON;

void BM_Compter(benchmark::State& state, const char* nom) {
    const TravailComptage t = travail(nom, POINTS_COMPTE);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Comptes c;
        compter(t, threads, c);
        benchmark::DoNotOptimize(c.nombres.data());
    }
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(POINTS_COMPTE) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* nom : FRACTALES) {
        benchmark::RegisterBenchmark((std::string("troncon/") + nom).c_str(), BM_Troncon, nom)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("main/") + nom).c_str(), BM_Boucle, nom)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("compter/") + nom).c_str(), BM_Compter, nom)
            ->Arg(1)
            ->Arg(2)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }

    RapportMedianes rapport;
    rapport.executer(argc, argv, 15);

    auto reel = [&](const std::string& n) {
        const auto it = rapport.medianes.find(n);
        return it == rapport.medianes.end() ? -1.0 : it->second.reel * 1e3;
    };
    std::printf("\nmedianes, un troncon de %llu points / la boucle a la main (cible <= 1.3):\n",
                static_cast<unsigned long long>(POINTS));
    for (const char* nom : FRACTALES) {
        const double a = rapport.cpuMicro(std::string("troncon/") + nom) / 1e3;
        const double b = rapport.cpuMicro(std::string("main/") + nom) / 1e3;
        if (a <= 0 || b <= 0) continue;
        std::printf("  %-8s %7.2f ms (%6.1f Mpoints/s) / %7.2f ms (%6.1f Mpoints/s) = %.2f\n", nom, a,
                    POINTS / a / 1e3, b, POINTS / b / 1e3, a / b);
    }
    auto cpu = [&](const std::string& n) {
        const auto it = rapport.medianes.find(n);
        return it == rapport.medianes.end() ? -1.0 : it->second.cpu * 1e3;
    };
    std::printf("\nmedianes, compter %llu points, 1 thread / 2 threads (cible >= 1.8):\n",
                static_cast<unsigned long long>(POINTS_COMPTE));
    std::printf("  %-8s %22s %8s   %s\n", "", "temps reel", "rapport", "2 x CPU(1) / CPU(2)");
    for (const char* nom : FRACTALES) {
        const std::string base = std::string("compter/") + nom;
        const double un = reel(base + "/1/process_time/real_time");
        const double deux = reel(base + "/2/process_time/real_time");
        const double cpuUn = cpu(base + "/1/process_time/real_time");
        const double cpuDeux = cpu(base + "/2/process_time/real_time");
        if (un <= 0 || deux <= 0 || cpuUn <= 0 || cpuDeux <= 0) continue;
        std::printf("  %-8s %7.1f ms / %7.1f ms = %5.2f   %5.2f\n", nom, un, deux, un / deux,
                    2 * cpuUn / cpuDeux);
    }
    return 0;
}
