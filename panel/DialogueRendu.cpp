/*
 * A dialog that renders the current fractal to a PNG file in the background. It takes a snapshot
 * of the entry and view through the source_ callback (lireSource) and turns the controls into a
 * DemandeRendu (demande). It plans that request (plan) to show the memory needed and the matching
 * command line, then runs rendreEnPng on a QThread (lancer). A timer (suivre) reads the counters
 * the worker writes while a render runs, and follows the entry and view while idle. fin joins the
 * worker and reports the outcome. The choices are read from the settings at construction and
 * written back each time a render starts.
 */
#include "panel/DialogueRendu.h"

// Sections: texts, construction, the choices remembered, the request and
// its texts, the file, the render in the background.

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>
#include <new>
#include <thread>

#include "model/Rapport.h"
#include "panel/CommandesFichier.h"
#include "panel/PanneauApparence.h"
#include "platform/PlaceEcran.h"
#include "platform/Reglages.h"
#include "platform/RenduPng.h"

namespace {

// --- texts ---------------------------------------------------------------------------

const QString TITRE = QStringLiteral("Rendre une image");
// Upper bound of the points-per-pixel spin box, and the ceiling surSurechantillonnage clamps to.
constexpr int POINTS_PAR_PIXEL_MAX = 1000000;

// 207360000 as "207 360 000".
QString compte(std::uint64_t n) {
    // Inserting from the right keeps the positions still to be visited valid: for "207360000"
    // (size 9), i=6 gives "207360 000", i=3 gives "207 360 000", and i=0 stops the loop.
    QString s = QString::number(n);
    for (qsizetype i = s.size() - 3; i > 0; i -= 3) s.insert(i, QLatin1Char(' '));
    return s;
}

QString octets(std::uint64_t n) { return QString::fromStdString(texteOctets(n)); }

QString duree(double secondes) {
    // Negative durations count as zero, and the value is rounded to the nearest second.
    const long long s = std::llround(std::max(0.0, secondes));
    if (s < 60) return QStringLiteral("%1 s").arg(s);
    // Under an hour the seconds are padded to two digits, e.g. 125 s gives "2 min 05 s".
    if (s < 3600) return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    // From an hour on the seconds are dropped, e.g. 3725 s gives "1 h 02 min".
    return QStringLiteral("%1 h %2 min").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0'));
}

// An argument as a shell reads it back: quoted when it holds anything
// beyond plain characters.
QString pourShell(const QString& a) {
    // Static so the pattern is compiled once. The + needs at least one character, so an empty
    // argument falls through and comes out as ''.
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    if (simple.match(a).hasMatch()) return a;
    QString q = a;
    // Each single quote closes the quoted run, adds an escaped quote and reopens it, e.g. it's
    // becomes 'it'\''s'.
    q.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// A file name from an entry's name: its letters and digits, the rest as "-".
QString nomDeFichier(const std::string& nom) {
    QString r;
    // Accented letters count as letters and are kept, and so is '_'. A space or punctuation mark
    // becomes '-', e.g. "Fougère de Barnsley" gives "Fougère-de-Barnsley".
    for (const QChar c : QString::fromStdString(nom)) r += c.isLetterOrNumber() || c == QLatin1Char('_') ? c : QLatin1Char('-');
    // A name that yields nothing falls back to "fractale".
    return r.isEmpty() ? QStringLiteral("fractale") : r;
}

// The settings' group of the choices remembered, and its keys.
const QString GROUPE = QStringLiteral("rendu");
const QString CLE_FORMAT = QStringLiteral("format");  // "ecran", or "taille": largeur x hauteur
const QString CLE_LARGEUR = QStringLiteral("largeur");
const QString CLE_HAUTEUR = QStringLiteral("hauteur");
const QString CLE_POINTS = QStringLiteral("pointsParPixel");
const QString CLE_SURECHANTILLONNAGE = QStringLiteral("surechantillonnage");
const QString CLE_OMBRAGE = QStringLiteral("ombrage");  // "densite", "uniforme"
const QString CLE_COULEUR = QStringLiteral("couleur");  // "blanc", "transformations", "apparence"
const QString CLE_APPARENCE = QStringLiteral("apparence");    // texteApparence
const QString CLE_PROFONDEUR = QStringLiteral("profondeur");  // 8, 16
const QString CLE_DOSSIER = QStringLiteral("dossier");

// A whole number of the settings within [min, max], none when it is
// absent, unreadable or out of range.
std::optional<int> entier(const QSettings& r, const QString& cle, int min, int max) {
    bool lu = false;
    // The value is read through its text, so a number stored as text or as an integer parses the
    // same way. An absent key gives an empty string, which fails to parse.
    const int n = r.value(cle).toString().toInt(&lu);
    if (!lu || n < min || n > max) return std::nullopt;
    return n;
}

}  // namespace

// Index 0 ("Écran") takes its size from the source, and the last ("Libre") marks a size typed by
// hand. surFormat, surTaille and retenir rely on those two being first and last. Both hold 0x0, so
// neither can match a typed size.
const std::vector<DialogueRendu::Format>& DialogueRendu::formats() {
    static const std::vector<Format> f = {
        {"Écran", 0, 0},
        {"1920x1080 (Full HD)", 1920, 1080},
        {"3840x2160 (4K)", 3840, 2160},
        {"7680x4320 (8K)", 7680, 4320},
        {"A4 portrait, 300 dpi (2480x3508)", 2480, 3508},
        {"A4 paysage, 300 dpi (3508x2480)", 3508, 2480},
        {"A3 portrait, 300 dpi (3508x4961)", 3508, 4961},
        {"A3 paysage, 300 dpi (4961x3508)", 4961, 3508},
        {"Libre", 0, 0},
    };
    return f;
}

// --- construction ------------------------------------------------------------------------

DialogueRendu::DialogueRendu(std::function<SourceRendu()> source, QWidget* parent)
    : QDialog(parent), source_(std::move(source)) {
    setObjectName(QStringLiteral("dialogueRendu"));
    setWindowTitle(TITRE);
    // Not modal, so the drawing window and the panel stay usable while it is open or rendering.
    setModal(false);

    etiquetteFractale = new QLabel;
    choixFormat = new QComboBox;
    choixFormat->setObjectName(QStringLiteral("choixFormat"));
    for (const Format& f : formats()) choixFormat->addItem(QString::fromUtf8(f.nom));
    largeur = new QSpinBox;
    hauteur = new QSpinBox;
    for (QSpinBox* s : {largeur, hauteur}) {
        // Both sides share the same range, 1 to COTE_MAX pixels, which entier also checks when
        // reading the settings.
        s->setRange(1, COTE_MAX);
        s->setSuffix(QStringLiteral(" px"));
    }
    largeur->setObjectName(QStringLiteral("largeur"));
    hauteur->setObjectName(QStringLiteral("hauteur"));
    pointsParPixel = new QSpinBox;
    pointsParPixel->setRange(1, POINTS_PAR_PIXEL_MAX);
    // The first default is one cell's worth of points at supersampling 1. reprendre replaces it
    // with the remembered value, or with the default scaled to the remembered supersampling.
    pointsParPixel->setValue(static_cast<int>(POINTS_PAR_CELLULE));
    etiquetteTotal = new QLabel;
    surechantillonnage = new QSpinBox;
    // Cells per pixel along each axis, so a pixel holds s×s cells.
    surechantillonnage->setRange(1, 4);
    ombrage = new QComboBox;
    ombrage->addItems({QStringLiteral("densité"), QStringLiteral("uniforme")});
    couleur = new QComboBox;
    // The order matters: index 1 means colours by map and index 2 the look panel. demande,
    // retenir, reprendre and the enabling lambda below all test these indices.
    couleur->addItems({QStringLiteral("blanc"), QStringLiteral("par transformation"), QStringLiteral("apparence (dégradé)")});
    apparence = new PanneauApparence;
    // The look panel only applies to colour index 2. The lambda connected below keeps it in step
    // with that choice.
    apparence->setEnabled(false);
    boutonGarderApparence = new QPushButton(QStringLiteral("Garder cette apparence avec la fractale (&w)"));
    boutonGarderApparence->setToolTip(QStringLiteral("Enregistré avec la fractale (Ctrl+Z l'annule)"));
    profondeur = new QComboBox;
    profondeur->addItems({QStringLiteral("8 bits par canal"), QStringLiteral("16 bits par canal (impression)")});
    fichier = new QLineEdit;
    fichier->setObjectName(QStringLiteral("fichier"));
    fichier->setMinimumWidth(160);
    boutonChoisir = new QPushButton(QStringLiteral("C&hoisir…"));
    etiquetteMemoire = new QLabel;
    etiquetteMemoire->setWordWrap(true);
    ligneCommande = new QLineEdit;
    ligneCommande->setReadOnly(true);
    boutonCopier = new QPushButton(QStringLiteral("Copi&er"));
    barre = new QProgressBar;
    // A range of 1000 gives steps of a tenth of a percent. suivre scales the finished fraction by
    // 1000.
    barre->setRange(0, 1000);
    barre->setValue(0);
    barre->setFormat(QStringLiteral("%p %"));
    etiquetteReste = new QLabel;
    etiquetteEtat = new QLabel;
    etiquetteEtat->setWordWrap(true);
    etiquetteEtat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boutonRendre = new QPushButton(QStringLiteral("&Rendre"));
    boutonRendre->setDefault(true);
    boutonAnnuler = new QPushButton(QStringLiteral("&Annuler"));
    boutonFermer = new QPushButton(QStringLiteral("&Fermer"));

    auto* taille = new QHBoxLayout;
    taille->addWidget(largeur);
    taille->addWidget(new QLabel(QStringLiteral("x")));
    taille->addWidget(hauteur);
    taille->addStretch();
    auto* points = new QHBoxLayout;
    points->addWidget(pointsParPixel);
    points->addWidget(etiquetteTotal, 1);
    auto* ligneFichier = new QHBoxLayout;
    ligneFichier->addWidget(fichier, 1);
    ligneFichier->addWidget(boutonChoisir);
    auto* ligneCmd = new QHBoxLayout;
    ligneCmd->addWidget(ligneCommande, 1);
    ligneCmd->addWidget(boutonCopier);
    auto* progres = new QHBoxLayout;
    progres->addWidget(barre, 1);
    progres->addWidget(etiquetteReste);

    auto* ligneSur = new QHBoxLayout;
    ligneSur->addWidget(surechantillonnage);
    ligneSur->addWidget(new QLabel(QStringLiteral("cellules par pixel dans chaque axe")), 1);

    // Every field has its Alt+letter.
    auto* formulaire = new QFormLayout;
    // The label gets the field as its buddy, so the label's &letter moves focus there. contenu is
    // auto* because a row holds either a widget or a layout.
    const auto rangee = [formulaire](const char* texte, QWidget* champ, auto* contenu) {
        auto* etiquette = new QLabel(QString::fromUtf8(texte));
        if (champ != nullptr) etiquette->setBuddy(champ);
        formulaire->addRow(etiquette, contenu);
    };
    rangee("Fractale :", nullptr, etiquetteFractale);
    rangee("For&mat :", choixFormat, choixFormat);
    rangee("&Taille :", largeur, taille);
    rangee("&Points par pixel :", pointsParPixel, points);
    rangee("S&uréchantillonnage :", surechantillonnage, ligneSur);
    rangee("&Ombrage :", ombrage, ombrage);
    rangee("&Couleur :", couleur, couleur);
    rangee("Apparence :", nullptr, apparence);
    // The button sits in the form without a label of its own.
    formulaire->addRow(QString(), boutonGarderApparence);
    rangee("Profon&deur :", profondeur, profondeur);
    rangee("F&ichier :", fichier, ligneFichier);
    rangee("Mémoire :", nullptr, etiquetteMemoire);
    rangee("&Ligne de commande :", ligneCommande, ligneCmd);
    rangee("Progression :", nullptr, progres);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(boutonRendre);
    boutons->addWidget(boutonAnnuler);
    boutons->addWidget(boutonFermer);
    // On a small screen (1024x768 at a scale of 2) the form scrolls and the
    // buttons stay in view.
    auto* contenu = new QWidget;
    contenu->setLayout(formulaire);
    defilement_ = new QScrollArea;
    defilement_->setWidget(contenu);
    defilement_->setWidgetResizable(true);
    defilement_->setFrameShape(QFrame::NoFrame);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(defilement_, 1);
    tout->addWidget(etiquetteEtat);
    tout->addLayout(boutons);

    // activated fires only for the user's choice. surTaille sets the index by code without calling
    // surFormat back, which would reset the size.
    connect(choixFormat, &QComboBox::activated, this, &DialogueRendu::surFormat);
    // Code that sets both sides wraps them in QSignalBlocker, then calls surTaille once itself, so
    // the format is not matched halfway between the two values.
    connect(largeur, &QSpinBox::valueChanged, this, &DialogueRendu::surTaille);
    connect(hauteur, &QSpinBox::valueChanged, this, &DialogueRendu::surTaille);
    connect(surechantillonnage, &QSpinBox::valueChanged, this, &DialogueRendu::surSurechantillonnage);
    connect(pointsParPixel, &QSpinBox::valueChanged, this, &DialogueRendu::rafraichir);
    connect(ombrage, &QComboBox::currentIndexChanged, this, &DialogueRendu::rafraichir);
    connect(couleur, &QComboBox::currentIndexChanged, this, &DialogueRendu::rafraichir);
    connect(apparence, &PanneauApparence::change, this, &DialogueRendu::rafraichir);
    // A second connection on the same signal: rafraichir updates the texts, and this one enables
    // the look panel and its button only for colour index 2.
    connect(couleur, &QComboBox::currentIndexChanged, this, [this](int i) {
        apparence->setEnabled(i == 2);
        boutonGarderApparence->setEnabled(i == 2);
    });
    // Set by hand because reprendre's setCurrentIndex emits nothing when the index stays at 0.
    boutonGarderApparence->setEnabled(false);
    connect(boutonGarderApparence, &QPushButton::clicked, this, [this] {
        // Without a surGarderApparence hook installed, the button does nothing.
        if (surGarderApparence) surGarderApparence(apparence->apparence());
    });
    connect(profondeur, &QComboBox::currentIndexChanged, this, &DialogueRendu::rafraichir);
    connect(fichier, &QLineEdit::textChanged, this, &DialogueRendu::rafraichir);
    connect(boutonChoisir, &QPushButton::clicked, this, &DialogueRendu::choisirFichier);
    connect(boutonCopier, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(ligneCommande->text()); });
    connect(boutonRendre, &QPushButton::clicked, this, &DialogueRendu::lancer);
    connect(boutonAnnuler, &QPushButton::clicked, this, &DialogueRendu::arreter);
    connect(boutonFermer, &QPushButton::clicked, this, &DialogueRendu::close);
    // The same timer follows the source while idle and the progress while rendering.
    connect(&minuterie_, &QTimer::timeout, this, &DialogueRendu::suivre);
    minuterie_.setInterval(PERIODE_MS);
    // Any new command line is shown from its start ("Copier" takes it whole).
    connect(ligneCommande, &QLineEdit::textChanged, this, [this] { ligneCommande->setCursorPosition(0); });

