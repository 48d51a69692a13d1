#include "app/FiltreClavierVue.h"

#include <QAbstractSlider>
#include <QAction>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/TForm1.h"
#include "engine/Vue.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"

FiltreClavierVue::FiltreClavierVue(TForm1& fenetre) : QObject(&fenetre), fenetre_(fenetre) {}

bool champDeSaisie(const QWidget* w) {
    return w != nullptr && (qobject_cast<const QLineEdit*>(w) != nullptr ||
                            qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
                            qobject_cast<const QAbstractSlider*>(w) != nullptr ||
                            qobject_cast<const QTextEdit*>(w) != nullptr ||
                            qobject_cast<const QPlainTextEdit*>(w) != nullptr ||
                            qobject_cast<const QMenuBar*>(w) != nullptr);
}

void rendreFlechesALaVue(QWidget& panneau) {
    if (champDeSaisie(panneau.focusWidget())) panneau.setFocus(Qt::OtherFocusReason);
}

bool FiltreClavierVue::eventFilter(QObject* objet, QEvent* e) {
    if (e->type() == QEvent::ApplicationDeactivate) {
        // Space may be released where we do not see it, and Ctrl.
        fenetre_.espaceEnfonce = false;
        fenetre_.montrerGrille(false);
        return false;
    }
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(objet);
    if (w == nullptr) return false;  // the same key also goes through its QWindow
    auto* k = static_cast<QKeyEvent*>(e);
    const bool appui = e->type() == QEvent::KeyPress;
    // What the key's window is typing in (its focus, even when the window
    // manager has not said yet that the window is active).
    const QWidget* focus = w->window()->focusWidget();

    if (k->key() == Qt::Key_Space) {
        const bool pourVue = fenetre_.espaceEnfonce ||
                             ((w->window() == &fenetre_ || fenetre_.underMouse()) && !champDeSaisie(focus));
        if (!pourVue || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (!k->isAutoRepeat()) {
            fenetre_.espaceEnfonce = appui;
            if (appui)
                fenetre_.setCursor(Qt::OpenHandCursor);
            else
                fenetre_.unsetCursor();
        }
        return true;
    }

    // Ctrl held shows the grid it snaps to (design mode draws it).
    if (k->key() == Qt::Key_Control && !k->isAutoRepeat()) fenetre_.montrerGrille(appui);

    // Suppr removes the selected map in design mode, from every window of
    // the program, unless a field is typed into; Inser adds one.
    if (appui && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !champDeSaisie(focus) &&
        frmQuilvane != nullptr) {
        QAction* a = k->key() == Qt::Key_Delete   ? frmQuilvane->menu->supprimerTransfo
                     : k->key() == Qt::Key_Insert ? frmQuilvane->menu->ajouterTransfo
                                                  : nullptr;
        if (a != nullptr && a->isEnabled()) {
            a->trigger();
            return true;
        }
    }

    // The drawing window handles its own keys; the panel's arrows come here.
    if (!appui || frmQuilvane == nullptr || w->window() != frmQuilvane || champDeSaisie(focus)) return false;
    if (k->modifiers() & ~Qt::KeypadModifier) return false;
    switch (k->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return fenetre_.FormKeyDown(k->key(), k->modifiers());
    default: return false;
    }
}
