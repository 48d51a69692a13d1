// SIGTERM and SIGHUP with and without unsaved changes: the changes go to a
// recovery file, and the next start offers it back ("Récupérer" brings the
// document back as it was, its file kept and its changes unsaved;
// "Ignorer" deletes it), newest first when there are several.

#include <csignal>
#include <deque>
#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "engine/TraceurIFS.h"
#include "fichiers/LecteurIFS.h"
#include "model/Rapport.h"
#include "panel/CommandesFichier.h"
#include "panel/DocumentCourant.h"
#include "panel/EtapesEdition.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "panel/Recuperation.h"
#include "panel/TfrmQuilvane.h"

namespace {

// Two entries of two maps each; after the recorded edit the test expects the current entry's first
// map to read e = 0.25, while this text stays on disk unchanged.
const char* const DEUX =
    "alpha {\n 0.5 0 0 0.5 0 0 0.5\n 0.5 0 0 0.5 1 0 0.5\n}\n"
    "beta {\n 0.5 0 0 0.5 0 0 0.5\n 0.5 0 0 0.5 0 1 0.5\n}\n";

// An unreadable file gives an empty array, so a comparison with DEUX fails instead of stopping the
// test.
QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestRecuperation : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<TForm1> fenetre;
    std::unique_ptr<TfrmQuilvane> panneau;
    std::deque<ReponseMessage> reponses;
    QStringList questions, titres;

    // Valid only once demarrer has given the window its tracer.
    TraceurIFS& t() { return *fenetre->traceur; }
    QString chemin(const char* nom) const { return dossier->filePath(QString::fromUtf8(nom)); }
    // Hidden files are listed too, so each recovery file written counts whatever its name.
    QStringList recuperations() const { return QDir(dossierRecuperation()).entryList(QDir::Files | QDir::Hidden); }

    // A new session, as a new start makes it.
    void demarrer() {
        // The globals are cleared before the objects they point to are destroyed, and the old
        // panel goes before the old window it was built with.
        frmQuilvane = nullptr;
        panneau.reset();
        Form1 = nullptr;
        fenetre = std::make_unique<TForm1>();
        // A no-op, so that whatever the window does to end the program leaves the test process
        // running.
        fenetre->terminer = [](int) {};
        Form1 = fenetre.get();
        fenetre->traceur = std::make_unique<TraceurIFS>();
        // The panel comes only after Form1 and its tracer are in place, since it is built from the
        // program's context.
        panneau = std::make_unique<TfrmQuilvane>(contexteProgramme());
        frmQuilvane = panneau.get();
        panneau->MettreAJour();
    }
    void ouvrirDeuxEtEditer() {
        QFile f(chemin("deux.ifs"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(DEUX);
        f.close();
        QVERIFY(ouvrirFichiers({chemin("deux.ifs")}));
        const FractalesCollection& c = t().fractales;
        // Recording an edit in the history makes the document modified without writing deux.ifs.
        panneau->findChild<HistoriqueEdition*>()->pousser(
            new EtapeSaisie(c.identifiantCourant(), t().ifsCourant().transfos, 0, 4, 0.25));
    }
    QString titre() const { return panneau->windowTitle(); }

private slots:
    void initTestCase() {
        // Test mode moves the standard locations, and with them the recovery folder, away from the
        // user's own; the settings go to a temporary folder.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QDir::temp().filePath(QStringLiteral("quilvane-tst-recuperation")));
    }
    void init() {
        // Every test starts with no recovery file, so the counts below are exact.
        QDir(dossierRecuperation()).removeRecursively();
        dossier = std::make_unique<QTemporaryDir>();
        reponses.clear();
        questions.clear();
        titres.clear();
        // Each message is recorded with its title and answered from the queue, Ok once the queue
        // is empty.
        definirRapporteur([this](const std::string& texte, const std::string& titre, BoutonsMessage) {
            questions << QString::fromStdString(texte);
            titres << QString::fromStdString(titre);
            if (reponses.empty()) return ReponseMessage::Ok;
            const ReponseMessage r = reponses.front();
            reponses.pop_front();
            return r;
        });
        demarrer();
    }
    // Same order as in demarrer; the reporter is removed because its lambda captures this.
    void cleanup() {
        frmQuilvane = nullptr;
        panneau.reset();
        Form1 = nullptr;
        fenetre.reset();
        definirRapporteur({});
        dossier.reset();
        QDir(dossierRecuperation()).removeRecursively();
    }
    // Every window of every session must be gone by now.
    void cleanupTestCase() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void signalAvecEtSansModifications_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("modifie");
        // Four rows: each signal, with and without an edit.
        for (int s : {SIGTERM, SIGHUP})
            for (bool m : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(s == SIGTERM ? "SIGTERM" : "SIGHUP",
                                                                       m ? "modifications" : "rien à garder")))
                    << s << m;
    }
    void signalAvecEtSansModifications() {
        QFETCH(int, signal);
        QFETCH(bool, modifie);
        int recu = 0;
        surveillerSignauxArret([&recu](int s) { recu = s; });
        if (modifie) ouvrirDeuxEtEditer();
        std::raise(signal);
        // The handler runs later, from the event loop, hence the waiting comparison.
        QTRY_COMPARE(recu, signal);
        // Only a modified session leaves a recovery file, and ending it asks nothing.
        QCOMPARE(recuperations().size(), modifie ? 1 : 0);
        QVERIFY(questions.isEmpty());
        // The file itself is untouched.
        if (modifie) QCOMPARE(lire(chemin("deux.ifs")), QByteArray(DEUX));
    }