    const QString images = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The default folder is the user's Pictures folder when it exists, else the home folder.
    // reprendre may then replace it with the remembered one.
    dossier_ = !images.isEmpty() && QFileInfo(images).isDir() ? images : QDir::homePath();
    // Called after every control and connection exists, since it sets values and calls slots such
    // as surFormat and surTaille.
    reprendre();
}

DialogueRendu::~DialogueRendu() {
    // The worker's lambda captures this and reads annuler_, so the flag is raised and the thread
    // joined before any member it uses is destroyed.
    annuler_ = true;
    if (travail_ != nullptr) {
        travail_->wait();
        delete travail_;
    }
}

void DialogueRendu::showEvent(QShowEvent* e) {
    // Each showing takes a fresh snapshot, so the dialog opens on the entry and view of that
    // moment.
    lireSource();
    rafraichir();
    // dimensionne_ limits the sizing to the first showing, so a size the user chose later is kept.
    if (!dimensionne_) {
        // The whole form when the screen holds it, else as much as it does.
        dimensionne_ = true;
        const QSize forme = defilement_->widget()->sizeHint();
        QSize voulu = sizeHint();
        // Wide enough for a path and the command line.
        voulu.setWidth(std::max(voulu.width(), 80 * fontMetrics().averageCharWidth()));
        voulu.setWidth(std::max(voulu.width(), forme.width() + 2 * layout()->contentsMargins().left()));
        voulu.setHeight(std::max(voulu.height(), forme.height() + etiquetteEtat->sizeHint().height() +
                                                     boutonRendre->sizeHint().height() + 4 * layout()->spacing() +
                                                     2 * layout()->contentsMargins().top()));
        if (const QScreen* ecran = screen()) {
            // The space left for the dialog is the screen's free area minus 16x48 pixels for the
            // window frame and title.
            const QSize place = ecran->availableGeometry().size() - QSize(16, 48);  // the frame and title
            voulu = voulu.boundedTo(place);
        }
        resize(voulu);
        // Qt centred it on the panel at its former size: inside the screen
        // now, or where the user left it last.
        placerDansEcran(*this, geometry().topLeft(), QStringLiteral("rendu"));
    }
    // The timer runs only while the dialog is shown. hideEvent stops it.
    minuterie_.start();
    QDialog::showEvent(e);
}

