#pragma once

#include <chrono>

#include <QPointer>
#include <QProgressDialog>

#include "engine/Progression.h"

class QWidget;

// The progress window of long tracings: nothing for runs shorter than
// about half a second, then a modal window with a count and "Annuler".
// Modal, so no panel command or mouse handler runs inside a frame step.
class FenetreProgression : public Progression {
public:
    explicit FenetreProgression(QWidget* parent = nullptr);
    ~FenetreProgression() override;
    FenetreProgression(const FenetreProgression&) = delete;
    FenetreProgression& operator=(const FenetreProgression&) = delete;

    void commencer() override;
    // Cheap on most calls: a clock read; events are processed only every
    // PAS_EVENEMENTS, so a cancel is seen within that time.
    bool avancer(double fait, double total, int profondeur) override;
    // Hides the window and gives the front back to the window that was
    // active (the panel), which a window manager may have lowered.
    void terminer() override;

    // The window, or null while none is shown.
    QProgressDialog* fenetre() const { return fenetre_; }

    static constexpr std::chrono::milliseconds DELAI_AFFICHAGE{500};
    static constexpr std::chrono::milliseconds PAS_EVENEMENTS{40};

private:
    using Horloge = std::chrono::steady_clock;

    void montrer();
    void mettreAJour(double fait, double total, int profondeur);

    QWidget* parent_;
    QPointer<QProgressDialog> fenetre_;
    QPointer<QWidget> precedente_;  // active before the window showed
    Horloge::time_point debut_{};
    Horloge::time_point dernierPassage_{};
    bool annule_ = false;
};
