// The look's costs, each against its baseline in the same run:
//   flux/     colour that flows (speed 0.5) against colour by map, per point
//             of a 1920x1080 count on one thread (at most 1.25);
//   lissage/  a render with density estimation against the same without
//             (at most 1.2);
//   apercu/   the window's preview at 1920x1080: the CPU time to reach 10
//             points a pixel on every core (at most 2 s), and one frame's
//             shading (part of the 50 ms a frame may take).

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "RapportMedianes.h"
#include "apparence/Palette.h"
#include "model/FractalesCollection.h"
#include "raster/Ecran.h"
#include "rendu/Apercu.h"
#include "rendu/ComptageCouleur.h"
#include "rendu/Rendu.h"

namespace {

constexpr int L = 1920, H = 1080;

std::vector<Transfo> transfosDe(const char* nom) {
    const FractalesCollection c;
    return c.ifs[c.chercher(nom)]->transfos;
}

Fenetre cadre() { return ajusterAuFormat(Fenetre{-10, 10, -2, 13}, L, H); }

double cpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// One thread, 16 chunks: colour by map's count, or colour that flows.
void BM_Flux(benchmark::State& state, const char* nom, bool coule) {
    const auto t = transfosDe(nom);
    const std::uint64_t points = 16 * POINTS_PAR_TRONCON;
    Comptes g;
    g.dimensionner(L, H, Accumulation::Couleur);
    const Noyau plain(t, cadre(), L, H);
    Apparence a;
    const NoyauCouleur flux(t, cadre(), L, H, a, *paletteIntegree("Braise"));
    for (auto _ : state) {
        if (coule)
            compterCouleurs(flux, points, 1, g);
        else
            compterBande(plain, points, 1, g);
        benchmark::DoNotOptimize(g.couleurs.data());
    }
    state.counters["ns/point"] = benchmark::Counter(static_cast<double>(points) * state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A 960x540 render at 20 points a pixel with or without the estimator.
void BM_Lissage(benchmark::State& state, bool lisser) {
    const auto t = transfosDe("fern");
    OptionsRendu o;
    o.largeur = 960;
    o.hauteur = 540;
    o.points = 20ull * o.largeur * o.hauteur;
    Apparence a;
    a.estimateur = lisser ? 4 : 0;
    o.apparence = a;
    PlanBandes plan;
    plan.lignesParBande = o.hauteur;
    plan.bandes = 1;
    for (auto _ : state)
        rendreEnBandes(t, ajusterAuFormat(Fenetre{-10, 10, -2, 13}, o.largeur, o.hauteur), o, 2, plan,
                       [](int, int, const std::uint8_t* p, std::size_t) {
                           benchmark::DoNotOptimize(p);
                           return true;
                       });
}

// The preview from its start to 10 points a pixel, as the window drives it
// (a frame's worth of chunks, then a shading), in CPU seconds.
void BM_Apercu(benchmark::State& state) {
    const auto t = transfosDe("fern");
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(L) * H);
    Ecran e;
    e.largeur = L;
    e.hauteur = H;
    for (int y = 0; y < H; ++y) e.lignes.push_back(pixels.data() + static_cast<std::size_t>(y) * L);
    double pireOmbrage = 0;
    for (auto _ : state) {
        Apercu a;
        Apercu::Sujet s;
        s.transfos = t;
        s.monde = cadre();
        s.largeur = L;
        s.hauteur = H;
        const double debut = cpu();
        a.commencer(s);
        while (a.points() < 10ull * L * H) {
            a.avancer(4 * POINTS_PAR_TRONCON, 2);
            const auto t0 = std::chrono::steady_clock::now();
            a.ombrer(e, 2);
            pireOmbrage = std::max(pireOmbrage,
                                   std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        state.counters["cpu_s"] = cpu() - debut;
    }
    state.counters["ombrage_ms_max"] = pireOmbrage * 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* f : {"fern", "dragon"}) {
        benchmark::RegisterBenchmark((std::string("flux/maps/") + f).c_str(), BM_Flux, f, false)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("flux/coule/") + f).c_str(), BM_Flux, f, true)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("lissage/sans", BM_Lissage, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lissage/avec", BM_Lissage, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("apercu/1920x1080", BM_Apercu)->Iterations(1)->Unit(benchmark::kMillisecond);
    RapportMedianes r;
    r.executer(argc, argv, 5);
    for (const char* f : {"fern", "dragon"}) {
        const double a = r.cpuMicro(std::string("flux/maps/") + f), b = r.cpuMicro(std::string("flux/coule/") + f);
        std::printf("couleur qui coule / couleur par transformation, %s : %.3f (au plus 1.25)\n", f, b / a);
    }
    std::printf("rendu lissé / sans lissage, 960x540 : %.3f (au plus 1.2)\n",
                r.cpuMicro("lissage/avec") / r.cpuMicro("lissage/sans"));
    for (const auto& [nom, c] : r.compteurs)
        if (nom.rfind("apercu/", 0) == 0 && c.count("cpu_s") != 0)
            std::printf("aperçu 1920x1080 : 10 points par pixel en %.2f s de CPU (au plus 2), ombrage %.1f ms au pire\n",
                    c.at("cpu_s"), c.at("ombrage_ms_max"));
    return 0;
}
