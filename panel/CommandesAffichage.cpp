#include "panel/Commandes.h"

// The "Affichage" menu: zoom about the drawing window's centre, and back to
// the entry's window. The drawing window does the work (app/TForm1Vue.cpp).

#include <QAction>

#include "app/TForm1.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"

void connecterCommandesAffichage(TfrmQuilvane& panneau, MenuPrincipal& menu) {
    QObject::connect(menu.zoomAvant, &QAction::triggered, &panneau, [] {
        if (Form1 != nullptr) Form1->zoomerAuCentre(1);
    });
    QObject::connect(menu.zoomArriere, &QAction::triggered, &panneau, [] {
        if (Form1 != nullptr) Form1->zoomerAuCentre(-1);
    });
    QObject::connect(menu.vueOrigine, &QAction::triggered, &panneau, [] {
        if (Form1 != nullptr) Form1->revenirVueOrigine();
    });
}
