/*
 * Renders iterated-map attractors into pixel rows handed to an ecrire callback. planifier picks
 * the tallest band whose grid, count buffers and shading slice fit in memory. rendreNoyaux counts
 * every point of the render again for each band into that band's grid and shades the grid slice by
 * slice. When density or a look is used over several bands, it first runs a reference pass over
 * Nombre grids to find the whole picture's histogram reference. The public entry points build the
 * point sources, and rendre fills an Ecran through a single 8-bit band.
 */
#include "rendu/Rendu.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "rendu/ComptageCouleur.h"
#include "rendu/RenduApparence.h"

// Sections: rules, bands, the render.

namespace {

// The supersampled cell count. Negative sizes count as 0, and s is floored at 1 but not capped
// here. Example: 100 × 50 pixels with s 2 give 200 × 100 = 20000 cells.
std::uint64_t cellules(const OptionsRendu& o) {
    const std::uint64_t s = static_cast<std::uint64_t>(std::max(1, o.surechantillonnage));
    return static_cast<std::uint64_t>(std::max(0, o.largeur)) * s *
           static_cast<std::uint64_t>(std::max(0, o.hauteur)) * s;
}

int surech(const OptionsRendu& o) { return std::clamp(o.surechantillonnage, 1, SURECHANTILLONNAGE_MAX); }

// Bytes of a pass over bands of lignes pixel rows in mode: the band's grid,
// the threads' slice buffers and, when it shades, the rows of one slice.
std::uint64_t octetsBande(const OptionsRendu& o, int threads, int lignes, Accumulation mode, bool ombre) {
    const int s = surech(o);
    const std::uint64_t l = static_cast<std::uint64_t>(std::max(0, o.largeur)) * static_cast<std::uint64_t>(s);
    const std::uint64_t h = static_cast<std::uint64_t>(std::max(0, lignes)) * static_cast<std::uint64_t>(s);
    const int t = threadsUtiles(pointsDuRendu(o), threads);
    // t is the number of threads worth using for this many points. Looks in colour use the colour
    // counter's sizes; all other modes use octetsComptage.
    std::uint64_t octets = o.apparence && mode == Accumulation::Couleur
                               ? octetsComptageCouleurs(static_cast<int>(l), static_cast<int>(h), t)
                               : octetsComptage(static_cast<int>(l), static_cast<int>(h), mode, t);
    // A shading pass also holds one slice: at most LIGNES_PAR_TRANCHE rows of output pixels.
    if (ombre)
        octets += static_cast<std::uint64_t>(std::min(lignes, LIGNES_PAR_TRANCHE)) *
                  static_cast<std::uint64_t>(std::max(0, o.largeur)) * formatDe(o).octetsParPixel();
    return octets;
}

// The tallest band of at most hauteur rows whose pass fits in memoire, or 0.
int bandeLaPlusHaute(const OptionsRendu& o, int threads, Accumulation mode, bool ombre, std::uint64_t memoire) {
    // Binary search for the largest row count that fits, which relies on octetsBande growing with
    // the rows. milieu rounds up so that bas = milieu always moves forward.
    int bas = 0, haut = std::max(0, o.hauteur);
    while (bas < haut) {
        const int milieu = bas + (haut - bas + 1) / 2;
        if (octetsBande(o, threads, milieu, mode, ombre) <= memoire)
            bas = milieu;
        else
            haut = milieu - 1;
    }
    return bas;
}

// Passes whose shading needs the histogram reference: any look, or density on a grid of counts.
bool passeDeReference(const OptionsRendu& o) {
    return o.apparence || (o.densite && accumulationDe(o) != Accumulation::Presence);
}

}  // namespace

// --- rules ------------------------------------------------------------------------------

std::uint64_t pointsParDefaut(const OptionsRendu& options) {
    // Never fewer points than one chunk.
    return std::max(POINTS_PAR_TRONCON, cellules(options) * POINTS_PAR_CELLULE);
}

std::uint64_t pointsDuRendu(const OptionsRendu& options) {
    // Zero points means the default for the picture's size.
    return options.points != 0 ? options.points : pointsParDefaut(options);
}

