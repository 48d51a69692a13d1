#include "analyse/AnalyseIFS.h"

#include <cmath>

#include "analyse/Contraction.h"

bool AnalyseIFS::observer(const std::vector<Transfo>& transfos) {
    if (vu_ && memesBits(transfos, transfos_)) return false;
    vu_ = true;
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

void AnalyseIFS::affiner(std::chrono::nanoseconds budget) {
    // Built on the first refinement: a set observed only once in passing
    // (a drag goes through one per refresh) costs nothing more.
    if (boitesAFaire_) {
        boitesAFaire_ = false;
        boites_.emplace(transfos_);
    }
    if (boites_ && !boites_->termine()) boites_->avancerPendant(budget);
}

EstimationDimension AnalyseIFS::dimension() const {
    return boites_ ? boites_->estimation() : exacte_;
}
