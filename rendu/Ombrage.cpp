#include "rendu/Ombrage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "rendu/SurThreads.h"

namespace {

constexpr int BINS_PAR_OCTAVE = 64;

// 0 .. 1 to 0 .. maximum through the display gamma.
std::uint32_t encoder(double lineaire, double maximum) {
    if (lineaire <= 0) return 0;  // most of a picture: no pow for the background
    const double v = std::pow(std::clamp(lineaire, 0.0, 1.0), 1.0 / GAMMA_AFFICHAGE);
    return static_cast<std::uint32_t>(std::lround(v * maximum));
}

// Palette channels (sRGB, 0 .. 255) in linear light.
struct TableLineaire {
    double valeurs[256];
    TableLineaire() {
        for (int i = 0; i < 256; ++i) valeurs[i] = std::pow(i / 255.0, GAMMA_AFFICHAGE);
    }
};

// Calls ecrire(x, y, r, v, b) with the linear light of every pixel of rows
// debut .. fin - 1 (picture rows; the band's cells start at premiere).
template <class Ecrire>
void pixelsLineaires(const Comptes& comptes, const ParametresOmbrage& p, int largeurImage, int premiere,
                     int debut, int fin, Ecrire ecrire) {
    const int s = std::max(1, p.surechantillonnage);
    const bool plat = !p.densite || comptes.mode == Accumulation::Presence;
    const double logReference = std::log1p(p.reference);
    const double parCellule = 1.0 / (static_cast<double>(s) * s);
    static const TableLineaire lineaire;

    auto intensite = [&](std::uint32_t n) {
        if (n == 0) return 0.0;
        if (plat) return 1.0;
        const double v = std::min(1.0, std::log1p(static_cast<double>(n)) / logReference);
        return std::pow(v, EXPOSANT_DENSITE * GAMMA_AFFICHAGE);
    };

    const std::size_t pas = static_cast<std::size_t>(comptes.largeur);
    for (int y = debut; y < fin; ++y) {
        for (int x = 0; x < largeurImage; ++x) {
            double r = 0, v = 0, b = 0;
            for (int j = 0; j < s; ++j) {
                const std::size_t i0 =
                    (static_cast<std::size_t>(y - premiere) * static_cast<std::size_t>(s) + static_cast<std::size_t>(j)) * pas +
                    static_cast<std::size_t>(x) * static_cast<std::size_t>(s);
                for (int i = 0; i < s; ++i) {
                    const std::size_t c = i0 + static_cast<std::size_t>(i);
                    switch (comptes.mode) {
                    case Accumulation::Presence: r += comptes.presence[c] != 0 ? 1.0 : 0.0; break;
                    case Accumulation::Nombre: r += intensite(comptes.nombres[c]); break;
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
            if (comptes.mode != Accumulation::Couleur) v = b = r;
            ecrire(x, y, r * parCellule, v * parCellule, b * parCellule);
        }
    }
}

// Rows debut .. fin - 1 shared among up to threads threads.
template <class F>
void parBandes(int debut, int fin, int threads, F f) {
    const int lignes = fin - debut;
    if (lignes <= 0) return;
    const int n = std::clamp(threads, 1, lignes);
    surThreads(n, [&](int t) {
        f(debut + static_cast<int>(static_cast<long long>(lignes) * t / n),
          debut + static_cast<int>(static_cast<long long>(lignes) * (t + 1) / n));
    });
}

}  // namespace

Histogramme::Histogramme() : bins_(33 * BINS_PAR_OCTAVE, 0) {}

void Histogramme::ajouter(const Comptes& c) {
    auto compter = [&](std::uint32_t n) {
        if (n == 0) return;
        ++touchees_;
        ++bins_[static_cast<std::size_t>(std::log2(static_cast<double>(n)) * BINS_PAR_OCTAVE)];
    };
    if (c.mode == Accumulation::Nombre)
        for (std::uint32_t n : c.nombres) compter(n);
    else if (c.mode == Accumulation::Couleur)
        for (const CelluleCouleur& k : c.couleurs) compter(k.n);
}

double Histogramme::reference() const {
    if (touchees_ == 0) return 1.0;
    const std::uint64_t rang = touchees_ - touchees_ / 1000;  // cells at or below the reference
    std::uint64_t cumul = 0;
    for (std::size_t i = 0; i < bins_.size(); ++i) {
        cumul += bins_[i];
        if (cumul >= rang) return std::exp2(static_cast<double>(i + 1) / BINS_PAR_OCTAVE);
    }
    return std::exp2(32.0);
}

void ombrerLignes(const Comptes& bande, const ParametresOmbrage& p, FormatPixels format, int premiere, int n,
                  std::uint8_t* sortie, std::size_t pas, int threads) {
    const int s = std::max(1, p.surechantillonnage);
    const int largeurImage = bande.largeur / s;
    const int premiereBande = bande.premiereLigne / s;
    if (premiere < premiereBande || (premiere + n) * s > bande.premiereLigne + bande.hauteur) return;
    const double maximum = format.bits == 16 ? 65535.0 : 255.0;
    parBandes(premiere, premiere + n, threads, [&](int debut, int fin) {
        pixelsLineaires(bande, p, largeurImage, premiereBande, debut, fin,
                        [&](int x, int y, double r, double v, double b) {
                            std::uint8_t* o = sortie + static_cast<std::size_t>(y - premiere) * pas +
                                              static_cast<std::size_t>(x) * format.octetsParPixel();
                            const std::uint32_t canaux[3] = {encoder(r, maximum), encoder(v, maximum),
                                                             encoder(b, maximum)};
                            for (int k = 0; k < format.canaux; ++k) {
                                if (format.bits == 16) {
                                    const auto mot = static_cast<std::uint16_t>(canaux[k]);
                                    std::memcpy(o + 2 * k, &mot, 2);
                                } else {
                                    o[k] = static_cast<std::uint8_t>(canaux[k]);
                                }
                            }
                        });
    });
}
