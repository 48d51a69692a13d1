// The progress window of long tracings, driven by a fake run that calls
// avancer in a loop as the engine does.

#include <chrono>

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "platform/FenetreProgression.h"

using Horloge = std::chrono::steady_clock;

// Runs a fake engine loop against a real FenetreProgression and cancels it from a timer.
class TstFenetreProgression : public QObject {
    Q_OBJECT

    struct Vu {
        QString titre, etiquette, bouton;
        bool modale = false;
        bool trouve = false;
    };

    // A run of at most duree that stops when avancer says so; returns how
    // long it lasted.
    static Horloge::duration courir(FenetreProgression& p, std::chrono::milliseconds duree,
                                    double total, bool& arrete) {
        // fait counts 1, 2, 3… with depth 7. arrete turns true the first time avancer returns
        // false.
        const auto debut = Horloge::now();
        arrete = false;
        double fait = 0;
        while (Horloge::now() - debut < duree) {
            fait += 1;
            // avancer returning false is the only way out before the time is up.
            if (!p.avancer(fait, total, 7)) {
                arrete = true;
                break;
            }
        }
        return Horloge::now() - debut;
    }

    // Presses "Annuler" once the window is up, after reading it.
    static void annulerBientot(Vu& vu, int apres) {
        // The button is clicked after the window is read, so the run stops inside avancer.
        QTimer::singleShot(apres, [&vu] {
            auto* f = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (f == nullptr) return;
            vu.trouve = true;
            vu.titre = f->windowTitle();
            vu.modale = f->isModal();
            if (auto* l = f->findChild<QLabel*>()) vu.etiquette = l->text();
            auto* b = f->findChild<QPushButton*>();
            vu.bouton = b->text();
            b->click();
        });
    }

private slots:
    // A 150 ms run must end with no window ever created and no top-level widget left.
    void courteCourseSansFenetre() {
        FenetreProgression p;
        p.commencer();
        bool arrete = false;
        courir(p, std::chrono::milliseconds(150), 100, arrete);
        QVERIFY(!arrete);
        QVERIFY(p.fenetre() == nullptr);
        p.terminer();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void annulerArreteLaCourse_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("etiquette");
        // A total of 1e12 is shown with spaces grouping the thousands. A total of 0 shows the
        // depth instead.
        QTest::newRow("total connu") << 1e12 << "polygones tracés sur 1 000 000 000 000";
        QTest::newRow("total inconnu") << 0.0 << "polygones tracés, profondeur 7";
    }

    void annulerArreteLaCourse() {
        QFETCH(double, total);
        QFETCH(QString, etiquette);
        FenetreProgression p;
        p.commencer();
        Vu vu;
        // Cancels at 800 ms within a run of up to 20 s; vu.trouve then shows that the window was
        // up by then.
        annulerBientot(vu, 800);
        bool arrete = false;
        courir(p, std::chrono::seconds(20), total, arrete);
        QVERIFY(vu.trouve);
        QVERIFY(arrete);
        QCOMPARE(vu.titre, QString("Tracé des contours"));
        QCOMPARE(vu.bouton, QString("Annuler"));
        QVERIFY(vu.modale);
        QVERIFY2(vu.etiquette.contains(etiquette), qPrintable(vu.etiquette));
        // Once cancelled, the run stays cancelled until the next one.
        QVERIFY(!p.avancer(1, total, 1));
        p.terminer();
        QVERIFY(p.fenetre() == nullptr);

        // commencer clears the cancellation, so the first avancer of the new run goes on.
        p.commencer();
        QVERIFY(p.avancer(1, total, 1));
        p.terminer();
    }

    // Waits for the windows to be deleted, which may happen after their tests end.
    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

QTEST_MAIN(TstFenetreProgression)
#include "tst_fenetreprogression.moc"
