#include "rendu/Comptage.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "model/Transformations.h"
#include "rendu/FluxAleatoire.h"
#include "rendu/Palette.h"
#include "rendu/SurThreads.h"

// Sections: saturating sums, the grid, the chunk kernel, threads.

namespace {

// a + x, or 2^32 - 1 when that overflows: the sum of any split of the same
// hits is then the same value, min(total, 2^32 - 1).
inline std::uint32_t plusSature(std::uint32_t a, std::uint32_t x) noexcept {
    const std::uint32_t s = a + x;
    return s | -static_cast<std::uint32_t>(s < a);
}

}  // namespace

// --- the grid ------------------------------------------------------------------------

std::size_t octetsParCellule(Accumulation mode) {
    switch (mode) {
    case Accumulation::Presence: return sizeof(std::uint8_t);
    case Accumulation::Nombre: return sizeof(std::uint32_t);
    case Accumulation::Couleur: return sizeof(CelluleCouleur);
    }
    return sizeof(CelluleCouleur);
}

void Comptes::preparer(int l, int h, Accumulation m) {
    reserver(l, h, m);
    effacer();
}

void Comptes::reserver(int l, int h, Accumulation m) {
    largeur = l > 0 ? l : 0;
    hauteur = h > 0 ? h : 0;
    mode = m;
    presence = {};
    nombres = {};
    couleurs = {};
    const std::size_t n = nbCellules();
    switch (mode) {
    case Accumulation::Presence: presence.reserve(n); break;
    case Accumulation::Nombre: nombres.reserve(n); break;
    case Accumulation::Couleur: couleurs.reserve(n); break;
    }
}

