/*
 * Connects the "Affichage" actions to the panel's context through lambdas that capture a pointer
 * to it. The panel is the connection's context object, so the slots go away with it. The animation
 * window is created once as a child of the panel and found again with findChild on later triggers.
 */
#include "panel/Commandes.h"

// The "Affichage" menu: zoom about the drawing window's centre, back to
// the entry's window, the render's preview. The drawing window does the work.

#include <QAction>

#include "engine/TraceurIFS.h"
#include "panel/FenetreAnimation.h"

#include "panel/ContextePanneau.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"

void connecterCommandesAffichage(TfrmQuilvane& panneau, MenuPrincipal& menu,
                                 ContextePanneau& programme) {
    ContextePanneau* p = &programme;
    // +1 zooms in and -1 zooms out, both about the drawing window's centre.
    QObject::connect(menu.zoomAvant, &QAction::triggered, &panneau, [p] { p->zoomerAuCentre(1); });
    QObject::connect(menu.zoomArriere, &QAction::triggered, &panneau, [p] { p->zoomerAuCentre(-1); });
    QObject::connect(menu.vueOrigine, &QAction::triggered, &panneau, [p] { p->revenirVueOrigine(); });
    QObject::connect(menu.animation, &QAction::triggered, &panneau, [p, &panneau] {
        // Looking the window up first means repeated triggers bring back the one window instead of
        // stacking new ones.
        auto* fenetre = panneau.findChild<FenetreAnimation*>();
        if (fenetre == nullptr) {
            // The source is a callback, so each render takes the entry as it is at that moment,
            // not as it was when the window opened.
            fenetre = new FenetreAnimation([p] { return sourceRendu(*p); }, p->crochets().lecture, &panneau);
            fenetre->surArret = [p] {
                // Sets aEffacer on the engine, only when a drawing window and its engine exist at
                // that time.
                if (TraceurIFS* t = p->moteur()) t->aEffacer = true;
            };
        }
        // All three are needed for a window that is already open but hidden or behind others to
        // come to the front with focus.
        fenetre->show();
        fenetre->raise();
        fenetre->activateWindow();
    });
    QObject::connect(menu.apercuRendu, &QAction::toggled, &panneau, [p](bool actif) { p->basculerApercu(actif); });
}
