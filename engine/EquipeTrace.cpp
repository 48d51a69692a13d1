/*
 * Coordinates a team of tracing threads that pull numbered tasks from one atomic counter, each
 * counting its polygons in its own Compte and calling continuer between steps. Thread 0 keeps a
 * polygon countdown; every 40 ms it raises pause_ and keeps drawing until each other thread waits
 * in attendre_ or has ended, then reports and clears pause_. Once its own tasks are done, thread 0
 * keeps reporting until finis_ reaches autres_.
 */
#include "engine/EquipeTrace.h"

#include <chrono>
#include <exception>

#include "model/Equipe.h"

namespace {

std::int64_t maintenantNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// 40 ms in nanoseconds: 40 * 1 000 000 = 40 000 000.
constexpr std::int64_t PAS_NS = std::int64_t{EquipeTrace::PAS_RAPPORT_MS} * 1000000;

}  // namespace

EquipeTrace::EquipeTrace(int nbFils, Rapport rapport)
    : rapport_(std::move(rapport)), comptes_(static_cast<std::size_t>(nbFils < 1 ? 1 : nbFils)) {}

double EquipeTrace::fait() const {
    double s = 0;
    for (const Compte& c : comptes_) s += static_cast<double>(c.fait.load(std::memory_order_relaxed));
    return s;
}

int EquipeTrace::profondeur() const {
    int p = 0;
    for (const Compte& c : comptes_) {
        const int q = c.profondeur.load(std::memory_order_relaxed);
        if (q > p) p = q;
    }
    return p;
}

bool EquipeTrace::pointDuChef_() {
    // Thread 0 reads the clock only once every 64 polygons.
    avantHorloge_ = POLYGONES_ENTRE_HORLOGES;
    if (!pause_.load(std::memory_order_relaxed)) {
        if (maintenantNs() - dernierRapportNs_ < PAS_NS) return !arret_.load(std::memory_order_relaxed);
        // Everyone else stops while the user is told: the progress window
        // may repaint the surface they draw on. Meanwhile this thread draws on.
        pause_.store(true, std::memory_order_relaxed);
    }
    bool prets;
    {
        // Under the lock: a thread counted here cannot be leaving its wait.
        std::lock_guard<std::mutex> l(verrou_);
        prets = tousEnPause_();
    }
    // If some thread has not paused yet, nothing is reported: pause_ stays raised and thread 0
    // checks again 64 polygons later.
    if (prets) rapporter_();
    return !arret_.load(std::memory_order_relaxed);
}

void EquipeTrace::rapporter_() {
    if (!arret_.load(std::memory_order_relaxed) && rapport_ && !rapport_(fait(), profondeur())) {
        annulee_ = true;
        arret_.store(true, std::memory_order_relaxed);
    }
    dernierRapportNs_ = maintenantNs();
    {
        std::lock_guard<std::mutex> l(verrou_);
        // pause_ is cleared under the lock so that a thread between its check in attendre_ and its
        // wait cannot miss the notify.
        pause_.store(false, std::memory_order_relaxed);
    }
    signal_.notify_all();
}

void EquipeTrace::attendre_() {
    std::unique_lock<std::mutex> l(verrou_);
    // pause_ may have been cleared since continuer saw it.
    if (!pause_.load(std::memory_order_relaxed)) return;
    enPause_.fetch_add(1, std::memory_order_relaxed);
    // Wakes thread 0 if it is waiting in executer for everyone to pause.
    signal_.notify_all();
    signal_.wait(l, [this] { return !pause_.load(std::memory_order_relaxed); });
    enPause_.fetch_sub(1, std::memory_order_relaxed);
}

void EquipeTrace::executer(std::int64_t nbTaches,
                           const std::function<void(int, std::int64_t)>& travail) {
    auto boucle = [&](int fil) {
        try {
            for (;;) {
                if (!continuer(fil)) return;
                // Each fetch_add hands out a distinct task; any value from nbTaches up ends the
                // loop.
                const std::int64_t tache = tacheSuivante_.fetch_add(1, std::memory_order_relaxed);
                if (tache >= nbTaches) return;
                travail(fil, tache);
            }
        } catch (...) {
            arreter();
            throw;
        }
    };

    // The first report comes one step after the start, not at once.
    dernierRapportNs_ = maintenantNs();
    enEquipe(nbFils(), [&](int fil, int membres) {
        if (fil != 0) {
            // Counted as done even on an error: thread 0 must not wait on it.
            struct Fin {
                EquipeTrace& e;
                ~Fin() {
                    {
                        std::lock_guard<std::mutex> l(e.verrou_);
                        e.finis_.fetch_add(1, std::memory_order_relaxed);
                    }
                    e.signal_.notify_all();
                }
            } fin{*this};
            boucle(fil);
            return;
        }
        {
            std::lock_guard<std::mutex> l(verrou_);
            autres_ = membres - 1;
        }
        std::exception_ptr erreur;
        try {
            boucle(0);
        } catch (...) {
            erreur = std::current_exception();
        }
        // The caller's share is done: it goes on reporting until the others end.
        for (;;) {
            std::unique_lock<std::mutex> l(verrou_);
            // With no pause pending, this waits up to 40 ms for the others to end. A timeout or a
            // raised pause leads to a report instead.
            if (!pause_.load(std::memory_order_relaxed) &&
                signal_.wait_for(l, std::chrono::milliseconds(PAS_RAPPORT_MS), [this] {
                    return finis_.load(std::memory_order_relaxed) == autres_;
                }))
                break;
            pause_.store(true, std::memory_order_relaxed);
            signal_.wait(l, [this] { return tousEnPause_(); });
            l.unlock();
            rapporter_();
        }
        // The exception is thrown only after every other thread has finished.
        if (erreur) std::rethrow_exception(erreur);
    });
}
