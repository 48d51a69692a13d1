/*
 * Places the button at a fixed rectangle of its parent and keeps it from ever becoming a default
 * button.
 */
#include "platform/Bouton.h"

Bouton::Bouton(QWidget* parent, int left, int top, int width, int height,
               const QString& caption)
    : QPushButton(caption, parent) {
    setGeometry(left, top, width, height);
    setAutoDefault(false);
}
