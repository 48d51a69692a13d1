#pragma once

// Small pictures of library entries, drawn in the background by the
// renderer (rendu/) on threads of their own, so that a list of thousands of
// entries never waits for them and the render loop keeps its core.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"

// What to draw: an entry's maps and its window (empty: framed first).
struct DemandeVignette {
    std::uint64_t cle = 0;  // the caller's name for it (see cleVignette)
    std::vector<Transfo> transfos;
    Fenetre fenetre;
};

// A picture drawn: largeur x hauteur pixels 0xAARRGGBB, row 0 at the top;
// none (empty pixels) when the maps have no attractor to frame.
struct Vignette {
    std::uint64_t cle = 0;
    int largeur = 0, hauteur = 0;
    std::vector<std::uint32_t> pixels;
};

// A key that changes whenever what the picture shows would: the maps, bit
// for bit, and the window.
std::uint64_t cleVignette(const std::vector<Transfo>& transfos, const Fenetre& fenetre);

// Draws one picture now, on the calling thread.
Vignette dessinerVignette(const DemandeVignette& d, int largeur, int hauteur);

class AtelierVignettes {
public:
    // threads workers drawing largeur x hauteur pictures; livrer is called
    // on a worker for each one done (it must only hand it over).
    AtelierVignettes(int threads, int largeur, int hauteur, std::function<void(Vignette)> livrer);
    // Stops the workers once their current picture is done.
    ~AtelierVignettes();
    AtelierVignettes(const AtelierVignettes&) = delete;
    AtelierVignettes& operator=(const AtelierVignettes&) = delete;

    // Replaces the waiting requests with these, first first: the entries in
    // view. Pictures being drawn still finish.
    void demander(std::vector<DemandeVignette> demandes);

    // The workers a program should use beside a loop that keeps one core.
    static int threadsConseilles();

private:
    void travailler();

    const int largeur_, hauteur_;
    std::function<void(Vignette)> livrer_;
    std::mutex verrou_;
    std::condition_variable reveil_;
    std::deque<DemandeVignette> file_;
    bool arret_ = false;
    std::vector<std::thread> fils_;
};
