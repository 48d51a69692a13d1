// PNGs that carry their fractal: the text comes back byte for byte (line
// breaks and accents included, whatever chunk Qt chose), every unreadable
// case says why, and refused writes write nothing.

#include <sys/stat.h>

#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/ImagePng.h"

// One temporary folder serves every slot for the whole run, so slots reuse names like f.png and
// x.png, each write replacing the last.
class TstImagePng : public QObject {
    Q_OBJECT

    QTemporaryDir dossier;

    // The path of nom inside the shared folder, with nom read as UTF-8.
    QString chemin(const char* nom) const { return dossier.filePath(QString::fromUtf8(nom)); }

    // A 40x30 black image with one white pixel at (3, 4). A reread image that lost or moved that
    // pixel compares unequal.
    static QImage image() {
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(Qt::black);
        i.setPixel(3, 4, 0xFFFFFFFFu);
        return i;
    }

    // zlib-compresses donnees into a buffer of compressBound size, then trims it to the length
    // that compress wrote back into taille. The return code is not checked.
    static QByteArray compresser(const QByteArray& donnees) {
        uLongf taille = compressBound(static_cast<uLong>(donnees.size()));
        QByteArray z(static_cast<qsizetype>(taille), '\0');
        compress(reinterpret_cast<Bytef*>(z.data()), &taille, reinterpret_cast<const Bytef*>(donnees.constData()),
                 static_cast<uLong>(donnees.size()));
        return z.left(static_cast<qsizetype>(taille));
    }
    // A PNG chunk: length, type, data, CRC.
    static QByteArray morceau(const char* type, const QByteArray& donnees) {
        QByteArray r;
        const auto mot = [&r](quint32 v) {
            // Appends v as four bytes, most significant first, as PNG stores lengths and CRCs;
            // e.g. 5 gives 00 00 00 05.
            for (int i = 3; i >= 0; --i) r += static_cast<char>(v >> (8 * i));
        };
        mot(static_cast<quint32>(donnees.size()));
        // The CRC covers the type and data but not the length, so corps is both appended and
        // checksummed.
        const QByteArray corps = QByteArray(type) + donnees;
        r += corps;
        mot(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(corps.constData()),
                                       static_cast<uInt>(corps.size()))));
        return r;
    }

