#pragma once

// Sections: the request, its plan, its texts.
//
// One render as "quilvane render" and the render dialog both ask for it:
// each fills a DemandeRendu, and everything from there on (the window, the
// turned maps of a fractal of space, the points, the bands that fit in
// memory, the texts the picture carries) is decided here once, so that the
// two write the same picture byte for byte.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"
#include "rendu/Rendu.h"

// --- the request ---------------------------------------------------------------------

struct DemandeRendu {
    std::string nom;                       // the entry's name, carried by the picture
    std::vector<Transfo> transfos;         // a plane fractal's maps
    std::vector<Transfo3D> transfos3D;     // a fractal of space's (then transfos is unused)
    std::optional<Fenetre> fenetre;        // the region asked, before it is fitted to the format
    std::optional<Fenetre> fenetreEntree;  // the entry's own window, when it has one
    std::optional<std::array<double, 3>> angles;  // turned by X, Y, Z degrees (space only)
    OptionsRendu options;                  // points 0: pointsDuRendu's default
    int threads = 1;
    std::optional<std::uint64_t> memoire;  // bytes allowed; none: memoireParDefaut
};

// Same maps bit for bit, same windows, angles, options, threads and memory.
bool operator==(const DemandeRendu& a, const DemandeRendu& b);

// The largest total of points a request may ask for.
inline constexpr double POINTS_MAX = 1e15;

// What a render may take when no memory is given: 90 % of what the system
// can still give, or 1 Gio when it does not say.
std::uint64_t memoireParDefaut();

// --- its plan --------------------------------------------------------------------------

// Why a request cannot be rendered: the arguments' fault (usage) or the
// fractal's and the machine's (failure).
enum class RefusRendu { Aucun, RotationPlane, SansAttracteur, FenetreTropGrande, Memoire, Palette };

// What a request will do, decided before any work.
struct PlanRendu {
    std::string nom;
    std::vector<Transfo> transfos;
    std::vector<Transfo3D> transfos3D;  // a fractal of space, as the picture carries it
    std::vector<Transfo3D> tournees;    // and turned, as it is drawn
    Fenetre monde;                    // the region fitted to the picture's format
    OptionsRendu options;             // points the total counted
    int threads = 1;
    std::uint64_t memoire = 0;        // bytes allowed
    PlanBandes bandes;
    bool fenetreTournee = false;      // the window is that of a turned view
    std::string texteRotation;        // "X,Y,Z" as asked, exactly

    bool espace() const { return !tournees.empty(); }
};

// Plans demande; on a refusal, refus and the French reason in erreur. A
// look's palette is read here (a file, GIMP's folders), once.
std::optional<PlanRendu> planifierRendu(const DemandeRendu& demande, RefusRendu& refus, std::string& erreur);

// --- its texts ---------------------------------------------------------------------------

// How the picture was rendered, as it carries it: "render --size LxH
// --points N --shading … [--colour maps] [--depth 16] --supersample S
// --window …" with the fitted window's exact numbers, then "--rotate X,Y,Z",
// then a look's settings ("--colour-speed …", "--palette …" last).
std::string texteOptionsRendu(const PlanRendu& plan);

// The arguments of "quilvane render" that make the same picture from
// entree into sortie: the window asked and the plan's points in exact
// numbers; threads and memory left out (the bytes depend on neither).
std::vector<std::string> argumentsRendu(const DemandeRendu& demande, const PlanRendu& plan,
                                        const std::string& entree, const std::string& sortie);

// The options of "quilvane render" that give a look (none without one).
std::vector<std::string> argumentsApparence(const OptionsRendu& options);

// A size of memory for people: "1 octet", "512 octets", "64 Kio", "512 Mio", "1.5 Gio".
std::string texteOctets(std::uint64_t n);

// Angles in degrees, in the order of --rotate, of a rotation (espace/Rotation.h):
// Rotation::depuisAngles of them gives it back up to rounding.
std::array<double, 3> anglesDe(const std::array<double, 9>& matrice);
