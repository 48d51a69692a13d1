#pragma once

// Sections: what is rendered, the dialog's controls, the request and its
// texts, the render in the background.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QTimer>

#include "rendu/DemandeRendu.h"

class PanneauApparence;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QScrollArea;
class QThread;

// What the dialog renders: the current entry as it is now and the view.
struct SourceRendu {
    std::string nom;
    std::vector<Transfo> transfos;
    std::vector<Transfo3D> transfos3D;  // a fractal of space
    std::optional<std::array<double, 3>> angles;  // its view turned (anglesDe), none: seen from the front
    std::optional<Apparence> apparence;  // the look the entry carries
    Fenetre vue;
    int largeurEcran = 0, hauteurEcran = 0;  // the drawing surface, in pixels
    bool integree = false;  // the built-in entry of that name, unchanged: the command line names it
};

// "Rendre une image": the current fractal rendered by the same renderer as
// "quilvane render", at a chosen size and quality, in the background. The
// request it makes is the one its command line (shown, copyable) makes,
// so the two write the same bytes.
class DialogueRendu : public QDialog {
    Q_OBJECT
public:
    // source is read when the dialog is shown, every PERIODE_MS while it is
    // idle, and when a render starts.
    explicit DialogueRendu(std::function<SourceRendu()> source, QWidget* parent = nullptr);
    ~DialogueRendu() override;

    static constexpr int PERIODE_MS = 100;
    // The sizes offered: the screen first, then fixed ones.
    struct Format {
        const char* nom;
        int largeur, hauteur;
    };
    static const std::vector<Format>& formats();

    // --- the dialog's controls -------------------------------------------------------
    QLabel* etiquetteFractale;
    QComboBox* choixFormat;
    QSpinBox* largeur;
    QSpinBox* hauteur;
    QSpinBox* pointsParPixel;
    QLabel* etiquetteTotal;
    QSpinBox* surechantillonnage;
    QComboBox* ombrage;  // densité, uniforme
    QComboBox* couleur;  // blanc, par transformation, apparence
    PanneauApparence* apparence;  // the look, when couleur asks for it
    QComboBox* profondeur;  // 8 bits, 16 bits
    QLineEdit* fichier;
    QPushButton* boutonChoisir;
    QLabel* etiquetteMemoire;
    QLineEdit* ligneCommande;
    QPushButton* boutonCopier;
    QProgressBar* barre;
    QLabel* etiquetteReste;
    QLabel* etiquetteEtat;
    QPushButton* boutonRendre;
    QPushButton* boutonAnnuler;
    QPushButton* boutonFermer;

    // The memory a render may take (the command line's default); tests
    // replace it.
    std::function<std::uint64_t()> memoirePermise = memoireParDefaut;
    // "Garder avec la fractale": the look shown, to be kept in the entry.
    QPushButton* boutonGarderApparence;
    std::function<void(const Apparence&)> surGarderApparence;
    // Called with true when a render starts, false when it ends: the
    // drawing window's loop gives way meanwhile.
    std::function<void(bool)> surRenduEnCours;

    // --- the request and its texts ----------------------------------------------------
    // What "Rendre" would render now (the memory left to the command
    // line's default), and its plan within memoirePermise, or the reason
    // it is refused.
    DemandeRendu demande() const;
    std::optional<PlanRendu> plan(QString* refus = nullptr) const;
    // The command line shown, one argument a string.
    QStringList argumentsLigne() const;

    // --- the render in the background -------------------------------------------------
    // Starts the render (as the button does); false, with the reason in
    // etiquetteEtat, when it cannot.
    bool lancer();
    bool enCours() const { return travail_ != nullptr; }
    // The file being rendered, and how far (0 to 100, rounded down).
    const QString& fichierEnCours() const { return cheminEnCours_; }
    int pourcentEnCours() const;
    // Stops the render at once and waits for its thread; nothing is written.
    void arreter();

signals:
    // A render ended: written or not, and what the dialog says of it.
    void termine(bool ecrit, const QString& message);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    std::function<SourceRendu()> source_;
    SourceRendu actuelle_;
    QTimer minuterie_;
    int surechantillonnageAffiche_ = 1;
    QString fichierPropose_;
    QString dossier_;
    QScrollArea* defilement_ = nullptr;
    bool dimensionne_ = false;

    QThread* travail_ = nullptr;
    int generation_ = 0;  // a finished signal of an earlier render is ignored
    std::atomic<bool> annuler_{false};
    std::atomic<std::uint64_t> faits_{0}, total_{0};
    std::chrono::steady_clock::time_point debut_;
    // Written by the render's thread, read once it has ended.
    bool ecrit_ = false;
    QString erreur_;
    QString cheminEnCours_;

    void lireSource();
    void reprendre();
    void retenir() const;
    void surFormat(int index);
    void surTaille();
    void surSurechantillonnage(int s);
    void rafraichir();
    void choisirFichier();
    void proposerFichier();
    void suivre();
    void fin();
    void activer();
    void montrerEtat(const QString& texte, bool erreur);
};
