/*
 * A tool window that lists the library held by the editing tracer through ModeleBibliotheque, with
 * a search filter, and turns rename, duplicate, delete and creation into HistoriqueEdition steps.
 * recharger copies the tracer's collection into the model and restores the selection, which is
 * remembered by identifier in idsChoisis_. demanderVignettes sends the rows in view that lack a
 * picture to an AtelierVignettes pool, whose results come back through a queued call to livrer.
 * Two single-shot timers gather bursts: demandeVignettes_ for scrolls, resizes and searches, and
 * rechargement_ for the document's changes. The pool exists only while the window is shown.
 */
#include "panel/FenetreBibliotheque.h"

#include <algorithm>
#include <set>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "document/NomsFractales.h"
#include "engine/TraceurIFS.h"
#include "exploration/Exploration.h"
#include "panel/CommandesFichier.h"
#include "panel/DocumentCourant.h"
#include "panel/EtapesEdition.h"
#include "panel/HistoriqueEdition.h"
#include "panel/ModeleBibliotheque.h"
#include "panel/Renommage.h"
#include "panel/TfrmQuilvane.h"
#include "vignettes/AtelierVignettes.h"

// --- construction ----------------------------------------------------------------------

FenetreBibliotheque::FenetreBibliotheque(HistoriqueEdition& historique, TfrmQuilvane& panneau)
    : QWidget(&panneau, Qt::Tool), historique_(historique), panneau_(panneau) {
    setObjectName(QStringLiteral("fenetreBibliotheque"));
    setWindowTitle(QStringLiteral("Bibliothèque"));

    recherche = new QLineEdit(this);
    recherche->setObjectName(QStringLiteral("recherche"));
    recherche->setPlaceholderText(QStringLiteral("Rechercher un nom (majuscules et accents ignorés)"));
    recherche->setToolTip(QStringLiteral("Entrée affiche la fractale trouvée ; « hasard N », que nulle fractale "
                                         "ne porte, tire celle de la graine N"));
    recherche->setClearButtonEnabled(true);
    compte = new QLabel(this);

    modele = new ModeleBibliotheque(this);
    liste = new QTableView(this);
    liste->setObjectName(QStringLiteral("liste"));
    liste->setModel(modele);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Icons take the thumbnail's exact size, so a delivered picture fills its cell.
    liste->setIconSize(QSize(ModeleBibliotheque::LARGEUR_VIGNETTE, ModeleBibliotheque::HAUTEUR_VIGNETTE));
    liste->setWordWrap(false);
    liste->setAlternatingRowColors(true);
    liste->verticalHeader()->hide();
    // Fixed row heights: ten thousand rows are laid out without being measured.
    liste->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is one thumbnail tall plus a margin of 6 pixels.
    liste->verticalHeader()->setDefaultSectionSize(ModeleBibliotheque::HAUTEUR_VIGNETTE + 6);
    QHeaderView* h = liste->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setStretchLastSection(true);
    liste->setColumnWidth(ModeleBibliotheque::Nom, 260);
    liste->setColumnWidth(ModeleBibliotheque::Fichier, 140);
    liste->setColumnWidth(ModeleBibliotheque::Transformations, 60);
    // The list is filtered for its resizes, which change the rows in view, and the search field
    // for the arrow keys it passes on.
    liste->installEventFilter(this);
    recherche->installEventFilter(this);

    boutonAfficher = new QPushButton(QStringLiteral("Afficher"), this);
    boutonRenommer = new QPushButton(QStringLiteral("Renommer…"), this);
    boutonDupliquer = new QPushButton(QStringLiteral("Dupliquer"), this);
    boutonSupprimer = new QPushButton(QStringLiteral("Supprimer"), this);
    boutonEnregistrer = new QPushButton(QStringLiteral("Enregistrer la sélection sous…"), this);

    auto* haut = new QHBoxLayout;
    haut->addWidget(recherche, 1);
    haut->addWidget(compte);
    // Two rows of buttons: in one, they would be wider than a small screen
    // at a scale of 2 (512 pixels).
    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {boutonAfficher, boutonRenommer, boutonDupliquer, boutonSupprimer}) bas->addWidget(b);
    bas->addStretch(1);
    auto* bas2 = new QHBoxLayout;
    bas2->addStretch(1);
    bas2->addWidget(boutonEnregistrer);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut);
    tout->addWidget(liste, 1);
    tout->addLayout(bas);
    tout->addLayout(bas2);
    resize(720, 520);

    connect(recherche, &QLineEdit::textChanged, this, [this](const QString& t) {
        modele->filtrer(t);
        // A new search lists what matches, no entry kept from before.
        idsChoisis_.clear();
        // Selecting the first match lets Enter or Afficher show it at once; the selection change
        // then records that entry's identifier.
        if (modele->rowCount() > 0) liste->selectRow(0);
        montrerCompte();
        // The filtered rows need their own thumbnails; the timer folds this request in with any
        // scroll that follows.
        demandeVignettes_.start();
    });
    // Enter in the search field, activation in the list (double-click or Enter) and the Afficher
    // button all lead to the same choice of entry.
    connect(recherche, &QLineEdit::returnPressed, this, &FenetreBibliotheque::afficherEntree);
    connect(liste, &QAbstractItemView::activated, this, &FenetreBibliotheque::afficherEntree);
    connect(boutonAfficher, &QPushButton::clicked, this, &FenetreBibliotheque::afficherEntree);
    connect(boutonRenommer, &QPushButton::clicked, this, &FenetreBibliotheque::renommer);
    connect(boutonDupliquer, &QPushButton::clicked, this, &FenetreBibliotheque::dupliquer);
    connect(boutonSupprimer, &QPushButton::clicked, this, &FenetreBibliotheque::supprimer);
    connect(boutonEnregistrer, &QPushButton::clicked, this, &FenetreBibliotheque::enregistrerSelection);
    connect(liste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FenetreBibliotheque::activerBoutons);
    // By identifier: a change of the library moves the indices.
    connect(liste->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        idsChoisis_.clear();
        // Without an editing tracer nothing is recorded, and an index past the identifier table is
        // skipped rather than read.
        if (const TraceurIFS* t = traceurEdition())
            for (int i : selection())
                if (static_cast<std::size_t>(i) < t->fractales.identifiants.size())
                    idsChoisis_.push_back(t->fractales.identifiants[static_cast<std::size_t>(i)]);
    });

    // Each start restarts the 40 ms wait, so a burst of scroll steps within it yields a single
    // request.
    demandeVignettes_.setSingleShot(true);
    demandeVignettes_.setInterval(40);
    connect(&demandeVignettes_, &QTimer::timeout, this, &FenetreBibliotheque::demanderVignettes);
    // qOverload<> picks the argument-free start(); the scroll value itself is dropped.
    connect(liste->verticalScrollBar(), &QScrollBar::valueChanged, &demandeVignettes_,
            qOverload<>(&QTimer::start));
    rechargement_.setSingleShot(true);
    // A zero interval fires once control returns to the event loop, so several changes in one pass
    // reload once.
    rechargement_.setInterval(0);
    connect(&rechargement_, &QTimer::timeout, this, &FenetreBibliotheque::recharger);
    // With no DocumentCourant for the panel, the list is refreshed only on show and after its own
    // searches.
    if (DocumentCourant* d = DocumentCourant::du(&panneau))
        connect(d, &DocumentCourant::changement, &rechargement_, qOverload<>(&QTimer::start));
    recharger();
}

