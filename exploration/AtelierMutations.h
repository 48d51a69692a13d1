#pragma once

// The mutation grid's work, on a thread of its own below the render loop:
// the current entry's picture, then eight variations each with its
// picture, handed over one by one as they are ready.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "exploration/Mutations.h"
#include "model/FractalesCollection.h"
#include "vignettes/AtelierVignettes.h"

// One cell of the 3 x 3 grid, as the worker hands it over.
struct CaseMutation {
    std::uint64_t generation = 0;  // the request it answers
    int position = 0;              // 0 .. 8, row by row; 4 is the centre
    std::optional<Variation> variation;  // none for the centre, or when none passed
    Fenetre fenetre;               // the window the picture shows
    Vignette vignette;
};

// The position of each variation around the centre, by kind (two kinds
// twice: nudges and turns change the most).
inline constexpr int POSITIONS_VARIATIONS[8] = {0, 1, 2, 3, 5, 6, 7, 8};

class AtelierMutations {
public:
    // livrer is called on the worker for each cell ready (it must only
    // hand it over).
    AtelierMutations(int largeur, int hauteur, std::function<void(CaseMutation)> livrer);
    // Stops the worker once its current step is done.
    ~AtelierMutations();
    AtelierMutations(const AtelierMutations&) = delete;
    AtelierMutations& operator=(const AtelierMutations&) = delete;

    // Starts over on base (drawn in fenetre): what was under way is
    // dropped. Variations k = 0 .. 7 come from graine and k.
    void demander(std::uint64_t generation, std::vector<Transfo> base, Fenetre fenetre, double force,
                  std::uint64_t graine);

private:
    struct Demande {
        std::uint64_t generation = 0;
        std::vector<Transfo> base;
        Fenetre fenetre;
        double force = 0.5;
        std::uint64_t graine = 0;
    };
    void travailler();
    bool perimee(std::uint64_t generation);

    const int largeur_, hauteur_;
    std::function<void(CaseMutation)> livrer_;
    std::mutex verrou_;
    std::condition_variable reveil_;
    std::optional<Demande> demande_;
    std::uint64_t derniere_ = 0;
    bool arret_ = false;
    std::thread fil_;
};
