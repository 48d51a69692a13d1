/*
 * Renders a picture with a look. When the picture spans several bands, a plain hit count of each
 * band first fills one tone histogram, so every band shades at the whole picture's exposure. Each
 * band's colour counts are then taken over a grid widened by the smoothing kernel's reach,
 * optionally smoothed, and shaded in slices handed to ecrire. Every band replays all the points.
 */
#include "rendu/RenduApparence.h"

#include <algorithm>
#include <cmath>

#include "rendu/ComptageCouleur.h"
#include "rendu/Estimateur.h"
#include "rendu/NoyauCouleur.h"
#include "rendu/OmbrageApparence.h"

// Tries a palette the caller read, then the built-in named by the look, then the built-in default,
// so an unknown look name ends at the default.
const Palette& paletteDe(const OptionsRendu& options) {
    if (options.palette) return *options.palette;
    if (options.apparence)
        if (const Palette* p = paletteIntegree(options.apparence->palette)) return *p;
    return *paletteIntegree(PALETTE_PAR_DEFAUT);
}

namespace {

template <class Cartes>
bool rendre(const Cartes& transfos, const Fenetre& monde, const OptionsRendu& options, int threads,
            const PlanBandes& plan, const EcrireLignes& ecrire, const SuiviComptage& suivi) {
    const Apparence& apparence = *options.apparence;
    // s is held to 1..SURECHANTILLONNAGE_MAX and negative sizes become 0; with h = 0 there is no
    // band, nothing is written and the render returns true.
    const int s = std::clamp(options.surechantillonnage, 1, SURECHANTILLONNAGE_MAX);
    const int l = std::max(0, options.largeur), h = std::max(0, options.hauteur);
    const int lignes = std::clamp(plan.lignesParBande, 1, std::max(1, h));
    // Bands round up: h = 1080 with 400 rows a band gives 3 bands of 400, 400 and 280 rows.
    const int bandes = (h + lignes - 1) / lignes;
    // Over several bands the exposure needs the whole picture's counts
    // first: the plain stream's, the same points as the colour's.
    const bool reference = bandes > 1;
    const int lignesRef = reference ? std::clamp(plan.lignesReference > 0 ? plan.lignesReference : lignes, 1, h) : 0;
    const int bandesRef = reference ? (h + lignesRef - 1) / lignesRef : 0;

    const NoyauCouleur noyau(transfos, monde, l * s, h * s, apparence, paletteDe(options));
    const std::uint64_t points = pointsDuRendu(options);
    const std::uint64_t total = static_cast<std::uint64_t>(bandesRef + bandes) * points;
    std::uint64_t dejaFaits = 0;
    SuiviComptage suiviBande = suivi;
    // Each band's own count is offset by the points of every pass and band already done, so the
    // reported progress keeps rising against the total of all of them.
    if (suivi.progression)
        suiviBande.progression = [&](std::uint64_t faits, std::uint64_t) { suivi.progression(dejaFaits + faits, total); };
    auto annule = [&] { return suivi.annuler && suivi.annuler->load(); };

    ParametresApparence parametres;
    parametres.apparence = apparence;
    parametres.surechantillonnage = s;
    if (reference) {
        const Noyau plain(transfos, monde, l * s, h * s);
        HistogrammeTons histogramme;
        Comptes grille;
        for (int b = 0; b < bandesRef; ++b) {
            const int y0 = b * lignesRef, n = std::min(lignesRef, h - y0);
            // Hits only, in a grid whose origin is the band's first cell row, so the histogram
            // gathers the whole picture one band at a time.
            grille.dimensionner(l * s, n * s, Accumulation::Nombre, y0 * s);
            if (!compterBande(plain, points, threads, grille, suiviBande)) return false;
            ajouterTons(histogramme, grille);
            dejaFaits += points;
        }
        parametres.exposition = histogramme.exposition(apparence);
    }

    const FormatPixels format = formatDe(options);
    const std::size_t pas = static_cast<std::size_t>(l) * format.octetsParPixel();
    // Smoothing reaches across a band's edges: its grid holds the kernel's
    // reach of the rows on either side, whole pixel rows.
    const bool lisser = apparence.estimateur > 0;
    // The margin is in cells, a whole multiple of s and always above the kernel's reach:
    // estimateur 2.5 with s = 2 gives ceil 3, then (3 + 2) / 2 * 2 = 4 cells, two pixel rows.
    const int marge = lisser ? (static_cast<int>(std::ceil(apparence.estimateur)) + s) / s * s : 0;
    Comptes grille, lisse;
    std::vector<std::uint8_t> tranche;
    for (int b = 0; b < bandes; ++b) {
        const int y0 = b * lignes, n = std::min(lignes, h - y0);
        // Clamped to the grid, so the first and last bands get a margin only on their inner side.
        const int debut = std::max(0, y0 * s - marge), fin = std::min(h * s, (y0 + n) * s + marge);
        grille.dimensionner(l * s, fin - debut, Accumulation::Couleur, debut);
        if (!compterCouleurs(noyau, points, threads, grille, suiviBande)) return false;
        dejaFaits += points;
        // With one band its grid is the whole picture, so its own counts give the exposure.
        if (!reference) {
            HistogrammeTons histogramme;
            ajouterTons(histogramme, grille);
            parametres.exposition = histogramme.exposition(apparence);
        }
        ParametresApparence p = parametres;
        if (lisser) {
            // The exposure is the plain counts': smoothing moves light, it adds none.
            estimerDensite(grille, apparence.estimateur, h * s, lisse, threads);
            p.exposition = parametres.exposition / ECHELLE_ESTIMATEUR;
        }
        const Comptes& ombree = lisser ? lisse : grille;
        tranche.resize(static_cast<std::size_t>(std::min(n, LIGNES_PAR_TRANCHE)) * pas);
        for (int y = y0; y < y0 + n; y += LIGNES_PAR_TRANCHE) {
            // Cancellation is checked before each slice; slices already handed to ecrire stay
            // written when the render stops.
            if (annule()) return false;
            const int k = std::min(LIGNES_PAR_TRANCHE, y0 + n - y);
            ombrerApparence(ombree, p, format, y, k, tranche.data(), pas, threads);
            if (!ecrire(y, k, tranche.data(), pas)) return false;
        }
    }
    return true;
}

}  // namespace

bool rendreAvecApparence(const std::vector<Transfo>& transfos, const Fenetre& monde, const OptionsRendu& options,
                      int threads, const PlanBandes& plan, const EcrireLignes& ecrire, const SuiviComptage& suivi) {
    return rendre(transfos, monde, options, threads, plan, ecrire, suivi);
}

bool rendreAvecApparence(const std::vector<Transfo3D>& tournees, const Fenetre& monde, const OptionsRendu& options,
                      int threads, const PlanBandes& plan, const EcrireLignes& ecrire, const SuiviComptage& suivi) {
    return rendre(tournees, monde, options, threads, plan, ecrire, suivi);
}
