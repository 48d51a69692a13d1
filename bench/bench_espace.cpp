// The chaos game of a 3D entry against the planar one, per point, in the
// same run: fern given a depth (z fed by x, y and z, feeding neither), so
// that both draw the same points.
//
// 1. The renderer's chunk: compterTroncon of the kernel in space against the
//    planar kernel (a million points on a 1920 x 1080 grid of counts).
// 2. The window's frame step: TraceurIFS::etape on the 3D entry against the
//    planar one (a thousand points a step on a full-HD surface).
// Target: at most 1.5 times the planar time. Ratios (medians) come last.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/TraceurIFS.h"
#include "model/FractalesCollection.h"
#include "rendu/Comptage.h"

#include "RapportMedianes.h"
#include "SurfaceBench.h"
#include "UnCoeur.h"

namespace {

constexpr std::uint64_t POINTS = 1000000;
const Fenetre FENETRE{-10, 10, -2, 13};

std::vector<Transfo> fern() {
    const FractalesCollection c;
    return c.ifs[c.chercher("fern")]->transfos;
}

std::vector<Transfo3D> fernEnProfondeur() {
    std::vector<Transfo3D> r;
    double k = 0.1;
    for (const Transfo& t : fern()) {
        Transfo3D m;
        m.m[0] = t.a, m.m[1] = t.b, m.m[3] = t.c, m.m[4] = t.d;
        m.m[6] = k, m.m[7] = -k, m.m[8] = 0.5;
        m.t[0] = t.e, m.t[1] = t.f, m.t[2] = k;
        m.p = t.p;
        k += 0.1;
        r.push_back(m);
    }
    return r;
}

// A million points of chunk after chunk of noyau, counted.
void troncons(benchmark::State& state, const Noyau& noyau) {
    const UnCoeur coeur;
    Comptes c;
    c.preparer(LARGEUR, HAUTEUR, Accumulation::Nombre);
    std::uint64_t k = 0;
    for (auto _ : state) {
        compterTroncon(noyau, k++, POINTS, c);
        benchmark::DoNotOptimize(c.nombres.data());
    }
}

void BM_TronconPlan(benchmark::State& state) { troncons(state, Noyau(fern(), FENETRE, LARGEUR, HAUTEUR)); }

void BM_TronconEspace(benchmark::State& state) {
    troncons(state, Noyau(fernEnProfondeur(), FENETRE, LARGEUR, HAUTEUR));
}

// The engine on fern's planar parts, or in space: 1000 steps a round.
void etapes(benchmark::State& state, bool espace) {
    const UnCoeur coeur;
    TraceurIFS t;
    auto ifs = std::make_unique<Transformations>(fern());
    if (espace) ifs->transfos3D = fernEnProfondeur();
    t.fractales.ajouter(std::move(ifs), "f", FENETRE.xmin, FENETRE.xmax, FENETRE.ymin, FENETRE.ymax);
    t.choisirFractale(t.fractales.nbFractales - 1);
    Surface s;
    t.etape(s.ecran);
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) t.etape(s.ecran);
        benchmark::DoNotOptimize(s.pixels.data());
    }
}
void BM_EtapePlan(benchmark::State& state) { etapes(state, false); }
void BM_EtapeEspace(benchmark::State& state) { etapes(state, true); }

BENCHMARK(BM_TronconPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TronconEspace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EtapePlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EtapeEspace)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RapportMedianes rapport;
    rapport.executer(argc, argv, 15);
    const double tp = rapport.cpuMicro("BM_TronconPlan"), te = rapport.cpuMicro("BM_TronconEspace");
    const double ep = rapport.cpuMicro("BM_EtapePlan"), ee = rapport.cpuMicro("BM_EtapeEspace");
    std::printf("\nmedianes (temps CPU), espace / plan (cible <= 1.5):\n");
    if (tp > 0 && te > 0)
        std::printf("  troncon du rendu, 1e6 points  %8.1f us / %8.1f us = %.2f\n", te, tp, te / tp);
    if (ep > 0 && ee > 0)
        std::printf("  etape de la fenetre, 1e6 pts  %8.1f us / %8.1f us = %.2f\n", ee, ep, ee / ep);
    return 0;
}
