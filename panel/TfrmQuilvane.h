#pragma once

#include <functional>

#include "platform/Forme.h"

class Bouton;
class CadreGroupe;
class ChampTexte;
class ContextePanneau;
class MenuPrincipal;
class Etiquette;
class SpinEdit;
class TraceurIFS;
class TrackBar;

// The control panel: every command except the drawing window's mouse
// gestures. Handlers draw nothing; they change the engine's fields and
// raise its requests, honoured by the next frame step.
class TfrmQuilvane : public Forme {
    Q_OBJECT
public:
    // programme: the drawing window and its engine, as the program has them;
    // it outlives the panel.
    explicit TfrmQuilvane(ContextePanneau& programme, QWidget* parent = nullptr);

    ContextePanneau& contexte() const { return programme_; }

    // Shows the current fractal's name and fits the map-number spin edit.
    void MettreAJour();
    // Called at the end of every refresh (a change of fractal, of its maps):
    // the undo history follows the current entry.
    std::function<void()> apresMiseAJour;

    // The menu bar above the client area, which holds the controls.
    MenuPrincipal* menu;
    QWidget* zoneClient;

    // Controls, owned by the form through Qt's parent links.
    SpinEdit* CSpinEditNumTransfo;
    Bouton* cmdModifierFractale;
    Bouton* ButtonStopperPoints;
    ChampTexte* TxtNomFractale;
    CadreGroupe* GroupBox1;
    Etiquette* Label1;
    Etiquette* Label2;
    TrackBar* TrackBarTailleMin;
    SpinEdit* CSpinEditContourPrecision;
    Bouton* BoutonTracerContour;
    Bouton* BouttonTracerContour2;
    Bouton* ButtonDefinirContour0;
    Bouton* cmdFractalePrecedente;
    Bouton* cmdFractaleSuivante;
    Bouton* cmdHein;

    void cmdFractalePrecedenteClick();
    void cmdFractaleSuivanteClick();
    void ButtonStopperPointsClick();
    void BoutonTracerContourClick();
    void BouttonTracerContour2Click();
    void ButtonDefinirContour0Click();
    void cmdModifierFractaleClick();
    void cmdHeinClick();

    // Makes fractal i current and shows it, as "<" and ">" do.
    void allerAFractale(TraceurIFS& t, int i);
    // The points run again (another fractal, another view): the button says so.
    void pointsRelances();

protected:
    // The quit question (DocumentCourant::confirmerSortie; "Quitter ? " while
    // no document exists): once answered, the drawing window closes, which
    // ends the program.
    void FormCloseQuery(bool& peutFermer) override;

private:
    ContextePanneau& programme_;
    // The drawing window's engine, or null before the render loop has built it.
    TraceurIFS* traceur() const;
    // True, after the refusal message, while a contour is being defined.
    static bool definitionEnCours(const TraceurIFS& t);
    // True, after the refusal message, when the current entry is of space.
    static bool reserveAuPlan(const TraceurIFS& t);
};

// What a tool for plane maps says on a 3D entry instead of acting.
inline constexpr const char* kReserveAuPlan = "entrée 3D : outil réservé aux fractales planes";

// The one control panel, created hidden after the drawing window.
extern TfrmQuilvane* frmQuilvane;
