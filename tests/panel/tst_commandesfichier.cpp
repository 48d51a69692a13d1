// The "Fichier" commands through the menu's actions, the file dialogs
// answered by the test: opening, saving, failures that leave the old file
// alone, a dropped file, the list of shortcuts.

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "engine/TraceurIFS.h"
#include "fichiers/ChargementIFS.h"
#include "fichiers/LecteurIFS.h"
#include "model/Rapport.h"
#include "panel/CommandesFichier.h"
#include "panel/DocumentCourant.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Bouton.h"
#include "platform/ChampTexte.h"
#include "platform/ImagePng.h"
#include "platform/DisquePlein.h"

namespace {
// One message box the code under test raised, as caught by the reporter installed in init; the
// tests check its title, its text and its details.
struct Message {
    std::string texte;
    std::string titre;
    std::string details;  // what the box shows on demand
};

const char* const DEUX_ENTREES =
    "alpha {\n 0.5 0 0 0.5 0 0 0.5\n 0.5 0 0 0.5 1 0 0.5\n}\n"
    "casse {\n 0.5 0 0 0.5 0\n}\n"
    "beta {\n 0.5 0 0 0.5 0 0 0.3\n 0.5 0 0 0.5 0 1 0.3\n 0.5 0 0 0.5 1 1 0.4\n}\n";

// A file that cannot be opened reads back as an empty array rather than failing, so comparing a
// missing file against expected content just fails the comparison.
QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY inside this void helper returns from the helper only; the failure is still recorded by
// QtTest, but the calling test carries on.
void ecrire(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
}
}  // namespace

// Each test gets a fresh temporary folder, window and panel from init. The dialog and message
// hooks are replaced by recorders, so no real dialog or box ever opens.
class TestCommandesFichier : public QObject {
    Q_OBJECT

    std::vector<Message> messages;
    // The reporter and file chooser in place before init, put back by cleanup so the replacements
    // do not outlive the test.
    Rapporteur ancienRapporteur;
    ChoixFichiers ancienChoix;
    // The answer every file dialog returns. An empty list stands for a cancelled dialog.
    QStringList reponseDialogue;
    // The mode of each file dialog asked for, in order, so a test can tell whether saving asked
    // where to write.
    std::vector<ModeDialogue> dialogues;
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<TForm1> fenetre;
    std::unique_ptr<TfrmQuilvane> panneau;

    // Re-reads the window's traceur on each call, so it still works after enregistrerPuisRouvrir
    // replaces the traceur. It is valid only between init and cleanup.
    TraceurIFS& t() { return *fenetre->traceur; }
    QString chemin(const char* nom) const { return dossier->filePath(QString::fromUtf8(nom)); }
    // trigger() runs the action's slots as the menu would, without going through a menu click or a
    // key press.
    void declencher(QAction* a) { a->trigger(); }

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void ouvrir();
    void ouvrirAnnuleOuIllisible();
    void ouvrirUneImage();
    void enregistrerPuisRouvrir();
    void enregistrerLaFractaleSeule();
    void echecDEcritureLaisseLAncienFichier();
    void deposerUnFichier();
    void deposerQuaranteFichiers();
    void raccourcis();
};

// The hooks are installed before the window and panel are built, so any box or dialog raised while
// building them is recorded too.
void TestCommandesFichier::init() {
    messages.clear();
    dialogues.clear();
    reponseDialogue.clear();
    dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(dossier->isValid());
    // The reporter answers Ok whatever buttons are asked for. It takes the details at report time,
    // since a later box would replace them.
    ancienRapporteur = definirRapporteur(
        [this](const std::string& texte, const std::string& titre, BoutonsMessage) {
            messages.push_back({texte, titre, detailsDuMessage()});
            return ReponseMessage::Ok;
        });
    // The chooser ignores its second argument and hands back reponseDialogue unchanged, for any
    // mode.
    ancienChoix = definirChoixFichiers([this](ModeDialogue mode, const QString&) {
        dialogues.push_back(mode);
        return reponseDialogue;
    });
    fenetre = std::make_unique<TForm1>();
    // The window's terminer is replaced by a no-op, so whatever the window does through it has no
    // effect during the test.
    fenetre->terminer = [](int) {};
    // The globals point at the objects this test owns, and the traceur is in place before the
    // panel is built from the program context.
    Form1 = fenetre.get();
    fenetre->traceur = std::make_unique<TraceurIFS>();
    panneau = std::make_unique<TfrmQuilvane>(contexteProgramme());
    frmQuilvane = panneau.get();
    // Brings the panel's controls in line with the fresh traceur before any test touches them.
    panneau->MettreAJour();
}

