// The one file writer: whole or streamed, a write cut short by a file-size
// limit or a full disk fails with a French reason, the old file as it was
// and no temporary file left; what cannot be written to is named.

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/CheminsNatifs.h"
#include "platform/EcritureAtomique.h"
#include "platform/DisquePlein.h"

namespace {
// Gives "<absent>" when the file cannot be opened, so a missing file never compares equal to real
// contents.
QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}
// A QVERIFY inside this void helper leaves only the helper; the calling test goes on.
void poser(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
}
const QByteArray ANCIEN = "ancien contenu\n";
}  // namespace

class TstEcritureAtomique : public QObject {
    Q_OBJECT

    QTemporaryDir dossier;
    QString chemin(const char* nom) const { return dossier.filePath(QString::fromUtf8(nom)); }

    // Writes 200 kB to cible, whole or in chunks; the reason, or empty.
    static QString ecrire200k(const QString& cible, bool enMorceaux) {
        // 204800 bytes. In chunks, that is 20 slices of 10000 bytes and a last slice of 4800. The
        // first failing step gives its reason, and nothing after it runs.
        const QByteArray donnees(200 * 1024, 'a');
        QString erreur;
        if (!enMorceaux) return ecrireFichierAtomique(cible, donnees, erreur) ? QString() : erreur;
        EcritureAtomique e(cible);
        if (!e.ouvrir()) return e.erreur();
        for (qsizetype i = 0; i < donnees.size(); i += 10000)
            if (!e.ecrire(QByteArrayView(donnees.constData() + i, std::min<qsizetype>(10000, donnees.size() - i)))) return e.erreur();
        return e.valider() ? QString() : e.erreur();
    }

    // QDir::Hidden makes hidden temporary files count too. reserve.bin is only DisquePlein's
    // filler, so it is not counted.
    void verifierEchec(const QString& dans, const QString& erreur, const QString& raison) {
        QVERIFY2(erreur.contains(raison), qPrintable(erreur));
        QCOMPARE(lire(dans + QStringLiteral("/ancien.bin")), ANCIEN);
        QStringList restants = QDir(dans).entryList(QDir::Files | QDir::Hidden);
        restants.removeAll(QStringLiteral("reserve.bin"));
        QCOMPARE(restants, QStringList{QStringLiteral("ancien.bin")});
    }

private slots:
    void entierEtEnMorceaux() {
        for (const bool morceaux : {false, true}) {
            poser(chemin("ancien.bin"), ANCIEN);
            QCOMPARE(ecrire200k(chemin("ancien.bin"), morceaux), QString());
            QCOMPARE(lire(chemin("ancien.bin")), QByteArray(200 * 1024, 'a'));
        }
        // Abandoned midway: nothing changes.
        poser(chemin("ancien.bin"), ANCIEN);
        {
            // The writer goes out of scope without valider.
            EcritureAtomique e(chemin("ancien.bin"));
            QVERIFY(e.ouvrir());
            QVERIFY(e.ecrire("moitié"));
        }
        QCOMPARE(lire(chemin("ancien.bin")), ANCIEN);
        // Besides the old file, the folder must hold nothing: the abandoned temporary is gone.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ancien.bin"});
    }

    void limiteDeTaille() {
        for (const bool morceaux : {false, true}) {
            poser(chemin("ancien.bin"), ANCIEN);
            QString erreur;
            {
                // 64 kB is below the 200 kB written. The old limit comes back at the end of this
                // block, before verifierEchec reads anything.
                LimiteTaille limite(64 * 1024);
                erreur = ecrire200k(chemin("ancien.bin"), morceaux);
            }
            verifierEchec(dossier.path(), erreur, QStringLiteral("fichier trop grand pour la limite du système"));
        }
    }

    void disquePlein() {
        const QString d = dossier.filePath(QStringLiteral("plein"));
        QVERIFY(QDir().mkpath(d));
        // Mounts a small tmpfs over d; the test skips wherever mounting is not allowed.
        DisquePlein disque(d);
        if (!disque.monte()) QSKIP("no right to mount a file system here");
        poser(d + QStringLiteral("/ancien.bin"), ANCIEN);
        // With about 16 kB left, the 200 kB write fails partway through.
        disque.remplir(16 * 1024);
        for (const bool morceaux : {false, true})
            verifierEchec(d, ecrire200k(d + QStringLiteral("/ancien.bin"), morceaux), QStringLiteral("écriture impossible (disque plein ?)"));
        // A disk with no room at all: the file stays whole too.
        disque.remplir(0);
        // remplir reopens reserve.bin, which truncates it, then fills the disk again and frees
        // nothing.
        verifierEchec(d, ecrire200k(d + QStringLiteral("/ancien.bin"), false), QStringLiteral("écriture impossible (disque plein ?)"));
    }

