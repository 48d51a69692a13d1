// Design mode in the windows: a click picks a map and the Transformations
// table and the panel's map number follow (and the other way); a drag
// moves, turns, reshapes, each one undo step; Suppr; nothing of it outside
// design mode; panning with the middle button, with Space, and with the
// arrow keys from the panel.

#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QWindow>

#include "analyse/Contraction.h"
#include "app/FenetresDeTest.h"
#include "app/TForm1.h"
#include "conception/GeometrieConception.h"
#include "panel/FenetreTransformations.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Bitmap.h"
#include "rendu/Palette.h"
#include "platform/SpinEdit.h"

class TstConception : public QObject, FenetresDeTest {
    Q_OBJECT

    MenuPrincipal& menu() { return *frmQuilvane->menu; }
    std::vector<Transfo> maps() { return t_->ifsCourant().transfos; }
    QPoint ecran(double x, double y) const {
        const PointPlan s = t_->zoom.versEcran(PointPlan(x, y));
        return QPoint(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    PointPlan monde(QPoint p) const { return t_->zoom.versMonde(PointPlan(p.x(), p.y())); }
    void glisser(QPoint de, QPoint a, Qt::KeyboardModifiers mod = {}, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(f_, b, mod, de);
        QTest::mouseMove(f_, (de + a) / 2);
        QMouseEvent fin(QEvent::MouseMove, a, f_->mapToGlobal(a), Qt::NoButton, b, mod);
        QApplication::sendEvent(f_, &fin);
        QTest::mouseRelease(f_, b, mod, a);
    }
    // "nouvelle 1" (three halvings, window -0.1 .. 1.1), design mode on, the
    // Transformations window open.
    FenetreTransformations* preparer() {
        menu().nouvelleFractale->trigger();
        f_->iterationBoucle();
        menu().transformations->trigger();
        menu().modeConception->setChecked(true);
        return frmQuilvane->findChild<FenetreTransformations*>();
    }

private slots:
    void init() { ouvrirFenetres(true); }
    void cleanup() {
        QVERIFY(messages_.isEmpty());
        fermerFenetres();
    }

    void unClicChoisitLaTableEtLeNumeroSuivent() {
        FenetreTransformations* w = preparer();
        QVERIFY(w != nullptr);
        QVERIFY(w->windowFlags().testFlag(Qt::Tool));
        QCOMPARE(w->windowHandle()->transientParent(), f_->windowHandle());
        // (0.95, 0.1) lies in map 1's square only; (0.5, 0.5) in all three,
        // where the smallest wins (they are equal: the last one).
        QTest::mouseClick(f_, Qt::LeftButton, {}, ecran(0.95, 0.1));
        QCOMPARE(f_->conception.choisie, 1);
        QCOMPARE(w->table->currentRow(), 1);
        QCOMPARE(frmQuilvane->CSpinEditNumTransfo->value(), 1);
        QTest::mouseClick(f_, Qt::LeftButton, {}, ecran(0.5, 0.5));
        QCOMPARE(f_->conception.choisie, 2);
        QCOMPARE(frmQuilvane->CSpinEditNumTransfo->value(), 2);
        // A click on nothing keeps the selection.
        QTest::mouseClick(f_, Qt::LeftButton, {}, ecran(1.09, 1.09));
        QCOMPARE(f_->conception.choisie, 2);
        // The table and the map number choose too.
        w->table->setCurrentCell(0, 3);
        QCOMPARE(f_->conception.choisie, 0);
        QCOMPARE(frmQuilvane->CSpinEditNumTransfo->value(), 0);
        frmQuilvane->CSpinEditNumTransfo->setValue(1);
        QCOMPARE(f_->conception.choisie, 1);
        QCOMPARE(w->table->currentRow(), 1);
        QVERIFY(!menu().annuler->text().contains(QStringLiteral("transformation")));
    }

    // Inside map 1: e and f move by the drag in world units, nothing else;
    // one step, which Ctrl+Z undoes bit for bit. With Ctrl the centre lands
    // on the grid (0.05 for a view 1.2 wide).
    void glisserDeplaceEtCtrlZRestaure() {
        preparer();
        const std::vector<Transfo> avant = maps();
        const QPoint de = ecran(0.95, 0.1), a = de + QPoint(40, -30);
        glisser(de, a);
        const PointPlan d(monde(a).x - monde(de).x, monde(a).y - monde(de).y);
        const std::vector<Transfo> apres = maps();
        const Transfo& m = apres[1];
        QCOMPARE(m.e, avant[1].e + d.x);
        QCOMPARE(m.f, avant[1].f + d.y);
        Transfo attendu = avant[1];
        attendu.e = m.e;
        attendu.f = m.f;
        QVERIFY(memesBits(m, attendu));
        QVERIFY(memesBits(maps()[0], avant[0]) && memesBits(maps()[2], avant[2]));
        QVERIFY(t_->aEffacer && t_->pointsActifs);
        QVERIFY(menu().annuler->text().contains(QStringLiteral("le déplacement de la transformation 1")));
        menu().annuler->trigger();
        QVERIFY(memesBits(maps(), avant));

        glisser(de, a, Qt::ControlModifier);
        const PointPlan c = Conception::centreImage(maps()[1], Fenetre{-0.1, 1.1, -0.1, 1.1});
        QVERIFY(qAbs(c.x / 0.05 - qRound(c.x / 0.05)) < 1e-9);
        QVERIFY(qAbs(c.y / 0.05 - qRound(c.y / 0.05)) < 1e-9);
    }

    // A corner of the selected map turns and scales it evenly (it stays a
    // similarity); with Shift it moves alone (a shear); Suppr removes the
    // selected map, never the last, and Ctrl+Z brings it back.
    void coinsEtSuppr() {
        preparer();
        f_->choisirTransfoConception(1);
        const std::vector<Transfo> avant = maps();
        // Corner 2 of map 1, the image of (1.1, 1.1): (1.05, 0.55).
        const QPoint coin = ecran(1.05, 0.55);
        glisser(coin, coin + QPoint(-60, -10));
        const ValeursSingulieres v = valeursSingulieres(maps()[1]);
        QVERIFY(qAbs(v.grande - v.petite) < 1e-12);
        QVERIFY(v.grande != 0.5);
        QVERIFY(menu().annuler->text().contains(QStringLiteral("rotation")));
        menu().annuler->trigger();
        glisser(coin, coin + QPoint(30, 0), Qt::ShiftModifier);
        const ValeursSingulieres w = valeursSingulieres(maps()[1]);
        QVERIFY(w.grande - w.petite > 0.01);
        menu().annuler->trigger();
        QVERIFY(memesBits(maps(), avant));

        QVERIFY(menu().supprimerTransfo->isEnabled());
        // Suppr in the panel's number field is the field's; on the picture
        // it removes the selected map.
        frmQuilvane->CSpinEditNumTransfo->setFocus();
        QTest::keyClick(frmQuilvane->CSpinEditNumTransfo, Qt::Key_Delete);
        QCOMPARE(t_->ifsCourant().nb, 3);
        QTest::keyClick(f_, Qt::Key_Delete);
        QCOMPARE(t_->ifsCourant().nb, 2);
        QVERIFY(memesBits(maps()[1], avant[2]));
        QCOMPARE(f_->conception.choisie, 1);
        menu().supprimerTransfo->trigger();
        menu().supprimerTransfo->trigger();  // the last one stays, with a note
        QCOMPARE(t_->ifsCourant().nb, 1);
        QVERIFY(f_->noteVue != nullptr && f_->noteVue->isVisible());
        menu().annuler->trigger();
        menu().annuler->trigger();
        QVERIFY(memesBits(maps(), avant));
    }

    // The overlay is on the window, never in the picture: the surface stays
    // as the points left it, the window's own buffer and a grab of the window
    // (the two ways it is written) show the same overlay, and it follows a
    // change of selection and of a map made without a paint request.
    void superpositionSurLaFenetreSeulement() {
        preparer();
        for (int k = 0; k < 20; ++k) f_->iterationBoucle();
        const QImage surface = f_->bitmap->image().copy();
        auto fenetre = [this] {
            f_->repaint();
            return f_->windowHandle()->screen()->grabWindow(f_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage vue = fenetre();
        QCOMPARE(f_->bitmap->image(), surface);
        QCOMPARE(vue.size(), surface.size());
        QCOMPARE(f_->grab().toImage().convertToFormat(QImage::Format_RGB32), vue);
        // Map 1's thin outline in its colour, where the surface has none of it.
        const CouleurRVB c1 = couleurDeTransfo(1);
        const QRgb couleur1 = qRgb(c1.r, c1.v, c1.b);
        auto compter = [&](const QImage& image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == couleur1;
            return n;
        };
        const int fin = compter(vue);
        QVERIFY(fin > 100);
        QCOMPARE(compter(surface), 0);
        // Selected, its outline doubles.
        f_->choisirTransfoConception(1);
        const int epais = compter(fenetre());
        QVERIFY2(epais > fin * 3 / 2, qPrintable(QStringLiteral("%1 %2").arg(fin).arg(epais)));
        // Moved in the engine (as an undo does): the overlay follows.
        const QPoint avant = ecran(1.05, 0.55);  // corner 2 of map 1
        QCOMPARE(fenetre().pixel(avant), couleur1);
        t_->ifsCourant().transfos[1].e -= 0.2;
        const QImage deplacee = fenetre();
        QVERIFY(deplacee.pixel(avant) != couleur1);
        QCOMPARE(deplacee.pixel(ecran(0.85, 0.55)), couleur1);
        QCOMPARE(f_->bitmap->image(), surface);
    }

    // Outside design mode a press inside a map selects and moves nothing,
    // and Suppr does nothing.
    void horsConceptionRienNeChange() {
        preparer();
        menu().modeConception->setChecked(false);
        QVERIFY(!menu().supprimerTransfo->isEnabled());
        const std::vector<Transfo> avant = maps();
        glisser(ecran(0.95, 0.1), ecran(0.5, 0.9));
        QVERIFY(memesBits(maps(), avant));
        QCOMPARE(f_->conception.choisie, 0);
        QVERIFY(!menu().annuler->text().contains(QStringLiteral("transformation")));
    }

    // The middle button, or Space and the left one, drag the picture: the
    // world point under the pointer stays under it. In design mode too.
    void panoramique() {
        preparer();
        const std::vector<Transfo> avant = maps();
        for (int k = 0; k < 2; ++k) {
            f_->iterationBoucle();
            const QPoint de(400, 300), a(460, 260);
            const PointPlan w = monde(de);
            if (k == 0) {
                glisser(de, a, {}, Qt::MiddleButton);
            } else {
                QTest::keyPress(f_, Qt::Key_Space);
                QVERIFY(f_->espaceEnfonce);
                glisser(de, a);
                QTest::keyRelease(f_, Qt::Key_Space);
                QVERIFY(!f_->espaceEnfonce);
            }
            const PointPlan s = t_->zoom.versEcran(w);
            QVERIFY2(qAbs(s.x - a.x()) < 1e-6 && qAbs(s.y - a.y()) < 1e-6, qPrintable(QString::number(k)));
            QVERIFY(memesBits(maps(), avant));
        }
    }

    // The arrow keys pan from the panel, unless its map number is being
    // typed in; a click on the picture ends that.
    void flechesDepuisLePanneau() {
        frmQuilvane->Show();
        SpinEdit* n = frmQuilvane->CSpinEditNumTransfo;
        n->setFocus();
        QCOMPARE(frmQuilvane->focusWidget(), n);
        const double xmin = t_->zoom.xmin;
        QTest::keyClick(n, Qt::Key_Up);
        QCOMPARE(n->value(), 1);
        QCOMPARE(t_->zoom.xmin, xmin);
        QTest::mouseClick(f_, Qt::LeftButton, {}, QPoint(5, 5));
        QWidget* focus = frmQuilvane->focusWidget();
        QVERIFY(focus != nullptr && focus != n);
        QTest::keyClick(focus, Qt::Key_Right);
        QVERIFY(qAbs(t_->zoom.xmin - (xmin + 0.1 * t_->zoom.largeur)) < 1e-12);
        QCOMPARE(n->value(), 1);
    }

    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

QTEST_MAIN(TstConception)
#include "tst_conception.moc"
