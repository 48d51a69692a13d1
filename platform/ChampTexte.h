#pragma once

#include <QLineEdit>

// A one-line editable text field at a fixed place and size.
class ChampTexte : public QLineEdit {
    Q_OBJECT
public:
    ChampTexte(QWidget* parent, int left, int top, int width, int height, const QString& texte);
};
