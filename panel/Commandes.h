#pragma once

class ContextePanneau;
class FenetreTransformations;
class MenuPrincipal;
class QWidget;
class TfrmQuilvane;

// Each group of menu commands connects its actions to the panel, in its own
// file: files, pictures, editing, the view. programme is the panel's own
// context: the drawing window and its engine.
void connecterCommandesFichier(TfrmQuilvane& panneau, MenuPrincipal& menu,
                               ContextePanneau& programme);
void connecterCommandesImage(TfrmQuilvane& panneau, MenuPrincipal& menu,
                             ContextePanneau& programme);
void connecterCommandesEdition(TfrmQuilvane& panneau, MenuPrincipal& menu,
                               ContextePanneau& programme);
// Fitting a fractal to a picture's shape.
void connecterCommandesAjustement(TfrmQuilvane& panneau, MenuPrincipal& menu,
                                  ContextePanneau& programme);
void connecterCommandesAffichage(TfrmQuilvane& panneau, MenuPrincipal& menu,
                                 ContextePanneau& programme);
// Exploring: a fractal drawn at random, the mutations window, the address
// under the pointer.
void connecterCommandesExploration(TfrmQuilvane& panneau, MenuPrincipal& menu,
                                   ContextePanneau& programme);
// Design mode: its check item, the selection shared by the drawing window,
// the Transformations window and the panel's map number, and Suppr.
void connecterCommandesConception(TfrmQuilvane& panneau, MenuPrincipal& menu,
                                  ContextePanneau& programme);
// A new Transformations window: kept above the drawing window, sized to
// the screen, placed where it hides the least of the picture (beside the
// panel when there is no picture yet), its row picks selecting the map.
void preparerFenetreTransformations(FenetreTransformations& fenetre, QWidget& panneau,
                                    ContextePanneau& programme);

struct SourceRendu;
// The current entry as it is now, the view, the surface (empty without a
// drawing window): what a render or an animation key takes.
SourceRendu sourceRendu(const ContextePanneau& programme);
