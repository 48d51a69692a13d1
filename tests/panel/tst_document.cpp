// The document as the windows show it: titles and their "*" through open,
// edit, save and undo; the question before quitting on every path, with
// each answer; a failed save that keeps everything; a file changed on disk;
// renaming; the recent files.

#include <deque>
#include <memory>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "engine/TraceurIFS.h"
#include "fichiers/LecteurIFS.h"
#include "model/Rapport.h"
#include "panel/CommandesFichier.h"
#include "panel/DialogueRendu.h"
#include "panel/DocumentCourant.h"
#include "panel/EtapesEdition.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "panel/Renommage.h"
#include "panel/TfrmQuilvane.h"

namespace {

// Two entries of two maps each, alpha moving its second map along x and beta along y; the opening
// comment line belongs to alpha, as titresEtEtoile checks.
const char* const DEUX =
    "; the first\n"
    "alpha {\n 0.5 0 0 0.5 0 0 0.5\n 0.5 0 0 0.5 1 0 0.5\n}\n"
    "beta {\n 0.5 0 0 0.5 0 0 0.5\n 0.5 0 0 0.5 0 1 0.5\n}\n";

// An empty array when the file cannot be opened, so a missing file compares unequal to any
// content.
QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Append mode lets a case change a file on disk behind the document.
void ecrire(const QString& chemin, const QByteArray& octets, QIODevice::OpenMode mode = QIODevice::WriteOnly) {
    QFile f(chemin);
    QVERIFY(f.open(mode));
    f.write(octets);
}

}  // namespace

class TestDocument : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<TForm1> fenetre;
    std::unique_ptr<TfrmQuilvane> panneau;
    // The answers the boxes get, in turn (Ok once they run out), and what they said.
    std::deque<ReponseMessage> reponses;
    // The text of every box shown, in order.
    QStringList questions;
    // What every file dialog returns; an empty list stands for cancel.
    QStringList reponseDialogue;

    TraceurIFS& t() { return *fenetre->traceur; }
    // The panel's undo history, found among its children.
    HistoriqueEdition& historique() { return *panneau->findChild<HistoriqueEdition*>(); }
    QString chemin(const char* nom) const { return dossier->filePath(QString::fromUtf8(nom)); }
    // (differ) never equals a real title, so each title comparison also checks that both windows
    // agree.
    QString titre() const {
        // Both windows always read the same.
        return fenetre->windowTitle() == panneau->windowTitle() ? panneau->windowTitle()
                                                                : QStringLiteral("(differ)");
    }
    // One typed number on the current entry, as the Transformations window does.
    void editer(double e) {
        // Field 4 of map 0 is e: editer(0.25) followed by a save leaves e = 0.25 in alpha's first
        // map, as titresEtEtoile reads it.
        const FractalesCollection& f = t().fractales;
        historique().pousser(new EtapeSaisie(f.identifiants[static_cast<std::size_t>(f.numFractale)],
                                             t().ifsCourant().transfos, 0, 4, e));
    }
    // Quits by the drawing window's close box (0), the panel's (1), "Quitter" (2).
    void quitter(int parcours) {
        if (parcours == 0) fenetre->close();
        else if (parcours == 1) panneau->close();
        else panneau->menu->quitter->trigger();
    }
    void ouvrirDeux() {
        // Opening the file makes the document: titled deux.ifs, with nothing to save.
        ecrire(chemin("deux.ifs"), DEUX);
        QVERIFY(ouvrirFichiers({chemin("deux.ifs")}));
    }

