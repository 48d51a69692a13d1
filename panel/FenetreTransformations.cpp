/*
 * Shows the current fractal's maps in a table and turns each typed number or button press into a
 * step pushed on the undo history. A timer, started when the window is shown, calls rafraichir. It
 * reads the engine through traceurEdition and refills the rows only when the entry's identifier or
 * the maps' bits change. It also moves the highlight to the map being edited and feeds the maps to
 * analyse_ for factors, determinants and the dimension. Each button refreshes first so that the
 * selected row and idAffiche_ match the engine, pushes its step built from the engine's maps,
 * refreshes again and then places the current row.
 */
#include "panel/FenetreTransformations.h"

#include <cstring>

#include <QBrush>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analyse/EditionIFS.h"
#include "engine/TraceurIFS.h"
#include "panel/EtapesEdition.h"
#include "panel/HistoriqueEdition.h"
#include "panel/TfrmQuilvane.h"

namespace {
// The current entry's maps (defined below).
std::vector<Transfo> actuelles();

// Background of the row being edited with the handles; ROUGE colours a contraction factor of 1 or
// more.
const QColor FOND_EDITEE(255, 236, 150);
const QColor ROUGE(190, 0, 0);

// nombre gives the exact text that cells store and the editor shows; lecture rounds to 6
// significant digits, so 0.3333333333 is read as 0.333333.
QString nombre(double v) { return QString::fromStdString(texteExact(v)); }
QString lecture(double v) { return QString::number(v, 'g', 6); }

// The current entry's identifier, or 0 without an engine.
std::uint64_t idCourant(const TraceurIFS& t) {
    const FractalesCollection& f = t.fractales;
    return f.identifiantCourant();
}

// The cells hold each number's exact text (what the editor shows and what
// is read back); they display it rounded to 6 significant digits.
class DelegueArrondi : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the displayed text changes: the item keeps the exact string, so the editor opens on it
    // and saisie reads it back. Empty text, or text that lireNombre rejects, falls back to Qt's
    // default display.
    QString displayText(const QVariant& valeur, const QLocale& langue) const override {
        double v = 0.0;
        const QString texte = valeur.toString();
        if (!texte.isEmpty() && lireNombre(texte.toStdString(), v)) return lecture(v);
        return QStyledItemDelegate::displayText(valeur, langue);
    }
};

// The table says whether a field is being typed in.
class TableTransfos : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // state() is protected in QAbstractItemView; this makes it visible so rafraichir can hold off
    // refilling while an editor is open. rafraichir relies on the constructor having created the
    // table as a TableTransfos.
    bool enEdition() const { return state() == QAbstractItemView::EditingState; }
};

}  // namespace

// --- construction ------------------------------------------------------------------