// Every composition of k maps, as g(h(x)), with probabilities multiplied; k = 0 gives just the
// identity with weight 1. Example: 3 maps and k = 2 give 9 words. The result is empty when a level
// would pass MOTS_ADRESSE_MAX; that is checked before the level is built.
std::vector<Transfo> cartesDesMots(const std::vector<Transfo>& transfos, int k) {
    std::vector<Transfo> mots{Transfo{1, 0, 0, 1, 0, 0, 1}};
    for (int niveau = 0; niveau < k; ++niveau) {
        if (mots.size() * transfos.size() > MOTS_ADRESSE_MAX) return {};
        std::vector<Transfo> suivants;
        suivants.reserve(mots.size() * transfos.size());
        for (const Transfo& g : mots)
            for (const Transfo& h : transfos)
                suivants.push_back({g.a * h.a + g.b * h.c, g.a * h.b + g.b * h.d, g.c * h.a + g.d * h.c,
                                    g.c * h.b + g.d * h.d, (g.a * h.e + g.b * h.f) + g.e,
                                    (g.c * h.e + g.d * h.f) + g.f, g.p * h.p});
        mots.swap(suivants);
    }
    return mots;
}

Accumulation accumulationDe(const OptionsRendu& options) {
    // Colour by map, by address and any look count colours. Otherwise density counts hits and flat
    // shading only marks presence.
    if (options.couleurParTransfo || options.adresse > 0 || options.apparence) return Accumulation::Couleur;
    return options.densite ? Accumulation::Nombre : Accumulation::Presence;
}

FormatPixels formatDe(const OptionsRendu& options) {
    // Three channels whenever colours are counted. 16 bits only when bits is exactly 16, 8
    // otherwise.
    return FormatPixels{options.couleurParTransfo || options.adresse > 0 || options.apparence ? 3 : 1, options.bits == 16 ? 16 : 8};
}

std::uint64_t memoireNecessaire(const OptionsRendu& options, int threads) {
    // The memory of a single band of the whole height, with shading.
    return octetsBande(options, threads, options.hauteur, accumulationDe(options), true);
}

std::uint64_t memoireDisponible() {
    // Reads the MemAvailable line of Linux's /proc/meminfo, given in kibibytes, and returns bytes.
    // It returns 0 when the file or the line is absent or unreadable.
    std::ifstream meminfo("/proc/meminfo");
    std::string ligne;
    while (std::getline(meminfo, ligne)) {
        if (ligne.rfind("MemAvailable:", 0) != 0) continue;
        // Thirteen characters skip the "MemAvailable:" label.
        std::istringstream champs(ligne.substr(13));
        std::uint64_t kio = 0;
        if (champs >> kio) return kio * 1024;
    }
    return 0;
}

// Widens the narrower side of the window about its centre to match the picture's aspect. Example:
// a 2 × 2 window for 200 × 100 pixels becomes 4 wide and stays 2 high.
Fenetre ajusterAuFormat(const Fenetre& monde, int largeur, int hauteur) {
    if (largeur <= 0 || hauteur <= 0) return monde;
    const double l = monde.xmax - monde.xmin;
    const double h = monde.ymax - monde.ymin;
    if (!(l > 0 && h > 0)) return monde;
    const double format = static_cast<double>(largeur) / hauteur;
    Fenetre f = monde;
    if (l / h < format) {
        const double cx = (monde.xmin + monde.xmax) / 2, demi = h * format / 2;
        f.xmin = cx - demi;
        f.xmax = cx + demi;
    } else {
        const double cy = (monde.ymin + monde.ymax) / 2, demi = l / format / 2;
        f.ymin = cy - demi;
        f.ymax = cy + demi;
    }
    return f;
}

// --- bands ----------------------------------------------------------------------------------

