#pragma once

// Sections: construction, following the current entry, the grid's cells,
// taking a variation.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "exploration/Mutations.h"
#include "model/FractalesCollection.h"

class AtelierMutations;
class HistoriqueEdition;
class QPushButton;
class QSlider;
class TfrmQuilvane;
struct CaseMutation;

// One cell of the grid: its picture; a click and a double-click told apart.
class CaseGrille : public QLabel {
    Q_OBJECT
public:
    CaseGrille(int position, QWidget* parent);
    const int position;

signals:
    void clic(int position);
    void doubleClic(int position);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QTimer attente_;  // a click waits for the double-click that would cancel it
    bool double_ = false;
};

// "Mutations": the current entry in the middle of a 3 x 3 grid, eight
// variations around it drawn in the background; a strength slider;
// "Encore" for eight new ones. A click on a variation makes it the current
// entry's maps (one undo step) and the grid recentres on it; a
// double-click keeps it as a new entry.
class FenetreMutations : public QWidget {
    Q_OBJECT
public:
    FenetreMutations(HistoriqueEdition& historique, TfrmQuilvane& panneau);
    ~FenetreMutations() override;

    static constexpr int LARGEUR_CASE = 160;
    static constexpr int HAUTEUR_CASE = 120;

    // Draws eight new variations around the current entry.
    void encore();
    // Variation at position (0 .. 8, not 4) becomes the current entry's
    // maps; nothing when it is not ready.
    void prendre(int position);
    // The same kept as a new entry.
    void garder(int position);

    // The cells done for the grid shown (the centre included): 9 once full.
    int casesPretes() const;

    std::array<CaseGrille*, 9> cases{};
    QSlider* force;
    QPushButton* boutonEncore;
    QLabel* message;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    HistoriqueEdition& historique_;
    TfrmQuilvane& panneau_;
    std::unique_ptr<AtelierMutations> atelier_;
    std::uint64_t generation_ = 0;
    std::uint64_t tirages_ = 0;  // "Encore" presses, for new seeds
    std::uint64_t idCentre_ = 0;
    std::vector<Transfo> centre_;
    std::array<std::optional<Variation>, 9> variations_;
    std::array<bool, 9> pretes_{};
    QTimer suivi_;

    void recentrer();
    void suivre();
    void livrer(CaseMutation c);
};