void Comptes::effacer() {
    const std::size_t n = nbCellules();
    switch (mode) {
    case Accumulation::Presence: presence.assign(n, 0); break;
    case Accumulation::Nombre: nombres.assign(n, 0); break;
    case Accumulation::Couleur: couleurs.assign(n, CelluleCouleur{}); break;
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

// --- the chunk kernel --------------------------------------------------------------

namespace {

// What one hit does to its cell, by mode: Cellule is the cell type, and
// ajouter(cellule, num) counts a hit of map num.
struct MarquerPresence {
    using Cellule = std::uint8_t;
    void operator()(Cellule& c, int) const noexcept { c = 1; }
};
struct IncrementerNombre {
    using Cellule = std::uint32_t;
    void operator()(Cellule& c, int) const noexcept { c = plusSature(c, 1); }
};
struct AjouterCouleur {
    using Cellule = CelluleCouleur;
    void operator()(Cellule& c, int num) const noexcept {
        const CouleurRVB k = couleurDeTransfo(num);
        c.n = plusSature(c.n, 1);
        c.r = plusSature(c.r, k.r);
        c.v = plusSature(c.v, k.v);
        c.b = plusSature(c.b, k.b);
    }
};

// Hits wait RETARD points between the prefetch of their cell and their
// count: on a grid larger than the caches the count would otherwise stall
// on a memory read at almost every point. The order of the counts does not
// change their sums.
constexpr unsigned RETARD = 16;

template <class Cellule>
inline void precharger(const Cellule* c) noexcept {
#if defined(__GNUC__)
    __builtin_prefetch(c, 1);
#else
    (void)c;
#endif
}

// The chaos game of one chunk. Everything read in the loop sits in locals,
// as in the window's frame step: the cell writes could otherwise alias
// the job's fields. The grid conversion is the window's view, term for
// term, so a cell is the pixel the window would light on a surface that
// size.
template <class Accumuler>
void jouerTroncon(const TravailComptage& travail, std::uint64_t indice, std::uint64_t n,
                  typename Accumuler::Cellule* cellules, Accumuler accumuler) {
    using Cellule = typename Accumuler::Cellule;
    const Transfo* const t = travail.transfos.data();
    const int nb = static_cast<int>(travail.transfos.size());
    if (nb == 0) return;
    FluxAleatoire flux(indice);

    const double xmin = travail.monde.xmin;
    const double ymin = travail.monde.ymin;
    const double largeurMonde = travail.monde.xmax - travail.monde.xmin;
    const double hauteurMonde = travail.monde.ymax - travail.monde.ymin;
    const double largeurGrille = travail.largeur;
    const double hauteurGrille = travail.hauteur;
    const std::size_t pas = static_cast<std::size_t>(travail.largeur);

    int num = 0;
    PointPlan p(0.0, 0.0);
    for (int k = 0; k < ECHAUFFEMENT; ++k) {
        num = Transformations::choixSelonTirage(t, nb, num, flux.tirer());
        p = t[num].image(p);
    }
    if (!(std::isfinite(p.x) && std::isfinite(p.y))) p = PointPlan(0.0, 0.0);

    // Points outside the grid wait on a cell of their own, never read.
    Cellule horsGrille{};
    Cellule* enAttente[RETARD];
    int numsEnAttente[RETARD] = {};
    for (Cellule*& c : enAttente) c = &horsGrille;

    unsigned tete = 0;
    for (std::uint64_t k = 0; k < n; ++k) {
        const double sx = (p.x - xmin) / largeurMonde * largeurGrille + 0.0;
        const double sy = hauteurGrille - (p.y - ymin) / hauteurMonde * hauteurGrille;
        Cellule* cellule = &horsGrille;
        if (sx >= 0 && sx < largeurGrille && sy >= 0 && sy < hauteurGrille) {
            cellule = cellules + (static_cast<std::size_t>(static_cast<int>(sy)) * pas +
                                  static_cast<std::size_t>(static_cast<int>(sx)));
            precharger(cellule);
        } else if (!(std::isfinite(p.x) && std::isfinite(p.y))) {
            p = PointPlan(0.0, 0.0);
        }
        accumuler(*enAttente[tete], numsEnAttente[tete]);
        enAttente[tete] = cellule;
        numsEnAttente[tete] = num;
        tete = (tete + 1) % RETARD;

        num = Transformations::choixSelonTirage(t, nb, num, flux.tirer());
        p = t[num].image(p);
    }
    for (unsigned i = 0; i < RETARD; ++i) accumuler(*enAttente[i], numsEnAttente[i]);
}

}  // namespace

void compterTroncon(const TravailComptage& travail, std::uint64_t indice, std::uint64_t n,
                    Comptes& comptes) {
    if (comptes.largeur != travail.largeur || comptes.hauteur != travail.hauteur ||
        comptes.mode != travail.mode || comptes.nbCellules() == 0)
        return;
    switch (travail.mode) {
    case Accumulation::Presence:
        jouerTroncon(travail, indice, n, comptes.presence.data(), MarquerPresence{});
        break;
    case Accumulation::Nombre:
        jouerTroncon(travail, indice, n, comptes.nombres.data(), IncrementerNombre{});
        break;
    case Accumulation::Couleur:
        jouerTroncon(travail, indice, n, comptes.couleurs.data(), AjouterCouleur{});
        break;
    }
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

bool compter(const TravailComptage& travail, int threads, Comptes& sortie,
             const SuiviComptage& suivi) {
    const int n = threadsUtiles(travail.points, threads);
    const std::uint64_t troncons = nbTroncons(travail.points);

    // Every grid's memory before any work, so that a lack of it stops the
    // count at once; each thread zeroes its own.
    std::vector<Comptes> grilles(static_cast<std::size_t>(n));
    sortie.reserver(travail.largeur, travail.hauteur, travail.mode);
    for (int i = 1; i < n; ++i) grilles[i].reserver(travail.largeur, travail.hauteur, travail.mode);

    std::atomic<std::uint64_t> prochain{0};
    std::atomic<std::uint64_t> faits{0};
    std::atomic<int> actifs{n};
    std::mutex verrou;
    std::condition_variable fini;

    std::atomic<bool> abandon{false};  // a thread could not be started
    auto ouvrier = [&](int i) {
        Comptes& grille = i == 0 ? sortie : grilles[static_cast<std::size_t>(i)];
        grille.effacer();
        for (;;) {
            if (suivi.annuler && suivi.annuler->load(std::memory_order_relaxed)) break;
            if (abandon.load(std::memory_order_relaxed)) break;
            const std::uint64_t k = prochain.fetch_add(1, std::memory_order_relaxed);
            if (k >= troncons) break;
            const std::uint64_t debut = k * POINTS_PAR_TRONCON;
            const std::uint64_t taille = std::min(POINTS_PAR_TRONCON, travail.points - debut);
            compterTroncon(travail, k, taille, grille);
            faits.fetch_add(taille, std::memory_order_relaxed);
        }
        if (actifs.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> garde(verrou);
            fini.notify_all();
        }
    };

    // The workers run apart; the caller's thread reports progress until the
    // last one is done.
    std::vector<std::thread> travailleurs;
    try {
        for (int i = 0; i < n; ++i) travailleurs.emplace_back(ouvrier, i);
    } catch (...) {
        abandon = true;
        for (std::thread& t : travailleurs) t.join();
        sortie = Comptes{};
        throw;
    }
    {
        std::unique_lock<std::mutex> garde(verrou);
        while (!fini.wait_for(garde, suivi.periode, [&] { return actifs.load() == 0; })) {
            if (suivi.progression) {
                garde.unlock();
                suivi.progression(faits.load(std::memory_order_relaxed), travail.points);
                garde.lock();
            }
        }
    }
    for (std::thread& t : travailleurs) t.join();

    if (suivi.annuler && suivi.annuler->load()) {
        sortie = Comptes{};
        return false;
    }
    if (suivi.progression) suivi.progression(faits.load(), travail.points);

    // Thread i's grid added in the order 1, 2, ..., each thread summing a
    // band of rows.
    surThreads(n, [&](int t) {
        const int debut = static_cast<int>(static_cast<long long>(sortie.hauteur) * t / n);
        const int fin = static_cast<int>(static_cast<long long>(sortie.hauteur) * (t + 1) / n);
        for (int i = 1; i < n; ++i) sortie.ajouter(grilles[static_cast<std::size_t>(i)], debut, fin);
    });
    return true;
}
