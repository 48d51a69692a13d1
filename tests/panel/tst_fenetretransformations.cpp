// Editing a fractal's maps: undo and redo of every kind of step, bit for
// bit; the Transformations window editing the engine, following a drag and
// the fractal; a new fractal; maps that no longer contract.

#include <vector>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QUndoStack>
#include <QtTest>

#include "analyse/EditionIFS.h"
#include "app/FenetresDeTest.h"
#include "app/TForm1.h"
#include "engine/TraceurIFS.h"
#include "model/Rapport.h"
#include "panel/FenetreTransformations.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"
#include "platform/ChampTexte.h"
#include "platform/SpinEdit.h"

class TstFenetreTransformations : public QObject, FenetresDeTest {
    Q_OBJECT


    MenuPrincipal& menu() { return *frmQuilvane->menu; }
    std::vector<Transfo> maps() { return t_->ifsCourant().transfos; }
    QPoint ecran(const PointPlan& p) const {
        const PointPlan s = t_->zoom.versEcran(p);
        return QPoint(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    FenetreTransformations* ouvrir() {
        menu().transformations->trigger();
        auto* w = frmQuilvane->findChild<FenetreTransformations*>();
        return w;
    }
    // Drags handle h of the edited map by (dx, dy), press to release.
    void glisser(int h, int dx, int dy) {
        const QPoint p = ecran(t_->poignees.sommets[h]);
        QTest::mousePress(f_, Qt::LeftButton, {}, p);
        QTest::mouseMove(f_, p + QPoint(dx / 2, dy / 2));
        QTest::mouseMove(f_, p + QPoint(dx, dy));
        QTest::mouseRelease(f_, Qt::LeftButton, {}, p + QPoint(dx, dy));
    }
    void saisir(FenetreTransformations* w, int ligne, int colonne, const QString& texte) {
        w->table->item(ligne, colonne)->setText(texte);
    }

private slots:
    void init() { ouvrirFenetres(true); }

    void cleanup() { fermerFenetres(); }

    // Drag, numeric edit, add, remove, move, normalise: undo all, redo all,
    // the maps bit for bit at every step; a drag is one step however many
    // moves it had.
    void annulerEtRetablirToutBitPourBit() {
        t_->choisirFractale(10);  // fern
        frmQuilvane->MettreAJour();
        t_->editerTransfo(1);
        f_->iterationBoucle();
        FenetreTransformations* w = ouvrir();
        QVERIFY(w != nullptr);
        std::vector<std::vector<Transfo>> etats{maps()};

        glisser(2, 60, -40);
        etats.push_back(maps());
        QVERIFY(!memesBits(etats[0], etats[1]));
        saisir(w, 3, 1, QStringLiteral("0.3125"));
        etats.push_back(maps());
        QCOMPARE(etats.back()[3].b, 0.3125);
        w->table->setCurrentCell(0, 0);
        w->boutonAjouter->click();
        etats.push_back(maps());
        QCOMPARE(t_->ifsCourant().nb, 5);
        QCOMPARE(frmQuilvane->CSpinEditNumTransfo->maximum(), 4);  // the panel follows nb
        w->table->setCurrentCell(2, 0);
        w->boutonSupprimer->click();
        etats.push_back(maps());
        w->table->setCurrentCell(3, 0);
        w->boutonMonter->click();
        etats.push_back(maps());
        w->boutonNormaliser->click();
        etats.push_back(maps());
        QCOMPARE(t_->ifsCourant().nb, static_cast<int>(etats.back().size()));

        for (int i = static_cast<int>(etats.size()) - 2; i >= 0; --i) {
            menu().annuler->trigger();
            QVERIFY2(memesBits(maps(), etats[static_cast<std::size_t>(i)]), qPrintable(QString::number(i)));
            QCOMPARE(t_->ifsCourant().nb, static_cast<int>(maps().size()));
            QVERIFY(t_->aEffacer && t_->pointsActifs);
            f_->iterationBoucle();
        }
        QVERIFY(!menu().annuler->isEnabled());
        for (std::size_t i = 1; i < etats.size(); ++i) {
            menu().retablir->trigger();
            QVERIFY2(memesBits(maps(), etats[i]), qPrintable(QString::number(i)));
        }
        QVERIFY(menu().annuler->text().contains(QStringLiteral("normalisation")));
        QVERIFY(messages_.isEmpty());
    }

    // The window follows a drag (the edited row highlighted, its numbers
    // exact); a numeric edit of the edited map moves its handles; Ctrl+Z
    // after the drag gives the map back and the handles with it.
    void fenetreSuitLeGlisserEtCtrlZ() {
        t_->editerTransfo(1);
        f_->iterationBoucle();
        FenetreTransformations* w = ouvrir();
        QTRY_COMPARE(w->ligneEditee(), 1);
        QCOMPARE(w->table->item(1, 0)->background().color(), QColor(255, 236, 150));
        const std::vector<Transfo> avant = maps();
        const std::array<PointPlan, 3> poignees = t_->poignees.sommets;

        glisser(0, -50, 30);
        w->rafraichir();
        const Transfo& m = t_->ifsCourant().transfos[1];
        QCOMPARE(w->table->item(1, 0)->text(), QString::fromStdString(texteExact(m.a)));
        QCOMPARE(w->table->item(1, 4)->text(), QString::fromStdString(texteExact(m.e)));

        QTest::keyClick(f_, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(memesBits(maps(), avant));
        for (std::size_t k = 0; k < 3; ++k) {
            QCOMPARE(t_->poignees.sommets[k].x, poignees[k].x);
            QCOMPARE(t_->poignees.sommets[k].y, poignees[k].y);
        }
        QTest::keyClick(f_, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!memesBits(maps(), avant));
        QTest::keyClick(f_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // nothing left to redo
        QTest::keyClick(f_, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(memesBits(maps(), avant));

        // Handles follow numbers: e of the edited map moves all three.
        saisir(w, 1, 4, QStringLiteral("2,5"));
        QCOMPARE(t_->ifsCourant().transfos[1].e, 2.5);
        for (std::size_t k = 0; k < 3; ++k)
            QCOMPARE(t_->poignees.sommets[k].x, t_->ifsCourant().transfos[1].image(t_->parallelogrammeReference.sommets[k]).x);
        QVERIFY(t_->aTracerPoignees);
    }

    // Each number shows rounded to 6 significant digits, whole; the cell's
    // editor and tooltip hold its exact text; a typed number is stored as
    // typed. At 512 x 384 (1024 x 768 at scale 2) the window fits and
    // scrolls to what it cannot show.
    void nombresArrondisEtExactsEnEdition() {
        FenetreTransformations* w = ouvrir();
        const QString exact = QStringLiteral("0.4270833134651184");
        saisir(w, 0, 0, exact);
        QTableWidgetItem* item = w->table->item(0, 0);
        QCOMPARE(item->text(), exact);
        QCOMPARE(item->toolTip(), exact);
        auto* delegue = qobject_cast<QStyledItemDelegate*>(w->table->itemDelegateForIndex(w->table->model()->index(0, 0)));
        QVERIFY(delegue != nullptr);
        QCOMPARE(delegue->displayText(item->data(Qt::DisplayRole), QLocale()), QStringLiteral("0.427083"));
        QVERIFY(w->table->columnWidth(0) > w->table->fontMetrics().horizontalAdvance(QStringLiteral("0.427083")));

        w->table->editItem(item);
        auto* editeur = w->table->viewport()->findChild<QLineEdit*>();
        QVERIFY(editeur != nullptr);
        QCOMPARE(editeur->text(), exact);
        editeur->setText(QStringLiteral("0.22499999"));
        QTest::keyClick(editeur, Qt::Key_Return);
        QTRY_COMPARE(t_->ifsCourant().transfos[0].a, 0.22499999);
        QCOMPARE(delegue->displayText(w->table->item(0, 0)->data(Qt::DisplayRole), QLocale()), QStringLiteral("0.225"));

        const QSize petite = w->tailleDansEcran(QRect(0, 0, 512, 384));
        QVERIFY(petite.width() <= 512 && petite.height() <= 384);
        w->resize(petite);
        // Nothing squeezed below its own minimum; the scroll bars reach all.
        auto* defilement = w->findChild<QScrollArea*>();
        QWidget* contenu = defilement->widget();
        QTRY_VERIFY(contenu->width() >= contenu->minimumSizeHint().width());
        QVERIFY(contenu->height() >= contenu->minimumSizeHint().height());
        QCOMPARE(defilement->verticalScrollBar()->maximum() + defilement->viewport()->height(), contenu->height());
        QCOMPARE(qMax(0, defilement->horizontalScrollBar()->maximum()) + defilement->viewport()->width(),
                 contenu->width());
    }

    // Not a number: said in the window, nothing changes, no step.
    void saisieRefusee() {
        FenetreTransformations* w = ouvrir();
        const std::vector<Transfo> avant = maps();
        saisir(w, 0, 2, QStringLiteral("deux"));
        QVERIFY(memesBits(maps(), avant));
        QVERIFY(w->etiquetteErreur->text().contains(QStringLiteral("« deux » n'est pas un nombre")));
        QCOMPARE(w->table->item(0, 2)->text(), QString::fromStdString(texteExact(avant[0].c)));
        QVERIFY(!menu().annuler->isEnabled());
        // The last map cannot go.
        while (t_->ifsCourant().nb > 1) w->boutonSupprimer->click();
        QVERIFY(!w->boutonSupprimer->isEnabled());
    }

    // Histories are per entry and survive "<" ">"; a replaced entry's goes.
    void historiqueParFractale() {
        FenetreTransformations* w = ouvrir();
        saisir(w, 0, 0, QStringLiteral("0.25"));
        const std::vector<Transfo> crystal = maps();
        frmQuilvane->cmdFractaleSuivanteClick();
        w->rafraichir();
        QVERIFY(!menu().annuler->isEnabled());
        QCOMPARE(w->table->rowCount(), t_->ifsCourant().nb);
        saisir(w, 0, 1, QStringLiteral("0.125"));
        frmQuilvane->cmdFractalePrecedenteClick();
        QVERIFY(memesBits(maps(), crystal));
        menu().annuler->trigger();
        QVERIFY(maps()[0].a != 0.25);
        frmQuilvane->cmdFractaleSuivanteClick();
        QCOMPARE(t_->ifsCourant().transfos[0].b, 0.125);
        // A file replaces "triangle": its history is gone.
        const double un[7] = {0.5, 0, 0, 0.5, 0, 0, 1};
        t_->fractales.remplacer(1, std::make_unique<Transformations>(un, 1), Fenetre{-1, 1, -1, 1});
        frmQuilvane->MettreAJour();
        QVERIFY(!menu().annuler->isEnabled());
    }

    // Ctrl+N twice: "nouvelle 1", "nouvelle 2", each current; undo takes
    // the second away, redo brings it back with its own later edits' history.
    void nouvelleFractale() {
        const int n = t_->fractales.nbFractales;
        menu().nouvelleFractale->trigger();
        QCOMPARE(t_->fractales.nbFractales, n + 1);
        QCOMPARE(t_->fractales.nomCourant(), std::string("nouvelle 1"));
        QCOMPARE(frmQuilvane->TxtNomFractale->text(), QStringLiteral("nouvelle 1"));
        QCOMPARE(t_->ifsCourant().nb, 3);
        QVERIFY(t_->aEffacer && t_->pointsActifs);
        menu().nouvelleFractale->trigger();
        QCOMPARE(t_->fractales.nomCourant(), std::string("nouvelle 2"));
        FenetreTransformations* w = ouvrir();
        saisir(w, 2, 5, QStringLiteral("0.75"));

        menu().annuler->trigger();  // the edit
        menu().annuler->trigger();  // the creation
        QCOMPARE(t_->fractales.nbFractales, n + 1);
        QCOMPARE(t_->fractales.nomCourant(), std::string("nouvelle 1"));
        menu().retablir->trigger();
        QCOMPARE(t_->fractales.nomCourant(), std::string("nouvelle 2"));
        menu().retablir->trigger();
        QCOMPARE(t_->ifsCourant().transfos[2].f, 0.75);
        QVERIFY(messages_.isEmpty());
    }

    // Maps that send the orbit out of every window: the warning, frames
    // that plot nothing and end, and undo as the way back.
    void neContractePlus() {
        FenetreTransformations* w = ouvrir();
        t_->editerTransfo(0);
        const std::vector<Transfo> avant = maps();
        saisir(w, 0, 0, QStringLiteral("1e200"));
        w->rafraichir();
        QVERIFY(w->etiquetteAvertissement->isVisible());
        QCOMPARE(w->etiquetteAvertissement->text(), QStringLiteral("ne contracte plus : l'attracteur n'existe pas"));
        QVERIFY(w->etiquetteDimension->text().contains(QStringLiteral("—")));
        for (int k = 0; k < 20; ++k) f_->iterationBoucle();
        menu().annuler->trigger();
        QVERIFY(memesBits(maps(), avant));
        w->rafraichir();
        QVERIFY(!w->etiquetteAvertissement->isVisible());
        QVERIFY(w->etiquetteDimension->text().startsWith(QStringLiteral("Dimension ")));
        QVERIFY(!w->etiquetteDimension->text().contains(QStringLiteral("—")));

        // Every weight 0: one point is drawn, and the window says so.
        for (int i = 0; i < w->table->rowCount(); ++i) saisir(w, i, 6, QStringLiteral("0"));
        w->rafraichir();
        QVERIFY(w->etiquetteAvertissement->isVisible());
        QVERIFY2(w->etiquetteAvertissement->text().contains(QStringLiteral("aucun poids positif")),
                 qPrintable(w->etiquetteAvertissement->text()));
        w->boutonNormaliser->click();
        w->rafraichir();
        QVERIFY(!w->etiquetteAvertissement->isVisible());
    }

    // A 3D entry (the Menger sponge): every tool for plane maps says so
    // instead of acting, the window shows its rows without editing them and
    // reads out its maps of space; a right-button drag turns the view, Home
    // turns it back.
    void entreeEnTroisDimensions() {
        std::vector<Transfo3D> eponge;
        for (int i = 0; i < 27; ++i) {
            const int x = i % 3, y = i / 3 % 3, z = i / 9;
            if ((x == 1) + (y == 1) + (z == 1) >= 2) continue;
            Transfo3D m;
            m.m[0] = m.m[4] = m.m[8] = 1.0 / 3;
            m.t[0] = x / 3.0, m.t[1] = y / 3.0, m.t[2] = z / 3.0;
            m.p = 0.05;
            eponge.push_back(m);
        }
        auto ifs = std::make_unique<Transformations>(partiesPlanes(eponge));
        ifs->transfos3D = eponge;
        t_->fractales.ajouter(std::move(ifs), "éponge", 0, 0, 0, 0);
        frmQuilvane->allerAFractale(*t_, t_->fractales.nbFractales - 1);
        QVERIFY(t_->entree3D());
        QVERIFY(!t_->fractales.fenetres[t_->fractales.numFractale].aCadrer());
        QVERIFY(messages_.isEmpty());

        const QString refus = QStringLiteral("entrée 3D : outil réservé aux fractales planes");
        for (const char* bouton : {"BoutonTracerContour", "BouttonTracerContour2", "ButtonDefinirContour0",
                                   "cmdModifierFractale"}) {
            messages_.clear();
            auto* b = frmQuilvane->findChild<QPushButton*>(QString::fromLatin1(bouton));
            QVERIFY2(b != nullptr, bouton);
            b->click();
            QCOMPARE(messages_, QStringList{refus});
        }
        QVERIFY(!t_->modeDefinition && !t_->modeEdition && !t_->aTracerContours && !t_->aTracerContours2);

        FenetreTransformations* w = ouvrir();
        w->rafraichir();
        QCOMPARE(w->etiquetteErreur->text(), refus);
        QCOMPARE(w->table->rowCount(), 20);
        QCOMPARE(w->table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!w->boutonAjouter->isEnabled() && !w->boutonNormaliser->isEnabled());
        QVERIFY(w->etiquetteDimension->text().startsWith(QStringLiteral("Dimension de similitude : 2.72")));

        // Right-button drag: the view turns; Home: back to the front.
        f_->iterationBoucle();
        const QPoint c(f_->width() / 2, f_->height() / 2);
        QTest::mousePress(f_, Qt::RightButton, {}, c);
        QTest::mouseMove(f_, c + QPoint(40, 20));
        QTest::mouseRelease(f_, Qt::RightButton, {}, c + QPoint(40, 20));
        QVERIFY(!t_->rotationVue.estIdentite());
        const Rotation attendue = Rotation::depuisAngles(20 * TForm1::DEGRES_PAR_PIXEL, 40 * TForm1::DEGRES_PAR_PIXEL, 0);
        for (int i = 0; i < 9; ++i) QVERIFY(std::abs(t_->rotationVue.m[i] - attendue.m[i]) < 1e-12);
        QTest::keyClick(f_, Qt::Key_Right, Qt::ShiftModifier);
        f_->revenirVueOrigine();
        QVERIFY(t_->rotationVue.estIdentite());
        // Back on a planar entry, the table edits again.
        frmQuilvane->allerAFractale(*t_, 0);
        w->rafraichir();
        QVERIFY(w->etiquetteErreur->text().isEmpty());
        QVERIFY(w->table->editTriggers() != QAbstractItemView::NoEditTriggers);
        QVERIFY(w->boutonNormaliser->isEnabled());
        QCOMPARE(messages_, QStringList{refus});  // nothing more said
    }

    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

QTEST_MAIN(TstFenetreTransformations)
#include "tst_fenetretransformations.moc"
