/*
 * A tool window that edits a keyframe animation and previews it in the drawing window. Every edit
 * builds a full copy of animation_ and pushes a ChangementAnimation onto the window's own
 * QUndoStack. The push runs redo, which stores the copy and calls rafraichir to rebuild the key
 * list, the controls, the status text and the morph (morphose_). Playback and scrubbing install
 * dessiner into *lecture_, a function that takes an Ecran. arreterApercu empties that function and
 * calls surArret. Opening and saving go through lireAnimation and ecrireAnimation on the same
 * animation, and opening is itself an undoable edit.
 */
#include "panel/FenetreAnimation.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QUndoStack>
#include <QVBoxLayout>

#include "animation/Film.h"
#include "animation/FormatAnimation.h"
#include "platform/DialogueFichiers.h"
#include "platform/EcritureAtomique.h"
#include "raster/Ecran.h"

// Sections: an edit, the window, keys, files, playback.

namespace {

// --- an edit -------------------------------------------------------------------------------

// One edit of the animation: the whole before and after (a few keys).
class ChangementAnimation : public QUndoCommand {
public:
    // poser_ is the window's setter. Both states are whole animations, so undo and redo simply set
    // one or the other.
    ChangementAnimation(std::function<void(const Animation&)> poser, Animation avant, Animation apres,
                        const QString& texte)
        : QUndoCommand(texte), poser_(std::move(poser)), avant_(std::move(avant)), apres_(std::move(apres)) {}
    void redo() override { poser_(apres_); }
    void undo() override { poser_(avant_); }

private:
    std::function<void(const Animation&)> poser_;
    Animation avant_, apres_;
};

// CRANS_BARRE is the slider's number of steps from debut() to fin(). DUREE_MAX caps both time
// boxes, in seconds.
constexpr int CRANS_BARRE = 1000;
constexpr double DUREE_MAX = 3600;

// Example: secondes(1.5) gives "1.50 s".
QString secondes(double t) { return QString::number(t, 'f', 2) + QStringLiteral(" s"); }

}  // namespace

// --- the window --------------------------------------------------------------------------------

FenetreAnimation::FenetreAnimation(std::function<SourceRendu()> source, std::function<bool(Ecran&)>* lecture,
                                   QWidget* parent)
    : QWidget(parent, Qt::Tool), source_(std::move(source)), lecture_(lecture), pile_(new QUndoStack(this)) {
    setWindowTitle(QStringLiteral("Animation"));
    setObjectName(QStringLiteral("fenetreAnimation"));
    creerControles();
    relier();
    rafraichir();
}

// *lecture_ may hold a lambda that captures this, so it is emptied before the window goes.
FenetreAnimation::~FenetreAnimation() { arreterApercu(); }

