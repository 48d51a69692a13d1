#pragma once

// Sections: frames and their times, a frame's render.
//
// A film of an animation: its frames numbered from 1, the first on the
// first key and the last on the last (in a loop, the last one frame before
// the first comes back). Every frame plays the renderer's same streams
// (rendu/Comptage.h), whatever its number: a part that does not move keeps
// its grain from frame to frame, and a frame's bytes depend neither on the
// threads nor on the frames rendered with it.

#include <optional>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "animation/Morphose.h"
#include "rendu/DemandeRendu.h"
#include "rendu/Rendu.h"

// --- frames and their times ------------------------------------------------------------

inline constexpr int FLOU_MAX = 64;
inline constexpr int IMAGES_MAX = 1000000;

// Frames of the film at ips frames a second: its span times ips, rounded, at least 1.
int nombreImages(const Animation& a, double ips);

// The time of frame numero (1 .. nombreImages).
double tempsImage(const Animation& a, double ips, int numero);

// The times of the k poses of frame numero blurred by its motion: spread
// evenly over the frame's interval about its time (its time alone for k =
// 1), kept within the film's span (round the loop in a loop).
std::vector<double> tempsPoses(const Animation& a, double ips, int numero, int k);

// --- a frame's render -----------------------------------------------------------------------

// How every frame of a film is rendered.
struct ReglagesFilm {
    double ips = IPS_PAR_DEFAUT;
    int flou = 1;          // poses a frame (motion blur)
    OptionsRendu options;  // size, points, shading, colour; 8 bits
    int threads = 1;
    std::optional<std::uint64_t> memoire;
};

// A frame ready to render: the plan of its own pose (the picture it
// carries, its options) and the poses counted into it.
struct ImageFilm {
    int numero = 0;
    PlanRendu plan;
    std::vector<PoseRendu> poses;
};

// Plans frame numero of a checked animation through planifierRendu (its
// window fitted to the format, its maps of space turned); on a refusal,
// nothing and the French reason.
std::optional<ImageFilm> planifierImage(const Animation& a, const Morphose& m, const ReglagesFilm& r, int numero,
                                        std::string& erreur);

// The same for the pose at time t alone (playback, scrubbing).
std::optional<ImageFilm> planifierTemps(const Morphose& m, const ReglagesFilm& r, double t, std::string& erreur);

// Renders a planned frame, handing its rows to ecrire.
bool rendreImage(const ImageFilm& image, const EcrireLignes& ecrire, const SuiviComptage& suivi = {});
