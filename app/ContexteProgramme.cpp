/*
 * Adapts the main window Form1 to the ContextePanneau interface, so panels reach its window,
 * tracer, bitmap, screen and hooks through one object. Every member reads Form1 at the moment of
 * the call and returns null or empty, or does nothing, while Form1 is null. contexteProgramme
 * hands out one shared instance.
 */
#include "app/ContexteProgramme.h"

#include "app/TForm1.h"

namespace {

class ContexteForm1 final : public ContextePanneau {
public:
    QWidget* fenetre() const override { return Form1; }
    // Lends the raw pointer from the window's smart pointer; ownership stays with Form1.
    TraceurIFS* moteur() const override { return Form1 != nullptr ? Form1->traceur.get() : nullptr; }
    const Bitmap* bitmap() const override { return Form1 != nullptr ? Form1->bitmap.get() : nullptr; }
    const Ecran* ecran() const override { return Form1 != nullptr ? &Form1->ecran : nullptr; }

    // The braced list fills CrochetsFenetre in its declaration order, so any reordering there must
    // be mirrored here; the pointers live only as long as Form1.
    CrochetsFenetre crochets() const override {
        if (Form1 == nullptr) return {};
        return {&Form1->surDebutSaisie, &Form1->surDebutGeste, &Form1->surFinSaisie,
                &Form1->surMoteurPret,  &Form1->surFermeture,  &Form1->surChoixConception,
                &Form1->terminer,       &Form1->cederAuRendu,        &Form1->lecture};
    }

    void montrerNote(const QString& texte) override {
        if (Form1 != nullptr) Form1->montrerNote(texte);
    }
    void zoomerAuCentre(int crans) override {
        if (Form1 != nullptr) Form1->zoomerAuCentre(crans);
    }
    void revenirVueOrigine() override {
        if (Form1 != nullptr) Form1->revenirVueOrigine();
    }

    ModeConception* conception() const override { return Form1 != nullptr ? &Form1->conception : nullptr; }
    void basculerApercu(bool actif) override {
        if (Form1 != nullptr) Form1->basculerApercu(actif);
    }
    void basculerConception(bool actif) override {
        if (Form1 != nullptr) Form1->basculerConception(actif);
    }
    void basculerAdresses(bool actif) override {
        if (Form1 != nullptr) Form1->basculerAdresses(actif);
    }
    QString adresseSurvolee() const override { return Form1 != nullptr ? Form1->adresseSurvolee() : QString(); }
    void choisirTransfoConception(int i) override {
        if (Form1 != nullptr) Form1->choisirTransfoConception(i);
    }
    void definirSousCouche(std::shared_ptr<const Silhouette> forme) override {
        if (Form1 != nullptr) Form1->definirSousCouche(std::move(forme));
    }
};

}  // namespace

ContextePanneau& contexteProgramme() {
    // Function-local static, built on first call; it stores nothing, so a window created later is
    // still seen.
    static ContexteForm1 contexte;
    return contexte;
}
