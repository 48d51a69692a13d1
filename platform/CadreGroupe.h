#pragma once

#include <QGroupBox>

// A titled frame grouping controls; children are placed relative to its
// top-left corner, title included.
class CadreGroupe : public QGroupBox {
    Q_OBJECT
public:
    CadreGroupe(QWidget* parent, int left, int top, int width, int height, const QString& titre);
};
