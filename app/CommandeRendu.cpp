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
#include <new>
#include <optional>
#include <thread>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "analyse/Cadrage.h"
#include "espace/VueEspace.h"
#include "fichiers/EcrivainIFS.h"
#include "fichiers/LecteurIFS.h"
#include "model/FractalesCollection.h"
#include "model/TexteExact.h"
#include "platform/Application.h"
#include "platform/CheminsNatifs.h"
#include "platform/ImagePng.h"
#include "platform/PngEnLignes.h"
#include "rendu/Rendu.h"

namespace {

// --- output on the terminal ---------------------------------------------------------

constexpr int STATUT_ECHEC = 1;
constexpr int STATUT_USAGE = 2;
constexpr int STATUT_INTERROMPU = 130;  // the shell's code for Ctrl+C

// One line on stderr; the status to end with.
int echouer(int statut, const QString& texte) {
    ecrireTerminal(stderr, QStringLiteral("quilvane render : %1\n").arg(texte));
    if (statut == STATUT_USAGE) ecrireTerminal(stderr, QStringLiteral("Essayez « quilvane render --help ».\n"));
    return statut;
}

// --- sizes and numbers -----------------------------------------------------------------

// A measure for people to read, with a decimal point as everywhere in
// Quilvane ("1.5").
QString decimal(double v, int chiffres) { return QString::number(v, 'f', chiffres); }

QString compte(std::uint64_t n) { return QString::fromStdString(texteEntier(static_cast<long long>(n))); }

QString octets(std::uint64_t n) {
    const double gio = static_cast<double>(n) / (1024.0 * 1024.0 * 1024.0);
    if (gio >= 1.0) return decimal(gio, 1) + QStringLiteral(" Gio");
    if (n >= 1024 * 1024) return decimal(static_cast<double>(n) / (1024.0 * 1024.0), 0) + QStringLiteral(" Mio");
    if (n >= 1024) return decimal(static_cast<double>(n) / 1024.0, 0) + QStringLiteral(" Kio");
    return QStringLiteral("%1 octets").arg(n);
}

QString duree(double secondes) {
    if (secondes < 60) return decimal(secondes, 1) + QStringLiteral(" s");
    const long long s = std::llround(secondes);
    return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

std::optional<double> nombre(const QString& texte) {
    const std::string s = texte.trimmed().toStdString();
    double v = 0;
    const auto [fin, erreur] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (erreur != std::errc() || fin != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole number in min .. max ("2e9" included).
std::optional<std::uint64_t> entier(const QString& texte, double min, double max) {
    const std::optional<double> v = nombre(texte);
    if (!v || *v < min || *v > max || std::floor(*v) != *v) return std::nullopt;
    return static_cast<std::uint64_t>(*v);
}

// A window whose width and height are numbers: the view's arithmetic
// divides by them.
bool etendueFinie(const Fenetre& f) { return std::isfinite(f.xmax - f.xmin) && std::isfinite(f.ymax - f.ymin); }

// Whether a and b name one file (through links too); false when either is
// not there.
bool memeFichier(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    return stat(octetsDuChemin(a).constData(), &sa) == 0 && stat(octetsDuChemin(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A memory size: bytes, or a number with K, M, G or T (powers of 1024),
// optionally followed by o, io, B or iB ("64M", "1,5 Go", "2GiB").
std::optional<std::uint64_t> taillememoire(const QString& texte) {
    static const QRegularExpression forme(QStringLiteral("^([0-9]+(?:[.,][0-9]+)?)\\s*(?:([kmgt])(?:i?[ob])?|[ob])?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = forme.match(texte.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const std::optional<double> v = nombre(m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')));
    if (!v) return std::nullopt;
    double facteur = 1;
    const QString unite = m.captured(2).toLower();
    for (const QChar u : QStringLiteral("kmgt")) {
        facteur *= 1024;
        if (unite == u) break;
    }
    if (unite.isEmpty()) facteur = 1;
    const double octets = *v * facteur;
    if (!(octets >= 1 && octets <= 1e18)) return std::nullopt;
    return static_cast<std::uint64_t>(octets);
}

// --- reading the arguments ----------------------------------------------------------------

struct Demande {
    QString entree;
    QString sortie;
    OptionsRendu options;
    std::optional<Fenetre> fenetre;
    std::optional<Rotation> rotation;  // --rotate, for a fractal of space
    QString texteRotation;
    int threads = 1;
    std::optional<std::uint64_t> memoire;  // none: memoireParDefaut
    bool silencieux = false;
    bool aide = false;
};

constexpr double POINTS_MAX = 1e15;
constexpr int THREADS_MAX = 256;

// What a value of --window looks like, finite or not ("-inf", "nan"): taken
// as a value, so that the message names it instead of an unknown option.
bool ressembleANombre(const QString& texte) {
    const std::string s = texte.trimmed().toStdString();
    double v = 0;
    const auto [fin, erreur] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && fin == s.data() + s.size() &&
           (erreur == std::errc() || erreur == std::errc::result_out_of_range);
}

// "--window a b c d" takes four values, which the parser cannot: they are
// joined into one first, and negative ones are not taken for options.
QStringList joindreFenetre(int argc, char** argv) {
    // File names that are not UTF-8 keep their bytes (platform/CheminsNatifs.h).
    QStringList r{cheminDepuisOctets(argv[0])};
    for (int i = 2; i < argc; ++i) {
        const QString a = cheminDepuisOctets(argv[i]);
        if (a == QStringLiteral("--window")) {
            QStringList valeurs;
            while (valeurs.size() < 4 && i + 1 < argc && ressembleANombre(QString::fromLocal8Bit(argv[i + 1])))
                valeurs << QString::fromLocal8Bit(argv[++i]);
            r << (valeurs.isEmpty() ? a : QStringLiteral("--window=") + valeurs.join(QLatin1Char(' ')));
        } else {
            r << a;
        }
    }
    return r;
}

// Reads the arguments into d; an empty string, or the reason they are wrong.
QString lireArguments(int argc, char** argv, Demande& d) {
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
    p.addPositionalArgument(QStringLiteral("entree"), QString());

    if (!p.parse(joindreFenetre(argc, argv))) {
        const QStringList inconnues = p.unknownOptionNames();
        if (!inconnues.isEmpty())
            return QStringLiteral("option inconnue « %1%2 »")
                .arg(inconnues.front().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                     inconnues.front());
        return p.errorText();  // in French through Qt's translation
    }
    d.aide = p.isSet(aide);
    d.silencieux = p.isSet(silence);
    d.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    if (p.isSet(taille)) {
        static const QRegularExpression forme(QStringLiteral("^(\\d{1,9})[xX×](\\d{1,9})$"));
        const auto m = forme.match(p.value(taille).trimmed());
        const int l = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (l < 1 || h < 1 || l > COTE_MAX || h > COTE_MAX)
            return QStringLiteral("taille invalide « %1 » : attendu LARGEURxHAUTEUR, de 1 à %2 "
                                  "pixels chacune, la limite des lecteurs PNG (par exemple 1920x1080)")
                .arg(p.value(taille))
                .arg(COTE_MAX);
        d.options.largeur = l;
        d.options.hauteur = h;
    }
    if (p.isSet(points)) {
        const auto n = entier(p.value(points), 1, POINTS_MAX);
        if (!n)
            return QStringLiteral("nombre de points invalide « %1 » : un entier de 1 à 1e15 "
                                  "(2e9 s'écrit ainsi)")
                .arg(p.value(points));
        d.options.points = *n;
    }
    if (p.isSet(ombrage)) {
        const QString v = p.value(ombrage);
        if (v != QStringLiteral("flat") && v != QStringLiteral("density"))
            return QStringLiteral("ombrage inconnu « %1 » : flat ou density").arg(v);
        d.options.densite = v == QStringLiteral("density");
    }
    if (p.isSet(couleur)) {
        const QString v = p.value(couleur);
        if (v != QStringLiteral("maps") && v != QStringLiteral("none"))
            return QStringLiteral("couleur inconnue « %1 » : maps ou none").arg(v);
        d.options.couleurParTransfo = v == QStringLiteral("maps");
    }
    if (p.isSet(surech)) {
        const auto n = entier(p.value(surech), 1, SURECHANTILLONNAGE_MAX);
        if (!n)
            return QStringLiteral("suréchantillonnage invalide « %1 » : un entier de 1 à %2")
                .arg(p.value(surech))
                .arg(SURECHANTILLONNAGE_MAX);
        d.options.surechantillonnage = static_cast<int>(*n);
    }
    if (p.isSet(fenetre)) {
        const QStringList v =
            p.value(fenetre).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        std::optional<double> x[4];
        for (int i = 0; i < 4 && v.size() == 4; ++i) x[i] = nombre(v[i]);
        for (int i = 0; i < 4 && v.size() == 4; ++i)
            if (!x[i])
                return QStringLiteral("fenêtre invalide « %1 » : « %2 » n'est pas un nombre fini "
                                      "(attendu xmin xmax ymin ymax)")
                    .arg(p.value(fenetre), v[i]);
        if (v.size() != 4 || !x[0] || !x[1] || !x[2] || !x[3] || !(*x[0] < *x[1]) || !(*x[2] < *x[3]))
            return QStringLiteral("fenêtre invalide « %1 » : attendu xmin xmax ymin ymax, "
                                  "avec xmin < xmax et ymin < ymax")
                .arg(p.value(fenetre));
        const Fenetre f{*x[0], *x[1], *x[2], *x[3]};
        if (!etendueFinie(f))
            return QStringLiteral("fenêtre invalide « %1 » : trop grande, sa largeur et sa hauteur "
                                  "dépassent ce que les nombres peuvent tenir")
                .arg(p.value(fenetre));
        d.fenetre = f;
    }
    if (p.isSet(rotation)) {
        const QStringList v =
            p.value(rotation).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        std::optional<double> a[3];
        for (int i = 0; i < 3 && v.size() == 3; ++i) a[i] = nombre(v[i]);
        if (v.size() != 3 || !a[0] || !a[1] || !a[2])
            return QStringLiteral("rotation invalide « %1 » : attendu X,Y,Z en degrés, trois nombres "
                                  "finis (par exemple 30,0,-15)")
                .arg(p.value(rotation));
        d.rotation = Rotation::depuisAngles(*a[0], *a[1], *a[2]);
        d.texteRotation = QString::fromStdString(texteExact(*a[0]) + "," + texteExact(*a[1]) + "," +
                                                 texteExact(*a[2]));
    }
    if (p.isSet(threads)) {
        const auto n = entier(p.value(threads), 1, THREADS_MAX);
        if (!n)
            return QStringLiteral("nombre de fils de calcul invalide « %1 » : un entier de 1 à %2")
                .arg(p.value(threads))
                .arg(THREADS_MAX);
        d.threads = static_cast<int>(*n);
    }
    if (p.isSet(memoire)) {
        d.memoire = taillememoire(p.value(memoire));
        if (!d.memoire)
            return QStringLiteral("mémoire invalide « %1 » : un nombre d'octets, ou suivi de K, M, G ou T "
                                  "(par exemple 512M ou 2G)")
                .arg(p.value(memoire));
    }
    if (p.isSet(profondeur)) {
        const QString v = p.value(profondeur);
        if (v != QStringLiteral("8") && v != QStringLiteral("16"))
            return QStringLiteral("profondeur invalide « %1 » : 8 ou 16 bits par canal").arg(v);
        d.options.bits = v.toInt();
    }
    if (d.aide) return {};

    const QStringList positionnels = p.positionalArguments();
    if (positionnels.isEmpty()) return QStringLiteral("quelle fractale ? (un nom, FICHIER.ifs[:NOM] ou une image PNG)");
    if (positionnels.size() > 1)
        return QStringLiteral("une seule fractale à la fois (« %1 » en trop)").arg(positionnels[1]);
    d.entree = positionnels.front();
    if (!p.isSet(sortie) || p.value(sortie).isEmpty())
        return QStringLiteral("où écrire l'image ? (-o FICHIER.png)");
    d.sortie = p.value(sortie);
    return {};
}

// --- the fractal to render ----------------------------------------------------------------

struct Fractale {
    std::string nom;
    std::vector<Transfo> transfos;
    std::vector<Transfo3D> transfos3D;  // a fractal of space
    std::optional<Fenetre> fenetre;  // none: to be framed
    QString chemin;                  // the file it was read from, if any
};

// The entry of entrees that voulu names: the one of the same key (the
// library's comparison, ASCII letter case aside), else the only one equal
// with every letter's case aside ("été" for "ÉTÉ"); none with the reason.
const EntreeIFS* entreeNommee(const std::vector<EntreeIFS>& entrees, const QString& voulu,
                              const QString& chemin, QString& erreur) {
    const std::string cle = cleDeNom(voulu.toStdString());
    for (const EntreeIFS& x : entrees)
        if (cleDeNom(x.nom) == cle) return &x;
    std::vector<const EntreeIFS*> proches;
    QStringList noms;
    for (const EntreeIFS& x : entrees) {
        const QString nom = QString::fromStdString(x.nom);
        noms << nom;
        if (nom.compare(voulu, Qt::CaseInsensitive) == 0) proches.push_back(&x);
    }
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

// The entry the input names; false with the reason.
bool trouverFractale(const Demande& d, Fractale& f, QString& erreur, bool silencieux) {
    const QString& e = d.entree;
    static const QRegularExpression ifs(QStringLiteral("^(.*\\.ifs)(?::([^:]*))?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = ifs.match(e);
    const bool png = estPng(e);
    if (!png && !m.hasMatch()) {
        const FractalesCollection bibliotheque;
        const int i = bibliotheque.chercher(e.toStdString());
        if (i < 0) {
            QStringList noms;
            for (const std::string& n : bibliotheque.noms) noms << QString::fromStdString(n);
            erreur = QStringLiteral("fractale inconnue « %1 » (intégrées : %2 ; ou FICHIER.ifs[:NOM], "
                                    "ou une image PNG de Quilvane)")
                         .arg(e, noms.join(QStringLiteral(", ")));
            return false;
        }
        f.nom = bibliotheque.noms[i];
        f.transfos = bibliotheque.ifs[i]->transfos;
        f.fenetre = bibliotheque.fenetres[i];
        return true;
    }

    const QString chemin = png ? e : m.captured(1);
    f.chemin = chemin;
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
        const bool sienne = voulu.isEmpty() || cleDeNom(l.sujets[i]) == cleDeNom(voulu.toStdString());
        const QString message = QString::fromStdString(l.messages[i]);
        if (!voulu.isEmpty() && sienne && l.messages[i].ends_with("entrée ignorée"))
            raisonIgnoree = message;
        else if (sienne && !silencieux)
            ecrireTerminal(stderr, QStringLiteral("quilvane render : %1\n").arg(message));
    }
    if (l.entrees.empty() && !raisonIgnoree.isEmpty()) return erreur = raisonIgnoree, false;
    if (l.entrees.empty())
        return erreur = QStringLiteral("« %1 » ne contient aucune fractale lisible").arg(cheminAffiche(chemin)), false;

    const EntreeIFS* entree = voulu.isEmpty() ? &l.entrees.front() : entreeNommee(l.entrees, voulu, chemin, erreur);
    if (entree == nullptr && !raisonIgnoree.isEmpty()) return erreur = raisonIgnoree, false;
    if (entree == nullptr) return false;
    f.nom = entree->nom;
    f.transfos = entree->transfos;
    f.transfos3D = entree->transfos3D;
    if (entree->fenetreConnue) f.fenetre = entree->fenetre;
    return true;
}

// --- memory ---------------------------------------------------------------------------------

// What a render may take when --memory is not given: 90 % of the memory
// the system can still give, or 1 Gio when it does not say.
std::uint64_t memoireParDefaut() {
    const std::uint64_t disponible = memoireDisponible();
    return disponible > 0 ? disponible / 10 * 9 : std::uint64_t{1} << 30;
}

// --- the help --------------------------------------------------------------------------------

QString texteAide(const Demande& d) {
    QString t = QStringLiteral(
        "Usage : quilvane render ENTRÉE -o SORTIE.png [options]\n"
        "Dessine une fractale dans une image PNG, sans fenêtre ni écran.\n"
        "\n"
        "ENTRÉE : le nom d'une fractale intégrée (fern, dragon, crystal…, sans égard\n"
        "à la casse), FICHIER.ifs (sa première fractale), FICHIER.ifs:NOM, ou une\n"
        "image PNG exportée par Quilvane.\n"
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
        "cellule en flat, 4 en density, 16 avec --colour maps ; une cellule par\n"
        "pixel, N² avec --supersample N), et de petits tampons par fil ; l'image\n"
        "s'écrit ligne à ligne. Quand la grille dépasse --memory, l'image est\n"
        "calculée par bandes : chaque bande rejoue tous les points (en density,\n"
        "une première série de bandes mesure les niveaux de toute l'image). Par\n"
        "exemple, en density avec %4 fil(s), d'une seule bande :\n");
    t = t.arg(COTE_MAX).arg(POINTS_PAR_CELLULE).arg(SURECHANTILLONNAGE_MAX).arg(d.threads).arg(octets(memoireParDefaut()));
    for (const auto& [l, h] : {std::pair{1920, 1080}, {3840, 2160}, {7680, 4320}, {16384, 16384}}) {
        OptionsRendu o;
        o.largeur = l;
        o.hauteur = h;
        t += QStringLiteral("  %1x%2 : %3\n").arg(l).arg(h).arg(octets(memoireNecessaire(o, d.threads)));
    }
    t += QStringLiteral("Pour ces options-ci (%1x%2) : %3 d'une seule bande ; disponible : %4.\n")
             .arg(d.options.largeur)
             .arg(d.options.hauteur)
             .arg(octets(memoireNecessaire(d.options, d.threads)))
             .arg(memoireDisponible() > 0 ? octets(memoireDisponible()) : QStringLiteral("inconnu"));
    return t;
}

// --- progress --------------------------------------------------------------------------------

std::atomic<bool> interrompu{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void surInterruption(int) { interrompu.store(true); }

class Progression {
public:
    Progression(bool visible, bool terminal) : visible_(visible), terminal_(terminal) {}

    void afficher(std::uint64_t faits, std::uint64_t total) {
        if (!visible_ || !terminal_) return;
        const double s = secondes();
        const double debit = s > 0 ? faits / s : 0;
        const double part = total > 0 ? static_cast<double>(faits) / total : 1;
        constexpr int LARGEUR = 30;
        const int plein = static_cast<int>(part * LARGEUR);
        QString barre = QString(plein, QLatin1Char('#')) + QString(LARGEUR - plein, QLatin1Char('.'));
        const QString reste =
            debit > 0 ? duree(static_cast<double>(total - faits) / debit) : QStringLiteral("?");
        ecrireTerminal(stderr, QStringLiteral("\r[%1] %2 %  %3 Mpoints/s  reste %4   ")
                           .arg(barre)
                           .arg(static_cast<int>(part * 100), 3)
                           .arg(decimal(debit / 1e6, 1))
                           .arg(reste));
    }

    void terminer() {
        if (visible_ && terminal_) ecrireTerminal(stderr, QStringLiteral("\n"));
    }

    double secondes() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut_).count();
    }

private:
    bool visible_, terminal_;
    std::chrono::steady_clock::time_point debut_ = std::chrono::steady_clock::now();
};

QString texteOptions(const OptionsRendu& o, std::uint64_t points, const Fenetre& f) {
    QString t = QStringLiteral("render --size %1x%2 --points %3 --shading %4")
                    .arg(o.largeur)
                    .arg(o.hauteur)
                    .arg(points)
                    .arg(o.densite ? QStringLiteral("density") : QStringLiteral("flat"));
    if (o.couleurParTransfo) t += QStringLiteral(" --colour maps");
    if (o.bits == 16) t += QStringLiteral(" --depth 16");
    t += QStringLiteral(" --supersample %1 --window").arg(o.surechantillonnage);
    for (double v : {f.xmin, f.xmax, f.ymin, f.ymax}) t += QLatin1Char(' ') + QString::fromStdString(texteExact(v));
    return t;
}

}  // namespace

// --- the command ---------------------------------------------------------------------------

int executerRendu(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Qt's own texts (the parser's errors) in French, as in the windows.
    Application::InstallerFrancais();
    Demande d;
    const QString faute = lireArguments(argc, argv, d);
    if (d.aide) {
        ecrireTerminal(stdout, texteAide(d));
        return 0;
    }
    if (!faute.isEmpty()) return echouer(STATUT_USAGE, faute);

    Fractale f;
    QString erreur;
    if (!trouverFractale(d, f, erreur, d.silencieux)) return echouer(STATUT_ECHEC, erreur);

    // The picture never replaces what it is drawn from.
    if (!f.chemin.isEmpty() && memeFichier(f.chemin, d.sortie))
        return echouer(STATUT_ECHEC,
                       (d.sortie == f.chemin
                            ? QStringLiteral("« %1 » est aussi le fichier d'entrée").arg(cheminAffiche(d.sortie))
                            : QStringLiteral("« %1 » mène au fichier d'entrée « %2 »").arg(cheminAffiche(d.sortie), cheminAffiche(f.chemin))) +
                           QStringLiteral(" : l'image le remplacerait ; choisissez une autre sortie"));

    // The target before any work: an unwritable place fails now.
    const QByteArray cible = octetsDuChemin(d.sortie);
    struct stat etat {};
    if (stat(cible.constData(), &etat) == 0 && S_ISDIR(etat.st_mode))
        return echouer(STATUT_ECHEC, QStringLiteral("« %1 » est un dossier").arg(cheminAffiche(d.sortie)));
    const qsizetype barre = cible.lastIndexOf('/');
    const QByteArray dossier = barre < 0 ? QByteArray(".") : barre == 0 ? QByteArray("/") : cible.left(barre);
    if (stat(dossier.constData(), &etat) != 0 || !S_ISDIR(etat.st_mode) || access(dossier.constData(), W_OK) != 0)
        return echouer(STATUT_ECHEC, QStringLiteral("impossible d'écrire dans « %1 » : dossier absent ou "
                                                    "protégé")
                                         .arg(cheminAffiche(QFileInfo(d.sortie).absolutePath())));

    const bool espace = !f.transfos3D.empty();
    if (d.rotation && !espace)
        return echouer(STATUT_USAGE, QStringLiteral("--rotate ne vaut que pour une fractale 3D (« %1 » est "
                                                    "plane)")
                                         .arg(QString::fromStdString(f.nom)));
    // A fractal of space turns about the centre of its proved ball, so that
    // its saved window (the ball's, unturned) holds every view.
    const std::vector<Transfo3D> tournees =
        espace ? transfosTournees(f.transfos3D, d.rotation.value_or(Rotation{}), centreDeVue(f.transfos3D))
               : std::vector<Transfo3D>{};
    Fenetre monde;
    if (d.fenetre) {
        monde = *d.fenetre;
    } else if (f.fenetre && !f.fenetre->aCadrer() && !(espace && d.rotation)) {
        monde = *f.fenetre;
    } else if (const std::optional<Fenetre> c = espace ? cadrerProjection(tournees) : cadrer(f.transfos)) {
        monde = *c;
    } else {
        return echouer(STATUT_ECHEC, QStringLiteral("« %1 » n'a pas d'attracteur à cadrer (ses "
                                                    "transformations ne contractent pas) : donnez --window")
                                         .arg(QString::fromStdString(f.nom)));
    }
    monde = ajusterAuFormat(monde, d.options.largeur, d.options.hauteur);
    if (!etendueFinie(monde))
        return echouer(STATUT_USAGE, QStringLiteral("fenêtre trop grande : élargie au format %1x%2, sa largeur "
                                                    "ou sa hauteur dépasse ce que les nombres peuvent tenir")
                                         .arg(d.options.largeur)
                                         .arg(d.options.hauteur));
    const std::uint64_t points = d.options.points != 0 ? d.options.points : pointsParDefaut(d.options);
    d.options.points = points;

    // Memory before any work: the picture in bands when its grid does not
    // fit (the same bytes), a refusal when even one row does not.
    const std::uint64_t memoire = d.memoire ? *d.memoire : memoireParDefaut();
    // The grid, buffers and rows within 85 % of it: the rest for the PNG
    // encoder, the threads' stacks and the allocator's own.
    const std::optional<PlanBandes> plan = planifier(d.options, d.threads, memoire / 100 * 85);
    if (!plan)
        return echouer(STATUT_ECHEC, QStringLiteral("mémoire insuffisante : %1 ne suffit pas pour une seule rangée "
                                                    "de %2x%3 (augmentez --memory, ou réduisez --size ou "
                                                    "--supersample)")
                                         .arg(octets(memoire))
                                         .arg(d.options.largeur)
                                         .arg(d.options.hauteur));
    if (plan->bandes > 1 && !d.silencieux) {
        QString texte = QStringLiteral("quilvane render : %1 demande %2, au-delà de %3 : %4 bandes de %5 lignes")
                            .arg(QStringLiteral("%1x%2").arg(d.options.largeur).arg(d.options.hauteur))
                            .arg(octets(memoireNecessaire(d.options, d.threads)))
                            .arg(octets(memoire))
                            .arg(plan->bandes)
                            .arg(plan->lignesParBande);
        if (plan->bandesReference > 0)
            texte += QStringLiteral(", après %1 bande(s) qui mesurent les niveaux de densité").arg(plan->bandesReference);
        ecrireTerminal(stderr, texte + QStringLiteral("\n"));
    }

    EntreeIFS entree;
    entree.nom = f.nom;
    entree.transfos = f.transfos;
    entree.transfos3D = f.transfos3D;
    entree.fenetreConnue = !(espace && d.rotation);  // an unturned window only
    entree.fenetre = monde;
    const std::vector<std::pair<QString, QString>> textes = {
        {CLE_IFS, QString::fromStdString(ecrireIFS({entree}))},
        {CLE_OPTIONS, texteOptions(d.options, points, monde) +
                          (d.rotation ? QStringLiteral(" --rotate ") + d.texteRotation : QString())},
    };
    // The rows go to the file as they are shaded: nothing of the target
    // changes before the last one.
    PngEnLignes png;
    const FormatPixels format = formatDe(d.options);
    if (!png.ouvrir(d.sortie, d.options.largeur, d.options.hauteur, format.canaux, format.bits, textes, erreur))
        return echouer(STATUT_ECHEC, QStringLiteral("impossible d'écrire « %1 » : %2 ; le fichier qui s'y "
                                                    "trouvait n'a pas changé")
                                         .arg(cheminAffiche(d.sortie), erreur));

    std::signal(SIGINT, surInterruption);
    std::signal(SIGTERM, surInterruption);
    const bool terminal = isatty(STDERR_FILENO) != 0;
    Progression progression(!d.silencieux, terminal);
    SuiviComptage suivi;
    suivi.annuler = &interrompu;
    suivi.progression = [&](std::uint64_t faits, std::uint64_t total) { progression.afficher(faits, total); };

    bool fini = false;
    bool echecEcriture = false;
    try {
        const EcrireLignes ecrire = [&](int, int n, const std::uint8_t* pixels, std::size_t pas) {
            echecEcriture = !png.ecrire(pixels, n, pas, erreur);
            return !echecEcriture;
        };
        fini = espace ? rendreEnBandes(tournees, monde, d.options, d.threads, *plan, ecrire, suivi)
                      : rendreEnBandes(f.transfos, monde, d.options, d.threads, *plan, ecrire, suivi);
    } catch (const std::bad_alloc&) {
        progression.terminer();
        return echouer(STATUT_ECHEC, QStringLiteral("mémoire insuffisante pour %1x%2 (réduisez --memory, --size ou "
                                                    "--supersample)")
                                         .arg(d.options.largeur)
                                         .arg(d.options.hauteur));
    } catch (const std::exception& e) {  // threads the system refuses
        progression.terminer();
        return echouer(STATUT_ECHEC, QStringLiteral("calcul impossible : %1").arg(QString::fromLocal8Bit(e.what())));
    }
    progression.terminer();
    const double calcul = progression.secondes();
    if (echecEcriture)
        return echouer(STATUT_ECHEC, QStringLiteral("impossible d'écrire « %1 » : %2 ; le fichier qui s'y "
                                                    "trouvait n'a pas changé")
                                         .arg(cheminAffiche(d.sortie), erreur));
    if (!fini || interrompu.load()) {
        png.annuler();
        ecrireTerminal(stderr, QStringLiteral("quilvane render : interrompu, « %1 » n'a pas été écrit\n").arg(cheminAffiche(d.sortie)));
        return STATUT_INTERROMPU;
    }
    if (!png.terminer(erreur))
        return echouer(STATUT_ECHEC, QStringLiteral("impossible d'écrire « %1 » : %2 ; le fichier qui s'y "
                                                    "trouvait n'a pas changé")
                                         .arg(cheminAffiche(d.sortie), erreur));
    if (interrompu.load()) {
        // Ctrl+C while the file was renamed: it is whole, say so.
        ecrireTerminal(stderr, QStringLiteral("quilvane render : interrompu après l'écriture de « %1 »\n").arg(cheminAffiche(d.sortie)));
        return STATUT_INTERROMPU;
    }

    if (!d.silencieux)
        ecrireTerminal(stderr, QStringLiteral("%1 : %2 points en %3 (%4 Mpoints/s, %5 fil(s) de calcul) -> %6 (%7x%8)\n")
                           .arg(QString::fromStdString(f.nom))
                           .arg(compte(points))
                           .arg(duree(calcul))
                           .arg(decimal(calcul > 0 ? points / calcul / 1e6 : 0, 1))
                           .arg(d.threads)
                           .arg(cheminAffiche(d.sortie))
                           .arg(d.options.largeur)
                           .arg(d.options.hauteur));
    return 0;
}
