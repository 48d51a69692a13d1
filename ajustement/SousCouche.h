#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ajustement/Silhouette.h"
#include "engine/Zoom.h"

// A fitted shape shown faintly under the attractor: the screen pixels whose
// centre falls on the shape, kept as runs per row for the view they were
// found for, and lightened where the surface is darker than the tint, so
// that the points stay on top.
class SousCouche {
public:
    explicit SousCouche(std::shared_ptr<const Silhouette> forme) : forme_(std::move(forme)) {}

    // The runs for vue over a largeur x hauteur surface; found again only
    // when either changed.
    void preparer(const Zoom& vue, int largeur, int hauteur);
    // Into rows of pixels (0xAARRGGBB), one every pas words.
    void peindre(std::uint32_t* pixels, std::ptrdiff_t pas, int largeur, int hauteur) const;

    const Silhouette& forme() const { return *forme_; }
    std::shared_ptr<const Silhouette> partagee() const { return forme_; }

    static constexpr std::uint32_t TEINTE = 0xFF23385Au;

private:
    std::shared_ptr<const Silhouette> forme_;
    Zoom vue_;
    int largeur_ = -1, hauteur_ = -1;
    std::vector<std::vector<std::pair<int, int>>> segments_;  // per row, [debut, fin)
};
