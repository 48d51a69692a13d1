// The render loop of the drawing window, driven by its two halves or run
// whole from the first paint, on the offscreen platform.

#include <QtTest>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "model/Rapport.h"
#include "panel/TfrmQuilvane.h"

namespace {
constexpr std::uint32_t TEMOIN = 0x00123456u;  // a pixel only the test writes
}

class TstBoucle : public QObject {
    Q_OBJECT

    QList<int> statuts_;             // what terminer received
    QStringList messages_;           // what the core reported

    TForm1* creer(bool premierPaintTraite) {
        Form1 = new TForm1;
        Form1->terminer = [this](int s) { statuts_ << s; };
        if (premierPaintTraite) Form1->premierPaint = false;
        return Form1;
    }

    // Stops the chaos game so that only the test writes pixels.
    static void figer(TForm1& f) {
        f.traceur->pointsActifs = false;
        f.traceur->aEffacer = false;
    }

    static void redimensionner(TForm1& f, int l, int h) {
        f.setWindowState(Qt::WindowNoState);
        f.resize(l, h);
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        statuts_.clear();
        messages_.clear();
        definirRapporteur([this](const std::string& texte, const std::string&, BoutonsMessage) {
            messages_ << QString::fromStdString(texte);
            return ReponseMessage::Ok;
        });
        frmQuilvane = new TfrmQuilvane(contexteProgramme());
    }

    void cleanup() {
        delete Form1;
        Form1 = nullptr;
        delete frmQuilvane;
        frmQuilvane = nullptr;
        definirRapporteur({});
    }

    void demarrerPrepareToutAvantLaPremiereEtape() {
        TForm1& f = *creer(true);
        f.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!frmQuilvane->isVisible());
        f.demarrerBoucle();
        QVERIFY(f.windowState() & Qt::WindowMaximized);
        QCOMPARE(f.frameGeometry().size(), f.screen()->availableGeometry().size());
        QCOMPARE(f.bitmap->largeur(), f.ClientWidth());
        QCOMPARE(f.bitmap->hauteur(), f.ClientHeight());
        QCOMPARE(f.ecran.largeur, f.ClientWidth());
        QCOMPARE(f.ecran.hauteur, f.ClientHeight());
        QCOMPARE(f.ecran.lignes[0], f.bitmap->ligne(0));
        QCOMPARE(f.bitmap->ligne(f.ClientHeight() - 1)[f.ClientWidth() - 1] & 0xFFFFFFu, 0u);
        QVERIFY(f.traceur != nullptr);
        QCOMPARE(f.traceur->progression, static_cast<Progression*>(&f.progression));
        QVERIFY(frmQuilvane->isVisible());
        QVERIFY(!f.aRedimensionner);

        f.iterationBoucle();
        QVERIFY(!f.traceur->aEffacer);
        QVERIFY(messages_.isEmpty());
    }

    // Resizes before the first iteration, the maximizing one included,
    // are already in the surface.
    void redimensionnementsAvantLaBoucleSansReconstruction() {
        TForm1& f = *creer(true);
        f.Show();
        redimensionner(f, 300, 200);
        QVERIFY(f.aRedimensionner);
        f.demarrerBoucle();
        QVERIFY(!f.aRedimensionner);
        figer(f);
        f.bitmap->ligne(0)[0] = TEMOIN;
        f.iterationBoucle();
        QCOMPARE(f.bitmap->ligne(0)[0], TEMOIN);
    }

    void plusieursRedimensionnementsUneReconstruction() {
        TForm1& f = *creer(true);
        f.Show();
        f.demarrerBoucle();
        figer(f);
        f.bitmap->ligne(0)[0] = TEMOIN;
        redimensionner(f, 300, 200);
        redimensionner(f, 320, 240);
        redimensionner(f, 410, 250);
        f.iterationBoucle();
        QCOMPARE(f.bitmap->largeur(), 410);
        QCOMPARE(f.bitmap->hauteur(), 250);
        QCOMPARE(f.ecran.largeur, 410);
        QCOMPARE(f.ecran.hauteur, 250);
        QCOMPARE(f.ecran.lignes[249], f.bitmap->ligne(249));
        QCOMPARE(f.bitmap->ligne(0)[0] & 0xFFFFFFu, 0u);  // a new black surface
        QVERIFY(!f.traceur->aEffacer);                    // and no clear request

        // Rebuilt once: the next iteration keeps what is drawn.
        f.bitmap->ligne(0)[0] = TEMOIN;
        f.iterationBoucle();
        QCOMPARE(f.bitmap->ligne(0)[0], TEMOIN);

        // The chaos game goes on over the new surface.
        f.traceur->pointsActifs = true;
        f.iterationBoucle();
        int blancs = 0;
        for (int y = 0; y < f.ecran.hauteur; ++y)
            for (int x = 0; x < f.ecran.largeur; ++x) blancs += f.ecran.lignes[y][x] == 0xFFFFFFFFu;
        QVERIFY(blancs > 0);
    }

    // The first paint starts the loop once the event loop is back; closing
    // the window ends it with status 0; later paints start nothing.
    void premierPaintLanceLaBoucleFermerLaTermine() {
        TForm1& f = *creer(false);
        int etapes = 0;
        QTimer compteur;
        connect(&compteur, &QTimer::timeout, [&] { etapes += f.traceur != nullptr; });
        compteur.start(10);
        QTimer::singleShot(400, &f, [&f] { f.Close(); });
        f.Show();
        QTRY_COMPARE_WITH_TIMEOUT(statuts_, QList<int>{0}, 10000);
        QVERIFY(!f.premierPaint);
        QVERIFY(f.aQuitter);
        QVERIFY(f.traceur != nullptr);
        QVERIFY(etapes > 0);  // the loop processed events while it ran
        QVERIFY(frmQuilvane->isVisible());

        f.repaint();
        f.update();
        QTest::qWait(100);
        QCOMPARE(statuts_, QList<int>{0});
    }

    // A window with no client area: the view's check speaks at every step,
    // nothing is plotted and nothing breaks.
    void surfaceVide() {
        TForm1& f = *creer(true);
        f.Show();
        f.demarrerBoucle();
        f.setWindowState(Qt::WindowNoState);
        f.setMinimumSize(0, 0);
        f.resize(0, 0);
        QCoreApplication::processEvents();
        messages_.clear();
        f.iterationBoucle();
        f.iterationBoucle();
        if (f.ClientWidth() > 0 && f.ClientHeight() > 0) QSKIP("the platform keeps a client area");
        QCOMPARE(f.ecran.lignes.size(), std::size_t(0));
        QCOMPARE(messages_, QStringList(2, "(xmin>=xmax || ymin>=ymax)"));
    }

    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

QTEST_MAIN(TstBoucle)
#include "tst_boucle.moc"
