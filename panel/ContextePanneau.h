#pragma once

#include <functional>

#include <memory>

class Bitmap;
struct Silhouette;
class ModeConception;
class QString;
class QWidget;
class TraceurIFS;
struct Ecran;

// The hooks of the drawing window and its loop that the panel chains onto
// (each keeps whatever was installed before it); all null when there is no
// drawing window.
struct CrochetsFenetre {
    std::function<void()>* surDebutSaisie = nullptr;
    std::function<void(const QString&)>* surDebutGeste = nullptr;
    std::function<void()>* surFinSaisie = nullptr;
    std::function<void()>* surMoteurPret = nullptr;
    std::function<bool()>* surFermeture = nullptr;
    std::function<void(int)>* surChoixConception = nullptr;
    std::function<void(int)>* terminer = nullptr;
    bool* cederAuRendu = nullptr;
    // Set while an animation plays: the loop draws its frames instead of
    // the chaos game's points (true: it drew or waits for the next frame).
    std::function<bool(Ecran&)>* lecture = nullptr;
};

// What the panel uses of the program around it: the drawing window, its
// engine, its view and design mode, its hooks. The program hands one to
// the panel, which hands it to its command groups. Everything is asked
// when needed: the drawing window may come after the panel, or go.
class ContextePanneau {
public:
    virtual ~ContextePanneau() = default;

    // The drawing window, or null.
    virtual QWidget* fenetre() const = 0;
    // Its engine, or null before the render loop has built it.
    virtual TraceurIFS* moteur() const = 0;
    // Its picture and the surface over it, or null.
    virtual const Bitmap* bitmap() const = 0;
    virtual const Ecran* ecran() const = 0;
    virtual CrochetsFenetre crochets() const = 0;

    // None of these does anything without a drawing window.
    virtual void montrerNote(const QString& texte) = 0;
    virtual void zoomerAuCentre(int crans) = 0;
    virtual void revenirVueOrigine() = 0;

    // Design mode: its state (null without a window), turning it on or
    // off, selecting map i of the current entry.
    virtual ModeConception* conception() const = 0;
    virtual void basculerConception(bool actif) = 0;
    virtual void choisirTransfoConception(int i) = 0;

    // Addresses under the pointer: on or off, and the one shown (empty
    // when none).
    virtual void basculerAdresses(bool actif) = 0;
    virtual QString adresseSurvolee() const = 0;

    // The render's preview in the drawing window, on or off.
    virtual void basculerApercu(bool) {}
    // The shape a fit was made to, shown faintly under the attractor; null
    // dismisses it.
    virtual void definirSousCouche(std::shared_ptr<const Silhouette>) {}
};
