#include "platform/Forme.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/Bitmap.h"

namespace {
BoutonSouris bouton(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton: return BoutonSouris::Droit;
    case Qt::MiddleButton: return BoutonSouris::Milieu;
    default: return BoutonSouris::Gauche;
    }
}
}  // namespace

Forme::Forme(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void Forme::Maximiser() {
    // The window manager maximizes asynchronously; sizing to the available
    // area first makes the client size change at once, as callers expect.
    if (QScreen* s = screen()) resize(s->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Forme::DefinirCouleur(std::uint32_t rgb) {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(rgb));
    setPalette(p);
    setAutoFillBackground(true);
}

void Forme::Show() {
    show();
    raise();
    activateWindow();
}

void Forme::Dessiner(const Bitmap& bitmap) {
    // Qt paints only inside paint events: repaint() runs one synchronously
    // and paintEvent copies the bitmap.
    aCopier_ = &bitmap;
    repaint();
    aCopier_ = nullptr;
}

void Forme::paintEvent(QPaintEvent*) {
    if (aCopier_ != nullptr) {
        QPainter peintre(this);
        peintre.drawImage(0, 0, aCopier_->image());
        return;
    }
    FormPaint();
}

void Forme::resizeEvent(QResizeEvent*) { FormResize(); }

void Forme::closeEvent(QCloseEvent* event) {
    bool peutFermer = true;
    FormCloseQuery(peutFermer);
    if (!peutFermer) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void Forme::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    FormMouseDown(bouton(e->button()), e->modifiers(), p.x(), p.y());
}

// The second click of a double click is one more click.
void Forme::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void Forme::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    FormMouseMove(e->modifiers(), p.x(), p.y());
}

void Forme::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    FormMouseUp(bouton(e->button()), e->modifiers(), p.x(), p.y());
}