void DialogueRendu::hideEvent(QHideEvent* e) {
    // Hiding, closing and Escape all call arreter, which does nothing when no render runs.
    arreter();
    minuterie_.stop();
    QDialog::hideEvent(e);
}

void DialogueRendu::closeEvent(QCloseEvent* e) {
    arreter();
    QDialog::closeEvent(e);
}

// Escape: the render stops first, then the dialog goes.
void DialogueRendu::reject() {
    arreter();
    QDialog::reject();
}

// --- the choices remembered ----------------------------------------------------------------

// The choices of the last render started. A value the controls would not
// take (a settings file edited by hand, or damaged) leaves that control as
// a first opening has it.
void DialogueRendu::reprendre() {
    QSettings r = reglages();
    r.beginGroup(GROUPE);
    const QString dossier = r.value(CLE_DOSSIER).toString();
    // The remembered folder is used only when it is an absolute path to a folder that still
    // exists.
    if (QDir::isAbsolutePath(dossier) && QFileInfo(dossier).isDir()) dossier_ = QDir::cleanPath(dossier);
    // Read before the size, so surFormat(0) and surTaille's match with the screen see the current
    // screen size.
    lireSource();

    const std::optional<int> l = entier(r, CLE_LARGEUR, 1, COTE_MAX), h = entier(r, CLE_HAUTEUR, 1, COTE_MAX);
    // The remembered size is used only when the format says "taille" and both sides read back
    // within 1 to COTE_MAX.
    if (r.value(CLE_FORMAT).toString() == QStringLiteral("taille") && l && h) {
        {
            const QSignalBlocker b1(largeur), b2(hauteur);
            largeur->setValue(*l);
            hauteur->setValue(*h);
        }
        // Picks the format that matches the restored size, or "Libre".
        surTaille();
    } else {
        surFormat(0);
    }
    const int s = entier(r, CLE_SURECHANTILLONNAGE, surechantillonnage->minimum(), surechantillonnage->maximum())
                      .value_or(1);
    {
        // Blocked so surSurechantillonnage does not rescale the remembered points.
        // surechantillonnageAffiche_ is therefore set by hand.
        const QSignalBlocker b1(surechantillonnage), b2(pointsParPixel);
        surechantillonnage->setValue(s);
        surechantillonnageAffiche_ = s;
        // Missing: the default per cell, as the supersampling would make it.
        pointsParPixel->setValue(entier(r, CLE_POINTS, 1, POINTS_PAR_PIXEL_MAX)
                                     .value_or(static_cast<int>(POINTS_PAR_CELLULE) * s * s));
    }
    ombrage->setCurrentIndex(r.value(CLE_OMBRAGE).toString() == QStringLiteral("uniforme") ? 1 : 0);
    const QString c = r.value(CLE_COULEUR).toString();
    // Any other or missing value selects "blanc".
    couleur->setCurrentIndex(c == QStringLiteral("transformations") ? 1 : c == QStringLiteral("apparence") ? 2 : 0);
    std::vector<std::string> ignorees;  // a damaged setting keeps its default
    // Problems found in the remembered look are collected in ignorees and dropped.
    apparence->montrer(lireApparence(r.value(CLE_APPARENCE).toString().toStdString(), ignorees));
    // 16 bits only when the stored value reads as 16. A missing or out-of-range value gives 8
    // bits.
    profondeur->setCurrentIndex(entier(r, CLE_PROFONDEUR, 8, 16) == 16 ? 1 : 0);
    rafraichir();
}

