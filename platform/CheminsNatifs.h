#pragma once

#include <QByteArray>
#include <QString>

// File names as Linux has them: any bytes but '/' and NUL, UTF-8 or not.
// Qt 6 reads bytes that are not UTF-8 as U+FFFD and can then never name the
// file again ("\xe9t\xe9.ifs" would be "introuvable"). A name coming from
// the command line is therefore read with each such byte b kept as the
// private character U+F700 + b, and every open, stat and write of the
// program turns it back into the byte b.

// A command-line argument, its bytes kept (see above).
QString cheminDepuisOctets(const char* octets);

// The bytes the system knows the file by.
QByteArray octetsDuChemin(const QString& chemin);

// Whether chemin holds a byte Qt cannot name (then Qt's own file classes
// must not be given it).
bool cheminNonUtf8(const QString& chemin);

// For messages: each byte that is not UTF-8 shown as U+FFFD, as terminals
// and file managers show it.
QString cheminAffiche(const QString& chemin);

// Why a file cannot be written at chemin before any work is done: it is a
// folder, or its folder is missing or not writable ("« … » est un dossier",
// "impossible d'écrire dans « … » : dossier absent ou protégé"); empty when
// the place may be written.
QString refusSortie(const QString& chemin);
