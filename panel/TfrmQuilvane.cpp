/*
 * Builds the control panel at fixed pixel positions and turns each click into fields or requests
 * set on the engine reached through ContextePanneau. Each handler fetches the engine through
 * traceur() and returns at once while it is null. The contour tools refuse 3D entries, and the
 * tracing ones also refuse during an unfinished contour definition. The menu's commands are wired
 * by the connecterCommandes functions, editing first. MettreAJour keeps the name field and the
 * map-number spin edit in step with the current fractal, then runs the apresMiseAJour hook;
 * FormCloseQuery asks the quit question and then closes the drawing window.
 */
#include "panel/TfrmQuilvane.h"

// Sections: layout, refresh, fractal navigation, points, contours, editor,
// about box and quit confirmation.

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QAction>

#include "engine/TraceurIFS.h"
#include "model/Rapport.h"
#include "panel/Commandes.h"
#include "panel/ContextePanneau.h"
#include "panel/DocumentCourant.h"
#include "panel/MenuPrincipal.h"
#include "platform/Bouton.h"
#include "platform/CadreGroupe.h"
#include "platform/ChampTexte.h"
#include "platform/Etiquette.h"
#include "platform/SpinEdit.h"
#include "platform/TrackBar.h"

// Null until assigned; Recuperation.cpp tests it and otherwise uses the engine alone.
TfrmQuilvane* frmQuilvane = nullptr;

namespace {
// The points button's two captions; ButtonStopperPointsClick reads the first five letters of the
// one shown to decide what a click does.
const QString kStopper = QStringLiteral("Stopper les points");
const QString kTracer = QStringLiteral("Tracer les points");
const char* const kRefus = "Veuillez finir la définition des contours";
const char* const kTitreRefus = "Erreur(Traceur IFS)";

template <class W>
W* nommer(W* w, const char* nom) {
    // The object name lets findChild and similar lookups find the widget; returning w keeps
    // creation and naming in one expression.
    w->setObjectName(QString::fromLatin1(nom));
    return w;
}
}  // namespace

// --- layout ------------------------------------------------------------------

