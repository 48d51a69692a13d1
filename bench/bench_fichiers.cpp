// Opening a library of 1,000 entries: lireIFS on the text against a plain
// loop that reads the same numbers with strtod (skipping names, braces and
// comments), then loading the entries into the library; and the framing
// of an entry, measured per entry on the fourteen built-in fractals, on the
// largest of them and on a 59-map entry (target: under 50 ms each); and
// 30,000 entries of one name against as many of distinct names. Ratios
// (lireIFS / strtod loop, one name / distinct names, medians) come last.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "analyse/Cadrage.h"
#include "fichiers/ChargementIFS.h"
#include "fichiers/LecteurIFS.h"
#include "RapportMedianes.h"

namespace {

constexpr int NB_ENTREES = 1000;

// Entries as published files hold them: a letters-only name, a comment,
// 2 to 8 contracting maps, six decimals, weights summing to 1.
const std::string& fichier() {
    static const std::string texte = [] {
        std::mt19937 gen(7);
        std::uniform_real_distribution<double> coef(-0.6, 0.6), depl(-5.0, 5.0);
        std::uniform_int_distribution<int> nbMaps(2, 8), lettre(0, 25);
        std::string s = "; generated library\n";
        char nombre[32];
        for (int i = 0; i < NB_ENTREES; ++i) {
            std::string nom;
            for (int k = 0; k < 8; ++k) nom += static_cast<char>('a' + lettre(gen));
            s += nom + " {  ; entry " + nom + "\n";
            const int m = nbMaps(gen);
            for (int k = 0; k < m; ++k) {
                for (int j = 0; j < 6; ++j) {
                    std::snprintf(nombre, sizeof nombre, " %.6f", j < 4 ? coef(gen) : depl(gen));
                    s += nombre;
                }
                std::snprintf(nombre, sizeof nombre, " %.6f\n", 1.0 / m);
                s += nombre;
            }
            s += "}\n";
        }
        return s;
    }();
    return texte;
}

// The same numbers with strtod: comments skipped, anything else that starts
// no number stepped over.
std::vector<double> lireAuStrtod(const std::string& s) {
    std::vector<double> r;
    const char* p = s.c_str();
    while (*p != '\0') {
        const char c = *p;
        if (c == ';') {
            while (*p != '\0' && *p != '\n') ++p;
        } else if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
            char* fin = nullptr;
            r.push_back(std::strtod(p, &fin));
            p = fin > p ? fin : p + 1;
        } else {
            ++p;
        }
    }
    return r;
}

void BM_Lire_LireIFS(benchmark::State& etat) {
    for (auto _ : etat) benchmark::DoNotOptimize(lireIFS(fichier(), "bench.ifs"));
}

void BM_Lire_Strtod(benchmark::State& etat) {
    for (auto _ : etat) benchmark::DoNotOptimize(lireAuStrtod(fichier()));
}

// Opening as the program does: reading, then the entries into a library.
void BM_Ouvrir(benchmark::State& etat) {
    for (auto _ : etat) {
        FractalesCollection c;
        const LectureIFS l = lireIFS(fichier(), "bench.ifs");
        benchmark::DoNotOptimize(chargerEntrees(c, l.entrees, "bench.ifs"));
    }
}

// 30,000 entries of one name (each renamed "NAME-k") against 30,000 of
// distinct names, the same bytes otherwise: the renaming must stay linear.
constexpr int NB_HOMONYMES = 30000;

std::string homonymes(bool memeNom) {
    std::string s;
    for (int i = 0; i < NB_HOMONYMES; ++i) {
        char nom[16];
        std::snprintf(nom, sizeof nom, memeNom ? "repete" : "r%05d", i);
        s += nom;
        s += " {\n 0.5 0 0 0.5 0 0 0.5\n 0.5 0 0 0.5 1 0 0.5\n}\n";
    }
    return s;
}

void BM_Homonymes_MemeNom(benchmark::State& etat) {
    const std::string texte = homonymes(true);
    for (auto _ : etat) benchmark::DoNotOptimize(lireIFS(texte, "bench.ifs"));
}

