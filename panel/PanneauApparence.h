#pragma once

// The look's controls, as the render dialog shows them: the palette (its
// strip beside it), the colour speed, the tone. Glue over apparence/Apparence.h:
// every value goes through reglerApparence, which keeps the ranges.

#include <QWidget>

#include "apparence/Apparence.h"
#include "apparence/Palette.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

class PanneauApparence : public QWidget {
    Q_OBJECT
public:
    explicit PanneauApparence(QWidget* parent = nullptr);

    Apparence apparence() const;
    // Shows a (a palette not offered yet is added to the list).
    void montrer(const Apparence& a);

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
    Apparence courant_;  // what the controls do not show (positions, threshold, address)
    void montrerBande();
    void choisirFond();
    void choisirFichier();
};
