// tracerSegment against a tight hand-written Bresenham doing the same
// pixels on a 1920 x 1080 surface: short segments (2 to 20 pixels, all on
// the surface, baseline with no clipping at all) and long ones whose ends
// lie thousands of pixels off the surface (baseline: the same clip in
// plain 32-bit ints, then the same walk). Both sides are out-of-line calls,
// one per segment. Ratios (tracerSegment / baseline, medians) come last.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "raster/TracerSegment.h"

#include "RapportMedianes.h"
#include "SurfaceBench.h"

namespace {



struct Segment {
    int x1, y1, x2, y2;
};

// Short segments in random directions, wholly on the surface.
std::vector<Segment> segmentsCourts() {
    // A fixed seed gives the same segments on every run, so both tracers always draw identical
    // input.
    std::mt19937 gen(1);
    // A margin of 20 with lengths of at most 20 keeps the rounded second end within 0 to LARGEUR-1
    // and 0 to HAUTEUR-1, so this set needs no clipping.
    std::uniform_int_distribution<int> x(20, LARGEUR - 21), y(20, HAUTEUR - 21), longueur(2, 20);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * std::numbers::pi);
    std::vector<Segment> r;
    while (r.size() < 8192) {
        const int x1 = x(gen), y1 = y(gen), l = longueur(gen);
        const double a = angle(gen);
        const int x2 = x1 + static_cast<int>(std::lround(l * std::cos(a)));
        const int y2 = y1 + static_cast<int>(std::lround(l * std::sin(a)));
        if (x2 != x1 || y2 != y1) r.push_back({x1, y1, x2, y2});
    }
    return r;
}

// Long segments through a point of the surface, both ends 3000 to 6000
// pixels away from it.
std::vector<Segment> segmentsCoupes() {
    std::mt19937 gen(2);
    std::uniform_int_distribution<int> x(0, LARGEUR - 1), y(0, HAUTEUR - 1);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * std::numbers::pi), loin(3000.0, 6000.0);
    std::vector<Segment> r;
    while (r.size() < 512) {
        const int cx = x(gen), cy = y(gen);
        const double a = angle(gen), l1 = loin(gen), l2 = loin(gen);
        // Both ends lie along the same angle on opposite sides of (cx, cy), so the segment crosses
        // the surface near that point; the casts truncate toward zero.
        r.push_back({cx + static_cast<int>(l1 * std::cos(a)), cy + static_cast<int>(l1 * std::sin(a)),
                     cx - static_cast<int>(l2 * std::cos(a)), cy - static_cast<int>(l2 * std::sin(a))});
    }
    return r;
}

// The walk: down the rows, minor coordinate moved before the write, last
// endpoint left out.
inline void marcher(std::uint32_t* const* lignes, int x1, int y1, int x2, int y2, std::uint32_t P) {
    const int dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
    if (dx == 0 && dy == 0) return;
    // Walking always goes toward larger y, so after the swap the end with the larger y is the one
    // left out, which may be the caller's first end.
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int sx = x2 > x1 ? 1 : -1;
    // e starts at 0, so the first pixel written is always (x1, y1). Example: dx=4, dy=2 writes
    // (x1,y1), (x1+1,y1+1), (x1+2,y1+1), (x1+3,y1+2) and leaves (x1+4,y1+2) out. Equal dx and dy
    // take the y-major branch.
    int e = 0;
    if (dx > dy) {
        std::uint32_t* ligne = lignes[y1];
        for (int x = x1, y = y1; x != x2; x += sx) {
            if (e < 0) { ligne = lignes[++y]; e += dx - dy; } else { e -= dy; }
            ligne[x] = P;
        }
    } else {
        for (int y = y1, x = x1; y != y2; ++y) {
            if (e < 0) { x += sx; e += dy - dx; } else { e -= dx; }
            lignes[y][x] = P;
        }
    }
}

// noinline keeps one out-of-line call per segment, as the tracer under test has; the colour's top
// byte is forced to 0xFF.
[[gnu::noinline]] void bresenhamALaMain(Ecran& e, int x1, int y1, int x2, int y2, std::uint32_t c) {
    marcher(e.lignes.data(), x1, y1, x2, y2, c | 0xFF000000u);
}

