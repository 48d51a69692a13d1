/*
 * Filters key and focus events for the whole application so that, in the menu bar's window,
 * enabled menu shortcuts win over line edits and spin boxes. The constructor installs the filter
 * on qApp. eventFilter uses champ to find the line edit behind the widget that got the event. It
 * tracks "being typed into" through that line edit's modified flag, cleared on focus-in and on
 * Return or Enter. On ShortcutOverride it asks estRaccourci whether an enabled menu item's
 * shortcut matches exactly.
 */
#include "panel/PrioriteRaccourcis.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

// What a field being typed into keeps: the cursor's Home and its own undo.
bool gardeeEnSaisie(const QKeySequence& touche) {
    // Besides Home and the platform's Undo binding, the two usual redo chords count too, each by
    // exact match.
    return touche == QKeySequence(Qt::Key_Home) || touche == QKeySequence(QKeySequence::Undo) ||
           touche.matches(QKeySequence(Qt::CTRL | Qt::Key_Y)) == QKeySequence::ExactMatch ||
           touche.matches(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) == QKeySequence::ExactMatch;
}

}  // namespace

// Parented to the menu bar, so it is deleted with it; on qApp it sees every object's events, and
// the window check in champ is what limits it.
PrioriteRaccourcis::PrioriteRaccourcis(QMenuBar* menu) : QObject(menu), menu_(menu) {
    qApp->installEventFilter(this);
}

QLineEdit* PrioriteRaccourcis::champ(QObject* objet) const {
    auto* w = qobject_cast<QWidget*>(objet);
    // Widgets of other windows, such as the drawing window or dialogs, are left alone.
    if (w == nullptr || w->window() != menu_->window()) return nullptr;
    if (auto* ligne = qobject_cast<QLineEdit*>(w)) return ligne;
    // A spin box's text lives in its inner line edit, whose modified flag is what tracks typing.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->findChild<QLineEdit*>();
    return nullptr;
}

bool PrioriteRaccourcis::estRaccourci(const QKeySequence& touche) const {
    for (const QAction* m : menu_->actions()) {
        // Only the bar's items with a submenu are scanned; a bare action on the bar is skipped.
        if (m->menu() == nullptr) continue;
        for (const QAction* a : m->menu()->actions())
            for (const QKeySequence& k : a->shortcuts())
                if (a->isEnabled() && k.matches(touche) == QKeySequence::ExactMatch) return true;
    }
    return false;
}

bool PrioriteRaccourcis::eventFilter(QObject* objet, QEvent* e) {
    const QEvent::Type type = e->type();
    // Returning false lets an event go on as usual; only a ShortcutOverride can be stopped below.
    if (type != QEvent::ShortcutOverride && type != QEvent::FocusIn && type != QEvent::KeyPress) return false;
    QLineEdit* c = champ(objet);
    if (c == nullptr) return false;
    if (type == QEvent::FocusIn) {
        c->setModified(false);  // not being typed into yet
        return false;
    }
    auto* k = static_cast<QKeyEvent*>(e);
    if (type == QEvent::KeyPress) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) c->setModified(false);
        return false;
    }
    const QKeySequence touche(k->keyCombination());
    // Example: after typing "3" in the field, Home stays with the field and moves the cursor;
    // after Return, the next Home goes to the menu if an enabled item has it.
    if (!estRaccourci(touche) || (c->isModified() && gardeeEnSaisie(touche))) return false;
    // Not accepted: the field does not claim the key, the shortcut runs.
    e->ignore();
    // Returning true also keeps the field's own handling from accepting the override again.
    return true;
}
