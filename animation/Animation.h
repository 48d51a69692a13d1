#pragma once

// Sections: a key, an animation, the checks.
//
// An animation is a list of keyframes, each a whole fractal (its maps,
// planar or in space, with their weights), the view it is seen through and
// its time; between keys the fractal morphs (animation/Morphose.h), and a
// film is its frames at a rate (animation/Film.h). Keys carry their maps:
// a file of keys is the whole animation, whatever libraries it came from.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"

// --- a key --------------------------------------------------------------------------

// How time runs through the segment that leaves a key: evenly, starting
// slowly, ending slowly, or both.
enum class Assouplissement { Lineaire, Entree, Sortie, EntreeSortie };

struct CleAnimation {
    double temps = 0;  // seconds from the film's start
    std::string nom;   // the entry's name, for people
    std::vector<Transfo> transfos;      // a plane fractal's maps
    std::vector<Transfo3D> transfos3D;  // a fractal of space's (then transfos is empty)
    Fenetre fenetre;                    // the region seen
    std::array<double, 3> angles{0, 0, 0};  // a fractal of space turned by X, Y, Z degrees
    Assouplissement assouplissement = Assouplissement::EntreeSortie;
    // Which map of the next key each of this key's maps becomes (-1: it
    // fades out); empty: by order, the extra ones fading.
    std::vector<int> correspondance;

    bool espace() const { return !transfos3D.empty(); }
    std::size_t nbTransfos() const { return espace() ? transfos3D.size() : transfos.size(); }
};

// --- an animation ----------------------------------------------------------------------

inline constexpr double IPS_PAR_DEFAUT = 25;
inline constexpr double IPS_MAX = 240;

struct Animation {
    std::vector<CleAnimation> cles;  // in increasing time
    double ips = IPS_PAR_DEFAUT;     // frames a second
    // A loop: after the last key the first comes back, one mean segment
    // later, so that the film's end runs into its start.
    bool boucle = false;

    // The film's span: from the first key to the last, or to the first's
    // return in a loop.
    double debut() const { return cles.empty() ? 0 : cles.front().temps; }
    double fin() const;
};

// Same keys bit for bit, same rate and loop.
bool operator==(const Animation& a, const Animation& b);

// --- the checks ------------------------------------------------------------------------------

// Why the animation cannot be played, in French naming the key ("clé 2 :
// …", keys counted from 1), or nothing: no key, times not finite or not
// increasing, a key without maps, planar and space keys mixed, numbers not
// finite, a window that is not one, maps that do not contract, a matching
// that does not fit the next key.
std::optional<std::string> defautAnimation(const Animation& a);
