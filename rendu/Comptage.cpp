#include "rendu/Comptage.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "model/Equipe.h"
#include "rendu/Palette.h"

// Sections: saturating sums, the grid, what a hit does, the two paths,
// counting points, threads.

namespace {

// a + x, or 2^32 - 1 when that overflows: the sum of any split of the same
// hits is then the same value, min(total, 2^32 - 1).
inline std::uint32_t plusSature(std::uint32_t a, std::uint32_t x) noexcept {
    const std::uint32_t s = a + x;
    return s | -static_cast<std::uint32_t>(s < a);
}

}  // namespace

// --- the grid ------------------------------------------------------------------------

void conseillerPagesEnormes(void* p, std::size_t octets) noexcept {
#if defined(MADV_HUGEPAGE)
    // Advice only: a refusal leaves small pages.
    (void)madvise(p, octets, MADV_HUGEPAGE);
#else
    (void)p;
    (void)octets;
#endif
}

std::size_t octetsParCellule(Accumulation mode) {
    switch (mode) {
    case Accumulation::Presence: return sizeof(std::uint8_t);
    case Accumulation::Nombre: return sizeof(std::uint32_t);
    case Accumulation::Couleur: return sizeof(CelluleCouleur);
    }
    return sizeof(CelluleCouleur);
}

void Comptes::preparer(int l, int h, Accumulation m, int premiere) {
    dimensionner(l, h, m, premiere);
    effacer();
}

void Comptes::dimensionner(int l, int h, Accumulation m, int premiere) {
    largeur = l > 0 ? l : 0;
    hauteur = h > 0 ? h : 0;
    premiereLigne = premiere;
    if (m != mode) {
        presence = {};
        nombres = {};
        couleurs = {};
    }
    mode = m;
    const std::size_t n = nbCellules();
    switch (mode) {
    case Accumulation::Presence: presence.resize(n); break;
    case Accumulation::Nombre: nombres.resize(n); break;
    case Accumulation::Couleur: couleurs.resize(n); break;
    }
}

void Comptes::effacerLignes(int debut, int fin) {
    const std::size_t de = static_cast<std::size_t>(debut) * static_cast<std::size_t>(largeur);
    const std::size_t a = static_cast<std::size_t>(fin) * static_cast<std::size_t>(largeur);
    switch (mode) {
    case Accumulation::Presence: std::fill(presence.begin() + de, presence.begin() + a, 0); break;
    case Accumulation::Nombre: std::fill(nombres.begin() + de, nombres.begin() + a, 0u); break;
    case Accumulation::Couleur: std::fill(couleurs.begin() + de, couleurs.begin() + a, CelluleCouleur{}); break;
    }
}

void Comptes::ajouter(const Comptes& autre, int debut, int fin) {
    const std::size_t de = static_cast<std::size_t>(debut) * static_cast<std::size_t>(largeur);
    const std::size_t a = static_cast<std::size_t>(fin) * static_cast<std::size_t>(largeur);
    switch (mode) {
    case Accumulation::Presence:
        for (std::size_t i = de; i < a; ++i) presence[i] |= autre.presence[i];
        break;
    case Accumulation::Nombre:
        for (std::size_t i = de; i < a; ++i) nombres[i] = plusSature(nombres[i], autre.nombres[i]);
        break;
    case Accumulation::Couleur:
        for (std::size_t i = de; i < a; ++i) {
            CelluleCouleur& c = couleurs[i];
            const CelluleCouleur& o = autre.couleurs[i];
            c.n = plusSature(c.n, o.n);
            c.r = plusSature(c.r, o.r);
            c.v = plusSature(c.v, o.v);
            c.b = plusSature(c.b, o.b);
        }
        break;
    }
}

// --- what a hit does -----------------------------------------------------------------

