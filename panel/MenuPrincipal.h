#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The panel's menu bar: every command beyond the panel's own controls. Its
// shortcuts work in every window of the program; each group of commands
// connects its actions in its own file (panel/Commandes.h).
class MenuPrincipal : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuPrincipal(QWidget* parent);

    QMenu* menuFichier;
    QAction* nouvelleFractale;         // Ctrl+N
    QAction* fractaleAuHasard;         // Ctrl+Shift+H
    QAction* ouvrir;                   // Ctrl+O
    QMenu* menuRecents;                // the last files opened or saved
    QAction* enregistrer;              // Ctrl+S
    QAction* enregistrerSous;          // Ctrl+Shift+S
    QAction* enregistrerFractaleSous;  // the current entry alone
    QAction* exporterImage;            // Ctrl+E
    QAction* rendreImage;              // Ctrl+R
    QAction* ajusterImage;             // Ctrl+Shift+A
    QAction* ajusterDeNouveau;         // the current entry, against the same shape
    QAction* masquerSousCouche;        // the shape under the drawing
    QAction* quitter;                  // Ctrl+Q

    QMenu* menuEdition;
    QAction* annuler;          // Ctrl+Z
    QAction* retablir;         // Ctrl+Shift+Z, Ctrl+Y
    QAction* transformations;  // Ctrl+T
    QAction* modeConception;   // Ctrl+D, checkable
    QAction* supprimerTransfo; // Suppr (by the key filter), in design mode
    QAction* ajouterTransfo;    // design mode: a small copy of the selected map, last
    QAction* dupliquerTransfo;  // design mode: the selected map again, last
    QAction* renommer;         // F2
    QAction* mutations;        // Ctrl+M

    QMenu* menuAffichage;
    QAction* zoomAvant;    // Ctrl++
    QAction* zoomArriere;  // Ctrl+-
    QAction* vueOrigine;   // Home
    QAction* apercuRendu;  // Ctrl+Shift+P, checkable
    QAction* bibliotheque; // Ctrl+B
    QAction* adresses;     // checkable: the address under the pointer
    QAction* copierAdresse;
    QAction* animation;    // Ctrl+Shift+M

    QMenu* menuAide;
    QAction* raccourcis;
    QAction* aPropos;
};
