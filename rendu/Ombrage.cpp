#include "rendu/Ombrage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/Equipe.h"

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

// The tones of the hit counts below TABLE, computed once a slice: most
// cells of a picture have few hits, and a log and a pow per cell would
// cost more than all the rest of the shading.
constexpr std::uint32_t TABLE = 4096;

class Tons {
public:
    Tons(const ParametresOmbrage& p, Accumulation mode, double maximum)
        : plat_(!p.densite || mode == Accumulation::Presence),
          logReference_(std::log1p(p.reference)),
          maximum_(maximum),
          intensites_(TABLE),
          encodes_(TABLE) {
        for (std::uint32_t n = 0; n < TABLE; ++n) {
            intensites_[n] = calculer(n);
            encodes_[n] = encoder(intensites_[n], maximum_);
        }
    }
    // The linear light of a cell with n hits.
    double intensite(std::uint32_t n) const { return n < TABLE ? intensites_[n] : calculer(n); }
    // The same encoded, for pixels of one cell.
    std::uint32_t encode(std::uint32_t n) const { return n < TABLE ? encodes_[n] : encoder(calculer(n), maximum_); }

private:
    double calculer(std::uint32_t n) const {
        if (n == 0) return 0.0;
        if (plat_) return 1.0;
        const double v = std::min(1.0, std::log1p(static_cast<double>(n)) / logReference_);
        return std::pow(v, EXPOSANT_DENSITE * GAMMA_AFFICHAGE);
    }
    bool plat_;
    double logReference_, maximum_;
    std::vector<double> intensites_;
    std::vector<std::uint32_t> encodes_;
};

// Calls ecrire(x, y, r, v, b) with the linear light of every pixel of rows
// debut .. fin - 1 (picture rows; the band's cells start at premiere).
template <class Ecrire>
void pixelsLineaires(const Comptes& comptes, const ParametresOmbrage& p, const Tons& tons, int largeurImage,
                     int premiere, int debut, int fin, Ecrire ecrire) {
    const int s = std::max(1, p.surechantillonnage);
    const double parCellule = 1.0 / (static_cast<double>(s) * s);
    static const TableLineaire lineaire;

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
                    case Accumulation::Nombre: r += tons.intensite(comptes.nombres[c]); break;
                    case Accumulation::Couleur: {
                        const CelluleCouleur& k = comptes.couleurs[c];
                        if (k.n == 0) break;
                        const double w = tons.intensite(k.n);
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

// Grey pixels of one cell each, rows debut .. fin - 1 of sortie (whose
// first row is picture row premiereSortie): the tone of the cell's hits,
// encoded once for all cells with as many (the value pixelsLineaires
// gives, the mean of one cell being its own light). Most pixels of a
// poster go through here.
void lignesGrisSimples(const Comptes& comptes, const Tons& tons, int premiere, int debut, int fin, int bits,
                       std::uint8_t* sortie, std::size_t pas, int premiereSortie) {
    const std::size_t largeur = static_cast<std::size_t>(comptes.largeur);
    const auto allume = static_cast<std::uint8_t>(tons.encode(1));
    for (int y = debut; y < fin; ++y) {
        const std::size_t ligne = static_cast<std::size_t>(y - premiere) * largeur;
        std::uint8_t* o = sortie + static_cast<std::size_t>(y - premiereSortie) * pas;
        if (comptes.mode == Accumulation::Presence && bits == 8) {
            const std::uint8_t* c = comptes.presence.data() + ligne;
            for (std::size_t x = 0; x < largeur; ++x) o[x] = c[x] != 0 ? allume : 0;
        } else if (comptes.mode == Accumulation::Presence) {
            const std::uint8_t* c = comptes.presence.data() + ligne;
            for (std::size_t x = 0; x < largeur; ++x) {
                const auto v = static_cast<std::uint16_t>(tons.encode(c[x]));
                std::memcpy(o + 2 * x, &v, 2);
            }
        } else if (bits == 8) {
            const std::uint32_t* c = comptes.nombres.data() + ligne;
            for (std::size_t x = 0; x < largeur; ++x) o[x] = static_cast<std::uint8_t>(tons.encode(c[x]));
        } else {
            const std::uint32_t* c = comptes.nombres.data() + ligne;
            for (std::size_t x = 0; x < largeur; ++x) {
                const auto v = static_cast<std::uint16_t>(tons.encode(c[x]));
                std::memcpy(o + 2 * x, &v, 2);
            }
        }
    }
}

// Rows debut .. fin - 1 shared among up to threads threads.
template <class F>
void parBandes(int debut, int fin, int threads, F f) {
    const int lignes = fin - debut;
    if (lignes <= 0) return;
    const int n = std::clamp(threads, 1, lignes);
    enEquipe(n, [&](int t, int membres) { f(partDe(debut, fin, t, membres), partDe(debut, fin, t + 1, membres)); });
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
    const Tons tons(p, bande.mode, maximum);
    const std::size_t octets = format.octetsParPixel();
    auto poser = [&](std::uint8_t* o, std::uint32_t valeur) {
        if (format.bits == 16) {
            const auto mot = static_cast<std::uint16_t>(valeur);
            std::memcpy(o, &mot, 2);
        } else {
            *o = static_cast<std::uint8_t>(valeur);
        }
    };
    auto pixel = [&](int x, int y) {
        return sortie + static_cast<std::size_t>(y - premiere) * pas + static_cast<std::size_t>(x) * octets;
    };
    parBandes(premiere, premiere + n, threads, [&](int debut, int fin) {
        if (s == 1 && bande.mode != Accumulation::Couleur && format.canaux == 1) {
            lignesGrisSimples(bande, tons, premiereBande, debut, fin, format.bits, sortie, pas, premiere);
            return;
        }
        pixelsLineaires(bande, p, tons, largeurImage, premiereBande, debut, fin,
                        [&](int x, int y, double r, double v, double b) {
                            std::uint8_t* o = pixel(x, y);
                            const std::uint32_t canaux[3] = {encoder(r, maximum), encoder(v, maximum),
                                                             encoder(b, maximum)};
                            for (int k = 0; k < format.canaux; ++k) poser(o + k * (format.bits / 8), canaux[k]);
                        });
    });
}