void DialogueRendu::retenir() const {
    QSettings r = reglages();
    r.beginGroup(GROUPE);
    // Only the screen choice is stored by name. Any other format is stored as its width and
    // height, and reprendre finds the named format again through surTaille.
    r.setValue(CLE_FORMAT, choixFormat->currentIndex() == 0 ? QStringLiteral("ecran") : QStringLiteral("taille"));
    r.setValue(CLE_LARGEUR, largeur->value());
    r.setValue(CLE_HAUTEUR, hauteur->value());
    r.setValue(CLE_POINTS, pointsParPixel->value());
    r.setValue(CLE_SURECHANTILLONNAGE, surechantillonnage->value());
    r.setValue(CLE_OMBRAGE, ombrage->currentIndex() == 1 ? QStringLiteral("uniforme") : QStringLiteral("densite"));
    r.setValue(CLE_COULEUR, couleur->currentIndex() == 1   ? QStringLiteral("transformations")
                            : couleur->currentIndex() == 2 ? QStringLiteral("apparence")
                                                           : QStringLiteral("blanc"));
    r.setValue(CLE_APPARENCE, QString::fromStdString(texteApparence(apparence->apparence())));
    r.setValue(CLE_PROFONDEUR, profondeur->currentIndex() == 1 ? 16 : 8);
    // The folder of the last file rendered, which lancer updates.
    r.setValue(CLE_DOSSIER, dossier_);
}

