// A zoomed view filling in: the time for crystal's view at 10x, 86.7x (20
// wheel notches), 100x, 10^4x and 10^6x to reach 90 % of its final lit
// pixels on a 1920 x 1080 surface, through the engine's frame step with
// points only where the view is, against the plain chaos game (the frame
// step of 1000 points, timed alone, none of the window's copies between
// steps), both in CPU time. The plain game is run to 90 % at 10x (for at
// most 20 s); deeper it would take hours,
// so its time is estimated from the share of its points that land in the
// view (the pieces' weight times the share of theirs that do), checked
// against the measure at 10x. Final lit pixels: the pieces' long run.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/TraceurIFS.h"
#include "model/Hasard.h"
#include "pieces/PiecesVue.h"

#include "RapportMedianes.h"
#include "SurfaceBench.h"

namespace {

using Horloge = std::chrono::steady_clock;

// The calling thread's CPU time: on a shared machine the wall clock measures
// the other programs as much as this one.
double tempsCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
const double ZOOMS[] = {10, 86.7361, 100, 1e4, 1e6};

// A point of crystal near (0.2, 7.8): the view's centre at every zoom.
PointPlan centre() {
    TraceurIFS t;
    PointPlan meilleur = t.point;
    for (int k = 0; k < 200000; ++k) {
        Transformations& ifs = t.ifsCourant();
        ifs.choisirAuHasard();
        t.point = ifs.image(t.point);
        if (std::hypot(t.point.x - 0.2, t.point.y - 7.8) < std::hypot(meilleur.x - 0.2, meilleur.y - 7.8))
            meilleur = t.point;
    }
    return meilleur;
}

void regler(TraceurIFS& t, double z, PointPlan c) {
    t.choisirFractale(0);
    t.zoom.definirMonde(c.x - 10 / z, c.x + 10 / z, c.y - 7.5 / z, c.y + 7.5 / z);
}

long allumes(const Surface& s) {
    long n = 0;
    for (std::uint32_t p : s.pixels) n += p != 0;
    return n;
}

PointPlan CENTRE;
std::map<double, long> FINALES;

// The long run: the pieces' points, in batches, until the count grows by
// under 0.3 % while the points double.
long finale(double z) {
    Surface s;
    TraceurIFS t;
    regler(t, z, CENTRE);
    t.etape(s.ecran);
    const Zoom vue = t.zoom;
    PiecesVue pv;
    const RegionVue r{vue.xmin, vue.xmax, vue.ymin, vue.ymax, vue.largeur / LARGEUR, vue.hauteur / HAUTEUR};
    pv.preparer(t.ifsCourant().transfos, r, Horloge::now() + std::chrono::seconds(10));
    long avant = -1, n = 0;
    for (long lots = 64;; lots *= 2) {
        for (long k = 0; k < lots / 2; ++k)
            pv.semer(Horloge::now(), [&](const PointPlan& p) {
                const PointPlan e = vue.versEcran(p);
                if (e.x >= 0 && e.x < LARGEUR && e.y >= 0 && e.y < HAUTEUR)
                    s.pixels[static_cast<std::size_t>(e.y) * LARGEUR + static_cast<std::size_t>(e.x)] = 1;
            });
        n = allumes(s);
        if (avant >= 0 && n <= avant * 1.003) return n;
        avant = n;
    }
}

// Pieces: frame steps until 90 %; the time is the frames' alone.
void BM_Pieces(benchmark::State& state, double z) {
    const long cible = static_cast<long>(0.9 * static_cast<double>(FINALES[z]));
    for (auto _ : state) {
        Surface s;
        TraceurIFS t;
        t.piecesVue = std::make_unique<PiecesVue>();
        regler(t, z, CENTRE);
        double temps = 0;
        long frames = 0;
        do {
            const double a = tempsCpu();
            t.etape(s.ecran);
            temps += tempsCpu() - a;
            ++frames;
        } while (allumes(s) < cible && temps < 60);
        state.SetIterationTime(temps);
        state.counters["frames"] = static_cast<double>(frames);
    }
}

// The plain chaos game: steps of 1000 points until 90 %, counted every
// 1000 steps.
void BM_Simple(benchmark::State& state, double z) {
    const long cible = static_cast<long>(0.9 * static_cast<double>(FINALES[z]));
    for (auto _ : state) {
        Surface s;
        TraceurIFS t;
        regler(t, z, CENTRE);
        double temps = 0;
        do {
            const double a = tempsCpu();
            for (int k = 0; k < 1000; ++k) t.etape(s.ecran);
            temps += tempsCpu() - a;
        } while (allumes(s) < cible && temps < 20);
        state.SetIterationTime(temps);
    }
}

// Points of the pieces that land in the view until 90 %, the pieces'
// weight, and the share of their points in the view: what the plain game
// needs is the same count in the view, at the pieces' weight times that
// share per point.
struct Estimation {
    double pointsDansLaVue = 0, partSimple = 0;
};
Estimation estimer(double z) {
    Surface s;
    TraceurIFS t;
    regler(t, z, CENTRE);
    t.etape(s.ecran);
    const Zoom vue = t.zoom;
    PiecesVue pv;
    const RegionVue r{vue.xmin, vue.xmax, vue.ymin, vue.ymax, vue.largeur / LARGEUR, vue.hauteur / HAUTEUR};
    pv.preparer(t.ifsCourant().transfos, r, Horloge::now() + std::chrono::seconds(10));
    const long cible = static_cast<long>(0.9 * static_cast<double>(FINALES[z]));
    double dedans = 0, total = 0;
    while (allumes(s) < cible) {
        total += static_cast<double>(pv.semer(Horloge::now(), [&](const PointPlan& p) {
            const PointPlan e = vue.versEcran(p);
            if (e.x >= 0 && e.x < LARGEUR && e.y >= 0 && e.y < HAUTEUR) {
                s.pixels[static_cast<std::size_t>(e.y) * LARGEUR + static_cast<std::size_t>(e.x)] = 1;
                dedans += 1;
            }
        }));
    }
    return {dedans, std::exp(pv.descente.logPoidsTotal()) * dedans / total};
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    CENTRE = centre();
    std::printf("centre (%.9g, %.9g)\n", CENTRE.x, CENTRE.y);
    for (double z : ZOOMS) {
        FINALES[z] = finale(z);
        std::printf("zoom %g: %ld lit pixels in the long run\n", z, FINALES[z]);
        benchmark::RegisterBenchmark(("pieces/" + std::to_string(z)).c_str(), BM_Pieces, z)
            ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("simple/10", BM_Simple, 10.0)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

    RapportMedianes rapport;
    rapport.executer(argc, argv, 1);

    // The plain game's rate, from its measured run at 10x.
    Estimation e10 = estimer(10);
    const double simple10 = rapport.medianes["simple/10/iterations:1/manual_time"].reel;
    std::printf("\nmedians, time to 90 %% of the final lit pixels (pieces: frame steps of the engine):\n");
    for (double z : ZOOMS) {
        const Estimation e = estimer(z);
        // Plain time: same count in the view, at its share per point, at
        // the rate measured at 10x (points per second of its steps).
        const double tempsSimple = simple10 * (e.pointsDansLaVue / e.partSimple) / (e10.pointsDansLaVue / e10.partSimple);
        const double pieces = rapport.medianes["pieces/" + std::to_string(z) + "/iterations:1/manual_time"].reel;
        std::printf("  x%-9g pieces %8.3f s   plain %s%10.3g s   plain / pieces = %.3g   (plain share in view %.3g)\n", z,
                    pieces, z == 10 ? "measured " : "estimated", z == 10 ? simple10 : tempsSimple,
                    (z == 10 ? simple10 : tempsSimple) / pieces, e.partSimple);
    }
    return 0;
}