// The globals are cleared before the objects they point to are destroyed, so they never dangle.
// The hooks are restored next, and the folder is removed last.
void TestCommandesFichier::cleanup() {
    frmQuilvane = nullptr;
    panneau.reset();
    Form1 = nullptr;
    fenetre.reset();
    definirChoixFichiers(ancienChoix);
    definirRapporteur(ancienRapporteur);
    dossier.reset();
}

// After every test, no top-level widget may remain, so every panel shown and every window built
// must have been destroyed.
void TestCommandesFichier::cleanupTestCase() {
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The button and traceur are put in the stopped state first, so the later checks show that opening
// restarts the points.
void TestCommandesFichier::ouvrir() {
    ecrire(chemin("deux.ifs"), DEUX_ENTREES);
    panneau->ButtonStopperPoints->setText(QStringLiteral("Tracer les points"));
    t().pointsActifs = false;
    reponseDialogue = {chemin("deux.ifs")};
    declencher(panneau->menu->ouvrir);

    QCOMPARE(dialogues, std::vector<ModeDialogue>{ModeDialogue::Ouvrir});
    // 14 built-ins plus alpha and beta. casse is skipped, and the first added entry sits at index
    // 14.
    QCOMPARE(t().fractales.nbFractales, 16);
    // The file's first entry is current, as ">" would make it.
    QCOMPARE(t().fractales.numFractale, 14);
    QCOMPARE(panneau->TxtNomFractale->text(), QStringLiteral("alpha"));
    QCOMPARE(panneau->ButtonStopperPoints->text(), QStringLiteral("Stopper les points"));
    QVERIFY(t().pointsActifs);
    QVERIFY(!t().fractales.fenetres[14].aCadrer());  // framed when shown
    QVERIFY(t().fractales.fenetres[15].aCadrer());   // not yet
    // One box for the file, naming the line and the entry.
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].titre, std::string("Ouverture de « deux.ifs »"));
    QVERIFY(messages[0].texte.find("deux.ifs, ligne 6, entrée « casse » : 5 nombres") !=
            std::string::npos);
    QCOMPARE(fichierCourant(), QFileInfo(chemin("deux.ifs")).absoluteFilePath());

    // Next moves from alpha at 14 to beta at 15, in file order.
    QTest::mouseClick(panneau->cmdFractaleSuivante, Qt::LeftButton);
    QCOMPARE(panneau->TxtNomFractale->text(), QStringLiteral("beta"));
}

// The cancelled dialog raises no box: the only message comes from the ouvrirFichiers call.
void TestCommandesFichier::ouvrirAnnuleOuIllisible() {
    declencher(panneau->menu->ouvrir);  // cancelled: an empty answer
    ecrire(chemin("vide.ifs"), "; nothing\n");
    // ouvrirFichiers returns false when neither file adds anything. The library stays at its 14
    // built-ins with entry 0 current.
    QVERIFY(!ouvrirFichiers({chemin("absent.ifs"), chemin("vide.ifs")}));
    QCOMPARE(t().fractales.nbFractales, 14);
    QCOMPARE(t().fractales.numFractale, 0);
    // One report for the one action.
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].titre, std::string("Ouverture de 2 fichiers"));
    QVERIFY(messages[0].texte.find("absent.ifs » : fichier introuvable.\n") != std::string::npos);
    QVERIFY(messages[0].texte.find("\nvide.ifs : aucune entrée lisible, rien n'est chargé") != std::string::npos);
}

// porte.png carries DEUX_ENTREES under CLE_IFS, while nue.png carries nothing. The bare one comes
// first in the answer, so one failing file does not stop the next from loading.
void TestCommandesFichier::ouvrirUneImage() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    QString erreur;
    QVERIFY(ecrirePng(image, chemin("porte.png"), {{CLE_IFS, QString::fromUtf8(DEUX_ENTREES)}},
                      erreur));
    QVERIFY(ecrirePng(image, chemin("nue.png"), {}, erreur));
    reponseDialogue = {chemin("nue.png"), chemin("porte.png")};
    declencher(panneau->menu->ouvrir);
    // Both outcomes share one box: the bare image's complaint and the casse line from the other.
    QCOMPARE(t().fractales.nbFractales, 16);
    QCOMPARE(panneau->TxtNomFractale->text(), QStringLiteral("alpha"));
    QCOMPARE(messages.size(), std::size_t{1});
    QVERIFY(messages[0].texte.find("nue.png » : cette image PNG ne porte aucune fractale") !=
            std::string::npos);
    QVERIFY(messages[0].texte.find("entrée « casse »") != std::string::npos);
    // "Enregistrer" never writes the library into a picture.
    QVERIFY(fichierCourant().isEmpty());
}

