#include "panel/Commandes.h"

// Sections: design mode and its selection, Suppr, the Transformations
// window's place.

#include <algorithm>

#include <QAction>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>

#include "app/TForm1.h"
#include "conception/Placement.h"
#include "engine/TraceurIFS.h"
#include "panel/EtapesEdition.h"
#include "panel/FenetreTransformations.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "model/Rapport.h"
#include "panel/TfrmQuilvane.h"
#include "platform/SpinEdit.h"

namespace {

// The selection made on the picture shows in the panel's map number and in
// the Transformations window's current row. Done again for a new drawing
// window.
void brancherSelection(TfrmQuilvane* panneau) {
    if (Form1 == nullptr) return;
    QPointer<TfrmQuilvane> p(panneau);
    Form1->surChoixConception = [p](int i) {
        if (!p) return;
        {
            const QSignalBlocker bloque(p->CSpinEditNumTransfo);
            p->CSpinEditNumTransfo->setValue(i);
        }
        if (auto* w = p->findChild<FenetreTransformations*>()) w->suivreSelection(i);
    };
}

}  // namespace

// --- design mode and its selection -------------------------------------------------

void connecterCommandesConception(TfrmQuilvane& panneau, MenuPrincipal& menu) {
    TfrmQuilvane* p = &panneau;
    QAction* supprimer = menu.supprimerTransfo;
    QAction* mode = menu.modeConception;
    QObject::connect(mode, &QAction::toggled, p, [p, supprimer, mode](bool actif) {
        // Maps of space have no outline on the plane to pick and drag.
        if (actif && Form1 != nullptr && Form1->traceur && Form1->traceur->entree3D()) {
            const QSignalBlocker bloque(mode);
            mode->setChecked(false);
            signaler(kReserveAuPlan, "Quilvane");
            return;
        }
        supprimer->setEnabled(actif);
        if (Form1 == nullptr) return;
        brancherSelection(p);
        Form1->basculerConception(actif);
        if (actif) Form1->choisirTransfoConception(Form1->conception.choisie);
    });
    // The map number typed or stepped in the panel selects that map too.
    QObject::connect(panneau.CSpinEditNumTransfo, &QSpinBox::valueChanged, p, [](int i) {
        if (Form1 != nullptr && Form1->conception.actif) Form1->choisirTransfoConception(i);
    });

    // --- Suppr ------------------------------------------------------------------------
    QObject::connect(supprimer, &QAction::triggered, p, [p] {
        TraceurIFS* t = traceurEdition();
        auto* historique = p->findChild<HistoriqueEdition*>();
        if (t == nullptr || historique == nullptr || Form1 == nullptr || !Form1->conception.actif) return;
        // Not in the middle of a gesture: its map would change under it.
        if (Form1->conception.geste() != ModeConception::Geste::Aucun) return;
        const std::vector<Transfo> avant = t->ifsCourant().transfos;
        if (avant.size() <= 1) {
            Form1->montrerNote(QStringLiteral("Une fractale garde au moins une transformation."));
            return;
        }
        Form1->conception.borner(static_cast<int>(avant.size()));
        const int i = Form1->conception.choisie;
        const FractalesCollection& f = t->fractales;
        historique->pousser(new EtapeSuppression(f.identifiantCourant(), avant, i,
                                                 t->numTransfo));
        if (auto* w = p->findChild<FenetreTransformations*>()) w->rafraichir();
        Form1->choisirTransfoConception(i);
    });
}

// --- the Transformations window's place ---------------------------------------------------

void preparerFenetreTransformations(FenetreTransformations& fenetre, QWidget& panneau) {
    fenetre.surChoixLigne = [](int i) {
        if (Form1 != nullptr && Form1->conception.actif) Form1->choisirTransfoConception(i);
    };
    const QRect cadrePanneau = panneau.frameGeometry();
    QScreen* ecran = Form1 != nullptr ? Form1->screen() : panneau.screen();
    const QRect dispo = ecran != nullptr ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
    fenetre.resize(fenetre.tailleDansEcran(dispo));
    // Beside the panel, its top aligned with the panel's, unless the picture
    // says better.
    QPoint place(cadrePanneau.right() + 12, cadrePanneau.top());
    if (Form1 != nullptr && Form1->isVisible() && Form1->traceur) {
        // Above the drawing window for good: its stacking follows it.
        fenetre.winId();
        if (QWindow* w = fenetre.windowHandle()) w->setTransientParent(Form1->windowHandle());
        // The window manager's frame, guessed: a title bar and thin borders.
        const QSize cadre = fenetre.size() + QSize(8, 34);
        const int m = 8;
        const QList<QPoint> coins = {
            {dispo.right() - cadre.width() - m, dispo.top() + m},
            {dispo.right() - cadre.width() - m, dispo.bottom() - cadre.height() - m},
            {dispo.left() + m, dispo.bottom() - cadre.height() - m},
            {dispo.left() + m, dispo.top() + m},
            {cadrePanneau.right() + 12, cadrePanneau.top()},
            {dispo.center().x() - cadre.width() / 2, dispo.bottom() - cadre.height() - m},
            {dispo.center().x() - cadre.width() / 2, dispo.top() + m},
        };
        // Candidates that leave the panel uncovered first.
        std::vector<RectEcran> libres, tous;
        QList<QPoint> placesLibres, places;
        for (QPoint c : coins) {
            // Whole on the screen: a place half off it would hide nothing
            // of the picture and show little of the window.
            c.setX(std::max(dispo.left(), std::min(c.x(), dispo.right() + 1 - cadre.width())));
            c.setY(std::max(dispo.top(), std::min(c.y(), dispo.bottom() + 1 - cadre.height())));
            const QPoint local = Form1->mapFromGlobal(c);
            const RectEcran r{local.x(), local.y(), cadre.width(), cadre.height()};
            tous.push_back(r);
            if (!QRect(c, cadre).intersects(cadrePanneau)) {
                libres.push_back(r);
                placesLibres << c;
            }
            places << c;
        }
        const bool avecLibres = !libres.empty();
        const int i = placeLaMoinsGenante(Form1->ecran, avecLibres ? libres : tous);
        // move() places the client area of a window not shown yet.
        if (i >= 0) place = (avecLibres ? placesLibres[i] : places[i]) + QPoint(4, 30);
    }
    fenetre.move(place);
}
