#include "platform/Forme.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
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

// Rounded: at a fractional ratio the platform's own surface is rounded too.
int Forme::ClientWidth() const { return RatioPixels() == 1.0 ? width() : static_cast<int>(std::lround(width() * RatioPixels())); }
int Forme::ClientHeight() const {
    return RatioPixels() == 1.0 ? height() : static_cast<int>(std::lround(height() * RatioPixels()));
}

// Truncated toward zero, as every screen coordinate of the program.
QPoint Forme::enPixels(const QPointF& p) const {
    const double r = RatioPixels();
    if (r == 1.0) return p.toPoint();
    return QPoint(static_cast<int>(p.x() * r), static_cast<int>(p.y() * r));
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

namespace {

// The image the painter writes into when its pixels are the bitmap's,
// shifted by a whole number of pixels (a window's own buffer, mostly):
// the overlay then goes straight in, with no copy. Null otherwise.
QImage* cibleDirecte(QPainter& peintre, const QImage& image, QPoint& decalage) {
    QPaintEngine* moteur = peintre.paintEngine();
    QPaintDevice* d = moteur != nullptr ? moteur->paintDevice() : nullptr;
    if (d == nullptr || d->devType() != QInternal::Image) return nullptr;
    auto* cible = static_cast<QImage*>(d);
    const QImage::Format f = cible->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    // Shared data would be copied by a write: never into a copy.
    if (!cible->isDetached()) return nullptr;
    const QTransform m = peintre.deviceTransform();
    const double r = image.devicePixelRatio();
    if (m.type() > QTransform::TxScale || m.m11() != r || m.m22() != r) return nullptr;
    const double dx = m.dx(), dy = m.dy();
    if (dx != std::floor(dx) || dy != std::floor(dy) || dx < 0 || dy < 0 || dx > cible->width() ||
        dy > cible->height())
        return nullptr;
    decalage = QPoint(static_cast<int>(dx), static_cast<int>(dy));
    return cible;
}

}  // namespace

void Forme::Peindre(const Bitmap& bitmap) {
    QPainter peintre(this);
    const QImage& image = bitmap.image();
    if (FormDessus()) {
        QPoint o;
        QImage* cible = cibleDirecte(peintre, image, o);
        if (cible) {
            peintre.drawImage(0, 0, image);
            // The raster engine has written the bitmap: the overlay goes over it.
            const qsizetype pas = cible->bytesPerLine() / 4;
            auto* pixels = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(cible->constBits())) + o.y() * pas + o.x();
            FormPaintDessus(pixels, pas, std::min(image.width(), cible->width() - o.x()),
                            std::min(image.height(), cible->height() - o.y()));
        } else {
            // Elsewhere (the window grabbed into a pixmap): onto a copy.
            QImage copie = image.copy();
            FormPaintDessus(reinterpret_cast<std::uint32_t*>(copie.bits()), copie.bytesPerLine() / 4, copie.width(),
                            copie.height());
            peintre.drawImage(0, 0, copie);
        }
    } else {
        peintre.drawImage(0, 0, image);
    }
    // Qt fills nothing before an opaque paint event: cover what the bitmap
    // does not (a resize not yet followed by a new bitmap).
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        const QBrush fond = palette().window();
        const QSize t = image.deviceIndependentSize().toSize();
        if (t.width() < width()) peintre.fillRect(t.width(), 0, width() - t.width(), height(), fond);
        if (t.height() < height())
            peintre.fillRect(0, t.height(), std::min(t.width(), width()), height() - t.height(), fond);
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
    const QPoint p = enPixels(e->position());
    FormMouseDown(bouton(e->button()), e->modifiers(), p.x(), p.y());
}

// The second click of a double click is one more click.
void Forme::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void Forme::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = enPixels(e->position());
    FormMouseMove(e->modifiers(), p.x(), p.y());
}

void Forme::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = enPixels(e->position());
    FormMouseUp(bouton(e->button()), e->modifiers(), p.x(), p.y());
}

void Forme::wheelEvent(QWheelEvent* e) {
    const QPoint p = enPixels(e->position());
    FormMouseWheel(e->modifiers(), e->angleDelta().y(), p.x(), p.y());
}

// On a screen of another density the client area has another size in
// device pixels: to the program that is a resize.
bool Forme::event(QEvent* e) {
    const bool ecran = e->type() == QEvent::ScreenChangeInternal;
    const bool r = QWidget::event(e);
    if (ecran) FormResize();
    return r;
}

void Forme::keyPressEvent(QKeyEvent* e) {
    if (!FormKeyDown(e->key(), e->modifiers())) QWidget::keyPressEvent(e);
}