    // Names that are not UTF-8 keep their bytes, both ways; a write to one
    // lands under exactly those bytes.
    void nomsNonUtf8() {
        // The fixed seed gives the same 2000 names on each run. Bytes run from 1 to 255, so no NUL
        // cuts the C string short, and lengths run from 1 to 12.
        QRandomGenerator hasard(17);
        for (int i = 0; i < 2000; ++i) {
            QByteArray octets;
            for (int n = 1 + hasard.bounded(12); n > 0; --n) octets += static_cast<char>(1 + hasard.bounded(255));
            QCOMPARE(octetsDuChemin(cheminDepuisOctets(octets.constData())), octets);
        }
        QCOMPARE(cheminDepuisOctets("été"), QStringLiteral("été"));  // UTF-8 as it is
        QVERIFY(!cheminNonUtf8(cheminDepuisOctets("été")));
        // Bytes 0xE9 alone are not valid UTF-8, so the name counts as non-UTF-8.
        const QString latin1 = cheminDepuisOctets("\xe9t\xe9.bin");
        QVERIFY(cheminNonUtf8(latin1));
        // In the displayed form, each invalid byte shows as U+FFFD.
        QCOMPARE(cheminAffiche(latin1), QStringLiteral("\uFFFDt\uFFFD.bin"));

        const QByteArray cible = QFile::encodeName(dossier.path()) + "/\xe9t\xe9.bin";
        QString erreur;
        // The second write replaces the first under the same raw name.
        QVERIFY2(ecrireFichierAtomique(cheminDepuisOctets(cible.constData()), "un", erreur), qPrintable(erreur));
        QVERIFY2(ecrireFichierAtomique(cheminDepuisOctets(cible.constData()), "deux", erreur), qPrintable(erreur));
        QFile f;
        // Opened by its raw bytes with open(2), so the check does not go through any QString
        // decoding.
        const int fd = ::open(cible.constData(), O_RDONLY);
        QVERIFY(fd >= 0 && f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(f.readAll(), QByteArray("deux"));
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        ::unlink(cible.constData());
    }

    void lieuxImpossibles_data() {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<QString>("raison");
        // %1 is filled with the temporary folder's path when compared.
        QTest::newRow("dossier absent") << "absent/x.bin" << "dossier introuvable : « %1/absent »";
        QTest::newRow("un dossier") << "sous" << "c'est un dossier";
        QTest::newRow("lien pendant") << "lien.bin" << "c'est un lien vers « %1/manque/x.bin » : "
                                                       "dossier introuvable : « %1/manque »";
        QTest::newRow("lecture seule") << "protege/x.bin" << "dossier en lecture seule ou droits insuffisants";
    }
    void lieuxImpossibles() {
        QFETCH(QString, cible);
        QFETCH(QString, raison);
        QDir(dossier.path()).mkpath(QStringLiteral("sous"));
        QDir(dossier.path()).mkpath(QStringLiteral("protege"));
        // A dangling link: its target's folder "manque" is never created.
        QFile::link(dossier.filePath(QStringLiteral("manque/x.bin")), dossier.filePath(QStringLiteral("lien.bin")));
        // Root writes into a read-only folder all the same.
        if (cible.startsWith(QStringLiteral("protege")) && geteuid() == 0) QSKIP("root ignores permissions");
        // Owner may read and enter but not write.
        QFile::setPermissions(dossier.filePath(QStringLiteral("protege")), QFile::ReadOwner | QFile::ExeOwner);
        QString erreur;
        QVERIFY(!ecrireFichierAtomique(dossier.filePath(cible), "x", erreur));
        // Write permission is restored before the comparison, so a failing QCOMPARE still leaves
        // the folder removable.
        QFile::setPermissions(dossier.filePath(QStringLiteral("protege")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(erreur, raison.contains(QStringLiteral("%1")) ? raison.arg(dossier.path()) : raison);
    }
};

QTEST_GUILESS_MAIN(TstEcritureAtomique)
#include "tst_ecritureatomique.moc"
