// How close and how fast the fitter gets on shapes it was not tuned on: the
// 26 capitals and 10 digits of DejaVu Sans Bold (the letters at most 8
// maps, the fitter choosing), and the masks of the built-in fractals' own
// attractors (at most their map count). Each shape is fitted within 1, 2, 5
// and 10 s of wall time on the machine's cores; the medians of IoU and
// Chamfer are the counters, per set and per budget, and the seeds alone
// (a few hundred changes) are the baseline the fits are compared with.
//
// A run with --benchmark_min_time under 0.1 s (the test script's smoke
// run) fits four shapes for a fraction of a second each.
//
// Wall times hold on an idle machine; on a shared one the fit gets less
// CPU within its time: the CPU seconds are printed beside.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "RapportMedianes.h"
#include "ajustement/Ajustement.h"
#include "model/FractalesCollection.h"

namespace {

struct FormeBanc {
    std::string nom;
    Silhouette forme;
    int transfos = 0;  // 0: the fitter chooses
};

std::vector<FormeBanc> lettres, integrees;
bool rapide = false;

constexpr const char* POLICE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int COTE = 256;

Silhouette silhouetteDe(const QImage& q) {
    ImageGrise g;
    g.largeur = g.largeurOrigine = q.width();
    g.hauteur = g.hauteurOrigine = q.height();
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) g.gris.push_back(static_cast<std::uint8_t>(qGray(q.pixel(x, y))));
    Silhouette s;
    std::string erreur;
    if (!extraireSilhouette(g, false, s, erreur)) std::fprintf(stderr, "bench_ajustement: %s\n", erreur.c_str());
    return s;
}

void preparerFormes() {
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(POLICE));
    if (id < 0) {
        std::fprintf(stderr, "bench_ajustement: %s not found (fonts-dejavu-core)\n", POLICE);
        std::exit(1);
    }
    QFont police(QFontDatabase::applicationFontFamilies(id).value(0));
    police.setBold(true);
    police.setPixelSize(COTE * 3 / 4);
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        QImage q(COTE, COTE, QImage::Format_RGB32);
        q.fill(Qt::white);
        QPainter p(&q);
        p.setFont(police);
        p.setPen(Qt::black);
        p.drawText(q.rect(), Qt::AlignCenter, QString(QChar(c)));
        p.end();
        lettres.push_back({std::string(1, c), silhouetteDe(q), 0});
    }
    const FractalesCollection b;
    for (int i = 0; i < b.nbFractales; ++i) {
        const auto& t = b.ifs[static_cast<std::size_t>(i)]->transfos;
        const Fenetre& f = b.fenetres[static_cast<std::size_t>(i)];
        const double cote = std::max(f.xmax - f.xmin, f.ymax - f.ymin);
        const CarreMonde carre{(f.xmin + f.xmax - cote) / 2, (f.ymin + f.ymax - cote) / 2, cote};
        Silhouette s;
        s.masque = masqueAttracteur(t, carre, 1, COTE);
        s.largeurOrigine = s.hauteurOrigine = COTE;
        integrees.push_back({b.noms[static_cast<std::size_t>(i)], s, std::max(2, static_cast<int>(t.size()))});
    }
}

double mediane(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Fits every shape of formes in secondes each (essais: a fixed work
// instead, for the baseline), the medians as counters.
void ajusterTout(benchmark::State& etat, const std::vector<FormeBanc>& formes, double secondes, std::uint64_t essais,
                 bool detail) {
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<double> iou, chamfer, cpu;
    for (auto _ : etat) {
        iou.clear();
        chamfer.clear();
        cpu.clear();
        for (std::size_t i = 0; i < formes.size(); ++i) {
            if (rapide && i % (formes.size() / 2) != 0) continue;
            OptionsAjustement o;
            o.transfos = formes[i].transfos;
            o.secondes = essais ? 0 : secondes;
            o.essais = essais;
            o.threads = threads;
            const std::clock_t c0 = std::clock();
            const auto t0 = std::chrono::steady_clock::now();
            const ResultatAjustement r = ajuster(formes[i].forme, o);
            const double mur = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            cpu.push_back(double(std::clock() - c0) / CLOCKS_PER_SEC);
            iou.push_back(r.mesure.iou);
            chamfer.push_back(r.mesure.chamfer);
            if (detail)
                std::printf("  %-9s maps %2zu  IoU %.3f  Chamfer %.4f  mur %.1f s  CPU %.1f s\n", formes[i].nom.c_str(),
                            r.transfos.size(), r.mesure.iou, r.mesure.chamfer, mur, cpu.back());
        }
    }
    etat.counters["IoU"] = mediane(iou);
    etat.counters["Chamfer"] = mediane(chamfer);
    etat.counters["CPU_s"] = mediane(cpu);
}

constexpr std::uint64_t ESSAIS_GRAINES = 300;

void BM_LettresGraines(benchmark::State& e) { ajusterTout(e, lettres, 0, ESSAIS_GRAINES, false); }
void BM_Lettres(benchmark::State& e) { ajusterTout(e, lettres, rapide ? 0.3 : double(e.range(0)), 0, e.range(0) == 10); }
void BM_IntegreesGraines(benchmark::State& e) { ajusterTout(e, integrees, 0, ESSAIS_GRAINES, false); }
void BM_Integrees(benchmark::State& e) { ajusterTout(e, integrees, rapide ? 0.3 : double(e.range(0)), 0, e.range(0) == 10); }

}  // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    QGuiApplication application(qargc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0 && std::atof(argv[i] + 21) < 0.1) rapide = true;
    preparerFormes();

    auto unTour = [](benchmark::internal::Benchmark* b) { b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime(); };
    unTour(benchmark::RegisterBenchmark("lettres/graines", BM_LettresGraines));
    unTour(benchmark::RegisterBenchmark("integrees/graines", BM_IntegreesGraines));
    for (int s : rapide ? std::vector<int>{1} : std::vector<int>{1, 2, 5, 10}) {
        unTour(benchmark::RegisterBenchmark("lettres", BM_Lettres)->Arg(s));
        unTour(benchmark::RegisterBenchmark("integrees", BM_Integrees)->Arg(s));
    }
    RapportMedianes rapport;
    rapport.executer(argc, argv, 1);
    for (const char* ensemble : {"lettres", "integrees"}) {
        const auto& base = rapport.compteurs[std::string(ensemble) + "/graines/iterations:1/real_time"];
        for (const auto& [nom, c] : rapport.compteurs) {
            if (nom.rfind(std::string(ensemble) + "/", 0) != 0 || nom.find("graines") != std::string::npos) continue;
            const double b = base.count("IoU") ? base.at("IoU") : 0;
            std::printf("%s : IoU médiane %.3f (graines seules %.3f, rapport %.2f), Chamfer médiane %.4f\n", nom.c_str(),
                        c.at("IoU"), b, b > 0 ? c.at("IoU") / b : 0.0, c.at("Chamfer"));
        }
    }
    return 0;
}
