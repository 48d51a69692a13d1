#include "rendu/Ombrage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rendu/SurThreads.h"

namespace {

// 0 .. 1 to 0 .. 255 through the display gamma.
std::uint32_t encoder(double lineaire) {
    if (lineaire <= 0) return 0;  // most of a picture: no pow for the background
    const double v = std::pow(std::clamp(lineaire, 0.0, 1.0), 1.0 / GAMMA_AFFICHAGE);
    return static_cast<std::uint32_t>(std::lround(v * 255.0));
}

// The hits of a cell at the 99.9th percentile of the hit cells, to within
// 1 % (a histogram of 64 bins per octave): a handful of cells on a fixed
// point, hit a thousand times more than the rest, would otherwise leave
// everything else dim.
double reference(const Comptes& c) {
    constexpr int BINS_PAR_OCTAVE = 64;
    std::vector<std::uint64_t> histogramme(33 * BINS_PAR_OCTAVE, 0);
    std::uint64_t touchees = 0;
    auto compter = [&](std::uint32_t n) {
        if (n == 0) return;
        ++touchees;
        ++histogramme[static_cast<std::size_t>(std::log2(static_cast<double>(n)) * BINS_PAR_OCTAVE)];
    };
    if (c.mode == Accumulation::Nombre)
        for (std::uint32_t n : c.nombres) compter(n);
    else if (c.mode == Accumulation::Couleur)
        for (const CelluleCouleur& k : c.couleurs) compter(k.n);
    if (touchees == 0) return 1.0;
    const std::uint64_t rang = touchees - touchees / 1000;  // cells at or below the reference
    std::uint64_t cumul = 0;
    for (std::size_t i = 0; i < histogramme.size(); ++i) {
        cumul += histogramme[i];
        if (cumul >= rang) return std::exp2(static_cast<double>(i + 1) / BINS_PAR_OCTAVE);
    }
    return std::exp2(32.0);
}

// Palette channels (sRGB, 0 .. 255) in linear light.
struct TableLineaire {
    double valeurs[256];
    TableLineaire() {
        for (int i = 0; i < 256; ++i) valeurs[i] = std::pow(i / 255.0, GAMMA_AFFICHAGE);
    }
};

}  // namespace

void ombrer(const Comptes& comptes, bool densite, int surechantillonnage, Ecran& image, int threads) {
    const int s = std::max(1, surechantillonnage);
    if (comptes.largeur != image.largeur * s || comptes.hauteur != image.hauteur * s) return;
    const bool plat = !densite || comptes.mode == Accumulation::Presence;
    const double logReference = std::log1p(reference(comptes));
    const double parCellule = 1.0 / (static_cast<double>(s) * s);
    static const TableLineaire lineaire;

    auto intensite = [&](std::uint32_t n) {
        if (n == 0) return 0.0;
        if (plat) return 1.0;
        const double v = std::min(1.0, std::log1p(static_cast<double>(n)) / logReference);
        return std::pow(v, EXPOSANT_DENSITE * GAMMA_AFFICHAGE);
    };

    auto bande = [&](int debut, int fin) {
        const std::size_t pas = static_cast<std::size_t>(comptes.largeur);
        for (int y = debut; y < fin; ++y) {
            std::uint32_t* ligne = image.lignes[static_cast<std::size_t>(y)];
            for (int x = 0; x < image.largeur; ++x) {
                double r = 0, v = 0, b = 0;
                for (int j = 0; j < s; ++j) {
                    const std::size_t i0 = (static_cast<std::size_t>(y) * static_cast<std::size_t>(s) + static_cast<std::size_t>(j)) * pas +
                                           static_cast<std::size_t>(x) * static_cast<std::size_t>(s);
                    for (int i = 0; i < s; ++i) {
                        const std::size_t c = i0 + static_cast<std::size_t>(i);
                        switch (comptes.mode) {
                        case Accumulation::Presence:
                            r += comptes.presence[c] != 0 ? 1.0 : 0.0;
                            break;
                        case Accumulation::Nombre:
                            r += intensite(comptes.nombres[c]);
                            break;
                        case Accumulation::Couleur: {
                            const CelluleCouleur& k = comptes.couleurs[c];
                            if (k.n == 0) break;
                            const double w = intensite(k.n);
                            // The mean colour, rounded to the palette's steps.
                            r += w * lineaire.valeurs[std::min<std::uint32_t>(255, k.r / k.n)];
                            v += w * lineaire.valeurs[std::min<std::uint32_t>(255, k.v / k.n)];
                            b += w * lineaire.valeurs[std::min<std::uint32_t>(255, k.b / k.n)];
                            break;
                        }
                        }
                    }
                }
                std::uint32_t mot;
                if (comptes.mode == Accumulation::Couleur) {
                    mot = 0xFF000000u | encoder(r * parCellule) << 16 | encoder(v * parCellule) << 8 |
                          encoder(b * parCellule);
                } else {
                    const std::uint32_t g = encoder(r * parCellule);
                    mot = 0xFF000000u | g << 16 | g << 8 | g;
                }
                ligne[x] = mot;
            }
        }
    };

    const int n = std::clamp(threads, 1, std::max(1, image.hauteur));
    surThreads(n, [&](int t) {
        bande(static_cast<int>(static_cast<long long>(image.hauteur) * t / n),
              static_cast<int>(static_cast<long long>(image.hauteur) * (t + 1) / n));
    });
}
