/*
 * Turns a band's colour grid into pixel rows. Tonalite holds per-picture tables built from the
 * look and the exposure. Its cellule method gives each cell's linear light, with the background
 * under it. ombrerApparence sums the cells of each pixel, divides by their count and encodes the
 * mean: through Encodage8's shared table for 8 bits, or through encoder for 16. Rows are shared
 * among threads through enEquipe and partDe.
 */
#include "rendu/OmbrageApparence.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/Equipe.h"

namespace {

// The tone of the counts below TABLE computed once: a log and a pow a cell
// would cost more than the rest of the shading.
constexpr std::uint32_t TABLE = 4096;

// Linear light per channel; a value can pass 1 before the highlight step in cellule folds it back.
struct Lumiere {
    double r, v, b;
};

class Tonalite {
public:
    // a_ refers to p.apparence and is not a copy, so p must outlive this Tonalite.
    explicit Tonalite(const ParametresApparence& p) : a_(p.apparence), k_(p.exposition), tons_(TABLE), alphas_(TABLE) {
        tonsLineaires_.resize(TABLE);
        for (std::uint32_t n = 0; n < TABLE; ++n) {
            alphas_[n] = alpha(n);
            tons_[n] = tonDe(a_, k_, n);
            tonsLineaires_[n] = std::pow(tons_[n], GAMMA_AFFICHAGE);
        }
        for (int i = 0; i < 256; ++i) lineaire_[i] = std::pow(i / 255.0, GAMMA_AFFICHAGE);
        // The background's 0 .. 255 channels go through the same sRGB-to-linear table as the
        // cells' mean colours.
        fond_ = {lineaire_[a_.fond.r], lineaire_[a_.fond.v], lineaire_[a_.fond.b]};
        // A gamma of zero or less is taken as 1.
        inverseGamma_ = 1.0 / (a_.gamma > 0 ? a_.gamma : 1.0);
    }

    // The light of a cell, linear, background included.
    Lumiere cellule(const CelluleCouleur& c) const {
        // A cell with no hits is pure background.
        if (c.n == 0) return fond_;
        const double t = c.n < TABLE ? tons_[c.n] : tonDe(a_, k_, c.n);
        const double tl = c.n < TABLE ? tonsLineaires_[c.n] : std::pow(t, GAMMA_AFFICHAGE);
        // The mean colour is the channel sums divided by the hit count, with integer division,
        // then capped at 255 so it can index lineaire_.
        const std::uint32_t m[3] = {std::min<std::uint32_t>(255, c.r / c.n), std::min<std::uint32_t>(255, c.v / c.n),
                                    std::min<std::uint32_t>(255, c.b / c.n)};
        double x[3];
        for (int i = 0; i < 3; ++i) {
            // Vivid: the tone scales the colour (a product of two tables'
            // light); not: each channel its own tone.
            if (a_.vibrance >= 1) {
                x[i] = lineaire_[m[i]] * tl * a_.luminosite;
                continue;
            }
            // Non-vivid path: the count's alpha is scaled by the channel's share of full
            // brightness, so each channel is pushed through the tone curve by itself.
            const double al = (c.n < TABLE ? alphas_[c.n] : alpha(c.n)) * (m[i] / 255.0);
            // The vibrance mixes two displayed values: the colour scaled by the tone, and each
            // channel through courbe.
            const double affiche = a_.vibrance * (m[i] / 255.0) * t + (1.0 - a_.vibrance) * courbe(al);
            x[i] = std::pow(affiche, GAMMA_AFFICHAGE) * a_.luminosite;
        }
        // Past white: the hue kept at its brightest, then toward white as
        // fast as the highlight power says.
        const double haut = std::max({x[0], x[1], x[2]});
        // Example: with haut 2 and reflets 1, blanc is 0.5. The brightest channel becomes 1, and a
        // channel at 0 becomes 0.5.
        if (haut > 1.0) {
            const double blanc = 1.0 - std::pow(haut, -a_.reflets);
            for (double& y : x) y = y / haut + (1.0 - y / haut) * blanc;
        }
        // The background shows through by 1 minus the tone, capped at 1. From a tone of 1 up, none
        // of it shows.
        const double opacite = std::min(1.0, t);
        return {x[0] + fond_.r * (1 - opacite), x[1] + fond_.v * (1 - opacite), x[2] + fond_.b * (1 - opacite)};
    }

private:
    double alpha(double n) const {
        // Zero hits give 0. Otherwise it is log(1 + k n) over log(1 + SATURATION), capped at 1.
        return n > 0 ? std::min(1.0, std::log1p(k_ * n) / std::log1p(SATURATION)) : 0.0;
    }
    // tonDe's curve on any value 0 .. 1.
    double courbe(double al) const {
        // Below seuil the curve is a straight line through 0 that meets the power at seuil: seuil
        // × seuil^(1/gamma − 1) = seuil^(1/gamma).
        if (al >= a_.seuil) return std::pow(al, inverseGamma_);
        return a_.seuil > 0 ? al * std::pow(a_.seuil, inverseGamma_ - 1.0) : 0.0;
    }

