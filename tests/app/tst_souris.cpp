// The drawing window's mouse gestures, with real mouse events on the
// widget: defining the contour, dragging its vertices, dragging handles.

#include <QtTest>

#include "app/FenetresDeTest.h"
#include "app/TForm1.h"
#include "model/Rapport.h"
#include "panel/TfrmQuilvane.h"

// Registers Qt::MouseButton as a metatype so the data functions can carry a button in a column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(Qt::MouseButton)

class TstSouris : public QObject, FenetresDeTest {
    Q_OBJECT


    PointPlan monde(int X, int Y) const { return t_->zoom.versMonde(PointPlan(X, Y)); }
    // Converts a world point to whole pixels by truncating toward zero, so 120.7 becomes 120. The
    // tests aim clicks at handles through this and also compare handle positions through it, so
    // both sides round the same way.
    QPoint ecran(const PointPlan& p) const {
        const PointPlan s = t_->zoom.versEcran(p);
        return QPoint(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    // Sends a press and a release at p with no modifiers, so a grab starts and ends within one
    // call.
    void cliquer(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(f_, b, {}, p); }

    // Starts a fresh contour in definition mode from screen points. Each point goes through monde
    // so that tests can compare coordinates exactly. reserver(1) runs before each write so the
    // slot at nbPoints is available. An empty list leaves zero vertices with the mode on, ready
    // for clicks.
    void definirContour(std::initializer_list<QPoint> sommets) {
        t_->modeDefinition = true;
        t_->contour.nbPoints = 0;
        for (QPoint p : sommets) {
            t_->contour.reserver(1);
            t_->contour.points[t_->contour.nbPoints++] = monde(p.x(), p.y());
        }
    }

    // Clears every redraw request and pointsActifs, so a later check sees only what the gesture
    // under test raised.
    void effacerDemandes() {
        t_->aEffacer = t_->aTracerContour0 = t_->aTracerContours = t_->aTracerPoignees = false;
        t_->pointsActifs = false;
    }

private slots:
    // Returns early when opening the windows already failed, so the flags are cleared only on a
    // working window set.
    void init() {
        ouvrirFenetres(true);
        if (QTest::currentTestFailed()) return;
        effacerDemandes();
    }

    void cleanup() { fermerFenetres(); }

    // One row per button: clicks should add and close the contour the same way whichever button is
    // used.
    void clicsFermentUnTriangle_data() {
        QTest::addColumn<Qt::MouseButton>("bouton");
        QTest::newRow("gauche") << Qt::LeftButton;
        QTest::newRow("droit") << Qt::RightButton;
        QTest::newRow("milieu") << Qt::MiddleButton;
    }

    // "définir contours", three clicks, then one near the first vertex.
    void clicsFermentUnTriangle() {
        QFETCH(Qt::MouseButton, bouton);
        definirContour({});
        const QList<QPoint> clics{{100, 100}, {300, 120}, {200, 300}};
        for (QPoint p : clics) {
            // Reset before each click, so the check after it proves that this click asked for the
            // redraw.
            t_->aTracerContour0 = false;
            cliquer(p, bouton);
            QVERIFY(t_->aTracerContour0);
            QVERIFY(!t_->aEffacer);  // an added vertex is drawn over the picture
        }
        QCOMPARE(t_->contour.nbPoints, 3);
        for (int i = 0; i < 3; ++i) {
            // The expected vertex goes through the same monde conversion as the click, so exact
            // equality holds.
            QCOMPARE(t_->contour.points[i].x, monde(clics[i].x(), clics[i].y()).x);
            QCOMPARE(t_->contour.points[i].y, monde(clics[i].x(), clics[i].y()).y);
        }
        QVERIFY(frmQuilvane->isVisible());  // every release shows the panel

        // Set to a nonzero value so the check below can show that closing the contour resets it.
        t_->precision = 9;
        // (103, 97) is 3 pixels off vertex 0 at (100, 100) on each axis. It counts as a hit on
        // vertex 0: no point is added, definition mode ends, the whole contour set is redrawn over
        // a cleared picture and no grab is left.
        cliquer(QPoint(103, 97), bouton);
        QCOMPARE(t_->contour.nbPoints, 3);
        QVERIFY(!t_->modeDefinition);
        QCOMPARE(t_->precision, 0);
        QVERIFY(t_->aTracerContours);
        QVERIFY(t_->aEffacer);
        QCOMPARE(t_->sommetSaisi, -1);

        // Closed: clicks no longer touch the contour.
        cliquer(QPoint(500, 500), bouton);
        QCOMPARE(t_->contour.nbPoints, 3);
        QVERIFY(messages_.isEmpty());
    }

    // With two vertices in reach the first in list order wins.
    void premierSommetAtteintGagne() {
        // The click at (301, 299) is 1 pixel off vertex 2 and 3 off vertex 3 on each axis. A click
        // on any vertex other than 0 adds nothing and does not close the contour.
        definirContour({{100, 100}, {103, 103}, {300, 300}, {304, 296}});
        cliquer(QPoint(301, 299));
        QCOMPARE(t_->sommetSaisi, -1);  // released at once
        QVERIFY(t_->modeDefinition);
        QCOMPARE(t_->contour.nbPoints, 4);

        // (302, 300) is within reach of both vertex 2 and vertex 3, and the press grabs 2, the
        // earlier one in the list.
        QTest::mousePress(f_, Qt::LeftButton, {}, QPoint(302, 300));
        QCOMPARE(t_->sommetSaisi, 2);
        QTest::mouseRelease(f_, Qt::LeftButton, {}, QPoint(302, 300));

        // Vertex 1 at (103, 103) is also within reach, but vertex 0 comes first in the list, so
        // the contour closes.
        cliquer(QPoint(102, 102));
        QVERIFY(!t_->modeDefinition);  // vertex 0 hit: closed
        QCOMPARE(t_->contour.nbPoints, 4);
    }

    // A drag with the middle button pans the view instead (its clicks stay
    // clicks, above).
    void glisserDeplaceLeSommet_data() {
        QTest::addColumn<Qt::MouseButton>("bouton");
        QTest::newRow("gauche") << Qt::LeftButton;
        QTest::newRow("droit") << Qt::RightButton;
    }

    void glisserDeplaceLeSommet() {
        QFETCH(Qt::MouseButton, bouton);
        definirContour({{100, 100}, {300, 120}, {200, 300}});
        const PointPlan avant0 = t_->contour.points[0], avant2 = t_->contour.points[2];
        // (298, 123) is 2 and 3 pixels off vertex 1 at (300, 120). The press only grabs the
        // vertex: nothing is added and nothing is drawn yet.
        QTest::mousePress(f_, bouton, {}, QPoint(298, 123));
        QCOMPARE(t_->sommetSaisi, 1);
        QCOMPARE(t_->contour.nbPoints, 3);
        QVERIFY(!t_->aTracerContour0);

        // The grabbed vertex jumps to the cursor's world position, and the other vertices keep
        // their coordinates.
        QTest::mouseMove(f_, QPoint(350, 160));
        QCOMPARE(t_->contour.points[1].x, monde(350, 160).x);
        QCOMPARE(t_->contour.points[1].y, monde(350, 160).y);
        QVERIFY(t_->aTracerContour0);
        QVERIFY(t_->pointsActifs);
        QVERIFY(t_->aEffacer);
        QCOMPARE(t_->contour.points[0].x, avant0.x);
        QCOMPARE(t_->contour.points[2].y, avant2.y);

        // Release ends the grab and shows the panel, but a drag never closes the contour, so
        // definition mode stays on.
        QTest::mouseRelease(f_, bouton, {}, QPoint(350, 160));
        QCOMPARE(t_->sommetSaisi, -1);
        QVERIFY(frmQuilvane->isVisible());
        QVERIFY(t_->modeDefinition);

        // Released: moving no longer drags.
        QTest::mouseMove(f_, QPoint(400, 400));
        QCOMPARE(t_->contour.points[1].x, monde(350, 160).x);
    }

    // The press on vertex 0 closes the contour at once. The following drag therefore finds no
    // grab, and vertex 0 keeps its place.
    void sommetZeroNeSeGlissePas() {
        definirContour({{100, 100}, {300, 120}, {200, 300}});
        const PointPlan avant = t_->contour.points[0];
        QTest::mousePress(f_, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!t_->modeDefinition);
        QTest::mouseMove(f_, QPoint(150, 180));
        QTest::mouseRelease(f_, Qt::LeftButton, {}, QPoint(150, 180));
        QCOMPARE(t_->contour.points[0].x, avant.x);
        QCOMPARE(t_->contour.points[0].y, avant.y);
    }

    void rienDeSaisiRienNeBouge() {
        // Handles of map 0 are shown. The press at (790, 590) hits none of them, and the checks
        // then confirm the drag leaves handles, map and flags untouched.
        t_->editerTransfo(0);
        effacerDemandes();
        const std::array<PointPlan, 3> poignees = t_->poignees.sommets;
        const Transfo carte = t_->ifsCourant().transfos[0];
        QTest::mousePress(f_, Qt::LeftButton, {}, QPoint(790, 590));
        QCOMPARE(t_->sommetSaisi, -1);
        QTest::mouseMove(f_, QPoint(700, 500));
        QTest::mouseRelease(f_, Qt::LeftButton, {}, QPoint(700, 500));
        for (int i = 0; i < 3; ++i) QCOMPARE(t_->poignees.sommets[i].x, poignees[i].x);
        QCOMPARE(t_->ifsCourant().transfos[0].a, carte.a);
        QVERIFY(!t_->aEffacer && !t_->aTracerPoignees && !t_->pointsActifs);
    }

    // Both modes on: the contour takes the click, the handles stay.
    void definitionAvantEdition() {
        // h1 is taken from the handle before the contour exists. The click then lands on handle 1
        // and on nothing in the contour, so it adds vertex 1 exactly there.
        t_->editerTransfo(0);
        const QPoint h1 = ecran(t_->poignees.sommets[1]);
        definirContour({{10, 10}});
        effacerDemandes();
        cliquer(h1);
        QCOMPARE(t_->contour.nbPoints, 2);
        QVERIFY(t_->aTracerContour0);

        // With both modes on, the press at h1 grabs contour vertex 1 rather than the handle
        // underneath it.
        QTest::mousePress(f_, Qt::LeftButton, {}, h1);
        QCOMPARE(t_->sommetSaisi, 1);  // vertex 1 of the contour
        QTest::mouseMove(f_, h1 + QPoint(40, 30));
        QTest::mouseRelease(f_, Qt::LeftButton, {}, h1 + QPoint(40, 30));
        QVERIFY(!t_->aTracerPoignees);
        QCOMPARE(ecran(t_->poignees.sommets[1]), h1);
        QCOMPARE(t_->contour.points[1].x, monde(h1.x() + 40, h1.y() + 30).x);
    }

    // After a handle drag the edited map sends each reference corner to its
    // handle, to single precision.
    void glisserUnePoigneeRecaleLaCarte() {
        t_->editerTransfo(1);
        effacerDemandes();
        // The weight is saved because a handle drag must re-fit the map's six coefficients without
        // touching p.
        const double pAvant = t_->ifsCourant().transfos[1].p;
        const QPoint h2 = ecran(t_->poignees.sommets[2]);
        // Pressing 3 pixels right of and 4 above handle 2, with the right button, still grabs it.
        QTest::mousePress(f_, Qt::RightButton, {}, h2 + QPoint(3, -4));
        QCOMPARE(t_->sommetSaisi, 2);
        QTest::mouseMove(f_, QPoint(420, 150));
        QTest::mouseMove(f_, QPoint(430, 140));
        QVERIFY(t_->aTracerPoignees);
        QVERIFY(t_->aEffacer);
        QVERIFY(t_->pointsActifs);
        QCOMPARE(t_->poignees.sommets[2].x, monde(430, 140).x);
        QTest::mouseRelease(f_, Qt::RightButton, {}, QPoint(430, 140));
        QCOMPARE(t_->sommetSaisi, -1);

        const Transfo& m = t_->ifsCourant().transfos[1];
        QCOMPARE(m.p, pAvant);
        for (int i = 0; i < 3; ++i) {
            const PointPlan& r = t_->parallelogrammeReference.sommets[i];
            const PointPlan& h = t_->poignees.sommets[i];
            // Applies the affine map (a, b; c, d) plus (e, f) to each reference corner. The
            // tolerance is 1e-5 relative with 1 added, so at a handle coordinate of 0 it allows
            // 1e-5 and at 100 it allows about 1e-3.
            const double x = m.a * r.x + m.b * r.y + m.e, y = m.c * r.x + m.d * r.y + m.f;
            QVERIFY2(std::abs(x - h.x) <= 1e-5 * (1 + std::abs(h.x)), qPrintable(QString::number(i)));
            QVERIFY2(std::abs(y - h.y) <= 1e-5 * (1 + std::abs(h.y)), qPrintable(QString::number(i)));
        }
        QVERIFY(messages_.isEmpty());
    }

    // Editing map 3 of fern, then ">" to a fractal of three maps: the drag
    // reports the bad index once, and the box that took the release ends
    // the drag, so later moves with no button show nothing.
    void boiteDuranteGlisserFinitLeGlisser() {
        // Editing map 3, then switching to a fractal with three maps, leaves the edited index one
        // past the end of the new map list.
        t_->choisirFractale(10);  // fern, four maps
        t_->editerTransfo(3);
        t_->choisirFractale(11);  // corail, three maps
        effacerDemandes();
        int finsDeSaisie = 0;
        // Counts each end of a grab reported by the window.
        f_->surFinSaisie = [&] { ++finsDeSaisie; };
        const QPoint h0 = ecran(t_->poignees.sommets[0]);
        QTest::mousePress(f_, Qt::LeftButton, {}, h0);
        QCOMPARE(t_->sommetSaisi, 0);
        QTest::mouseMove(f_, h0 + QPoint(40, 10));
        QCOMPARE(messages_, QStringList{"(num<0 || num>=nb)"});
        QCOMPARE(t_->sommetSaisi, -1);
        QCOMPARE(finsDeSaisie, 1);
        for (int k = 1; k <= 3; ++k) QTest::mouseMove(f_, h0 + QPoint(40 + 10 * k, 10));
        QCOMPARE(messages_.size(), 1);
        // Cleared because the hook captures the local counter by reference, and the counter dies
        // when the function returns.
        f_->surFinSaisie = nullptr;
    }

    // A grab that names no point of the list any more moves nothing.
    void saisieHorsListeIgnoree() {
        definirContour({{100, 100}, {300, 120}, {200, 300}});
        t_->contour.points[3] = PointPlan(7, 7);
        // Index 3 equals nbPoints, one past the last vertex, so the move must leave slot 3 and the
        // flags alone.
        t_->sommetSaisi = 3;
        QTest::mouseMove(f_, QPoint(250, 250));
        QCOMPARE(t_->contour.points[3].x, 7.0);
        QVERIFY(!t_->aTracerContour0 && !t_->aEffacer);

        t_->modeDefinition = false;
        t_->editerTransfo(0);
        effacerDemandes();
        // Index 5 lies beyond the three handles of the map being edited.
        t_->sommetSaisi = 5;
        QTest::mouseMove(f_, QPoint(260, 260));
        QVERIFY(!t_->aTracerPoignees && !t_->aEffacer);
    }

    // No client area: the view's check speaks, the vertex is added anyway.
    void clicSansSurface() {
        definirContour({});
        // The window is un-maximised and its minimum size lifted, so it can shrink to nothing. The
        // pending events are processed before the size is read.
        f_->setWindowState(Qt::WindowNoState);
        f_->setMinimumSize(0, 0);
        f_->resize(0, 0);
        QCoreApplication::processEvents();
        if (f_->ClientWidth() > 0 && f_->ClientHeight() > 0) QSKIP("the platform keeps a client area");
        // Called directly, with the left button, no modifiers and position (3, 4), on the window
        // with no client area.
        f_->FormMouseDown(BoutonSouris::Gauche, {}, 3, 4);
        QCOMPARE(messages_, QStringList{"(xmin>=xmax || ymin>=ymax)"});
        QCOMPARE(t_->contour.nbPoints, 1);
    }

    // Polls, processing events in between, until every top-level window has gone, within the
    // default timeout.
    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

// Builds main, which creates the application and runs each private slot; the moc include is needed
// because the Q_OBJECT class sits in a .cpp file.
QTEST_MAIN(TstSouris)
#include "tst_souris.moc"
