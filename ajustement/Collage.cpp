/*
 * Measures how far the union of the maps' images of a shape lies from that shape, kept current one
 * map at a time. The constructor pads the shape into a TOTAL-sided grid and precomputes its
 * distance field and its half-grid cells. tracer rasterises one map's image of the shape's cell
 * centres, and allumer keeps a count of lighting maps per cell, moving the running totals only
 * when a cell turns lit or dark. poser comes first; changer swaps one map, annuler undoes only the
 * latest changer, and energie reads the totals.
 */
#include "ajustement/Collage.h"

#include <algorithm>
#include <cmath>

// Expects forme to be COTE by COTE; shape cells sit MARGE cells in from the padded grid's edge, so
// images spilling past the shape still count.
Collage::Collage(const Masque& forme) {
    const auto T = static_cast<std::size_t>(TOTAL);
    cible_.assign(T * T, 0);
    for (int y = 0; y < COTE; ++y)
        for (int x = 0; x < COTE; ++x)
            if (forme.allume(x, y)) {
                cible_[static_cast<std::size_t>(y + MARGE) * T + static_cast<std::size_t>(x + MARGE)] = 1;
                // points_ holds cell centres in grid coordinates without the margin.
                points_.emplace_back(x + 0.5f, y + 0.5f);
                ++nCible_;
            }
    std::vector<float> d(T * T);
    distancesAuxAllumees(cible_.data(), TOTAL, TOTAL, d.data());
    // A cell with no finite distance, which happens only for an empty shape, gets 16 x TOTAL; a
    // cell 2.5 cells from the shape stores 40.
    distance_.resize(T * T);
    // Whole sixteenths: sums kept as integers stay exact whatever the order.
    for (std::size_t i = 0; i < d.size(); ++i)
        distance_[i] = std::isfinite(d[i]) ? static_cast<std::int32_t>(std::lround(d[i] * 16)) : 16 * TOTAL;
    // A half-grid cell belongs to the shape when any of its four cells is lit.
    for (int y = 0; y < DEMI; ++y)
        for (int x = 0; x < DEMI; ++x)
            if (forme.allume(2 * x, 2 * y) || forme.allume(2 * x + 1, 2 * y) || forme.allume(2 * x, 2 * y + 1) ||
                forme.allume(2 * x + 1, 2 * y + 1))
                cibleDemi_.push_back(y * DEMI + x);
    compte_.assign(T * T, 0);
    compteDemi_.assign(static_cast<std::size_t>(DEMI * DEMI), 0);
    marque_.assign(T * T, 0);
    couvertDemi_.assign(static_cast<std::size_t>(DEMI * DEMI), 0);
    distanceDemi_.assign(static_cast<std::size_t>(DEMI * DEMI), 0);
}

// Counts maps per cell, and the totals change only on 0 to 1 or 1 to 0: a second map over a lit
// cell moves compte_ from 1 to 2 and returns. Margin cells feed nC_ and exces_ but not the half
// grid.
void Collage::allumer(int cellule, int sens) {
    const auto c = static_cast<std::size_t>(cellule);
    if (sens > 0 ? compte_[c]++ != 0 : --compte_[c] != 0) return;
    // The cell changed between lit and dark.
    nC_ += sens;
    nCS_ += sens * cible_[c];
    exces_ += sens * distance_[c];
    const int x = cellule % TOTAL - MARGE, y = cellule / TOTAL - MARGE;
    if (x >= 0 && y >= 0 && x < COTE && y < COTE) compteDemi_[static_cast<std::size_t>((y / 2) * DEMI + x / 2)] += static_cast<std::uint16_t>(sens);
}

