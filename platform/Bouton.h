#pragma once

#include <QPushButton>

// A push button at a fixed place and size; clicks arrive through
// QPushButton::clicked. Never a default button: Enter in a field of the
// form clicks nothing.
class Bouton : public QPushButton {
    Q_OBJECT
public:
    Bouton(QWidget* parent, int left, int top, int width, int height, const QString& caption);
};