namespace {

// By mode: Cellule is the cell type, and regle(cellule, teinte) counts a
// hit of a map of palette index teinte; cellules(c) is the grid's vector.
struct MarquerPresence {
    using Cellule = std::uint8_t;
    void operator()(Cellule& c, std::uint32_t) const noexcept { c = 1; }
    static Cellule* cellules(Comptes& c) { return c.presence.data(); }
};
struct IncrementerNombre {
    using Cellule = std::uint32_t;
    void operator()(Cellule& c, std::uint32_t) const noexcept { c += c != 0xFFFFFFFFu; }
    static Cellule* cellules(Comptes& c) { return c.nombres.data(); }
};
struct AjouterCouleur {
    using Cellule = CelluleCouleur;
    void operator()(Cellule& c, std::uint32_t teinte) const noexcept {
        const CouleurRVB k = PALETTE[teinte];
        c.n += c.n != 0xFFFFFFFFu;
        c.r = plusSature(c.r, k.r);
        c.v = plusSature(c.v, k.v);
        c.b = plusSature(c.b, k.b);
    }
    static Cellule* cellules(Comptes& c) { return c.couleurs.data(); }
};

// Calls f with the rule of the grid's mode.
template <class F>
void selonMode(Accumulation mode, F f) {
    switch (mode) {
    case Accumulation::Presence: f(MarquerPresence{}); break;
    case Accumulation::Nombre: f(IncrementerNombre{}); break;
    case Accumulation::Couleur: f(AjouterCouleur{}); break;
    }
}

// --- the two paths ----------------------------------------------------------------------

// Straight into the grid's rows.
template <class Regle>
class Direct {
public:
    // horsGrille: a cell outside the sink, so that its writes cannot be
    // taken for writes to the sink's fields, which stay in registers.
    Direct(Comptes& g, typename Regle::Cellule& horsGrille)
        : horsGrille_(&horsGrille),
          cellules_(Regle::cellules(g)),
          pas_(static_cast<std::size_t>(g.largeur)),
          premiere_(static_cast<std::uint32_t>(g.premiereLigne)),
          hauteur_(static_cast<std::uint32_t>(g.hauteur)),
          nb_(pas_ * hauteur_) {}

    // A row outside goes to a cell of its own, never read: no branch.
    void operator()(int x, int y, int teinte) noexcept {
        const std::uint32_t ly = static_cast<std::uint32_t>(y) - static_cast<std::uint32_t>(premiere_);
        typename Regle::Cellule* const c =
            ly < hauteur_ ? cellules_ + (ly * pas_ + static_cast<std::size_t>(x)) : horsGrille_;
        Regle{}(*c, static_cast<std::uint32_t>(teinte));
    }

    // By the cell's index in the rows, for the vector lanes (rendu/NoyauVoies.h).
    RangeesIndices rangees() const noexcept {
        return {static_cast<std::uint32_t>(premiere_), static_cast<std::uint32_t>(hauteur_),
                static_cast<std::uint32_t>(pas_)};
    }
    bool indicesPossibles() const noexcept { return nb_ < 0xFFFFFFFFu; }
    [[gnu::always_inline]] void compterIndice(std::uint32_t i, int teinte) noexcept {
        typename Regle::Cellule* const c = i < nb_ ? cellules_ + i : horsGrille_;
        Regle{}(*c, static_cast<std::uint32_t>(teinte));
    }

private:
    typename Regle::Cellule* horsGrille_;
    typename Regle::Cellule* cellules_;
    std::size_t pas_;
    // 64-bit: the counts' 32-bit writes cannot alias them, so they stay in
    // registers across the loop.
    std::uint64_t premiere_, hauteur_, nb_;
};

constexpr int BITS_CELLULE = 28;  // of an entry: the cell within its slice, below
static_assert(PALETTE.size() <= 16, "an entry holds the cell and a palette index below 16");

// One lock per slice of a grid shared among threads.
class Verrous {
public:
    explicit Verrous(std::size_t n) : v_(std::make_unique<std::atomic<bool>[]>(n)) {}
    void prendre(std::size_t i) noexcept {
        while (v_[i].exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    }
    void rendre(std::size_t i) noexcept { v_[i].store(false, std::memory_order_release); }

private:
    std::unique_ptr<std::atomic<bool>[]> v_;
};

// Entries between the request for a cell and its count when a buffer is
// emptied: enough misses in flight to cover the memory's latency.
constexpr std::uint32_t AVANCE = 32;

// A slice is 2^BITS_TRANCHE consecutive cells of the row-major grid,
// OCTETS_TRANCHE bytes; its buffer holds one entry per line of the slice's
// memory: the lines a full buffer brings in serve one hit each where the
// picture is sparse, and several where it is dense.
template <class Cellule>
constexpr int BITS_TRANCHE = std::countr_zero(OCTETS_TRANCHE / sizeof(Cellule));
constexpr int BITS_ENTREES = std::countr_zero(OCTETS_TRANCHE / 64);
constexpr std::size_t ENTREES_PAR_LIGNE = 64 / sizeof(std::uint32_t);
static_assert(BITS_TRANCHE<std::uint8_t> <= BITS_CELLULE);

std::uint64_t octetsGrille(int l, int h, Accumulation mode) {
    return static_cast<std::uint64_t>(std::max(0, l)) * static_cast<std::uint64_t>(std::max(0, h)) *
           octetsParCellule(mode);
}

// Slices of a grid of l x h cells in mode, the last one maybe short.
std::uint64_t nbTranches(int l, int h, Accumulation mode) {
    return (octetsGrille(l, h, mode) + OCTETS_TRANCHE - 1) / OCTETS_TRANCHE;
}

// Through one buffer per slice. An entry is the cell within its slice and the
// hit's palette index above it. Points outside the rows go to one more
// buffer, the bin, emptied unread: no branch on which side of the grid a
// point falls.
template <class Regle>
class EnCasiers {
    using Cellule = typename Regle::Cellule;
    static constexpr int BITS = BITS_TRANCHE<Cellule>;

public:
    EnCasiers(Comptes& g, Verrous* verrous)
        : cellules_(Regle::cellules(g)),
          pas_(static_cast<std::size_t>(g.largeur)),
          premiere_(static_cast<std::uint32_t>(g.premiereLigne)),
          hauteur_(static_cast<std::uint32_t>(g.hauteur)),
          poubelle_(nbTranches(g.largeur, g.hauteur, g.mode)),
          entrees_(((poubelle_ + 1) << BITS_ENTREES) + ENTREES_PAR_LIGNE),
          remplis_(static_cast<std::size_t>(poubelle_) + 1, 0),
          verrous_(verrous) {}