// --- the request and its texts -----------------------------------------------------------

void DialogueRendu::lireSource() {
    // Without a source callback the last snapshot is kept.
    if (!source_) return;
    // The previous name, to tell a change of entry from an edit of the same entry.
    const std::string avant = actuelle_.nom;
    actuelle_ = source_();
    etiquetteFractale->setText(QString::fromStdString(actuelle_.nom) +
                               (actuelle_.integree ? QString() : QStringLiteral(" (telle qu'elle est maintenant)")));
    // Only the screen item's text follows the screen size. The size fields keep their values until
    // the screen format is chosen again.
    choixFormat->setItemText(0, QStringLiteral("Écran (%1x%2)").arg(actuelle_.largeurEcran).arg(actuelle_.hauteurEcran));
    // Only a change of entry proposes a file name and applies a saved look. Edits to the same
    // entry keep the user's current choices.
    if (actuelle_.nom != avant) {
        proposerFichier();
        // An entry saved with a look is rendered with it.
        if (actuelle_.apparence) {
            apparence->montrer(*actuelle_.apparence);
            // Selecting index 2 emits currentIndexChanged, which enables the look panel and
            // refreshes the texts.
            couleur->setCurrentIndex(2);
        }
    }
}

DemandeRendu DialogueRendu::demande() const {
    DemandeRendu d;
    d.nom = actuelle_.nom;
    d.transfos = actuelle_.transfos;
    d.transfos3D = actuelle_.transfos3D;
    d.angles = actuelle_.angles;
    d.fenetre = actuelle_.vue;
    d.options.largeur = largeur->value();
    d.options.hauteur = hauteur->value();
    d.options.surechantillonnage = surechantillonnage->value();
    // Computed in 64 bits because the total quickly exceeds int, e.g. 1000 × 1920 × 1080 = 2 073
    // 600 000.
    d.options.points = static_cast<std::uint64_t>(pointsParPixel->value()) *
                       static_cast<std::uint64_t>(d.options.largeur) * static_cast<std::uint64_t>(d.options.hauteur);
    d.options.densite = ombrage->currentIndex() == 0;
    d.options.couleurParTransfo = couleur->currentIndex() == 1;
    if (couleur->currentIndex() == 2) d.options.apparence = apparence->apparence();
    d.options.bits = profondeur->currentIndex() == 1 ? 16 : 8;
    // hardware_concurrency may report 0, so at least one thread is asked for.
    d.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return d;
}

std::optional<PlanRendu> DialogueRendu::plan(QString* refus) const {
    DemandeRendu d = demande();
    // A memoirePermise hook, when set, replaces the default memory allowance.
    d.memoire = memoirePermise ? memoirePermise() : memoireParDefaut();
    RefusRendu pourquoi = RefusRendu::Aucun;
    std::string raison;
    std::optional<PlanRendu> p = planifierRendu(d, pourquoi, raison);
    // Checked on top of planifierRendu's own checks. A plan over POINTS_MAX points is dropped with
    // its own reason.
    if (p && static_cast<double>(p->options.points) > POINTS_MAX) {
        raison = "trop de points : " + std::to_string(p->options.points) +
                 ", au plus 1e15 ; réduisez les points par pixel ou la taille";
        p.reset();
    }
    if (!p && refus != nullptr) {
        *refus = QString::fromStdString(raison);
        // The reason is capitalised so it reads as a sentence in the memory label and the status
        // line.
        if (!refus->isEmpty()) (*refus)[0] = refus->at(0).toUpper();
    }
    return p;
}