FenetreBibliotheque::~FenetreBibliotheque() {
    // The workers stop before anything they deliver to is gone.
    atelier_.reset();
}

// --- following the library ---------------------------------------------------------------

void FenetreBibliotheque::recharger() {
    // A null tracer hands the model a null collection.
    const TraceurIFS* t = traceurEdition();
    // The selection and the row in view survive, by entry.
    const std::vector<int> avant = selection();
    // The selected entries stay listed: one renamed out of the search does
    // not vanish under the user's eyes.
    modele->recharger(t != nullptr ? &t->fractales : nullptr, idsChoisis_);
    if (t != nullptr) {
        // The current entry's row, or a negative value when the search does not list it.
        const int courante = modele->ligne(t->fractales.numFractale);
        QItemSelection s;
        // Each entry selected before is looked up again by index; one no longer listed is left
        // out.
        for (int i : avant)
            if (int l = modele->ligne(i); l >= 0) s.select(modele->index(l, 0), modele->index(l, ModeleBibliotheque::NbColonnes - 1));
        // With nothing of the old selection listed, the current entry is selected instead.
        if (s.isEmpty() && courante >= 0)
            s.select(modele->index(courante, 0), modele->index(courante, ModeleBibliotheque::NbColonnes - 1));
        // ClearAndSelect replaces the whole selection, and the selection-change handler records
        // the identifiers again.
        liste->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
        if (!s.isEmpty()) {
            // NoUpdate moves the current index without touching the selection just set, then the
            // first selected row is scrolled into view.
            liste->selectionModel()->setCurrentIndex(s.indexes().front(), QItemSelectionModel::NoUpdate);
            liste->scrollTo(s.indexes().front());
        }
    }
    montrerCompte();
    activerBoutons();
    demandeVignettes_.start();
}