    // Inlined in the point loop, the flush kept out of it.
    [[gnu::always_inline]] void operator()(int x, int y, int teinte) noexcept {
        const std::uint32_t ly = static_cast<std::uint32_t>(y) - static_cast<std::uint32_t>(premiere_);
        const std::uint64_t c = ly * pas_ + static_cast<std::uint32_t>(x);
        const std::uint64_t tranche = ly < hauteur_ ? c >> BITS : poubelle_;
        const std::uint32_t entree = static_cast<std::uint32_t>(c & MASQUE) |
                                     static_cast<std::uint32_t>(teinte) << BITS_CELLULE;
        std::uint32_t& n = remplis_[tranche];
        std::uint32_t* const e = entrees_.data() + (tranche << BITS_ENTREES) + n;
        *e = entree;
        // The buffer's next line asked for ahead: its first write would wait.
        __builtin_prefetch(e + ENTREES_PAR_LIGNE, 1);
        if (++n >> BITS_ENTREES) [[unlikely]]
            vider(tranche);
    }

    void viderTout() noexcept {
        for (std::uint64_t t = 0; t <= poubelle_; ++t)
            if (remplis_[t] != 0) vider(t);
    }

private:
    static constexpr std::uint32_t MASQUE = (std::uint32_t{1} << BITS) - 1;

    [[gnu::noinline]] void vider(std::uint64_t tranche) noexcept {
        const std::uint32_t n = remplis_[tranche];
        remplis_[tranche] = 0;
        if (tranche == poubelle_) return;
        Cellule* const base = cellules_ + (tranche << BITS);
        const std::uint32_t* e = entrees_.data() + (tranche << BITS_ENTREES);
        if (verrous_) verrous_->prendre(tranche);
        // The cells of the entries AVANCE ahead are asked for first: the
        // slice is rarely in the caches, and the misses then overlap.
        const std::uint32_t avance = n < AVANCE ? n : AVANCE;
        for (std::uint32_t i = 0; i < avance; ++i) __builtin_prefetch(base + (e[i] & MASQUE), 1);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t v = e[i];
            if (i + AVANCE < n) __builtin_prefetch(base + (e[i + AVANCE] & MASQUE), 1);
            Regle{}(base[v & MASQUE], v >> BITS_CELLULE);
        }
        if (verrous_) verrous_->rendre(tranche);
    }

