// The drawing window's view commands and its rest: the wheel (whole and
// partial notches), the arrow keys, the "Affichage" menu, the note at a
// limit (no message box), and what counts as nothing to do.

#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QWheelEvent>

#include "app/FenetresDeTest.h"
#include "app/TForm1.h"
#include "model/Rapport.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Bouton.h"

class TstVue : public QObject, FenetresDeTest {
    Q_OBJECT

    void molette(QPoint p, int delta) {
        QWheelEvent e(p, f_->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(f_, &e);
    }

    static void figerSur(TForm1& f) {
        TraceurIFS& t = *f.traceur;
        t.aEffacer = t.aTracerContour0 = t.aTracerContours = t.aTracerContours2 = false;
        t.aTracerPoignees = false;
        t.pointsActifs = false;
    }

    void figer() { figerSur(*f_); }

private slots:
    void init() {
        ouvrirFenetres(false);
        if (QTest::currentTestFailed()) return;
        figer();
        frmQuilvane->ButtonStopperPoints->setText(QStringLiteral("Tracer les points"));
    }

    void cleanup() {
        QVERIFY(messages_.isEmpty());
        fermerFenetres();
    }

    void unCranZoomeAutourDuCurseurEtRelanceLesPoints() {
        const QPoint p(300, 200);
        const PointPlan w = t_->zoom.versMonde(PointPlan(p.x(), p.y()));
        const double largeur = t_->zoom.largeur;
        molette(p, 60);  // half a notch: nothing yet
        QCOMPARE(t_->zoom.largeur, largeur);
        QVERIFY(f_->auRepos());
        molette(p, 60);
        QCOMPARE(t_->zoom.largeur, largeur / Vue::FACTEUR_CRAN);
        const PointPlan s = t_->zoom.versEcran(w);
        QVERIFY(qAbs(s.x - p.x()) < 1e-6 && qAbs(s.y - p.y()) < 1e-6);
        QVERIFY(t_->aEffacer && t_->pointsActifs);
        QCOMPARE(frmQuilvane->ButtonStopperPoints->text(), QStringLiteral("Stopper les points"));
        molette(p, -120);
        QVERIFY(qAbs(t_->zoom.largeur - largeur) < 1e-12 * largeur);
    }

    void lesTouchesFlecheesDeplacentDUnDixieme() {
        const double xmin = t_->zoom.xmin, ymin = t_->zoom.ymin;
        const double l = t_->zoom.largeur, h = t_->zoom.hauteur;
        QTest::keyClick(f_, Qt::Key_Right);
        QVERIFY(qAbs(t_->zoom.xmin - (xmin + 0.1 * l)) < 1e-12);
        QTest::keyClick(f_, Qt::Key_Down);
        QVERIFY(qAbs(t_->zoom.ymin - (ymin - 0.1 * h)) < 1e-12);
        QVERIFY(t_->aEffacer);
    }

    void leMenuZoomeAuCentreEtRevientALOrigine() {
        const Zoom depart = t_->zoom;
        frmQuilvane->menu->zoomAvant->trigger();
        QCOMPARE(t_->zoom.largeur, depart.largeur / Vue::FACTEUR_CRAN);
        QVERIFY(qAbs((t_->zoom.xmin + t_->zoom.xmax) - (depart.xmin + depart.xmax)) < 1e-12);
        frmQuilvane->menu->zoomArriere->trigger();
        frmQuilvane->menu->zoomArriere->trigger();
        QVERIFY(t_->zoom.largeur > depart.largeur);
        figer();
        frmQuilvane->menu->vueOrigine->trigger();
        QCOMPARE(t_->zoom.xmin, depart.xmin);
        QCOMPARE(t_->zoom.xmax, depart.xmax);
        QCOMPARE(t_->zoom.ymin, depart.ymin);
        QCOMPARE(t_->zoom.ymax, depart.ymax);
        QVERIFY(t_->aEffacer);
    }

    // The zoom against the entry's window is read in the drawing window's
    // title, in French, and goes at the home view.
    void leZoomSeLitDansLeTitre() {
        const QString titre = f_->windowTitle();
        for (int i = 0; i < 20; ++i) frmQuilvane->menu->zoomAvant->trigger();
        figer();
        f_->iterationBoucle();
        QCOMPARE(f_->windowTitle(), QStringLiteral("×86,7 — ") + titre);
        frmQuilvane->menu->zoomArriere->trigger();
        frmQuilvane->menu->zoomArriere->trigger();
        figer();
        f_->iterationBoucle();
        QCOMPARE(f_->windowTitle(), QStringLiteral("×55,5 — ") + titre);
        frmQuilvane->menu->vueOrigine->trigger();
        figer();
        f_->iterationBoucle();
        QCOMPARE(f_->windowTitle(), titre);
    }

    // At a limit: a note over the window that goes away, never a box; a
    // fast turn goes as far as the limit.
    void aLaLimiteUneNoteQuiSEfface() {
        molette(QPoint(100, 100), 120 * 500);
        QVERIFY(t_->aEffacer);  // the notches up to the limit were taken
        QVERIFY(f_->noteVue != nullptr && f_->noteVue->isVisible());
        QVERIFY(f_->noteVue->text().startsWith(QStringLiteral("Zoom avant maximal atteint")));
        const double largeur = t_->zoom.largeur;
        molette(QPoint(100, 100), 120);
        QCOMPARE(t_->zoom.largeur, largeur);
        QTRY_VERIFY_WITH_TIMEOUT(!f_->noteVue->isVisible(), TForm1::DUREE_NOTE_MS + 1000);
    }

    // Editing and defining stay visible: their overlays are asked for again.
    void lesSuperpositionsEnCoursSontRedessinees() {
        t_->editerTransfo(0);
        figer();
        molette(QPoint(300, 200), 120);
        QVERIFY(t_->aTracerPoignees);
        QVERIFY(!t_->aTracerContour0);
    }

    // The real loop at rest: few repaints while nothing changes, and a
    // request raised by an event is honoured at once.
    void laBoucleDortPuisRepondALEvenementSuivant() {
        delete Form1;
        f_ = Form1 = new TForm1;
        TForm1& f = *f_;
        int statut = -1;
        f.terminer = [&statut](int s) { statut = s; };
        int peintures = 0;
        bool compter = false;
        struct Filtre : QObject {
            bool* compter;
            int* n;
            bool eventFilter(QObject*, QEvent* e) override {
                if (*compter && e->type() == QEvent::Paint) ++*n;
                return false;
            }
        } filtre;
        filtre.compter = &compter;
        filtre.n = &peintures;
        f.installEventFilter(&filtre);
        bool contourTrace = false;
        QTimer::singleShot(100, &f, [&] {
            figerSur(f);
            compter = true;
        });
        QTimer::singleShot(600, &f, [&] {
            compter = false;
            f.traceur->aTracerContour0 = true;
        });
        QTimer::singleShot(700, &f, [&] {
            contourTrace = !f.traceur->aTracerContour0;
            f.Close();
        });
        f.Show();
        QTRY_COMPARE_WITH_TIMEOUT(statut, 0, 10000);
        QVERIFY2(peintures <= 5, qPrintable(QString::number(peintures)));
        QVERIFY(contourTrace);
    }

    void auReposSeulementSansRienAFaire() {
        QVERIFY(f_->auRepos());
        bool* drapeaux[] = {&t_->pointsActifs, &t_->aEffacer, &t_->aTracerContour0, &t_->aTracerContours,
                            &t_->aTracerContours2, &t_->aTracerPoignees, &f_->aRedimensionner, &f_->aQuitter};
        for (bool* d : drapeaux) {
            *d = true;
            QVERIFY(!f_->auRepos());
            *d = false;
        }
        t_->sommetSaisi = 1;
        QVERIFY(!f_->auRepos());
        t_->sommetSaisi = -1;
        QVERIFY(f_->auRepos());
    }
};

QTEST_MAIN(TstVue)
#include "tst_vue.moc"
