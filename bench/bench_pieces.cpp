// A zoomed view filling in: the time for crystal's view at 10x, 86.7x (20
// wheel notches), 100x, 10^4x and 10^6x to reach 90 % of its final lit
// pixels on a 1920 x 1080 surface, through the engine's frame step with
// points only where the view is, against the plain chaos game (the frame
// step of 1000 points, timed alone, none of the window's copies between
// steps), both in CPU time, in the same run. The plain game runs at every
// zoom until 90 % or a cap (20 s, 5 s past 100x), and reports the share of
// the final pixels it reached; where it is capped its time to 90 % is also
// estimated from the share of its points that land in the view (the
// pieces' weight times the share of theirs that do), scaled by its
// measured rate at 10x. Final lit pixels: the pieces' long run.
//
// Then the renderer: a render of a 640 x 360 window on crystal at the same
// zooms (its points from the pieces) against the render of the entry's
// whole window, 100 points a cell both, one thread, CPU time, in turn; and
// the streams alone on the same grids, per point, into a sink that keeps
// no grid: the counting of a picture whose lit pixels are spread wider
// is left out.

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
#include "raster/Ecran.h"
#include "rendu/Comptage.h"
#include "rendu/FluxPieces.h"
#include "rendu/Noyau.h"
#include "rendu/Rendu.h"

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
double tempsCpuProcessus() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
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

// The view zoomed z times on CENTRE, with its pieces found: its zoom.
Zoom preparerPieces(TraceurIFS& t, Surface& s, PiecesVue& pv, double z) {
    regler(t, z, CENTRE);
    t.etape(s.ecran);
    const Zoom vue = t.zoom;
    const RegionVue r{vue.xmin, vue.xmax, vue.ymin, vue.ymax, vue.largeur / LARGEUR, vue.hauteur / HAUTEUR};
    pv.preparer(t.ifsCourant().transfos, r, Horloge::now() + std::chrono::seconds(10));
    return vue;
}

// The long run: the pieces' points, in batches, until the count grows by
// under 0.3 % while the points double.
long finale(double z) {
    Surface s;
    TraceurIFS t;
    PiecesVue pv;
    const Zoom vue = preparerPieces(t, s, pv, z);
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

// The plain chaos game: steps of 1000 points until 90 % or cap seconds,
// counted every 1000 steps; "atteint" is the share of the final pixels lit.
void BM_Simple(benchmark::State& state, double z, double cap) {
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
        } while (allumes(s) < cible && temps < cap);
        state.SetIterationTime(temps);
        state.counters["atteint"] = static_cast<double>(allumes(s)) / static_cast<double>(FINALES[z]);
    }
}

// The renderer: a window zoom times closer than the entry's (0: the
// entry's, which holds the attractor) about CENTRE, against the entry's,
// rendered in turn; the counters are their CPU seconds.
constexpr int L_RENDU = 640, H_RENDU = 360;
Fenetre fenetreEntree() {
    Surface s;
    TraceurIFS t;
    t.choisirFractale(0);
    t.etape(s.ecran);
    return Fenetre{t.zoom.xmin, t.zoom.xmax, t.zoom.ymin, t.zoom.ymax};
}
Fenetre fenetreRendu(double z) {
    const Fenetre e = fenetreEntree();
    const double l = (e.xmax - e.xmin) / z / 2, h = (e.ymax - e.ymin) / z / 2;
    return ajusterAuFormat(Fenetre{CENTRE.x - l, CENTRE.x + l, CENTRE.y - h, CENTRE.y + h}, L_RENDU, H_RENDU);
}
double rendreEnCpu(const std::vector<Transfo>& t, const Fenetre& f, long& allumees) {
    OptionsRendu o;
    o.largeur = L_RENDU;
    o.hauteur = H_RENDU;
    Ecran e;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(L_RENDU) * H_RENDU);
    e.largeur = L_RENDU;
    e.hauteur = H_RENDU;
    for (int y = 0; y < H_RENDU; ++y) e.lignes.push_back(pixels.data() + static_cast<std::size_t>(y) * L_RENDU);
    // The count runs on a worker thread of its own: the process's CPU.
    const double a = tempsCpuProcessus();
    rendre(t, f, o, 1, e);
    const double temps = tempsCpuProcessus() - a;
    allumees = 0;
    for (std::uint32_t p : pixels) allumees += (p & 0xFFFFFFu) != 0;
    return temps;
}
void BM_Rendu(benchmark::State& state, double z) {
    TraceurIFS t;
    t.choisirFractale(0);
    const std::vector<Transfo> transfos = t.ifsCourant().transfos;
    const Fenetre zoomee = fenetreRendu(z), entiere = fenetreEntree();
    double tz = 0, te = 0;
    long lz = 0, le = 0;
    bool ordre = false;
    for (auto _ : state) {
        ordre = !ordre;
        const double a = rendreEnCpu(transfos, ordre ? zoomee : entiere, ordre ? lz : le);
        const double b = rendreEnCpu(transfos, ordre ? entiere : zoomee, ordre ? le : lz);
        tz += ordre ? a : b;
        te += ordre ? b : a;
        state.SetIterationTime(a + b);
    }
    state.counters["zoomee_s"] = tz / static_cast<double>(state.iterations());
    state.counters["entiere_s"] = te / static_cast<double>(state.iterations());
    state.counters["zoomee_allumes"] = static_cast<double>(lz);
    state.counters["entiere_allumes"] = static_cast<double>(le);
    const auto p = FluxPieces::pour(transfos, zoomee, L_RENDU, H_RENDU);
    state.counters["pieces"] = p ? static_cast<double>(p->nbPieces()) : 0;
}