[[gnu::noinline]] void coupeEtBresenhamALaMain(Ecran& e, int x1, int y1, int x2, int y2, std::uint32_t c) {
    const int W = e.largeur, H = e.hauteur;
    // A segment with both ends past the same edge cannot touch the surface and is dropped before
    // any division.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= W && x2 >= W) || (y1 >= H && y2 >= H)) return;
    // Once that test has passed, x2 is on the other side of the edge from x1, so x2 - x1 is never
    // zero here. Products stay near 6000 * 12000, well inside 32-bit ints, and the division
    // truncates toward zero.
    if (x1 < 0) { y1 += (0 - x1) * (y2 - y1) / (x2 - x1); x1 = 0; }
    else if (x1 >= W) { y1 += (W - 1 - x1) * (y2 - y1) / (x2 - x1); x1 = W - 1; }
    // The second end is interpolated from the already clipped first end, not from the original
    // one.
    if (x2 < 0) { y2 = y1 + (0 - x1) * (y2 - y1) / (x2 - x1); x2 = 0; }
    else if (x2 >= W) { y2 = y1 + (W - 1 - x1) * (y2 - y1) / (x2 - x1); x2 = W - 1; }
    // Clipping in x can leave the segment wholly above or below the surface, so the reject test is
    // repeated for y.
    if ((y1 < 0 && y2 < 0) || (y1 >= H && y2 >= H)) return;
    if (y1 < 0) { x1 += (x2 - x1) * (0 - y1) / (y2 - y1); y1 = 0; }
    else if (y1 >= H) { x1 += (x2 - x1) * (H - 1 - y1) / (y2 - y1); y1 = H - 1; }
    if (y2 < 0) { x2 = x1 + (x2 - x1) * (0 - y1) / (y2 - y1); y2 = 0; }
    else if (y2 >= H) { x2 = x1 + (x2 - x1) * (H - 1 - y1) / (y2 - y1); y2 = H - 1; }
    marcher(e.lignes.data(), x1, y1, x2, y2, c | 0xFF000000u);
}

using Traceur = void (*)(Ecran&, int, int, int, int, std::uint32_t);

// Function-local statics build each set once, on first use, and share it between the pixel check
// and the benchmarks.
const std::vector<Segment>& courts() { static const auto s = segmentsCourts(); return s; }
const std::vector<Segment>& coupes() { static const auto s = segmentsCoupes(); return s; }

std::size_t pixelsDe(const std::vector<Segment>& segments) {
    std::size_t n = 0;
    // max(|dx|, |dy|) is the number of pixels marcher writes, since it leaves the last end out;
    // for example (0,0) to (4,2) counts 4. For the long segments this counts before clipping.
    for (const Segment& s : segments) n += static_cast<std::size_t>(std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)));
    return n;
}

void dessiner(benchmark::State& state, Traceur t, const std::vector<Segment>& segments) {
    Surface surface;
    std::uint32_t couleur = 0;
    // The colour changes every pass, so each pass writes new values. ClobberMemory keeps the
    // compiler from dropping those stores.
    for (auto _ : state) {
        for (const Segment& s : segments) t(surface.ecran, s.x1, s.y1, s.x2, s.y2, couleur);
        ++couleur;
        benchmark::ClobberMemory();
    }
    state.counters["segments/s"] = benchmark::Counter(
        static_cast<double>(segments.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Courts_TracerSegment(benchmark::State& s) { dessiner(s, tracerSegment, courts()); }
void BM_Courts_Main(benchmark::State& s) { dessiner(s, bresenhamALaMain, courts()); }
void BM_Coupes_TracerSegment(benchmark::State& s) { dessiner(s, tracerSegment, coupes()); }
void BM_Coupes_Main(benchmark::State& s) { dessiner(s, coupeEtBresenhamALaMain, coupes()); }
BENCHMARK(BM_Courts_TracerSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Courts_Main)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Coupes_TracerSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Coupes_Main)->Unit(benchmark::kMicrosecond);

// Both tracers draw the same segments in the same colour into fresh surfaces. A single differing
// pixel in the whole buffer makes the result false.
bool memesPixels(Traceur a, Traceur b, const std::vector<Segment>& segments) {
    Surface sa, sb;
    for (const Segment& s : segments) {
        a(sa.ecran, s.x1, s.y1, s.x2, s.y2, 0x00FF00);
        b(sb.ecran, s.x1, s.y1, s.x2, s.y2, 0x00FF00);
    }
    return sa.pixels == sb.pixels;
}


}  // namespace

int main(int argc, char** argv) {
    std::printf("pixels identiques (courts): %s\n",
                memesPixels(tracerSegment, bresenhamALaMain, courts()) ? "oui" : "NON");
    std::printf("pixels identiques (coupes): %s\n",
                memesPixels(tracerSegment, coupeEtBresenhamALaMain, coupes()) ? "oui" : "NON");
    std::printf("pixels par passe: courts %zu (%zu segments), coupes %zu avant coupe (%zu segments)\n",
                pixelsDe(courts()), courts().size(), pixelsDe(coupes()), coupes().size());

    RapportMedianes rapport;
    rapport.executer(argc, argv, 10);

    std::printf("\nmedianes (temps CPU), tracerSegment / a la main:\n");
    const char* paires[][3] = {{"courts (2 a 20 pixels)", "BM_Courts_TracerSegment", "BM_Courts_Main"},
                               {"coupes (bouts hors surface)", "BM_Coupes_TracerSegment", "BM_Coupes_Main"}};
    for (const auto& p : paires) {
        const double a = rapport.cpuMicro(p[1]);
        const double b = rapport.cpuMicro(p[2]);
        // A non-positive median skips that row rather than printing a meaningless ratio.
        if (a <= 0 || b <= 0) continue;
        std::printf("  %-28s %9.1f us / %9.1f us = %.2f\n", p[0], a, b, a / b);
    }
    return 0;
}