std::vector<int> FenetreBibliotheque::selection() const {
    // A std::set drops duplicates and sorts; for example rows 3 and 1 holding entries 12 and 5
    // give {5, 12}. Rows whose index is negative are left out.
    std::set<int> r;
    for (const QModelIndex& i : liste->selectionModel()->selectedRows())
        if (int k = modele->indice(i.row()); k >= 0) r.insert(k);
    return {r.begin(), r.end()};
}

void FenetreBibliotheque::montrerCompte() {
    const TraceurIFS* t = traceurEdition();
    const int total = t != nullptr ? t->fractales.nbFractales : 0;
    const int n = modele->rowCount();
    // With every entry listed the label reads "10000 fractales"; with 37 matches out of 10000 it
    // reads "37 sur 10000".
    compte->setText(n == total ? QStringLiteral("%1 fractales").arg(total)
                               : QStringLiteral("%1 sur %2").arg(n).arg(total));
}

void FenetreBibliotheque::activerBoutons() {
    const std::size_t n = selection().size();
    // With no selection Afficher stays usable while rows are listed, because afficherEntree then
    // falls back to the first one.
    boutonAfficher->setEnabled(n == 1 || (n == 0 && modele->rowCount() > 0));
    boutonRenommer->setEnabled(n == 1);
    boutonDupliquer->setEnabled(n == 1);
    const TraceurIFS* t = traceurEdition();
    // Supprimer is refused when the selection covers every entry, so at least one entry remains.
    boutonSupprimer->setEnabled(n > 0 && t != nullptr && static_cast<int>(n) < t->fractales.nbFractales);
    boutonEnregistrer->setEnabled(n > 0);
}

void FenetreBibliotheque::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Pictures are drawn only while someone can see them.
    if (!atelier_) {
        // The callback runs on a worker thread; the guarded pointer lets the queued call check
        // that the window still exists before delivering.
        QPointer<FenetreBibliotheque> moi(this);
        atelier_ = std::make_unique<AtelierVignettes>(
            AtelierVignettes::threadsConseilles(), ModeleBibliotheque::LARGEUR_VIGNETTE,
            ModeleBibliotheque::HAUTEUR_VIGNETTE, [moi](Vignette v) {
                // To the main thread, where the list lives.
                QMetaObject::invokeMethod(moi, [moi, v = std::move(v)]() mutable {
                    if (moi) moi->livrer(std::move(v));
                }, Qt::QueuedConnection);
            });
    }
    // Reloads now that the pool exists, which also asks for the rows in view.
    recharger();
}

void FenetreBibliotheque::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Dropping the pool stops the drawing; demanderVignettes returns early until the next show.
    atelier_.reset();
}

bool FenetreBibliotheque::eventFilter(QObject* objet, QEvent* e) {
    // A resize changes which rows are visible, so thumbnails are asked for again.
    if (e->type() == QEvent::Resize && objet == liste) demandeVignettes_.start();
    // From the search field, the arrows walk the list.
    if (e->type() == QEvent::KeyPress && objet == recherche) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up || k->key() == Qt::Key_PageDown ||
            k->key() == Qt::Key_PageUp) {
            // The key goes to the list, and returning true keeps the field from acting on it as
            // well.
            QCoreApplication::sendEvent(liste, e);
            return true;
        }
    }
    return QWidget::eventFilter(objet, e);
}

// --- thumbnails -------------------------------------------------------------------------

void FenetreBibliotheque::demanderVignettes() {
    const TraceurIFS* t = traceurEdition();
    if (!atelier_ || t == nullptr || modele->rowCount() == 0) return;
    const int hauteur = liste->viewport()->height();
    // rowAt gives -1 where no row lies; with no first row in view there is nothing to ask.
    int premiere = liste->rowAt(0);
    int derniere = liste->rowAt(hauteur - 1);
    if (premiere < 0) return;
    // When the rows end above the viewport's bottom, the last row closes the range.
    if (derniere < 0) derniere = modele->rowCount() - 1;
    // A few rows beyond the view each way: a short scroll finds them drawn.
    const int marge = 4;
    premiere = std::max(0, premiere - marge);
    // For example, with rows 10 to 25 in view out of 100, rows 6 to 29 are requested.
    derniere = std::min(modele->rowCount() - 1, derniere + marge);
    std::vector<DemandeVignette> demandes;
    const FractalesCollection& f = t->fractales;
    for (int l = premiere; l <= derniere; ++l) {
        const std::uint64_t cle = modele->cleVignette(l);
        // Rows whose key is 0, or whose picture the model already holds, are skipped.
        if (cle == 0 || modele->aVignette(cle)) continue;
        const auto k = static_cast<std::size_t>(modele->indice(l));
        demandes.push_back({cle, f.ifs[k]->transfos, f.fenetres[k]});
    }
    // Each call hands over one batch for the rows now in view, even an empty one.
    atelier_->demander(std::move(demandes));
}

