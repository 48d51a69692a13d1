#pragma once

// Sections: what is counted, the grid of counts, one chunk, the whole count.
//
// The renderer's chaos game counts hits per cell instead of painting
// pixels. Points come in chunks of POINTS_PAR_TRONCON, chunk k drawing from
// its own stream FluxAleatoire(k): the partition does not depend on the
// number of threads, and counts are integers summed with saturation, so
// the result is the same bytes whatever the threads and from run to run.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"

// --- what is counted ---------------------------------------------------------

// What each cell keeps: hit or not (flat shading), hits (density), or
// hits with the sum of the colours of the maps that produced them.
enum class Accumulation { Presence, Nombre, Couleur };

// The chaos game of transfos, plotted on a grid of largeur x hauteur cells
// over the world rectangle monde (y up, row 0 at the top), as the window's
// view maps its window onto the screen.
struct TravailComptage {
    std::vector<Transfo> transfos;
    Fenetre monde;
    int largeur = 0;
    int hauteur = 0;
    std::uint64_t points = 0;
    Accumulation mode = Accumulation::Nombre;
};

// --- the grid of counts ----------------------------------------------------------

// Hits and the sums of their colours' channels (PALETTE, 0 .. 255 each).
// Every field saturates at 2^32 - 1: past about 16 million hits on one
// cell the channel sums stop growing and its colour drifts to the brightest.
struct CelluleCouleur {
    std::uint32_t n = 0, r = 0, v = 0, b = 0;
    bool operator==(const CelluleCouleur&) const = default;
};

// One grid, row-major, row 0 at the top; only the vector of its mode is used.
struct Comptes {
    int largeur = 0;
    int hauteur = 0;
    Accumulation mode = Accumulation::Nombre;
    std::vector<std::uint8_t> presence;
    std::vector<std::uint32_t> nombres;
    std::vector<CelluleCouleur> couleurs;

    // A zeroed grid (throws std::bad_alloc when memory lacks).
    void preparer(int l, int h, Accumulation m);
    // The memory of that grid, not yet written: effacer then zeroes it with
    // no new allocation. Apart because the first writes to fresh memory
    // are slow (a page fault each 4 KiB), and each thread can make them on
    // its own grid at the same time.
    void reserver(int l, int h, Accumulation m);
    void effacer();
    // Adds autre's counts (same size and mode), saturating, for rows
    // debut .. fin - 1.
    void ajouter(const Comptes& autre, int debut, int fin);

    std::size_t nbCellules() const {
        return static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur);
    }
};

// Bytes a cell takes in each mode.
std::size_t octetsParCellule(Accumulation mode);

// --- one chunk ---------------------------------------------------------------------

inline constexpr std::uint64_t POINTS_PAR_TRONCON = std::uint64_t{1} << 20;
// Iterations from (0, 0) before a chunk plots anything: brings the point
// within a fraction of a cell of the attractor even on a 16384-cell grid
// and slowly contracting maps.
inline constexpr int ECHAUFFEMENT = 100;

// Counts chunk indice into comptes (already prepared to the job's size and
// mode): ECHAUFFEMENT unplotted iterations from (0, 0), then n points, each
// counted before the next map is applied, as the window plots them. Maps
// are chosen by Transformations::choixSelonTirage. A point that is not in
// the grid is not counted; an orbit that is no longer finite starts again
// from (0, 0).
void compterTroncon(const TravailComptage& travail, std::uint64_t indice, std::uint64_t n,
                    Comptes& comptes);

// --- the whole count ------------------------------------------------------------------

// Progress and cancel of a count. progression, when set, is called on the
// caller's thread about every periode with the points counted so far and
// the total; annuler, when set, is read between chunks.
struct SuiviComptage {
    const std::atomic<bool>* annuler = nullptr;
    std::function<void(std::uint64_t faits, std::uint64_t total)> progression;
    std::chrono::milliseconds periode{100};
};

// The threads a count really uses: no more than its chunks, at least one.
int threadsUtiles(std::uint64_t points, int threads);

// Counts every point of travail with up to threads threads into sortie.
// Returns false when cancelled (sortie is then emptied). Throws
// std::bad_alloc when a grid cannot be allocated.
bool compter(const TravailComptage& travail, int threads, Comptes& sortie,
             const SuiviComptage& suivi = {});