// The streams: 8 chunks of the pieces of the window zoom times closer
// against 8 of the plain stream on the entry's window, in turn, CPU
// nanoseconds a point; the sink sums what it is handed, so that nothing
// is left out.
struct Somme {
    std::uint64_t s = 0;
    void operator()(int x, int y, int teinte) noexcept {
        s += static_cast<std::uint32_t>(x) * 3u + static_cast<std::uint32_t>(y) * 7u +
             static_cast<std::uint32_t>(teinte);
    }
};
double jouerEnCpu(const Noyau& noyau) {
    constexpr std::uint64_t TRONCONS = 8;
    Somme somme;
    const double a = tempsCpu();
    for (std::uint64_t k = 0; k < TRONCONS; ++k) noyau.jouer(k, POINTS_PAR_TRONCON, somme);
    const double temps = tempsCpu() - a;
    benchmark::DoNotOptimize(somme.s);
    return temps;
}
void BM_Flux(benchmark::State& state, double z) {
    TraceurIFS t;
    t.choisirFractale(0);
    const std::vector<Transfo> transfos = t.ifsCourant().transfos;
    const Fenetre zoomee = fenetreRendu(z);
    Noyau pieces(transfos, zoomee, L_RENDU, H_RENDU), simple(transfos, fenetreEntree(), L_RENDU, H_RENDU);
    pieces.prendrePieces(FluxPieces::pour(transfos, zoomee, L_RENDU, H_RENDU));
    double tp = 0, ts = 0;
    bool ordre = false;
    for (auto _ : state) {
        ordre = !ordre;
        const double a = jouerEnCpu(ordre ? pieces : simple);
        const double b = jouerEnCpu(ordre ? simple : pieces);
        tp += ordre ? a : b;
        ts += ordre ? b : a;
        state.SetIterationTime(a + b);
    }
    const double points = 8.0 * POINTS_PAR_TRONCON * static_cast<double>(state.iterations());
    state.counters["pieces_ns"] = 1e9 * tp / points;
    state.counters["simple_ns"] = 1e9 * ts / points;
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
    PiecesVue pv;
    const Zoom vue = preparerPieces(t, s, pv, z);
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
    for (double z : ZOOMS) {
        benchmark::RegisterBenchmark(("simple/" + std::to_string(z)).c_str(), BM_Simple, z, z <= 100 ? 20.0 : 5.0)
            ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("rendu/" + std::to_string(z)).c_str(), BM_Rendu, z)
            ->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("flux/" + std::to_string(z)).c_str(), BM_Flux, z)
            ->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
    }

    RapportMedianes rapport;
    rapport.executer(argc, argv, 1);

    // The plain game's rate, from its measured run at 10x.
    const Estimation e10 = estimer(10);
    const std::string fin = "/iterations:1/manual_time";
    const double simple10 = rapport.medianes["simple/" + std::to_string(10.0) + fin].reel;
    std::printf("\nmedians, time to 90 %% of the final lit pixels (pieces: frame steps of the engine; plain: its\n"
                "steps, measured until 90 %% or its cap; capped, also estimated from its share of points in view):\n");
    for (double z : ZOOMS) {
        if (!rapport.medianes.count("pieces/" + std::to_string(z) + fin)) continue;
        const Estimation e = estimer(z);
        const double tempsSimple = simple10 * (e.pointsDansLaVue / e.partSimple) / (e10.pointsDansLaVue / e10.partSimple);
        const std::string nz = std::to_string(z);
        const double pieces = rapport.medianes["pieces/" + nz + fin].reel;
        const double simple = rapport.medianes["simple/" + nz + fin].reel;
        const double atteint = rapport.compteurs["simple/" + nz + fin]["atteint"];
        if (atteint >= 0.9)
            std::printf("  x%-9g pieces %8.3f s   plain measured %8.3f s   plain / pieces = %.3g\n", z, pieces, simple,
                        simple / pieces);
        else
            std::printf("  x%-9g pieces %8.3f s   plain capped at %.3g s with %.2g %% of the final pixels;"
                        " estimated %.3g s, plain / pieces = %.3g   (plain share in view %.3g)\n",
                        z, pieces, simple, 100 * atteint, tempsSimple, tempsSimple / pieces, e.partSimple);
    }
    std::printf("\nmedians, renderer, %d x %d, 100 points a cell, 1 thread, CPU: zoomed window / entry's window\n",
                L_RENDU, H_RENDU);
    for (double z : ZOOMS) {
        if (!rapport.compteurs.count("rendu/" + std::to_string(z) + "/iterations:4/manual_time")) continue;
        auto& c = rapport.compteurs["rendu/" + std::to_string(z) + "/iterations:4/manual_time"];
        std::printf("  x%-9g %7.3f s / %7.3f s = %.3f   lit pixels %.0f / %.0f, %.0f pieces\n", z, c["zoomee_s"],
                    c["entiere_s"], c["zoomee_s"] / c["entiere_s"], c["zoomee_allumes"], c["entiere_allumes"],
                    c["pieces"]);
    }
    std::printf("\nthe streams alone, same grids, CPU ns a point over 8 rounds in turn:"
                " zoomed window's pieces / entry's plain\n");
    for (double z : ZOOMS) {
        if (!rapport.compteurs.count("flux/" + std::to_string(z) + "/iterations:8/manual_time")) continue;
        auto& c = rapport.compteurs["flux/" + std::to_string(z) + "/iterations:8/manual_time"];
        std::printf("  x%-9g %6.2f / %6.2f = %.3f\n", z, c["pieces_ns"], c["simple_ns"],
                    c["pieces_ns"] / c["simple_ns"]);
    }
    return 0;
}
