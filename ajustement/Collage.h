#pragma once

#include <cstdint>
#include <vector>

#include "ajustement/CarteContractante.h"
#include "ajustement/Masque.h"

// The fitter's cheap measure: how far the union of the maps' images of the
// shape (the collage) is from the shape, on the measure grid with a margin
// around it. The collage theorem makes a set covered exactly by shrunken
// copies of itself the attractor of those copies; no chaos game is played.
// Changing one map costs a pass over the shape's cells and a distance
// transform of a quarter-size grid, so that tens of thousands of changes a
// second can be tried.
class Collage {
public:
    // The grid (COTE cells a side, rows from the top); its centre is where
    // a CarteContractante's centre is measured from.
    static constexpr int COTE = 128;
    static constexpr double CENTRE = COTE / 2.0;

    explicit Collage(const Masque& forme);

    // Sets every map; energie() then measures them.
    void poser(const std::vector<CarteContractante>& cartes);
    // Changes map k alone; annuler() takes the last change back.
    void changer(int k, const CarteContractante& carte);
    void annuler();

    // 1 - IoU of collage and shape + POIDS_CHAMFER x their Chamfer distance
    // (coverage measured on a half-resolution grid), in grid sides.
    double energie();
    static constexpr double POIDS_CHAMFER = 10;

    const std::vector<CarteContractante>& cartes() const { return cartes_; }
    // Cells of the shape no map covers, as (x, y) of the grid.
    std::vector<std::pair<int, int>> nonCouvertes() const;

    // The shape's points, its centroid and second moments (grid units).
    const std::vector<std::pair<float, float>>& points() const { return points_; }

private:
    static constexpr int MARGE = 32, TOTAL = COTE + 2 * MARGE, DEMI = COTE / 2;

    void tracer(int k);   // the cells of map k into images_[k], counted
    void effacer(int k);  // map k's cells uncounted
    void allumer(int cellule, int sens);

    std::vector<std::uint8_t> cible_;     // TOTAL x TOTAL
    std::vector<std::int32_t> distance_;  // to the shape, in 1/16 cells
    std::vector<std::pair<float, float>> points_;  // the centres of the shape's cells
    std::vector<int> cibleDemi_;           // cells of the shape on the half grid
    int nCible_ = 0;

    std::vector<CarteContractante> cartes_;
    std::vector<std::vector<int>> images_;
    std::vector<std::uint16_t> compte_;      // maps lighting each cell
    std::vector<std::uint16_t> compteDemi_;  // lit cells in each half-grid cell
    std::vector<std::uint32_t> marque_;
    std::uint32_t tampon_ = 0;
    std::int64_t nC_ = 0, nCS_ = 0, exces_ = 0;

    int dernier_ = -1;
    CarteContractante ancienne_;
    std::vector<int> ancienneImage_;

    std::vector<std::uint8_t> couvertDemi_;
    std::vector<float> distanceDemi_;
};
