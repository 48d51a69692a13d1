// The drawing window at rest, and the user's view: the wheel zooms about
// the point under the cursor, the arrow keys pan (with Shift they turn a 3D
// entry), the menu's commands ("Affichage") zoom about the centre and go
// back to the entry's window, unturned.
// The view's arithmetic and limits are the core's (engine/Vue.h).

#include <QLabel>
#include <QTimer>

#include "app/TForm1.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Bouton.h"

namespace {
constexpr int CRAN = 120;  // eighths of a degree in a wheel notch
}  // namespace

bool TForm1::auRepos() const {
    const TraceurIFS* t = traceur.get();
    // With the preview, the hidden white points wait for the next change.
    const bool points = apercu_ ? !apercuFini() : t != nullptr && t->pointsActifs;
    return t != nullptr && !points && !t->aEffacer && !t->aTracerContour0 &&
           !t->aTracerContours && !t->aTracerContours2 && !t->aTracerPoignees &&
           t->sommetSaisi == -1 && !aRedimensionner && !aQuitter && !lecture;
}

void TForm1::FormMouseWheel(Qt::KeyboardModifiers, int delta, int X, int Y) {
    // Fine-grained wheels and touchpads send parts of a notch.
    resteMolette_ += delta;
    const int crans = resteMolette_ / CRAN;
    resteMolette_ -= crans * CRAN;
    if (crans != 0) zoomerAutour(X, Y, crans);
}

bool TForm1::FormKeyDown(int touche, Qt::KeyboardModifiers etat) {
    if ((etat & Qt::ShiftModifier) && traceur && traceur->entree3D()) {
        const double d = DEGRES_PAR_TOUCHE;
        switch (touche) {
        case Qt::Key_Left: tournerVue(0, -d); return true;
        case Qt::Key_Right: tournerVue(0, d); return true;
        case Qt::Key_Up: tournerVue(-d, 0); return true;
        case Qt::Key_Down: tournerVue(d, 0); return true;
        default: break;
        }
    }
    const double p = Vue::PART_DEPLACEMENT;
    switch (touche) {
    case Qt::Key_Left: deplacerVue(-p, 0); return true;
    case Qt::Key_Right: deplacerVue(p, 0); return true;
    case Qt::Key_Up: deplacerVue(0, -p); return true;
    case Qt::Key_Down: deplacerVue(0, p); return true;
    default: return false;
    }
}

void TForm1::zoomerParCrans(int crans, const std::function<Vue::Resultat(double)>& cran) {
    const double facteur = crans > 0 ? Vue::FACTEUR_CRAN : 1 / Vue::FACTEUR_CRAN;
    Vue::Resultat r = Vue::Resultat::Fait;
    bool change = false;
    for (int n = crans > 0 ? crans : -crans; n > 0 && r == Vue::Resultat::Fait; --n) {
        r = cran(facteur);
        change |= r == Vue::Resultat::Fait;
    }
    if (change) apresChangementVue(Vue::Resultat::Fait, {});
    if (r != Vue::Resultat::Fait)
        apresChangementVue(r, crans > 0 ? QStringLiteral("Zoom avant maximal atteint")
                                    : QStringLiteral("Zoom arrière maximal atteint"));
}

void TForm1::zoomerAutour(int X, int Y, int crans) {
    if (!traceur) return;
    TraceurIFS& t = *traceur;
    zoomerParCrans(crans, [&](double facteur) {
        return Vue::zoomerAutour(t.zoom, t.fractales.fenetreCourante(), X, Y, facteur);
    });
}

void TForm1::zoomerAuCentre(int crans) {
    if (!traceur) return;
    TraceurIFS& t = *traceur;
    zoomerParCrans(crans, [&](double facteur) {
        return Vue::zoomerAuCentre(t.zoom, t.fractales.fenetreCourante(), facteur);
    });
}

void TForm1::deplacerVue(double dx, double dy) {
    if (!traceur) return;
    TraceurIFS& t = *traceur;
    const Fenetre& f = t.fractales.fenetreCourante();
    apresChangementVue(Vue::deplacer(t.zoom, f, dx, dy),
                       QStringLiteral("Déplacement maximal atteint"));
}

void TForm1::revenirVueOrigine() {
    if (!traceur) return;
    TraceurIFS& t = *traceur;
    Vue::revenir(t.zoom, t.fractales.fenetreCourante());
    if (t.entree3D()) t.vueDeFace();
    apresChangementVue(Vue::Resultat::Fait, {});
}

void TForm1::tournerVue(double degresX, double degresY) {
    if (!traceur || !traceur->entree3D()) return;
    traceur->tournerVue(Rotation::depuisAngles(degresX, degresY, 0));
    apresChangementVue(Vue::Resultat::Fait, {});
}

void TForm1::apresChangementVue(Vue::Resultat r, const QString& limite) {
    switch (r) {
    case Vue::Resultat::Fait: {
        TraceurIFS& t = *traceur;
        t.aEffacer = true;
        // A cleared view with the points stopped would stay black: they run
        // again, and the panel's button says so.
        t.pointsActifs = true;
        if (frmQuilvane != nullptr) frmQuilvane->pointsRelances();
        if (t.modeDefinition && t.contour.nbPoints > 0) t.aTracerContour0 = true;
        if (t.modeEdition) t.aTracerPoignees = true;
        break;
    }
    case Vue::Resultat::TropPres:
        montrerNote(limite + QStringLiteral(" : la précision des calculs ne permet pas d'aller plus près"));
        break;
    case Vue::Resultat::TropLoin:
        montrerNote(limite + QStringLiteral(" : la vue ne peut pas s'éloigner davantage de la fractale"));
        break;
    case Vue::Resultat::Impossible: break;
    }
}

void TForm1::montrerNote(const QString& texte) {
    if (noteVue == nullptr) {
        noteVue = new QLabel(this);
        noteVue->setObjectName(QStringLiteral("noteVue"));
        noteVue->setStyleSheet(QStringLiteral(
            "QLabel { color: white; background: rgba(40, 40, 40, 220); padding: 6px 12px; }"));
        noteVue->setAttribute(Qt::WA_TransparentForMouseEvents);
        minuterieNote_ = new QTimer(this);
        minuterieNote_->setSingleShot(true);
        connect(minuterieNote_, &QTimer::timeout, noteVue, &QLabel::hide);
    }
    noteVue->setText(texte);
    noteVue->adjustSize();
    noteVue->move((width() - noteVue->width()) / 2, 16);
    noteVue->show();
    noteVue->raise();
    minuterieNote_->start(DUREE_NOTE_MS);
}
