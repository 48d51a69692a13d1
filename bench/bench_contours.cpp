// The two contour tracings beside tight hand-written versions doing the same
// work, on a 1920 x 1080 surface:
// - tracerContours on "fern" at level 10 (4^10 = 1 048 576 quadrilaterals),
//   and level 12 for its time alone; the baseline is a plain recursion over
//   stack arrays: apply the map, map to pixels, four tracerSegment calls.
// - tracerContours2 on "fern" and "fractint" at tailleMin 1.0; the baseline
//   is a plain recursive descent with the maps' images normalised once,
//   the same float size test, and the same tracerSegment calls.
// Both sides draw with the same tracerSegment, so the ratio measures the
// engine's own overhead. Before timing, each baseline's pixels are compared
// with the engine's. Ratios (engine / baseline, medians) are printed last.
// Those comparisons hold the engine to one thread. Then the threads, in real
// time, each comparison run in alternation within one benchmark: 1 thread
// against 2 on tracerContours "fern" level 12 and long tracerContours2
// runs ("fern" at 0.2 and 0.1; "dragon" at 1.0, the longest built-in at the
// smallest size, for reference), and the engine's own choice against 1
// thread for the short runs it keeps on one (every fractal at 1.0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/MonRectangle.h"
#include "engine/TraceurIFS.h"
#include "raster/Couleurs.h"
#include "raster/TracerSegment.h"

#include "RapportMedianes.h"
#include "SurfaceBench.h"
#include "UnCoeur.h"

namespace {

constexpr int FERN = 10;
constexpr int FRACTINT = 4;
constexpr int DRAGON = 3;


// Progress that is followed but never cancelled, as in the program.
struct ProgressionMuette : Progression {
    double appels = 0;
    void commencer() override {}
    bool avancer(double, double, int) override {
        appels += 1;
        return true;
    }
    void terminer() override {}
};

// An engine on one library entry with its view fitted to the surface, as
// the frame step leaves it, and its progress followed.
struct Moteur {
    TraceurIFS traceur;
    Surface surface;
    ProgressionMuette suivi;
    explicit Moteur(int fractale) {
        traceur.choisirFractale(fractale);
        traceur.zoom.definirEcran(0, LARGEUR, 0, HAUTEUR);
        traceur.progression = &suivi;
        traceur.filsContours = 1;
    }
};

// --- the hand-written side ---------------------------------------------------

struct Vue {
    double xmin, ymin, largeur, hauteur, xminEcran, ymaxEcran, largeurEcran, hauteurEcran;
    explicit Vue(const Zoom& z)
        : xmin(z.xmin), ymin(z.ymin), largeur(z.largeur), hauteur(z.hauteur), xminEcran(z.xminEcran),
          ymaxEcran(z.ymaxEcran), largeurEcran(z.largeurEcran), hauteurEcran(z.hauteurEcran) {}
};

inline bool versPixel(const Vue& v, const PointPlan& p, int& px, int& py) {
    const double sx = (p.x - v.xmin) / v.largeur * v.largeurEcran + v.xminEcran;
    const double sy = v.ymaxEcran - (p.y - v.ymin) / v.hauteur * v.hauteurEcran;
    if (!(sx > -2147483648.0 && sx < 2147483648.0 && sy > -2147483648.0 && sy < 2147483648.0))
        return false;
    px = static_cast<int>(sx);
    py = static_cast<int>(sy);
    return true;
}

inline void dessinerPolygone(Ecran& e, const Vue& v, const PointPlan* p, int n) {
    int x[64], y[64];  // the benchmarks' contours have 4 vertices
    for (int k = 0; k < n; ++k)
        if (!versPixel(v, p[k], x[k], y[k])) return;
    for (int k = 0; k + 1 < n; ++k) tracerSegment(e, x[k], y[k], x[k + 1], y[k + 1], Couleurs::BLEU);
    tracerSegment(e, x[n - 1], y[n - 1], x[0], y[0], Couleurs::BLEU);
}

struct Recursion {
    Ecran* ecran;
    const Transfo* cartes;
    int m;
    Vue vue;
    int n;

