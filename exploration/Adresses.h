#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/PointPlan.h"
#include "model/Transfo.h"
#include "pieces/Affine.h"
#include "pieces/BorneAttracteur.h"

// Every part of an attractor has an address: the word i1 i2 ... ik of the
// maps that made it, the piece f_i1 o ... o f_ik(A). The point the chaos
// game reaches by the maps j1, then j2, ..., then jk lies in the piece
// jk ... j2 j1: the last map applied comes first.
class Adresses {
public:
    struct Adresse {
        std::vector<int> indices;  // i1 ... ik, indices among the maps given
        Affine f;                  // f_i1 o ... o f_ik
    };

    // Takes the maps: their provable bound (the deep-zoom pieces' disc) and
    // a sample of the attractor. False with the reason, in French, when
    // there is none (maps that do not contract, no weight).
    bool preparer(const std::vector<Transfo>& transfos, std::string& erreur);
    bool pret() const { return !echantillon_.empty(); }

    // The address of the piece under p, from the whole attractor down to
    // the first piece narrower than taille (world units), each step into
    // the child whose points come nearest p. Nothing when p lies farther
    // than tolerance from that last piece (off the attractor).
    std::optional<Adresse> adresse(const PointPlan& p, double taille, double tolerance) const;

    // The piece's outline: its map applied to the attractor's convex hull.
    std::vector<PointPlan> contour(const Adresse& a) const;

    // The deepest piece of an address, shown with its first maps.
    static constexpr int PROFONDEUR_MAX = 48;

private:
    std::vector<Affine> cartes_;   // maps with a positive weight
    std::vector<int> indices_;     // their indices in the maps given
    BorneAttracteur borne_;
    std::vector<PointPlan> echantillon_;
    std::vector<PointPlan> enveloppe_;
    double diametre_ = 0.0;        // the hull's
};

// "2 0 0 1 3…": the indices and an ellipsis, since an address goes on.
std::string texteAdresse(const std::vector<int>& indices);
