/*
 * Turns the windowed program's argv into a LigneCommande before any Qt application exists.
 * Arguments are read as native-byte paths, then parsed by a QCommandLineParser that knows -h/-v,
 * Qt's own start-up options (hidden, so they are accepted and left in argv) and the file list.
 * Parser errors are reworded in French by erreurDAnalyse. Each named file must exist and be a
 * readable regular file, and is kept as an absolute, cleaned path. Help and version end the
 * program with status 0; any error prints on stderr and ends it with status 2.
 */
#include "app/LigneCommande.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <QCommandLineParser>
#include <QDir>

#include "platform/CheminsNatifs.h"

// The bytes are written as they are, so a '%' in texte is printed literally; the flush puts the
// text out even if the process ends right after.
void ecrireTerminal(std::FILE* flux, const QString& texte) {
    const QByteArray octets = texte.toUtf8();
    std::fwrite(octets.constData(), 1, static_cast<std::size_t>(octets.size()), flux);
    std::fflush(flux);
}

namespace {

const char* const AIDE =
    "Usage : quilvane [options] [FICHIER.ifs…]\n"
    "Explorateur de fractales IFS : dessine l'attracteur de la fractale courante\n"
    "par le jeu du chaos, avec un panneau de commandes.\n"
    "\n"
    "Les bibliothèques IFS (.ifs) et les images PNG de Quilvane données en\n"
    "argument sont ouvertes au démarrage ; la première de leurs fractales\n"
    "est affichée.\n"
    "\n"
    "Options :\n"
    "  -h, --help     affiche cette aide et termine\n"
    "  -v, --version  affiche la version et termine\n"
    "\n"
    "Commande :\n"
    "  quilvane render …   dessine une fractale dans une image PNG, sans fenêtre\n"
    "                      (quilvane render --help)\n";

}  // namespace

// Only the first unknown option is reported, even when several were typed.
QString erreurDAnalyse(const QCommandLineParser& analyseur, const QStringList& arguments) {
    const QStringList inconnues = analyseur.unknownOptionNames();
    if (!inconnues.isEmpty()) {
        // Named as typed, with its dashes.
        QString tapee = (inconnues.front().size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + inconnues.front();
        // Qt strips the dashes, and ParseAsLongOptions lets a long name take one dash, so the
        // argument itself is searched: "-xyz" is reported as typed, not as the guessed "--xyz".
        for (const QString& a : arguments.mid(1)) {
            // Drops "--" or "-" and any "=value": "--foo=3" gives "foo".
            const QString nom = a.mid(a.startsWith(QStringLiteral("--")) ? 2 : 1).section('=', 0, 0);
            if (a.startsWith('-') && nom == inconnues.front()) {
                tapee = a.section('=', 0, 0);
                break;
            }
        }
        return QStringLiteral("option inconnue « %1 »").arg(tapee);
    }
    // Qt words its other errors in English: "Missing value after '-x'."
    const QString texte = analyseur.errorText();
    // The text between the first two quotes: "Missing value after '-x'." gives "-x".
    const QString option = texte.section('\'', 1, 1);
    if (texte.startsWith(QStringLiteral("Missing value")))
        return QStringLiteral("valeur manquante après « %1 »").arg(option);
    if (texte.startsWith(QStringLiteral("Unexpected value")))
        return QStringLiteral("valeur inattendue après « %1 »").arg(option);
    // Any other error text is passed on in Qt's English.
    return texte;
}

LigneCommande lireLigneCommande(int argc, char** argv) {
    LigneCommande r;
    QStringList arguments;
    // File names that are not UTF-8 keep their bytes (platform/CheminsNatifs.h).
    for (int i = 0; i < argc; ++i) arguments << cheminDepuisOctets(argv[i]);

    QCommandLineParser analyseur;
    // No description: the help text is AIDE, not the parser's.
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    analyseur.addOption(aide);
    analyseur.addOption(version);
    // Qt's own options ("-platform offscreen", "-style fusion"…) are left
    // for the application, which reads them from argv.
    analyseur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // These take a value ("-style fusion"), so the parser consumes it instead of taking it for a
    // file.
    for (const char* nom : {"platform", "platformpluginpath", "platformtheme", "plugin",
                            "qwindowgeometry", "qwindowtitle", "qwindowicon", "style",
                            "stylesheet", "display", "geometry", "title", "session"}) {
        QCommandLineOption qt(QString::fromLatin1(nom), QString(), QStringLiteral("valeur"));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        analyseur.addOption(qt);
    }
    // Flags with no value.
    for (const char* nom : {"reverse", "widgetcount", "sync", "nograb", "dograb"}) {
        QCommandLineOption qt(QString::fromLatin1(nom));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        analyseur.addOption(qt);
    }
    analyseur.addPositionalArgument(QStringLiteral("fichiers"), QString());

    // Returns a copy of r, stopped with status 2.
    auto erreur = [&r](const QString& texte) {
        ecrireTerminal(stderr, QStringLiteral("quilvane : %1\nEssayez « quilvane --help ».\n").arg(texte));
        r.continuer = false;
        r.statut = 2;
        return r;
    };
    if (!analyseur.parse(arguments)) return erreur(erreurDAnalyse(analyseur, arguments));
    if (analyseur.isSet(aide)) {
        ecrireTerminal(stdout, QString::fromUtf8(AIDE));
        r.continuer = false;
        return r;
    }
    if (analyseur.isSet(version)) {
        ecrireTerminal(stdout, QStringLiteral("quilvane " QUILVANE_VERSION "\n"));
        r.continuer = false;
        return r;
    }
    for (const QString& chemin : analyseur.positionalArguments()) {
        const QByteArray octets = octetsDuChemin(chemin);
        // stat on the native bytes, so a name that is not UTF-8 is found as given.
        struct stat etat {};
        if (stat(octets.constData(), &etat) != 0)
            return erreur(QStringLiteral("fichier introuvable : « %1 »").arg(cheminAffiche(chemin)));
        // A directory, a device, or a file without read permission exists but is refused as
        // unreadable.
        if (!S_ISREG(etat.st_mode) || access(octets.constData(), R_OK) != 0)
            return erreur(QStringLiteral("fichier illisible : « %1 »").arg(cheminAffiche(chemin)));
        // Relative to the current directory, with "." and ".." removed: in /w/x, "../a/./b.ifs"
        // becomes /w/a/b.ifs.
        r.fichiers << QDir::cleanPath(QDir::current().absoluteFilePath(chemin));
    }
    return r;
}
