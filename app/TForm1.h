#pragma once

// Sections: the design's fields, the render loop and its halves, the
// window's events (mouse handlers in TForm1Souris.cpp).

#include <functional>
#include <memory>

#include "engine/TraceurIFS.h"
#include "platform/Bitmap.h"
#include "platform/FenetreProgression.h"
#include "platform/Forme.h"
#include "raster/Ecran.h"

// The drawing window: maximized, black, drawn by the render loop that its
// first paint starts. Its mouse handlers define the contour and drag the
// editor's handles.
class TForm1 : public Forme {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    std::unique_ptr<Bitmap> bitmap;
    bool aQuitter = false;
    bool aRedimensionner = false;
    bool premierPaint = true;
    std::unique_ptr<TraceurIFS> traceur;

    // The surface over bitmap, rebuilt with it.
    Ecran ecran;

    // Shown by long tracings; installed on the engine by the loop.
    FenetreProgression progression;

    // The render loop: never returns; ends the process through terminer.
    void boucleRendu();
    // Its two halves, for tests: steps 1 to 6, and one pass of step 7.
    void demarrerBoucle();
    void iterationBoucle();

    // A new black bitmap of the client size.
    std::unique_ptr<Bitmap> creerBitmap();
    // Copies bitmap onto the window, then processes pending events once.
    void afficher();

    // How the loop ends the process (std::exit by default); tests replace it.
    std::function<void(int)> terminer;

    // Ends the grab of a vertex or handle, if any (the button was released,
    // or a message box interrupted the drag), then calls surFinSaisie.
    void finirSaisie();
    std::function<void()> surFinSaisie;
    // Called when a press grabs a handle of the editor (the drag's start).
    std::function<void()> surDebutSaisie;

    void FormPaint() override;
    void FormResize() override;
    void FormClose() override;
    void FormMouseDown(BoutonSouris bouton, Qt::KeyboardModifiers etat, int X, int Y) override;
    void FormMouseMove(Qt::KeyboardModifiers etat, int X, int Y) override;
    void FormMouseUp(BoutonSouris bouton, Qt::KeyboardModifiers etat, int X, int Y) override;

private:
    void reconstruireSurface();
};

// The one drawing window, created first at start-up.
extern TForm1* Form1;