void Collage::tracer(int k) {
    // Map coordinates are taken about the grid centre; hx and hy are the half sides of the
    // bounding box of a unit cell's image, so a = 0.5, b = 0 gives hx = 0.25.
    const Transfo t = cartes_[static_cast<std::size_t>(k)].transfo(CENTRE, CENTRE);
    // The raster of an attractor lights a cell when the attractor meets it:
    // the cells of w(S) are those that the images of S's cells overlap,
    // each image taken as its bounding box.
    const double hx = (std::fabs(t.a) + std::fabs(t.b)) / 2, hy = (std::fabs(t.c) + std::fabs(t.d)) / 2;
    // Overlaps by a sliver do not count: a map a hair off its fit would
    // otherwise light a whole row more.
    constexpr double BORD = 0.03;
    // marque_ holds the stamp of the last map to claim each cell, so a cell hit by several points
    // of this map is listed and counted once; when the stamp wraps to 0, every stamp is cleared.
    if (++tampon_ == 0) {
        std::fill(marque_.begin(), marque_.end(), 0);
        tampon_ = 1;
    }
    std::vector<int>& image = images_[static_cast<std::size_t>(k)];
    image.clear();
    for (const auto& [px, py] : points_) {
        const double x = t.a * px + t.b * py + t.e + MARGE, y = t.c * px + t.d * py + t.f + MARGE;
        // Clamping keeps each point inside the padded grid with at least one cell; with x = 10.52
        // and hx = 0.5, BORD gives i0 = i1 = 10, where cell 11 would also be lit without it.
        const int i0 = std::clamp(static_cast<int>(std::floor(x - hx + BORD)), 0, TOTAL - 1);
        const int i1 = std::clamp(static_cast<int>(std::ceil(x + hx - BORD)) - 1, i0, TOTAL - 1);
        const int j0 = std::clamp(static_cast<int>(std::floor(y - hy + BORD)), 0, TOTAL - 1);
        const int j1 = std::clamp(static_cast<int>(std::ceil(y + hy - BORD)) - 1, j0, TOTAL - 1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const int c = j * TOTAL + i;
                if (marque_[static_cast<std::size_t>(c)] == tampon_) continue;
                marque_[static_cast<std::size_t>(c)] = tampon_;
                image.push_back(c);
                allumer(c, +1);
            }
    }
}

void Collage::effacer(int k) {
    for (int c : images_[static_cast<std::size_t>(k)]) allumer(c, -1);
}

void Collage::poser(const std::vector<CarteContractante>& cartes) {
    // Old images are uncounted before cartes_ is replaced, which brings every count back to zero.
    for (std::size_t k = 0; k < images_.size(); ++k) effacer(static_cast<int>(k));
    cartes_ = cartes;
    images_.assign(cartes.size(), {});
    for (std::size_t k = 0; k < cartes.size(); ++k) tracer(static_cast<int>(k));
    // After a full reset there is nothing for annuler to undo.
    dernier_ = -1;
}

void Collage::changer(int k, const CarteContractante& carte) {
    dernier_ = k;
    ancienne_ = cartes_[static_cast<std::size_t>(k)];
    effacer(k);
    // The old cell list is swapped, not copied, into ancienneImage_ for annuler.
    ancienneImage_.swap(images_[static_cast<std::size_t>(k)]);
    cartes_[static_cast<std::size_t>(k)] = carte;
    tracer(k);
}

void Collage::annuler() {
    if (dernier_ < 0) return;
    effacer(dernier_);
    cartes_[static_cast<std::size_t>(dernier_)] = ancienne_;
    images_[static_cast<std::size_t>(dernier_)].swap(ancienneImage_);
    // Relighting the saved list restores the earlier counts exactly, without retracing the old
    // map.
    for (int c : images_[static_cast<std::size_t>(dernier_)]) allumer(c, +1);
    dernier_ = -1;
}

// Not const because it reuses couvertDemi_ and distanceDemi_ as scratch.
double Collage::energie() {
    // With no lit cell or no shape, the worst value is returned.
    if (nC_ == 0 || nCible_ == 0) return 1 + POIDS_CHAMFER;
    const double iou = static_cast<double>(nCS_) / static_cast<double>(nCible_ + nC_ - nCS_);
    const double exces = static_cast<double>(exces_) / 16.0 / static_cast<double>(nC_);
    for (std::size_t i = 0; i < compteDemi_.size(); ++i) couvertDemi_[i] = compteDemi_[i] != 0;
    distancesAuxAllumees(couvertDemi_.data(), DEMI, DEMI, distanceDemi_.data());
    double couverture = 0;
    // Each half-cell of the shape adds its distance to the nearest covered half-cell, capped at
    // DEMI; the sum is then doubled into full cells.
    for (int c : cibleDemi_) couverture += std::min(distanceDemi_[static_cast<std::size_t>(c)], float(DEMI));
    couverture = 2 * couverture / static_cast<double>(cibleDemi_.size());
    // Example: iou 0.8, exces 1 and couverture 3 give 0.2 + 10 x 4 / 2 / 128 = 0.35625.
    return (1 - iou) + POIDS_CHAMFER * (exces + couverture) / 2 / COTE;
}

std::vector<std::pair<int, int>> Collage::nonCouvertes() const {
    std::vector<std::pair<int, int>> r;
    for (const auto& [x, y] : points_) {
        // Truncating the centre x + 0.5 gives back the cell index.
        const int i = static_cast<int>(x), j = static_cast<int>(y);
        if (compte_[static_cast<std::size_t>((j + MARGE) * TOTAL + i + MARGE)] == 0) r.emplace_back(i, j);
    }
    return r;
}
