// The mutations window: the grid fills in; a click takes a variation (one
// undo step), a double-click keeps one as a new entry (one undo step);
// maps that cannot be mutated say why.

#include <memory>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/ContexteProgramme.h"
#include "analyse/Contraction.h"
#include "app/TForm1.h"
#include "engine/TraceurIFS.h"
#include "model/Rapport.h"
#include "panel/EtapesEdition.h"
#include "panel/FenetreMutations.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"

// Each test opens the mutations window through its menu action on a fresh form and panel; cleanup
// clears the globals before destroying the objects.
class TestFenetreMutations : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> fenetre;
    std::unique_ptr<TfrmQuilvane> panneau;
    FenetreMutations* m = nullptr;

    TraceurIFS& t() { return *fenetre->traceur; }
    HistoriqueEdition& historique() { return *panneau->findChild<HistoriqueEdition*>(); }
    // Copy of the current entry's maps, compared bit for bit before and after each step.
    std::vector<Transfo> courantes() { return t().fractales.courante().transfos; }

private slots:
    void init() {
        // Every message is answered Ok, so no dialog blocks a test.
        definirRapporteur([](const std::string&, const std::string&, BoutonsMessage) { return ReponseMessage::Ok; });
        fenetre = std::make_unique<TForm1>();
        fenetre->terminer = [](int) {};
        Form1 = fenetre.get();
        fenetre->traceur = std::make_unique<TraceurIFS>();
        panneau = std::make_unique<TfrmQuilvane>(contexteProgramme());
        frmQuilvane = panneau.get();
        panneau->MettreAJour();
        panneau->menu->mutations->trigger();
        m = panneau->findChild<FenetreMutations*>();
        QVERIFY(m != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(m));
    }
    void cleanup() {
        m = nullptr;
        frmQuilvane = nullptr;
        panneau.reset();
        Form1 = nullptr;
        fenetre.reset();
        definirRapporteur({});
    }
    void cleanupTestCase() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void clicPuisAnnuler() {
        // The variations are computed in the background, so the test waits up to 120 seconds for
        // all 9 cells.
        QTRY_COMPARE_WITH_TIMEOUT(m->casesPretes(), 9, 120000);
        const std::vector<Transfo> avant = courantes();
        QTest::mouseClick(m->cases[0], Qt::LeftButton);
        QTRY_VERIFY(!memesBits(courantes(), avant));
        // The variation taken still contracts: its largest factor stays below 1.
        QVERIFY(facteurMax(courantes()) < 1.0);
        historique().annuler();
        QVERIFY(memesBits(courantes(), avant));
    }

    void doubleClicGarde() {
        QTRY_COMPARE_WITH_TIMEOUT(m->casesPretes(), 9, 120000);
        const int n = t().fractales.nbFractales;
        const std::string nom = t().fractales.nomCourant();
        const std::vector<Transfo> avant = courantes();
        // A double-click adds one entry named "<name> mutée" and makes it current; one undo
        // removes it and restores the entry and maps from before.
        QTest::mouseDClick(m->cases[2], Qt::LeftButton);
        QTRY_COMPARE(t().fractales.nbFractales, n + 1);
        QCOMPARE(t().fractales.nomCourant(), nom + " mutée");
        historique().annuler();
        QCOMPARE(t().fractales.nbFractales, n);
        QCOMPARE(t().fractales.nomCourant(), nom);
        QVERIFY(memesBits(courantes(), avant));
    }

    void sansVariation() {
        // A single map scaling by 1.5 does not contract, so the window explains why and disables
        // the button that asks for more.
        appliquerTransfos(t(), t().fractales.identifiantCourant(), {{1.5, 0, 0, 1.5, 0, 0, 1}});
        QTRY_VERIFY(m->message->text().contains(QStringLiteral("ne se contractent pas")));
        QVERIFY(!m->boutonEncore->isEnabled());
    }
};

QTEST_MAIN(TestFenetreMutations)
#include "tst_fenetremutations.moc"
