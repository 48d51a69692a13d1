#include "platform/Forme.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWheelEvent>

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
    if (windowState() & Qt::WindowMaximized) return;
    const QSize avant = size();
    setWindowState(windowState() | Qt::WindowMaximized);
    if (!isVisible()) return;
    // A window manager maximizes asynchronously. Wait for its answer, user
    // input left queued, so that the caller sees the new client size; give
    // up after a moment when none comes (no manager: sized by hand below).
    QElapsedTimer attente;
    attente.start();
    while (size() == avant && attente.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (size() == avant) QThread::msleep(2);
    }
    // With no window manager nothing moves the window either: it takes the
    // screen's available area from its top-left corner, not only its size.
    if (size() == avant) {
        if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    }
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

void Forme::Peindre(const Bitmap& bitmap) {
    QPainter peintre(this);
    const QImage& image = bitmap.image();
    peintre.drawImage(0, 0, image);
    // Qt fills nothing before an opaque paint event: cover what the bitmap
    // does not (a resize not yet followed by a new bitmap).
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        const QBrush fond = palette().window();
        if (image.width() < width()) peintre.fillRect(image.width(), 0, width() - image.width(), height(), fond);
        if (image.height() < height())
            peintre.fillRect(0, image.height(), std::min(image.width(), width()), height() - image.height(), fond);
    }
}

void Forme::paintEvent(QPaintEvent*) {
    if (aCopier_ != nullptr) {
        Peindre(*aCopier_);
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

void Forme::wheelEvent(QWheelEvent* e) {
    const QPoint p = e->position().toPoint();
    FormMouseWheel(e->modifiers(), e->angleDelta().y(), p.x(), p.y());
}

void Forme::keyPressEvent(QKeyEvent* e) {
    if (!FormKeyDown(e->key(), e->modifiers())) QWidget::keyPressEvent(e);
}