// A save with nothing changed reports and asks nothing. The first save after an edit asks where,
// and later saves reuse that file silently.
void TestCommandesFichier::enregistrerPuisRouvrir() {
    // Nothing made or changed: nothing to save, and no dialog for it.
    declencher(panneau->menu->enregistrer);
    QVERIFY(dialogues.empty());
    QCOMPARE(messages.size(), std::size_t{1});
    QVERIFY(messages[0].texte.find("Rien à enregistrer") != std::string::npos);
    messages.clear();

    // A built-in edited: Ctrl+S asks where, and writes that entry alone.
    t().fractales.ifs[3]->transfos[1].e = 0.125;
    reponseDialogue = {chemin("biblio.ifs")};
    declencher(panneau->menu->enregistrer);
    QCOMPARE(dialogues, std::vector<ModeDialogue>{ModeDialogue::Enregistrer});
    LectureIFS l = lireIFS(lire(chemin("biblio.ifs")).toStdString(), "biblio.ifs");
    QCOMPARE(l.entrees.size(), std::size_t{1});
    QVERIFY(l.messages.empty());
    QCOMPARE(l.entrees[0].nom, std::string("dragon"));

    // Another edit, then Ctrl+S again writes the same file without asking.
    t().fractales.ifs[3]->transfos[1].e = 0.25;
    declencher(panneau->menu->enregistrer);
    // Still one dialog: the second save wrote to biblio.ifs without asking, and raised no box on
    // success.
    QCOMPARE(dialogues.size(), std::size_t{1});
    l = lireIFS(lire(chemin("biblio.ifs")).toStdString(), "biblio.ifs");
    QCOMPARE(l.entrees[0].transfos[1].e, 0.25);
    QVERIFY(messages.empty());

    // A new session opening it gets dragon as edited, in place.
    fenetre->traceur.reset();
    fenetre->traceur = std::make_unique<TraceurIFS>();
    documentCourant()->document = Document{};
    QVERIFY(ouvrirFichiers({chemin("biblio.ifs")}));
    // Still 14, because dragon replaces the built-in of the same name rather than being added, and
    // it becomes current at index 3.
    QCOMPARE(t().fractales.nbFractales, 14);
    QCOMPARE(t().fractales.ifs[3]->transfos[1].e, 0.25);
    QCOMPARE(t().fractales.numFractale, 3);
    QCOMPARE(messages.size(), std::size_t{1});
    QVERIFY(messages[0].texte.find("« dragon » : remplace l'entrée du même nom") !=
            std::string::npos);
}

// One click moves from entry 0 to entry 1, named triangle. Saving it alone writes its window too,
// with xmin −10.
void TestCommandesFichier::enregistrerLaFractaleSeule() {
    QTest::mouseClick(panneau->cmdFractaleSuivante, Qt::LeftButton);
    reponseDialogue = {chemin("triangle.ifs")};
    declencher(panneau->menu->enregistrerFractaleSous);
    const LectureIFS l = lireIFS(lire(chemin("triangle.ifs")).toStdString(), "t.ifs");
    QCOMPARE(l.entrees.size(), std::size_t{1});
    QCOMPARE(l.entrees[0].nom, std::string("triangle"));
    QVERIFY(l.entrees[0].fenetreConnue);
    QCOMPARE(l.entrees[0].fenetre.xmin, -10.0);
    // The library's file is not this one.
    QVERIFY(fichierCourant() != QFileInfo(chemin("triangle.ifs")).absoluteFilePath());
}

