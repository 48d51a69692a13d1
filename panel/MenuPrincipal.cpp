/*
 * Builds the panel's menu bar with four menus (Fichier, Édition, Affichage and Aide), filling the
 * public action pointers that other code connects. Every action goes through the same helper, so
 * each shortcut is application-wide. A few actions are checkable or start disabled. A
 * PrioriteRaccourcis is created last, with the bar as its parent, once all the actions exist.
 */
#include "panel/MenuPrincipal.h"

#include "panel/PrioriteRaccourcis.h"

#include <QAction>
#include <QMenu>

namespace {
// Shortcuts act from any window of the program: the drawing window holds the
// focus most of the time, and the panel is small.
QAction* action(QMenu* menu, const char* texte, const QList<QKeySequence>& raccourcis = {}) {
    // The menu owns the new action. The default empty list leaves the action without any shortcut.
    QAction* a = menu->addAction(QString::fromUtf8(texte));
    a->setShortcuts(raccourcis);
    a->setShortcutContext(Qt::ApplicationShortcut);
    return a;
}
}  // namespace

MenuPrincipal::MenuPrincipal(QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("menuPrincipal"));
    // Inside the panel, never the desktop's global menu: the panel's layout
    // counts on it.
    setNativeMenuBar(false);

    menuFichier = addMenu(QStringLiteral("&Fichier"));
    nouvelleFractale = action(menuFichier, "&Nouvelle fractale", {QKeySequence(Qt::CTRL | Qt::Key_N)});
    fractaleAuHasard = action(menuFichier, "Fractale au &hasard", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)});
    ouvrir = action(menuFichier, "&Ouvrir…", {QKeySequence(Qt::CTRL | Qt::Key_O)});
    menuRecents = menuFichier->addMenu(QStringLiteral("Fichiers &récents"));
    menuFichier->addSeparator();
    enregistrer = action(menuFichier, "&Enregistrer", {QKeySequence(Qt::CTRL | Qt::Key_S)});
    enregistrerSous = action(menuFichier, "Enregistrer &sous…",
                             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    enregistrerFractaleSous = action(menuFichier, "Enregistrer la &fractale sous…");
    exporterImage = action(menuFichier, "E&xporter l'image…", {QKeySequence(Qt::CTRL | Qt::Key_E)});
    rendreImage = action(menuFichier, "Rendre une &image…", {QKeySequence(Qt::CTRL | Qt::Key_R)});
    menuFichier->addSeparator();
    ajusterImage = action(menuFichier, "Ajuster à une ima&ge…", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)});
    ajusterDeNouveau = action(menuFichier, "Ajuster de nou&veau");
    masquerSousCouche = action(menuFichier, "&Masquer l'image de fond");
    menuFichier->addSeparator();
    quitter = action(menuFichier, "&Quitter", {QKeySequence(Qt::CTRL | Qt::Key_Q)});

    menuEdition = addMenu(QStringLiteral("É&dition"));
    annuler = action(menuEdition, "&Annuler", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // Qt treats the first sequence in the list as the primary shortcut.
    retablir = action(menuEdition, "&Rétablir",
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                       QKeySequence(Qt::CTRL | Qt::Key_Y)});
    menuEdition->addSeparator();
    transformations = action(menuEdition, "&Transformations…", {QKeySequence(Qt::CTRL | Qt::Key_T)});
    modeConception = action(menuEdition, "Mode &conception", {QKeySequence(Qt::CTRL | Qt::Key_D)});
    // Checkable, the action holds an on or off state that toggled and triggered carry.
    modeConception->setCheckable(true);
    // Suppr is not a shortcut, which would win over the panel's fields: the
    // drawing window's key filter (app/FiltreClavierVue) triggers it where no
    // field is typed into.
    supprimerTransfo = action(menuEdition, "&Supprimer la transformation choisie\tSuppr");
    // Starts disabled; nothing in this constructor enables it.
    supprimerTransfo->setEnabled(false);
    // Inser, as Suppr, through the key filter; both for design mode.
    ajouterTransfo = action(menuEdition, "A&jouter une transformation\tInser");
    ajouterTransfo->setEnabled(false);
    // No shortcut and no tab label, and it starts disabled like the two before it.
    dupliquerTransfo = action(menuEdition, "D&upliquer la transformation choisie");
    dupliquerTransfo->setEnabled(false);
    // F2 needs no modifier; with the application context it reaches this action from any window of
    // the program.
    renommer = action(menuEdition, "Reno&mmer la fractale…", {QKeySequence(Qt::Key_F2)});
    mutations = action(menuEdition, "M&utations…", {QKeySequence(Qt::CTRL | Qt::Key_M)});

    menuAffichage = addMenu(QStringLiteral("&Affichage"));
    // Ctrl+= too: on many layouts "+" needs Shift.
    zoomAvant = action(menuAffichage, "Zoom a&vant",
                       {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomArriere = action(menuAffichage, "Zoom a&rrière", {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    vueOrigine = action(menuAffichage, "Vue d'&origine", {QKeySequence(Qt::Key_Home)});
    apercuRendu = action(menuAffichage, "A&perçu du rendu", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
    apercuRendu->setCheckable(true);
    menuAffichage->addSeparator();
    bibliotheque = action(menuAffichage, "&Bibliothèque", {QKeySequence(Qt::CTRL | Qt::Key_B)});
    // Checkable and without a shortcut. copierAdresse beside it starts disabled.
    adresses = action(menuAffichage, "&Adresses");
    adresses->setCheckable(true);
    copierAdresse = action(menuAffichage, "&Copier l'adresse");
    copierAdresse->setEnabled(false);
    animation = action(menuAffichage, "A&nimation", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)});

    menuAide = addMenu(QStringLiteral("Ai&de"));
    raccourcis = action(menuAide, "&Raccourcis clavier");
    aPropos = action(menuAide, "À &propos de Quilvane");

    // Parented to the bar, so Qt deletes it with the bar. It is created after every action above.
    new PrioriteRaccourcis(this);
}