void FenetreAnimation::creerControles() {
    auto* colonne = new QVBoxLayout(this);
    liste = new QListWidget(this);
    liste->setMinimumHeight(120);
    colonne->addWidget(new QLabel(QStringLiteral("Images clés :"), this));
    colonne->addWidget(liste);

    auto* ligneCle = new QHBoxLayout;
    ajouter = new QPushButton(QStringLiteral("A&jouter la clé"), this);
    ajouter->setToolTip(QStringLiteral("La fractale et la vue courantes, au temps du curseur"));
    supprimer = new QPushButton(QStringLiteral("&Supprimer la clé"), this);
    tempsCle = new QDoubleSpinBox(this);
    tempsCle->setRange(0, DUREE_MAX);
    tempsCle->setDecimals(2);
    tempsCle->setSuffix(QStringLiteral(" s"));
    tempsCle->setToolTip(QStringLiteral("Le temps de la clé choisie (Entrée la déplace)"));
    ligneCle->addWidget(ajouter);
    ligneCle->addWidget(supprimer);
    ligneCle->addWidget(new QLabel(QStringLiteral("Temps de la clé :"), this));
    ligneCle->addWidget(tempsCle);
    colonne->addLayout(ligneCle);

    auto* ligneCurseur = new QHBoxLayout;
    barre = new QSlider(Qt::Horizontal, this);
    barre->setRange(0, CRANS_BARRE);
    curseur = new QDoubleSpinBox(this);
    curseur->setRange(0, DUREE_MAX);
    curseur->setDecimals(2);
    curseur->setSingleStep(0.5);
    curseur->setSuffix(QStringLiteral(" s"));
    ligneCurseur->addWidget(new QLabel(QStringLiteral("Curseur :"), this));
    ligneCurseur->addWidget(barre, 1);
    ligneCurseur->addWidget(curseur);
    colonne->addLayout(ligneCurseur);

    auto* ligneLecture = new QHBoxLayout;
    lire = new QPushButton(QStringLiteral("&Lecture"), this);
    arreter = new QPushButton(QStringLiteral("A&rrêter"), this);
    arreter->setToolTip(QStringLiteral("Rend la fenêtre de dessin à la fractale courante"));
    ips = new QSpinBox(this);
    ips->setRange(1, static_cast<int>(IPS_MAX));
    ips->setSuffix(QStringLiteral(" images/s"));
    boucle = new QCheckBox(QStringLiteral("En b&oucle"), this);
    bouclePARFAITE = new QCheckBox(QStringLiteral("&Boucle parfaite"), this);
    bouclePARFAITE->setToolTip(QStringLiteral("Après la dernière clé, la première revient"));
    for (QWidget* w : std::initializer_list<QWidget*>{lire, arreter, ips, boucle, bouclePARFAITE}) ligneLecture->addWidget(w);
    colonne->addLayout(ligneLecture);

    auto* ligneFichier = new QHBoxLayout;
    annuler = new QPushButton(QStringLiteral("A&nnuler"), this);
    retablir = new QPushButton(QStringLiteral("Ré&tablir"), this);
    ouvrir = new QPushButton(QStringLiteral("Ou&vrir…"), this);
    enregistrer = new QPushButton(QStringLiteral("Enre&gistrer…"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{annuler, retablir, ouvrir, enregistrer}) ligneFichier->addWidget(w);
    colonne->addLayout(ligneFichier);
    etat = new QLabel(this);
    etat->setWordWrap(true);
    colonne->addWidget(etat);
}

void FenetreAnimation::relier() {
    connect(ajouter, &QPushButton::clicked, this, [this] { ajouterCle(); });
    connect(supprimer, &QPushButton::clicked, this, [this] { supprimerCle(); });
    connect(tempsCle, &QDoubleSpinBox::editingFinished, this, [this] { retimer(); });
    connect(liste, &QListWidget::currentRowChanged, this, [this](int i) {
        if (i < 0 || i >= static_cast<int>(animation_.cles.size())) return;
        // Blocked so that filling the box from the selection raises no signal of its own.
        const QSignalBlocker b(tempsCle);
        tempsCle->setValue(animation_.cles[static_cast<std::size_t>(i)].temps);
        supprimer->setEnabled(true);
    });
    connect(barre, &QSlider::valueChanged, this, [this](int v) {
        // Example: debut 0 and fin 10, so v = 250 gives 2.5 s. While playing, the slider's
        // programmatic moves are ignored unless the user holds it. A preview starts only while it
        // is being dragged.
        if (barre->isSliderDown() || !enLecture_) {
            const double t = animation_.debut() + (animation_.fin() - animation_.debut()) * v / CRANS_BARRE;
            const QSignalBlocker b(curseur);
            curseur->setValue(t);
            if (barre->isSliderDown()) montrerApercu();
        }
    });
    connect(curseur, &QDoubleSpinBox::valueChanged, this, [this] {
        // Only a change made in the box itself, while it has focus, starts a preview. Values set
        // by playback or by ajouterCle do not.
        if (curseur->hasFocus()) montrerApercu();
    });
    connect(lire, &QPushButton::clicked, this, [this] { jouer(!enLecture_); });
    connect(arreter, &QPushButton::clicked, this, [this] { arreterApercu(); });
    connect(ips, &QSpinBox::editingFinished, this, [this] {
        // An unchanged value pushes no edit. rafraichir sets this box under a blocker, so
        // refreshing never loops back here.
        if (ips->value() == animation_.ips) return;
        Animation a = animation_;
        a.ips = ips->value();
        remplacer(a, QStringLiteral("Images par seconde"));
    });
    connect(bouclePARFAITE, &QCheckBox::toggled, this, [this](bool oui) {
        if (oui == animation_.boucle) return;
        Animation a = animation_;
        a.boucle = oui;
        remplacer(a, QStringLiteral("Boucle parfaite"));
    });
    connect(annuler, &QPushButton::clicked, pile_, &QUndoStack::undo);
    connect(retablir, &QPushButton::clicked, pile_, &QUndoStack::redo);
    connect(pile_, &QUndoStack::canUndoChanged, annuler, &QPushButton::setEnabled);
    connect(pile_, &QUndoStack::canRedoChanged, retablir, &QPushButton::setEnabled);
    connect(ouvrir, &QPushButton::clicked, this, [this] { ouvrirFichier(); });
    connect(enregistrer, &QPushButton::clicked, this, [this] { enregistrerFichier(); });
    // Both buttons start disabled: the empty stack sends no canUndoChanged or canRedoChanged until
    // something changes.
    annuler->setEnabled(false);
    retablir->setEnabled(false);
}

void FenetreAnimation::hideEvent(QHideEvent* e) {
    // Hiding the window also stops any preview.
    arreterApercu();
    QWidget::hideEvent(e);
}

// --- keys --------------------------------------------------------------------------------------

void FenetreAnimation::remplacer(const Animation& a, const QString& texte) {
    // push runs redo at once, so a becomes animation_ and the window refreshes before this
    // returns.
    pile_->push(new ChangementAnimation(
        [this](const Animation& x) {
            animation_ = x;
            rafraichir();
        },
        animation_, a, texte));
}

void FenetreAnimation::rafraichir() {
    // The selection is kept by row number across the rebuild. After a re-sort, that row may now
    // hold another key.
    const int choisie = liste->currentRow();
    liste->clear();
    for (std::size_t i = 0; i < animation_.cles.size(); ++i) {
        const CleAnimation& k = animation_.cles[i];
        liste->addItem(QStringLiteral("%1.  %2  —  %3").arg(i + 1).arg(secondes(k.temps), QString::fromStdString(k.nom)));
    }
    if (choisie >= 0 && choisie < liste->count()) liste->setCurrentRow(choisie);
    supprimer->setEnabled(liste->currentRow() >= 0);
    {
        // Blocked so that showing the animation's values does not push an edit through these
        // controls' handlers.
        const QSignalBlocker b(ips), c(bouclePARFAITE);
        ips->setValue(static_cast<int>(std::lround(animation_.ips)));
        bouclePARFAITE->setChecked(animation_.boucle);
    }
    // A message from defautAnimation means the keys cannot be morphed, and no morph is built.
    // Otherwise morphose_ is rebuilt from the keys. Playback also needs at least two keys.
    const std::optional<std::string> d = animation_.cles.empty() ? std::nullopt : defautAnimation(animation_);
    morphose_.reset();
    if (!animation_.cles.empty() && !d) morphose_.emplace(animation_);
    lire->setEnabled(morphose_.has_value() && animation_.cles.size() >= 2);
    if (d) {
        etat->setText(QString::fromStdString(*d));
    } else if (animation_.cles.empty()) {
        etat->setText(QStringLiteral("Choisissez une fractale et une vue, puis « Ajouter la clé » ; "
                                     "avancez le curseur et recommencez."));
    } else {
        etat->setText(QStringLiteral("%1 clé(s), %2, %3 images").arg(animation_.cles.size())
                          .arg(secondes(animation_.fin() - animation_.debut()))
                          .arg(nombreImages(animation_, animation_.ips)));
    }
    // -1 makes the next dessiner render even at an unchanged time.
    dernierDessin_ = -1;
}

void FenetreAnimation::ajouterCle() {
    const SourceRendu s = source_();
    // There is nothing to capture when the source has neither 2D nor 3D maps.
    if (s.transfos.empty() && s.transfos3D.empty()) {
        etat->setText(QStringLiteral("Aucune fractale à prendre : la fenêtre de dessin n'est pas prête."));
        return;
    }
    CleAnimation k;
    k.temps = curseur->value();
    k.nom = s.nom;
    k.transfos3D = s.transfos3D;
    // A 3D key keeps only its 3D maps, and a 2D key only its 2D maps.
    if (k.transfos3D.empty()) k.transfos = s.transfos;
    k.fenetre = s.vue;
    if (s.angles) k.angles = *s.angles;
    Animation a = animation_;
    // A key already at exactly this time is replaced rather than duplicated. Otherwise upper_bound
    // finds the first key with a later time, so the list stays sorted by time.
    auto meme = std::find_if(a.cles.begin(), a.cles.end(), [&](const CleAnimation& x) { return x.temps == k.temps; });
    if (meme != a.cles.end()) {
        *meme = k;
    } else {
        a.cles.insert(std::upper_bound(a.cles.begin(), a.cles.end(), k.temps,
                                       [](double t, const CleAnimation& x) { return t < x.temps; }),
                      k);
    }
    remplacer(a, QStringLiteral("Ajouter la clé"));
    // The next key one second on, as a person usually goes.
    const QSignalBlocker b(curseur);
    // The cursor moves on after the push. It is blocked so that no preview starts.
    curseur->setValue(k.temps + 1);
}

void FenetreAnimation::supprimerCle() {
    const int i = liste->currentRow();
    if (i < 0 || i >= static_cast<int>(animation_.cles.size())) return;
    Animation a = animation_;
    a.cles.erase(a.cles.begin() + i);
    // Each key's correspondance is cleared, as after every change to the key list or its order.
    for (CleAnimation& k : a.cles) k.correspondance.clear();
    remplacer(a, QStringLiteral("Supprimer la clé"));
}

void FenetreAnimation::retimer() {
    const int i = liste->currentRow();
    if (i < 0 || i >= static_cast<int>(animation_.cles.size())) return;
    const double t = tempsCle->value();
    // An unchanged time does nothing. A time another key already has is refused with a message, so
    // times stay unique. stable_sort keeps the order of the remaining keys.
    if (t == animation_.cles[static_cast<std::size_t>(i)].temps) return;
    for (const CleAnimation& k : animation_.cles)
        if (k.temps == t) {
            etat->setText(QStringLiteral("Une autre clé est déjà à %1.").arg(secondes(t)));
            return;
        }
    Animation a = animation_;
    a.cles[static_cast<std::size_t>(i)].temps = t;
    std::stable_sort(a.cles.begin(), a.cles.end(), [](const CleAnimation& x, const CleAnimation& y) { return x.temps < y.temps; });
    for (CleAnimation& k : a.cles) k.correspondance.clear();
    remplacer(a, QStringLiteral("Déplacer la clé"));
}

// --- files ---------------------------------------------------------------------------------------

bool FenetreAnimation::ouvrirFichier() {
    QFileDialog d(this, QStringLiteral("Ouvrir une animation"));
    d.setNameFilter(QStringLiteral("Animations Quilvane (*.anim)"));
    d.setFileMode(QFileDialog::ExistingFile);
    d.setOption(QFileDialog::DontUseNativeDialog);
    franciserDialogue(d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    const QString chemin = d.selectedFiles().front();
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        etat->setText(QStringLiteral("« %1 » : fichier illisible").arg(chemin));
        return false;
    }
    // At most 64 << 20 = 67,108,864 bytes are read; anything beyond that is not read before
    // parsing.
    const QByteArray octets = f.read(std::int64_t{64} << 20);
    const LectureAnimation l = lireAnimation(std::string_view(octets.constData(), static_cast<std::size_t>(octets.size())));
    if (!l.animation) {
        etat->setText(QStringLiteral("« %1 » : %2").arg(chemin, QString::fromStdString(l.erreur)));
        return false;
    }
    // The opened animation replaces the current one through the stack, so opening can be undone.
    remplacer(*l.animation, QStringLiteral("Ouvrir l'animation"));
    return true;
}

bool FenetreAnimation::enregistrerFichier() {
    QFileDialog d(this, QStringLiteral("Enregistrer l'animation"));
    d.setNameFilter(QStringLiteral("Animations Quilvane (*.anim)"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("anim"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    franciserDialogue(d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    const std::string texte = ecrireAnimation(animation_);
    QString erreur;
    // The text is written to the chosen file with ecrireFichierAtomique. On failure, its error
    // message goes to the status line and nothing else changes.
    if (!ecrireFichierAtomique(d.selectedFiles().front(), QByteArrayView(texte.data(), static_cast<qsizetype>(texte.size())), erreur)) {
        etat->setText(QStringLiteral("Enregistrement impossible : %1").arg(erreur));
        return false;
    }
    etat->setText(QStringLiteral("Enregistrée dans « %1 »").arg(d.selectedFiles().front()));
    return true;
}

// --- playback ------------------------------------------------------------------------------------

void FenetreAnimation::jouer(bool oui) {
    // Playback cannot start without a morph or a function to install. Pausing is always allowed.
    if (oui && (!morphose_ || lecture_ == nullptr)) return;
    enLecture_ = oui;
    lire->setText(oui ? QStringLiteral("Pa&use") : QStringLiteral("&Lecture"));
    if (oui) {
        // A cursor at or past the end starts again from the beginning. The playing time is then
        // tempsDebut_ plus the clock.
        if (curseur->value() >= animation_.fin()) curseur->setValue(animation_.debut());
        tempsDebut_ = curseur->value();
        chrono_.start();
        montrerApercu();
    }
}

void FenetreAnimation::montrerApercu() {
    if (!morphose_ || lecture_ == nullptr) return;
    apercu_ = true;
    dernierDessin_ = -1;
    *lecture_ = [this](Ecran& ecran) { return dessiner(ecran); };
}

void FenetreAnimation::arreterApercu() {
    enLecture_ = false;
    apercu_ = false;
    lire->setText(QStringLiteral("&Lecture"));
    // surArret is called only when a preview function was actually installed.
    if (lecture_ != nullptr && *lecture_) {
        *lecture_ = nullptr;
        if (surArret) surArret();
    }
}

bool FenetreAnimation::dessiner(Ecran& ecran) {
    // Without a morph, false is returned. Every other path returns true, including when a frame
    // could not be planned.
    if (!morphose_) return false;
    double t = curseur->value();
    if (enLecture_) {
        const double duree = animation_.fin() - animation_.debut();
        // One frame every 1 / ips seconds of the clock: the frame due now.
        const double pas = 1.0 / animation_.ips;
        // Example: ips 25 gives pas 0.04. With 1.03 s elapsed, floor(25.75) = 25, so t =
        // tempsDebut_ + 1.00.
        t = tempsDebut_ + std::floor(chrono_.nsecsElapsed() / 1e9 / pas) * pas;
        // With the perfect loop on, reaching exactly fin already wraps, because the first key
        // comes back there. With either loop option, time wraps by the duration: debut 0, fin 4
        // and t 4.5 give 0.5. With neither, time stops at fin and playback ends.
        if (t > animation_.fin() || (animation_.boucle && t >= animation_.fin())) {
            if (boucle->isChecked() || animation_.boucle) {
                t = animation_.debut() + std::fmod(t - animation_.debut(), duree);
            } else {
                t = animation_.fin();
                jouer(false);
            }
        }
        const QSignalBlocker b(curseur), c(barre);
        curseur->setValue(t);
        barre->setValue(static_cast<int>(std::lround((t - animation_.debut()) / duree * CRANS_BARRE)));
    }
    // The same time as the last frame drawn needs no new render.
    if (t == dernierDessin_) {
        // Nothing new before the next frame is due: let the processor rest.
        QThread::msleep(2);
        return true;
    }
    ReglagesFilm r;
    r.options.largeur = ecran.largeur;
    r.options.hauteur = ecran.hauteur;
    r.options.points = POINTS_PAR_IMAGE;
    r.options.densite = false;
    // std::thread::hardware_concurrency may return 0, so at least one thread is used. The memory
    // allowance is 1 << 30 bytes.
    r.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    r.memoire = std::uint64_t{1} << 30;
    std::string erreur;
    const std::optional<ImageFilm> image = planifierTemps(*morphose_, r, t, erreur);
    // If planning fails, the frame is skipped; erreur is not shown.
    if (!image) return true;
    rendreImage(*image, [&](int premiere, int n, const std::uint8_t* p, std::size_t pas) {
        for (int y = 0; y < n && premiere + y < ecran.hauteur; ++y) {
            std::uint32_t* ligne = ecran.lignes[static_cast<std::size_t>(premiere + y)];
            const std::uint8_t* q = p + static_cast<std::size_t>(y) * pas;
            // Each grey byte is copied into red, green and blue with full alpha. Example: 0x80
            // gives 0xFF808080. Rows past the screen's height are dropped.
            for (int x = 0; x < ecran.largeur; ++x) ligne[x] = 0xFF000000u | q[x] << 16 | q[x] << 8 | q[x];
        }
        return true;
    });
    dernierDessin_ = t;
    return true;
}