std::optional<PlanBandes> planifier(const OptionsRendu& options, int threads, std::uint64_t memoire) {
    // A plan with no band that fits is nullopt. A height of 0 or less is planned as one row.
    const int h = std::max(1, options.hauteur);
    const Accumulation mode = accumulationDe(options);
    PlanBandes plan;
    plan.lignesParBande = bandeLaPlusHaute(options, threads, mode, true, memoire);
    if (plan.lignesParBande == 0) return std::nullopt;
    // Ceiling division: 1000 rows in bands of 300 give 4 bands.
    plan.bandes = (h + plan.lignesParBande - 1) / plan.lignesParBande;
    plan.octets = octetsBande(options, threads, plan.lignesParBande, mode, true);
    if (plan.bandes > 1 && passeDeReference(options)) {
        // Reference bands count hits without shading, so they can be taller. The plan reports the
        // larger memory of the two passes.
        plan.lignesReference = bandeLaPlusHaute(options, threads, Accumulation::Nombre, false, memoire);
        if (plan.lignesReference == 0) return std::nullopt;
        plan.bandesReference = (h + plan.lignesReference - 1) / plan.lignesReference;
        plan.octets = std::max(plan.octets,
                               octetsBande(options, threads, plan.lignesReference, Accumulation::Nombre, false));
    }
    return plan;
}

// --- the render -------------------------------------------------------------------------

