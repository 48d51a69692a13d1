// The spin edit keeps its value in range however it is changed, and reads a
// text that is not a number as its minimum.

#include <QLineEdit>
#include <QtTest>

#include "platform/SpinEdit.h"

class TestSpinEdit : public QObject {
    Q_OBJECT

private slots:
    void saisie_data();
    void saisie();
    void flechesEtProgramme();
    void maximum();
};

void TestSpinEdit::saisie_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("attendu");
    QTest::newRow("dans l'intervalle") << "7" << 7;
    QTest::newRow("espaces") << " 12 " << 12;
    QTest::newRow("signe plus") << "+9" << 9;
    QTest::newRow("trop grand") << "99" << 15;
    QTest::newRow("trop petit") << "0" << 1;
    QTest::newRow("negatif") << "-3" << 1;
    QTest::newRow("hors des entiers") << "99999999999999999999" << 15;
    QTest::newRow("hors des entiers, negatif") << "-99999999999999999999" << 1;
    QTest::newRow("lettres") << "abc" << 1;
    QTest::newRow("chiffres et lettres") << "1a" << 1;
    QTest::newRow("signe seul") << "-" << 1;
    QTest::newRow("vide") << "" << 1;
}

// Typed for real, through the field's validator; then read both ways the
// program can meet it: read while still typed, and left with Enter.
void TestSpinEdit::saisie() {
    QFETCH(QString, texte);
    QFETCH(int, attendu);
    for (bool parEntree : {false, true}) {
        SpinEdit s(nullptr, 0, 0, 33, 22, 1, 15, 4);
        auto* champ = s.findChild<QLineEdit*>();
        QVERIFY(champ != nullptr);
        champ->selectAll();
        QTest::keyClick(champ, Qt::Key_Backspace);
        QTest::keyClicks(champ, texte);
        QCOMPARE(champ->text(), texte);  // any text may be typed
        if (parEntree) {
            QTest::keyClick(&s, Qt::Key_Return);
            QCOMPARE(s.value(), attendu);
        } else {
            QCOMPARE(s.Value(), attendu);
        }
        QCOMPARE(champ->text(), QString::number(attendu));
    }
}

void TestSpinEdit::flechesEtProgramme() {
    SpinEdit s(nullptr, 0, 0, 33, 22, 1, 15, 1);
    QCOMPARE(s.geometry(), QRect(0, 0, 33, 22));
    s.stepDown();
    QCOMPARE(s.Value(), 1);
    s.setValue(14);
    s.stepUp();
    s.stepUp();
    QCOMPARE(s.Value(), 15);
    s.setValue(40);
    QCOMPARE(s.Value(), 15);
    s.setValue(-2);
    QCOMPARE(s.Value(), 1);
}

void TestSpinEdit::maximum() {
    SpinEdit s(nullptr, 0, 0, 33, 22, 0, 15, 3);
    s.setMaximum(5);
    QCOMPARE(s.Value(), 3);  // in range: untouched
    s.setMaximum(21);
    QCOMPARE(s.Value(), 3);  // a higher maximum never raises it
    s.setValue(21);
    s.setMaximum(1);
    QCOMPARE(s.Value(), 1);  // clamped
    QCOMPARE(s.minimum(), 0);
}

QTEST_MAIN(TestSpinEdit)
#include "tst_SpinEdit.moc"
