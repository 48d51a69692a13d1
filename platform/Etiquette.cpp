/*
 * Places a top-left aligned caption in its given box, then grows it to the text's size hint, both
 * at construction and on each font change.
 */
#include "platform/Etiquette.h"

#include <algorithm>

#include <QEvent>

Etiquette::Etiquette(QWidget* parent, int left, int top, int width, int height,
                     const QString& texte)
    : QLabel(texte, parent), largeurMin_(width), hauteurMin_(height) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometry(left, top, width, height);
    ajuster();
}

void Etiquette::ajuster() {
    const QSize s = sizeHint();
    // Each side is taken separately: a 50x20 box with an 80x15 hint becomes 80x20.
    resize(std::max(largeurMin_, s.width()), std::max(hauteurMin_, s.height()));
}

// The font usually arrives from the parent after construction.
void Etiquette::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) ajuster();
}