FenetreTransformations::FenetreTransformations(HistoriqueEdition& historique, QWidget* parent)
    : QWidget(parent, Qt::Tool), historique_(historique) {
    setObjectName(QStringLiteral("fenetreTransformations"));
    setWindowTitle(QStringLiteral("Transformations"));

    // a .. p, then the factor and the determinant
    table = new TableTransfos(0, NB_COEFFICIENTS + 2, this);
    table->setObjectName(QStringLiteral("tableTransformations"));
    QStringList titres;
    // One column per coefficient name, then the two read-only columns that montrerAnalyse fills.
    for (const char* n : NOMS_COEFFICIENTS) titres << QString::fromLatin1(n);
    titres << QStringLiteral("facteur") << QStringLiteral("dét.");
    table->setHorizontalHeaderLabels(titres);
    // Every number whole: columns as wide as their widest number, the table
    // scrolling sideways when they do not fit.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    table->setItemDelegate(new DelegueArrondi(table));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on a double-click, the edit key or any typed key, so typing over a selected
    // cell replaces its number.
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // Kept so rafraichir can restore these triggers after a 3D entry has set NoEditTriggers.
    declencheurs_ = table->editTriggers();

    // Each button gets an object name, so it can be looked up with findChild.
    auto bouton = [this](const char* texte, const char* nom) {
        auto* b = new QPushButton(QString::fromUtf8(texte), this);
        b->setObjectName(QString::fromLatin1(nom));
        return b;
    };
    boutonAjouter = bouton("Ajouter", "boutonAjouter");
    boutonAjouter->setToolTip(QStringLiteral("Ajoute une copie réduite de la transformation choisie"));
    boutonSupprimer = bouton("Supprimer", "boutonSupprimer");
    boutonMonter = bouton("Monter", "boutonMonter");
    boutonDescendre = bouton("Descendre", "boutonDescendre");
    boutonNormaliser = bouton("Normaliser les poids", "boutonNormaliser");
    boutonNormaliser->setToolTip(QStringLiteral("Ramène la somme des poids p à 1"));

    etiquetteFacteur = new QLabel(this);
    // Hidden until montrerAnalyse shows it; that method swaps its text between the contraction
    // warning and the no-positive-weight warning.
    etiquetteAvertissement = new QLabel(QStringLiteral("ne contracte plus : l'attracteur n'existe pas"), this);
    etiquetteAvertissement->setObjectName(QStringLiteral("avertissement"));
    etiquetteAvertissement->setStyleSheet(QStringLiteral("color: #be0000; font-weight: bold;"));
    etiquetteAvertissement->hide();
    etiquetteDimension = new QLabel(this);
    // Long readouts wrap rather than widen the window past small screens.
    etiquetteFacteur->setWordWrap(true);
    etiquetteAvertissement->setWordWrap(true);
    etiquetteDimension->setWordWrap(true);
    etiquetteErreur = new QLabel(this);
    etiquetteErreur->setObjectName(QStringLiteral("erreur"));
    etiquetteErreur->setStyleSheet(QStringLiteral("color: #be0000;"));
    etiquetteErreur->setWordWrap(true);

    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {boutonAjouter, boutonSupprimer, boutonMonter, boutonDescendre}) boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(boutonNormaliser);
    // Everything in a scrolled area: on a small screen, or at a large
    // scale factor, every column and button can still be reached.
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("contenuTransformations"));
    auto* colonne = new QVBoxLayout(contenu);
    colonne->addWidget(table, 1);
    colonne->addLayout(boutons);
    colonne->addWidget(etiquetteFacteur);
    colonne->addWidget(etiquetteAvertissement);
    colonne->addWidget(etiquetteDimension);
    colonne->addWidget(etiquetteErreur);
    // Four header heights, so a few rows stay visible when the scrolled area is small.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() * 4);
    auto* defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("defilementTransformations"));
    defilement->setFrameShape(QFrame::NoFrame);
    // The content follows the area's size and only scrolls once the area is smaller than the
    // content's minimum.
    defilement->setWidgetResizable(true);
    defilement->setWidget(contenu);
    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->addWidget(defilement);
    resize(760, 340);

    // Only the user's typing reaches saisie, because every place that writes cell text blocks the
    // table's signals.
    connect(table, &QTableWidget::itemChanged, this, &FenetreTransformations::saisie);
    // The buttons' enabled state follows every row change. surChoixLigne is called only for a real
    // new row: while suivreSelection moves the row, suivi_ is true and the call is skipped. A row
    // of -1, as when the table is emptied, is skipped too.
    connect(table, &QTableWidget::currentCellChanged, this, [this](int ligne, int, int precedente) {
        activerBoutons();
        if (!suivi_ && ligne >= 0 && ligne != precedente && surChoixLigne) surChoixLigne(ligne);
    });
    connect(boutonAjouter, &QPushButton::clicked, this, &FenetreTransformations::ajouter);
    connect(boutonSupprimer, &QPushButton::clicked, this, &FenetreTransformations::supprimer);
    connect(boutonMonter, &QPushButton::clicked, this, [this] { deplacer(-1); });
    connect(boutonDescendre, &QPushButton::clicked, this, [this] { deplacer(1); });
    connect(boutonNormaliser, &QPushButton::clicked, this, &FenetreTransformations::normaliser);

    // 100 ms, so the engine is read ten times a second.
    minuterie_.setInterval(PERIODE_MS);
    connect(&minuterie_, &QTimer::timeout, this, &FenetreTransformations::rafraichir);
}

