#pragma once

#include <vector>

#include "conception/GeometrieConception.h"
#include "engine/Zoom.h"
#include "model/FractalesCollection.h"
#include "model/Transfo.h"

// Design mode: every map of the current entry shown as its parallelogram,
// one of them selected, and the gestures of the mouse on it. Positions come
// in screen pixels, as the window gets them; the maps change in world
// units through the view. A gesture starts from the map as it was at the
// press, so that a long drag does not add up rounding.
class ModeConception {
public:
    // Pixels within which a corner of the selected map is grabbed, and an
    // outline (a flat map's segment) is picked.
    static constexpr double TOLERANCE_COIN = 7.0;
    static constexpr double TOLERANCE_BORD = 4.0;
    // The part of each side of the view kept clear of the selected map's
    // corners.
    static constexpr double MARGE_VUE = 0.03;

    enum class Geste {
        Aucun,
        Deplacer,  // inside the map: e and f follow the pointer
        Tourner,   // a corner: turn and scale evenly about the centre
        Coin,      // a corner with Shift: that corner alone
    };

    bool actif = false;
    int choisie = 0;  // the selected map, counted from 0
    // Where a map added from the picture's menu goes (the point clicked);
    // without it, the view's middle.
    bool avecCible = false;
    PointPlan cible;

    Geste geste() const { return geste_; }
    // The map the gesture in progress changes.
    int indiceGeste() const { return indice_; }

    // The rectangle every map is drawn as the image of (referenceDansVue
    // for the selected map), the one of the press while a gesture lasts.
    Fenetre reference(const std::vector<Transfo>& transfos, const Fenetre& fenetre, const Zoom& vue) const;

    // Pixel tolerances are in the surface's pixels: a scale of 2 doubles them.
    double echelle = 1.0;

    // The maps' parallelograms on the screen, into sortie (reused).
    static void calculerEcran(const std::vector<Transfo>& transfos, const Fenetre& reference,
                              const Zoom& vue, std::vector<Conception::Coins>& sortie);

    // A press at p: on a corner of the selected map it turns it (coinSeul:
    // moves that corner alone); elsewhere the smallest map under p is
    // selected and moved. Aucun when p picks nothing (the selection stays).
    // fenetre is the entry's window; the maps are drawn as reference() has it.
    Geste presser(const std::vector<Transfo>& transfos, const Fenetre& reference, const Zoom& vue,
                  PointPlan p, bool coinSeul);

    // The pointer at p during the gesture: writes the map; true when it
    // changed. aimanter snaps (e and f, or the corner, to the view's grid,
    // angles to 15 degrees, factors to 5 %), each number then stored as the
    // shortest decimal that reads back. Nothing is written when the maps no
    // longer have the gesture's map, or when the result is not finite.
    bool glisser(std::vector<Transfo>& transfos, const Zoom& vue, PointPlan p, bool aimanter);

    void relacher() { geste_ = Geste::Aucun; }

    // Keeps the selection among n maps.
    void borner(int n);

private:
    Geste geste_ = Geste::Aucun;
    int indice_ = -1;
    int coin_ = 0;
    std::size_t nbDepart_ = 0;
    Transfo depart_{};
    Fenetre reference_{};
    PointPlan mondeDepart_, centre_, coinDepart_;
    std::vector<Conception::Coins> ecran_;
};