private slots:
    void initTestCase() {
        // Recent files of the tests' own, never the user's.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QDir::temp().filePath(QStringLiteral("quilvane-tst-document")));
    }
    void init() {
        dossier = std::make_unique<QTemporaryDir>();
        reponses.clear();
        questions.clear();
        // Each box records its text and takes the next queued answer.
        definirRapporteur([this](const std::string& texte, const std::string&, BoutonsMessage) {
            questions << QString::fromStdString(texte);
            if (reponses.empty()) return ReponseMessage::Ok;
            const ReponseMessage r = reponses.front();
            reponses.pop_front();
            return r;
        });
        definirChoixFichiers([this](ModeDialogue, const QString&) { return reponseDialogue; });
        fenetre = std::make_unique<TForm1>();
        // A no-op, so a quit path that calls it does nothing here; the cases read aQuitter
        // instead.
        fenetre->terminer = [](int) {};
        Form1 = fenetre.get();
        fenetre->traceur = std::make_unique<TraceurIFS>();
        panneau = std::make_unique<TfrmQuilvane>(contexteProgramme());
        frmQuilvane = panneau.get();
        panneau->MettreAJour();
        DocumentCourant::oublierRecents(false);
    }
    void cleanup() {
        // Hooks are emptied and globals cleared before the objects they point at are destroyed.
        definirDemandeNom({});
        frmQuilvane = nullptr;
        panneau.reset();
        Form1 = nullptr;
        fenetre.reset();
        definirChoixFichiers({});
        definirRapporteur({});
        dossier.reset();
    }
    // Every window a case made must have been destroyed by its cleanup.
    void cleanupTestCase() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void titresEtEtoile() {
        QCOMPARE(titre(), QStringLiteral("Quilvane"));
        ouvrirDeux();
        QCOMPARE(titre(), QStringLiteral("deux.ifs — Quilvane"));
        // An edit marks the document changed; undoing back to the state read clears the star and
        // redoing brings it back.
        editer(0.25);
        QCOMPARE(titre(), QStringLiteral("deux.ifs* — Quilvane"));
        historique().annuler();  // back to the file as read
        QCOMPARE(titre(), QStringLiteral("deux.ifs — Quilvane"));
        historique().retablir();
        QCOMPARE(titre(), QStringLiteral("deux.ifs* — Quilvane"));

        // Saving writes the file, clears the star and shows a note on the drawing window, with no
        // box at all.
        panneau->menu->enregistrer->trigger();
        QCOMPARE(titre(), QStringLiteral("deux.ifs — Quilvane"));
        QVERIFY(questions.isEmpty());
        auto* note = fenetre->findChild<QLabel*>(QStringLiteral("noteVue"));
        QVERIFY(note != nullptr && note->isVisibleTo(fenetre.get()));
        QCOMPARE(note->text(), QStringLiteral("Enregistré : deux.ifs (2 fractales)"));
        // The file: both entries, in order, the comment kept, the edit in.
        const LectureIFS l = lireIFS(lire(chemin("deux.ifs")).toStdString(), "deux.ifs");
        QCOMPARE(l.entrees.size(), std::size_t{2});
        QCOMPARE(l.entrees[0].nom, std::string("alpha"));
        QCOMPARE(l.entrees[0].commentaire, std::string("; the first"));
        QCOMPARE(l.entrees[0].transfos[0].e, 0.25);

        // Undo after a save moves away from the saved state, so the star returns.
        historique().annuler();  // now away from what was saved
        QCOMPARE(titre(), QStringLiteral("deux.ifs* — Quilvane"));
        // The saved file heads the recent list, as an absolute path.
        QCOMPARE(DocumentCourant::recents().value(0), QFileInfo(chemin("deux.ifs")).absoluteFilePath());
    }

    void sansDocumentRienNeChange() {
        // A handle drag of the panel's editor alone makes no document: the close box quits at once.
        historique().debutGlisser();
        // The drag moves e of the current entry's first map by 1, yet the title stays bare and
        // closing asks nothing.
        t().ifsCourant().transfos[0].e += 1;
        historique().finGlisser();
        QCOMPARE(titre(), QStringLiteral("Quilvane"));
        QVERIFY(fenetre->close());
        QVERIFY(fenetre->aQuitter);
        QVERIFY(questions.isEmpty());
    }

    // Once a document exists, every way out asks the save question alone.
    void questionAvantDeQuitter_data() {
        QTest::addColumn<int>("parcours");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<bool>("quitte");
        QTest::addColumn<bool>("ecrit");
        const char* const noms[] = {"boîte de fermeture, ", "panneau, ", "Quitter, "};
        // Three paths by three answers, nine rows; Ok stands for Enregistrer.
        for (int parcours = 0; parcours < 3; ++parcours) {
            const QString ou = QString::fromUtf8(noms[parcours]);
            QTest::newRow(qPrintable(ou + "Enregistrer")) << parcours << int(ReponseMessage::Ok) << true << true;
            QTest::newRow(qPrintable(ou + "Ne pas enregistrer"))
                << parcours << int(ReponseMessage::NePasEnregistrer) << true << false;
            QTest::newRow(qPrintable(ou + "Annuler")) << parcours << int(ReponseMessage::Annuler) << false << false;
        }
    }
    void questionAvantDeQuitter() {
        QFETCH(int, parcours);
        QFETCH(int, reponse);
        QFETCH(bool, quitte);
        QFETCH(bool, ecrit);
        panneau->show();
        ouvrirDeux();
        editer(0.5);
        // The one answer the save question gets.
        reponses.push_back(static_cast<ReponseMessage>(reponse));
        quitter(parcours);
        QCOMPARE(fenetre->aQuitter, quitte);
        // The drawing window's close ends the process through the render
        // loop, which these tests do not run: the panel's own paths close it.
        if (parcours != 0) QCOMPARE(panneau->isVisible(), !quitte);
        QCOMPARE(questions, QStringList{QStringLiteral("Enregistrer les modifications de « deux.ifs » ?")});
        // The file's bytes change only when the answer saved it.
        QCOMPARE(lire(chemin("deux.ifs")) != QByteArray(DEUX), ecrit);
        if (!quitte) QCOMPARE(titre(), QStringLiteral("deux.ifs* — Quilvane"));
        // Nothing left to save: no question at all.
        if (!quitte && reponse == int(ReponseMessage::Annuler)) {
            // Undoing the single edit leaves nothing to save, so the second quit asks nothing and
            // one question stays recorded.
            historique().annuler();
            quitter(parcours);
            QVERIFY(fenetre->aQuitter);
            QCOMPARE(questions.size(), 1);
        }
    }

    // Quitting while "Rendre une image…" renders: the render's question
    // first, then the save question as usual.
    void quitterPendantUnRendu_data() {
        QTest::addColumn<int>("reponse");
        QTest::newRow("Annuler") << int(ReponseMessage::Annuler);
        QTest::newRow("Abandonner le rendu") << int(ReponseMessage::Abandonner);
        QTest::newRow("Attendre la fin") << int(ReponseMessage::Ok);
    }
    void quitterPendantUnRendu() {
        QFETCH(int, reponse);
        panneau->show();
        ouvrirDeux();
        editer(0.5);
        panneau->menu->rendreImage->trigger();
        auto* rendu = panneau->findChild<DialogueRendu*>();
        QVERIFY(rendu != nullptr);
        rendu->largeur->setValue(64);
        rendu->hauteur->setValue(48);
        // Waited for: a small one. Otherwise a long one, still running when
        // it is cancelled.
        const bool attendre = reponse == int(ReponseMessage::Ok);
        // One point per pixel finishes quickly; a million keeps the render running past the
        // question.
        rendu->pointsParPixel->setValue(attendre ? 1 : 1000000);
        const QString image = chemin("rendu.png");
        rendu->fichier->setText(image);
        QVERIFY(rendu->lancer());
        // The first answer goes to the render's question, the second, Ne pas enregistrer, to the
        // save question.
        reponses = {static_cast<ReponseMessage>(reponse), ReponseMessage::NePasEnregistrer};
        quitter(2);
        // Abandoning goes on to the save question at once; Annuler stops at the first question,
        // and waiting asks the save question only once the picture is done.
        QCOMPARE(questions.size(), reponse == int(ReponseMessage::Abandonner) ? 2 : 1);
        QVERIFY2(questions[0].startsWith(QStringLiteral("Un rendu est en cours (rendu.png, ")) &&
                     questions[0].endsWith(QStringLiteral(" %).")),
                 qPrintable(questions[0]));
        if (attendre) {
            QVERIFY(!fenetre->aQuitter);
            // Once the picture is written, the save question, then the end.
            QTRY_VERIFY_WITH_TIMEOUT(fenetre->aQuitter, 60000);
            QCOMPARE(questions.size(), 2);
            QVERIFY(QFile::exists(image));
        } else if (reponse == int(ReponseMessage::Abandonner)) {
            QVERIFY(fenetre->aQuitter);
            QVERIFY(!rendu->enCours());
            // Only the document's file is there: no picture and no temporary file from the render
            // stopped.
            QCOMPARE(QDir(dossier->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"deux.ifs"});
        } else {
            QVERIFY(!fenetre->aQuitter);
            QVERIFY(rendu->enCours());
            // Stopped here, so no render outlives the case.
            rendu->arreter();
        }
        if (questions.size() == 2)
            QCOMPARE(questions[1], QStringLiteral("Enregistrer les modifications de « deux.ifs » ?"));
    }

    void unEnregistrementRateGardeTout() {
        // Ctrl+N: a document with no file; "Enregistrer" asks where, and the
        // folder given is not there.
        panneau->menu->nouvelleFractale->trigger();
        // A new fractal with no file is unsaved from the start.
        QCOMPARE(titre(), QStringLiteral("sans titre* — Quilvane"));
        reponseDialogue = {chemin("nulle-part/x.ifs")};
        // Ok to the save question leads to the file dialog, whose folder is missing; the second
        // box reports it.
        reponses = {ReponseMessage::Ok};
        // close returns false: the window stays, with the star and the new entry's name.
        QVERIFY(!fenetre->close());
        QVERIFY(!fenetre->aQuitter);
        QCOMPARE(questions.size(), 2);
        QVERIFY(questions[1].contains(QStringLiteral("dossier introuvable")));
        QCOMPARE(titre(), QStringLiteral("sans titre* — Quilvane"));
        QCOMPARE(t().fractales.nomCourant(), std::string("nouvelle 1"));
        // Cancelled dialog: the same.
        reponseDialogue = {};
        // An empty list cancels the dialog; the window still refuses to close.
        QVERIFY(!fenetre->close());
    }

    void unFichierChangeSurLeDisque() {
        ouvrirDeux();
        editer(0.75);
        const QByteArray ajout = "gamma {\n 0.5 0 0 0.5 0 0 1\n}\n";
        // Appending gamma changes the file behind the document.
        ecrire(chemin("deux.ifs"), ajout, QIODevice::Append);
        reponses = {ReponseMessage::Annuler};
        panneau->menu->enregistrer->trigger();
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].contains(QStringLiteral("modifié sur le disque")));
        // Annuler leaves the disk's bytes, the appended entry included, and the star.
        QCOMPARE(lire(chemin("deux.ifs")), QByteArray(DEUX) + ajout);
        QCOMPARE(titre(), QStringLiteral("deux.ifs* — Quilvane"));
        reponses = {ReponseMessage::Ok};  // "Écraser"
        panneau->menu->enregistrer->trigger();
        // Overwriting writes the document's two entries; gamma, only ever on disk, is gone.
        QCOMPARE(lireIFS(lire(chemin("deux.ifs")).toStdString(), "d").entrees.size(), std::size_t{2});
        QCOMPARE(titre(), QStringLiteral("deux.ifs — Quilvane"));
    }

    void renommer() {
        QString reponse;
        definirDemandeNom([&reponse](const QString&) { return std::optional<QString>(reponse); });
        // The built-in names include fern, and FERN is refused as already taken, so case does not
        // set names apart.
        reponse = QStringLiteral("FERN");
        panneau->menu->renommer->trigger();
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].startsWith(QStringLiteral("« fern » est déjà le nom")));
        // Refused: nothing changes, so there is still no document.
        QCOMPARE(titre(), QStringLiteral("Quilvane"));
        // Spaces around the name are trimmed.
        reponse = QStringLiteral("  mon cristal ");
        panneau->menu->renommer->trigger();
        QCOMPARE(t().fractales.nomCourant(), std::string("mon cristal"));
        QCOMPARE(panneau->findChild<QWidget*>(QStringLiteral("TxtNomFractale"))->property("text").toString(),
                 QStringLiteral("mon cristal"));
        // Renaming a built-in entry makes an unsaved document with no file.
        QCOMPARE(titre(), QStringLiteral("sans titre* — Quilvane"));
        // Undo brings back the entry's name, crystal, and a state with nothing to save.
        historique().annuler();
        QCOMPARE(t().fractales.nomCourant(), std::string("crystal"));
        QCOMPARE(titre(), QStringLiteral("sans titre — Quilvane"));
    }

    void fichiersRecents() {
        ouvrirDeux();
        ecrire(chemin("autre.ifs"), "autre {\n 0.5 0 0 0.5 0 0 1\n}\n");
        QVERIFY(ouvrirFichiers({chemin("autre.ifs")}));
        QFile::remove(chemin("deux.ifs"));
        QMenu* menu = panneau->menu->menuRecents;
        // The menu is filled when it is about to show, so the signal is sent by hand.
        emit menu->aboutToShow();
        const QList<QAction*> as = menu->actions();
        QVERIFY(as.size() >= 2);
        // Most recent first: autre.ifs, then deux.ifs, disabled since its file is gone.
        QVERIFY(as[0]->text().endsWith(QStringLiteral("autre.ifs")));
        QVERIFY(as[0]->isEnabled());
        QVERIFY(as[1]->text().contains(QStringLiteral("deux.ifs (introuvable)")));
        QVERIFY(!as[1]->isEnabled());
        // The remove action is second from the end; the action after it is not checked.
        QAction* retirer = as[as.size() - 2];
        QCOMPARE(retirer->text(), QStringLiteral("Retirer les fichiers introuvables"));
        retirer->trigger();
        QCOMPARE(DocumentCourant::recents(), QStringList{QFileInfo(chemin("autre.ifs")).absoluteFilePath()});
    }
};

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
