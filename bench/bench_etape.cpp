// The frame step's chaos game: TraceurIFS::etape (1000 points, no request)
// against a hand-written loop doing the same per-point work (screen
// conversion, bound test, weighted choice, affine map, pixel write), for
// each of the fourteen built-in fractals on a 1920 x 1080 surface; and the
// step with the pieces of deep views installed, at the entry's window.
// Ratios (etape / loop, medians) come last.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/TraceurIFS.h"
#include "model/Hasard.h"
#include "pieces/PiecesVue.h"

#include "RapportMedianes.h"
#include "BoucleALaMain.h"
#include "SurfaceBench.h"
#include "UnCoeur.h"

namespace {

constexpr int POINTS = 1000;


// The engine with fractal i current, its clear request already honoured.
std::unique_ptr<TraceurIFS> traceurSur(int i, Surface& s) {
    auto t = std::make_unique<TraceurIFS>();
    t->choisirFractale(i);
    t->etape(s.ecran);
    return t;
}

BoucleALaMain boucleDe(TraceurIFS& t) {
    BoucleALaMain b;
    b.transfos = t.ifsCourant().transfos;
    b.num = t.ifsCourant().num;
    b.x = t.point.x;
    b.y = t.point.y;
    b.xmin = t.zoom.xmin;
    b.ymin = t.zoom.ymin;
    b.largeur = t.zoom.largeur;
    b.hauteur = t.zoom.hauteur;
    return b;
}

void BM_Etape(benchmark::State& state, int i) {
    const UnCoeur coeur;
    Surface s;
    auto t = traceurSur(i, s);
    for (auto _ : state) {
        t->etape(s.ecran);
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(POINTS) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same step as the program runs it, with the pieces of deep views
// installed: at the entry's window it must cost the same.
void BM_EtapePieces(benchmark::State& state, int i) {
    const UnCoeur coeur;
    Surface s;
    auto t = traceurSur(i, s);
    t->piecesVue = std::make_unique<PiecesVue>();
    for (auto _ : state) {
        t->etape(s.ecran);
        benchmark::DoNotOptimize(s.pixels.data());
    }
}

void BM_Boucle(benchmark::State& state, int i) {
    const UnCoeur coeur;
    Surface s;
    auto t = traceurSur(i, s);
    BoucleALaMain b = boucleDe(*t);
    for (auto _ : state) {
        b.tourner(s.ecran.lignes.data());
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(POINTS) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Both ways, from the same state and the same draws, must light the same
// pixels and end on the same point.
bool memesResultats(int i) {
    Surface a, b;
    Hasard::recommencer();
    auto t = traceurSur(i, a);
    Hasard::recommencer();
    auto u = traceurSur(i, b);
    BoucleALaMain boucle = boucleDe(*u);
    Hasard::recommencer();
    for (int k = 0; k < 50; ++k) t->etape(a.ecran);
    Hasard::recommencer();
    for (int k = 0; k < 50; ++k) boucle.tourner(b.ecran.lignes.data());
    return a.pixels == b.pixels && t->point.x == boucle.x && t->point.y == boucle.y;
}


}  // namespace

int main(int argc, char** argv) {
    const FractalesCollection bibliotheque;
    std::vector<std::string> noms(bibliotheque.noms.begin(),
                                  bibliotheque.noms.begin() + bibliotheque.nbFractales);
    bool tousEgaux = true;
    for (int i = 0; i < static_cast<int>(noms.size()); ++i) tousEgaux &= memesResultats(i);
    std::printf("memes pixels et meme point: %s\n", tousEgaux ? "oui" : "NON");

    for (int i = 0; i < static_cast<int>(noms.size()); ++i) {
        benchmark::RegisterBenchmark(("etape/" + noms[i]).c_str(), BM_Etape, i);
        benchmark::RegisterBenchmark(("main/" + noms[i]).c_str(), BM_Boucle, i);
        benchmark::RegisterBenchmark(("pieces/" + noms[i]).c_str(), BM_EtapePieces, i);
    }

    RapportMedianes rapport;
    rapport.executer(argc, argv, 10);

    std::printf("\nmedianes par etape de %d points, etape / a la main:\n", POINTS);
    for (const std::string& nom : noms) {
        const double a = rapport.cpuMicro("etape/" + nom);
        const double b = rapport.cpuMicro("main/" + nom);
        if (a <= 0 || b <= 0) continue;
        std::printf("  %-10s %7.2f us (%6.1f Mpoints/s) / %7.2f us (%6.1f Mpoints/s) = %.2f\n",
                    nom.c_str(), a, POINTS / a, b, POINTS / b, a / b);
    }
    std::printf("\nwith the pieces of deep views installed, at the entry's window, / without:\n");
    for (const std::string& nom : noms) {
        const double a = rapport.cpuMicro("pieces/" + nom);
        const double b = rapport.cpuMicro("etape/" + nom);
        if (a > 0 && b > 0) std::printf("  %-10s %7.2f us / %7.2f us = %.3f\n", nom.c_str(), a, b, a / b);
    }
    return 0;
}
