// The library window: the search as you type (case and accents aside),
// Enter showing the entry, rename, duplicate, delete with undo, a selection
// saved, and thumbnails arriving from the workers.

#include <memory>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "engine/TraceurIFS.h"
#include "fichiers/LecteurIFS.h"
#include "model/Rapport.h"
#include "model/Transfo3D.h"
#include "panel/CommandesFichier.h"
#include "panel/DocumentCourant.h"
#include "panel/EtapesEdition.h"
#include "panel/FenetreBibliotheque.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "panel/ModeleBibliotheque.h"
#include "panel/Renommage.h"
#include "panel/TfrmQuilvane.h"
#include "platform/ChampTexte.h"

// Each test runs on a fresh main form, engine and panel built in init and destroyed in cleanup, so
// library edits made by one test never reach the next.
class TestFenetreBibliotheque : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<TForm1> fenetre;
    std::unique_ptr<TfrmQuilvane> panneau;
    // Collects the text of every message the program tries to show; tests count it to see a
    // refusal.
    QStringList messages;
    // The library window, owned by the panel; cleanup nulls it before the panel is reset.
    FenetreBibliotheque* b = nullptr;

    TraceurIFS& t() { return *fenetre->traceur; }
    // Finds the panel's history child by type on each call.
    HistoriqueEdition& historique() { return *panneau->findChild<HistoriqueEdition*>(); }
    // Reads the Nom column of the rows the model shows now, so the result follows the current
    // search, not the whole library.
    QStringList nomsListes() const {
        QStringList r;
        for (int l = 0; l < b->modele->rowCount(); ++l)
            r << b->modele->data(b->modele->index(l, ModeleBibliotheque::Nom), Qt::DisplayRole).toString();
        return r;
    }
    // Library indices and model rows differ once the list is filtered or ordered, so the index
    // from chercher goes through ligne before the row is selected.
    void choisir(const char* nom) {
        const int i = t().fractales.chercher(nom);
        b->liste->selectRow(b->modele->ligne(i));
    }

