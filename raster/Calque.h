#pragma once

#include <cstdint>
#include <vector>

#include "model/SurSesLignes.h"
#include "raster/Ecran.h"

// One thread's private layer over a surface during a tracing shared between
// threads: one bit per pixel, set where it drew. Writing bits of its own
// keeps a thread off the cache lines the others write; verser then puts the
// tracing's one colour on the surface wherever a bit is set.
class Calque {
public:
    // A clear layer of the surface's size.
    explicit Calque(const Ecran& ecran);
    // Its memory only: the thread that draws on it clears it with preparer,
    // since the first writes to fresh memory are slow and each thread can
    // make its own at the same time as the others.
    struct Reservee {};
    Calque(const Ecran& ecran, Reservee);

    bool pret() const { return mots_.size() == motsParLigne_ * static_cast<std::size_t>(hauteur); }
    // Clears the layer; to call before any drawing on a reserved one.
    void preparer() { mots_.assign(motsParLigne_ * static_cast<std::size_t>(hauteur), 0); }

    int largeur = 0;
    int hauteur = 0;
    std::uint64_t* ligne(int y) { return &mots_[static_cast<std::size_t>(y) * motsParLigne_]; }
    std::size_t motsParLigne() const { return motsParLigne_; }

    // Writes couleur | 0xFF000000 into ecran (of the layer's size) at every
    // set pixel, and clears the layer. Nothing on a layer not yet prepared.
    void verser(Ecran& ecran, std::uint32_t couleur);

private:
    std::size_t motsParLigne_ = 0;
    VecteurSurSesLignes<std::uint64_t> mots_;
};
