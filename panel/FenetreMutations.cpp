/*
 * A tool window showing a 3×3 grid of the current entry (the centre cell, position 4) and eight
 * variations drawn by an AtelierMutations worker at the strength of the slider. recentrer records
 * the centre's identifier and maps, raises generation_, clears the cells and sends a request, and
 * livrer keeps only cells of the latest generation. A single click replaces the current entry's
 * maps with a variation as one undo step; a double-click makes it a new entry. While the window is
 * shown, a 250 ms timer checks the current entry and recentres when it changed; the worker exists
 * only while the window is shown.
 */
#include "panel/FenetreMutations.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "document/NomsFractales.h"
#include "engine/TraceurIFS.h"
#include "exploration/AtelierMutations.h"
#include "panel/EtapesEdition.h"
#include "panel/HistoriqueEdition.h"
#include "panel/TfrmQuilvane.h"

// --- construction -------------------------------------------------------------------

CaseGrille::CaseGrille(int p, QWidget* parent) : QLabel(parent), position(p) {
    // Four more pixels than the picture leave room for the box frame.
    setFixedSize(FenetreMutations::LARGEUR_CASE + 4, FenetreMutations::HAUTEUR_CASE + 4);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setObjectName(QStringLiteral("case%1").arg(p));
    attente_.setSingleShot(true);
    // A click is held back for one double-click interval, so a double-click can cancel it before
    // it is emitted.
    attente_.setInterval(QApplication::doubleClickInterval());
    connect(&attente_, &QTimer::timeout, this, [this] { emit clic(position); });
}

void CaseGrille::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // The release that ends a double-click is no click of its own.
    if (double_) {
        double_ = false;
        return;
    }
    // Only a release inside the cell starts the wait, so pressing and dragging out of it takes
    // nothing.
    if (rect().contains(e->position().toPoint())) attente_.start();
}

void CaseGrille::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    attente_.stop();
    // Order for a double-click: release starts the wait, the second press lands here and stops it,
    // and the flag makes the final release ignored.
    double_ = true;
    emit doubleClic(position);
}

FenetreMutations::FenetreMutations(HistoriqueEdition& historique, TfrmQuilvane& panneau)
    : QWidget(&panneau, Qt::Tool), historique_(historique), panneau_(panneau) {
    setObjectName(QStringLiteral("fenetreMutations"));
    setWindowTitle(QStringLiteral("Mutations"));

    auto* grille = new QGridLayout;
    grille->setSpacing(6);
    for (int i = 0; i < 9; ++i) {
        cases[static_cast<std::size_t>(i)] = new CaseGrille(i, this);
        // i / 3 gives the row and i % 3 the column, so position 4 is the middle cell.
        grille->addWidget(cases[static_cast<std::size_t>(i)], i / 3, i % 3);
        connect(cases[static_cast<std::size_t>(i)], &CaseGrille::clic, this, &FenetreMutations::prendre);
        connect(cases[static_cast<std::size_t>(i)], &CaseGrille::doubleClic, this, &FenetreMutations::garder);
    }
    cases[4]->setToolTip(QStringLiteral("La fractale courante"));
    cases[4]->setStyleSheet(QStringLiteral("QLabel { border: 2px solid palette(highlight); }"));

    force = new QSlider(Qt::Horizontal, this);
    force->setObjectName(QStringLiteral("force"));
    // The value is divided by 100 when asked, so the range gives 0.01 to 1.0 and the default gives
    // 0.35.
    force->setRange(1, 100);
    force->setValue(35);
    force->setToolTip(QStringLiteral("Force des mutations"));
    boutonEncore = new QPushButton(QStringLiteral("&Encore"), this);
    boutonEncore->setToolTip(QStringLiteral("Huit nouvelles variations"));
    message = new QLabel(this);
    message->setWordWrap(true);

    auto* bas = new QHBoxLayout;
    bas->addWidget(new QLabel(QStringLiteral("Force :"), this));
    bas->addWidget(force, 1);
    bas->addWidget(boutonEncore);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(grille);
    tout->addLayout(bas);
    tout->addWidget(message);
    auto* aide = new QLabel(QStringLiteral("Clic : prendre la variation ; double-clic : la garder comme "
                                           "nouvelle fractale."), this);
    aide->setWordWrap(true);
    tout->addWidget(aide);

    connect(boutonEncore, &QPushButton::clicked, this, &FenetreMutations::encore);
    // A new strength takes effect once the slider is let go (or a key moves it).
    connect(force, &QSlider::sliderReleased, this, &FenetreMutations::encore);
    connect(force, &QSlider::actionTriggered, this, [this](int action) {
        // Dragging (SliderMove) is left to sliderReleased. Other actions are deferred by one loop
        // pass, since the value is not yet updated when actionTriggered fires and recentrer reads
        // it.
        if (action != QAbstractSlider::SliderMove) QTimer::singleShot(0, this, &FenetreMutations::encore);
    });
    // The current entry may change from anywhere (browsing, an undo, an
    // edit): the grid follows it.
    suivi_.setInterval(250);
    connect(&suivi_, &QTimer::timeout, this, &FenetreMutations::suivre);
}

