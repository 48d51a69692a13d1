#pragma once

// Sections: the window, keys, playback.
//
// "Affichage > Animation": the keys of an animation on a timeline. The
// current entry and view become a key at the cursor's time; keys are
// retimed and deleted, each edit one step of the window's own undo stack.
// Playing draws each frame in the drawing window by the chaos game at a
// budget of points, at the film's rate; stopping gives the window back to
// the fractal it showed.

#include <functional>
#include <optional>

#include <QElapsedTimer>
#include <QWidget>

#include "animation/Animation.h"
#include "animation/Morphose.h"
#include "panel/DialogueRendu.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QUndoStack;
struct Ecran;

class FenetreAnimation : public QWidget {
    Q_OBJECT
public:
    // source: the current entry and view; lecture: the drawing window's
    // playback hook (null without one).
    FenetreAnimation(std::function<SourceRendu()> source, std::function<bool(Ecran&)>* lecture,
                     QWidget* parent = nullptr);
    ~FenetreAnimation() override;

    const Animation& animation() const { return animation_; }
    // Replaces the whole animation as one undo step (opening a file too).
    void remplacer(const Animation& a, const QString& texte);
    QUndoStack* pile() const { return pile_; }

    // Points a frame of playback.
    static constexpr std::uint64_t POINTS_PAR_IMAGE = 200'000;

    QListWidget* liste;
    QDoubleSpinBox* curseur;  // seconds
    QSlider* barre;           // the cursor, scrubbed
    QDoubleSpinBox* tempsCle; // the selected key's time
    QSpinBox* ips;
    QCheckBox* boucle;         // playback starts again at the end
    QCheckBox* bouclePARFAITE;  // the last key runs into the first
    QPushButton *ajouter, *supprimer, *lire, *arreter, *annuler, *retablir, *ouvrir, *enregistrer;
    QLabel* etat;

    // Playback: playing, or showing a frame (scrubbed or paused).
    bool enLecture() const { return enLecture_; }
    bool apercu() const { return apercu_; }
    void jouer(bool oui);
    void arreterApercu();
    // Called when the drawing window is given back (it draws its fractal again).
    std::function<void()> surArret;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void creerControles();
    void relier();
    void rafraichir();
    void ajouterCle();
    void supprimerCle();
    void retimer();
    bool dessiner(Ecran& ecran);
    void montrerApercu();
    bool ouvrirFichier();
    bool enregistrerFichier();

    std::function<SourceRendu()> source_;
    std::function<bool(Ecran&)>* lecture_;
    QUndoStack* pile_;
    Animation animation_;
    std::optional<Morphose> morphose_;
    bool enLecture_ = false, apercu_ = false;
    double tempsDebut_ = 0;    // the cursor when playback started
    QElapsedTimer chrono_;
    double dernierDessin_ = -1;  // the time last drawn
};