void FenetreTransformations::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Refreshes at once, so a newly shown window does not wait for the first tick; hideEvent stops
    // the timer, so a hidden window never reads the engine.
    rafraichir();
    minuterie_.start();
}

void FenetreTransformations::hideEvent(QHideEvent* e) {
    minuterie_.stop();
    QWidget::hideEvent(e);
}

// --- the timer's refresh -----------------------------------------------------------------

void FenetreTransformations::rafraichir() {
    TraceurIFS* t = traceurEdition();
    // Without an engine or a fractal, the table keeps whatever it last showed.
    if (t == nullptr || t->fractales.nbFractales <= 0) return;
    const std::vector<Transfo>& transfos = t->ifsCourant().transfos;
    const std::uint64_t id = idCourant(*t);
    // True before the first display, after the entry changes, and after saisie clears affiche_ to
    // force a refill.
    const bool autreFractale = !affiche_ || id != idAffiche_;
    // A 3D entry: its rows are shown (the maps' x, y parts) but not edited,
    // and the readout is of its maps of space.
    const bool espace = t->ifsCourant().est3D();
    // Edit triggers, the Normaliser button and the 3D notice are reset only when the entry or its
    // kind changes, not on every tick.
    if (autreFractale || espace != espace_) {
        espace_ = espace;
        table->setEditTriggers(espace ? QAbstractItemView::NoEditTriggers : declencheurs_);
        boutonNormaliser->setEnabled(!espace);
        etiquetteErreur->setText(espace ? QString::fromUtf8(kReserveAuPlan) : QString());
    }
    // A field being typed in is left alone; the rows catch up once it is left.
    if ((autreFractale || !memesBits(transfos, transfosAffichees_)) &&
        !static_cast<TableTransfos*>(table)->enEdition()) {
        // A new planar entry clears the old message; a 3D entry keeps the kReserveAuPlan notice
        // set just above.
        if (autreFractale && !espace) etiquetteErreur->clear();
        remplir(transfos);
        idAffiche_ = id;
        affiche_ = true;
    }
    // The row of the map the handles edit, or -1 when design mode is off or numTransfo is outside
    // 0 .. nb-1.
    const int edite = t->modeEdition && t->numTransfo >= 0 && t->numTransfo < t->ifsCourant().nb
                          ? t->numTransfo
                          : -1;
    // After remplir, ligneEditee_ is -2, and edite is never below -1, so a refill always redraws
    // the highlight.
    if (edite != ligneEditee_) surligner(edite);

    // While the maps change at every tick (a drag), box counting would start
    // over each time and never get anywhere: it runs once they hold still.
    const bool change = espace ? analyse_.observer(t->ifsCourant().transfos3D) : analyse_.observer(transfos);
    // Only while the maps hold still does box counting get its 2000 µs budget on this tick.
    if (!change) analyse_.affiner(BUDGET_DIMENSION);
    montrerAnalyse();
}

void FenetreTransformations::remplir(const std::vector<Transfo>& transfos) {
    // Without the blocker, each setText would reach saisie as if it had been typed.
    const QSignalBlocker bloque(table);
    const int n = static_cast<int>(transfos.size());
    // Taken before setRowCount, which may drop the current row.
    const int courante = table->currentRow();
    table->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        Transfo m = transfos[static_cast<std::size_t>(i)];
        // Rows are numbered from 0, the same index that saisie's error message and the steps use.
        table->setVerticalHeaderItem(i, new QTableWidgetItem(QString::number(i)));
        for (int c = 0; c < NB_COEFFICIENTS + 2; ++c) {
            QTableWidgetItem* item = table->item(i, c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                // The factor and determinant cells lack ItemIsEditable. Items are made once and
                // then reused, so later refills only change text.
                if (c >= NB_COEFFICIENTS) item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                table->setItem(i, c, item);
            }
            // Only coefficient columns are written here; the last two columns are written by
            // montrerAnalyse.
            if (c < NB_COEFFICIENTS) {
                const QString exact = nombre(coefficient(m, c));
                item->setText(exact);
                item->setToolTip(exact);
            }
        }
    }
    // Kept for the bitwise comparison in rafraichir that decides whether the rows must be
    // refilled.
    transfosAffichees_ = transfos;
    // When rows were removed under the current one, the last row becomes current: current row 4
    // with 3 rows left moves to row 2.
    if (courante >= n) table->setCurrentCell(n - 1, 0);
    // Marks a refill, so surligner redraws the highlight without taking over the user's selection.
    ligneEditee_ = -2;  // the rows are new: highlight again
    activerBoutons();
}

