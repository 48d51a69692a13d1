#include "platform/ImagePng.h"

#include "platform/CheminsNatifs.h"
#include "platform/EcritureAtomique.h"

#include <fcntl.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include <zlib.h>

#include <QFile>
#include <QImageWriter>
#include <QBuffer>

bool ecrirePng(const QImage& image, const QString& chemin,
               const std::vector<std::pair<QString, QString>>& textes, QString& erreur) {
    if (image.isNull()) return erreur = QStringLiteral("image vide"), false;
    QImage copie = image;  // shares the pixels; only the texts are added
    for (const auto& [cle, texte] : textes) copie.setText(cle, texte);

    // Encoded in memory first: the file is then written in one checked go.
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "png");
    if (!ecrivain.write(copie)) {
        erreur = QStringLiteral("codage de l'image impossible (mémoire insuffisante ?)");
        return false;
    }
    tampon.close();
    return ecrireFichierAtomique(chemin, png, erreur);
}

namespace {

// Qt's reader hands texts back with their line breaks folded into spaces,
// which would break the IFS text: its chunks are read here instead, walking
// the file chunk by chunk without touching the pixels.
constexpr quint32 TEXTE_MAX = 4 * 1024 * 1024;  // far above any fractal's text

quint32 grandBoutiste(const char* o) {
    const auto* u = reinterpret_cast<const unsigned char*>(o);
    return quint32{u[0]} << 24 | quint32{u[1]} << 16 | quint32{u[2]} << 8 | quint32{u[3]};
}

// zlib data inflated, at most TEXTE_MAX bytes: a small chunk may inflate a
// thousandfold, and no fractal's text is that large.
enum class Inflation { Faite, Illisible, TropGrande };

Inflation decompresser(const QByteArray& z, QByteArray& sortie) {
    z_stream flux{};
    if (inflateInit(&flux) != Z_OK) return Inflation::Illisible;
    flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.constData()));
    flux.avail_in = static_cast<uInt>(z.size());
    sortie.clear();
    char tampon[64 * 1024];
    Inflation r = Inflation::Illisible;
    for (;;) {
        flux.next_out = reinterpret_cast<Bytef*>(tampon);
        flux.avail_out = sizeof tampon;
        const int etat = inflate(&flux, Z_NO_FLUSH);
        const qsizetype n = static_cast<qsizetype>(sizeof tampon - flux.avail_out);
        if (sortie.size() + n > static_cast<qsizetype>(TEXTE_MAX)) {
            r = Inflation::TropGrande;
            break;
        }
        sortie.append(tampon, n);
        if (etat == Z_STREAM_END) {
            r = Inflation::Faite;
            break;
        }
        // Corrupt, or cut short (no progress left to make).
        if (etat != Z_OK) break;
    }
    inflateEnd(&flux);
    if (r != Inflation::Faite) sortie.clear();
    return r;
}

// The text of a tEXt, zTXt or iTXt chunk whose key is cle, or nothing;
// tropGrand set when it inflates past TEXTE_MAX.
std::optional<QString> texteDuMorceau(const QByteArray& type, const QByteArray& d, const QString& cle,
                                      bool& tropGrand) {
    const qsizetype finCle = d.indexOf('\0');
    if (finCle < 0 || QString::fromLatin1(d.left(finCle)) != cle) return std::nullopt;
    QByteArray inflee;
    auto inflater = [&](const QByteArray& z) -> std::optional<QByteArray> {
        const Inflation r = decompresser(z, inflee);
        tropGrand = r == Inflation::TropGrande;
        if (r != Inflation::Faite) return std::nullopt;
        return inflee;
    };
    if (type == "tEXt") return QString::fromLatin1(d.mid(finCle + 1));
    if (type == "zTXt") {
        if (d.size() < finCle + 2) return std::nullopt;
        const std::optional<QByteArray> t = inflater(d.mid(finCle + 2));
        if (!t) return std::nullopt;
        return QString::fromLatin1(*t);
    }
    // iTXt: key, compressed flag and method, language, translated key, text.
    if (d.size() < finCle + 3) return std::nullopt;
    const bool compresse = d[finCle + 1] != 0;
    const qsizetype finLangue = d.indexOf('\0', finCle + 3);
    const qsizetype finTraduction = finLangue < 0 ? -1 : d.indexOf('\0', finLangue + 1);
    if (finTraduction < 0) return std::nullopt;
    const QByteArray corps = d.mid(finTraduction + 1);
    if (!compresse) return QString::fromUtf8(corps);
    const std::optional<QByteArray> t = inflater(corps);
    if (!t) return std::nullopt;
    return QString::fromUtf8(*t);
}

}  // namespace

