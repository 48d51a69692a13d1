/*
 * Implements the render command: it turns command-line arguments into a DemandeRendu, finds the
 * fractal they name, plans the render and writes the PNG, reporting on stderr. The fractal can be
 * a built-in, a random seed, an IFS file entry or a PNG carrying its IFS text. Reading is split in
 * two. lireArguments checks only the syntax and ranges of the options. trouverFractale then
 * resolves the entry and fills the maps, window and carried look, after which refusAdresse and the
 * look's settings given on the line apply. executerRendu adds the checks that touch the file
 * system and the plan before any computation, and shares the interrompu flag with a signal handler
 * so Ctrl+C cancels the count through SuiviComptage.
 */
#include "app/CommandeRendu.h"
#include "app/LigneCommande.h"

// Sections: output on the terminal, sizes and numbers, reading the
// arguments, the fractal to render, the help, progress, the command.

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "apparence/Apparence.h"
#include "exploration/Exploration.h"
#include "fichiers/LecteurIFS.h"
#include "model/FractalesCollection.h"
#include "model/Texte.h"
#include "model/TexteExact.h"
#include "platform/Application.h"
#include "platform/CheminsNatifs.h"
#include "platform/ImagePng.h"
#include "platform/RenduPng.h"
#include "rendu/DemandeRendu.h"
#include "rendu/Rendu.h"

