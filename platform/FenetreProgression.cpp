/*
 * Shows a modal progress dialog for long runs. The dialog is made lazily once DELAI_AFFICHAGE has
 * passed since commencer, and deleted by terminer. avancer reads the steady clock and processes
 * events at most every PAS_EVENEMENTS. A cancel stays latched in annule_ until the next commencer.
 * Progress shows as a fraction of GRADUATIONS when the total is known, otherwise as a busy bar
 * with the depth.
 */
#include "platform/FenetreProgression.h"

#include <cmath>

#include <QApplication>
#include <QProgressDialog>

#include "model/TexteExact.h"

namespace {
// Steps of the bar, so a fraction shows to one part in a thousand.
constexpr int GRADUATIONS = 1000;

// A count as the program writes counts ("8 848 233"); past what a whole
// number holds, in powers of ten.
QString nombre(double v) {
    // A negative count shows as 0; from 1e18 up, four significant digits replace the whole-number
    // form that llround would overflow.
    if (!(v >= 0)) v = 0;  // NaN too
    if (v >= 1e18) return QString::number(v, 'g', 4);
    return QString::fromStdString(texteEntier(std::llround(v)));
}
}  // namespace

FenetreProgression::FenetreProgression(QWidget* parent) : parent_(parent) {}

// data() is null when the dialog has already been destroyed, and deleting null does nothing.
FenetreProgression::~FenetreProgression() { delete fenetre_.data(); }

void FenetreProgression::commencer() {
    // Drops any window left from an earlier run, so the display delay counts afresh from now.
    terminer();
    debut_ = Horloge::now();
    dernierPassage_ = debut_;
    annule_ = false;
}

bool FenetreProgression::avancer(double fait, double total, int profondeur) {
    if (annule_) return false;
    const Horloge::time_point maintenant = Horloge::now();
    // With no window yet, the run stays silent for its first DELAI_AFFICHAGE. With a window, a
    // call 10 ms after the last returns true without touching it.
    if (fenetre_ == nullptr && maintenant - debut_ < DELAI_AFFICHAGE) return true;
    if (fenetre_ != nullptr && maintenant - dernierPassage_ < PAS_EVENEMENTS) return true;
    dernierPassage_ = maintenant;
    if (fenetre_ == nullptr) montrer();
    mettreAJour(fait, total, profondeur);
    QApplication::processEvents(QEventLoop::AllEvents);
    // A window destroyed during event processing counts as a cancel, as does its button. annule_
    // then makes every later call return false at once.
    if (fenetre_ == nullptr || fenetre_->wasCanceled()) annule_ = true;
    return !annule_;
}

void FenetreProgression::terminer() {
    // Made afresh for each long run: a QProgressDialog left alive shows
    // itself on its own timer.
    if (fenetre_ == nullptr) return;
    delete fenetre_.data();
    fenetre_ = nullptr;
    if (precedente_ != nullptr && precedente_->isVisible()) {
        precedente_->raise();
        precedente_->activateWindow();
    }
    precedente_ = nullptr;
}

void FenetreProgression::montrer() {
    // Remembered so that terminer can give it the front back.
    precedente_ = QApplication::activeWindow();
    auto* f = new QProgressDialog(parent_);
    f->setWindowTitle(QStringLiteral("Tracé des contours"));
    f->setCancelButtonText(QStringLiteral("Annuler"));
    f->setWindowModality(Qt::ApplicationModal);
    // No auto reset or close, so the dialog stays until terminer deletes it. The minimum duration
    // is 0 because the delay has already been waited.
    f->setAutoReset(false);
    f->setAutoClose(false);
    f->setMinimumDuration(0);
    f->setMinimumWidth(320);
    fenetre_ = f;
    f->show();
}

void FenetreProgression::mettreAJour(double fait, double total, int profondeur) {
    if (total > 0) {
        double part = fait / total;
        if (!(part >= 0)) part = 0;  // NaN too
        if (part > 1) part = 1;
        fenetre_->setRange(0, GRADUATIONS);
        // For example, 250 of 1000 polygons gives 250 graduations.
        fenetre_->setValue(static_cast<int>(part * GRADUATIONS));
        fenetre_->setLabelText(QStringLiteral("%1 polygones tracés sur %2").arg(nombre(fait), nombre(total)));
    } else {
        fenetre_->setRange(0, 0);  // busy indicator: the total is unknown
        fenetre_->setLabelText(
            QStringLiteral("%1 polygones tracés, profondeur %2").arg(nombre(fait)).arg(profondeur));
    }
}