void FenetreTransformations::surligner(int ligne) {
    const QSignalBlocker bloque(table);
    for (int i = 0; i < table->rowCount(); ++i) {
        for (int c = 0; c < table->columnCount(); ++c) {
            QTableWidgetItem* item = table->item(i, c);
            if (item == nullptr) continue;
            // Every cell is restyled, so the previously edited row loses its yellow background and
            // bold font.
            item->setBackground(i == ligne ? QBrush(FOND_EDITEE) : QBrush());
            QFont police = item->font();
            police.setBold(i == ligne);
            item->setFont(police);
        }
    }
    // The selection follows the map the handles edit.
    if (ligne >= 0 && ligne != ligneEditee_ && ligneEditee_ != -2)
        table->setCurrentCell(ligne, std::max(0, table->currentColumn()));
    ligneEditee_ = ligne;
}

void FenetreTransformations::montrerAnalyse() {
    const QSignalBlocker bloque(table);
    const auto& facteurs = analyse_.facteurs();
    const auto& dets = analyse_.determinants();
    // Bounded by both the row count and the analysis size, so neither is read past its end when
    // they differ.
    for (int i = 0; i < table->rowCount() && i < static_cast<int>(facteurs.size()); ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (QTableWidgetItem* f = table->item(i, NB_COEFFICIENTS)) {
            f->setText(lecture(facteurs[k]));
            // A factor of 1 or more is drawn in red, because that map does not contract.
            f->setForeground(facteurs[k] < 1.0 ? QBrush() : QBrush(ROUGE));
        }
        if (QTableWidgetItem* d = table->item(i, NB_COEFFICIENTS + 1)) d->setText(lecture(dets[k]));
    }
    etiquetteFacteur->setText(QStringLiteral("Facteur de contraction maximal s = %1").arg(lecture(analyse_.facteurMax())));
    // With no positive weight the chaos game draws one point: said as a
    // map set that does not contract is.
    bool poidsPositif = false;
    // The weights are read from the engine's maps, not from the rows shown.
    for (const Transfo& m : actuelles()) poidsPositif = poidsPositif || m.p > 0;
    // An empty table gives no weight warning; otherwise the contraction warning is shown only when
    // analyse_.contracte() is false.
    if (!poidsPositif && table->rowCount() > 0) {
        etiquetteAvertissement->setText(
            QStringLiteral("aucun poids positif : un seul point est tracé (« Normaliser » rend des poids égaux)"));
        etiquetteAvertissement->setVisible(true);
    } else {
        etiquetteAvertissement->setText(QStringLiteral("ne contracte plus : l'attracteur n'existe pas"));
        etiquetteAvertissement->setVisible(!analyse_.contracte());
    }
    const EstimationDimension e = analyse_.dimension();
    switch (e.methode) {
    case EstimationDimension::Methode::Similitude:
        etiquetteDimension->setText(
            QStringLiteral("Dimension de similitude : %1 (exacte si les images ne se recouvrent pas)")
                .arg(lecture(e.valeur)));
        break;
    case EstimationDimension::Methode::Boites:
        // Box counting shows its estimate and uncertainty to 3 decimals.
        etiquetteDimension->setText(QStringLiteral("Dimension (comptage de boîtes) : %1 ± %2")
                                        .arg(QString::number(e.valeur, 'f', 3))
                                        .arg(QString::number(e.incertitude, 'f', 3)));
        break;
    case EstimationDimension::Methode::Aucune:
        // With no estimate yet: "in progress" while the maps contract, a dash when they do not.
        etiquetteDimension->setText(analyse_.contracte()
                                        ? QStringLiteral("Dimension (comptage de boîtes) : en cours…")
                                        : QStringLiteral("Dimension : —"));
        break;
    }
}