namespace {

// points counted into grille, shared among noyaux (the poses of a frame)
// as rendreEnBandes of poses says; autre holds each later pose's count
// before it is added.
bool compterPoses(const std::vector<Noyau>& noyaux, std::uint64_t points, int threads, Comptes& grille,
                  Comptes& autre, const SuiviComptage& suivi) {
    // A single pose counts straight into grille.
    if (noyaux.size() == 1) return compterBande(noyaux.front(), points, threads, grille, suivi);
    const std::uint64_t k = noyaux.size();
    std::uint64_t faits = 0;
    for (std::uint64_t j = 0; j < k; ++j) {
        // The points are split evenly, with the first points % k poses getting one more. Example:
        // 10 points over 3 poses give 4, 3 and 3.
        const std::uint64_t n = points / k + (j < points % k ? 1 : 0);
        SuiviComptage suiviPose = suivi;
        if (suivi.progression)
            suiviPose.progression = [&](std::uint64_t f, std::uint64_t) { suivi.progression(faits + f, points); };
        // Each later pose counts into autre, given grille's exact shape and first row, before its
        // cells are added to grille.
        if (j > 0) autre.dimensionner(grille.largeur, grille.hauteur, grille.mode, grille.premiereLigne);
        if (!compterBande(noyaux[j], n, threads, j == 0 ? grille : autre, suiviPose)) return false;
        if (j > 0) grille.ajouter(autre, 0, grille.hauteur);
        faits += n;
    }
    return true;
}

// The render of the streams of noyaux built over the options' grid.
bool rendreNoyaux(const std::vector<Noyau>& noyaux, const OptionsRendu& options, int threads,
                  const PlanBandes& plan, const EcrireLignes& ecrire, const SuiviComptage& suivi) {
    const int s = surech(options);
    const int l = std::max(0, options.largeur), h = std::max(0, options.hauteur);
    // A band can't be shorter than 1 row or taller than the picture.
    const int lignes = std::clamp(plan.lignesParBande, 1, std::max(1, h));
    const int bandes = (h + lignes - 1) / lignes;
    // Density over several bands needs the whole picture's reference first.
    const bool reference = passeDeReference(options) && bandes > 1;
    const int lignesRef = reference ? std::clamp(plan.lignesReference > 0 ? plan.lignesReference : lignes, 1, h) : 0;
    const int bandesRef = reference ? (h + lignesRef - 1) / lignesRef : 0;

    Comptes autre;
    const std::uint64_t points = pointsDuRendu(options);
    // Progress covers every point of every band of both passes, since each band counts the
    // render's points again.
    const std::uint64_t total = static_cast<std::uint64_t>(bandesRef + bandes) * points;
    std::uint64_t dejaFaits = 0;
    SuiviComptage suiviBande = suivi;
    if (suivi.progression)
        suiviBande.progression = [&](std::uint64_t faits, std::uint64_t) { suivi.progression(dejaFaits + faits, total); };
    // Cancellation is checked before each slice; the counting gets it through suivi.
    auto annule = [&] { return suivi.annuler && suivi.annuler->load(); };

    ParametresOmbrage parametres;
    parametres.densite = options.densite;
    parametres.surechantillonnage = s;
    // Reference pass: each band is counted as hit numbers, only to feed the histogram, and its
    // grid is then reused.
    if (reference) {
        Histogramme histogramme;
        Comptes grille;
        for (int b = 0; b < bandesRef; ++b) {
            const int y0 = b * lignesRef, n = std::min(lignesRef, h - y0);
            grille.dimensionner(l * s, n * s, Accumulation::Nombre, y0 * s);
            if (!compterPoses(noyaux, points, threads, grille, autre, suiviBande)) return false;
            histogramme.ajouter(grille);
            dejaFaits += points;
        }
        parametres.reference = histogramme.reference();
    }

    const FormatPixels format = formatDe(options);
    const std::size_t pas = static_cast<std::size_t>(l) * format.octetsParPixel();
    Comptes grille;
    std::vector<std::uint8_t> tranche;
    for (int b = 0; b < bandes; ++b) {
        const int y0 = b * lignes, n = std::min(lignes, h - y0);
        grille.dimensionner(l * s, n * s, accumulationDe(options), y0 * s);
        if (!compterPoses(noyaux, points, threads, grille, autre, suiviBande)) return false;
        dejaFaits += points;
        // With a single band, the reference comes from that band's own grid.
        if (!reference && passeDeReference(options)) {
            Histogramme histogramme;
            histogramme.ajouter(grille);
            parametres.reference = histogramme.reference();
        }
        // One slice buffer, at most LIGNES_PAR_TRANCHE rows, is reused for every slice of every
        // band.
        tranche.resize(static_cast<std::size_t>(std::min(n, LIGNES_PAR_TRANCHE)) * pas);
        for (int y = y0; y < y0 + n; y += LIGNES_PAR_TRANCHE) {
            if (annule()) return false;
            const int k = std::min(LIGNES_PAR_TRANCHE, y0 + n - y);
            ombrerLignes(grille, parametres, format, y, k, tranche.data(), pas, threads);
            // A false return from ecrire stops the render.
            if (!ecrire(y, k, tranche.data(), pas)) return false;
        }
    }
    return true;
}

// A noyau over the options' grid for maps over monde, playing from chunk premier.
template <class Cartes>
Noyau noyauDe(const Cartes& transfos, const Fenetre& monde, const OptionsRendu& options, std::uint64_t premier) {
    const int s = surech(options);
    const int l = std::max(0, options.largeur), h = std::max(0, options.hauteur);
    Noyau noyau(transfos, monde, l * s, h * s);
    // A window on part of the attractor: points only from the pieces that meet it.
    noyau.prendrePieces(FluxPieces::pour(transfos, monde, l * s, h * s));
    // Starting chunk premier lets poses draw different points.
    noyau.commencerAuTroncon(premier);
    return noyau;
}

template <class Cartes>
bool rendreCartes(const Cartes& transfos, const Fenetre& monde, const OptionsRendu& options, int threads,
                  const PlanBandes& plan, const EcrireLignes& ecrire, const SuiviComptage& suivi) {
    // Any look takes its own render path.
    if (options.apparence) return rendreAvecApparence(transfos, monde, options, threads, plan, ecrire, suivi);
    std::vector<Noyau> noyaux;
    noyaux.push_back(noyauDe(transfos, monde, options, 0));
    return rendreNoyaux(noyaux, options, threads, plan, ecrire, suivi);
}

template <class Cartes>
bool rendreImage(const Cartes& transfos, const Fenetre& monde, const OptionsRendu& options, int threads,
                 Ecran& image, const SuiviComptage& suivi) {
    // Ecran pixels take 8 bits per channel, so the render is forced to 8 bits in a single band of
    // the whole height.
    OptionsRendu o = options;
    o.bits = 8;
    PlanBandes plan;
    plan.lignesParBande = std::max(1, o.hauteur);
    plan.bandes = 1;
    const FormatPixels format = formatDe(o);
    return rendreEnBandes(transfos, monde, o, threads, plan,
                          [&](int premiere, int n, const std::uint8_t* pixels, std::size_t pas) {
                              for (int j = 0; j < n && premiere + j < image.hauteur; ++j) {
                                  const std::uint8_t* p = pixels + static_cast<std::size_t>(j) * pas;
                                  std::uint32_t* ligne = image.lignes[static_cast<std::size_t>(premiere + j)];
                                  for (int x = 0; x < o.largeur && x < image.largeur; ++x) {
                                      // Because of the forced 8 bits, a pixel takes exactly canaux
                                      // bytes.
                                      const std::uint8_t* q = p + static_cast<std::size_t>(x) * format.canaux;
                                      const std::uint32_t r = q[0];
                                      const std::uint32_t v = format.canaux == 3 ? q[1] : r;
                                      const std::uint32_t b = format.canaux == 3 ? q[2] : r;
                                      // Opaque alpha over red, green and blue. Grey puts the same
                                      // value in all three.
                                      ligne[x] = 0xFF000000u | r << 16 | v << 8 | b;
                                  }
                              }
                              return true;
                          },
                          suivi);
}

}  // namespace