FenetreMutations::~FenetreMutations() {
    // The worker stops before anything it delivers to is gone.
    atelier_.reset();
}

void FenetreMutations::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!atelier_) {
        QPointer<FenetreMutations> moi(this);
        // Results cross from the worker thread to the main thread through a queued call guarded by
        // the window's pointer.
        atelier_ = std::make_unique<AtelierMutations>(LARGEUR_CASE, HAUTEUR_CASE, [moi](CaseMutation c) {
            QMetaObject::invokeMethod(moi, [moi, c = std::move(c)]() mutable {
                if (moi) moi->livrer(std::move(c));
            }, Qt::QueuedConnection);
        });
    }
    suivi_.start();
    recentrer();
}

void FenetreMutations::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    suivi_.stop();
    atelier_.reset();
}

// --- following the current entry --------------------------------------------------------

void FenetreMutations::suivre() {
    const TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    const FractalesCollection& f = t->fractales;
    // An edit or undo of the same entry changes its maps without changing its identifier, so the
    // maps are compared too.
    if (f.identifiantCourant() != idCentre_ || !memesBits(f.courante().transfos, centre_)) recentrer();
}

void FenetreMutations::recentrer() {
    const TraceurIFS* t = traceurEdition();
    // Without a worker (the window hidden) the grid is left as it is.
    if (t == nullptr || !atelier_) return;
    const FractalesCollection& f = t->fractales;
    idCentre_ = f.identifiantCourant();
    centre_ = f.courante().transfos;
    // Raising the generation makes livrer discard anything still arriving from the previous
    // request.
    ++generation_;
    variations_ = {};
    pretes_ = {};
    for (CaseGrille* c : cases) {
        c->clear();
        // The centre keeps its fixed tooltip.
        if (c->position != 4) c->setToolTip({});
    }
    const std::string raison = raisonSansMutation(centre_, f.courante().est3D(), f.nomCourant());
    message->setText(QString::fromStdString(raison));
    // A non-empty reason means no variation can be made: it is shown and Encore is disabled.
    boutonEncore->setEnabled(raison.empty());
    if (!raison.empty()) {
        for (CaseGrille* c : cases)
            if (c->position != 4) c->setText(QStringLiteral("—"));
    } else {
        for (CaseGrille* c : cases) c->setText(QStringLiteral("…"));
    }
    // The centre is drawn even when nothing can be made of it.
    Fenetre fenetre = f.fenetreCourante();
    atelier_->demander(generation_, raison.empty() ? centre_ : std::vector<Transfo>{}, fenetre,
                       force->value() / 100.0, idCentre_ * 1000003 + tirages_);
    // With no variations to wait for, all nine cells count as ready at once.
    if (!raison.empty()) pretes_.fill(true);
    if (!f.courante().est3D() && raison.empty()) return;
    // A 3D entry's or an unusable one's centre: its name says what it is.
    cases[4]->setText(QString::fromStdString(f.nomCourant()));
}

