/*
 * Keeps top-level windows with their frames fully inside a screen's available area, and remembers
 * where each keyed window was left. cadreFenetre measures the window manager's frame, or assumes
 * one until the window is shown. clientDansZone clamps a client rectangle, with that frame around
 * it, into a screen zone. placerDansEcran attaches one Memoire per window; on each Hide it saves
 * the client geometry under the window's key in the settings group. On the next placing, that
 * saved place wins if its frame still lies on a screen.
 */
#include "platform/PlaceEcran.h"

#include "platform/Reglages.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

const QString GROUPE = QStringLiteral("fenetres");

// A frame as openbox and most managers draw it, before the window manager
// told the real one.
constexpr QMargins CADRE_SUPPOSE(4, 30, 4, 4);

// The frame's outer rectangle: a client at (100, 100) of 800x600 with the assumed frame gives (96,
// 70) to (903, 703).
QRect cadreAutour(const QRect& client, const QMargins& cadre) { return client.marginsAdded(cadre); }

bool surUnEcran(const QRect& cadre) {
    for (const QScreen* e : QGuiApplication::screens())
        if (e->availableGeometry().contains(cadre)) return true;
    return false;
}

// Saves the place a window is left at when it is hidden, if it is on a screen.
class Memoire : public QObject {
public:
    static constexpr const char* NOM = "memoirePlace";
    // Parented to the window, so it is destroyed with it.
    Memoire(QWidget& fenetre, QString cle) : QObject(&fenetre), cle_(std::move(cle)) {
        setObjectName(QString::fromLatin1(NOM));
        fenetre.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide) {
            auto* w = static_cast<QWidget*>(o);
            const QRect client = w->geometry();
            if (w->isWindow() && surUnEcran(cadreAutour(client, cadreFenetre(*w)))) {
                QSettings s = reglages();
                s.beginGroup(GROUPE);
                s.setValue(cle_, client);
            }
        }
        // Always false, so the Hide event still reaches the window.
        return false;
    }

private:
    QString cle_;
};

}  // namespace

QMargins cadreFenetre(const QWidget& fenetre) {
    if (fenetre.isVisible() && fenetre.testAttribute(Qt::WA_WState_Created)) {
        const QRect c = fenetre.frameGeometry();
        const QRect g = fenetre.geometry();
        const QMargins m(g.left() - c.left(), g.top() - c.top(), c.right() - g.right(), c.bottom() - g.bottom());
        // A zero top margin means the frame is not known yet, so the guess is used.
        if (m.top() > 0) return m;
    }
    return CADRE_SUPPOSE;
}

QRect clientDansZone(QRect client, const QMargins& cadre, const QRect& zone, QSize minimum) {
    const QSize place(zone.width() - cadre.left() - cadre.right(), zone.height() - cadre.top() - cadre.bottom());
    QSize taille = client.size().boundedTo(place);
    // The minimum is first bounded to the room left, so it never pushes the window past the zone;
    // 1x1 at least.
    taille = taille.expandedTo(minimum.boundedTo(place)).expandedTo(QSize(1, 1));
    client.setSize(taille);
    // Inside, the top-left corner last: the title bar stays reachable.
    const int x = std::max(zone.left() + cadre.left(),
                           std::min(client.left(), zone.right() - cadre.right() - taille.width() + 1));
    const int y = std::max(zone.top() + cadre.top(),
                           std::min(client.top(), zone.bottom() - cadre.bottom() - taille.height() + 1));
    client.moveTopLeft(QPoint(x, y));
    return client;
}

QRect zoneEcran(QPoint point, const QWidget* fenetre) {
    const QScreen* e = QGuiApplication::screenAt(point);
    if (e == nullptr && fenetre != nullptr) e = fenetre->screen();
    if (e == nullptr) e = QGuiApplication::primaryScreen();
    // With no screen at all, an assumed 1024x768 area.
    return e != nullptr ? e->availableGeometry() : QRect(0, 0, 1024, 768);
}

void placerDansEcran(QWidget& fenetre, QPoint voulu, const QString& cle) {
    QRect client(voulu, fenetre.size());
    if (!cle.isEmpty()) {
        // Found by object name, so a second call adds no filter and keeps the first key.
        if (fenetre.findChild<QObject*>(QString::fromLatin1(Memoire::NOM), Qt::FindDirectChildrenOnly) == nullptr)
            new Memoire(fenetre, cle);
        QSettings s = reglages();
        s.beginGroup(GROUPE);
        const QRect ancien = s.value(cle).toRect();
        if (ancien.isValid() && surUnEcran(cadreAutour(ancien, cadreFenetre(fenetre)))) client = ancien;
    }
    const QMargins cadre = cadreFenetre(fenetre);
    const QRect r = clientDansZone(client, cadre, zoneEcran(client.center(), &fenetre), fenetre.minimumSizeHint());
    // The client area's geometry: move() means the frame's corner once shown.
    fenetre.setGeometry(r);
}

void garderDansEcran(QWidget& fenetre) {
    const QMargins cadre = cadreFenetre(fenetre);
    const QRect client = fenetre.geometry();
    if (surUnEcran(cadreAutour(client, cadre))) return;
    const QRect r = clientDansZone(client, cadre, zoneEcran(client.center(), &fenetre), fenetre.minimumSizeHint());
    fenetre.setGeometry(r);
}
