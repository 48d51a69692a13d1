// Windows inside a screen's available area: a client rectangle with its
// frame moved and shrunk into a small screen's area, and a remembered place
// used only while it lies on a screen.

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include "platform/PlaceEcran.h"
#include "platform/Reglages.h"

class TstPlaceEcran : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QDir::temp().filePath(QStringLiteral("quilvane-tst-placeecran")));
    }
    void cleanup() { reglages().remove(QStringLiteral("fenetres")); }

    void dansLaZone_data() {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QRect>("zone");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("attendu");
        const QRect petit(0, 0, 1024, 768);
        // 1024x768 at a scale of 2, under a 24-pixel panel of the desktop.
        const QRect double_(0, 24, 512, 360);
        QTest::newRow("already inside") << QRect(100, 100, 300, 200) << petit << QSize() << QRect(100, 100, 300, 200);
        // The library window below the panel: its buttons went below the edge.
        QTest::newRow("below the edge") << QRect(212, 494, 720, 520) << petit << QSize()
                                        << QRect(212, 244, 720, 520);
        QTest::newRow("off to the right") << QRect(900, 10, 300, 200) << petit << QSize()
                                          << QRect(1024 - 4 - 300, 30, 300, 200);
        QTest::newRow("above and left") << QRect(-50, -40, 100, 100) << petit << QSize() << QRect(4, 30, 100, 100);
        QTest::newRow("taller than the screen") << QRect(212, 494, 720, 520) << double_ << QSize()
                                                << QRect(4, 54, 504, 326);
        QTest::newRow("a minimum that fits") << QRect(0, 0, 50, 50) << petit << QSize(200, 120)
                                             << QRect(4, 30, 200, 120);
        QTest::newRow("a minimum larger than the screen") << QRect(0, 0, 900, 900) << double_ << QSize(700, 700)
                                                          << QRect(4, 54, 504, 326);
        QTest::newRow("a screen at an offset") << QRect(0, 0, 300, 200) << QRect(1920, 0, 1024, 768) << QSize()
                                               << QRect(1924, 30, 300, 200);
    }
    void dansLaZone() {
        QFETCH(QRect, client);
        QFETCH(QRect, zone);
        QFETCH(QSize, minimum);
        QFETCH(QRect, attendu);
        const QMargins cadre(4, 30, 4, 4);
        const QRect r = clientDansZone(client, cadre, zone, minimum);
        QCOMPARE(r, attendu);
        QVERIFY(zone.contains(r.marginsAdded(cadre)));
    }

    // A place saved on a screen is used again; one that no screen shows
    // (a screen unplugged, a smaller one) is not.
    void placeRetenue() {
        const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget fenetre;
        fenetre.resize(200, 100);
        {
            QSettings s = reglages();
            s.beginGroup(QStringLiteral("fenetres"));
            s.setValue(QStringLiteral("essai"), QRect(ecran.right() + 3000, ecran.bottom() + 3000, 200, 100));
        }
        placerDansEcran(fenetre, ecran.topLeft() + QPoint(40, 60), QStringLiteral("essai"));
        QCOMPARE(fenetre.geometry(), QRect(ecran.topLeft() + QPoint(40, 60), QSize(200, 100)));

        // Moved by the user, hidden: saved, and used at the next placing.
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        const QRect ailleurs(ecran.topLeft() + QPoint(70, 90), QSize(220, 110));
        fenetre.setGeometry(ailleurs);
        fenetre.hide();
        QWidget autre;
        autre.resize(200, 100);
        placerDansEcran(autre, ecran.topLeft() + QPoint(40, 60), QStringLiteral("essai"));
        QCOMPARE(autre.geometry(), ailleurs);
    }
};

QTEST_MAIN(TstPlaceEcran)
#include "tst_placeecran.moc"
