/*
 * Creates the titled group box under its parent at a fixed rectangle in the parent's coordinates.
 */
#include "platform/CadreGroupe.h"

CadreGroupe::CadreGroupe(QWidget* parent, int left, int top, int width, int height,
                         const QString& titre)
    : QGroupBox(titre, parent) {
    setGeometry(left, top, width, height);
}
