#pragma once

// Sections: construction, the timer's refresh, numeric edits, the buttons.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include <QTimer>
#include <QAbstractItemView>
#include <QWidget>

#include "analyse/AnalyseIFS.h"
#include "model/Transfo.h"

class HistoriqueEdition;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// "Transformations": the current fractal's maps as rows a b c d e f p, each
// number shown rounded to 6 significant digits and edited in its shortest
// exact form (the tooltip shows it too); each map's
// contraction factor and determinant; the largest factor with a warning when
// the maps no longer contract; the attractor's dimension. Every change goes
// through the undo history. A timer reads the engine ten times a second, so
// the window follows drags, "<" and ">" and undo without slowing the loop.
// A tool window: it stays above the window it is given as transient parent
// (the drawing window), and scrolls when the screen is too small for it.
class FenetreTransformations : public QWidget {
    Q_OBJECT
public:
    static constexpr int PERIODE_MS = 100;
    // What box counting may spend per refresh.
    static constexpr std::chrono::microseconds BUDGET_DIMENSION{2000};

    explicit FenetreTransformations(HistoriqueEdition& historique, QWidget* parent = nullptr);

    // Reads the engine: the rows when the maps changed, the edited map's
    // highlight, the readout.
    void rafraichir();

    // The row the buttons act on.
    int ligneSelectionnee() const;
    // Makes row i current (design mode's selection), without calling
    // surChoixLigne.
    void suivreSelection(int i);
    // Called when the user makes another row current.
    std::function<void(int)> surChoixLigne;

    // A size that fits the available area (on a small screen at most half
    // its height): the whole content when it can, the rest reached by
    // scrolling.
    QSize tailleDansEcran(const QRect& disponible) const;
    // The row highlighted as the map being edited with the handles, or -1.
    int ligneEditee() const { return ligneEditee_; }

    QTableWidget* table;
    QPushButton* boutonNormaliser;
    QPushButton* boutonAjouter;
    QPushButton* boutonSupprimer;
    QPushButton* boutonMonter;
    QPushButton* boutonDescendre;
    QLabel* etiquetteFacteur;
    QLabel* etiquetteAvertissement;
    QLabel* etiquetteDimension;
    QLabel* etiquetteErreur;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    HistoriqueEdition& historique_;
    QTimer minuterie_;
    AnalyseIFS analyse_;
    bool affiche_ = false;
    std::uint64_t idAffiche_ = 0;
    // The entry shown is of space: nothing is edited; and how edits start
    // for a planar one.
    bool espace_ = false;
    QAbstractItemView::EditTriggers declencheurs_;
    std::vector<Transfo> transfosAffichees_;
    int ligneEditee_ = -1;
    bool suivi_ = false;  // set while suivreSelection moves the current row

    void remplir(const std::vector<Transfo>& transfos);
    void surligner(int ligne);
    void montrerAnalyse();
    void activerBoutons();
    void saisie(QTableWidgetItem* item);
    void ajouter();
    void supprimer();
    void deplacer(int sens);
    void normaliser();
};
