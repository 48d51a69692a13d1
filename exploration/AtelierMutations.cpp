/*
 * A worker thread started by the constructor waits for the newest request, draws the base's
 * picture for the centre cell, then up to eight variations, handing each cell to livrer_ as soon
 * as it is ready. demander replaces any pending request and records its generation in derniere_.
 * The worker calls perimee between steps, so a newer generation or the destructor cuts the current
 * grid short. demande_, derniere_ and arret_ are read and written only under verrou_.
 */
#include "exploration/AtelierMutations.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

AtelierMutations::AtelierMutations(int largeur, int hauteur, std::function<void(CaseMutation)> livrer)
    : largeur_(largeur), hauteur_(hauteur), livrer_(std::move(livrer)) {
    // Started in the body, after every member is built, since the thread reads them at once.
    fil_ = std::thread([this] { travailler(); });
}

AtelierMutations::~AtelierMutations() {
    {
        std::lock_guard<std::mutex> l(verrou_);
        // Set under the lock so the worker's wait predicate cannot miss it; join then waits for
        // the step under way, which perimee lets muter leave between candidates.
        arret_ = true;
    }
    reveil_.notify_all();
    fil_.join();
}

void AtelierMutations::demander(std::uint64_t generation, std::vector<Transfo> base, Fenetre fenetre, double force,
                                std::uint64_t graine) {
    {
        std::lock_guard<std::mutex> l(verrou_);
        // A request not yet taken is overwritten: only the newest is drawn.
        demande_ = Demande{generation, std::move(base), fenetre, force, graine};
        derniere_ = generation;
    }
    reveil_.notify_all();
}

bool AtelierMutations::perimee(std::uint64_t generation) {
    std::lock_guard<std::mutex> l(verrou_);
    return arret_ || derniere_ != generation;
}

void AtelierMutations::travailler() {
#ifdef __linux__
    // Below the render loop, as the library's pictures are.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 15);
#endif
    while (true) {
        Demande d;
        {
            std::unique_lock<std::mutex> l(verrou_);
            reveil_.wait(l, [this] { return arret_ || demande_.has_value(); });
            if (arret_) return;
            d = std::move(*demande_);
            demande_.reset();
        }
        CaseMutation centre;
        centre.generation = d.generation;
        centre.position = 4;
        centre.fenetre = d.fenetre;
        centre.vignette = dessinerVignette({cleVignette(d.base, d.fenetre), d.base, d.fenetre}, largeur_, hauteur_);
        // Checked after the picture, which may take long: a stale centre is not delivered.
        if (perimee(d.generation)) continue;
        livrer_(std::move(centre));
        if (d.base.empty()) continue;  // nothing to vary: the caller says why
        for (int k = 0; k < 8; ++k) {
            if (perimee(d.generation)) break;
            CaseMutation c;
            c.generation = d.generation;
            c.position = POSITIONS_VARIATIONS[k];
            // k % 6 makes k = 0 .. 5 one of each kind and k = 6, 7 the first two kinds again.
            const auto genre = static_cast<GenreMutation>(k % NB_GENRES_MUTATION);
            // Seeds graine * 8 + k: graine 3 gives 24 .. 31 and graine 4 gives 32 .. 39, so
            // neighbouring graines share no seed; the lambda lets muter stop between candidates
            // once stale.
            c.variation = muter(d.base, genre, d.force, d.graine * 8 + static_cast<std::uint64_t>(k),
                                [this, &d] { return perimee(d.generation); });
            // With no variation the cell is still delivered, with no picture.
            if (c.variation) {
                // Each variation in its own frame: one that grew or moved
                // is still seen whole.
                c.fenetre = c.variation->mesures.cadre.value_or(d.fenetre);
                c.vignette = dessinerVignette({cleVignette(c.variation->transfos, c.fenetre), c.variation->transfos,
                                               c.fenetre},
                                              largeur_, hauteur_);
            }
            if (perimee(d.generation)) break;
            livrer_(std::move(c));
        }
    }
}