    void niveau(const PointPlan* source, int reste) {
        PointPlan image[4];
        for (int i = 0; i < m; ++i) {
            const Transfo& t = cartes[i];
            for (int k = 0; k < n; ++k) {
                const PointPlan& p = source[k];
                image[k] = PointPlan((t.a * p.x + t.b * p.y) + t.e, (t.c * p.x + t.d * p.y) + t.f);
            }
            if (reste == 1)
                dessinerPolygone(*ecran, vue, image, n);
            else
                niveau(image, reste - 1);
        }
    }
};

void recursionALaMain(Moteur& mo, int niveaux) {
    Transformations& t = mo.traceur.ifsCourant();
    Recursion r{&mo.surface.ecran, t.transfos.data(), t.nb, Vue(mo.traceur.zoom), mo.traceur.contour.nbPoints};
    r.niveau(mo.traceur.contour.points.get(), niveaux);
}

inline float distance(const PointPlan& a, const PointPlan& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// O + u (A - O) + v (B - O), in the order of the engine's projection.
inline PointPlan porter(const PointPlan* q, const PointPlan& uv) {
    double x = (q[1].x - q[0].x) * uv.x + q[0].x;
    double y = (q[1].y - q[0].y) * uv.x + q[0].y;
    x = (q[2].x - q[0].x) * uv.y + x;
    y = (q[2].y - q[0].y) * uv.y + y;
    return PointPlan(x, y);
}

struct Descente {
    Ecran* ecran;
    Vue vue;
    std::vector<std::array<PointPlan, 3>> images;  // Ti(P0), normalised to the window
    std::vector<PointPlan> contour;                // normalised to the window
    float tailleMin;
    double feuilles = 0;

    void visiter(const PointPlan* q) {
        float t = distance(q[0], q[2]);
        t = t + distance(q[0], q[1]);
        t = t + distance(q[1], q[2]);
        if (!(t > tailleMin)) {
            PointPlan p[64];
            const int n = static_cast<int>(contour.size());
            for (int k = 0; k < n; ++k) p[k] = porter(q, contour[k]);
            dessinerPolygone(*ecran, vue, p, n);
            feuilles += 1;
            return;
        }
        PointPlan s[3];
        for (const auto& image : images) {
            for (int k = 0; k < 3; ++k) s[k] = porter(q, image[k]);
            visiter(s);
        }
    }
};

double descenteALaMain(Moteur& mo, float tailleMin) {
    TraceurIFS& tr = mo.traceur;
    const MonRectangle r(tr.fractales.fenetreCourante());
    auto normaliser = [&](const PointPlan& p) {
        return PointPlan((p.x - r.x) / r.largeur, (p.y - r.y) / r.hauteur);
    };
    const PointPlan p0[3] = {PointPlan(r.x, r.y), PointPlan(r.x + r.largeur, r.y), PointPlan(r.x, r.y + r.hauteur)};
    Descente d{&mo.surface.ecran, Vue(tr.zoom), {}, {}, tailleMin};
    for (const Transfo& t : tr.ifsCourant().transfos) {
        std::array<PointPlan, 3> image;
        for (int k = 0; k < 3; ++k)
            image[k] = normaliser(PointPlan((t.a * p0[k].x + t.b * p0[k].y) + t.e, (t.c * p0[k].x + t.d * p0[k].y) + t.f));
        d.images.push_back(image);
    }
    for (int k = 0; k < tr.contour.nbPoints; ++k) d.contour.push_back(normaliser(tr.contour.points[k]));
    d.visiter(p0);
    return d.feuilles;
}

// --- pixels of both sides must agree -------------------------------------------

bool memesPixels(const std::function<void(Moteur&)>& moteur, const std::function<void(Moteur&)>& main,
                 int fractale) {
    Moteur a(fractale), b(fractale);
    moteur(a);
    main(b);
    return a.surface.pixels == b.surface.pixels;
}

// --- benchmarks ------------------------------------------------------------------

void BM_Contours_Moteur(benchmark::State& state) {
    const UnCoeur coeur;
    Moteur mo(FERN);
    const int niveau = static_cast<int>(state.range(0));
    for (auto _ : state)
        mo.traceur.tracerContours(mo.surface.ecran, mo.traceur.contour.points.get(), mo.traceur.contour.nbPoints,
                                  niveau);
    state.counters["polygones/s"] =
        benchmark::Counter(std::pow(4.0, niveau) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Contours_Main(benchmark::State& state) {
    const UnCoeur coeur;
    Moteur mo(FERN);
    const int niveau = static_cast<int>(state.range(0));
    for (auto _ : state) recursionALaMain(mo, niveau);
    state.counters["polygones/s"] =
        benchmark::Counter(std::pow(4.0, niveau) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

double feuillesDe(int fractale) {
    Moteur mo(fractale);
    return descenteALaMain(mo, 1.0f);
}

void BM_Contours2_Moteur(benchmark::State& state) {
    const UnCoeur coeur;
    const int fractale = static_cast<int>(state.range(0));
    Moteur mo(fractale);
    const double feuilles = feuillesDe(fractale);
    for (auto _ : state) mo.traceur.tracerContours2(mo.surface.ecran, 1.0f);
    state.counters["feuilles/s"] = benchmark::Counter(feuilles * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Contours2_Main(benchmark::State& state) {
    const UnCoeur coeur;
    const int fractale = static_cast<int>(state.range(0));
    Moteur mo(fractale);
    double feuilles = 0;
    for (auto _ : state) feuilles += descenteALaMain(mo, 1.0f);
    state.counters["feuilles/s"] = benchmark::Counter(feuilles, benchmark::Counter::kIsRate);
}

// Two settings of filsContours (range(1) and range(2); 0: the engine's
// choice) on fractal range(0), run in turn, run after run, in one
// benchmark: both meet the same drifts of a shared machine, and the ratio
// of their total times is the comparison. range(3): the level, or for
// contours2 the minimum size in tenths.
template <bool Contours2>
void BM_Paire(benchmark::State& state) {
    const int a = static_cast<int>(state.range(1)), b = static_cast<int>(state.range(2));
    // Runs kept on one thread either way: the same code on both sides, on
    // the same core.
    std::optional<UnCoeur> coeur;
    if (a <= 1 && b <= 1) coeur.emplace();
    Moteur ma(static_cast<int>(state.range(0))), mb(static_cast<int>(state.range(0)));
    ma.traceur.filsContours = a;
    mb.traceur.filsContours = b;
    const int parametre = static_cast<int>(state.range(3));
    auto tracer = [&](Moteur& m) {
        if constexpr (Contours2)
            m.traceur.tracerContours2(m.surface.ecran, static_cast<float>(parametre) / 10.0f);
        else
            m.traceur.tracerContours(m.surface.ecran, m.traceur.contour.points.get(), m.traceur.contour.nbPoints,
                                     parametre);
    };
    using Horloge = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> ta{0}, tb{0};
    bool aDAbord = true;  // the order alternates too: the second may find warm caches
    for (auto _ : state) {
        Moteur& premier = aDAbord ? ma : mb;
        Moteur& second = aDAbord ? mb : ma;
        const auto t0 = Horloge::now();
        tracer(premier);
        const auto t1 = Horloge::now();
        tracer(second);
        const auto t2 = Horloge::now();
        (aDAbord ? ta : tb) += t1 - t0;
        (aDAbord ? tb : ta) += t2 - t1;
        aDAbord = !aDAbord;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["a_ms"] = ta.count() / n;
    state.counters["b_ms"] = tb.count() / n;
    state.counters["a/b"] = ta.count() / tb.count();
}

constexpr int NB_FRACTALES = 14;

BENCHMARK(BM_Contours_Moteur)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contours_Main)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contours_Moteur)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Contours2_Moteur)->Arg(FERN)->Arg(FRACTINT)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Contours2_Main)->Arg(FERN)->Arg(FRACTINT)->Unit(benchmark::kMicrosecond);
// {fractal, threads a, threads b, level or size}
BENCHMARK_TEMPLATE(BM_Paire, false)->Args({FERN, 1, 2, 12})->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Paire, false)->Args({FERN, 0, 1, 6})->MinTime(0.2)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Paire, true)->Args({FERN, 1, 2, 2})->MinTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Paire, true)->Args({FERN, 1, 2, 1})->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Paire, true)->Args({DRAGON, 1, 2, 10})->MinTime(0.2)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Paire, true)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int f = 0; f < NB_FRACTALES; ++f) b->Args({f, 0, 1, 10});
    })
    ->MinTime(0.2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Same pixels on both sides, or the comparison means nothing.
    const struct {
        const char* nom;
        bool egal;
    } verifications[] = {
        {"contours fern niveau 6",
         memesPixels([](Moteur& m) { m.traceur.tracerContours(m.surface.ecran, m.traceur.contour.points.get(), 4, 6); },
                     [](Moteur& m) { recursionALaMain(m, 6); }, FERN)},
        {"contours2 fern", memesPixels([](Moteur& m) { m.traceur.tracerContours2(m.surface.ecran, 1.0f); },
                                       [](Moteur& m) { descenteALaMain(m, 1.0f); }, FERN)},
        {"contours2 fractint", memesPixels([](Moteur& m) { m.traceur.tracerContours2(m.surface.ecran, 1.0f); },
                                           [](Moteur& m) { descenteALaMain(m, 1.0f); }, FRACTINT)},
    };
    for (const auto& v : verifications)
        std::printf("pixels identiques (%s): %s\n", v.nom, v.egal ? "oui" : "NON");
    {
        Moteur c(FERN);
        c.traceur.tracerContours2(c.surface.ecran, 1.0f);
        std::printf("feuilles: fern %.0f (moteur %.0f), fractint %.0f\n", feuillesDe(FERN),
                    c.traceur.polygonesTraces(), feuillesDe(FRACTINT));
    }

    RapportMedianes rapport;
    rapport.executer(argc, argv, 9);

    const struct {
        const char* nom;
        const char* moteur;
        const char* main;
    } paires[] = {
        {"tracerContours fern niveau 10", "BM_Contours_Moteur/10", "BM_Contours_Main/10"},
        {"tracerContours2 fern 1.0", "BM_Contours2_Moteur/10", "BM_Contours2_Main/10"},
        {"tracerContours2 fractint 1.0", "BM_Contours2_Moteur/4", "BM_Contours2_Main/4"},
    };
    // CPU time is the fairer measure when other work shares the machine.
    std::printf("\nmedianes, moteur / a la main (CPU; reel):\n");
    for (const auto& p : paires) {
        auto a = rapport.medianes.find(p.moteur);
        auto b = rapport.medianes.find(p.main);
        if (a == rapport.medianes.end() || b == rapport.medianes.end()) continue;
        const auto& [ma, mb] = std::pair(a->second, b->second);
        std::printf("  %-30s CPU %9.3f / %9.3f ms = %.2f; reel %9.3f / %9.3f ms = %.2f\n", p.nom, ma.cpu * 1e3,
                    mb.cpu * 1e3, ma.cpu / mb.cpu, ma.reel * 1e3, mb.reel * 1e3, ma.reel / mb.reel);
    }
    auto f12 = rapport.medianes.find("BM_Contours_Moteur/12/iterations:1");
    if (f12 != rapport.medianes.end())
        std::printf("  tracerContours fern niveau 12: CPU %.1f ms, reel %.1f ms\n", f12->second.cpu * 1e3,
                    f12->second.reel * 1e3);

    // Threads, in real time, each pair measured in turn: 1 thread / 2
    // threads (the gain), then the engine's own choice / 1 thread (its cost
    // on the runs it keeps on one thread).
    auto paire = [&](const std::string& nom, const std::string& run) {
        const auto it = rapport.compteurs.find(run);
        if (it == rapport.compteurs.end()) return;
        const auto& c = it->second;
        const auto v = [&](const char* k) {
            const auto j = c.find(k);
            return j == c.end() ? -1.0 : j->second;
        };
        std::printf("  %-28s %10.3f %10.3f   %5.2f\n", nom.c_str(), v("a_ms"), v("b_ms"), v("a/b"));
    };
    std::printf("\nfils, medianes (ms): 1 fil, 2 fils, 1/2 (cible >= 1.7 pour les longs)\n");
    paire("tracerContours fern 12", "BM_Paire<false>/10/1/2/12/iterations:2");
    paire("contours2 fern 0.2", "BM_Paire<true>/10/1/2/2/min_time:0.300");
    paire("contours2 fern 0.1", "BM_Paire<true>/10/1/2/1/iterations:4");
    paire("contours2 dragon 1.0 (court)", "BM_Paire<true>/3/1/2/10/min_time:0.200");
    std::printf("\nchoix du moteur, medianes (ms): choix, 1 fil, choix/1 (cible <= 1.05)\n");
    paire("tracerContours fern 6", "BM_Paire<false>/10/0/1/6/min_time:0.200");
    TraceurIFS noms;
    for (int f = 0; f < NB_FRACTALES; ++f)
        paire("contours2 " + noms.fractales.noms[static_cast<std::size_t>(f)] + " 1.0",
              "BM_Paire<true>/" + std::to_string(f) + "/0/1/10/min_time:0.200");
    benchmark::Shutdown();
    return 0;
}