    Cellule* cellules_;
    std::size_t pas_;
    // 64-bit: the entries' 32-bit writes cannot alias them.
    std::uint64_t premiere_, hauteur_, poubelle_;
    VecteurCellules<std::uint32_t> entrees_;  // written before read
    std::vector<std::uint32_t> remplis_;
    Verrous* verrous_;
};

}  // namespace

std::uint64_t octetsCasiers(int l, int h, Accumulation mode) {
    return (nbTranches(l, h, mode) + 1) *
           ((std::uint64_t{sizeof(std::uint32_t)} << BITS_ENTREES) + sizeof(std::uint32_t) + 1);
}

Chemin cheminPour(int l, int h, Accumulation mode) {
    return octetsGrille(l, h, mode) <= OCTETS_DIRECT_MAX ? Chemin::Direct : Chemin::EnCasiers;
}

std::uint64_t octetsComptage(int l, int h, Accumulation mode, int threads) {
    const std::uint64_t t = static_cast<std::uint64_t>(std::max(1, threads));
    if (cheminPour(l, h, mode) == Chemin::Direct) return t * octetsGrille(l, h, mode);
    return octetsGrille(l, h, mode) + t * octetsCasiers(l, h, mode);
}

// --- counting points --------------------------------------------------------------------

void compterPoints(const std::vector<PointCellule>& points, Chemin chemin, Comptes& comptes) {
    selonMode(comptes.mode, [&](auto regle) {
        using Regle = decltype(regle);
        auto envoyer = [&](auto& puits) {
            for (const PointCellule& p : points)
                if (p.x >= 0 && p.x < comptes.largeur && p.y >= 0 && p.teinte >= 0 &&
                    p.teinte < static_cast<int>(PALETTE.size()))
                    puits(p.x, p.y, p.teinte);
        };
        if (chemin == Chemin::Direct) {
            typename Regle::Cellule horsGrille{};
            Direct<Regle> d(comptes, horsGrille);
            envoyer(d);
        } else {
            EnCasiers<Regle> c(comptes, nullptr);
            envoyer(c);
            c.viderTout();
        }
    });
}

void compterTroncon(const Noyau& noyau, std::uint64_t indice, std::uint64_t n, Comptes& comptes,
                    Chemin chemin) {
    if (comptes.nbCellules() == 0) return;
    selonMode(comptes.mode, [&](auto regle) {
        using Regle = decltype(regle);
        if (chemin == Chemin::Direct) {
            typename Regle::Cellule horsGrille{};
            Direct<Regle> d(comptes, horsGrille);
            noyau.jouer(indice, n, d);
        } else {
            EnCasiers<Regle> c(comptes, nullptr);
            noyau.jouer(indice, n, c);
            c.viderTout();
        }
    });
}

// --- threads ----------------------------------------------------------------------------

namespace {

std::uint64_t nbTroncons(std::uint64_t points) {
    return points / POINTS_PAR_TRONCON + (points % POINTS_PAR_TRONCON != 0 ? 1 : 0);
}

}  // namespace

int threadsUtiles(std::uint64_t points, int threads) {
    const std::uint64_t troncons = nbTroncons(points);
    std::uint64_t n = threads > 0 ? static_cast<std::uint64_t>(threads) : 1;
    if (n > troncons) n = troncons;
    return n > 0 ? static_cast<int>(n) : 1;
}

bool compterBande(const Noyau& noyau, std::uint64_t points, int threads, Comptes& grille,
                  const SuiviComptage& suivi) {
    return compterBande(noyau, points, threads, grille, suivi,
                        cheminPour(grille.largeur, grille.hauteur, grille.mode));
}