void FenetreMutations::encore() {
    ++tirages_;
    recentrer();
}

// --- the grid's cells ---------------------------------------------------------------------

void FenetreMutations::livrer(CaseMutation c) {
    // Cells of an older request, or with a position outside the grid, are dropped.
    if (c.generation != generation_ || c.position < 0 || c.position > 8) return;
    const auto k = static_cast<std::size_t>(c.position);
    CaseGrille* cellule = cases[k];
    pretes_[k] = true;
    // Only the eight outer cells keep a variation to take; the centre keeps none.
    if (c.position != 4) variations_[k] = c.variation;
    if (c.position != 4 && !c.variation) {
        cellule->setText(QStringLiteral("aucune variation\nne passe les mesures"));
        return;
    }
    const Vignette& v = c.vignette;
    if (v.largeur != LARGEUR_CASE || v.hauteur != HAUTEUR_CASE) return;  // no attractor: the text stays
    QImage image(LARGEUR_CASE, HAUTEUR_CASE, QImage::Format_RGB32);
    // Pixels come row after row, LARGEUR_CASE values to a row.
    for (int y = 0; y < HAUTEUR_CASE; ++y)
        std::copy_n(v.pixels.data() + static_cast<std::size_t>(y) * LARGEUR_CASE, LARGEUR_CASE,
                    reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    cellule->setPixmap(QPixmap::fromImage(image));
    if (c.variation)
        cellule->setToolTip(QStringLiteral("%1 — %2 transformations, dimension %3")
                                .arg(QString::fromUtf8(nomGenreMutation(c.variation->genre)))
                                .arg(c.variation->transfos.size())
                                .arg(c.variation->mesures.dimension, 0, 'f', 2));
}

// Counts the cells delivered for the current request; nine once the grid is complete or the centre
// is unusable.
int FenetreMutations::casesPretes() const {
    int n = 0;
    for (bool p : pretes_) n += p ? 1 : 0;
    return n;
}

// --- taking a variation ----------------------------------------------------------------------

void FenetreMutations::prendre(int position) {
    // The centre is no variation of itself.
    if (position < 0 || position > 8 || position == 4) return;
    const std::optional<Variation> v = variations_[static_cast<std::size_t>(position)];
    TraceurIFS* t = traceurEdition();
    // The variation is taken only if the current entry is still the one it was made from.
    if (!v || t == nullptr || t->fractales.identifiantCourant() != idCentre_) return;
    historique_.pousser(new EtapeIFS(idCentre_, t->fractales.courante().transfos, v->transfos,
                                     QStringLiteral("Mutation")));
    // Recentres at once around the new maps, without waiting for the next check.
    recentrer();
}

void FenetreMutations::garder(int position) {
    if (position < 0 || position > 8 || position == 4) return;
    const std::optional<Variation> v = variations_[static_cast<std::size_t>(position)];
    TraceurIFS* t = traceurEdition();
    if (!v || t == nullptr) return;
    const FractalesCollection& f = t->fractales;
    std::string nom = f.nomCourant() + " mutée";
    // Tries "name mutée", then "name mutée 2", "name mutée 3" and so on up to 9999, stopping at
    // the first name refusNom accepts.
    for (int n = 2; !refusNom(f, -1, nom).empty() && n < 10000; ++n) nom = f.nomCourant() + " mutée " + std::to_string(n);
    // If every such name is refused, nomDeCopie provides one.
    if (!refusNom(f, -1, nom).empty()) nom = nomDeCopie(f, f.nomCourant());
    // The new entry uses the variation's own frame when it has one, otherwise the current window.
    historique_.creer(new EtapeCreation(v->transfos, nom, v->mesures.cadre.value_or(f.fenetreCourante()),
                                        f.identifiantCourant()));
    recentrer();
}
