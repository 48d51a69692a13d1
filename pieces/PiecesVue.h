#pragma once

#include <chrono>
#include <vector>

#include "model/Transfo.h"
#include "pieces/DescentePieces.h"
#include "pieces/SemeurPieces.h"

// Points only where the view is, frame after frame: the descent for the
// current maps and view (started again when either changes, carried on for
// a bounded time each frame) and the sampler over the pieces found so far.
class PiecesVue {
public:
    using Horloge = std::chrono::steady_clock;

    // What a frame should draw.
    enum class Etat {
        Pieces,    // points from the pieces (none when no piece meets the view)
        Entiere,   // the view holds the whole attractor: the plain chaos game
        Impossible // no provable bound: the plain chaos game
    };

    // Time given to the descent in a frame, and to the points.
    std::chrono::microseconds dureeDescente{2000};
    std::chrono::microseconds dureePoints{6000};

    DescentePieces descente;

    // For these maps and this view: starts over when either changed since
    // the last call, goes on with the descent until echeance, and makes the
    // pieces found so far the sampler's.
    Etat preparer(const std::vector<Transfo>& transfos, const RegionVue& vue, Horloge::time_point echeance);

    // Points of the pieces until echeance (at least one batch), each given
    // to tracer(PointPlan). Returns how many were made.
    template <class Tracer>
    long semer(Horloge::time_point echeance, Tracer&& tracer) {
        long n = 0;
        if (semeur_.vide()) return n;
        do {
            semeur_.semer(PAQUET, transfos_, tracer);
            n += PAQUET;
        } while (Horloge::now() < echeance);
        return n;
    }

    std::size_t nbPieces() const { return semeur_.nbPieces(); }

private:
    // Points between two looks at the clock: some 50 microseconds.
    static constexpr int PAQUET = 4096;
    std::vector<Transfo> transfos_;
    RegionVue vue_;
    bool commencee_ = false;
    bool possible_ = false;
    SemeurPieces semeur_;
};
