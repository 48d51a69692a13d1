#pragma once

// Sections: options, rules (points, memory, framing), the render.

#include <cstdint>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"
#include "raster/Ecran.h"
#include "rendu/Comptage.h"

// --- options -------------------------------------------------------------------------

struct OptionsRendu {
    int largeur = 1920;  // the picture, in pixels
    int hauteur = 1080;
    int surechantillonnage = 1;  // cells per pixel in each axis
    std::uint64_t points = 0;    // 0: pointsParDefaut
    bool densite = true;         // false: flat, white where hit
    bool couleurParTransfo = false;
};

// The largest side accepted, in pixels, and the largest supersampling.
inline constexpr int COTE_MAX = 65536;
inline constexpr int SURECHANTILLONNAGE_MAX = 16;

// --- rules ---------------------------------------------------------------------------

// Mean hits per cell by default: enough for smooth density tones where the
// attractor covers a fraction of the frame.
inline constexpr std::uint64_t POINTS_PAR_CELLULE = 100;

// POINTS_PAR_CELLULE per cell of the grid (the picture times the
// supersampling squared), at least one chunk.
std::uint64_t pointsParDefaut(const OptionsRendu& options);

// The accumulation the options need.
Accumulation accumulationDe(const OptionsRendu& options);

// Bytes a render holds at its peak with threads threads: one grid per
// thread really used, plus the picture in 32-bit words.
std::uint64_t memoireNecessaire(const OptionsRendu& options, int threads);

// The memory the system can still give, in bytes (Linux's MemAvailable), or
// 0 when unknown.
std::uint64_t memoireDisponible();

// monde enlarged about its centre along one axis so that its aspect is
// largeur : hauteur: square pixels, nothing of monde cut.
Fenetre ajusterAuFormat(const Fenetre& monde, int largeur, int hauteur);

// --- the render -------------------------------------------------------------------------

// Counts options.points (or the default) of the chaos game of transfos
// over monde on threads threads, then shades them into image (options'
// size). The picture's bytes depend neither on threads nor on the run.
// False when cancelled. Throws std::bad_alloc when memory lacks.
bool rendre(const std::vector<Transfo>& transfos, const Fenetre& monde, const OptionsRendu& options,
            int threads, Ecran& image, const SuiviComptage& suivi = {});
