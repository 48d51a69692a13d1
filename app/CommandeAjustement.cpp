/*
 * Runs the "fit" command from the command line. The arguments after the subcommand are read into a
 * Demande, which either prints the help or a usage error. Otherwise the command loads the image's
 * silhouette and runs ajuster with a cancel flag that SIGINT and SIGTERM raise. It then writes a
 * one-fractal IFS library and prints the measures line. Every failure, whether of the arguments,
 * the image, the entry or the write, exits with STATUT_USAGE, so the command returns only 0 or 2.
 */
#include "app/CommandeAjustement.h"

// Sections: reading the arguments, the help, the command.

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <optional>
#include <thread>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "ajustement/Ajustement.h"
#include "app/LigneCommande.h"
#include "document/NomsFractales.h"
#include "fichiers/EcrivainIFS.h"
#include "model/Texte.h"
#include "platform/Application.h"
#include "platform/CheminsNatifs.h"
#include "platform/EcritureAtomique.h"
#include "platform/ImageSilhouette.h"

namespace {

constexpr int STATUT_USAGE = 2;
// Upper bound of --time in seconds; a larger value is refused rather than clamped.
constexpr double SECONDES_MAX = 3600;

// Prefixes the message with the command name on stderr and returns the usage status, so callers
// can write "return echouer(...)".
int echouer(const QString& texte) {
    ecrireTerminal(stderr, QStringLiteral("quilvane fit : %1\n").arg(texte));
    return STATUT_USAGE;
}

// --- reading the arguments ----------------------------------------------------------------

struct Demande {
    QString image, sortie, nom;
    OptionsAjustement options;
    bool inverser = false, silencieux = false, aide = false;
};

// Every numeric option goes through here as a double; integer options then check that the value
// equals its floor, so "3.5" for --maps is refused. Anything that is not a whole number read gives
// nullopt.
std::optional<double> nombre(const QString& texte) {
    double v = 0;
    if (lireReel(texte.trimmed().toStdString(), v) != LectureNombre::Lu) return std::nullopt;
    return v;
}

// Returns an empty string when the arguments are usable, otherwise the French message. Option
// values are checked before the help flag is looked at, so "--help --maps x" returns an error with
// d.aide set; the caller tests d.aide first and still prints the help.
QString lireArguments(const QStringList& arguments, Demande& d) {
    QCommandLineParser p;
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption sortie({QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("FICHIER"));
    const QCommandLineOption transfos(QStringLiteral("maps"), QString(), QStringLiteral("N"));
    const QCommandLineOption temps(QStringLiteral("time"), QString(), QStringLiteral("SECONDES"));
    const QCommandLineOption graine(QStringLiteral("seed"), QString(), QStringLiteral("S"));
    const QCommandLineOption nom(QStringLiteral("name"), QString(), QStringLiteral("NOM"));
    const QCommandLineOption threads(QStringLiteral("threads"), QString(), QStringLiteral("N"));
    const QCommandLineOption inverser(QStringLiteral("invert"), QString());
    const QCommandLineOption silence({QStringLiteral("q"), QStringLiteral("quiet")}, QString());
    for (const auto* o : {&aide, &sortie, &transfos, &temps, &graine, &nom, &threads, &inverser, &silence}) p.addOption(*o);
    p.addPositionalArgument(QStringLiteral("image"), QString());
    // QCommandLineParser::parse treats the first element as the program name, so "fit" is put in
    // front.
    const QStringList tout = QStringList{QStringLiteral("fit")} + arguments;
    if (!p.parse(tout)) return erreurDAnalyse(p, tout);
    d.aide = p.isSet(aide);
    d.inverser = p.isSet(inverser);
    d.silencieux = p.isSet(silence);
    // The default is set before --threads is read and before the help return, so texteAide shows
    // the core count. hardware_concurrency may report 0, hence the floor of 1.
    d.options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (p.isSet(transfos)) {
        const auto n = nombre(p.value(transfos));
        if (!n || *n != std::floor(*n) || *n < TRANSFOS_MIN_AJUSTEMENT || *n > TRANSFOS_MAX_AJUSTEMENT)
            return QStringLiteral("nombre de transformations invalide « %1 » : un entier de %2 à %3")
                .arg(p.value(transfos))
                .arg(TRANSFOS_MIN_AJUSTEMENT)
                .arg(TRANSFOS_MAX_AJUSTEMENT);
        d.options.transfos = static_cast<int>(*n);
    }
    if (p.isSet(temps)) {
        const auto s = nombre(p.value(temps));
        // The negated comparison also refuses NaN, which "*s <= 0" would let through.
        if (!s || !(*s > 0) || *s > SECONDES_MAX)
            return QStringLiteral("durée invalide « %1 » : un nombre de secondes, plus que 0 et au plus %2")
                .arg(p.value(temps))
                .arg(SECONDES_MAX);
        d.options.secondes = *s;
    }
    if (p.isSet(graine)) {
        const auto s = nombre(p.value(graine));
        // The seed must be a non-negative integer no larger than 2^53, the range in which a double
        // holds every integer exactly, so the cast to uint64_t is exact.
        if (!s || *s != std::floor(*s) || *s < 0 || *s > 9.007199254740992e15)
            return QStringLiteral("graine invalide « %1 » : un entier positif").arg(p.value(graine));
        d.options.graine = static_cast<std::uint64_t>(*s);
    }
    if (p.isSet(threads)) {
        const auto n = nombre(p.value(threads));
        // Thread count limited to 1 through 256.
        if (!n || *n != std::floor(*n) || *n < 1 || *n > 256)
            return QStringLiteral("nombre de fils de calcul invalide « %1 » : un entier de 1 à 256").arg(p.value(threads));
        d.options.threads = static_cast<int>(*n);
    }
    if (p.isSet(nom)) {
        // The name is cleaned before it is checked, and the cleaned form is what gets written.
        d.nom = QString::fromStdString(nomNettoye(p.value(nom).toStdString()));
        const FractalesCollection vide;
        // Only the rules of a name: the file holds this entry alone.
        std::string refus = refusNom(vide, -1, d.nom.toStdString());
        if (!refus.empty() && vide.chercher(d.nom.toStdString()) < 0)
            return QStringLiteral("nom invalide « %1 » : %2").arg(p.value(nom), QString::fromStdString(refus));
    }
    // Help returns before the positional and -o checks, so "fit --help" needs neither an image nor
    // an output.
    if (d.aide) return {};
    const QStringList positionnels = p.positionalArguments();
    if (positionnels.isEmpty()) return QStringLiteral("quelle image ? (PNG, JPEG, BMP…)");
    if (positionnels.size() > 1) return QStringLiteral("une seule image à la fois (« %1 » en trop)").arg(positionnels[1]);
    d.image = positionnels.front();
    // An empty -o value counts as missing.
    if (!p.isSet(sortie) || p.value(sortie).isEmpty()) return QStringLiteral("où écrire la fractale ? (-o FICHIER.ifs)");
    d.sortie = p.value(sortie);
    return {};
}

// --- the help -------------------------------------------------------------------------------

QString texteAide(const Demande& d) {
    // The %1 to %5 placeholders are the adjustment limits and the current thread default, filled
    // in order by the arg calls below.
    return QStringLiteral(
               "Usage : quilvane fit IMAGE -o SORTIE.ifs [options]\n"
               "Ajuste à la forme d'une image les transformations d'une fractale, sans fenêtre\n"
               "ni écran, et l'écrit dans une bibliothèque IFS d'une seule fractale.\n"
               "\n"
               "IMAGE : PNG, JPEG, BMP… La forme est la partie sombre sur fond clair, ou claire\n"
               "sur fond sombre (le fond est la teinte du bord de l'image), ou opaque sur fond\n"
               "transparent ; ses plus grandes parties sont gardées.\n"
               "\n"
               "Options :\n"
               "  -o, --output FICHIER  la bibliothèque à écrire (remplacée d'un coup, jamais à moitié)\n"
               "  --maps N              nombre de transformations, de %1 à %2 (par défaut choisi\n"
               "                        d'après la forme, de %3 à %4)\n"
               "  --time SECONDES       durée du calcul (10 par défaut) ; le meilleur\n"
               "                        ajustement trouvé est gardé\n"
               "  --seed S              graine : le même résultat pour la même graine, quel que\n"
               "                        soit le nombre de fils, si le calcul finit avant --time\n"
               "  --name NOM            nom de la fractale (par défaut le nom de l'image)\n"
               "  --invert              prend l'autre teinte pour la forme\n"
               "  --threads N           fils de calcul (par défaut un par cœur : %5)\n"
               "  -q, --quiet           rien sur la sortie d'erreur, sauf les erreurs\n"
               "  -h, --help            cette aide\n"
               "\n"
               "La fenêtre de la fractale est le cadre de l'image (un pixel par unité, y vers\n"
               "le haut) : « quilvane render SORTIE.ifs --size LxH » à la taille de l'image\n"
               "pose l'attracteur sur la forme. Affiche une ligne :\n"
               "IoU 0.912 Chamfer 0.0061 maps 6 time 4.2 s\n"
               "(mesures sur une grille de 128x128 posée sur le carré qui englobe la forme).\n"
               "Ctrl+C arrête le calcul et écrit le meilleur ajustement trouvé.\n"
               "Codes de sortie : 0 fait, 2 arguments ou image invalides.\n")
        .arg(TRANSFOS_MIN_AJUSTEMENT)
        .arg(TRANSFOS_MAX_AJUSTEMENT)
        .arg(TRANSFOS_CHOIX_MIN)
        .arg(TRANSFOS_CHOIX_MAX)
        .arg(d.options.threads);
}

// --- the command -------------------------------------------------------------------------------

std::atomic<bool> interrompu{false};
// The handler only stores into the atomic flag; ajuster reads it through options.annuler.
extern "C" void arreterAjustement(int) { interrompu.store(true); }

}  // namespace

int executerAjustement(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments;
    // argv[0] is the program and argv[1] the subcommand, so the arguments start at index 2. Each
    // is converted from its native bytes.
    for (int i = 2; i < argc; ++i) arguments << cheminDepuisOctets(argv[i]);
    Demande d;
    const QString faute = lireArguments(arguments, d);
    Application::InstallerFrancais();
    // Help takes precedence over any argument error found while parsing.
    if (d.aide) {
        ecrireTerminal(stdout, texteAide(d));
        return 0;
    }
    if (!faute.isEmpty()) {
        echouer(faute);
        ecrireTerminal(stderr, QStringLiteral("Essayez « quilvane fit --help ».\n"));
        return STATUT_USAGE;
    }
    // The output path is refused before the image is loaded and the fit runs, so a bad -o costs no
    // computing time.
    if (const QString refus = refusSortie(d.sortie); !refus.isEmpty()) return echouer(refus);

    Silhouette forme;
    QString erreur;
    if (!chargerSilhouette(d.image, d.inverser, forme, erreur)) return echouer(erreur);

    // The handlers are installed only once the arguments and the image are accepted, just before
    // the long computation.
    std::signal(SIGINT, arreterAjustement);
    std::signal(SIGTERM, arreterAjustement);
    d.options.annuler = &interrompu;
    const auto debut = std::chrono::steady_clock::now();
    // An interrupted fit still returns its best transformations, and those are written below like
    // a finished one.
    const ResultatAjustement r = ajuster(forme, d.options);
    const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();

    EntreeIFS e;
    // The name falls back to the cleaned base name of the image, then to "ajustement" when that is
    // refused by the name rules checked against an empty collection.
    e.nom = d.nom.isEmpty() ? nomNettoye(QFileInfo(d.image).completeBaseName().toStdString()) : d.nom.toStdString();
    if (!refusNom(FractalesCollection(), -1, e.nom).empty() && FractalesCollection().chercher(e.nom) < 0)
        e.nom = "ajustement";
    e.transfos = r.transfos;
    e.fenetreConnue = true;
    // The fractal's window is the image frame, so rendering at the image's size lays the attractor
    // on the shape.
    e.fenetre = forme.cadreImage();
    const QString mesures = QStringLiteral("IoU %1 Chamfer %2 maps %3 time %4 s")
                                .arg(QString::number(r.mesure.iou, 'f', 3), QString::number(r.mesure.chamfer, 'f', 4))
                                .arg(r.transfos.size())
                                .arg(QString::number(secondes, 'f', 1));
    e.commentaire = QStringLiteral("; ajustée à « %1 » : %2").arg(cheminAffiche(QFileInfo(d.image).fileName()), mesures).toStdString();
    // The entry is checked to read back before anything is written; a refusal exits with 2 and
    // leaves the output file untouched.
    const std::string raison = entreeNonRelisible(e);
    if (!raison.empty()) return echouer(QString::fromStdString(raison));
    // The library is written in one atomic step, so the output file is either replaced whole or
    // left as it was.
    if (!ecrireFichierAtomique(d.sortie, QByteArray::fromStdString(ecrireIFS({e})), erreur))
        return echouer(QStringLiteral("impossible d'écrire « %1 » : %2").arg(cheminAffiche(d.sortie), erreur));
    // The measures line goes to stdout even with --quiet, which silences only the note on
    // interruption.
    ecrireTerminal(stdout, mesures + QStringLiteral("\n"));
    // The note appears only when ajuster reports an interruption and the signal flag was really
    // set.
    if (r.interrompu && interrompu.load() && !d.silencieux)
        ecrireTerminal(stderr, QStringLiteral("quilvane fit : interrompu, le meilleur ajustement trouvé est écrit\n"));
    return 0;
}