void BM_Homonymes_NomsDistincts(benchmark::State& etat) {
    const std::string texte = homonymes(false);
    for (auto _ : etat) benchmark::DoNotOptimize(lireIFS(texte, "bench.ifs"));
}

// One entry framed (what showing an entry read without window costs).
void BM_CadrerUneEntree(benchmark::State& etat) {
    const FractalesCollection c;
    int i = 0;
    for (auto _ : etat) {
        benchmark::DoNotOptimize(cadrer(c.ifs[i]->transfos));
        i = (i + 1) % c.nbFractales;
    }
}

// The largest built-in entry (by maps), and a 59-map entry of rotations
// scaled by 0.1 to 0.9 with a shear: the framing's bound iterates over
// every map and 64 directions until it settles.
void BM_CadrerPlusGrandeInterne(benchmark::State& etat) {
    const FractalesCollection c;
    int plus = 0;
    for (int i = 0; i < c.nbFractales; ++i)
        if (c.ifs[i]->nb > c.ifs[plus]->nb) plus = i;
    for (auto _ : etat) benchmark::DoNotOptimize(cadrer(c.ifs[plus]->transfos));
}

void BM_Cadrer59Transformations(benchmark::State& etat) {
    std::mt19937 gen(59);
    std::uniform_real_distribution<double> rapport(0.1, 0.9), angle(0, 6.283), depl(-5, 5);
    std::vector<Transfo> ts;
    for (int k = 0; k < 59; ++k) {
        const double r = rapport(gen), a = angle(gen);
        ts.push_back(Transfo{r * std::cos(a), -r * std::sin(a) * 0.7, r * std::sin(a), r * std::cos(a),
                             depl(gen), depl(gen), 1.0 / 59});
    }
    for (auto _ : etat) benchmark::DoNotOptimize(cadrer(ts));
}

BENCHMARK(BM_Lire_LireIFS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lire_Strtod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ouvrir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CadrerUneEntree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Homonymes_MemeNom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Homonymes_NomsDistincts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CadrerPlusGrandeInterne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cadrer59Transformations)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const LectureIFS l = lireIFS(fichier(), "bench.ifs");
    std::size_t nombres = 0;
    for (const EntreeIFS& e : l.entrees) nombres += 7 * e.transfos.size();
    std::printf("fichier: %zu octets, %zu entrees, %zu nombres (strtod: %zu), %zu messages\n",
                fichier().size(), l.entrees.size(), nombres, lireAuStrtod(fichier()).size(),
                l.messages.size());

    RapportMedianes rapport;
    rapport.executer(argc, argv, 10);

    const double lire = rapport.cpuMicro("BM_Lire_LireIFS");
    const double strtod = rapport.cpuMicro("BM_Lire_Strtod");
    const double ouvrir = rapport.cpuMicro("BM_Ouvrir");
    const double cadrer = rapport.cpuMicro("BM_CadrerUneEntree");
    std::printf("\nmedianes (temps CPU):\n");
    if (lire > 0 && strtod > 0)
        std::printf("  lireIFS / boucle strtod     %9.1f us / %9.1f us = %.2f\n", lire, strtod,
                    lire / strtod);
    if (ouvrir > 0) std::printf("  ouvrir (lire + charger)     %9.1f us\n", ouvrir);
    if (cadrer > 0) std::printf("  cadrage d'une entree        %9.1f us\n", cadrer);
    const double meme = rapport.cpuMicro("BM_Homonymes_MemeNom");
    const double distincts = rapport.cpuMicro("BM_Homonymes_NomsDistincts");
    if (meme > 0 && distincts > 0)
        std::printf("  30000 homonymes / distincts %9.1f us / %9.1f us = %.2f\n", meme, distincts,
                    meme / distincts);
    const double grande = rapport.cpuMicro("BM_CadrerPlusGrandeInterne");
    const double m59 = rapport.cpuMicro("BM_Cadrer59Transformations");
    if (grande > 0) std::printf("  cadrage, plus grande interne %8.1f us (cible < 50000)\n", grande);
    if (m59 > 0) std::printf("  cadrage, 59 transformations %9.1f us (cible < 50000)\n", m59);
    return 0;
}
