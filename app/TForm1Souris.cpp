// The drawing window's mouse gestures. Definition mode (tested first): add,
// drag and close contour vertices. Editing mode: drag the editor's handles.
// Every button acts alike; nothing is drawn here, the next frame step does.

#include "app/TForm1.h"
#include "model/Rapport.h"
#include "panel/TfrmQuilvane.h"

void TForm1::FormMouseDown(BoutonSouris, Qt::KeyboardModifiers, int X, int Y) {
    if (!traceur) return;
    TraceurIFS& t = *traceur;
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
    } else if (t.modeEdition) {
        const int i = t.trouverSommet(X, Y, t.poignees.sommets.data(),
                                      static_cast<int>(t.poignees.sommets.size()));
        if (i >= 0) {
            t.sommetSaisi = i;
            if (surDebutSaisie) surDebutSaisie();
        }
    }
}

void TForm1::FormMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    if (!traceur) return;
    TraceurIFS& t = *traceur;
    const int i = t.sommetSaisi;
    if (i == -1) return;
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
    finirSaisie();
    if (frmQuilvane != nullptr) frmQuilvane->Show();
}

void TForm1::finirSaisie() {
    if (!traceur) return;
    const bool enCours = traceur->sommetSaisi != -1;
    traceur->sommetSaisi = -1;
    if (enCours && surFinSaisie) surFinSaisie();
}
