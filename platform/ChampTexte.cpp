/*
 * Creates the line edit with its starting text at a fixed rectangle, its cursor at position 0 so a
 * long text shows its beginning.
 */
#include "platform/ChampTexte.h"

ChampTexte::ChampTexte(QWidget* parent, int left, int top, int width, int height,
                       const QString& texte)
    : QLineEdit(texte, parent) {
    setGeometry(left, top, width, height);
    setCursorPosition(0);
}