namespace {

// --- output on the terminal ---------------------------------------------------------

constexpr int STATUT_ECHEC = 1;
// Bad arguments, and also the plan refusals the user can correct on the command line.
constexpr int STATUT_USAGE = 2;
constexpr int STATUT_INTERROMPU = 130;  // the shell's code for Ctrl+C

// One line on stderr; the status to end with.
int echouer(int statut, const QString& texte) {
    ecrireTerminal(stderr, QStringLiteral("quilvane render : %1\n").arg(texte));
    // Only usage errors point to the help.
    if (statut == STATUT_USAGE) ecrireTerminal(stderr, QStringLiteral("Essayez « quilvane render --help ».\n"));
    return statut;
}

// --- sizes and numbers -----------------------------------------------------------------

// A measure for people to read, with a decimal point as everywhere in
// Quilvane ("1.5").
QString decimal(double v, int chiffres) { return QString::number(v, 'f', chiffres); }

QString compte(std::uint64_t n) { return QString::fromStdString(texteEntier(static_cast<long long>(n))); }

QString octets(std::uint64_t n) { return QString::fromStdString(texteOctets(n)); }

// Same format as animate's durations: 125.4 gives "2 min 05 s", 12.34 gives "12.3 s".
QString duree(double secondes) {
    if (secondes < 60) return decimal(secondes, 1) + QStringLiteral(" s");
    const long long s = std::llround(secondes);
    return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Reads the trimmed text as a real through lireReel; anything it does not report as read gives
// nothing.
std::optional<double> nombre(const QString& texte) {
    const std::string s = texte.trimmed().toStdString();
    double v = 0;
    if (lireReel(s, v) != LectureNombre::Lu) return std::nullopt;
    return v;
}

// A whole number in min .. max ("2e9" included).
std::optional<std::uint64_t> entier(const QString& texte, double min, double max) {
    const std::optional<double> v = nombre(texte);
    // Range and wholeness are checked on the double, so "2e9" passes as 2000000000 while "2.5", or
    // "0" below a min of 1, do not; the cast happens only after the checks.
    if (!v || *v < min || *v > max || std::floor(*v) != *v) return std::nullopt;
    return static_cast<std::uint64_t>(*v);
}

// A window whose width and height are numbers: the view's arithmetic
// divides by them.
bool etendueFinie(const Fenetre& f) { return std::isfinite(f.xmax - f.xmin) && std::isfinite(f.ymax - f.ymin); }

// Whether a and b name one file (through links too); false when either is
// not there.
bool memeFichier(const QString& a, const QString& b) {
    // Device and inode numbers together identify a file, so two spellings of a path, a symbolic
    // link and a hard link to the same file all compare equal.
    struct stat sa {}, sb {};
    return stat(octetsDuChemin(a).constData(), &sa) == 0 && stat(octetsDuChemin(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A memory size: bytes, or a number with K, M, G or T (powers of 1024),
// optionally followed by o, io, B or iB ("64M", "1,5 Go", "2GiB").
std::optional<std::uint64_t> taillememoire(const QString& texte) {
    // A number with an optional decimal part written with a point or a comma, then an optional
    // unit letter with its optional o, io, B or iB suffix, or a bare o or B; case is ignored.
    static const QRegularExpression forme(QStringLiteral("^([0-9]+(?:[.,][0-9]+)?)\\s*(?:([kmgt])(?:i?[ob])?|[ob])?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = forme.match(texte.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const std::optional<double> v = nombre(m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')));
    if (!v) return std::nullopt;
    double facteur = 1;
    const QString unite = m.captured(2).toLower();
    // Multiplies by 1024 for each letter up to the one given: k gives 1024, m 1024², g 1024³, t
    // 1024⁴; "1,5 Go" is 1.5 × 1024³ = 1610612736 bytes.
    for (const QChar u : QStringLiteral("kmgt")) {
        facteur *= 1024;
        if (unite == u) break;
    }
    // With no letter the loop ran through all four letters, so the factor is reset to plain bytes.
    if (unite.isEmpty()) facteur = 1;
    const double octets = *v * facteur;
    // Below one byte ("0.5") or past 1e18 is refused.
    if (!(octets >= 1 && octets <= 1e18)) return std::nullopt;
    return static_cast<std::uint64_t>(octets);
}

// --- reading the arguments ----------------------------------------------------------------

// What the arguments ask: the request, and what only the command has.
struct Demande {
    DemandeRendu rendu;  // its maps and window once the fractal is found
    // The positional argument as given: a name, FICHIER.ifs[:NOM], a PNG or hasard:GRAINE.
    QString entree;
    QString sortie;
    bool silencieux = false;
    bool aide = false;
    // The look's settings given, in order (key of apparence/Apparence.h, value),
    // laid over the look the fractal carries once it is found.
    std::vector<std::pair<std::string, std::string>> reglagesApparence;
};

// The most compute threads --threads accepts.
constexpr int THREADS_MAX = 256;
// Address colouring's deepest K: its words are compositions of K maps.
constexpr int ADRESSE_MAX = 12;

// Why the fractal found cannot be coloured by address as asked, or empty.
QString refusAdresse(const DemandeRendu& r) {
    // Zero, the default, means no address colouring, so there is nothing to refuse.
    const int k = r.options.adresse;
    if (k <= 0) return {};
    if (!r.transfos3D.empty())
        return QStringLiteral("--colour address:%1 : réservé aux fractales planes (« %2 » est en 3D)")
            .arg(k)
            .arg(QString::fromStdString(r.nom));
    // An empty word list from cartesDesMots is taken as too many words: n maps and depth K give
    // n^K words, the count the message compares with MOTS_ADRESSE_MAX.
    if (cartesDesMots(r.transfos, k).empty())
        return QStringLiteral("--colour address:%1 : « %2 » a %3 transformations, %3^%1 mots dépassent les %4 "
                              "permis ; prenez un K plus petit")
            .arg(k)
            .arg(QString::fromStdString(r.nom))
            .arg(r.transfos.size())
            .arg(MOTS_ADRESSE_MAX);
    return {};
}

// What a value of --window looks like, finite or not ("-inf", "nan"): taken
// as a value, so that the message names it instead of an unknown option.
bool ressembleANombre(const QString& texte) {
    const std::string s = texte.trimmed().toStdString();
    double v = 0;
    // from_chars accepts "inf", "nan" and a leading minus; an out-of-range result such as "1e999"
    // still counts, so that the window check can name it. The whole text must be consumed, so "1x"
    // is not a number.
    const auto [fin, erreur] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && fin == s.data() + s.size() &&
           (erreur == std::errc() || erreur == std::errc::result_out_of_range);
}

// "--window a b c d" takes four values, which the parser cannot: they are
// joined into one first, and negative ones are not taken for options.
QStringList joindreFenetre(const QStringList& arguments) {
    // "render" fills the program-name slot QCommandLineParser expects first.
    QStringList r{QStringLiteral("render")};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QStringLiteral("--window")) {
            QStringList valeurs;
            // Takes up to four following arguments that look like numbers, so "--window -2 2 -1 1"
            // becomes "--window=-2 2 -1 1" and the negative values are not parsed as options.
            // Fewer than four are still joined, and the count check in lireArguments then refuses
            // them.
            while (valeurs.size() < 4 && i + 1 < arguments.size() && ressembleANombre(arguments[i + 1]))
                valeurs << arguments[++i];
            // With no number after it, --window is passed on alone so the parser reports its
            // missing value.
            r << (valeurs.isEmpty() ? a : QStringLiteral("--window=") + valeurs.join(QLatin1Char(' ')));
        } else {
            r << a;
        }
    }
    return r;
}

// Reads the arguments into d; an empty string, or the reason they are wrong.
QString lireArguments(const QStringList& arguments, Demande& d) {
    QCommandLineParser p;
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption sortie({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                    QStringLiteral("FICHIER"));
    const QCommandLineOption taille(QStringLiteral("size"), QString(), QStringLiteral("LxH"));
    const QCommandLineOption points(QStringLiteral("points"), QString(), QStringLiteral("N"));
    const QCommandLineOption ombrage(QStringLiteral("shading"), QString(), QStringLiteral("MODE"));
    const QCommandLineOption couleur({QStringLiteral("colour"), QStringLiteral("color")}, QString(),
                                     QStringLiteral("MODE"));
    const QCommandLineOption surech(QStringLiteral("supersample"), QString(), QStringLiteral("N"));
    const QCommandLineOption fenetre(QStringLiteral("window"), QString(), QStringLiteral("F"));
    const QCommandLineOption threads(QStringLiteral("threads"), QString(), QStringLiteral("N"));
    const QCommandLineOption memoire(QStringLiteral("memory"), QString(), QStringLiteral("TAILLE"));
    const QCommandLineOption profondeur(QStringLiteral("depth"), QString(), QStringLiteral("BITS"));
    const QCommandLineOption rotation(QStringLiteral("rotate"), QString(), QStringLiteral("X,Y,Z"));
    const QCommandLineOption silence({QStringLiteral("q"), QStringLiteral("quiet")}, QString());
    for (const auto* o : {&aide, &sortie, &taille, &points, &ombrage, &couleur, &surech, &fenetre,
                          &threads, &memoire, &profondeur, &silence, &rotation})
        p.addOption(*o);
    // The look: each option one setting of apparence/Apparence.h.
    const std::pair<const char*, const char*> reglages[] = {
        {"palette", "palette"},   {"colour-speed", "vitesse"}, {"brightness", "luminosite"},
        {"gamma", "gamma"},       {"gamma-threshold", "seuil"}, {"vibrancy", "vibrance"},
        {"highlight", "reflets"}, {"background", "fond"},       {"estimator", "estimateur"}};
    std::vector<QCommandLineOption> optionsApparence;
    // Each appearance option sits in optionsApparence at the index of its pair in reglages;
    // color-speed, appended last, is the other spelling of colour-speed and maps to vitesse below.
    for (const auto& [nom, cle] : reglages) {
        optionsApparence.emplace_back(QString::fromLatin1(nom), QString(), QStringLiteral("VALEUR"));
        p.addOption(optionsApparence.back());
    }
    optionsApparence.emplace_back(QStringLiteral("color-speed"), QString(), QStringLiteral("VALEUR"));
    p.addOption(optionsApparence.back());
    p.addPositionalArgument(QStringLiteral("entree"), QString());

    const QStringList joints = joindreFenetre(arguments);
    // A parse error is worded by erreurDAnalyse from the same joined list, so a --window message
    // shows its joined form.
    if (!p.parse(joints)) return erreurDAnalyse(p, joints);
    d.aide = p.isSet(aide);
    d.silencieux = p.isSet(silence);
    // One thread per hardware thread by default; hardware_concurrency may return 0, hence at least
    // 1. It is set before the options so --threads overrides it and the help can show it.
    d.rendu.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    if (p.isSet(taille)) {
        // Width and height separated by x, X or ×, at most nine digits each so toInt cannot
        // overflow, then bounded by COTE_MAX.
        static const QRegularExpression forme(QStringLiteral("^(\\d{1,9})[xX×](\\d{1,9})$"));
        const auto m = forme.match(p.value(taille).trimmed());
        const int l = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (l < 1 || h < 1 || l > COTE_MAX || h > COTE_MAX)
            return QStringLiteral("taille invalide « %1 » : attendu LARGEURxHAUTEUR, de 1 à %2 "
                                  "pixels chacune, la limite des lecteurs PNG (par exemple 1920x1080)")
                .arg(p.value(taille))
                .arg(COTE_MAX);
        d.rendu.options.largeur = l;
        d.rendu.options.hauteur = h;
    }
    if (p.isSet(points)) {
        // Through entier, so "2e9" is accepted as two billion points.
        const auto n = entier(p.value(points), 1, POINTS_MAX);
        if (!n)
            return QStringLiteral("nombre de points invalide « %1 » : un entier de 1 à 1e15 "
                                  "(2e9 s'écrit ainsi)")
                .arg(p.value(points));
        d.rendu.options.points = *n;
    }
    if (p.isSet(ombrage)) {
        const QString v = p.value(ombrage);
        if (v != QStringLiteral("flat") && v != QStringLiteral("density"))
            return QStringLiteral("ombrage inconnu « %1 » : flat ou density").arg(v);
        // Any accepted value but density, that is flat, turns density shading off.
        d.rendu.options.densite = v == QStringLiteral("density");
    }
    if (p.isSet(couleur)) {
        const QString v = p.value(couleur);
        static const QRegularExpression adresse(QStringLiteral("^address:(.*)$"));
        const auto m = adresse.match(v);
        if (m.hasMatch()) {
            // K must be whole from 1 to ADRESSE_MAX; "address:0" or "address:x" are refused.
            const auto k = entier(m.captured(1), 1, ADRESSE_MAX);
            if (!k)
                return QStringLiteral("couleur « %1 » : address:K, K un entier de 1 à %2 (les K dernières "
                                      "transformations)")
                    .arg(v)
                    .arg(ADRESSE_MAX);
            d.rendu.options.adresse = static_cast<int>(*k);
        } else if (v != QStringLiteral("maps") && v != QStringLiteral("none")) {
            return QStringLiteral("couleur inconnue « %1 » : maps, address:K ou none").arg(v);
        }
        // "none" and "address:K" both turn colouring by map off; only "maps" turns it on, and only
        // the address branch sets K.
        d.rendu.options.couleurParTransfo = v == QStringLiteral("maps");
    }
    if (p.isSet(surech)) {
        const auto n = entier(p.value(surech), 1, SURECHANTILLONNAGE_MAX);
        if (!n)
            return QStringLiteral("suréchantillonnage invalide « %1 » : un entier de 1 à %2")
                .arg(p.value(surech))
                .arg(SURECHANTILLONNAGE_MAX);
        d.rendu.options.surechantillonnage = static_cast<int>(*n);
    }
    if (p.isSet(fenetre)) {
        // Values may be separated by spaces, commas or both, matching the spaces joindreFenetre
        // puts between them.
        const QStringList v =
            p.value(fenetre).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        std::optional<double> x[4];
        // With exactly four values, the first that nombre refuses is named in the message; any
        // other count falls to the general message below.
        for (int i = 0; i < 4 && v.size() == 4; ++i) x[i] = nombre(v[i]);
        for (int i = 0; i < 4 && v.size() == 4; ++i)
            if (!x[i])
                return QStringLiteral("fenêtre invalide « %1 » : « %2 » n'est pas un nombre fini "
                                      "(attendu xmin xmax ymin ymax)")
                    .arg(p.value(fenetre), v[i]);
        // Strict order on both axes, so a window of zero width or height is refused.
        if (v.size() != 4 || !x[0] || !x[1] || !x[2] || !x[3] || !(*x[0] < *x[1]) || !(*x[2] < *x[3]))
            return QStringLiteral("fenêtre invalide « %1 » : attendu xmin xmax ymin ymax, "
                                  "avec xmin < xmax et ymin < ymax")
                .arg(p.value(fenetre));
        const Fenetre f{*x[0], *x[1], *x[2], *x[3]};
        // Finite bounds can still give an infinite width: -1e308 to 1e308 overflows, and the view
        // divides by it.
        if (!etendueFinie(f))
            return QStringLiteral("fenêtre invalide « %1 » : trop grande, sa largeur et sa hauteur "
                                  "dépassent ce que les nombres peuvent tenir")
                .arg(p.value(fenetre));
        d.rendu.fenetre = f;
    }
    if (p.isSet(rotation)) {
        const QStringList v =
            p.value(rotation).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        std::optional<double> a[3];
        // Exactly three angles in degrees; that the fractal is 3D is left to the plan, whose
        // RotationPlane refusal exits 2 in executerRendu.
        for (int i = 0; i < 3 && v.size() == 3; ++i) a[i] = nombre(v[i]);
        if (v.size() != 3 || !a[0] || !a[1] || !a[2])
            return QStringLiteral("rotation invalide « %1 » : attendu X,Y,Z en degrés, trois nombres "
                                  "finis (par exemple 30,0,-15)")
                .arg(p.value(rotation));
        d.rendu.angles = std::array<double, 3>{*a[0], *a[1], *a[2]};
    }
    if (p.isSet(threads)) {
        // From 1 to THREADS_MAX, that is 256 threads.
        const auto n = entier(p.value(threads), 1, THREADS_MAX);
        if (!n)
            return QStringLiteral("nombre de fils de calcul invalide « %1 » : un entier de 1 à %2")
                .arg(p.value(threads))
                .arg(THREADS_MAX);
        d.rendu.threads = static_cast<int>(*n);
    }
    if (p.isSet(memoire)) {
        // An unreadable size leaves memoire empty, which is the failure test just below.
        d.rendu.memoire = taillememoire(p.value(memoire));
        if (!d.rendu.memoire)
            return QStringLiteral("mémoire invalide « %1 » : un nombre d'octets, ou suivi de K, M, G ou T "
                                  "(par exemple 512M ou 2G)")
                .arg(p.value(memoire));
    }
    if (p.isSet(profondeur)) {
        const QString v = p.value(profondeur);
        if (v != QStringLiteral("8") && v != QStringLiteral("16"))
            return QStringLiteral("profondeur invalide « %1 » : 8 ou 16 bits par canal").arg(v);
        // Only the texts "8" and "16" pass, so toInt is exact.
        d.rendu.options.bits = v.toInt();
    }
    for (std::size_t i = 0; i < optionsApparence.size(); ++i) {
        if (!p.isSet(optionsApparence[i])) continue;
        // Indices past reglages belong to the color-speed spelling.
        const char* option = i < std::size(reglages) ? reglages[i].first : "color-speed";
        const char* reglage = i < std::size(reglages) ? reglages[i].second : "vitesse";
        const QString v = p.value(optionsApparence[i]);
        // "address:K": colour by the address of the last K maps.
        const bool adresse = std::string_view(reglage) == "vitesse" && v.startsWith(QStringLiteral("address:"));
        // "address:" is eight characters, so mid(8) keeps K, and the key becomes adresse instead
        // of vitesse.
        std::pair<std::string, std::string> r{adresse ? "adresse" : reglage, (adresse ? v.mid(8) : v).toStdString()};
        // Each setting is tried on a throwaway look so a bad value fails now, before the fractal
        // is read; executerRendu applies it over the fractal's own look.
        Apparence essai;
        std::string erreur;
        if (!reglerApparence(essai, r.first, r.second, erreur))
            return QStringLiteral("--%1 invalide : %2").arg(QLatin1String(option), QString::fromStdString(erreur));
        d.reglagesApparence.push_back(std::move(r));
    }
    // Help returns only after every option is read, so its memory figures reflect the --size and
    // --threads given, but before an entry or output is demanded.
    if (d.aide) return {};

    const QStringList positionnels = p.positionalArguments();
    if (positionnels.isEmpty()) return QStringLiteral("quelle fractale ? (un nom, FICHIER.ifs[:NOM] ou une image PNG)");
    // Exactly one entry; the second is named as extra.
    if (positionnels.size() > 1)
        return QStringLiteral("une seule fractale à la fois (« %1 » en trop)").arg(positionnels[1]);
    d.entree = positionnels.front();
    if (!p.isSet(sortie) || p.value(sortie).isEmpty())
        return QStringLiteral("où écrire l'image ? (-o FICHIER.png)");
    d.sortie = p.value(sortie);
    return {};
}

// --- the fractal to render ----------------------------------------------------------------

// The entry of entrees that voulu names: the one of the same key (the
// library's comparison, ASCII letter case aside), else the only one equal
// with every letter's case aside ("été" for "ÉTÉ"); none with the reason.
const EntreeIFS* entreeNommee(const std::vector<EntreeIFS>& entrees, const QString& voulu,
                              const QString& chemin, QString& erreur) {
    // First pass: the library's name key, which ignores ASCII letter case; the first entry with
    // that key wins.
    const std::string cle = cleDeNom(voulu.toStdString());
    for (const EntreeIFS& x : entrees)
        if (cleDeNom(x.nom) == cle) return &x;
    std::vector<const EntreeIFS*> proches;
    QStringList noms;
    for (const EntreeIFS& x : entrees) {
        const QString nom = QString::fromStdString(x.nom);
        noms << nom;
        // Second pass: Qt's case-insensitive comparison, which also folds accented letters; every
        // match is kept to detect ambiguity.
        if (nom.compare(voulu, Qt::CaseInsensitive) == 0) proches.push_back(&x);
    }
    // One such match is taken; several are listed so the user can write the exact name.
    if (proches.size() == 1) return proches.front();
    if (proches.empty()) {
        erreur = QStringLiteral("« %1 » n'a pas de fractale « %2 » (elle a : %3)")
                     .arg(cheminAffiche(chemin), voulu, noms.join(QStringLiteral(", ")));
        return nullptr;
    }
    QStringList ambigus;
    for (const EntreeIFS* x : proches) ambigus << QStringLiteral("« %1 »").arg(QString::fromStdString(x->nom));
    erreur = QStringLiteral("« %1 » désigne plusieurs fractales de « %2 » : %3 ; écrivez le nom exact")
                 .arg(voulu, cheminAffiche(chemin), ambigus.join(QStringLiteral(", ")));
    return nullptr;
}

// The entry e names into r (its name, maps and window), the file it was
// read from in chemin; false with the reason.
bool trouverFractale(const QString& e, DemandeRendu& r, QString& chemin, QString& erreur, bool silencieux) {
    // A path ending in .ifs, in any case, optionally followed by :NAME without colons:
    // "a.ifs:Fougère" gives "a.ifs" and "Fougère", "a.ifs" alone an empty name.
    static const QRegularExpression ifs(QStringLiteral("^(.*\\.ifs)(?::([^:]*))?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = ifs.match(e);
    const bool png = estPng(e);
    // Neither a PNG nor an .ifs path: a built-in name, else a hasard: seed; chemin stays empty,
    // which later skips the same-file check.
    if (!png && !m.hasMatch()) {
        const FractalesCollection bibliotheque;
        // chercher gives a negative index when the name is not one of the collection's.
        const int i = bibliotheque.chercher(e.toStdString());
        // A seed's name draws its fractal: "hasard:48213" anywhere a name goes.
        std::uint64_t graine = 0;
        std::string raison;
        // Seeds are tried only when no built-in has that name, so a built-in name always wins.
        if (i < 0) switch (lireNomHasard(e.toStdString(), graine, raison)) {
                case LectureGraine::Lue: {
                    const Tirage t = tirerAuHasard(graine);
                    r.nom = t.nom;
                    r.transfos = t.transfos;
                    r.fenetreEntree = t.fenetre;
                    return true;
                }
                // A hasard: name with a bad seed is an error of its own, not an unknown fractal.
                case LectureGraine::Invalide: return erreur = QString::fromStdString(raison), false;
                case LectureGraine::PasHasard: break;
            }
        if (i < 0) {
            QStringList noms;
            for (const std::string& n : bibliotheque.noms) noms << QString::fromStdString(n);
            erreur = QStringLiteral("fractale inconnue « %1 » (intégrées : %2 ; ou FICHIER.ifs[:NOM], "
                                    "ou une image PNG de Quilvane, ou hasard:GRAINE)")
                         .arg(e, noms.join(QStringLiteral(", ")));
            return false;
        }
        // noms, ifs and fenetres are parallel, indexed by chercher's result.
        r.nom = bibliotheque.noms[i];
        r.transfos = bibliotheque.ifs[i]->transfos;
        r.fenetreEntree = bibliotheque.fenetres[i];
        return true;
    }

    // A PNG goes through lireTexteIFS like an .ifs file; no name is ever asked of a PNG, so its
    // first entry is taken.
    chemin = png ? e : m.captured(1);
    std::string texte;
    QString raison;
    if (!lireTexteIFS(chemin, texte, raison)) return erreur = QStringLiteral("impossible de lire « %1 » : %2").arg(cheminAffiche(chemin), raison), false;
    const std::string nomFichier = cheminAffiche(QFileInfo(chemin).fileName()).toStdString();
    const LectureIFS l = lireIFS(texte, nomFichier);
    const QString voulu = png ? QString() : m.captured(2);
    // An entry rendered alone: only the messages about it (its own reason
    // to be skipped included); the whole file's otherwise.
    QString raisonIgnoree;
    for (std::size_t i = 0; i < l.messages.size(); ++i) {
        // l.sujets names the entry each message is about, parallel to l.messages; with no name
        // asked, every message counts as the file's.
        const bool sienne = voulu.isEmpty() || cleDeNom(l.sujets[i]) == cleDeNom(voulu.toStdString());
        const QString message = QString::fromStdString(l.messages[i]);
        // A message saying the asked entry was skipped is held back rather than printed, to become
        // the error when that entry cannot be found.
        if (!voulu.isEmpty() && sienne && l.messages[i].ends_with("entrée ignorée"))
            raisonIgnoree = message;
        else if (sienne && !silencieux)
            ecrireTerminal(stderr, QStringLiteral("quilvane render : %1\n").arg(message));
    }
    // When nothing is readable, the held reason says more than "no fractal".
    if (l.entrees.empty() && !raisonIgnoree.isEmpty()) return erreur = raisonIgnoree, false;
    if (l.entrees.empty())
        return erreur = QStringLiteral("« %1 » ne contient aucune fractale lisible").arg(cheminAffiche(chemin)), false;

    // With no name, the first entry; otherwise entreeNommee, which fills erreur when it finds
    // none.
    const EntreeIFS* entree = voulu.isEmpty() ? &l.entrees.front() : entreeNommee(l.entrees, voulu, chemin, erreur);
    if (entree == nullptr && !raisonIgnoree.isEmpty()) return erreur = raisonIgnoree, false;
    if (entree == nullptr) return false;
    r.nom = entree->nom;
    r.transfos = entree->transfos;
    r.transfos3D = entree->transfos3D;
    // A window only when the file gives one; otherwise fenetreEntree keeps what it held.
    if (entree->fenetreConnue) r.fenetreEntree = entree->fenetre;
    std::vector<std::string> erreursApparence;
    // The look carried in the entry's comment, if any; its bad settings are only warnings, each
    // keeping its default value.
    r.options.apparence = apparenceDuCommentaire(entree->commentaire, erreursApparence);
    if (!silencieux)
        for (const std::string& x : erreursApparence)
            ecrireTerminal(stderr, QStringLiteral("quilvane render : « %1 », apparence : %2 (valeur par défaut gardée)\n")
                                       .arg(QString::fromStdString(entree->nom), QString::fromStdString(x)));
    return true;
}

// --- the help --------------------------------------------------------------------------------

QString texteAide(const Demande& d) {
    // The placeholders take COTE_MAX, POINTS_PAR_CELLULE, SURECHANTILLONNAGE_MAX, the thread count
    // read and the default memory, so the help shows this machine's figures.
    QString t = QStringLiteral(
        "Usage : quilvane render ENTRÉE -o SORTIE.png [options]\n"
        "Dessine une fractale dans une image PNG, sans fenêtre ni écran.\n"
        "\n"
        "ENTRÉE : le nom d'une fractale intégrée (fern, dragon, crystal…, sans égard\n"
        "à la casse), FICHIER.ifs (sa première fractale), FICHIER.ifs:NOM, ou une\n"
        "image PNG exportée par Quilvane, ou hasard:GRAINE, la fractale tirée au\n"
        "hasard de cette graine (0 à 18446744073709551615), la même partout.\n"
        "\n"
        "Options :\n"
        "  -o, --output FICHIER   l'image à écrire (remplacée d'un coup, jamais à moitié)\n"
        "  --size LxH             taille en pixels (1920x1080 ; jusqu'à %1x%1)\n"
        "  --points N             points du jeu du chaos (2e9 accepté) ; par défaut\n"
        "                         %2 par pixel, fois le suréchantillonnage au carré\n"
        "  --shading flat|density blanc là où un point tombe, comme la fenêtre, ou\n"
        "                         niveaux de gris selon la densité (par défaut)\n"
        "  --colour maps          chaque point de la couleur de la transformation qui\n"
        "                         l'a produit, fondue selon la densité\n"
        "  --colour address:K     chaque point de la couleur de son adresse : les K\n"
        "                         dernières transformations qui l'ont produit\n"
        "\n"
        "L'apparence (l'une de ces options la demande ; elle part de celle que la fractale\n"
        "porte, sinon des valeurs par défaut) :\n"
        "  --palette NOM|FICHIER  dégradé : Braise (par défaut), Océan, Forêt, Aurore,\n"
        "                         Glacier, Crépuscule, Lavande, Ambre, Arc-en-ciel,\n"
        "                         Corail, Émeraude, Cuivre, Encre, Cartes (une couleur\n"
        "                         par transformation) ; ou un dégradé .ggr, une palette\n"
        "                         .gpl de GIMP, par chemin ou par nom\n"
        "  --colour-speed V       0 à 1 (0,5 par défaut) : à chaque transformation, la\n"
        "                         couleur du point va vers la sienne ; 1 : la dernière\n"
        "                         décide, 0 : l'adresse du point ; address:K : les K\n"
        "                         dernières transformations exactement\n"
        "  --brightness B         luminosité, 0 à 100 (1 par défaut) ; l'exposition se\n"
        "                         règle seule sur la densité, la même à toute taille\n"
        "  --gamma G              0,1 à 10 (2 par défaut) ; --gamma-threshold S : en\n"
        "                         dessous de S (0,01), une droite, moins de grain\n"
        "  --vibrancy V           0 à 1 : 1 garde les couleurs vives, 0 les éclaircit\n"
        "  --highlight H          0 à 10 : au-delà du blanc, 0 garde la teinte, plus\n"
        "                         tourne plus vite au blanc (1 par défaut)\n"
        "  --background #RRVVBB   couleur du fond (#000000 par défaut)\n"
        "  --estimator R          lisse les régions clairsemées, noyau jusqu'à R\n"
        "                         cellules (0 : aucun, par défaut)\n"
        "  --supersample N        calcule N fois plus grand par axe, puis filtre (1 à %3)\n"
        "  --window XMIN XMAX YMIN YMAX\n"
        "                         la région du plan (sinon celle de la fractale, ou un\n"
        "                         cadrage automatique), élargie au format de l'image\n"
        "  --rotate X,Y,Z         pour une fractale 3D : tournée de X degrés autour de\n"
        "                         l'axe x, puis Y autour de y, puis Z autour de z,\n"
        "                         puis vue de face (z vers soi) ; cadrage automatique\n"
        "  --threads N            fils de calcul (par défaut un par cœur : %4) ;\n"
        "                         l'image est la même octet pour octet quel qu'en soit\n"
        "                         le nombre\n"
        "  --memory TAILLE        mémoire permise (512M, 2G… ; par défaut 90 % de la\n"
        "                         mémoire disponible : %5) ; au-delà, l'image est\n"
        "                         calculée par bandes, la même octet pour octet\n"
        "  --depth 8|16           bits par canal de l'image (8 par défaut ; 16 pour\n"
        "                         l'impression)\n"
        "  -q, --quiet            rien sur la sortie d'erreur, sauf les erreurs\n"
        "  -h, --help             cette aide\n"
        "\n"
        "L'image porte la fractale (texte IFS) et ces options : Quilvane la rouvre.\n"
        "Ctrl+C arrête le calcul sans rien écrire.\n"
        "Codes de sortie : 0 fait, 1 échec, 2 arguments invalides, 130 interrompu.\n"
        "\n"
        "Mémoire : une grille de comptes que les fils se partagent (1 octet par\n"
        "cellule en flat, 4 en density, 16 avec --colour maps ou address ; une cellule par\n"
        "pixel, N² avec --supersample N), et des tampons par fil (un seizième de\n"
        "la grille) ; l'image s'écrit ligne à ligne. Quand la grille dépasse\n"
        "--memory, l'image est calculée par bandes : chaque bande rejoue tous les\n"
        "points (en density, une première série de bandes mesure les niveaux de\n"
        "toute l'image). Par exemple, en density avec %4 fil(s), d'une seule\n"
        "bande :\n");
    t = t.arg(COTE_MAX).arg(POINTS_PAR_CELLULE).arg(SURECHANTILLONNAGE_MAX).arg(d.rendu.threads).arg(octets(memoireParDefaut()));
    // One line per common size, each with default options and the threads read, computed in a
    // single band.
    for (const auto& [l, h] : {std::pair{1920, 1080}, {3840, 2160}, {7680, 4320}, {16384, 16384}}) {
        OptionsRendu o;
        o.largeur = l;
        o.hauteur = h;
        t += QStringLiteral("  %1x%2 : %3\n").arg(l).arg(h).arg(octets(memoireNecessaire(o, d.rendu.threads)));
    }
    t += QStringLiteral("Pour ces options-ci (%1x%2) : %3 d'une seule bande ; disponible : %4.\n")
             .arg(d.rendu.options.largeur)
             .arg(d.rendu.options.hauteur)
             .arg(octets(memoireNecessaire(d.rendu.options, d.rendu.threads)))
             .arg(memoireDisponible() > 0 ? octets(memoireDisponible()) : QStringLiteral("inconnu"));
    return t;
}

// --- progress --------------------------------------------------------------------------------

std::atomic<bool> interrompu{false};
// A signal handler may only touch a lock-free atomic; the build fails where std::atomic<bool> is
// not one.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// Only sets the flag; rendreEnPng polls it through suivi.annuler, and executerRendu reads it again
// once the file is written.
extern "C" void surInterruption(int) { interrompu.store(true); }

// Redraws one progress line on stderr in place with a carriage return: a 30-character bar, the
// percent, the rate in millions of points per second and the time left at that rate. Its clock
// starts at construction and also gives the final elapsed time.
class BarreProgression {
public:
    BarreProgression(bool visible, bool terminal) : visible_(visible), terminal_(terminal) {}

    void afficher(std::uint64_t faits, std::uint64_t total) {
        // Nothing is drawn with --quiet or when stderr is not a terminal, where each carriage
        // return would pile up in a log.
        if (!visible_ || !terminal_) return;
        const double s = secondes();
        const double debit = s > 0 ? faits / s : 0;
        // A total of 0 shows a full bar rather than dividing by zero.
        const double part = total > 0 ? static_cast<double>(faits) / total : 1;
        constexpr int LARGEUR = 30;
        // Half done gives 15 '#' then 15 '.'; the percent is truncated, so 99.9 % shows 99.
        const int plein = static_cast<int>(part * LARGEUR);
        QString barre = QString(plein, QLatin1Char('#')) + QString(LARGEUR - plein, QLatin1Char('.'));
        // The rest at the current rate: 6e8 points left at 2e8 points per second shows "3.0 s";
        // before any rate, "?".
        const QString reste =
            debit > 0 ? duree(static_cast<double>(total - faits) / debit) : QStringLiteral("?");
        ecrireTerminal(stderr, QStringLiteral("\r[%1] %2 %  %3 Mpoints/s  reste %4   ")
                           .arg(barre)
                           .arg(static_cast<int>(part * 100), 3)
                           .arg(decimal(debit / 1e6, 1))
                           .arg(reste));
    }

    void terminer() {
        // Ends the bar's line so the next message starts on a line of its own.
        if (visible_ && terminal_) ecrireTerminal(stderr, QStringLiteral("\n"));
    }

    double secondes() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut_).count();
    }

private:
    bool visible_, terminal_;
    std::chrono::steady_clock::time_point debut_ = std::chrono::steady_clock::now();
};

}  // namespace

// --- the command ---------------------------------------------------------------------------

bool lireLigneRendu(const QStringList& arguments, DemandeRendu& demande, QString& sortie, QString& erreur) {
    // Reads a render line quietly for other commands such as animate. Argument errors, --help, an
    // unknown fractal or refused address colouring each fail with their reason; file and plan
    // checks are left to the caller.
    Demande d;
    erreur = lireArguments(arguments, d);
    if (d.aide && erreur.isEmpty()) erreur = QStringLiteral("--help ne demande aucune image");
    if (!erreur.isEmpty()) return false;
    QString chemin;
    if (!trouverFractale(d.entree, d.rendu, chemin, erreur, true)) return false;
    if (erreur = refusAdresse(d.rendu); !erreur.isEmpty()) return false;
    demande = d.rendu;
    sortie = d.sortie;
    return true;
}

int executerRendu(int argc, char** argv) {
    // argv[1] is "render", so the arguments start at index 2.
    QCoreApplication application(argc, argv);
    QStringList arguments;
    // File names that are not UTF-8 keep their bytes (platform/CheminsNatifs.h).
    for (int i = 2; i < argc; ++i) arguments << cheminDepuisOctets(argv[i]);
    Demande d;
    const QString faute = lireArguments(arguments, d);
    // Qt's own texts in French, as in the windows (after the arguments,
    // whose errors erreurDAnalyse words from Qt's English).
    Application::InstallerFrancais();
    // Help wins over any argument error, d.aide being set right after parsing.
    if (d.aide) {
        ecrireTerminal(stdout, texteAide(d));
        return 0;
    }
    if (!faute.isEmpty()) return echouer(STATUT_USAGE, faute);

    QString chemin;
    QString erreur;
    // An entry that cannot be found or read exits with 1, not 2.
    if (!trouverFractale(d.entree, d.rendu, chemin, erreur, d.silencieux)) return echouer(STATUT_ECHEC, erreur);
    if (const QString refus = refusAdresse(d.rendu); !refus.isEmpty()) return echouer(STATUT_USAGE, refus);
    // The options given over the look the fractal carries.
    if (!d.reglagesApparence.empty() && !d.rendu.options.apparence) d.rendu.options.apparence = Apparence{};
    for (const auto& [cle, valeur] : d.reglagesApparence) {
        std::string ignoree;
        // Errors are ignored, each setting having passed on a trial look in lireArguments; they
        // apply in the order given, so a later one wins over an earlier one of the same key.
        reglerApparence(*d.rendu.options.apparence, cle, valeur, ignoree);
    }

    // The picture never replaces what it is drawn from.
    if (!chemin.isEmpty() && memeFichier(chemin, d.sortie))
        return echouer(STATUT_ECHEC,
                       (d.sortie == chemin
                            ? QStringLiteral("« %1 » est aussi le fichier d'entrée").arg(cheminAffiche(d.sortie))
                            : QStringLiteral("« %1 » mène au fichier d'entrée « %2 »").arg(cheminAffiche(d.sortie), cheminAffiche(chemin))) +
                           QStringLiteral(" : l'image le remplacerait ; choisissez une autre sortie"));

    // The target before any work: an unwritable place fails now.
    if (const QString refus = refusSortie(d.sortie); !refus.isEmpty()) return echouer(STATUT_ECHEC, refus);

    // The window, the points and the bands before any work.
    RefusRendu refus = RefusRendu::Aucun;
    std::string raison;
    // Plans the window, the point count and the bands. Refusals the user can correct on the line
    // (rotating a plane fractal, too large a window, a bad palette) exit 2, the others 1.
    const std::optional<PlanRendu> plan = planifierRendu(d.rendu, refus, raison);
    if (!plan)
        return echouer(refus == RefusRendu::RotationPlane || refus == RefusRendu::FenetreTropGrande ||
                               refus == RefusRendu::Palette
                           ? STATUT_USAGE
                           : STATUT_ECHEC,
                       QString::fromStdString(raison));
    const OptionsRendu& o = plan->options;
    // When the grid exceeds the memory allowed, the image is computed in bands; the user is told
    // how many, and how many reference bands measure density levels first.
    if (plan->bandes.bandes > 1 && !d.silencieux) {
        QString texte = QStringLiteral("quilvane render : %1 demande %2, au-delà de %3 : %4 bandes de %5 lignes")
                            .arg(QStringLiteral("%1x%2").arg(o.largeur).arg(o.hauteur))
                            .arg(octets(memoireNecessaire(o, plan->threads)))
                            .arg(octets(plan->memoire))
                            .arg(plan->bandes.bandes)
                            .arg(plan->bandes.lignesParBande);
        if (plan->bandes.bandesReference > 0)
            texte += QStringLiteral(", après %1 bande(s) qui mesurent les niveaux de densité").arg(plan->bandes.bandesReference);
        ecrireTerminal(stderr, texte + QStringLiteral("\n"));
    }

    // The handlers are installed only now, so Ctrl+C during reading and planning ends the process
    // the default way.
    std::signal(SIGINT, surInterruption);
    std::signal(SIGTERM, surInterruption);
    const bool terminal = isatty(STDERR_FILENO) != 0;
    BarreProgression progression(!d.silencieux, terminal);
    // The flag to stop and the callback drawing the bar are what the render sees of this command.
    SuiviComptage suivi;
    suivi.annuler = &interrompu;
    suivi.progression = [&](std::uint64_t faits, std::uint64_t total) { progression.afficher(faits, total); };

    const ResultatRendu resultat = rendreEnPng(*plan, d.sortie, suivi, erreur);
    // The bar's line is ended for every result except a failure to open the output.
    if (resultat != ResultatRendu::EchecOuverture) progression.terminer();
    // Measured from the bar's construction just before rendering, so only the render and the
    // writing count.
    const double calcul = progression.secondes();
    switch (resultat) {
    case ResultatRendu::Ecrit:
        break;
    case ResultatRendu::Annule:
        ecrireTerminal(stderr, QStringLiteral("quilvane render : interrompu, « %1 » n'a pas été écrit\n").arg(cheminAffiche(d.sortie)));
        return STATUT_INTERROMPU;
    case ResultatRendu::EchecOuverture:
    // Failing to open and failing to write share one message.
    case ResultatRendu::EchecEcriture:
        return echouer(STATUT_ECHEC, QStringLiteral("impossible d'écrire « %1 » : %2 ; le fichier qui s'y "
                                                    "trouvait n'a pas changé")
                                         .arg(cheminAffiche(d.sortie), erreur));
    case ResultatRendu::ManqueMemoire:
        return echouer(STATUT_ECHEC, QStringLiteral("mémoire insuffisante pour %1x%2 (réduisez --memory, --size ou "
                                                    "--supersample)")
                                         .arg(o.largeur)
                                         .arg(o.hauteur));
    case ResultatRendu::EchecCalcul:
        return echouer(STATUT_ECHEC, QStringLiteral("calcul impossible : %1").arg(erreur));
    }
    // A signal that came after the last poll leaves the file written whole; the status is still
    // 130.
    if (interrompu.load()) {
        // Ctrl+C while the file was renamed: it is whole, say so.
        ecrireTerminal(stderr, QStringLiteral("quilvane render : interrompu après l'écriture de « %1 »\n").arg(cheminAffiche(d.sortie)));
        return STATUT_INTERROMPU;
    }

    // Rate in millions of points per second: 2e9 points in 10 s gives 200.0.
    if (!d.silencieux)
        ecrireTerminal(stderr, QStringLiteral("%1 : %2 points en %3 (%4 Mpoints/s, %5 fil(s) de calcul) -> %6 (%7x%8)\n")
                           .arg(QString::fromStdString(plan->nom))
                           .arg(compte(o.points))
                           .arg(duree(calcul))
                           .arg(decimal(calcul > 0 ? o.points / calcul / 1e6 : 0, 1))
                           .arg(plan->threads)
                           .arg(cheminAffiche(d.sortie))
                           .arg(o.largeur)
                           .arg(o.hauteur));
    return 0;
}