// A 3D entry disables all four buttons. Supprimer needs two rows, so one map always remains.
// Monter needs a row above, Descendre a row below, and Ajouter a row to copy.
void FenetreTransformations::activerBoutons() {
    const int n = table->rowCount();
    const int i = ligneSelectionnee();
    boutonSupprimer->setEnabled(!espace_ && n > 1);
    boutonMonter->setEnabled(!espace_ && i > 0);
    boutonDescendre->setEnabled(!espace_ && i >= 0 && i + 1 < n);
    boutonAjouter->setEnabled(!espace_ && n > 0);
}

void FenetreTransformations::suivreSelection(int i) {
    // Rows out of range, or the row already current, are ignored.
    if (i < 0 || i >= table->rowCount() || i == table->currentRow()) return;
    // suivi_ is true only during setCurrentCell and is restored on return, so the
    // currentCellChanged handler skips surChoixLigne.
    const QScopedValueRollback<bool> garde(suivi_, true);
    table->setCurrentCell(i, std::max(0, table->currentColumn()));
}

QSize FenetreTransformations::tailleDansEcran(const QRect& disponible) const {
    // The table's columns as they need to be, plus the frame's share.
    int largeur = table->verticalHeader()->width() + 2 * table->frameWidth() + 40;
    for (int c = 0; c < table->columnCount(); ++c) largeur += table->horizontalHeader()->sectionSize(c);
    const QSize voulue(std::max(largeur, 520), std::max(sizeHint().height(), 340));
    // Room left for the window manager's frame, and on a small screen at
    // most half its height: the rest scrolls, and the picture stays seen.
    const int h = disponible.height();
    // On a 1366 x 768 area, h is under 900, so the height is at most max(160, 384) = 384 and the
    // width at most 1350. At a height of 1080, the height is at most 1032.
    const QSize place(disponible.width() - 16, h >= 900 ? h - 48 : std::max(160, h / 2));
    return voulue.boundedTo(place);
}

int FenetreTransformations::ligneSelectionnee() const {
    const int n = table->rowCount();
    if (n == 0) return -1;
    const int i = table->currentRow();
    if (i >= 0 && i < n) return i;
    // With no valid current row: the edited row if it is in range, otherwise row 0. An empty table
    // gives -1.
    return ligneEditee_ >= 0 && ligneEditee_ < n ? ligneEditee_ : 0;
}

// --- numeric edits ---------------------------------------------------------------------------

