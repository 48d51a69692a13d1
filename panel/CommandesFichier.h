#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

// The "Fichier" commands beyond the panel: opening IFS libraries (and the
// PNG pictures that carry one), saving the library or the current entry,
// dropping files on either window, the list of shortcuts. Declared with the
// other command groups in panel/Commandes.h: connecterCommandesFichier.

// What a file dialog is asked for. Tests replace the dialog with a hook
// that answers at once (an empty list is a cancelled dialog).
enum class ModeDialogue { Ouvrir, Enregistrer, Exporter, OuvrirImage };
using ChoixFichiers = std::function<QStringList(ModeDialogue mode, const QString& titre)>;

// Installs c in place of Qt's file dialog and returns the previous hook; an
// empty c brings Qt's dialog back.
ChoixFichiers definirChoixFichiers(ChoixFichiers c);

// The files the user picks for mode in Qt's dialog (or the tests' hook),
// opened where the last one was picked; none when cancelled. propose: the
// name a save dialog starts with.
QStringList choisirFichiers(ModeDialogue mode, const QString& titre, const QString& propose = {});

// Opens the files into the library: one message box per file for all it
// has to say, then the first entry loaded becomes current. Needs the
// engine; false when nothing was loaded.
bool ouvrirFichiers(const QStringList& chemins);

// The same as soon as the render loop has built the engine (the files of
// the command line), after offering back what a signal kept of the last
// session (proposerRecuperations).
void ouvrirAuDemarrage(const QStringList& chemins);

// Writes the document's entries (what Document::aEcrire gives) to chemin,
// through a temporary file renamed over it, which becomes the document's
// file; a note over the drawing window says so. Asks first when chemin is
// the document's file and another program changed it since. Refused with a
// message when an entry would not read back, or nothing is to be written;
// on failure a message says why and the file that was there is left as it
// was.
bool enregistrerBibliotheque(const QString& chemin);
// The same for the given library entries (the current one alone), which
// stay in their document.
bool enregistrerEntrees(const QString& chemin, const std::vector<int>& indices);
bool enregistrerFractale(const QString& chemin);

// The document's file, that "Enregistrer" writes to: the last library
// opened or saved; empty before.
QString fichierCourant();

// The shortcuts of every window, as "Raccourcis clavier" lists them.
class MenuPrincipal;
QString texteRaccourcis(const MenuPrincipal& menu);
