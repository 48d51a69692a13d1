#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "model/SurSesLignes.h"

// The threads of one parallel tracing, a team of model/Equipe.h: the
// caller, as thread 0, and up to nbFils - 1 std::threads that exist only
// inside executer. Numbered tasks are taken in turn from a shared counter.
//
// The caller alone talks to the user: about every PAS_RAPPORT_MS it asks
// the other threads to pause at their next polygon, goes on drawing until
// they all have, calls rapport (which may let the program process events,
// and so repaint the surface being drawn), then resumes them. When rapport
// answers false, or arreter is called, every thread stops at its next
// polygon and what was drawn stays.
class EquipeTrace {
public:
    // fait: polygons drawn by all threads; profondeur: the deepest level
    // reached. Returns false to stop the run.
    using Rapport = std::function<bool(double fait, int profondeur)>;

    static constexpr int PAS_RAPPORT_MS = 40;

    EquipeTrace(int nbFils, Rapport rapport);
    EquipeTrace(const EquipeTrace&) = delete;
    EquipeTrace& operator=(const EquipeTrace&) = delete;

    // Runs travail(fil, tache) for tache 0 .. nbTaches - 1, each once, over
    // the threads; returns when all are done or the run stopped. An
    // exception thrown by travail stops the run and is thrown again here.
    void executer(std::int64_t nbTaches, const std::function<void(int, std::int64_t)>& travail);

    // To call by the thread fil after each polygon it drew, at depth
    // profondeur. False once the run stops: the caller returns at once.
    bool polygone(int fil, int profondeur) {
        Compte& c = comptes_[static_cast<std::size_t>(fil)];
        c.fait.store(c.fait.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        if (profondeur > c.profondeur.load(std::memory_order_relaxed))
            c.profondeur.store(profondeur, std::memory_order_relaxed);
        return continuer(fil);
    }

    // The same check with no polygon drawn (between two tasks, or inside a
    // long descent).
    bool continuer(int fil) {
        if (fil == 0) {
            if (--avantHorloge_ <= 0) return pointDuChef_();
        } else if (pause_.load(std::memory_order_relaxed)) {
            attendre_();
        }
        return !arret_.load(std::memory_order_relaxed);
    }

    // Stops every thread at its next polygon.
    void arreter() { arret_.store(true, std::memory_order_relaxed); }
    // True when rapport asked to stop (the user cancelled).
    bool annulee() const { return annulee_; }

    // Totals over the threads; exact once executer has returned.
    double fait() const;
    int profondeur() const;

    int nbFils() const { return static_cast<int>(comptes_.size()); }

private:
    // One cache line per thread: written by its thread, read by the caller.
    struct alignas(LIGNE_DE_CACHE) Compte {
        std::atomic<std::int64_t> fait{0};
        std::atomic<int> profondeur{0};
    };
    static constexpr int POLYGONES_ENTRE_HORLOGES = 64;

    bool pointDuChef_();
    // With the others paused: tells the user, then resumes them.
    void rapporter_();
    // Under verrou_: every other thread waits or has ended (and the mutex
    // makes all they wrote visible here).
    bool tousEnPause_() const {
        return enPause_.load(std::memory_order_relaxed) ==
               autres_ - finis_.load(std::memory_order_relaxed);
    }
    void attendre_();

    Rapport rapport_;
    std::vector<Compte> comptes_;
    // Cache lines apart: every thread reads arret_ and pause_ at each
    // polygon, while thread 0 writes avantHorloge_ at each of its own; on one
    // line they would bounce between the cores at every polygon.
    alignas(LIGNE_DE_CACHE) std::atomic<std::int64_t> tacheSuivante_{0};
    alignas(LIGNE_DE_CACHE) std::atomic<bool> arret_{false};
    std::atomic<bool> pause_{false};
    alignas(LIGNE_DE_CACHE) int avantHorloge_ = POLYGONES_ENTRE_HORLOGES;
    bool annulee_ = false;
    std::int64_t dernierRapportNs_ = 0;

    std::mutex verrou_;
    std::condition_variable signal_;
    // Changed and read under verrou_ (atomic for the predicates' sake).
    std::atomic<int> enPause_{0};
    std::atomic<int> finis_{0};  // other threads whose share is done
    int autres_ = 0;              // other threads in the team: thread 0 alone sets and reads it
};