void FenetreBibliotheque::livrer(Vignette v) {
    QImage image(ModeleBibliotheque::LARGEUR_VIGNETTE, ModeleBibliotheque::HAUTEUR_VIGNETTE, QImage::Format_RGB32);
    // The image starts black and receives the pixels only when the delivered size matches, so a
    // picture of another size shows as black.
    image.fill(Qt::black);
    if (v.largeur == image.width() && v.hauteur == image.height())
        for (int y = 0; y < v.hauteur; ++y)
            std::copy_n(v.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(v.largeur),
                        v.largeur, reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    // The model files the picture under its key, the key that demanderVignettes checks.
    modele->vignetteDessinee(v.cle, QPixmap::fromImage(image));
}

// --- commands ---------------------------------------------------------------------------

void FenetreBibliotheque::afficherEntree() {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    // A seed's name that no entry has yet ("hasard 48213") draws its fractal
    // as a new entry.
    std::uint64_t graine = 0;
    std::string raison;
    // The search text is read as a seed's name only when no entry matches it.
    if (modele->rowCount() == 0) {
        switch (lireNomHasard(recherche->text().toStdString(), graine, raison)) {
        case LectureGraine::Lue: {
            const Tirage tirage = tirerAuHasard(graine);
            // The new entry is made by an undoable step from the drawn maps, name and window,
            // after the current entry's identifier.
            historique_.creer(new EtapeCreation(tirage.transfos, tirage.nom, tirage.fenetre,
                                                t->fractales.identifiantCourant()));
            return;
        }
        // An unreadable seed's reason is shown where the count was.
        case LectureGraine::Invalide: compte->setText(QString::fromStdString(raison)); return;
        case LectureGraine::PasHasard: return;
        }
    }
    if (modele->rowCount() == 0) return;
    const QModelIndex courant = liste->selectionModel()->currentIndex();
    const std::vector<int> s = selection();
    // One selected entry wins; otherwise the current row's entry, else -1. For example, two
    // selected with the current row at 7 gives modele->indice(7).
    int i = s.size() == 1 ? s.front() : courant.isValid() ? modele->indice(courant.row()) : -1;
    // The first listed entry is the last fallback.
    if (i < 0) i = modele->indice(0);
    if (i >= 0) panneau_.allerAFractale(*t, i);
}

void FenetreBibliotheque::renommer() {
    const TraceurIFS* t = traceurEdition();
    const std::vector<int> s = selection();
    if (t == nullptr || s.size() != 1) return;
    const auto k = static_cast<std::size_t>(s.front());
    // The rename is addressed by identifier, not by index.
    const std::uint64_t id = t->fractales.identifiants[k];
    const std::optional<QString> nom = demanderNom(QString::fromStdString(t->fractales.noms[k]));
    // A cancelled dialog gives no name, and nothing changes.
    if (nom) renommerFractale(historique_, id, *nom);
}

void FenetreBibliotheque::dupliquer() {
    const TraceurIFS* t = traceurEdition();
    const std::vector<int> s = selection();
    if (t == nullptr || s.size() != 1) return;
    const FractalesCollection& f = t->fractales;
    const auto k = static_cast<std::size_t>(s.front());
    // The copy takes a name from nomDeCopie, and the last argument is one past the source index.
    historique_.creer(new EtapeCreation(f.ifs[k]->transfos, nomDeCopie(f, f.noms[k]), f.fenetres[k],
                                        f.identifiantCourant(),
                                        s.front() + 1));
}

void FenetreBibliotheque::supprimer() {
    const TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    // By identifier: each removal moves the indices after it.
    std::vector<std::pair<std::uint64_t, std::string>> ids;
    for (int i : selection())
        ids.emplace_back(t->fractales.identifiants[static_cast<std::size_t>(i)], t->fractales.noms[static_cast<std::size_t>(i)]);
    historique_.retirer(ids);
}

void FenetreBibliotheque::enregistrerSelection() {
    const std::vector<int> s = selection();
    if (s.empty()) return;
    const QStringList r = choisirFichiers(ModeDialogue::Enregistrer, QStringLiteral("Enregistrer la sélection sous"),
                                          QStringLiteral("sélection.ifs"));
    // Only the first chosen path is used; the entries are passed in library order.
    if (!r.isEmpty()) enregistrerEntrees(r.front(), s);
}
