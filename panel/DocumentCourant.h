#pragma once

#include <functional>

#include <QObject>
#include <QStringList>

#include "document/Document.h"

class ContextePanneau;
class DialogueRendu;
class HistoriqueEdition;
class MenuPrincipal;
class QMenu;
class TfrmQuilvane;
class TraceurIFS;

// The session's document as the windows show it: both titles ("NAME.ifs* —
// Quilvane" while it has unsaved changes), the question before anything
// would drop those changes (quitting by any path, opening another file),
// the recent files. A session that makes no document keeps the original
// captions and quits at once.
class DocumentCourant : public QObject {
    Q_OBJECT
public:
    DocumentCourant(TfrmQuilvane& panneau, MenuPrincipal& menu, HistoriqueEdition& historique);

    Document document;

    // The first action that makes a document: from then on the titles show it.
    void commencer();
    // Sets both windows' titles from the document.
    void rafraichirTitres();
    // The document has changes no save holds yet.
    bool modifie() const;

    // Before the changes would be lost: none, or the user answered "Ne pas
    // enregistrer", or "Enregistrer" and the save succeeded: true. "Annuler",
    // a closed box or a failed save: false, and nothing changed.
    bool confirmerAbandon();
    // How "Enregistrer" saves (the dialog when the document has no file
    // yet); installed by the file commands.
    std::function<bool()> enregistrer;

    // Quitting, by any path: parLePanneau for the panel's close box, Ctrl+Q
    // and "Quitter", otherwise the drawing window's close box. A render
    // running is asked about first ("Attendre la fin" quits once its picture
    // is written); then, once a document exists, the save question alone;
    // without one the panel asks "Quitter ? " and the drawing window
    // nothing. True: quit now.
    bool confirmerSortie(bool parLePanneau);
    // Set by the panel while it closes the drawing window after its own
    // question: that close asks nothing more.
    bool sortieConfirmee = false;

    // The recent files, newest first (at most RECENTS_MAX), kept between
    // sessions; chemin goes first.
    static constexpr int RECENTS_MAX = 8;
    static QStringList recents();
    static void retenirRecent(const QString& chemin);
    static void oublierRecents(bool seulementIntrouvables);

    // The panel's one, or null (no panel yet).
    static DocumentCourant* du(const QObject* panneau);

signals:
    // A recent file picked in the menu.
    void ouvrirRecent(const QString& chemin);
    // The library or its document may have changed (an edit, undo, a file
    // opened or saved): the windows that list it read it again.
    void changement();

private:
    // The panel's context: the drawing window's engine and title.
    const ContextePanneau& programme_;
    void remplirRecents(QMenu* menu);
    // "Attendre la fin": the drawing window closes once the render is written.
    void quitterApresRendu(DialogueRendu& rendu);
    QMetaObject::Connection attenteRendu_;
};

// The session's document, or null before the panel exists.
DocumentCourant* documentCourant();