    // Two sessions ended by a signal: a document never saved, then deux.ifs.
    void offertsAuDemarrage() {
        // A new entry, never saved, is enough to have something to recover.
        panneau->menu->nouvelleFractale->trigger();
        QVERIFY(!ecrireRecuperation().isEmpty());
        demarrer();
        ouvrirDeuxEtEditer();
        QVERIFY(!ecrireRecuperation().isEmpty());
        // One file per session, the second not replacing the first.
        QCOMPARE(recuperations().size(), 2);

        // The newest first: "Récupérer" brings deux.ifs back, edited and
        // unsaved, its file kept; the other waits.
        demarrer();
        // A single answer: only the newest recovery is offered at this start, which leaves one
        // file for the next.
        reponses = {ReponseMessage::Ok};
        proposerRecuperations();
        QCOMPARE(questions, QStringList{QStringLiteral("Récupérer les modifications non enregistrées de « deux.ifs » ?")});
        QCOMPARE(titres, QStringList{QStringLiteral("Récupération")});
        QCOMPARE(t().fractales.nomCourant(), std::string("alpha"));
        QCOMPARE(t().ifsCourant().transfos[0].e, 0.25);
        QCOMPARE(titre(), QStringLiteral("deux.ifs* — Quilvane"));
        QCOMPARE(fichierCourant(), QFileInfo(chemin("deux.ifs")).absoluteFilePath());
        QCOMPARE(recuperations().size(), 1);
        // Ctrl+S writes it there, with no question about the file on disk.
        panneau->menu->enregistrer->trigger();
        // Still the one recovery question: saving brings no question about the file on disk.
        QCOMPARE(questions.size(), 1);
        QCOMPARE(lireIFS(lire(chemin("deux.ifs")).toStdString(), "deux.ifs").entrees.at(0).transfos.at(0).e, 0.25);
        QCOMPARE(titre(), QStringLiteral("deux.ifs — Quilvane"));

        // The next start: the document never saved; "Ignorer" deletes it.
        demarrer();
        questions.clear();
        // Ignorer on the only remaining recovery deletes it, and the session keeps its default
        // entry.
        reponses = {ReponseMessage::Ignorer};
        proposerRecuperations();
        QCOMPARE(questions, QStringList{QStringLiteral("Récupérer les modifications non enregistrées de « sans titre » ?")});
        QVERIFY(recuperations().isEmpty());
        QCOMPARE(titre(), QStringLiteral("Quilvane"));
        QCOMPARE(t().fractales.nomCourant(), std::string("crystal"));
    }

    // Brought back, a document never saved is one again: its new entry, "sans titre*".
    void sansTitreRecupere() {
        // Same first session as in offertsAuDemarrage, but the next start answers Ok by default.
        panneau->menu->nouvelleFractale->trigger();
        QVERIFY(!ecrireRecuperation().isEmpty());
        demarrer();
        proposerRecuperations();
        // The recovered new entry keeps its own name rather than the default crystal.
        QCOMPARE(t().fractales.nomCourant(), std::string("nouvelle 1"));
        QCOMPARE(titre(), QStringLiteral("sans titre* — Quilvane"));
        QVERIFY(fichierCourant().isEmpty());
        QVERIFY(recuperations().isEmpty());
    }
};

QTEST_MAIN(TestRecuperation)
#include "tst_recuperation.moc"