TfrmQuilvane::TfrmQuilvane(ContextePanneau& programme, QWidget* parent)
    : Forme(parent), programme_(programme) {
    setObjectName(QStringLiteral("frmQuilvane"));
    setWindowTitle(QStringLiteral("Quilvane"));
    // A small sans-serif face close to the original 8-point one in width.
    QFont police;
    // Families are tried in order, the first installed one wins; the style hint covers the case
    // where none is.
    police.setFamilies({QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                        QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    police.setStyleHint(QFont::SansSerif);
    police.setPointSize(8);
    setFont(police);

    // The menu bar on top, then the client area, 238 x 149 (outer 246 x 176
    // with the usual frame), where the controls keep their places.
    menu = new MenuPrincipal(this);
    // The menu's height depends on the style and font, so the client area is placed under it
    // rather than at a fixed offset.
    const int hauteurMenu = menu->sizeHint().height();
    menu->setGeometry(0, 0, 238, hauteurMenu);
    zoneClient = new QWidget(this);
    zoneClient->setObjectName(QStringLiteral("zoneClient"));
    zoneClient->setGeometry(0, hauteurMenu, 238, 149);
    move(208, 276);
    resize(238, hauteurMenu + 149);

    CSpinEditNumTransfo = nommer(new SpinEdit(zoneClient, 136, 118, 33, 22, 0, 15, 1),
                                 "CSpinEditNumTransfo");
    cmdModifierFractale =
        nommer(new Bouton(zoneClient, 16, 120, 113, 17, QStringLiteral("Modifier l'élément n°")),
               "cmdModifierFractale");
    ButtonStopperPoints = nommer(new Bouton(zoneClient, 128, 8, 97, 17, kStopper), "ButtonStopperPoints");
    TxtNomFractale = nommer(new ChampTexte(zoneClient, 24, 4, 81, 21, QStringLiteral("crystal")),
                            "TxtNomFractale");
    GroupBox1 = nommer(new CadreGroupe(zoneClient, 15, 26, 193, 87, QStringLiteral("Contours")),
                       "GroupBox1");
    Label1 = nommer(new Etiquette(GroupBox1, 104, 16, 45, 13, QStringLiteral("précision:")),
                    "Label1");
    Label2 = nommer(new Etiquette(GroupBox1, 104, 40, 71, 13, QStringLiteral("Taille minimale:")),
                    "Label2");
    TrackBarTailleMin = nommer(new TrackBar(GroupBox1, 104, 56, 81, 17, 10, 100, 55),
                               "TrackBarTailleMin");
    CSpinEditContourPrecision = nommer(new SpinEdit(GroupBox1, 152, 14, 33, 22, 1, 15, 1),
                                       "CSpinEditContourPrecision");
    BoutonTracerContour =
        nommer(new Bouton(GroupBox1, 8, 16, 89, 20, QStringLiteral("Tracer contours")),
               "BoutonTracerContour");
    BouttonTracerContour2 =
        nommer(new Bouton(GroupBox1, 8, 40, 89, 20, QStringLiteral("Tracer contours2")),
               "BouttonTracerContour2");
    ButtonDefinirContour0 =
        nommer(new Bouton(GroupBox1, 8, 65, 89, 18, QStringLiteral("définir contours")),
               "ButtonDefinirContour0");
    ButtonDefinirContour0->setToolTip(QStringLiteral("définir contours au niveau 0"));
    cmdFractalePrecedente = nommer(new Bouton(zoneClient, 8, 4, 17, 17, QStringLiteral("<")),
                                   "cmdFractalePrecedente");
    cmdFractaleSuivante = nommer(new Bouton(zoneClient, 105, 5, 17, 17, QStringLiteral(">")),
                                 "cmdFractaleSuivante");
    cmdHein = nommer(new Bouton(zoneClient, 208, 128, 25, 17, QStringLiteral("?")), "cmdHein");

    // Tab order: the panel's controls, the group box's in its place.
    QWidget* const ordre[] = {
        CSpinEditNumTransfo, cmdModifierFractale, ButtonStopperPoints, TxtNomFractale,
        CSpinEditContourPrecision, BoutonTracerContour, BouttonTracerContour2,
        TrackBarTailleMin, ButtonDefinirContour0,
        cmdFractalePrecedente, cmdFractaleSuivante, cmdHein};
    // Links each control to the next: twelve widgets give eleven links.
    for (std::size_t i = 1; i < std::size(ordre); ++i)
        QWidget::setTabOrder(ordre[i - 1], ordre[i]);

    connect(cmdFractalePrecedente, &QPushButton::clicked, this,
            &TfrmQuilvane::cmdFractalePrecedenteClick);
    connect(cmdFractaleSuivante, &QPushButton::clicked, this,
            &TfrmQuilvane::cmdFractaleSuivanteClick);
    connect(ButtonStopperPoints, &QPushButton::clicked, this,
            &TfrmQuilvane::ButtonStopperPointsClick);
    connect(BoutonTracerContour, &QPushButton::clicked, this,
            &TfrmQuilvane::BoutonTracerContourClick);
    connect(BouttonTracerContour2, &QPushButton::clicked, this,
            &TfrmQuilvane::BouttonTracerContour2Click);
    connect(ButtonDefinirContour0, &QPushButton::clicked, this,
            &TfrmQuilvane::ButtonDefinirContour0Click);
    connect(cmdModifierFractale, &QPushButton::clicked, this,
            &TfrmQuilvane::cmdModifierFractaleClick);
    connect(cmdHein, &QPushButton::clicked, this, &TfrmQuilvane::cmdHeinClick);

    connect(menu->quitter, &QAction::triggered, this, &TfrmQuilvane::close);
    connect(menu->aPropos, &QAction::triggered, this, &TfrmQuilvane::cmdHeinClick);
    // Editing first: it makes the history and the document that the file
    // commands save.
    connecterCommandesEdition(*this, *menu, programme_);
    // Each group of menu commands is wired by its own function over the same panel, menu and
    // context.
    connecterCommandesFichier(*this, *menu, programme_);
    connecterCommandesImage(*this, *menu, programme_);
    connecterCommandesAjustement(*this, *menu, programme_);
    connecterCommandesAffichage(*this, *menu, programme_);
    connecterCommandesConception(*this, *menu, programme_);
    connecterCommandesExploration(*this, *menu, programme_);
}

TraceurIFS* TfrmQuilvane::traceur() const { return programme_.moteur(); }

// --- refresh -------------------------------------------------------------------

void TfrmQuilvane::MettreAJour() {
    TraceurIFS* t = traceur();
    if (t == nullptr) return;
    TxtNomFractale->setText(QString::fromStdString(t->fractales.nomCourant()));
    // A map set has at least one map; never let the maximum fall below the
    // minimum 0, which would move the minimum too.
    const int max = std::max(0, t->ifsCourant().nb - 1);
    CSpinEditNumTransfo->setMaximum(max);
    // The value is clamped down when the new fractal has fewer maps: value 5 with 3 maps gives a
    // maximum of 2 and a value of 2.
    if (CSpinEditNumTransfo->Value() > max) CSpinEditNumTransfo->setValue(max);
    // Only reached with an engine present.
    if (apresMiseAJour) apresMiseAJour();
}

// --- fractal navigation -----------------------------------------------------------

void TfrmQuilvane::allerAFractale(TraceurIFS& t, int i) {
    // The index is stored in the collection before the engine switches; pointsRelances then resets
    // the button's caption and MettreAJour shows the new name and map count.
    t.fractales.numFractale = i;
    t.choisirFractale(i);
    pointsRelances();
    MettreAJour();
}

void TfrmQuilvane::pointsRelances() { ButtonStopperPoints->setText(kStopper); }

void TfrmQuilvane::cmdFractalePrecedenteClick() {
    TraceurIFS* t = traceur();
    if (t == nullptr || t->fractales.nbFractales <= 0) return;
    const int n = t->fractales.numFractale;
    // Wraps from the first entry to the last: with 4 fractals, from 0 it goes to 3.
    allerAFractale(*t, n > 0 ? n - 1 : t->fractales.nbFractales - 1);
}

void TfrmQuilvane::cmdFractaleSuivanteClick() {
    TraceurIFS* t = traceur();
    if (t == nullptr || t->fractales.nbFractales <= 0) return;
    // Wraps from the last to the first: with 4 fractals, 3 goes to 0; the guard above prevents a
    // modulo by zero.
    allerAFractale(*t, (t->fractales.numFractale + 1) % t->fractales.nbFractales);
}

// --- points --------------------------------------------------------------------

void TfrmQuilvane::ButtonStopperPointsClick() {
    TraceurIFS* t = traceur();
    if (t == nullptr) return;
    // The caption decides, not pointsActifs, which others may have changed.
    const bool tracer = ButtonStopperPoints->text().left(5) == QStringLiteral("Trace");
    t->pointsActifs = tracer;
    ButtonStopperPoints->setText(tracer ? kStopper : kTracer);
}

// --- contours --------------------------------------------------------------------

bool TfrmQuilvane::definitionEnCours(const TraceurIFS& t) {
    if (!t.modeDefinition) return false;
    signaler(kRefus, kTitreRefus);
    return true;
}

bool TfrmQuilvane::reserveAuPlan(const TraceurIFS& t) {
    if (!t.entree3D()) return false;
    signaler(kReserveAuPlan, "Quilvane");
    return true;
}

void TfrmQuilvane::BoutonTracerContourClick() {
    TraceurIFS* t = traceur();
    if (t == nullptr || reserveAuPlan(*t)) return;
    const int v = CSpinEditContourPrecision->Value();
    if (definitionEnCours(*t)) return;
    // Precision and the request are set together; the engine acts on them at its next frame step.
    t->precision = v;
    t->aTracerContours = true;
    t->aEffacer = true;
}

void TfrmQuilvane::BouttonTracerContour2Click() {
    TraceurIFS* t = traceur();
    if (t == nullptr || reserveAuPlan(*t)) return;
    const int q = TrackBarTailleMin->value();
    if (definitionEnCours(*t)) return;
    // The slider's 10 to 100 are tenths of a world unit for the usual view,
    // 20 wide; another view (a zoom, an entry of a file, a new fractal
    // 1.2 wide) scales them, so that the slider spans what is seen.
    const double largeur = t->zoom.xmax - t->zoom.xmin;
    const double largeurUsuelle = FENETRE_PAR_DEFAUT.xmax - FENETRE_PAR_DEFAUT.xmin;
    // Falls back to 1 when the width is zero, negative, NaN or infinite. Example: slider at 55
    // gives 5.5 in the usual 20-wide view, and 55 × 0.1 × 0.06 = 0.33 in a view 1.2 wide.
    const double echelle = std::isfinite(largeur) && largeur > 0 ? largeur / largeurUsuelle : 1.0;
    // The usual view keeps q × 0.1 without a further multiplication by 1.
    t->tailleMin = static_cast<float>(echelle == 1.0 ? q * 0.1 : q * 0.1 * echelle);
    t->aTracerContours2 = true;
    t->aEffacer = true;
}

void TfrmQuilvane::ButtonDefinirContour0Click() {
    TraceurIFS* t = traceur();
    if (t == nullptr || reserveAuPlan(*t)) return;
    // Definition mode on with an empty contour: points are gathered afresh, and both tracing
    // buttons refuse until the mode ends.
    t->modeDefinition = true;
    t->contour.nbPoints = 0;
}

// --- editor -----------------------------------------------------------------------

void TfrmQuilvane::cmdModifierFractaleClick() {
    TraceurIFS* t = traceur();
    if (t == nullptr || reserveAuPlan(*t)) return;
    // The spin edit's value is a map index, its maximum kept at the map count less one by
    // MettreAJour.
    t->editerTransfo(CSpinEditNumTransfo->Value());
}

// --- about box and quit confirmation -------------------------------------------------

void TfrmQuilvane::cmdHeinClick() {
    // Also reached from the menu's about item.
    signaler("Quilvane 1.0\npar l'équipe Quilvane\n(nov 2000)", "Infos");
}

void TfrmQuilvane::FormCloseQuery(bool& peutFermer) {
    DocumentCourant* d = DocumentCourant::du(this);
    // With a document, its confirmerSortie decides; without one, a plain OK/Cancel question does.
    peutFermer = d != nullptr ? d->confirmerSortie(true)
                              : signaler("Quitter ? ", "Quilvane", BoutonsMessage::OkAnnuler) == ReponseMessage::Ok;
    if (!peutFermer) return;
    // The user has answered: closing the drawing window asks nothing more.
    if (QWidget* f = programme_.fenetre()) {
        // The flag is raised only while the drawing window closes, so its own close does not ask
        // again, and is lowered after it so later closes do.
        if (d != nullptr) d->sortieConfirmee = true;
        // The drawing window's answer becomes the panel's: if it refuses to close, the panel stays
        // open.
        peutFermer = f->close();
        if (d != nullptr) d->sortieConfirmee = false;
    }
}