void TestCommandesFichier::echecDEcritureLaisseLAncienFichier() {
    const QByteArray ancien = "; the old file\n";
    ecrire(chemin("ancien.ifs"), ancien);
    // Every built-in edited: more to write than the limit below lets through.
    for (auto& ifs : t().fractales.ifs) ifs->transfos[0].e += 0.5;

    // A file-size limit hit mid-write: writes past 1 kB fail (as root too).
    {
        // The braces end the limit's lifetime before the file is read back.
        LimiteTaille limite(1024);
        reponseDialogue = {chemin("ancien.ifs")};
        declencher(panneau->menu->enregistrerSous);
    }
    // After the failure, the old content is intact, no other file is left in the folder, and the
    // current file has not switched to the target.
    QCOMPARE(lire(chemin("ancien.ifs")), ancien);
    QCOMPARE(QDir(dossier->path()).entryList(QDir::Files), QStringList{"ancien.ifs"});
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].titre, std::string("Enregistrer"));
    QVERIFY(messages[0].texte.find("fichier trop grand pour la limite du système") != std::string::npos);
    QVERIFY(messages[0].texte.find("n'a pas changé") != std::string::npos);
    QVERIFY(fichierCourant() != QFileInfo(chemin("ancien.ifs")).absoluteFilePath());

    // A full disk.
    const QString plein = chemin("plein");
    QVERIFY(QDir().mkpath(plein));
    {
        // monte() false means the full disk cannot be set up, so this part is skipped with a
        // warning instead of failing.
        DisquePlein disque(plein);
        if (disque.monte()) {
            ecrire(plein + "/ancien.ifs", ancien);
            disque.remplir(1024);
            QVERIFY(!enregistrerBibliotheque(plein + "/ancien.ifs"));
            QVERIFY(messages.back().texte.find("écriture impossible (disque plein ?)") != std::string::npos);
            QCOMPARE(lire(plein + "/ancien.ifs"), ancien);
            // Hidden files are listed too, so anything left beside the old file besides
            // reserve.bin would show.
            QCOMPARE(QDir(plein).entryList(QDir::Files | QDir::Hidden),
                     (QStringList{"ancien.ifs", "reserve.bin"}));
            // Dropping this box keeps the message count the same whether or not the full-disk part
            // ran, so the indices 1 and 2 below hold either way.
            messages.pop_back();
        } else {
            qWarning("no right to mount a file system here: the full disk is not tried");
        }
    }
    QDir(plein).removeRecursively();

    // A folder that is not there.
    QVERIFY(!enregistrerBibliotheque(chemin("nulle-part/x.ifs")));
    // The Enregistrer sous failure from above plus this one.
    QCOMPARE(messages.size(), std::size_t{2});
    QVERIFY(messages[1].texte.find("dossier introuvable") != std::string::npos);

    // The document's file replaced by a FIFO: Ctrl+S answers at once (a
    // blocking read of it would wait for a writer for good), the FIFO stays.
    QVERIFY(enregistrerBibliotheque(chemin("tube.ifs")));
    QVERIFY(QFile::remove(chemin("tube.ifs")));
    QCOMPARE(mkfifo(QFile::encodeName(chemin("tube.ifs")).constData(), 0600), 0);
    // An edit is needed; otherwise Enregistrer would only report that there is nothing to save.
    t().fractales.ifs[0]->transfos[0].e += 0.25;
    declencher(panneau->menu->enregistrer);
    QCOMPARE(messages.size(), std::size_t{3});
    QVERIFY2(messages[2].texte.find("« " + chemin("tube.ifs").toStdString() + " » : ce n'est pas un fichier ordinaire") !=
                 std::string::npos,
             messages[2].texte.c_str());
    // The FIFO is neither overwritten nor replaced by a regular file, and the document stays
    // marked as changed.
    QVERIFY(QFileInfo(chemin("tube.ifs")).isFile() == false);
    QVERIFY(documentCourant()->modifie());
    QVERIFY(QFile::remove(chemin("tube.ifs")));

    // A read-only folder (root writes there all the same).
    if (geteuid() != 0) {
        // Read and execute keep the folder listable but forbid creating files in it. Write is
        // given back before reading, so cleanup can remove the folder.
        QFile::setPermissions(dossier->path(), QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY(!enregistrerBibliotheque(chemin("ancien.ifs")));
        QFile::setPermissions(dossier->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(lire(chemin("ancien.ifs")), ancien);
        QVERIFY(messages.back().texte.find("lecture seule") != std::string::npos);
    }
}

// A .txt drag is refused. An .ifs dragged over one child and dropped on another is accepted, so
// the panel takes drops whichever child is under the pointer.
void TestCommandesFichier::deposerUnFichier() {
    ecrire(chemin("depose.ifs"), DEUX_ENTREES);
    ecrire(chemin("texte.txt"), "rien");
    panneau->show();
    QVERIFY(QTest::qWaitForWindowExposed(panneau.get()));
    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile(chemin("texte.txt"))});
    const QPoint ici = panneau->cmdHein->mapTo(panneau.get(), QPoint(3, 3));
    QDragEnterEvent refuse(ici, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panneau.get(), &refuse);
    QVERIFY(!refuse.isAccepted());

    donnees.setUrls({QUrl::fromLocalFile(chemin("depose.ifs"))});
    QDragEnterEvent entree(ici, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panneau->cmdHein, &entree);
    QVERIFY(entree.isAccepted());
    QDropEvent depot(QPointF(ici), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panneau->TxtNomFractale, &depot);
    QVERIFY(depot.isAccepted());
    // Right after the drop the library is unchanged. QTRY_COMPARE lets the event loop run until
    // the deferred opening adds alpha and beta.
    QCOMPARE(t().fractales.nbFractales, 14);  // opened once the drop is over
    QTRY_COMPARE(t().fractales.nbFractales, 16);
    QCOMPARE(panneau->TxtNomFractale->text(), QStringLiteral("alpha"));
    panneau->hide();
}

