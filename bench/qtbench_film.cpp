// A film against stills of the same size and points, rounds alternating in
// one run: points per CPU-second of the film (the morph, the plans, the
// frames and the H.264 encoder included) over the still renderer's
// (rendreEnPng of one entry, as "quilvane render"); and motion blur with 8
// poses a frame against 1, at the same points. CPU time is the process's,
// every thread's. Frames per minute of the film are printed too.
// No display needed.
//
// Usage: qtbench_film [tours [millions de points par image [images]]]
//        (default 5 rounds, 20 million points, 3 frames, 1920x1080)

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "platform/RenduFilm.h"
#include "platform/RenduPng.h"

namespace {

double cpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double maintenant() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const std::vector<Transfo> FERN = {{0, 0, 0, 0.16, 0, 0, 0.01},
                                   {0.85, 0.04, -0.04, 0.85, 0, 1.6, 0.85},
                                   {0.2, -0.26, 0.23, 0.22, 0, 1.6, 0.07},
                                   {-0.15, 0.28, 0.26, 0.24, 0, 0.44, 0.07}};
const std::vector<Transfo> DRAGON = {{0.824074, 0.281482, -0.212346, 0.864198, -1.88229, -0.110607, 0.787473},
                                     {0.088272, 0.520988, -0.463889, -0.377778, 0.78536, 8.095795, 0.212527}};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const double millions = argc > 2 ? std::max(0.1, std::atof(argv[2])) : 20.0;
    const int images = argc > 3 ? std::max(2, std::atoi(argv[3])) : 3;
    QTemporaryDir dossier;
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    DemandeFilm film;
    CleAnimation a, b;
    a.nom = "fern";
    a.transfos = FERN;
    a.fenetre = {-3, 3, 0, 10};
    b.temps = 1;
    b.nom = "dragon";
    b.transfos = DRAGON;
    b.fenetre = {-10, 6, -4, 12};
    film.animation.cles = {a, b};
    film.reglages.ips = film.animation.ips = images - 1;  // one second: images frames
    film.reglages.options.points = static_cast<std::uint64_t>(millions * 1e6);
    film.reglages.threads = threads;
    film.sortie = dossier.filePath("film.mp4");

    DemandeRendu still;
    still.nom = "fern";
    still.transfos = FERN;
    still.fenetre = a.fenetre;
    still.options = film.reglages.options;
    still.threads = threads;
    RefusRendu refus;
    std::string raison;
    const std::optional<PlanRendu> plan = planifierRendu(still, refus, raison);
    if (!plan) return std::fprintf(stderr, "qtbench_film: %s\n", raison.c_str()), 1;
    std::printf("1920x1080, %d frame(s) a round of %.0f million points, %d thread(s), %d round(s)\n", images,
                millions, threads, tours);

    std::vector<double> cpuStill, cpuFilm, cpuFlou, reelFilm;
    QString erreur;
    for (int t = 0; t < tours; ++t) {
        double c = cpu();
        for (int i = 0; i < images; ++i)
            if (rendreEnPng(*plan, dossier.filePath("still.png"), {}, erreur) != ResultatRendu::Ecrit)
                return std::fprintf(stderr, "qtbench_film: %s\n", qPrintable(erreur)), 1;
        cpuStill.push_back(cpu() - c);

        film.reglages.flou = 1;
        c = cpu();
        const double r = maintenant();
        if (rendreFilm(film, {}, erreur) != ResultatRendu::Ecrit)
            return std::fprintf(stderr, "qtbench_film: %s\n", qPrintable(erreur)), 1;
        reelFilm.push_back(maintenant() - r);
        cpuFilm.push_back(cpu() - c);

        film.reglages.flou = 8;
        c = cpu();
        if (rendreFilm(film, {}, erreur) != ResultatRendu::Ecrit)
            return std::fprintf(stderr, "qtbench_film: %s\n", qPrintable(erreur)), 1;
        cpuFlou.push_back(cpu() - c);
        std::printf("round %d: still %.2f s, film %.2f s, blur x8 %.2f s (CPU)\n", t + 1, cpuStill.back(),
                    cpuFilm.back(), cpuFlou.back());
        std::fflush(stdout);
    }
    const double points = millions * 1e6 * images;
    const double still_ = mediane(cpuStill), film_ = mediane(cpuFilm), flou = mediane(cpuFlou);
    std::printf("still: %.1f Mpoints per CPU-second (median)\n", points / still_ / 1e6);
    std::printf("film:  %.1f Mpoints per CPU-second, %.1f frames a minute\n", points / film_ / 1e6,
                images / mediane(reelFilm) * 60);
    std::printf("film / still, points per CPU-second: %.3f (wanted >= 0.9)\n", still_ / film_);
    std::printf("motion blur 8 / 1, CPU at the same points: %.3f (wanted <= 1.1)\n", flou / film_);
    return 0;
}