private slots:
    void initTestCase() {
        // User-scope settings go to a temporary path, so the tests neither read nor write the
        // user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QDir::temp().filePath(QStringLiteral("quilvane-tst-bibliotheque")));
    }
    void init() {
        dossier = std::make_unique<QTemporaryDir>();
        messages.clear();
        // Message boxes are replaced by a recorder that answers Ok, so no dialog blocks a test and
        // every text lands in messages.
        definirRapporteur([this](const std::string& texte, const std::string&, BoutonsMessage) {
            messages << QString::fromStdString(texte);
            return ReponseMessage::Ok;
        });
        fenetre = std::make_unique<TForm1>();
        fenetre->terminer = [](int) {};
        // Form1 and frmQuilvane are globals that the code under test reaches, so they are set
        // before the panel is built and cleared before the objects are destroyed.
        Form1 = fenetre.get();
        fenetre->traceur = std::make_unique<TraceurIFS>();
        panneau = std::make_unique<TfrmQuilvane>(contexteProgramme());
        frmQuilvane = panneau.get();
        panneau->MettreAJour();
        // The library opens through its menu action, as for a user, and the window is then found
        // among the panel's children.
        panneau->menu->bibliotheque->trigger();
        b = panneau->findChild<FenetreBibliotheque*>();
        QVERIFY(b != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(b));
    }
    void cleanup() {
        // Name and file hooks set by a test are cleared so the next test starts with none.
        definirDemandeNom({});
        definirChoixFichiers({});
        b = nullptr;
        frmQuilvane = nullptr;
        panneau.reset();
        Form1 = nullptr;
        fenetre.reset();
        definirRapporteur({});
    }
    // Once every test has run, no window they opened may still be alive.
    void cleanupTestCase() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void chercherPuisEntree() {
        QCOMPARE(b->windowTitle(), QStringLiteral("Bibliothèque"));
        // The library starts with 14 entries.
        QCOMPARE(b->modele->rowCount(), 14);
        QTest::keyClicks(b->recherche, QStringLiteral("ÉR"));  // fern, serpinski… by key
        const QStringList attendus = nomsListes();
        // Each name left must contain "er" ignoring case, so the typed accented capital matched a
        // plain e.
        for (const QString& n : attendus) QVERIFY2(n.contains(QStringLiteral("er"), Qt::CaseInsensitive), qPrintable(n));
        QVERIFY(attendus.contains(QStringLiteral("fern")));
        QTest::keyClicks(b->recherche, QStringLiteral("n"));
        // With "n" added the search reads as "ern", and only fern still matches.
        QCOMPARE(nomsListes(), QStringList{QStringLiteral("fern")});
        QTest::keyClick(b->recherche, Qt::Key_Return);
        // Enter on the single row shown makes it the current entry, and the panel's name field
        // follows.
        QCOMPARE(t().fractales.nomCourant(), std::string("fern"));
        QCOMPARE(panneau->TxtNomFractale->text(), QStringLiteral("fern"));
        // Nothing matches: Enter does nothing.
        QTest::keyClicks(b->recherche, QStringLiteral("zzz"));
        QCOMPARE(b->modele->rowCount(), 0);
        QTest::keyClick(b->recherche, Qt::Key_Return);
        QCOMPARE(t().fractales.nomCourant(), std::string("fern"));
    }

    // 1024x768 at a scale of 2 is 512x384: the window, its frame and every
    // button fit in it, and it opens whole inside the screen.
    void tientDansUnPetitEcran() {
        const QSize minimum = b->minimumSizeHint();
        QVERIFY2(minimum.width() + 8 <= 512 && minimum.height() + 34 <= 384,
                 qPrintable(QStringLiteral("%1x%2").arg(minimum.width()).arg(minimum.height())));
        // frameGeometry includes the window frame, so the whole window, not only its content, must
        // lie inside the screen's available area.
        const QRect ecran = b->screen()->availableGeometry();
        QVERIFY2(ecran.contains(b->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                   .arg(b->frameGeometry().x())
                                                                   .arg(b->frameGeometry().y())
                                                                   .arg(b->frameGeometry().width())
                                                                   .arg(b->frameGeometry().height())));
    }

    // Renamed out of the search, an entry stays listed and selected until
    // the search changes; entries of space are marked.
    void renommeeDansUneRecherche() {
        QTest::keyClicks(b->recherche, QStringLiteral("koch"));
        QCOMPARE(nomsListes(), QStringList{QStringLiteral("koch")});
        choisir("koch");
        definirDemandeNom([](const QString&) { return std::optional<QString>(QStringLiteral("flocon")); });
        b->boutonRenommer->click();
        b->recharger();  // as the document's change does in the program
        // "flocon" no longer matches "koch", yet recharger keeps the renamed row listed and
        // selected while the search text is unchanged.
        QCOMPARE(nomsListes(), QStringList{QStringLiteral("flocon")});
        QCOMPARE(b->liste->selectionModel()->selectedRows().size(), 1);
        QVERIFY(b->boutonRenommer->isEnabled());
        b->recherche->clear();
        // Retyping the search applies the filter anew, and the renamed entry drops out.
        QTest::keyClicks(b->recherche, QStringLiteral("koch"));
        QCOMPARE(b->modele->rowCount(), 0);

        // A single 3D map halving along the diagonal with weight 1; partiesPlanes derives the
        // plane maps stored beside it.
        Transfo3D m;
        m.m[0] = m.m[4] = m.m[8] = 0.5;
        m.p = 1;
        auto ifs = std::make_unique<Transformations>(partiesPlanes({m}));
        ifs->transfos3D = {m};
        t().fractales.ajouter(std::move(ifs), "cube", 0, 0, 0, 0);
        // A separate model over the same library, so filtering it leaves the window's own model
        // untouched.
        ModeleBibliotheque modele;
        modele.recharger(&t().fractales);
        modele.filtrer(QStringLiteral("cube"));
        QCOMPARE(modele.rowCount(), 1);
        // For a 3D entry the Transformations column shows text marked "3D"; for fern it reads as
        // the number 4.
        const QString marque = modele.data(modele.index(0, ModeleBibliotheque::Transformations), Qt::DisplayRole).toString();
        QVERIFY2(marque.contains(QStringLiteral("3D")), qPrintable(marque));
        modele.filtrer(QStringLiteral("fern"));
        QCOMPARE(modele.data(modele.index(0, ModeleBibliotheque::Transformations), Qt::DisplayRole).toInt(), 4);
    }

    void renommerDupliquerSupprimerEtAnnuler() {
        // Rename through the same command as F2: a name taken is refused.
        choisir("koch");
        QString reponse = QStringLiteral("Fern");
        definirDemandeNom([&reponse](const QString&) { return std::optional<QString>(reponse); });
        b->boutonRenommer->click();
        // "Fern" differs from "fern" only in case and still counts as taken: one message, and no
        // rename.
        QCOMPARE(messages.size(), 1);
        reponse = QStringLiteral("flocon de koch");
        b->boutonRenommer->click();
        QTRY_VERIFY(nomsListes().contains(QStringLiteral("flocon de koch")));

        // Duplicate: after it, made current.
        choisir("fern");
        b->boutonDupliquer->click();
        // The copy is named "<name> copie", placed just after the original and made current.
        const int copie = t().fractales.chercher("fern copie");
        QCOMPARE(copie, t().fractales.chercher("fern") + 1);
        QCOMPARE(t().fractales.numFractale, copie);
        QTRY_COMPARE(b->modele->rowCount(), 15);

        // Delete the copy (current) and another one: one step.
        QItemSelection s;
        for (const char* nom : {"fern copie", "swirl"}) {
            const int l = b->modele->ligne(t().fractales.chercher(nom));
            // Each row is selected across every column, from 0 to NbColonnes - 1.
            s.select(b->modele->index(l, 0), b->modele->index(l, ModeleBibliotheque::NbColonnes - 1));
        }
        b->liste->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
        b->boutonSupprimer->click();
        // 15 entries minus the copy and swirl leave 13.
        QCOMPARE(t().fractales.nbFractales, 13);
        QCOMPARE(t().fractales.chercher("fern copie"), -1);
        QTRY_COMPARE(b->modele->rowCount(), 13);
        // One undo brings back both entries and makes the copy current again, so the count returns
        // to 15.
        historique().annuler();
        QVERIFY(t().fractales.chercher("swirl") >= 0);
        QCOMPARE(t().fractales.nomCourant(), std::string("fern copie"));
        QCOMPARE(t().fractales.nbFractales, 15);
        historique().retablir();  // both go again
        QCOMPARE(t().fractales.chercher("fern copie"), -1);
        QCOMPARE(t().fractales.chercher("swirl"), -1);
        QTRY_COMPARE(b->modele->rowCount(), 13);
        // All of them: refused, the library keeps one.
        b->liste->selectAll();
        b->boutonSupprimer->click();
        QCOMPARE(t().fractales.nbFractales, 13);
    }

    // Deleting, renaming and duplicating are steps of one library-wide
    // history: each Ctrl+Z takes back the latest step, the current entry's
    // map edits and the library's steps in the order they were made.
    void historiqueDeLaBibliotheque() {
        QAction* annuler = panneau->menu->annuler;
        QAction* retablir = panneau->menu->retablir;
        // Names are kept in order, so each undo is checked to put every entry back in its old
        // place.
        std::vector<std::string> depart = t().fractales.noms;
        auto supprimer = [this](const char* nom) {
            choisir(nom);
            b->boutonSupprimer->click();
            QVERIFY(t().fractales.chercher(nom) < 0);
        };
        // Three deletions, each of the entry shown next: three Ctrl+Z.
        choisir("koch");
        // koch is made the shown entry before the first deletion.
        b->afficherEntree();
        for (const char* nom : {"koch", "dragon", "fern"}) supprimer(nom);
        // 14 entries minus three deletions leave 11.
        QCOMPARE(t().fractales.nbFractales, 11);
        for (int k = 0; k < 3; ++k) annuler->trigger();
        QCOMPARE(t().fractales.noms, depart);
        // After the three undos no step is left, so the menu action is disabled.
        QVERIFY(!annuler->isEnabled());

        // A rename, a map edit, a duplicate, a deletion: undone in reverse,
        // redone in order.
        definirDemandeNom([](const QString&) { return std::optional<QString>(QStringLiteral("flocon")); });
        choisir("koch");
        b->boutonRenommer->click();
        b->afficherEntree();
        const std::vector<Transfo> avant = t().ifsCourant().transfos;
        // Records an edit on the current entry with its maps from before; the undo label names e
        // of map 0, and after redo that e reads 0.125.
        historique().pousser(new EtapeSaisie(t().fractales.identifiantCourant(), avant, 0, 4, 0.125));
        choisir("flocon");
        b->boutonDupliquer->click();
        QCOMPARE(t().fractales.nomCourant(), std::string("flocon copie"));
        supprimer("swirl");
        const std::vector<std::string> fin = t().fractales.noms;
        // The undo text names the latest step, here the deletion of swirl.
        QCOMPARE(annuler->text(), QStringLiteral("&Annuler la suppression de « swirl »"));
        annuler->trigger();  // swirl back
        QVERIFY(t().fractales.chercher("swirl") >= 0);
        annuler->trigger();  // the copy gone
        QCOMPARE(t().fractales.chercher("flocon copie"), -1);
        QCOMPARE(t().fractales.nomCourant(), std::string("flocon"));
        QCOMPARE(annuler->text(), QStringLiteral("&Annuler la saisie de e (transformation 0)"));
        annuler->trigger();  // the edit
        QVERIFY(memesBits(t().ifsCourant().transfos, avant));
        annuler->trigger();  // the name
        QCOMPARE(t().fractales.noms, depart);
        // Four redos replay the rename, the edit, the duplicate and the deletion in the order they
        // were made.
        for (int k = 0; k < 4; ++k) retablir->trigger();
        QCOMPARE(t().fractales.noms, fin);
        QCOMPARE(t().fractales.ifs[static_cast<std::size_t>(t().fractales.chercher("flocon"))]->transfos[0].e, 0.125);
        QVERIFY(!retablir->isEnabled());
    }

    // 50 deletions one after another, 50 Ctrl+Z: all back, in place.
    void cinquanteSuppressions() {
        // Appends 50 entries holding the current maps, bringing the library to 64.
        for (int k = 0; k < 50; ++k)
            t().fractales.ajouter(std::make_unique<Transformations>(t().ifsCourant().transfos),
                                  "copie " + std::to_string(k), 0, 1, 0, 1);
        // The window's model is reloaded so that the new entries have rows choisir can select.
        b->recharger();
        const std::vector<std::string> depart = t().fractales.noms;
        for (int k = 0; k < 50; ++k) {
            choisir(("copie " + std::to_string(k)).c_str());
            b->boutonSupprimer->click();
        }
        QCOMPARE(t().fractales.nbFractales, 14);
        for (int k = 0; k < 50; ++k) panneau->menu->annuler->trigger();
        // After 50 undos the names match depart in order, so every copy came back at its old
        // index.
        QCOMPARE(t().fractales.noms, depart);
        QTRY_COMPARE(b->modele->rowCount(), 64);
    }

    void enregistrerUneSelection() {
        const QString chemin = dossier->filePath(QStringLiteral("choix.ifs"));
        // The file dialog is replaced and always returns the temporary path.
        definirChoixFichiers([chemin](ModeDialogue, const QString&) { return QStringList{chemin}; });
        QItemSelection s;
        for (const char* nom : {"dragon", "fern"}) {
            const int l = b->modele->ligne(t().fractales.chercher(nom));
            s.select(b->modele->index(l, 0), b->modele->index(l, 0));
        }
        // Rows makes each column-0 index select its whole row.
        b->liste->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        b->boutonEnregistrer->click();
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The written file is read back with the program's own reader; entries come in library
        // order, dragon then fern.
        const LectureIFS l = lireIFS(f.readAll().toStdString(), "choix.ifs");
        QCOMPARE(l.entrees.size(), std::size_t{2});
        QCOMPARE(l.entrees[0].nom, std::string("dragon"));
        QCOMPARE(l.entrees[1].nom, std::string("fern"));
        // The document is not that file.
        QVERIFY(fichierCourant().isEmpty());
    }

    void lesVignettesArrivent() {
        // Thumbnails come from worker threads, so the test waits up to 20 seconds for the one
        // keyed to row 0.
        const std::uint64_t cle = b->modele->cleVignette(0);
        QTRY_VERIFY_WITH_TIMEOUT(b->modele->aVignette(cle), 20000);
        const QPixmap p = b->modele->data(b->modele->index(0, ModeleBibliotheque::Nom), Qt::DecorationRole).value<QPixmap>();
        QCOMPARE(p.size(), QSize(ModeleBibliotheque::LARGEUR_VIGNETTE, ModeleBibliotheque::HAUTEUR_VIGNETTE));
        // An edit changes the key: the picture is drawn again.
        t().fractales.ifs[0]->transfos[0].e += 0.5;
        // The key follows the maps, so changing e gives a new key and calls for a new picture.
        QVERIFY(b->modele->cleVignette(0) != cle);
    }
};

QTEST_MAIN(TestFenetreBibliotheque)
#include "tst_fenetrebibliotheque.moc"
