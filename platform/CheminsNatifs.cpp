/*
 * Converts file names between raw Linux bytes and QString. cheminDepuisOctets walks the bytes,
 * keeping each valid UTF-8 sequence as text and turning any other byte b into U+F700 + b.
 * octetsDuChemin reverses this, encoding the text runs as UTF-8 around each restored byte.
 * cheminNonUtf8 finds such guarded characters, and cheminAffiche replaces them for display.
 * refusSortie works on the raw bytes with stat and access to refuse a folder or an unwritable
 * parent before any writing.
 */
#include "platform/CheminsNatifs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
// Only offsets 0x80 to 0xFF from this base are ever produced, since a byte below 0x80 always reads
// as itself.
constexpr char16_t BASE_OCTETS = 0xF700;

bool estOctetGarde(QChar c) { return c.unicode() >= BASE_OCTETS + 0x80 && c.unicode() <= BASE_OCTETS + 0xFF; }

// Length of the valid UTF-8 sequence at s[i], or 0.
int longueurUtf8(const unsigned char* s, int n, int i) {
    const unsigned char c = s[i];
    int l = 0;
    char32_t v = 0;
    if (c < 0x80) return 1;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so two-byte leads begin at
    // 0xC2; 0xF4 is the last lead that can stay within U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) l = 2, v = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) l = 3, v = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) l = 4, v = c & 0x07;
    else return 0;
    // A sequence cut off by the end of the name counts as invalid, so its lead byte is kept as a
    // guarded character.
    if (i + l > n) return 0;
    for (int k = 1; k < l; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) return 0;
        v = v << 6 | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and what lies past U+10FFFF are no UTF-8.
    if ((l == 3 && v < 0x800) || (l == 4 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    return l;
}
}  // namespace

QString cheminDepuisOctets(const char* octets) {
    const QByteArray b(octets);
    const auto* s = reinterpret_cast<const unsigned char*>(b.constData());
    const int n = static_cast<int>(b.size());
    QString r;
    for (int i = 0; i < n;) {
        const int l = longueurUtf8(s, n, i);
        // E.g. in "\xe9t" the lead 0xE9 asks for three bytes but 't' is no continuation byte, so
        // 0xE9 becomes U+F7E9 and 't' is read next as itself.
        if (l == 0) {
            r += QChar(static_cast<char16_t>(BASE_OCTETS + s[i]));
            ++i;
        } else {
            r += QString::fromUtf8(b.constData() + i, l);
            i += l;
        }
    }
    return r;
}

bool cheminNonUtf8(const QString& chemin) {
    for (QChar c : chemin)
        if (estOctetGarde(c)) return true;
    return false;
}

QByteArray octetsDuChemin(const QString& chemin) {
    // A name with no guarded character goes through QFile::encodeName unchanged.
    if (!cheminNonUtf8(chemin)) return QFile::encodeName(chemin);
    QByteArray r;
    QString morceau;
    for (QChar c : chemin) {
        if (estOctetGarde(c)) {
            r += morceau.toUtf8();
            morceau.clear();
            // The text gathered so far is flushed before the raw byte, so the bytes keep their
            // order; U+F7E9 gives back 0xE9.
            r += static_cast<char>(c.unicode() - BASE_OCTETS);
        } else {
            morceau += c;
        }
    }
    return r + morceau.toUtf8();
}

QString cheminAffiche(const QString& chemin) {
    QString r = chemin;
    for (QChar& c : r)
        if (estOctetGarde(c)) c = QChar(0xFFFD);
    return r;
}

QString refusSortie(const QString& chemin) {
    const QByteArray cible = octetsDuChemin(chemin);
    struct stat etat {};
    // A failing stat only means nothing is there yet, which is allowed.
    if (stat(cible.constData(), &etat) == 0 && S_ISDIR(etat.st_mode))
        return QStringLiteral("« %1 » est un dossier").arg(cheminAffiche(chemin));
    const qsizetype barre = cible.lastIndexOf('/');
    // No slash means the current folder, and a slash only at the start means the root: "/a" gives
    // "/", "d/a" gives "d".
    const QByteArray dossier = barre < 0 ? QByteArray(".") : barre == 0 ? QByteArray("/") : cible.left(barre);
    // The parent must exist, be a folder and pass access for writing; the message shows its
    // absolute path with each guarded byte as U+FFFD.
    if (stat(dossier.constData(), &etat) != 0 || !S_ISDIR(etat.st_mode) || access(dossier.constData(), W_OK) != 0)
        return QStringLiteral("impossible d'écrire dans « %1 » : dossier absent ou protégé")
            .arg(cheminAffiche(QFileInfo(chemin).absolutePath()));
    return {};
}