private slots:
    void texteRelu_data() {
        QTest::addColumn<QString>("texte");
        QTest::newRow("court, Latin-1") << QStringLiteral("a {\n 1 0 0 1 0 0 1\n}\n");
        QTest::newRow("long, lignes et accents")
            << QStringLiteral("; écrit par Quilvane\n\nfougère {\n  ; quilvane-fenetre: -10 10 -2 13\n") +
                   QString(QStringLiteral("  0.85 0.04 -0.04 0.85 0 1.6 0.85\n")).repeated(200) +
                   QStringLiteral("}\n");
    }
    void texteRelu() {
        QFETCH(QString, texte);
        QString erreur;
        // The IFS text goes under CLE_IFS beside an options entry, and reading back must return
        // only the CLE_IFS text.
        QVERIFY2(ecrirePng(image(), chemin("f.png"), {{CLE_IFS, texte}, {CLE_OPTIONS, "render"}}, erreur),
                 qPrintable(erreur));
        std::string lu;
        QVERIFY2(lireTexteIFSDePng(chemin("f.png"), lu, erreur), qPrintable(erreur));
        // fromStdString reads lu as UTF-8, so the accented letters must come back as their UTF-8
        // bytes.
        QCOMPARE(QString::fromStdString(lu), texte);
        QImage relue(chemin("f.png"));
        // The pixels must survive too. The reread image is converted first, since Qt may load it
        // in another format.
        QCOMPARE(relue.convertToFormat(QImage::Format_RGB32), image());
    }

    // Each row holds a file's bytes and a piece that the error message must contain.
    void illisibles_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("raison");
        // A plain PNG saved by Qt with no text. It also supplies the 33-byte start used by the
        // hand-built rows below.
        QByteArray sansTexte;
        {
            QBuffer b(&sansTexte);
            b.open(QIODevice::WriteOnly);
            image().save(&b, "png");
        }
        QTest::newRow("PNG sans fractale") << sansTexte << QStringLiteral("ne porte aucune fractale");
        QTest::newRow("pas un PNG") << QByteArray("fern { 1 0 0 1 0 0 1 }") << QStringLiteral("pas une image PNG");
        QTest::newRow("vide") << QByteArray() << QStringLiteral("pas une image PNG");
        // A PNG carrying a 500-character CLE_IFS text, cut to 60 bytes: past the signature and
        // IHDR but far short of the text's end.
        QByteArray coupe;
        {
            QBuffer b(&coupe);
            b.open(QIODevice::WriteOnly);
            QImage i = image();
            i.setText(CLE_IFS, QString(500, QLatin1Char('x')));
            i.save(&b, "png");
        }
        QTest::newRow("coupé dans son texte") << coupe.left(60) << QStringLiteral("ne porte aucune fractale");
        QByteArray faux = coupe;
        faux[33] = '\x7F';  // the second chunk's length, past any text limit
        QTest::newRow("longueur absurde") << faux << QStringLiteral("ne porte aucune fractale");
        // 8 MB of blanks in 8 kB: refused once 4 MB have come out.
        const QByteArray gonfle = compresser(QByteArray(8 * 1024 * 1024, ' '));
        const QByteArray debut = sansTexte.left(33);  // signature and IHDR
        // The zTXt data is the keyword IFS, its null and compression method 0, followed by the
        // compressed stream.
        QTest::newRow("zTXt qui gonfle")
            << debut + morceau("zTXt", QByteArray("IFS\0\0", 5) + gonfle) + morceau("IEND", {})
            << QStringLiteral("dépasse 4 Mo une fois décompressé");
        // The iTXt data is the keyword IFS and its null, compression flag 1, method 0, then an
        // empty language tag and an empty translated keyword, each ended by a null.
        QTest::newRow("iTXt qui gonfle")
            << debut + morceau("iTXt", QByteArray("IFS\0\1\0\0\0", 8) + gonfle) + morceau("IEND", {})
            << QStringLiteral("dépasse 4 Mo une fois décompressé");
        // One digit of the fractal changed after writing: the chunk's check sum says so.
        QByteArray abime = morceau("tEXt", QByteArray("IFS\0a {\n 0.5 0 0 0.5 0 0 1\n}\n", 29));
        // 29 counts the 4 bytes of IFS and its null plus the 25 of the text. The last byte is the
        // CRC's low byte, and xor 1 makes it disagree with the type and data.
        abime[abime.size() - 1] = static_cast<char>(abime[abime.size() - 1] ^ 1);
        QTest::newRow("tEXt à la somme fausse")
            << debut + abime + morceau("IEND", {}) << QStringLiteral("somme de contrôle fausse");
        // Only the first 100 bytes of the compressed stream are kept, so it ends early. The error
        // expected is the generic one, not the size one.
        QTest::newRow("zTXt corrompu")
            << debut + morceau("zTXt", QByteArray("IFS\0\0", 5) + gonfle.left(100)) + morceau("IEND", {})
            << QStringLiteral("ne porte aucune fractale");
    }
    // Each row's bytes are written to x.png, which must then be refused with the row's reason.
    void illisibles() {
        QFETCH(QByteArray, octets);
        QFETCH(QString, raison);
        QFile f(chemin("x.png"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        std::string lu;
        QString erreur;
        QVERIFY(!lireTexteIFSDePng(chemin("x.png"), lu, erreur));
        QVERIFY2(erreur.contains(raison), qPrintable(erreur));
    }

    // A missing path and a folder each get their own exact message.
    void absentOuDossier() {
        std::string lu;
        QString erreur;
        QVERIFY(!lireTexteIFSDePng(chemin("absent.png"), lu, erreur));
        QCOMPARE(erreur, QStringLiteral("fichier introuvable"));
        QVERIFY(!lireTexteIFSDePng(dossier.path(), lu, erreur));
        QCOMPARE(erreur, QStringLiteral("c'est un dossier"));
    }

    // A FIFO named like a library or a picture is refused at once (opening
    // it to read would wait for a writer).
    void tubeRefuse() {
        // lireTexteIFS must refuse a FIFO with the same exact message whichever of the two
        // extensions it bears.
        for (const char* nom : {"tube.ifs", "tube.png"}) {
            QVERIFY(mkfifo(QFile::encodeName(chemin(nom)).constData(), 0600) == 0);
            std::string lu;
            QString erreur;
            QVERIFY(!lireTexteIFS(chemin(nom), lu, erreur));
            QCOMPARE(erreur, QStringLiteral("ce n'est pas un fichier ordinaire (tube, périphérique…)"));
        }
        std::string lu;
        QString erreur;
        // /dev/null is a character device; it is refused with the same reason, matched only in
        // part.
        QVERIFY(!lireTexteIFS(QStringLiteral("/dev/null"), lu, erreur));
        QVERIFY(erreur.contains(QStringLiteral("pas un fichier ordinaire")));
    }

    void ecrituresRefusees() {
        QString erreur;
        // The folder absent does not exist, and the error text must not be empty.
        QVERIFY(!ecrirePng(image(), chemin("absent/f.png"), {}, erreur));
        QVERIFY(!erreur.isEmpty());
        // A null QImage is refused, and no file named vide.png is left behind.
        QVERIFY(!ecrirePng(QImage(), chemin("vide.png"), {}, erreur));
        QVERIFY(!QFile::exists(chemin("vide.png")));
        // A target that is a folder: refused, the folder untouched.
        QDir(dossier.path()).mkdir(QStringLiteral("d.png"));
        QVERIFY(!ecrirePng(image(), chemin("d.png"), {}, erreur));
        QVERIFY(QFileInfo(chemin("d.png")).isDir());
    }
};

QTEST_GUILESS_MAIN(TstImagePng)
#include "tst_imagepng.moc"
