#pragma once

#include <QObject>

class QMenuBar;
class QLineEdit;

// The menu's shortcuts win over the panel's fields. A spin box or a line
// edit takes Home, Ctrl+Z, Ctrl+Y or Ctrl+E as editing keys, and the panel's
// "n°" field has the focus at start and after every click on the drawing
// window: there the menu's keys would do nothing. They go to the menu,
// except while the user is typing in the field (edited since it got the
// focus or since Return), which then keeps Home and its own undo.
class PrioriteRaccourcis : public QObject {
public:
    // Watches the fields of menu's window, for as long as menu lives.
    explicit PrioriteRaccourcis(QMenuBar* menu);

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    QLineEdit* champ(QObject* objet) const;
    bool estRaccourci(const QKeySequence& touche) const;

    QMenuBar* menu_;
};
