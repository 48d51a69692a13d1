#pragma once

#include <cstddef>
#include <cstdint>

#include <QWidget>

class Bitmap;

enum class BoutonSouris { Gauche, Droit, Milieu };

// A top-level window of the program: the handful of window operations and
// events that the drawing window and the panel use, over a QWidget.
class Forme : public QWidget {
    Q_OBJECT
public:
    explicit Forme(QWidget* parent = nullptr);

    // Shown by Application::CreateForm (the window resource's Visible).
    bool Visible = false;

    // The client area in device pixels: its logical size times the screen's
    // device pixel ratio (the same numbers at a ratio of 1). The drawing
    // surface has this size, and the mouse events' X, Y are in these pixels.
    int ClientWidth() const;
    int ClientHeight() const;
    // Device pixels per logical pixel.
    double RatioPixels() const { return devicePixelRatioF(); }

    // Fills the screen; the client size has changed when it returns (a
    // visible window waits, briefly, for the window manager's answer).
    void Maximiser();
    void DefinirCouleur(std::uint32_t rgb);   // background colour 0xRRGGBB
    void Show();                              // show, raise, activate
    void Close() { close(); }

    // Copies the bitmap onto the window at (0, 0), unscaled (one bitmap pixel
    // a device pixel), now.
    void Dessiner(const Bitmap& bitmap);

protected:
    // Events, for subclasses; each default does nothing (close: accepts).
    virtual void FormPaint() {}
    virtual void FormResize() {}
    virtual void FormClose() {}
    virtual void FormCloseQuery(bool& peutFermer) { peutFermer = true; }
    virtual void FormMouseDown(BoutonSouris, Qt::KeyboardModifiers, int, int) {}
    virtual void FormMouseMove(Qt::KeyboardModifiers, int, int) {}
    virtual void FormMouseUp(BoutonSouris, Qt::KeyboardModifiers, int, int) {}
    // The wheel over the window: delta in eighths of a degree (120 a notch,
    // positive away from the user), at client position X, Y.
    virtual void FormMouseWheel(Qt::KeyboardModifiers, int /*delta*/, int /*X*/, int /*Y*/) {}
    // A key pressed while the window has the focus (touche: a Qt::Key);
    // true when handled, otherwise the key goes on to Qt's default handling.
    virtual bool FormKeyDown(int /*touche*/, Qt::KeyboardModifiers) { return false; }

    // Something drawn over the bitmap on its way to the window, never into
    // it: FormDessus prepares it and says whether there is any;
    // FormPaintDessus then writes it where the bitmap's pixel (x, y) is
    // pixels[y * pas + x], largeur x hauteur of them.
    virtual bool FormDessus() { return false; }
    virtual void FormPaintDessus(std::uint32_t* /*pixels*/, std::ptrdiff_t /*pas*/, int /*largeur*/,
                                 int /*hauteur*/) {}

    // Copies the bitmap at (0, 0), with what FormPaintDessus draws over it,
    // and fills the rest with the window colour; only from inside FormPaint.
    void Peindre(const Bitmap& bitmap);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    const Bitmap* aCopier_ = nullptr;  // set only while Dessiner repaints
    // An event's logical position as the device pixel it falls in.
    QPoint enPixels(const QPointF& p) const;
};