QStringList DialogueRendu::argumentsLigne() const {
    const QString chemin = fichier->text().trimmed();
    // Maps the built-in library does not have come from the picture
    // itself, which carries them, into another file.
    const QString entree = actuelle_.integree ? QString::fromStdString(actuelle_.nom) : chemin;
    // Because of that, the command writes beside the chosen file with "-2" added, e.g.
    // /x/fougere.png gives /x/fougere-2.png. completeBaseName drops only the last suffix.
    const QString sortie = actuelle_.integree ? chemin : QFileInfo(chemin).path() + QLatin1Char('/') +
                                                             QFileInfo(chemin).completeBaseName() +
                                                             QStringLiteral("-2.png");
    QStringList r{QStringLiteral("quilvane")};
    const std::optional<PlanRendu> p = plan();
    // While the plan is refused, the line is the program name alone.
    if (!p) return r;
    for (const std::string& a : argumentsRendu(demande(), *p, entree.toStdString(), sortie.toStdString()))
        r << QString::fromStdString(a);
    return r;
}

void DialogueRendu::surFormat(int index) {
    // index must be a valid position in formats(). It comes from the combo box or from reprendre's
    // surFormat(0).
    const Format& f = formats()[static_cast<std::size_t>(index)];
    const bool ecran = index == 0;
    // "Libre" (index not 0, width 0) leaves the size fields as they are.
    if (ecran || f.largeur > 0) {
        const QSignalBlocker b1(largeur), b2(hauteur);
        // The screen size may be 0 without a drawing window, so each side is kept at 1 or more.
        largeur->setValue(ecran ? std::max(1, actuelle_.largeurEcran) : f.largeur);
        hauteur->setValue(ecran ? std::max(1, actuelle_.hauteurEcran) : f.hauteur);
    }
    // Needed when called from reprendre rather than from the combo box itself.
    choixFormat->setCurrentIndex(index);
    rafraichir();
}

// A size typed by hand: the format it is, or "Libre".
void DialogueRendu::surTaille() {
    // Starts at "Libre". The loop checks the named formats, skipping the first and the last.
    int index = static_cast<int>(formats().size()) - 1;
    for (std::size_t i = 1; i + 1 < formats().size(); ++i)
        if (formats()[i].largeur == largeur->value() && formats()[i].hauteur == hauteur->value())
            index = static_cast<int>(i);
    // The screen size wins over a named format of the same size, e.g. on a 1920x1080 screen that
    // size shows as "Écran".
    if (largeur->value() == actuelle_.largeurEcran && hauteur->value() == actuelle_.hauteurEcran) index = 0;
    choixFormat->setCurrentIndex(index);
    rafraichir();
}

// The points follow the cells: the same per cell at any supersampling.
void DialogueRendu::surSurechantillonnage(int s) {
    // The spin box already holds the new value, so the previous supersampling comes from
    // surechantillonnageAffiche_.
    const int avant = surechantillonnageAffiche_;
    surechantillonnageAffiche_ = s;
    // For example, 400 points per pixel at s=1 become 1600 at s=2, and going back to 1 restores
    // 400. The result is rounded and clamped to 1 to POINTS_PAR_PIXEL_MAX.
    const double parCellule = static_cast<double>(pointsParPixel->value()) / (avant * avant);
    const QSignalBlocker b(pointsParPixel);
    pointsParPixel->setValue(static_cast<int>(std::clamp(std::llround(parCellule * s * s), 1LL,
                                                         static_cast<long long>(POINTS_PAR_PIXEL_MAX))));
    rafraichir();
}

void DialogueRendu::rafraichir() {
    QString refus;
    const std::optional<PlanRendu> p = plan(&refus);
    const DemandeRendu d = demande();
    // The total is shown even when the plan is refused, so the user sees how many points were
    // asked for.
    etiquetteTotal->setText(QStringLiteral("soit %1 points").arg(compte(pointsDuRendu(d.options))));
    // A refusal replaces the memory figure with its reason, in red.
    if (!p) {
        etiquetteMemoire->setText(refus);
        etiquetteMemoire->setStyleSheet(QStringLiteral("color: #c00000"));
    } else {
        QString texte = QStringLiteral("%1 (%2 fil(s) de calcul ; permise : %3)")
                            .arg(octets(p->bandes.octets))
                            .arg(p->threads)
                            .arg(octets(p->memoire));
        // With more than one band, the memory figure is per band and the whole point count is
        // replayed for each band.
        if (p->bandes.bandes > 1)
            texte += QStringLiteral(" ; par %1 bandes de %2 lignes, chacune rejouant tous les points")
                         .arg(p->bandes.bandes)
                         .arg(p->bandes.lignesParBande);
        etiquetteMemoire->setText(texte);
        etiquetteMemoire->setStyleSheet(QString());
    }
    QStringList ligne;
    // Each argument is quoted on its own, so a path with spaces pastes into a shell as one
    // argument.
    for (const QString& a : argumentsLigne()) ligne << pourShell(a);
    // The same text set again would move its cursor to the end.
    const QString texte = ligne.join(QLatin1Char(' '));
    if (texte != ligneCommande->text()) ligneCommande->setText(texte);
    // The buttons follow the plan just computed: "Rendre" is enabled only while the plan is
    // accepted.
    activer();
}

