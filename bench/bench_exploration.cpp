// Exploring's budgets on one core: a random draw, measures included
// (budget 200 ms), against the measures of one map set alone, its
// baseline (the ratio is the work of the candidates a draw goes through);
// and the address under the pointer (budget 10 ms a move) on a 1920 x 1080
// view of the entry's window, along a path of points of the attractor and
// beside it, against a frame's 1000 points of the plain chaos game.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "analyse/Cadrage.h"
#include "exploration/Exploration.h"
#include "exploration/GenerateurGraine.h"
#include "model/FractalesCollection.h"

#include "RapportMedianes.h"
#include "UnCoeur.h"

namespace {

std::uint64_t prochaineGraine = 1;

void tirage(benchmark::State& etat) {
    UnCoeur coeur;
    for (auto _ : etat) {
        Tirage t = tirerAuHasard(prochaineGraine++);
        benchmark::DoNotOptimize(t.transfos.data());
    }
}
BENCHMARK(tirage)->Unit(benchmark::kMillisecond)->Iterations(40);

// The measures of drawn sets (passed ones: every measure is taken).
void mesures(benchmark::State& etat) {
    UnCoeur coeur;
    static const std::vector<std::vector<Transfo>> tires = [] {
        std::vector<std::vector<Transfo>> r;
        for (std::uint64_t s = 0; s < 16; ++s) r.push_back(tirerAuHasard(1000 + s).transfos);
        return r;
    }();
    std::size_t i = 0;
    for (auto _ : etat) {
        Mesures m = mesurer(tires[i++ % tires.size()]);
        benchmark::DoNotOptimize(m.dimension);
    }
}
BENCHMARK(mesures)->Unit(benchmark::kMillisecond)->Iterations(40);

std::vector<Transfo> entree(const std::string& nom) {
    const FractalesCollection b;
    return b.ifs[static_cast<std::size_t>(b.chercher(nom))]->transfos;
}

// Pointer positions: points of the attractor, every other one moved off by
// a few pixels (where the search goes deepest before it gives up).
std::vector<PointPlan> chemin(const std::vector<Transfo>& t, double pixel) {
    GenerateurGraine g(5);
    std::vector<PointPlan> r;
    PointPlan x(0, 0);
    for (int k = 0; k < 2000; ++k) {
        double u = g.uniforme(), s = 0;
        std::size_t i = 0;
        while (i + 1 < t.size() && u >= (s += t[i].p)) ++i;
        x = t[i].image(x);
        if (k >= 100 && k % 8 == 0) r.push_back(k % 16 == 0 ? x : PointPlan(x.x + 6 * pixel, x.y + 3 * pixel));
    }
    return r;
}

void adresse(benchmark::State& etat, const std::string& nom) {
    UnCoeur coeur;
    const std::vector<Transfo> t = entree(nom);
    const Fenetre f = *cadrer(t);
    const double pixel = std::max((f.xmax - f.xmin) / 1920, (f.ymax - f.ymin) / 1080);
    Adresses a;
    std::string erreur;
    a.preparer(t, erreur);
    const std::vector<PointPlan> points = chemin(t, pixel);
    std::size_t i = 0;
    for (auto _ : etat) {
        auto r = a.adresse(points[i++ % points.size()], 4 * pixel, 2 * pixel);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK_CAPTURE(adresse, triangle, std::string("triangle"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(adresse, fern, std::string("fern"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(adresse, crystal, std::string("crystal"))->Unit(benchmark::kMicrosecond);

// A frame's 1000 points of the plain chaos game, by weight.
void frame(benchmark::State& etat) {
    UnCoeur coeur;
    const std::vector<Transfo> t = entree("crystal");
    GenerateurGraine g(3);
    PointPlan x(0, 0);
    for (auto _ : etat) {
        for (int k = 0; k < 1000; ++k) {
            double u = g.uniforme(), s = 0;
            std::size_t i = 0;
            while (i + 1 < t.size() && u >= (s += t[i].p)) ++i;
            x = t[i].image(x);
        }
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RapportMedianes rapport;
    rapport.executer(argc, argv, 5);
    const double tirageMs = rapport.cpuMicro("tirage/iterations:40") / 1e3;
    const double mesuresMs = rapport.cpuMicro("mesures/iterations:40") / 1e3;
    std::printf("\nrandom draw: %.1f ms median (budget 200 ms: %.2f of it), %.2f times one set's measures (%.1f ms)\n",
                tirageMs, tirageMs / 200, tirageMs / mesuresMs, mesuresMs);
    const double trame = rapport.cpuMicro("frame");
    for (const char* nom : {"triangle", "fern", "crystal"}) {
        const double us = rapport.cpuMicro(std::string("adresse/") + nom);
        std::printf("address under the pointer, %s: %.0f us a move (budget 10 ms: %.3f of it), %.1f frames of 1000 "
                    "points (%.0f us)\n",
                    nom, us, us / 1e4, us / trame, trame);
    }
    return 0;
}
