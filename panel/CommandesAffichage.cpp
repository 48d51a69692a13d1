#include "panel/Commandes.h"

// The "Affichage" menu: zoom about the drawing window's centre, and back to
// the entry's window. The drawing window does the work.

#include <QAction>

#include "panel/ContextePanneau.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"

void connecterCommandesAffichage(TfrmQuilvane& panneau, MenuPrincipal& menu,
                                 ContextePanneau& programme) {
    ContextePanneau* p = &programme;
    QObject::connect(menu.zoomAvant, &QAction::triggered, &panneau, [p] { p->zoomerAuCentre(1); });
    QObject::connect(menu.zoomArriere, &QAction::triggered, &panneau, [p] { p->zoomerAuCentre(-1); });
    QObject::connect(menu.vueOrigine, &QAction::triggered, &panneau, [p] { p->revenirVueOrigine(); });
}