// --- the file ------------------------------------------------------------------------------

void DialogueRendu::proposerFichier() {
    // Only a name the dialog proposed itself is replaced.
    if (!fichier->text().isEmpty() && fichier->text() != fichierPropose_) return;
    // The name comes from the entry in the current folder. Existing files are skipped by
    // numbering: fougere.png, then fougere-2.png, up to fougere-999.png, which is proposed even if
    // it exists.
    const QString base = QDir(dossier_).filePath(nomDeFichier(actuelle_.nom));
    QString chemin = base + QStringLiteral(".png");
    for (int n = 2; QFileInfo::exists(chemin) && n < 1000; ++n) chemin = base + QStringLiteral("-%1.png").arg(n);
    // Remembered so that the next change of entry may replace this name and no name the user
    // typed.
    fichierPropose_ = chemin;
    fichier->setText(chemin);
}

void DialogueRendu::choisirFichier() {
    // The save dialog starts from the name in the field.
    const QStringList choix = choisirFichiers(ModeDialogue::Exporter, TITRE, fichier->text());
    if (!choix.isEmpty()) fichier->setText(choix.front());
}

// --- the render in the background -----------------------------------------------------------

void DialogueRendu::montrerEtat(const QString& texte, bool erreur) {
    etiquetteEtat->setText(texte);
    etiquetteEtat->setStyleSheet(erreur ? QStringLiteral("color: #c00000") : QString());
}

void DialogueRendu::activer() {
    const bool occupe = enCours();
    // Before the fields go: a field disabled with the focus passes it down
    // the tab chain, and the command line taking it so selects its whole
    // text, scrolled to its end.
    if (occupe) {
        boutonAnnuler->setEnabled(true);
        // The cancel button is enabled first so it can take the focus before the other fields are
        // disabled.
        boutonAnnuler->setFocus();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{choixFormat, largeur, hauteur, pointsParPixel, surechantillonnage,
                                                      ombrage, couleur, profondeur, fichier, boutonChoisir})
        w->setEnabled(!occupe);
    boutonAnnuler->setEnabled(occupe);
    // "Rendre" needs both no render running and an accepted plan.
    boutonRendre->setEnabled(!occupe && plan().has_value());
}

bool DialogueRendu::lancer() {
    // A second launch while the worker runs is refused.
    if (enCours()) return false;
    // A fresh snapshot, so the render uses the entry and view of the moment it starts.
    lireSource();
    rafraichir();
    QString refus;
    const std::optional<PlanRendu> plan = this->plan(&refus);
    if (!plan) {
        montrerEtat(refus + QLatin1Char('.'), true);
        return false;
    }
    const PlanRendu& p = *plan;
    QString chemin = fichier->text().trimmed();
    if (chemin.isEmpty()) {
        montrerEtat(QStringLiteral("Choisissez le fichier à écrire."), true);
        return false;
    }
    // "~/" is expanded here. mid(1) keeps the slash after the home folder.
    if (chemin.startsWith(QStringLiteral("~/"))) chemin = QDir::homePath() + chemin.mid(1);
    // A relative name is taken inside the last folder used.
    if (QFileInfo(chemin).isRelative()) chemin = QDir(dossier_).filePath(chemin);
    // The suffix is added only when missing, in any case: "Image.PNG" is kept as it is.
    if (!chemin.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) chemin += QStringLiteral(".png");
    const QFileInfo cible(chemin);
    if (cible.isDir()) {
        montrerEtat(QStringLiteral("« %1 » est un dossier.").arg(chemin), true);
        return false;
    }
    const QFileInfo dossier(cible.absolutePath());
    if (!dossier.isDir() || !dossier.isWritable()) {
        montrerEtat(QStringLiteral("Impossible d'écrire dans « %1 » : dossier absent ou protégé.").arg(cible.absolutePath()),
                    true);
        return false;
    }
    // When the file exists, refusing the replacement returns with no message.
    if (cible.exists() &&
        signaler(QStringLiteral("« %1 » existe déjà. Le remplacer ?").arg(chemin).toStdString(), TITRE.toStdString(),
                 BoutonsMessage::OkAnnuler) != ReponseMessage::Ok)
        return false;
    // The field shows the resolved path, which is also the one written.
    if (chemin != fichier->text()) fichier->setText(chemin);
    dossier_ = cible.absolutePath();

    // These are reset before the thread starts. The worker writes the counters and outcome, suivre
    // and pourcentEnCours read the counters, and fin reads the outcome after wait.
    annuler_ = false;
    faits_ = 0;
    total_ = p.options.points;
    ecrit_ = false;
    erreur_.clear();
    cheminEnCours_ = chemin;
    debut_ = std::chrono::steady_clock::now();
    // The plan and path are captured by value, so the worker does not read the controls.
    travail_ = QThread::create([this, p, chemin] {
        SuiviComptage suivi;
        // arreter and the destructor stop the render by raising annuler_, which this pointer hands
        // to the render.
        suivi.annuler = &annuler_;
        suivi.progression = [this](std::uint64_t faits, std::uint64_t total) {
            faits_ = faits;
            total_ = total;
        };
        // The command line's own path: the same bytes.
        QString erreur;
        // Each outcome sets ecrit_ or erreur_. Neither set means the render was cancelled.
        switch (rendreEnPng(p, chemin, suivi, erreur)) {
        case ResultatRendu::Ecrit:
            ecrit_ = true;
            break;
        case ResultatRendu::Annule:
            break;
        case ResultatRendu::EchecOuverture:
        case ResultatRendu::EchecEcriture:
            erreur_ = QStringLiteral("Impossible d'écrire « %1 » : %2 ; le fichier qui s'y trouvait n'a pas changé.")
                          .arg(chemin, erreur);
            break;
        case ResultatRendu::ManqueMemoire:
            erreur_ = QStringLiteral("Mémoire insuffisante pour %1x%2 : réduisez la taille ou le suréchantillonnage.")
                          .arg(p.options.largeur)
                          .arg(p.options.hauteur);
            break;
        case ResultatRendu::EchecCalcul:
            erreur_ = QStringLiteral("Calcul impossible : %1.").arg(erreur);
            break;
        }
    });
    // arreter joins and deletes the thread itself through fin, which bumps generation_. A finished
    // signal still pending from that thread then fails the comparison and is ignored.
    const int generation = ++generation_;
    connect(travail_, &QThread::finished, this, [this, generation] {
        if (generation == generation_) fin();
    });
    barre->setValue(0);
    etiquetteReste->setText(QStringLiteral("temps restant : …"));
    montrerEtat(QStringLiteral("Rendu de %1x%2 en cours…").arg(p.options.largeur).arg(p.options.hauteur), false);
    // Started only after the finished connection exists.
    travail_->start();
    // Only the choices of a render actually started are remembered.
    retenir();
    // The hook installed in CommandesImage sets the drawing loop's cederAuRendu flag for the
    // length of the render.
    if (surRenduEnCours) surRenduEnCours(true);
    activer();
    return true;
}

