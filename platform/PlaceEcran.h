#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

// Windows opened whole inside a screen's available area (a small screen, a
// scale of 2), and a remembered place used only while it is on a screen.

// The window manager's frame around a client area, as the window has it
// once shown, else a guess (a title bar and thin borders).
QMargins cadreFenetre(const QWidget& fenetre);

// A client rectangle moved, and shrunk if it must, so that it and its frame
// lie whole inside zone; never below minimum where the zone allows it.
QRect clientDansZone(QRect client, const QMargins& cadre, const QRect& zone, QSize minimum = {});

// The available area of the screen under point, else of the window's
// screen, else of the primary screen.
QRect zoneEcran(QPoint point, const QWidget* fenetre = nullptr);

// Places a top-level window whose client area would have its top-left
// corner at voulu: inside the screen under it. With a key, the place the
// user left it at last (saved on hiding) wins, as long as it lies on a
// screen.
void placerDansEcran(QWidget& fenetre, QPoint voulu, const QString& cle = {});

// Moves a window that stands partly off every screen back inside the
// nearest one; a window already whole on a screen is left where it is.
void garderDansEcran(QWidget& fenetre);
