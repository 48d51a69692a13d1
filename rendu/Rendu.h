#pragma once

// Sections: options, rules (points, memory, framing), bands, the render.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "apparence/Apparence.h"
#include "apparence/Palette.h"
#include "model/FractalesCollection.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"
#include "raster/Ecran.h"
#include "rendu/Comptage.h"
#include "rendu/Ombrage.h"

// --- options -------------------------------------------------------------------------

struct OptionsRendu {
    int largeur = 1920;  // the picture, in pixels
    int hauteur = 1080;
    int surechantillonnage = 1;  // cells per pixel in each axis
    std::uint64_t points = 0;    // 0: pointsParDefaut
    bool densite = true;         // false: flat, white where hit
    bool couleurParTransfo = false;
    // > 0: coloured by the last adresse maps that made each point (its
    // address's first maps), planar entries only; the palette as by map.
    int adresse = 0;
    int bits = 8;  // per channel of the rows handed out: 8 or 16
    // A look: colour flows through the maps along its palette, and its
    // tone and exposure shade (densite and couleurParTransfo are then
    // unused). palette: the look's palette once read; none, the built-in
    // of its name.
    std::optional<Apparence> apparence;
    std::shared_ptr<const Palette> palette;
};

// The largest side accepted, in pixels (what PNG readers take in
// practice), and the largest supersampling.
inline constexpr int COTE_MAX = 65535;
inline constexpr int SURECHANTILLONNAGE_MAX = 16;

// --- rules ---------------------------------------------------------------------------

// Mean hits per cell by default: enough for smooth density tones where the
// attractor covers a fraction of the frame.
inline constexpr std::uint64_t POINTS_PAR_CELLULE = 100;

// POINTS_PAR_CELLULE per cell of the grid (the picture times the
// supersampling squared), at least one chunk.
std::uint64_t pointsParDefaut(const OptionsRendu& options);

// The points a render counts: those given, or the default.
std::uint64_t pointsDuRendu(const OptionsRendu& options);

// Words of an address colouring at most: its maps are the compositions of
// adresse maps, one per word.
inline constexpr std::size_t MOTS_ADRESSE_MAX = 4096;
// The compositions f_i1 o ... o f_ik of k maps (i1 the last applied), with
// the products of their weights, i1 varying slowest: the chaos game of
// these has the same attractor and density, and the map it applies last
// is the point's whole k-word. Empty when there would be more than
// MOTS_ADRESSE_MAX.
std::vector<Transfo> cartesDesMots(const std::vector<Transfo>& transfos, int k);

// The accumulation the options need.
Accumulation accumulationDe(const OptionsRendu& options);

// The pixels the options hand out: grey unless coloured by map.
FormatPixels formatDe(const OptionsRendu& options);

// Bytes a render holds at its peak with threads threads when its grid is
// whole (one band): the grid, each thread's tile buffers, and the rows
// shaded at a time.
std::uint64_t memoireNecessaire(const OptionsRendu& options, int threads);

// The memory the system can still give, in bytes (Linux's MemAvailable), or
// 0 when unknown.
std::uint64_t memoireDisponible();

// monde enlarged about its centre along one axis so that its shape is
// largeur : hauteur: square pixels, nothing of monde cut.
Fenetre ajusterAuFormat(const Fenetre& monde, int largeur, int hauteur);

// --- bands ----------------------------------------------------------------------------

// How a render fits in memory: its picture's rows in bands, each band
// counted from every point again, keeping only its own. Density shading
// over more than one band first counts the picture band by band for its
// histogram alone (hits only, 4 bytes a cell, so its bands are as tall as
// memory allows for that), then again to shade: the reference is the
// whole picture's, the bytes those of a render in one band.
struct PlanBandes {
    int lignesParBande = 0;     // pixel rows
    int bandes = 0;
    int lignesReference = 0;    // the first pass's, when there is one
    int bandesReference = 0;    // 0: no first pass
    std::uint64_t octets = 0;   // the peak of the larger pass
};

// The plan for threads threads within memoire bytes, or nothing when even
// one row of pixels does not fit.
std::optional<PlanBandes> planifier(const OptionsRendu& options, int threads, std::uint64_t memoire);

// The rows shaded at a time, at most (they are handed out together).
inline constexpr int LIGNES_PAR_TRANCHE = 64;

// Receives picture rows premiere .. premiere + n - 1, top to bottom, one
// row every pas bytes; false stops the render (a failed write).
using EcrireLignes = std::function<bool(int premiere, int n, const std::uint8_t* pixels, std::size_t pas)>;

// --- the render -------------------------------------------------------------------------

// Counts options.points (or the default) of the chaos game of transfos
// over monde on threads threads, band by band as plan says, shades each
// band and hands its rows to ecrire. The picture's bytes depend neither on
// threads, nor on the plan, nor on the run. suivi reports the points of
// every pass and band as one count. False when cancelled or when ecrire
// failed. Throws std::bad_alloc when memory lacks.
bool rendreEnBandes(const std::vector<Transfo>& transfos, const Fenetre& monde, const OptionsRendu& options,
                    int threads, const PlanBandes& plan, const EcrireLignes& ecrire,
                    const SuiviComptage& suivi = {});

// The same for a fractal of space: the chaos game of its maps already
// turned (espace/VueEspace.h), each point drawn at its x and y.
bool rendreEnBandes(const std::vector<Transfo3D>& tournees, const Fenetre& monde, const OptionsRendu& options,
                    int threads, const PlanBandes& plan, const EcrireLignes& ecrire,
                    const SuiviComptage& suivi = {});

// The same in one band into image (options' size, 0xFFRRGGBB words).
bool rendre(const std::vector<Transfo>& transfos, const Fenetre& monde, const OptionsRendu& options,
            int threads, Ecran& image, const SuiviComptage& suivi = {});
bool rendre(const std::vector<Transfo3D>& tournees, const Fenetre& monde, const OptionsRendu& options,
            int threads, Ecran& image, const SuiviComptage& suivi = {});

// --- blurred frames ---------------------------------------------------------------------

// One pose of a frame blurred by its motion: its maps (a fractal of
// space's already turned, in tournees) over its own window.
struct PoseRendu {
    std::vector<Transfo> transfos;
    std::vector<Transfo3D> tournees;
    Fenetre monde;
};

// rendreEnBandes of several poses counted into the one grid of the frame:
// pose j counts points / K of the points (the first points % K one more),
// from chunks numbered after those of the poses before it, so that no two
// poses replay one stream. With one pose, the bytes of rendreEnBandes of
// its maps.
bool rendreEnBandes(const std::vector<PoseRendu>& poses, const OptionsRendu& options, int threads,
                    const PlanBandes& plan, const EcrireLignes& ecrire, const SuiviComptage& suivi = {});
