#pragma once

// The fractal between keys. Maps are followed as tracks from key to key
// (matched by the keys' correspondences, by order otherwise): a map a key
// lacks is there with weight 0, so that a map appearing or vanishing fades
// by its weight. Along a track:
//   - each column of a planar map's matrix in polar form, the log of its
//     length and its angle, unwrapped the short way (both columns turning
//     the same way), so that a turning map keeps its size instead of
//     shrinking through zero; a map of space turns each column about an
//     axis, the columns that reverse about one shared axis;
//   - translations and weights as they are;
//   - a Catmull-Rom curve through the keys, run through each segment at the
//     pace of its first key's easing.
// The view zooms geometrically (the log of its spans) and pans about the
// point that stays put on the screen, so that a deep zoom keeps its speed.

#include <array>
#include <string>
#include <vector>

#include "animation/Animation.h"

// What the animation shows at one time.
struct Pose {
    std::string nom;
    std::vector<Transfo> transfos;      // one per track, those absent at this time with weight 0
    std::vector<Transfo3D> transfos3D;  // the same for a fractal of space
    Fenetre fenetre;
    std::array<double, 3> angles{0, 0, 0};

    bool espace() const { return !transfos3D.empty(); }
};

class Morphose {
public:
    // a checked beforehand (defautAnimation).
    explicit Morphose(const Animation& a);

    // The pose at time t (seconds), t held within the film's span (taken
    // round the loop in a loop). At a key's time its maps are the key's bit
    // for bit, its view the key's.
    Pose pose(double t) const;

    std::size_t nbPistes() const { return pistes_.size(); }

private:
    // Which map each track is at each key (-1: absent).
    using Piste = std::vector<int>;

    // A planar map along a track, in the numbers that are interpolated.
    struct Polaire {
        double l1, a1, l2, a2, e, f, p;
    };

    Polaire polaire(std::size_t piste, std::size_t cle) const;
    Transfo3D espace(std::size_t piste, std::size_t cle) const;
    double temps(std::size_t cle) const;

    std::vector<CleAnimation> cles_;  // the keys, and the first again at the end of a loop
    std::vector<Piste> pistes_;
    std::vector<std::vector<Polaire>> polaires_;  // [track][key], angles unwrapped along the track
    std::vector<std::array<double, 3>> angles_;   // the view's, unwrapped
    bool boucle_ = false;
};
