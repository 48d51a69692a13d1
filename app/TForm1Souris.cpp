// The drawing window's mouse gestures. Definition mode (tested first): add,
// drag and close contour vertices. Design mode: pick and change a map.
// Editing mode: drag the editor's handles. Every button acts alike, except
// that a drag with the middle one, or with the left one and Space held,
// pans the view in every mode (a middle click that does not move is still
// a click). Nothing is drawn here, the next frame step does.
// On a 3D entry, where these modes do not apply, a right-button drag turns
// the view instead.

#include <QApplication>

#include "app/FiltreClavierVue.h"
#include "app/TForm1.h"
#include "model/Rapport.h"
#include "panel/TfrmQuilvane.h"

void TForm1::FormMouseDown(BoutonSouris bouton, Qt::KeyboardModifiers etat, int X, int Y) {
    if (!traceur || panoramique_) return;
    if (bouton == BoutonSouris::Milieu || (bouton == BoutonSouris::Gauche && espaceEnfonce)) {
        panoramique_ = true;
        panBouge_ = false;
        clicMilieu_ = bouton == BoutonSouris::Milieu;
        debutPan_ = dernierPan_ = QPoint(X, Y);
        etatPan_ = etat;
        return;
    }
    // In design mode the right button opens the maps' menu, on the map under it.
    if (bouton == BoutonSouris::Droit && conception.actif && !traceur->entree3D() && !traceur->modeDefinition) {
        menuConception(X, Y);
        return;
    }
    if (traceur->entree3D()) {
        rotationEnCours_ = bouton == BoutonSouris::Droit;
        xRotation_ = X;
        yRotation_ = Y;
        return;
    }
    presser(etat, X, Y);
}

void TForm1::presser(Qt::KeyboardModifiers etat, int X, int Y) {
    TraceurIFS& t = *traceur;
    if (t.entree3D()) return;  // a middle click's press: nothing to pick in space
    if (t.modeDefinition) {
        t.zoom.definirEcran(0, ClientWidth(), 0, ClientHeight());
        Contours0& c = t.contour;
        const int i = t.trouverSommet(X, Y, c.points.get(), c.nbPoints);
        if (i == 0) {
            // The first vertex closes the polygon: level 0 of the contours.
            t.modeDefinition = false;
            t.precision = 0;
            t.aTracerContours = true;
            t.aEffacer = true;
        } else if (i == -1) {
            c.reserver(1);
            c.points[static_cast<std::size_t>(c.nbPoints)] = t.zoom.versMonde(PointPlan(X, Y));
            ++c.nbPoints;
            t.aTracerContour0 = true;
        } else {
            t.sommetSaisi = i;
        }
    } else if (conception.actif && presserConception(etat, X, Y)) {
        return;
    } else {
        const int i = t.modeEdition ? t.trouverSommet(X, Y, t.poignees.sommets.data(),
                                                      static_cast<int>(t.poignees.sommets.size()))
                                    : -1;
        if (i >= 0) {
            t.sommetSaisi = i;
            if (surDebutSaisie) surDebutSaisie();
        } else if (adressesActives_) {
            survolerAdresse(X, Y);
            zoomerSurPiece();
        }
    }
}

void TForm1::FormMouseMove(Qt::KeyboardModifiers etat, int X, int Y) {
    if (!traceur) return;
    TraceurIFS& t = *traceur;
    if (panoramique_) {
        if (!panBouge_) {
            if ((QPoint(X, Y) - debutPan_).manhattanLength() < QApplication::startDragDistance()) return;
            panBouge_ = true;
            setCursor(Qt::ClosedHandCursor);
        }
        const QPoint d = QPoint(X, Y) - dernierPan_;
        dernierPan_ = QPoint(X, Y);
        // The world point under the pointer stays under it.
        if (d != QPoint(0, 0) && t.zoom.largeurEcran > 0 && t.zoom.hauteurEcran > 0)
            deplacerVue(-d.x() / t.zoom.largeurEcran, -d.y() / t.zoom.hauteurEcran);
        return;
    }
    if (rotationEnCours_) {
        if (!t.entree3D()) {  // the entry changed under the drag
            rotationEnCours_ = false;
            return;
        }
        // Right: the front turns right (about y); down: it turns down.
        const int dx = X - xRotation_, dy = Y - yRotation_;
        xRotation_ = X;
        yRotation_ = Y;
        if (dx != 0 || dy != 0) tournerVue(dy * DEGRES_PAR_PIXEL, dx * DEGRES_PAR_PIXEL);
        return;
    }
    if (conception.geste() != ModeConception::Geste::Aucun) {
        glisserConception(etat, X, Y);
        return;
    }
    const int i = t.sommetSaisi;
    if (i == -1) {
        if (adressesActives_) survolerAdresse(X, Y);
        return;
    }
    // A message box shown during the move takes the button's release for
    // itself: the drag ends here, or every later move would show it again.
    const unsigned long messagesAvant = nombreSignalements();
    struct FinSiMessage {
        TForm1& f;
        unsigned long avant;
        ~FinSiMessage() {
            if (nombreSignalements() != avant) f.finirSaisie();
        }
    } finSiMessage{*this, messagesAvant};
    // A grab that no longer names a point of the list (the panel emptied
    // the contour, or the mode changed under it) moves nothing.
    if (t.modeDefinition) {
        if (i < 0 || i >= t.contour.nbPoints) return;
        t.contour.points[static_cast<std::size_t>(i)] = t.zoom.versMonde(PointPlan(X, Y));
        t.aTracerContour0 = true;
        t.pointsActifs = true;
        t.aEffacer = true;
    } else if (t.modeEdition) {
        if (i < 0 || i >= static_cast<int>(t.poignees.sommets.size())) return;
        t.aTracerPoignees = true;
        t.aEffacer = true;
        t.pointsActifs = true;
        t.poignees.sommets[static_cast<std::size_t>(i)] = t.zoom.versMonde(PointPlan(X, Y));
        t.ajusterTransfo();
    }
}

void TForm1::FormMouseUp(BoutonSouris, Qt::KeyboardModifiers, int, int) {
    if (panoramique_) {
        panoramique_ = false;
        if (espaceEnfonce)
            setCursor(Qt::OpenHandCursor);
        else
            unsetCursor();
        // A middle click that did not move acts as a click of the others.
        if (clicMilieu_ && !panBouge_) presser(etatPan_, debutPan_.x(), debutPan_.y());
    }
    rotationEnCours_ = false;
    finirSaisie();
    if (frmQuilvane != nullptr) {
        frmQuilvane->Show();
        // The click on the picture ended any typing in the panel: the arrow
        // keys pan, as they do here, instead of stepping a spin box.
        rendreFlechesALaVue(*frmQuilvane);
    }
}

void TForm1::finirSaisie() {
    if (!traceur) return;
    const bool enCours = traceur->sommetSaisi != -1 || conception.geste() != ModeConception::Geste::Aucun;
    traceur->sommetSaisi = -1;
    conception.relacher();
    if (enCours && surFinSaisie) surFinSaisie();
}
