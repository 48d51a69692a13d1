#include "engine/EquipeTrace.h"

#include <chrono>
#include <exception>
#include <system_error>
#include <thread>

namespace {

std::int64_t maintenantNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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
        pause_.store(false, std::memory_order_relaxed);
    }
    signal_.notify_all();
}

void EquipeTrace::attendre_() {
    std::unique_lock<std::mutex> l(verrou_);
    if (!pause_.load(std::memory_order_relaxed)) return;
    enPause_.fetch_add(1, std::memory_order_relaxed);
    signal_.notify_all();
    signal_.wait(l, [this] { return !pause_.load(std::memory_order_relaxed); });
    enPause_.fetch_sub(1, std::memory_order_relaxed);
}

void EquipeTrace::executer(std::int64_t nbTaches,
                           const std::function<void(int, std::int64_t)>& travail) {
    std::exception_ptr erreur;
    std::mutex verrouErreur;
    auto boucle = [&](int fil) {
        try {
            for (;;) {
                if (!continuer(fil)) return;
                const std::int64_t tache = tacheSuivante_.fetch_add(1, std::memory_order_relaxed);
                if (tache >= nbTaches) return;
                travail(fil, tache);
            }
        } catch (...) {
            std::lock_guard<std::mutex> l(verrouErreur);
            if (!erreur) erreur = std::current_exception();
            arreter();
        }
    };

    dernierRapportNs_ = maintenantNs();
    std::vector<std::thread> fils;
    fils.reserve(comptes_.size());
    for (int f = 1; f < nbFils(); ++f) {
        {
            std::lock_guard<std::mutex> l(verrou_);
            actifs_.fetch_add(1, std::memory_order_relaxed);
        }
        try {
            fils.emplace_back([this, &boucle, f] {
                boucle(f);
                {
                    std::lock_guard<std::mutex> l(verrou_);
                    actifs_.fetch_sub(1, std::memory_order_relaxed);
                }
                signal_.notify_all();
            });
        } catch (const std::system_error&) {
            // No thread to be had: the others, the caller at least, do its share.
            std::lock_guard<std::mutex> l(verrou_);
            actifs_.fetch_sub(1, std::memory_order_relaxed);
            break;
        }
    }

    boucle(0);
    // The caller's share is done: it goes on reporting until the others end.
    for (;;) {
        std::unique_lock<std::mutex> l(verrou_);
        if (!pause_.load(std::memory_order_relaxed) &&
            signal_.wait_for(l, std::chrono::milliseconds(PAS_RAPPORT_MS),
                             [this] { return actifs_.load(std::memory_order_relaxed) == 0; }))
            break;
        pause_.store(true, std::memory_order_relaxed);
        signal_.wait(l, [this] { return tousEnPause_(); });
        l.unlock();
        rapporter_();
    }
    for (std::thread& t : fils) t.join();
    if (erreur) std::rethrow_exception(erreur);
}