bool compterBande(const Noyau& noyau, std::uint64_t points, int threads, Comptes& grille,
                  const SuiviComptage& suivi, Chemin chemin) {
    const int n = threadsUtiles(points, threads);
    const std::uint64_t troncons = nbTroncons(points);
    const bool direct = chemin == Chemin::Direct;

    // Straight, the other threads' grids, their memory taken before any
    // work; each thread zeroes its own (fresh pages fault in parallel).
    std::vector<Comptes> autres(direct ? static_cast<std::size_t>(n - 1) : 0);
    for (Comptes& g : autres) g.dimensionner(grille.largeur, grille.hauteur, grille.mode, grille.premiereLigne);
    // En casiers, the shared grid's rows zeroed by all threads at once,
    // before any count.
    enEquipe(n, [&](int t, int membres) {
        if (direct) {
            // Grids left over by a refused thread are zeroed by the others.
            for (int g = t; g < n; g += membres)
                (g == 0 ? grille : autres[static_cast<std::size_t>(g - 1)]).effacer();
            return;
        }
        grille.effacerLignes(partDe(0, grille.hauteur, t, membres), partDe(0, grille.hauteur, t + 1, membres));
    });
    if (grille.nbCellules() == 0) return !(suivi.annuler && suivi.annuler->load());

    Verrous verrous(static_cast<std::size_t>(nbTranches(grille.largeur, grille.hauteur, grille.mode)) + 1);
    std::atomic<std::uint64_t> prochain{0};
    std::atomic<std::uint64_t> faits{0};
    std::atomic<int> finis{0};
    std::mutex verrou;
    std::condition_variable fini;
    std::atomic<bool> abandon{false};  // a worker failed

    // Worker i counts into its own grid (straight) or its own buffers.
    auto ouvrier = [&](int i, bool plusieurs) {
        selonMode(grille.mode, [&](auto regle) {
            using Regle = decltype(regle);
            auto jouer = [&](auto& puits) {
                for (;;) {
                    if (suivi.annuler && suivi.annuler->load(std::memory_order_relaxed)) break;
                    if (abandon.load(std::memory_order_relaxed)) break;
                    const std::uint64_t k = prochain.fetch_add(1, std::memory_order_relaxed);
                    if (k >= troncons) break;
                    const std::uint64_t debut = k * POINTS_PAR_TRONCON;
                    const std::uint64_t taille = std::min(POINTS_PAR_TRONCON, points - debut);
                    noyau.jouer(k, taille, puits);
                    faits.fetch_add(taille, std::memory_order_relaxed);
                }
            };
            if (direct) {
                typename Regle::Cellule horsGrille{};
                Direct<Regle> d(i == 0 ? grille : autres[static_cast<std::size_t>(i - 1)], horsGrille);
                jouer(d);
            } else {
                EnCasiers<Regle> casiers(grille, plusieurs ? &verrous : nullptr);
                jouer(casiers);
                casiers.viderTout();
            }
        });
    };

    // Member 0, the caller's thread, reports progress until the workers,
    // the other members, are done. The buffers are allocated on each
    // worker's thread: a lack of memory there stops the others and is
    // thrown again by enEquipe.
    enEquipe(n + 1, [&](int membre, int membres) {
        const int ouvriers = membres - 1;
        if (membre != 0) {
            try {
                ouvrier(membre - 1, ouvriers > 1);
            } catch (...) {
                abandon = true;
                finis.fetch_add(1);
                std::lock_guard<std::mutex> garde(verrou);
                fini.notify_all();
                throw;
            }
            if (finis.fetch_add(1) + 1 == ouvriers) {
                std::lock_guard<std::mutex> garde(verrou);
                fini.notify_all();
            }
            return;
        }
        // No thread to be had: the caller counts alone.
        if (ouvriers == 0) {
            ouvrier(0, false);
            return;
        }
        std::unique_lock<std::mutex> garde(verrou);
        while (!fini.wait_for(garde, suivi.periode, [&] { return finis.load() == ouvriers; })) {
            if (suivi.progression) {
                garde.unlock();
                suivi.progression(faits.load(std::memory_order_relaxed), points);
                garde.lock();
            }
        }
    });
    if (suivi.annuler && suivi.annuler->load()) return false;
    if (suivi.progression) suivi.progression(faits.load(), points);

    // Straight: thread i's grid added in the order 1, 2, ..., each thread
    // summing a band of rows.
    if (!autres.empty())
        enEquipe(n, [&](int t, int membres) {
            const int debut = partDe(0, grille.hauteur, t, membres);
            const int fin = partDe(0, grille.hauteur, t + 1, membres);
            for (const Comptes& g : autres) grille.ajouter(g, debut, fin);
        });
    return true;
}

bool compter(const TravailComptage& travail, int threads, Comptes& sortie, const SuiviComptage& suivi) {
    const Noyau noyau(travail.transfos, travail.monde, travail.largeur, travail.hauteur);
    sortie.dimensionner(travail.largeur, travail.hauteur, travail.mode);
    if (!compterBande(noyau, travail.points, threads, sortie, suivi)) {
        sortie = Comptes{};
        return false;
    }
    return true;
}
