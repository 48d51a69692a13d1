#pragma once

#include <array>

// Sections: the design's fields, the render loop and its halves, the
// window's events (mouse handlers in TForm1Souris.cpp), rest and the view
// (TForm1Vue.cpp), design mode (TForm1Conception.cpp), the render's
// preview (TForm1Apercu.cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QPoint>

#include "conception/ModeConception.h"
#include "ajustement/SousCouche.h"
#include "conception/Superposition.h"
#include "engine/TraceurIFS.h"
#include "engine/Vue.h"
#include "exploration/Adresses.h"
#include "platform/Bitmap.h"
#include "platform/FenetreProgression.h"
#include "platform/Forme.h"
#include "raster/Ecran.h"
#include "rendu/Apercu.h"

class QLabel;
class QTimer;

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
    // The zoom against the entry's window, in the title ("×86,7") once it
    // is not 1; checked at each iteration, whatever changed the view.
    void afficherZoom();

    // A new black bitmap of the client size.
    std::unique_ptr<Bitmap> creerBitmap();
    // Copies bitmap onto the window, then processes pending events once.
    void afficher();

    // A render runs in the background: the chaos game gives it its core,
    // one frame every PAUSE_RENDU_MS, events still served at once.
    bool cederAuRendu = false;
    static constexpr int PAUSE_RENDU_MS = 100;

    // An animation plays: each pass of the loop hands it the surface
    // instead of stepping the chaos game (panel/FenetreAnimation.h).
    std::function<bool(Ecran&)> lecture;

    // How the loop ends the process (std::exit by default); tests replace it.
    std::function<void(int)> terminer;

    // Ends the grab of a vertex or handle, if any (the button was released,
    // or a message box interrupted the drag), then calls surFinSaisie.
    void finirSaisie();
    std::function<void()> surFinSaisie;
    // Called when a press grabs a handle of the editor (the drag's start).
    std::function<void()> surDebutSaisie;
    // Called once, when demarrerBoucle has built the engine and shown the
    // panel: the files of the command line are opened then.
    std::function<void()> surMoteurPret;
    // Asked when the window is about to close (its close box, the panel's
    // confirmed quit): false keeps the program running. Unset, closing
    // quits at once.
    std::function<bool()> surFermeture;

    void FormPaint() override;
    void FormResize() override;
    void FormClose() override;
    void FormCloseQuery(bool& peutFermer) override;
    void FormMouseDown(BoutonSouris bouton, Qt::KeyboardModifiers etat, int X, int Y) override;
    void FormMouseMove(Qt::KeyboardModifiers etat, int X, int Y) override;
    void FormMouseUp(BoutonSouris bouton, Qt::KeyboardModifiers etat, int X, int Y) override;

    // --- rest and the view (TForm1Vue.cpp) ----------------------------------
    // Nothing would change the picture before the next event: the points
    // stopped, no request, no grab, no resize, no quit. The loop then sleeps
    // until an event comes.
    bool auRepos() const;
    // The user's view changes. Done: the surface is cleared, the points run
    // again, the overlays in progress (polygon being defined, handles) are
    // drawn again. Refused at a limit: a short note over the window.
    void zoomerAutour(int X, int Y, int crans);
    void zoomerAuCentre(int crans);
    void deplacerVue(double dx, double dy);
    void revenirVueOrigine();
    // A 3D entry turns (degrees about the screen's x and y axes): by a drag
    // with the right button, or Shift with the arrow keys.
    void tournerVue(double degresX, double degresY);
    static constexpr double DEGRES_PAR_PIXEL = 0.5;
    static constexpr double DEGRES_PAR_TOUCHE = 5;
    // The note shown at a limit of the view (hidden after DUREE_NOTE_MS),
    // made at its first use.
    QLabel* noteVue = nullptr;
    static constexpr int DUREE_NOTE_MS = 2000;

    void FormMouseWheel(Qt::KeyboardModifiers etat, int delta, int X, int Y) override;
    bool FormKeyDown(int touche, Qt::KeyboardModifiers etat) override;

    // A short note over the window, gone after DUREE_NOTE_MS.
    void montrerNote(const QString& texte);

    // Space is held with the pointer over the window: a left drag pans.
    bool espaceEnfonce = false;

    // --- design mode (TForm1Conception.cpp) -----------------------------------
    // Every map of the current entry drawn over the picture as its image of
    // the entry's window, the selected one stronger; a press picks a map,
    // a drag moves, turns or reshapes it.
    ModeConception conception;
    void basculerConception(bool actif);
    // A fitted shape shown faintly under the attractor, or none (null).
    void definirSousCouche(std::shared_ptr<const Silhouette> forme);
    bool aSousCouche() const { return sousCouche_ != nullptr; }
    // Selects map i of the current entry (kept among its maps), redraws the
    // overlay and calls surChoixConception.
    void choisirTransfoConception(int i);
    std::function<void(int)> surChoixConception;
    // Called when a press starts a design gesture, with the name of its
    // undo step; the release calls surFinSaisie as for a handle.
    std::function<void(const QString&)> surDebutGeste;
    // The snapping grid, drawn while Ctrl is held in design mode.
    void montrerGrille(bool oui);

    // --- the render's preview (TForm1Apercu.cpp) --------------------------------
    // On, the window shows the render of the current entry and view as its
    // points accumulate (rendu/Apercu.h), with the entry's look or the
    // default one; the engine still draws its white points into the surface,
    // unseen, so that turning the preview off shows them as they are.
    void basculerApercu(bool actif);
    bool apercuActif() const { return apercu_ != nullptr; }
    // The preview has counted all it will: the loop may rest.
    bool apercuFini() const;
    // The picture the preview shows, or null when it is off.
    const Bitmap* bitmapApercu() const { return bitmapApercu_.get(); }
    // Times the preview started again (an edit, a zoom, a pan, a resize).
    int departsApercu() const { return departsApercu_; }

    // --- addresses (TForm1Adresses.cpp) -----------------------------------------
    // On: hovering the attractor shows the address of the piece under the
    // pointer (a note at the bottom, a tooltip) and outlines the piece; a
    // click zooms to it. Planar entries only.
    void basculerAdresses(bool actif);
    bool adressesActives() const { return adressesActives_; }
    // The last address shown ("2 0 0 1 3…") for these maps, or empty.
    QString adresseSurvolee() const { return adresseTexte_; }