namespace {

// Opens chemin for reading into f, a regular file only: a FIFO or a device
// would block the program until something writes into it, so it is opened
// without waiting and refused at once.
bool ouvrirFichierOrdinaire(QFile& f, const QString& chemin, QString& erreur) {
    const int fd = ::open(octetsDuChemin(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return erreur = QStringLiteral("fichier introuvable"), false;
        return erreur = QStringLiteral("lecture refusée"), false;
    }
    struct stat etat {};
    const bool lu = fstat(fd, &etat) == 0;
    if (!lu || !S_ISREG(etat.st_mode)) {
        ::close(fd);
        if (lu && S_ISDIR(etat.st_mode)) return erreur = QStringLiteral("c'est un dossier"), false;
        return erreur = QStringLiteral("ce n'est pas un fichier ordinaire (tube, périphérique…)"), false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return erreur = QStringLiteral("lecture refusée"), false;
    }
    return true;
}

}  // namespace

bool lireTexteIFSDePng(const QString& chemin, std::string& texte, QString& erreur) {
    QFile f;
    if (!ouvrirFichierOrdinaire(f, chemin, erreur)) return false;
    return lireTexteIFSDePng(f, texte, erreur);
}

bool lireTexteIFS(const QString& chemin, std::string& texte, QString& erreur) {
    if (estPng(chemin)) return lireTexteIFSDePng(chemin, texte, erreur);
    return lireFichierOrdinaire(chemin, texte, erreur);
}

bool lireFichierOrdinaire(const QString& chemin, std::string& texte, QString& erreur) {
    QFile f;
    if (!ouvrirFichierOrdinaire(f, chemin, erreur)) return false;
    // Far above any published library (a thousand entries take 300 kB), and
    // small enough to read at once.
    constexpr qint64 TAILLE_MAX = 256 * 1024 * 1024;
    if (f.size() > TAILLE_MAX) return erreur = QStringLiteral("fichier trop gros (256 Mo au plus)"), false;
    // What the file holds now (it may have grown since: one byte more says so).
    const QByteArray octets = f.read(std::min(f.size(), TAILLE_MAX) + 1);
    if (f.error() != QFileDevice::NoError) return erreur = QStringLiteral("lecture interrompue"), false;
    if (octets.size() > TAILLE_MAX) return erreur = QStringLiteral("fichier trop gros (256 Mo au plus)"), false;
    texte.assign(octets.constData(), static_cast<std::size_t>(octets.size()));
    return true;
}

bool lireTexteIFSDePng(QIODevice& f, std::string& texte, QString& erreur) {
    if (f.read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
        return erreur = QStringLiteral("ce n'est pas une image PNG"), false;
    for (;;) {
        const QByteArray entete = f.read(8);
        if (entete.size() < 8) break;  // cut short: whatever came before is read
        const quint32 longueur = grandBoutiste(entete.constData());
        const QByteArray type = entete.mid(4);
        if (type == "IEND" || longueur > 0x7FFFFFFFu) break;
        const bool texteAuPlus = type == "tEXt" || type == "zTXt" || type == "iTXt";
        if (texteAuPlus && longueur <= TEXTE_MAX) {
            const QByteArray donnees = f.read(longueur);
            if (donnees.size() < static_cast<qsizetype>(longueur)) break;
            // A chunk whose check sum is wrong was damaged: its text is not
            // read (a fractal with a changed digit would be shown as sound).
            const QByteArray somme = f.read(4);
            if (somme.size() < 4) break;
            uLong crc = crc32(0L, Z_NULL, 0);
            crc = crc32(crc, reinterpret_cast<const Bytef*>(type.constData()), 4);
            crc = crc32(crc, reinterpret_cast<const Bytef*>(donnees.constData()), static_cast<uInt>(donnees.size()));
            if (static_cast<quint32>(crc) != grandBoutiste(somme.constData())) {
                bool ignore = false;
                if (texteDuMorceau(type, donnees, CLE_IFS, ignore) || ignore) {
                    erreur = QStringLiteral("le morceau « %1 » qui porte sa fractale est abîmé (somme de contrôle "
                                            "fausse) : l'image a été altérée")
                                 .arg(QString::fromLatin1(type));
                    return false;
                }
                continue;
            }
            bool tropGrand = false;
            const std::optional<QString> t = texteDuMorceau(type, donnees, CLE_IFS, tropGrand);
            if (tropGrand) {
                erreur = QStringLiteral("le texte de sa fractale dépasse %1 Mo une fois décompressé : "
                                        "ce n'est pas une image de Quilvane")
                             .arg(TEXTE_MAX / (1024 * 1024));
                return false;
            }
            if (t) {
                if (t->isEmpty()) break;
                texte = t->toStdString();
                return true;
            }
        } else {
            const qint64 suite = f.pos() + qint64{longueur} + 4;
            if (suite > f.size() || !f.seek(suite)) break;
        }
    }
    erreur = QStringLiteral("cette image PNG ne porte aucune fractale "
                            "(seules les images exportées par Quilvane en portent)");
    return false;
}
