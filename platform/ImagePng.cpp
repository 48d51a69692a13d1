#include "platform/ImagePng.h"

#include "platform/EcritureAtomique.h"

#include <optional>

#include <QFile>
#include <QFileInfo>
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

// zlib data as qUncompress wants it: with a size hint in front (it grows
// its buffer past a hint too small).
QByteArray decompresser(const QByteArray& z) {
    const quint32 indice = static_cast<quint32>(z.size()) * 4;
    QByteArray avecTaille(4, '\0');
    for (int i = 0; i < 4; ++i) avecTaille[i] = static_cast<char>(indice >> (24 - 8 * i));
    return qUncompress(avecTaille + z);
}

// The text of a tEXt, zTXt or iTXt chunk whose key is cle, or nothing.
std::optional<QString> texteDuMorceau(const QByteArray& type, const QByteArray& d, const QString& cle) {
    const qsizetype finCle = d.indexOf('\0');
    if (finCle < 0 || QString::fromLatin1(d.left(finCle)) != cle) return std::nullopt;
    if (type == "tEXt") return QString::fromLatin1(d.mid(finCle + 1));
    if (type == "zTXt") {
        if (d.size() < finCle + 2) return std::nullopt;
        return QString::fromLatin1(decompresser(d.mid(finCle + 2)));
    }
    // iTXt: key, compressed flag and method, language, translated key, text.
    if (d.size() < finCle + 3) return std::nullopt;
    const bool compresse = d[finCle + 1] != 0;
    const qsizetype finLangue = d.indexOf('\0', finCle + 3);
    const qsizetype finTraduction = finLangue < 0 ? -1 : d.indexOf('\0', finLangue + 1);
    if (finTraduction < 0) return std::nullopt;
    const QByteArray corps = d.mid(finTraduction + 1);
    return QString::fromUtf8(compresse ? decompresser(corps) : corps);
}

}  // namespace

bool lireTexteIFSDePng(const QString& chemin, std::string& texte, QString& erreur) {
    const QFileInfo info(chemin);
    if (!info.exists()) return erreur = QStringLiteral("fichier introuvable"), false;
    if (info.isDir()) return erreur = QStringLiteral("c'est un dossier"), false;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return erreur = QStringLiteral("lecture refusée"), false;
    return lireTexteIFSDePng(f, texte, erreur);
}

bool lireTexteIFS(const QString& chemin, std::string& texte, QString& erreur) {
    if (estPng(chemin)) return lireTexteIFSDePng(chemin, texte, erreur);
    const QFileInfo info(chemin);
    if (!info.exists()) return erreur = QStringLiteral("fichier introuvable"), false;
    if (info.isDir()) return erreur = QStringLiteral("c'est un dossier"), false;
    // Far above any published library (a thousand entries take 300 kB), and
    // small enough to read at once.
    constexpr qint64 TAILLE_MAX = 256 * 1024 * 1024;
    if (info.size() > TAILLE_MAX) return erreur = QStringLiteral("fichier trop gros (256 Mo au plus)"), false;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return erreur = QStringLiteral("lecture refusée"), false;
    const QByteArray octets = f.read(TAILLE_MAX + 1);
    if (f.error() != QFileDevice::NoError) return erreur = QStringLiteral("lecture interrompue"), false;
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
            if (const std::optional<QString> t = texteDuMorceau(type, donnees, CLE_IFS)) {
                if (t->isEmpty()) break;
                texte = t->toStdString();
                return true;
            }
            f.skip(4);  // CRC
        } else {
            const qint64 suite = f.pos() + qint64{longueur} + 4;
            if (suite > f.size() || !f.seek(suite)) break;
        }
    }
    erreur = QStringLiteral("cette image PNG ne porte aucune fractale "
                            "(seules les images exportées par Quilvane en portent)");
    return false;
}
