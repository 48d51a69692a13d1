// The menu's shortcuts from the panel's fields: with the focus in the "n°"
// spin box (as at start and after a click on the drawing window), Home,
// Ctrl+E, Ctrl+Z and Ctrl+Y reach the menu; a field being typed into keeps
// Home and its own undo until Return or until it loses the focus.

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "app/FenetresDeTest.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"
#include "platform/ChampTexte.h"
#include "platform/SpinEdit.h"

class TstPrioriteRaccourcis : public QObject, FenetresDeTest {
    Q_OBJECT

    // The actions triggered by one key press on w.
    static QStringList declenchees(QWidget* w, Qt::Key touche, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        MenuPrincipal* m = frmQuilvane->menu;
        QStringList r;
        QList<QMetaObject::Connection> liens;
        for (QAction* a : {m->vueOrigine, m->exporterImage, m->annuler, m->retablir})
            liens << QObject::connect(a, &QAction::triggered, [a, &r] { r << a->text().remove('&'); });
        QTest::keyClick(w, touche, mod);
        for (const auto& l : liens) QObject::disconnect(l);
        return r;
    }

private slots:
    void init() {
        ouvrirFenetres(false);
        frmQuilvane->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frmQuilvane));
        // Undo and redo act only when there is something to undo: say there is.
        frmQuilvane->menu->annuler->setEnabled(true);
        frmQuilvane->menu->retablir->setEnabled(true);
        // "Exporter l'image" would open its dialog: only its triggering counts.
        QObject::disconnect(frmQuilvane->menu->exporterImage, &QAction::triggered, nullptr, nullptr);
        // Nor may an undo with nothing to undo grey the actions out again.
        QObject::disconnect(frmQuilvane->menu->annuler, &QAction::triggered, nullptr, nullptr);
        QObject::disconnect(frmQuilvane->menu->retablir, &QAction::triggered, nullptr, nullptr);
    }
    void cleanup() { fermerFenetres(); }

    void depuisLesChamps_data() {
        QTest::addColumn<QString>("champ");
        QTest::newRow("n°") << "CSpinEditNumTransfo";
        QTest::newRow("précision") << "CSpinEditContourPrecision";
        QTest::newRow("nom") << "TxtNomFractale";
    }
    void depuisLesChamps() {
        QFETCH(QString, champ);
        auto* w = frmQuilvane->findChild<QWidget*>(champ);
        QVERIFY(w != nullptr);
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
        QCOMPARE(declenchees(w, Qt::Key_Home), QStringList{"Vue d'origine"});
        QCOMPARE(declenchees(w, Qt::Key_E, Qt::ControlModifier), QStringList{"Exporter l'image…"});
        QCOMPARE(declenchees(w, Qt::Key_Z, Qt::ControlModifier), QStringList{"Annuler"});
        QCOMPARE(declenchees(w, Qt::Key_Y, Qt::ControlModifier), QStringList{"Rétablir"});

        // Being typed into: Home and undo stay with the field, the rest goes.
        auto* ligne = qobject_cast<QLineEdit*>(w);
        if (ligne == nullptr) ligne = w->findChild<QLineEdit*>();
        ligne->end(false);
        QTest::keyClick(w, Qt::Key_1);
        QCOMPARE(declenchees(w, Qt::Key_Home), QStringList{});
        QCOMPARE(ligne->cursorPosition(), 0);
        QCOMPARE(declenchees(w, Qt::Key_Z, Qt::ControlModifier), QStringList{});
        QCOMPARE(declenchees(w, Qt::Key_E, Qt::ControlModifier), QStringList{"Exporter l'image…"});
        // Return ends the typing.
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(declenchees(w, Qt::Key_Home), QStringList{"Vue d'origine"});
    }
};

QTEST_MAIN(TstPrioriteRaccourcis)
#include "tst_prioriteraccourcis.moc"
