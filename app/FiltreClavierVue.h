#pragma once

#include <QObject>

class QWidget;
class TForm1;

// The view's keys wherever the keyboard focus is: the arrow keys pan from
// the panel as from the drawing window, unless a field that uses them has
// the focus (text, number, slider); Space held with the pointer over the
// drawing window makes a left drag pan (outside text fields, where it is
// typed); Suppr removes the selected map in design mode, outside text
// fields. Installed on the application by the drawing window.
class FiltreClavierVue : public QObject {
public:
    explicit FiltreClavierVue(TForm1& fenetre);
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    TForm1& fenetre_;
};

// True for the widgets that use the arrow keys or Space themselves.
bool champDeSaisie(const QWidget* w);

// Takes the keyboard focus of panneau off such a field, onto the panel
// itself, so that the arrow keys pan.
void rendreFlechesALaVue(QWidget& panneau);
