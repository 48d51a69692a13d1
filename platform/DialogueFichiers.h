#pragma once

class QFileDialog;

// Qt's own file dialog in French throughout and uncut: its file list's
// types ("Dossier", "Bibliothèque IFS", not Qt's untranslated "Folder") and
// dates in French, and its columns and size wide enough for "Dernière
// modification" and a date. For a non-native dialog, before it is shown.
void franciserDialogue(QFileDialog& dialogue);
