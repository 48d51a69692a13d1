/*
 * Readies each frame's sampling. A call restarts the descent when the maps' bits or the view's
 * bytes differ from the last call, but restarts the orbit only for new maps. It then carries the
 * descent on until the deadline and gives the sampler the pieces whenever they change.
 */
#include "pieces/PiecesVue.h"

#include <cstring>

namespace {

// Raw bytes are compared, so a view whose only difference is the sign of a zero counts as a new
// view.
bool memeVue(const RegionVue& u, const RegionVue& v) { return std::memcmp(&u, &v, sizeof(RegionVue)) == 0; }

}  // namespace

PiecesVue::Etat PiecesVue::preparer(const std::vector<Transfo>& transfos, const RegionVue& vue,
                                    Horloge::time_point echeance) {
    const bool memesCartes = memesBits(transfos, transfos_);
    if (!commencee_ || !memesCartes || !memeVue(vue, vue_)) {
        if (!commencee_ || !memesCartes) {
            transfos_ = transfos;
            semeur_.commencerOrbite(transfos_);
        }
        vue_ = vue;
        commencee_ = true;
        possible_ = descente.commencer(transfos_, vue_);
        semeur_.prendre(descente.gardees(), descente.aDiviser());
    }
    if (!possible_) return Etat::Impossible;
    if (descente.attracteurEntier()) return Etat::Entiere;
    if (!descente.finie() && descente.avancer(echeance))
        semeur_.prendre(descente.gardees(), descente.aDiviser());
    return Etat::Pieces;
}