bool rendreEnBandes(const std::vector<Transfo>& transfos, const Fenetre& monde, const OptionsRendu& options,
                    int threads, const PlanBandes& plan, const EcrireLignes& ecrire, const SuiviComptage& suivi) {
    // Coloured by address: the same game on the words, each its own colour.
    if (options.adresse > 0) {
        const std::vector<Transfo> mots = cartesDesMots(transfos, options.adresse);
        // An empty word list means there were too many words, and the render fails.
        if (mots.empty()) return false;
        return rendreCartes(mots, monde, options, threads, plan, ecrire, suivi);
    }
    return rendreCartes(transfos, monde, options, threads, plan, ecrire, suivi);
}

bool rendreEnBandes(const std::vector<Transfo3D>& tournees, const Fenetre& monde, const OptionsRendu& options,
                    int threads, const PlanBandes& plan, const EcrireLignes& ecrire, const SuiviComptage& suivi) {
    return rendreCartes(tournees, monde, options, threads, plan, ecrire, suivi);
}

bool rendre(const std::vector<Transfo>& transfos, const Fenetre& monde, const OptionsRendu& options,
            int threads, Ecran& image, const SuiviComptage& suivi) {
    return rendreImage(transfos, monde, options, threads, image, suivi);
}

bool rendre(const std::vector<Transfo3D>& tournees, const Fenetre& monde, const OptionsRendu& options,
            int threads, Ecran& image, const SuiviComptage& suivi) {
    return rendreImage(tournees, monde, options, threads, image, suivi);
}

bool rendreEnBandes(const std::vector<PoseRendu>& poses, const OptionsRendu& options, int threads,
                    const PlanBandes& plan, const EcrireLignes& ecrire, const SuiviComptage& suivi) {
    std::vector<Noyau> noyaux;
    // k is at least 1 so the split can't divide by zero. The split matches compterPoses, so each
    // noyau's chunks match its share.
    const std::uint64_t points = pointsDuRendu(options), k = std::max<std::uint64_t>(1, poses.size());
    std::uint64_t premier = 0;
    for (std::uint64_t j = 0; j < poses.size(); ++j) {
        const PoseRendu& p = poses[j];
        noyaux.push_back(p.tournees.empty() ? noyauDe(p.transfos, p.monde, options, premier)
                                            : noyauDe(p.tournees, p.monde, options, premier));
        const std::uint64_t n = points / k + (j < points % k ? 1 : 0);
        // The next pose starts after this pose's chunks, rounded up. Example: 2.5 chunks' worth of
        // points move the next start 3 chunks on.
        premier += (n + POINTS_PAR_TRONCON - 1) / POINTS_PAR_TRONCON;
    }
    // No poses, no render.
    if (noyaux.empty()) return false;
    return rendreNoyaux(noyaux, options, threads, plan, ecrire, suivi);
}
