#pragma once

// Sections: what is counted, the grid of counts, counting points, one
// chunk, the whole count.
//
// The renderer counts hits per cell instead of painting pixels. Points
// come from the chaos game of rendu/Noyau.h in chunks of POINTS_PAR_TRONCON,
// chunk k drawing from its own stream: the partition does not depend on
// the number of threads, and counts are integers summed with saturation,
// whose order does not matter, so the result is the same bytes whatever
// the threads, whatever the path (straight or through slice buffers), and
// from run to run.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"
#include "rendu/Noyau.h"

// --- what is counted ---------------------------------------------------------

// What each cell keeps: hit or not (flat shading), hits (density), or
// hits with the sum of the colours of the maps that produced them.
enum class Accumulation { Presence, Nombre, Couleur };

// The chaos game of transfos, plotted on a grid of largeur x hauteur cells
// over the world rectangle monde (y up, row 0 at the top).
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
    std::uint32_t n, r, v, b;
    bool operator==(const CelluleCouleur&) const = default;
};

// Asks the system for huge pages over [p, p + octets) (nothing where it has
// none to give).
void conseillerPagesEnormes(void* p, std::size_t octets) noexcept;

// An allocator that leaves new cells unwritten: a grid is zeroed by its
// threads, each its own rows, since the first writes to fresh memory fault
// page by page and cost one thread alone a large share of a count.
template <class T>
struct SansMiseAZero : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = SansMiseAZero<U>;
    };
    SansMiseAZero() = default;
    template <class U>
    SansMiseAZero(const SansMiseAZero<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    // Large grids in huge pages where the system gives them: a count
    // touches cells all over the grid, and with small pages nearly every
    // hit would also miss the address translation cache.
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t octets = n * sizeof(T);
        if (octets < GRANDE_GRILLE) return std::allocator<T>::allocate(n);
        void* p = ::operator new(octets, std::align_val_t{PAGE_ENORME});
        conseillerPagesEnormes(p, octets);
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < GRANDE_GRILLE) return std::allocator<T>::deallocate(p, n);
        ::operator delete(static_cast<void*>(p), std::align_val_t{PAGE_ENORME});
    }
    static constexpr std::size_t PAGE_ENORME = std::size_t{2} << 20;
    static constexpr std::size_t GRANDE_GRILLE = std::size_t{4} << 20;
};

template <class T>
using VecteurCellules = std::vector<T, SansMiseAZero<T>>;

// Rows premiereLigne .. premiereLigne + hauteur - 1 of a grid largeur cells
// wide (all of it when premiereLigne is 0 and hauteur the grid's), row-major;
// only the vector of its mode is used.
struct Comptes {
    int largeur = 0;
    int hauteur = 0;
    int premiereLigne = 0;
    Accumulation mode = Accumulation::Nombre;
    VecteurCellules<std::uint8_t> presence;
    VecteurCellules<std::uint32_t> nombres;
    VecteurCellules<CelluleCouleur> couleurs;

    // A zeroed grid (throws std::bad_alloc when memory lacks).
    void preparer(int l, int h, Accumulation m, int premiere = 0);
    // The same size, its cells not written: an existing vector keeps its
    // memory when it shrinks or grows within it.
    void dimensionner(int l, int h, Accumulation m, int premiere = 0);
    void effacer() { effacerLignes(0, hauteur); }
    // Zeroes rows debut .. fin - 1 (of this grid, from 0).
    void effacerLignes(int debut, int fin);
    // Adds autre's counts (same size and mode), saturating, for rows
    // debut .. fin - 1.
    void ajouter(const Comptes& autre, int debut, int fin);

    std::size_t nbCellules() const {
        return static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur);
    }
};

// Bytes a cell takes in each mode.
std::size_t octetsParCellule(Accumulation mode);

// --- counting points ------------------------------------------------------------------

// Straight: each hit goes to its cell at once, fine while the grid sits in
// the caches. En casiers (binned): the grid is cut into slices of
// OCTETS_TRANCHE bytes of consecutive cells, hits wait in a buffer per
// slice, and a full buffer is counted at once: its slice then sits in the
// core's own cache, and a buffer long enough brings each of the slice's
// lines in once for several hits.
enum class Chemin { Direct, EnCasiers };

inline constexpr std::uint64_t OCTETS_TRANCHE = std::uint64_t{1} << 20;

// Bytes the slice buffers of one thread take for a grid of l x h cells.
std::uint64_t octetsCasiers(int l, int h, Accumulation mode);

// Grids up to this size are counted straight, one grid per thread added
// up at the end: they sit in the caches, where the buffers only add work.
inline constexpr std::uint64_t OCTETS_DIRECT_MAX = std::uint64_t{16} << 20;

// The path a count of a grid of l x h cells in mode takes.
Chemin cheminPour(int l, int h, Accumulation mode);

// Bytes a count of a grid of l x h cells in mode holds on threads
// threads: the grid, and the other threads' grids or every thread's
// buffers.
std::uint64_t octetsComptage(int l, int h, Accumulation mode, int threads);

// A point already in cells: x, y in the whole grid, teinte its palette index.
struct PointCellule {
    int x, y, teinte;
};

// Counts points into comptes along chemin, keeping those in its rows.
void compterPoints(const std::vector<PointCellule>& points, Chemin chemin, Comptes& comptes);

// --- one chunk ---------------------------------------------------------------------

inline constexpr std::uint64_t POINTS_PAR_TRONCON = std::uint64_t{1} << 20;

// Counts n points of chunk indice of noyau's stream into comptes (already
// sized, rows of the noyau's grid), keeping those in its rows.
void compterTroncon(const Noyau& noyau, std::uint64_t indice, std::uint64_t n, Comptes& comptes,
                    Chemin chemin = Chemin::EnCasiers);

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

// Counts points points of noyau's stream with up to threads threads into
// grille, sized beforehand (dimensionner) to the rows it keeps, along
// chemin (by default cheminPour the grid). En casiers, all threads share
// the grid, each through its own slice buffers, a slice's buffer
// counted under that slice's lock; straight, each thread counts into a grid of its
// own, added to grille at the end. grille is zeroed here. Returns false
// when cancelled. Throws std::bad_alloc when memory lacks.
bool compterBande(const Noyau& noyau, std::uint64_t points, int threads, Comptes& grille,
                  const SuiviComptage& suivi = {});
bool compterBande(const Noyau& noyau, std::uint64_t points, int threads, Comptes& grille,
                  const SuiviComptage& suivi, Chemin chemin);

// The whole grid of travail into sortie. Returns false when cancelled
// (sortie is then emptied).
bool compter(const TravailComptage& travail, int threads, Comptes& sortie,
             const SuiviComptage& suivi = {});
