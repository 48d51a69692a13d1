/*
 * Reads the arguments of the animate command into a film request and runs it. The request is
 * either keyed fractals rendered into a film or numbered PNG frames, or PNG frames already
 * rendered joined into a film. lireArguments does all the checking. It reuses the render command's
 * line reader (lireLigneRendu) for every key and for the shared render options, by feeding it
 * made-up lines with a placeholder output. executerAnimation then checks the output place,
 * installs the handler that sets the shared interrompu flag polled through SuiviComptage, and maps
 * the render's result to an exit status; lireLigneAnimation offers the same reading without
 * running anything.
 */
#include "app/CommandeAnimation.h"

// Sections: output on the terminal, reading the arguments, the keys, the
// help, the command.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "animation/FormatAnimation.h"
#include "app/CommandeRendu.h"
#include "app/LigneCommande.h"
#include "model/Texte.h"
#include "platform/Application.h"
#include "platform/CheminsNatifs.h"

namespace {

// --- output on the terminal ---------------------------------------------------------------

constexpr int STATUT_USAGE = 2;
// 130 is the shell's status for a process ended by SIGINT, 128 plus the signal's number 2.
constexpr int STATUT_INTERROMPU = 130;

// Prints the reason on stderr under the command's prefix, with a pointer to the help when suggerer
// is set; every failure reported this way exits with status 2, file and output errors included, as
// the help's exit codes say.
int echouer(const QString& texte, bool suggerer = false) {
    ecrireTerminal(stderr, QStringLiteral("quilvane animate : %1\n").arg(texte));
    if (suggerer) ecrireTerminal(stderr, QStringLiteral("Essayez « quilvane animate --help ».\n"));
    return STATUT_USAGE;
}

// Under a minute, tenths of a second ("12.3 s"); from a minute on, rounded to whole seconds with
// the seconds zero-padded, so 125.4 gives "2 min 05 s".
QString duree(double secondes) {
    if (secondes < 60) return QString::number(secondes, 'f', 1) + QStringLiteral(" s");
    const long long s = std::llround(secondes);
    return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// A real number from the text with surrounding spaces ignored, or nothing when lireReel does not
// report it as read.
std::optional<double> nombre(const QString& texte) {
    double v = 0;
    if (lireReel(texte.trimmed().toStdString(), v) != LectureNombre::Lu) return std::nullopt;
    return v;
}

// --- reading the arguments --------------------------------------------------------------------

struct Arguments {
    // What lireLigneAnimation hands back; with --join only its output and frame rate are filled.
    DemandeFilm film;
    QString joindre;  // --join's frames
    bool aide = false, silencieux = false;
};

// The options of "render" that a film takes as they are.
const char* const OPTIONS_RENDU[] = {"size", "points", "shading", "colour", "supersample", "threads", "memory"};

// Turns each positional entry into a key of a. Each is read as a render line with a placeholder
// output, given the command's shared options and memory, then planned so the key carries the
// window the render would frame. Keys are spread evenly over duree: three entries over 10 s fall
// at 0, 5 and 10 s. The first failing entry stops the reading, its 1-based number and text put in
// the reason.
bool lireCles(const QStringList& entrees, double duree, const DemandeRendu& modele, Animation& a, QString& erreur) {
    for (qsizetype i = 0; i < entrees.size(); ++i) {
        DemandeRendu d;
        QString sortie;
        // The "-o x.png" is only there because lireLigneRendu demands an output; the name it reads
        // into sortie is discarded.
        if (!lireLigneRendu({entrees[i], QStringLiteral("-o"), QStringLiteral("x.png")}, d, sortie, erreur)) {
            erreur = QStringLiteral("clé %1 « %2 » : %3").arg(i + 1).arg(entrees[i], erreur);
            return false;
        }
        // The options given once on the command line replace each key's own, so every key renders
        // with the same size and shading; only the fractal and its window differ from key to key.
        d.options = modele.options;
        d.memoire = modele.memoire;
        RefusRendu refus = RefusRendu::Aucun;
        std::string raison;
        const std::optional<PlanRendu> plan = planifierRendu(d, refus, raison);
        if (!plan) {
            erreur = QStringLiteral("clé %1 « %2 » : %3").arg(i + 1).arg(entrees[i], QString::fromStdString(raison));
            return false;
        }
        CleAnimation k;
        // With a single entry the division by zero is avoided and the key sits at time 0.
        k.temps = entrees.size() > 1 ? duree * static_cast<double>(i) / static_cast<double>(entrees.size() - 1) : 0;
        k.nom = d.nom;
        // A 3D entry keeps only its 3D maps, its plane maps left empty, so a key never has both
        // kinds set.
        k.transfos = d.transfos3D.empty() ? d.transfos : std::vector<Transfo>{};
        k.transfos3D = d.transfos3D;
        k.fenetre = plan->monde;
        a.cles.push_back(std::move(k));
    }
    return true;
}

// Reads and checks every argument into r, returning an empty string on success or for --help, else
// the French reason. The order matters. Help is honoured before the output is demanded, and --join
// returns before any render option or fractal is read. A given frame rate overrides the
// animation's only after the animation is loaded.
QString lireArguments(const QStringList& arguments, Arguments& r) {
    QCommandLineParser p;
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption sortie({QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("F"));
    const QCommandLineOption ips(QStringLiteral("fps"), QString(), QStringLiteral("N"));
    const QCommandLineOption images(QStringLiteral("frames"), QString(), QStringLiteral("A-B"));
    const QCommandLineOption flou(QStringLiteral("motion-blur"), QString(), QStringLiteral("K"));
    const QCommandLineOption duree(QStringLiteral("duration"), QString(), QStringLiteral("S"));
    const QCommandLineOption joindre(QStringLiteral("join"), QString(), QStringLiteral("IMAGES"));
    const QCommandLineOption silence({QStringLiteral("q"), QStringLiteral("quiet")}, QString());
    const QCommandLineOption couleurUS(QStringLiteral("color"), QString(), QStringLiteral("MODE"));
    std::vector<QCommandLineOption> rendu;
    for (const char* o : OPTIONS_RENDU) rendu.emplace_back(QString::fromLatin1(o), QString(), QStringLiteral("V"));
    for (const auto* o : {&aide, &sortie, &ips, &images, &flou, &duree, &joindre, &silence, &couleurUS}) p.addOption(*o);
    for (const auto& o : rendu) p.addOption(o);
    p.addPositionalArgument(QStringLiteral("entree"), QString());
    // QCommandLineParser takes the first element as the program name, so "animate" is put in
    // front.
    const QStringList tout = QStringList{QStringLiteral("animate")} + arguments;
    if (!p.parse(tout)) return erreurDAnalyse(p, tout);
    r.aide = p.isSet(aide);
    r.silencieux = p.isSet(silence);
    if (r.aide) return {};
    const QStringList positionnels = p.positionalArguments();
    if (!p.isSet(sortie) || p.value(sortie).isEmpty())
        return QStringLiteral("où écrire le film ? (-o FILM.mp4, FILM.webm, FILM.gif ou DOSSIER/%04d.png)");
    r.film.sortie = p.value(sortie);

    std::optional<double> cadence;
    if (p.isSet(ips)) {
        cadence = nombre(p.value(ips));
        // Written as a negated range test so that a NaN, which fails every comparison, is refused
        // too.
        if (!cadence || !(*cadence > 0 && *cadence <= IPS_MAX))
            return QStringLiteral("--fps « %1 » : un nombre d'images par seconde de plus de 0 à %2")
                .arg(p.value(ips))
                .arg(IPS_MAX);
    }
    // Joining needs no fractal, so positional entries are refused and the render options are never
    // read.
    if (p.isSet(joindre)) {
        if (!positionnels.isEmpty())
            return QStringLiteral("--join assemble des images déjà rendues : « %1 » en trop").arg(positionnels.front());
        r.joindre = p.value(joindre);
        r.film.reglages.ips = cadence.value_or(IPS_PAR_DEFAUT);
        return {};
    }

    // The render's own options, read as "render" reads them.
    QStringList options{positionnels.isEmpty() || positionnels.front().endsWith(QStringLiteral(".anim"))
                            ? QStringLiteral("fern")
                            : positionnels.front(),
                        QStringLiteral("-o"), QStringLiteral("x.png")};
    // Each render option given is passed on under its own name; "fern" stands in as the entry when
    // there is none or it is a .anim file, only so that lireLigneRendu can read the options
    // without failing on the fractal.
    for (std::size_t i = 0; i < rendu.size(); ++i)
        if (p.isSet(rendu[i])) options << QStringLiteral("--%1").arg(QString::fromLatin1(OPTIONS_RENDU[i])) << p.value(rendu[i]);
    // --color is a separate option here and is passed on as --colour, since OPTIONS_RENDU names
    // only that spelling.
    if (p.isSet(couleurUS)) options << QStringLiteral("--colour") << p.value(couleurUS);
    DemandeRendu modele;
    QString ignore, erreur;
    if (!lireLigneRendu(options, modele, ignore, erreur)) return erreur;
    ReglagesFilm& reglages = r.film.reglages;
    reglages.options = modele.options;
    // Film frames are always 8 bits per channel, whatever the render line holds.
    reglages.options.bits = 8;
    reglages.threads = modele.threads;
    reglages.memoire = modele.memoire;
    if (p.isSet(flou)) {
        const std::optional<double> k = nombre(p.value(flou));
        // The pose count must be whole and from 1 to FLOU_MAX; the floor test refuses 2.5.
        if (!k || *k < 1 || *k > FLOU_MAX || std::floor(*k) != *k)
            return QStringLiteral("--motion-blur « %1 » : un nombre entier de poses par image, de 1 à %2")
                .arg(p.value(flou))
                .arg(FLOU_MAX);
        reglages.flou = static_cast<int>(*k);
    }

    if (positionnels.isEmpty())
        return QStringLiteral("quoi animer ? (FICHIER.anim, ou au moins deux fractales avec --duration)");
    Animation& a = r.film.animation;
    // A lone .anim file, in any letter case, carries its own keys and timing, so --duration is
    // refused for it.
    if (positionnels.size() == 1 && positionnels.front().endsWith(QStringLiteral(".anim"), Qt::CaseInsensitive)) {
        if (p.isSet(duree)) return QStringLiteral("--duration vaut pour des fractales données une à une, pas pour un fichier .anim");
        const QString chemin = positionnels.front();
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("« %1 » : %2").arg(cheminAffiche(chemin), QStringLiteral("fichier illisible ou absent"));
        // At most 64 MiB (64 << 20 bytes) are read and handed to lireAnimation.
        const QByteArray octets = f.read(std::int64_t{64} << 20);
        const LectureAnimation l = lireAnimation(std::string_view(octets.constData(), static_cast<std::size_t>(octets.size())));
        if (!l.animation) return QStringLiteral("« %1 » : %2").arg(cheminAffiche(chemin), QString::fromStdString(l.erreur));
        a = *l.animation;
    } else {
        // Fewer than two entries cannot change one into the next, so a single entry that is not
        // .anim is refused.
        if (positionnels.size() < 2)
            return QStringLiteral("« %1 » : un fichier .anim, ou au moins deux fractales à enchaîner avec --duration")
                .arg(positionnels.front());
        if (!p.isSet(duree)) return QStringLiteral("--duration S manque : la durée du film, en secondes");
        const std::optional<double> s = nombre(p.value(duree));
        if (!s || !(*s > 0 && *s <= 86400))
            return QStringLiteral("--duration « %1 » : une durée en secondes, de plus de 0 à 86400").arg(p.value(duree));
        if (!lireCles(positionnels, *s, modele, a, erreur)) return erreur;
        // A reason from defautAnimation about the built keys also ends the reading.
        if (const std::optional<std::string> d = defautAnimation(a)) return QString::fromStdString(*d);
    }
    // A --fps given wins over the rate the file or the keys carry; the film's settings always take
    // the animation's final rate.
    if (cadence) a.ips = *cadence;
    reglages.ips = a.ips;

    if (p.isSet(images)) {
        // One to nine digits each, so the numbers always fit an int; "7" alone means frames 7 to
        // 7, "1-100" a range, spaces allowed around the dash.
        static const QRegularExpression forme(QStringLiteral("^\\s*(\\d{1,9})\\s*(?:-\\s*(\\d{1,9}))?\\s*$"));
        const auto m = forme.match(p.value(images));
        if (!m.hasMatch())
            return QStringLiteral("--frames « %1 » : attendu A-B (par exemple 1-100) ou un seul numéro").arg(p.value(images));
        r.film.premiere = m.captured(1).toInt();
        r.film.derniere = m.captured(2).isEmpty() ? r.film.premiere : m.captured(2).toInt();
    }
    // defautSortieFilm has the last word on the request; its result is returned as the reason,
    // empty when accepted.
    return defautSortieFilm(r.film);
}

// --- the help --------------------------------------------------------------------------------

const char* const AIDE =
    "Usage : quilvane animate FICHIER.anim -o SORTIE [options]\n"
    "        quilvane animate FRACTALE FRACTALE… -o SORTIE --duration S [options]\n"
    "        quilvane animate --join 'DOSSIER/%04d.png' -o FILM.mp4 [--fps N]\n"
    "Rend une animation en film, sans fenêtre ni écran : ses images clés, ou des\n"
    "fractales (comme pour quilvane render : NOM, FICHIER.ifs, FICHIER.ifs:NOM)\n"
    "qui se changent l'une en l'autre, réparties sur S secondes.\n"
    "\n"
    "SORTIE : FILM.mp4 (H.264), FILM.webm (VP9), FILM.gif (en boucle), ou\n"
    "DOSSIER/%04d.png, une image PNG par image du film, qui porte sa fractale.\n"
    "Un film s'écrit dans un fichier temporaire renommé à la fin : jamais à moitié.\n"
    "\n"
    "Options :\n"
    "  -o, --output SORTIE    le film ou les images à écrire\n"
    "  --fps N                images par seconde (celles du fichier, sinon 25)\n"
    "  --frames A-B           seulement les images A à B, sous leurs numéros (de 1\n"
    "                         au nombre d'images : durée x N) ; une image a les\n"
    "                         mêmes octets rendue seule ou dans tout le film\n"
    "  --motion-blur K        flou de bougé : K poses par image, comptées dans la\n"
    "                         même grille (1 par défaut)\n"
    "  --duration S           durée du film, pour des fractales données une à une\n"
    "  --join IMAGES          assemble des images PNG numérotées en un film\n"
    "  --size LxH, --points N, --shading flat|density, --colour maps,\n"
    "  --supersample N, --threads N, --memory TAILLE\n"
    "                         comme pour quilvane render, pour chaque image\n"
    "  -q, --quiet            rien sur la sortie d'erreur, sauf les erreurs\n"
    "  -h, --help             cette aide\n"
    "\n"
    "Sur une grappe Slurm, un tableau de tâches rend chacune une plage d'images\n"
    "(--frames) en PNG, puis --join les assemble (voir le README).\n"
    "Ctrl+C arrête le calcul ; un film interrompu n'est pas écrit.\n"
    "Codes de sortie : 0 fait, 2 arguments, fichier ou sortie invalides, 130 interrompu.\n";

// --- the command -----------------------------------------------------------------------------

std::atomic<bool> interrompu{false};
// Only sets the flag; the render polls it through suivi.annuler and stops.
extern "C" void surInterruptionFilm(int) { interrompu.store(true); }

}  // namespace

// Reads a film request without running it: --help and --join, which ask for no film, become a
// failure with their own reason.
bool lireLigneAnimation(const QStringList& arguments, DemandeFilm& demande, QString& erreur) {
    Arguments r;
    erreur = lireArguments(arguments, r);
    if (erreur.isEmpty() && (r.aide || !r.joindre.isEmpty())) erreur = QStringLiteral("aucun film demandé");
    if (!erreur.isEmpty()) return false;
    demande = r.film;
    return true;
}

int executerAnimation(int argc, char** argv) {
    // A QCoreApplication exists for the whole command for the Qt classes used; argv[1] is
    // "animate", so the arguments start at index 2.
    QCoreApplication application(argc, argv);
    QStringList arguments;
    for (int i = 2; i < argc; ++i) arguments << cheminDepuisOctets(argv[i]);
    Arguments r;
    const QString faute = lireArguments(arguments, r);
    // French texts are installed only after reading, as in render, so parse errors keep the
    // wording erreurDAnalyse builds from Qt's English.
    Application::InstallerFrancais();
    // Help is printed even with no input or output given, since lireArguments stops reading right
    // after seeing it.
    if (r.aide) {
        ecrireTerminal(stdout, QString::fromUtf8(AIDE));
        return 0;
    }
    if (!faute.isEmpty()) return echouer(faute, true);
    // For a PNG frame pattern the place checked is the first frame's file, the pattern itself
    // naming no file.
    const QString sortie = r.joindre.isEmpty() && estModeleImages(r.film.sortie) ? cheminImage(r.film.sortie, 1) : r.film.sortie;
    if (const QString d = refusSortie(sortie); !d.isEmpty()) return echouer(QStringLiteral("-o : ") + d);

    std::signal(SIGINT, surInterruptionFilm);
    std::signal(SIGTERM, surInterruptionFilm);
    // Progress is drawn only when stderr is a terminal, and never with --quiet.
    const bool terminal = isatty(STDERR_FILENO) != 0 && !r.silencieux;
    const auto debut = std::chrono::steady_clock::now();
    auto secondes = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count(); };
    SuiviComptage suivi;
    suivi.annuler = &interrompu;
    // Remaining time is extrapolated from the share done: 25 % after 10 s gives 10 / 0.25 − 10 =
    // 30 s; with nothing done yet it shows "?".
    suivi.progression = [&](std::uint64_t faits, std::uint64_t total) {
        if (!terminal || total == 0) return;
        const double part = static_cast<double>(faits) / static_cast<double>(total);
        const double s = secondes();
        const QString reste = part > 0 ? duree(s / part - s) : QStringLiteral("?");
        ecrireTerminal(stderr, QStringLiteral("\r%1 %  reste %2   ").arg(static_cast<int>(part * 100), 3).arg(reste));
    };

    QString erreur;
    int nombre = 0;
    ResultatRendu resultat;
    if (!r.joindre.isEmpty()) {
        resultat = joindreImages(r.joindre, r.film.sortie, r.film.reglages.ips, suivi, nombre, erreur);
    } else {
        resultat = rendreFilm(r.film, suivi, erreur);
        // The count reported is the last frame asked, or the animation's frame count at its rate,
        // minus the first plus one: --frames 11-20 gives 10.
        nombre = (r.film.derniere > 0 ? r.film.derniere : nombreImages(r.film.animation, r.film.reglages.ips)) -
                 r.film.premiere + 1;
    }
    // Ends the progress line so the next message starts on its own line.
    if (terminal) ecrireTerminal(stderr, QStringLiteral("\n"));
    switch (resultat) {
    case ResultatRendu::Ecrit: break;
    case ResultatRendu::Annule:
        ecrireTerminal(stderr, QStringLiteral("quilvane animate : interrompu, « %1 » n'a pas été écrit\n")
                                   .arg(cheminAffiche(r.film.sortie)));
        return STATUT_INTERROMPU;
    case ResultatRendu::ManqueMemoire:
        return echouer(QStringLiteral("mémoire insuffisante (réduisez --size, --supersample ou --memory)"));
    // Any other result is a failure with the reason the render left in erreur.
    default:
        return echouer(QStringLiteral("« %1 » : %2 ; rien n'a été remplacé").arg(cheminAffiche(r.film.sortie), erreur));
    }
    if (!r.silencieux)
        ecrireTerminal(stderr, QStringLiteral("%1 : %2 image(s) en %3\n").arg(cheminAffiche(r.film.sortie)).arg(nombre).arg(duree(secondes())));
    return 0;
}