private:
    double facteurZoom_ = 0;  // the zoom and the title afficherZoom last left
    QString titreZoom_;
    bool adressesActives_ = false;
    Adresses adresses_;
    std::vector<Transfo> transfosAdresses_;  // the maps adresses_ was made for
    bool adressesPreparees_ = false;
    std::optional<Adresses::Adresse> adresse_;
    std::vector<PointPlan> contourAdresse_;  // world points
    QString adresseTexte_;
    QLabel* etatAdresse_ = nullptr;
    // The address under the screen point; false when the maps have none.
    void survolerAdresse(int X, int Y);
    void effacerAdresse();
    // Zooms so that the piece under the pointer fills most of the view.
    bool zoomerSurPiece();
    void dessinerContourAdresse(std::uint32_t* pixels, std::ptrdiff_t pas, int largeur, int hauteur);
    bool dessusConception();
    std::unique_ptr<Apercu> apercu_;
    std::unique_ptr<Bitmap> bitmapApercu_;
    Ecran ecranApercu_;
    int departsApercu_ = 0;
    double pointsParSeconde_ = 0;  // the count's pace, for a frame's share
    // One frame of the preview: started again if its subject changed, a
    // few chunks more, shaded and shown.
    void iterationApercu();
    Apercu::Sujet sujetApercu() const;

    // The overlay, drawn over the surface on its way to the window, never
    // into it; drawn again only when it changed.
    bool FormDessus() override;
    void FormPaintDessus(std::uint32_t* pixels, std::ptrdiff_t pas, int largeur, int hauteur) override;
    // Each map's number on its plate, drawn once.
    std::vector<QImage> etiquettes_;

    void reconstruireSurface();
    // The view's changes share their ending.
    void apresChangementVue(Vue::Resultat r, const QString& limite);
    // A zoom of crans notches (> 0: closer), each cran(factor), notch by
    // notch so that a fast turn goes as far as the limit allows.
    void zoomerParCrans(int crans, const std::function<Vue::Resultat(double)>& cran);
    // Design mode's gestures; true when the press started one.
    bool presserConception(Qt::KeyboardModifiers etat, int X, int Y);
    void glisserConception(Qt::KeyboardModifiers etat, int X, int Y);
    // The maps' parallelograms on the screen, and the overlay drawn for each
    // map: kept with what it was drawn for.
    std::vector<Conception::Coins> ecranConception_;
    struct CarteDessus {
        Superposition dessin;
        Conception::Coins coins{};
        bool dessinee = false, forte = false;
        int largeur = 0, hauteur = 0;
        double ratio = 1.0;
    };
    std::vector<CarteDessus> cartesDessus_;
    // The grid's pixels, kept with the view and surface they were drawn for.
    bool grilleVisible_ = false;
    Superposition grille_;
    std::array<double, 6> vueGrille_{};
    // The right button's menu in design mode: add, duplicate, remove the map
    // under the pointer.
    void menuConception(int X, int Y);
    std::unique_ptr<SousCouche> sousCouche_;
    // The entry the gesture started on: another one made current meanwhile
    // (a key, a dropped file) is not changed by it.
    std::uint64_t idGeste_ = 0;
    // What a press does with the other buttons (and a middle click).
    void presser(Qt::KeyboardModifiers etat, int X, int Y);
    // Panning with the middle button, or Space and the left one; it starts
    // once the pointer has moved.
    bool panoramique_ = false, panBouge_ = false, clicMilieu_ = false;
    QPoint debutPan_, dernierPan_;
    Qt::KeyboardModifiers etatPan_;
    int resteMolette_ = 0;  // eighths of a degree short of a notch
    // A right-button drag turning a 3D entry: the last position seen.
    bool rotationEnCours_ = false;
    int xRotation_ = 0, yRotation_ = 0;
    QTimer* minuterieNote_ = nullptr;
};

// The one drawing window, created first at start-up.
extern TForm1* Form1;