void DialogueRendu::suivre() {
    if (!enCours()) {
        // Idle: follow the entry and the view as they change.
        const SourceRendu avant = actuelle_;
        lireSource();
        // Only a real change of entry, maps (compared bit for bit), angles, view or built-in
        // status rebuilds the texts, so the command line is not rewritten on every tick.
        if (avant.nom != actuelle_.nom || !memesBits(avant.transfos, actuelle_.transfos) ||
            !memesBits(avant.transfos3D, actuelle_.transfos3D) || avant.angles != actuelle_.angles ||
            avant.vue.xmin != actuelle_.vue.xmin || avant.vue.xmax != actuelle_.vue.xmax ||
            avant.vue.ymin != actuelle_.vue.ymin || avant.vue.ymax != actuelle_.vue.ymax ||
            avant.integree != actuelle_.integree)
            rafraichir();
        return;
    }
    const std::uint64_t faits = faits_, total = total_;
    // The fraction is capped at 1, and stays 0 while the total is unknown.
    const double part = total > 0 ? std::min(1.0, static_cast<double>(faits) / static_cast<double>(total)) : 0.0;
    barre->setValue(static_cast<int>(part * 1000));
    const double ecoulees = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut_).count();
    // Once every point is counted, the worker still shades and writes the file.
    if (faits >= total && total > 0)
        etiquetteReste->setText(QStringLiteral("ombrage et écriture…"));
    else if (part > 0 && ecoulees > 0.5)
        etiquetteReste->setText(QStringLiteral("temps restant : %1").arg(duree(ecoulees * (1 - part) / part)));
}

int DialogueRendu::pourcentEnCours() const {
    const std::uint64_t faits = faits_, total = total_;
    if (total == 0) return 0;
    // For example, 50 of 200 gives 25. The result is capped at 100 and is 0 while the total is 0.
    return static_cast<int>(std::min<std::uint64_t>(100, faits * 100 / total));
}

void DialogueRendu::arreter() {
    if (!enCours()) return;
    // The flag is raised before fin waits, so the wait lasts until the render notices the flag.
    annuler_ = true;
    fin();
}

void DialogueRendu::fin() {
    // fin may be reached from arreter and again from the finished signal. The null check makes the
    // second call do nothing.
    if (travail_ == nullptr) return;
    travail_->wait();
    delete travail_;
    travail_ = nullptr;
    ++generation_;
    const double ecoulees = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut_).count();
    QString message;
    // A written file wins, then an error message. Neither means a cancellation.
    if (ecrit_) {
        barre->setValue(barre->maximum());
        message = QStringLiteral("Écrit : « %1 » (%2x%3) en %4.")
                      .arg(cheminEnCours_)
                      .arg(largeur->value())
                      .arg(hauteur->value())
                      .arg(duree(ecoulees));
        montrerEtat(message, false);
    } else if (!erreur_.isEmpty()) {
        message = erreur_;
        montrerEtat(message, true);
    } else {
        barre->setValue(0);
        message = QStringLiteral("Annulé : « %1 » n'a pas été écrit.").arg(cheminEnCours_);
        montrerEtat(message, false);
    }
    etiquetteReste->clear();
    if (surRenduEnCours) surRenduEnCours(false);
    activer();
    // Focus goes back to "Rendre" now that the fields are enabled again.
    boutonRendre->setFocus();
    // termine tells any listener whether the file was written, along with the message shown.
    emit termine(ecrit_, message);
}