// Forty files dropped at once, offered as a copy or a move: taken as a
// copy (a move would have the file manager delete them), and all their
// messages in one report.
void TestCommandesFichier::deposerQuaranteFichiers() {
    // Each file holds a broken "e<i>" entry with five numbers and a good "ok<i>" entry, so the
    // drop adds 40 entries and raises 40 "entrée ignorée" messages.
    QList<QUrl> urls;
    for (int i = 0; i < 40; ++i) {
        const QString nom = QStringLiteral("f%1.ifs").arg(i);
        ecrire(dossier->filePath(nom), QByteArray("e") + QByteArray::number(i) + " {\n 0.5 0 0 0.5 0\n}\n" +
                                           "ok" + QByteArray::number(i) + " {\n 0.5 0 0 0.5 0 0 1\n}\n");
        urls << QUrl::fromLocalFile(dossier->filePath(nom));
    }
    panneau->show();
    QVERIFY(QTest::qWaitForWindowExposed(panneau.get()));
    QMimeData donnees;
    donnees.setUrls(urls);
    const QPoint ici = panneau->cmdHein->mapTo(panneau.get(), QPoint(3, 3));
    // Both copy and move are offered; the panel must pick copy, both on entering and on dropping.
    const Qt::DropActions offertes = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent entree(ici, offertes, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panneau->cmdHein, &entree);
    QVERIFY(entree.isAccepted());
    QCOMPARE(entree.dropAction(), Qt::CopyAction);
    QDropEvent depot(QPointF(ici), offertes, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panneau->cmdHein, &depot);
    QVERIFY(depot.isAccepted());
    QCOMPARE(depot.dropAction(), Qt::CopyAction);
    QTRY_COMPARE(t().fractales.nbFractales, 14 + 40);
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].titre, std::string("Ouverture de 40 fichiers"));
    // The first few in the text, every one behind the details.
    const QString texte = QString::fromStdString(messages[0].texte);
    // The text shows LIGNES_RESUME of the 40 messages and a count of the rest, while the details
    // list all 40.
    QCOMPARE(texte.count(QStringLiteral("entrée ignorée")), int(LIGNES_RESUME));
    QVERIFY2(texte.contains(QStringLiteral("… et 28 autres messages")), qPrintable(texte));
    QCOMPARE(QString::fromStdString(messages[0].details).count(QStringLiteral("entrée ignorée")), 40);

    // Offered as a move only: refused, the file left alone.
    QMimeData seul;
    seul.setUrls({urls.front()});
    QDragEnterEvent deplacement(ici, Qt::MoveAction, &seul, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panneau->cmdHein, &deplacement);
    QVERIFY(!deplacement.isAccepted());
    panneau->hide();
}

// Each expected shortcut line is checked separately, and QVERIFY2 prints the one that is missing.
void TestCommandesFichier::raccourcis() {
    declencher(panneau->menu->raccourcis);
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].titre, std::string("Raccourcis clavier"));
    const QString texte = QString::fromStdString(messages[0].texte);
    for (const char* ligne : {"Ctrl+O : Ouvrir…", "Ctrl+S : Enregistrer",
                              "Ctrl+Shift+S : Enregistrer sous…", "Ctrl+Q : Quitter",
                              "Ctrl+Shift+Z ou Ctrl+Y : Rétablir", "Ctrl+E : Exporter l'image…",
                              "Flèches : déplacer la vue"})
        QVERIFY2(texte.contains(QString::fromUtf8(ligne)), ligne);
}

// QTEST_MAIN builds the application and runs each private slot in turn, with init before it and
// cleanup after it.
QTEST_MAIN(TestCommandesFichier)
#include "tst_commandesfichier.moc"
