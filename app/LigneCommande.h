#pragma once

#include <cstdio>

#include <QStringList>

// The command line of the windowed program: "quilvane [FICHIER.ifs…]".
// Read before any Qt application exists, so that --help, --version and
// the errors answer with no display.
struct LigneCommande {
    bool continuer = true;  // false: end now with statut
    int statut = 0;
    QStringList fichiers;   // to open once the engine is built
};

class QCommandLineParser;

// The French reason why analyseur could not read arguments (the list it
// was given, the program first): an unknown option as typed, a value
// missing or unexpected. Both command lines word their errors through it.
QString erreurDAnalyse(const QCommandLineParser& analyseur, const QStringList& arguments);

// texte on flux (stdout or stderr) in UTF-8, flushed at once.
void ecrireTerminal(std::FILE* flux, const QString& texte);

// Reads argv: --help and --version print their text on stdout (status 0);
// an unknown option or a missing or unreadable file prints a message on
// stderr (status 2).
LigneCommande lireLigneCommande(int argc, char** argv);