    const Apparence& a_;
    double k_;
    std::vector<double> tons_, alphas_, tonsLineaires_;
    double lineaire_[256];
    Lumiere fond_;
    double inverseGamma_ = 1;
};

std::uint32_t encoder(double lineaire, double maximum) {
    if (lineaire <= 0) return 0;
    const double v = std::pow(std::min(lineaire, 1.0), 1.0 / GAMMA_AFFICHAGE);
    return static_cast<std::uint32_t>(std::lround(v * maximum));
}

// 8 bits through a table indexed by the square root of the light: three
// pows a pixel would cost more than the rest of a preview's frame, and the
// root's steps are fine where the eye is, in the dark.
class Encodage8 {
public:
    // 65536 steps of the square root, plus one entry for exactly 1.
    static constexpr int PAS = 1 << 16;
    Encodage8() : table_(PAS + 1) {
        for (int i = 0; i <= PAS; ++i) {
            const double r = static_cast<double>(i) / PAS;
            // Entry i holds the encoding of (i / PAS)², so a lookup by √light returns the encoding
            // of the light itself.
            table_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(encoder(r * r, 255.0));
        }
    }
    std::uint8_t operator()(double lineaire) const {
        // Zero, negative and NaN light all give 0.
        if (!(lineaire > 0)) return 0;
        const double r = std::sqrt(std::min(lineaire, 1.0));
        // Adding 0.5 rounds to the nearest entry, and the cap at 1 keeps the index at most PAS.
        // Example: light 0.25 gives a root of 0.5, entry 32768 and a value of 136.
        return table_[static_cast<std::size_t>(r * PAS + 0.5)];
    }

private:
    std::vector<std::uint8_t> table_;
};

}  // namespace

void ombrerApparence(const Comptes& bande, const ParametresApparence& p, FormatPixels format, int premiere, int n,
                  std::uint8_t* sortie, std::size_t pas, int threads) {
    const int s = std::max(1, p.surechantillonnage);
    const int largeurImage = bande.largeur / s;
    const int premiereBande = bande.premiereLigne / s;
    // Only Couleur grids are shaded here; otherwise sortie is left untouched.
    if (bande.mode != Accumulation::Couleur) return;
    // The pixel rows asked for must lie inside the band's cell rows, or nothing is written.
    if (premiere < premiereBande || (premiere + n) * s > bande.premiereLigne + bande.hauteur) return;
    const double maximum = format.bits == 16 ? 65535.0 : 255.0;
    const Tonalite tonalite(p);
    // The static table is built once and shared by every call and thread.
    static const Encodage8 encodage8;
    const double parCellule = 1.0 / (static_cast<double>(s) * s);
    const std::size_t octets = format.octetsParPixel();
    const std::size_t largeur = static_cast<std::size_t>(bande.largeur);
    auto lignes = [&](int debut, int fin) {
        for (int y = debut; y < fin; ++y) {
            std::uint8_t* o = sortie + static_cast<std::size_t>(y - premiere) * pas;
            for (int x = 0; x < largeurImage; ++x, o += octets) {
                Lumiere somme{0, 0, 0};
                for (int j = 0; j < s; ++j) {
                    // The cell row in the band is (pixel row − band's first pixel row) × s + j.
                    // Example: with s 2, pixel row 3 of the band and j 1, it is cell row 7.
                    const std::size_t ligne =
                        (static_cast<std::size_t>(y - premiereBande) * static_cast<std::size_t>(s) +
                         static_cast<std::size_t>(j)) * largeur + static_cast<std::size_t>(x) * static_cast<std::size_t>(s);
                    for (int i = 0; i < s; ++i) {
                        const Lumiere l = tonalite.cellule(bande.couleurs[ligne + static_cast<std::size_t>(i)]);
                        somme.r += l.r;
                        somme.v += l.v;
                        somme.b += l.b;
                    }
                }
                std::uint32_t c[3];
                if (format.bits == 8) {
                    c[0] = encodage8(somme.r * parCellule);
                    c[1] = encodage8(somme.v * parCellule);
                    c[2] = encodage8(somme.b * parCellule);
                } else {
                    c[0] = encoder(somme.r * parCellule, maximum);
                    c[1] = encoder(somme.v * parCellule, maximum);
                    c[2] = encoder(somme.b * parCellule, maximum);
                }
                // Only the first format.canaux of red, green and blue are written, never more than
                // three.
                for (int k = 0; k < format.canaux && k < 3; ++k) {
                    if (format.bits == 16) {
                        const auto mot = static_cast<std::uint16_t>(c[k]);
                        std::memcpy(o + 2 * k, &mot, 2);
                    } else {
                        o[k] = static_cast<std::uint8_t>(c[k]);
                    }
                }
            }
        }
    };
    // At most one thread per row, and at least one. Each member shades the rows from partDe of t
    // to partDe of t + 1.
    const int m = std::clamp(threads, 1, std::max(1, n));
    enEquipe(m, [&](int t, int membres) {
        lignes(partDe(premiere, premiere + n, t, membres), partDe(premiere, premiere + n, t + 1, membres));
    });
}
