#pragma once

// The look's controls, as the render dialog shows them: the palette (its
// strip beside it), the colour speed, the tone. Glue over aspect/Aspect.h:
// every value goes through reglerAspect, which keeps the ranges.

#include <QWidget>

#include "aspect/Aspect.h"
#include "aspect/Palette.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

class PanneauAspect : public QWidget {
    Q_OBJECT
public:
    explicit PanneauAspect(QWidget* parent = nullptr);

    Aspect aspect() const;
    // Shows a (a palette not offered yet is added to the list).
    void montrer(const Aspect& a);

    QComboBox* palette;
    QLabel* bande;  // the palette as a strip
    QDoubleSpinBox* vitesse;
    QDoubleSpinBox* luminosite;
    QDoubleSpinBox* gamma;
    QDoubleSpinBox* vibrance;
    QDoubleSpinBox* reflets;
    QDoubleSpinBox* estimateur;
    QPushButton* fond;
    QPushButton* fichierPalette;

    // The strip of a palette, largeur x hauteur pixels.
    static QPixmap bandeDe(const ::Palette& p, int largeur, int hauteur);

signals:
    void change();

private:
    Aspect courant_;  // what the controls do not show (positions, threshold, address)
    void montrerBande();
    void choisirFond();
    void choisirFichier();
};
