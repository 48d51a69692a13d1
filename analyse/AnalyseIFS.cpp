/*
 * Keeps the readout for one map set, planar or in space, and recomputes it only when observer gets
 * a set that differs bit for bit from the last one, or is of the other kind. Each observer fills
 * the per-map factors and determinants and the largest factor. When the maps contract and every
 * one is a similarity, the dimension is solved exactly; otherwise box counting is only flagged,
 * then built on the first affiner or affinerPoints call. dimension reads the box count once it
 * exists, the exact estimate otherwise.
 */
#include "analyse/AnalyseIFS.h"

#include <cmath>

#include "analyse/Contraction.h"

namespace {

// M^T M = s^2 I up to a relative tolerance: every length scaled by s.
bool estSimilitude3D(const Transfo3D& t) {
    const double* m = t.m;
    double s[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) s[i][j] = m[i] * m[j] + m[3 + i] * m[3 + j] + m[6 + i] * m[6 + j];
    // r2 is the mean of the squared ratios; an infinite or NaN trace fails here, before any
    // tolerance is applied.
    const double r2 = (s[0][0] + s[1][1] + s[2][2]) / 3;
    if (!std::isfinite(r2)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(s[i][j] - (i == j ? r2 : 0.0)) > 1e-6 * r2) return false;
    return true;
}

}  // namespace

bool AnalyseIFS::observer(const std::vector<Transfo3D>& transfos) {
    // Testing vu_ and espace_ makes a first call, or a switch from planar maps, recompute even
    // when memesBits would match.
    if (vu_ && espace_ && memesBits(transfos, transfos3D_)) return false;
    vu_ = true;
    espace_ = true;
    transfos3D_ = transfos;
    transfos_.clear();
    facteurs_.clear();
    determinants_.clear();
    facteurMax_ = 0.0;
    bool similitudes = true;
    for (const Transfo3D& t : transfos3D_) {
        const double f = facteurContraction(t);
        facteurs_.push_back(f);
        determinants_.push_back(t.determinant());
        similitudes = similitudes && estSimilitude3D(t);
        // fmax ignores a NaN argument, so a NaN factor has to force the maximum to infinity here.
        facteurMax_ = std::isnan(f) ? INFINITY : std::fmax(facteurMax_, f);
        for (double v : t.t)
            if (!std::isfinite(v)) facteurMax_ = INFINITY;
    }
    // Old estimates are dropped before the contraction test, so maps that do not contract leave
    // dimension() at the default estimate.
    exacte_ = EstimationDimension{};
    boites_.reset();
    boitesAFaire_ = false;
    if (!contracte()) return true;
    if (similitudes) {
        // An empty result, as with a ratio too close to 1, keeps the default estimate.
        if (const auto d = dimensionSimilitude(facteurs_))
            exacte_ = {EstimationDimension::Methode::Similitude, *d, 0.0};
    } else {
        boitesAFaire_ = true;
    }
    return true;
}

bool AnalyseIFS::observer(const std::vector<Transfo>& transfos) {
    if (vu_ && !espace_ && memesBits(transfos, transfos_)) return false;
    vu_ = true;
    espace_ = false;
    transfos3D_.clear();
    transfos_ = transfos;
    facteurs_.clear();
    determinants_.clear();
    bool similitudes = true;
    for (const Transfo& t : transfos_) {
        facteurs_.push_back(facteurContraction(t));
        determinants_.push_back(determinant(t));
        similitudes = similitudes && estSimilitude(t);
    }
    facteurMax_ = ::facteurMax(transfos_);
    // A translation out of range is no map of the plane either.
    for (const Transfo& t : transfos_)
        if (!std::isfinite(t.e) || !std::isfinite(t.f)) facteurMax_ = INFINITY;
    exacte_ = EstimationDimension{};
    boites_.reset();
    boitesAFaire_ = false;
    if (!contracte()) return true;
    if (similitudes) {
        if (const auto d = dimensionSimilitude(facteurs_))
            exacte_ = {EstimationDimension::Methode::Similitude, *d, 0.0};
    } else {
        boitesAFaire_ = true;
    }
    return true;
}

void AnalyseIFS::preparerBoites() {
    // Built on the first refinement: a set observed only once in passing
    // (a drag goes through one per refresh) costs nothing more.
    if (boitesAFaire_) {
        boitesAFaire_ = false;
        if (espace_) boites_.emplace(transfos3D_);
        else boites_.emplace(transfos_);
    }
}

void AnalyseIFS::affiner(std::chrono::nanoseconds budget) {
    preparerBoites();
    // A count already finished or diverged is not run again.
    if (boites_ && !boites_->termine()) boites_->avancerPendant(budget);
}

void AnalyseIFS::affinerPoints(long points) {
    preparerBoites();
    if (boites_ && !boites_->termine()) boites_->avancer(points);
}

EstimationDimension AnalyseIFS::dimension() const {
    // A built count replaces the exact estimate even before it has framed any points.
    return boites_ ? boites_->estimation() : exacte_;
}
