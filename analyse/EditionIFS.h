#pragma once

#include <string>
#include <vector>

#include "model/TexteExact.h"
#include "model/Transfo.h"

// Edits of a map set that the Transformations window offers, as plain
// functions on a copy: the caller keeps the set before and after for undo.

// A copy of t shrunk by facteur about the image of centre (the middle of
// the fractal's window, near the attractor): it draws a smaller copy of
// the attractor inside t's part, off its old place, so the picture changes
// even when t is a plain homothety (shrunk about its own fixed point it
// would only repeat t o t). With |facteur| < 1 the set stays bounded when it
// was. Its weight is left to the caller.
Transfo copieReduite(const Transfo& t, const PointPlan& centre, double facteur = 0.5);

// Appends the shrunk copy of map i, last, so that no other map changes its
// number or its colour; the two share i's weight, so the other maps keep
// theirs and the copy is drawn at once.
std::vector<Transfo> avecCopie(const std::vector<Transfo>& transfos, int i, const PointPlan& centre);
// The same, the copy moved so that the image of centre lands on cible (a
// point the user sees).
std::vector<Transfo> avecCopie(const std::vector<Transfo>& transfos, int i, const PointPlan& centre,
                               const PointPlan& cible);
// Appends map i itself, last; the two share i's weight, so the attractor
// does not change until one of them is moved.
std::vector<Transfo> avecDoublon(const std::vector<Transfo>& transfos, int i);

// The weights scaled to sum 1; equal weights when they sum to 0 or to
// something that is not a finite positive number.
std::vector<Transfo> poidsNormalises(const std::vector<Transfo>& transfos);

// Reads a whole text as a finite double (std::from_chars, general form,
// surrounding spaces and a decimal comma allowed); false when it is not one.
bool lireNombre(const std::string& texte, double& v);
