#pragma once

#include <QLabel>

// A static caption naming a neighbouring control. Placed at a fixed
// position; it grows to show its whole text in the current font, never
// shrinking below the size given.
class Etiquette : public QLabel {
    Q_OBJECT
public:
    Etiquette(QWidget* parent, int left, int top, int width, int height, const QString& texte);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ajuster();
    int largeurMin_;
    int hauteurMin_;
};