void FenetreTransformations::saisie(QTableWidgetItem* item) {
    const int ligne = item->row(), colonne = item->column();
    // Edits to the factor and determinant columns, or to rows past the maps shown, are not taken.
    if (colonne >= NB_COEFFICIENTS || ligne >= static_cast<int>(transfosAffichees_.size())) return;
    TraceurIFS* t = traceurEdition();
    // Typed into rows of a fractal that is no longer current: dropped.
    if (t == nullptr || idCourant(*t) != idAffiche_) {
        // Clearing affiche_ makes the next refresh refill the rows, which replaces the typed text.
        affiche_ = false;
        return;
    }
    // The step starts from the engine's maps, not the rows shown: a drag
    // may have changed them since the last refresh.
    const std::vector<Transfo> avant = t->ifsCourant().transfos;
    // The engine may now hold fewer maps than the row that was typed into.
    if (ligne >= static_cast<int>(avant.size())) return;
    Transfo m = avant[static_cast<std::size_t>(ligne)];
    const double ancien = coefficient(m, colonne);
    double v = 0.0;
    if (!lireNombre(item->text().toStdString(), v)) {
        etiquetteErreur->setText(
            QStringLiteral("« %1 » n'est pas un nombre fini : %2 de la transformation %3 garde sa valeur %4.")
                .arg(item->text(), QString::fromLatin1(NOMS_COEFFICIENTS[colonne]))
                .arg(ligne)
                .arg(nombre(ancien)));
        // Restores the previous exact text with signals blocked, so setText does not call saisie
        // again.
        const QSignalBlocker bloque(table);
        item->setText(nombre(ancien));
        return;
    }
    etiquetteErreur->clear();
    // Values are compared bit for bit: typing "0,5" over 0.5 pushes no step and only rewrites the
    // text, while -0 over 0 does push one.
    if (std::memcmp(&v, &ancien, sizeof v) == 0) {
        const QSignalBlocker bloque(table);
        item->setText(nombre(v));  // "0,5" shows as 0.5 again
        item->setToolTip(nombre(v));
        return;
    }
    // The step carries the entry shown, the engine's maps before the edit, the cell and the new
    // value; rafraichir then shows the result without waiting for the timer.
    historique_.pousser(new EtapeSaisie(idAffiche_, avant, ligne, colonne, v));
    rafraichir();
}

// --- the buttons -------------------------------------------------------------------------------

namespace {
int numTransfo() {
    const TraceurIFS* t = traceurEdition();
    // 0 when there is no engine.
    return t != nullptr ? t->numTransfo : 0;
}
// The current entry's maps as the engine has them now.
std::vector<Transfo> actuelles() {
    TraceurIFS* t = traceurEdition();
    // An empty list when there is no engine; each call returns the maps as they are at that
    // moment.
    return t != nullptr ? t->ifsCourant().transfos : std::vector<Transfo>{};
}
}  // namespace

void FenetreTransformations::ajouter() {
    // Refreshing first brings idAffiche_, the rows and ligneSelectionnee in line with the engine
    // before the step is built.
    rafraichir();
    const int i = ligneSelectionnee();
    if (i < 0) return;
    // Shrunk about the image of the window's middle, near the attractor.
    const TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    const Fenetre& w = t->fractales.fenetreCourante();
    // The middle of the current window: x from -2 to 1 gives -0.5.
    const PointPlan centre(0.5 * w.xmin + 0.5 * w.xmax, 0.5 * w.ymin + 0.5 * w.ymax);
    historique_.pousser(new EtapeAjout(idAffiche_, actuelles(), i, centre, numTransfo()));
    rafraichir();
    table->setCurrentCell(table->rowCount() - 1, std::max(0, table->currentColumn()));
}

void FenetreTransformations::supprimer() {
    rafraichir();
    const int i = ligneSelectionnee();
    if (i < 0) return;
    // Checked against the engine, not the rows shown; with one map left, only a message is shown.
    if (actuelles().size() <= 1) {
        etiquetteErreur->setText(QStringLiteral("Une fractale garde au moins une transformation."));
        return;
    }
    historique_.pousser(new EtapeSuppression(idAffiche_, actuelles(), i, numTransfo()));
    rafraichir();
    // Keeps the same index, or the last row when the removed row was last: removing row 2 of 3
    // leaves row 1 current.
    table->setCurrentCell(std::min(i, table->rowCount() - 1), std::max(0, table->currentColumn()));
}

void FenetreTransformations::deplacer(int sens) {
    rafraichir();
    const int i = ligneSelectionnee();
    const int j = i + sens;
    // No step when the move would leave the list, as with Descendre on the last row.
    if (i < 0 || j < 0 || j >= static_cast<int>(actuelles().size())) return;
    historique_.pousser(new EtapeDeplacement(idAffiche_, actuelles(), i, sens, numTransfo()));
    rafraichir();
    table->setCurrentCell(j, std::max(0, table->currentColumn()));
}

void FenetreTransformations::normaliser() {
    rafraichir();
    // An empty list pushes no step.
    if (actuelles().empty()) return;
    historique_.pousser(new EtapeNormalisation(idAffiche_, actuelles()));
    rafraichir();
}
