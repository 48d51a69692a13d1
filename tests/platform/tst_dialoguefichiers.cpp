// Qt's file dialog made French and uncut: types and dates in French, the
// date column as wide as its title.

#include <QAbstractProxyModel>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "platform/Application.h"
#include "platform/DialogueFichiers.h"

// Opens a real non-native QFileDialog on a temporary folder and reads its tree view.
class TstDialogueFichiers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(Application::InstallerFrancais()); }

    void listeEnFrancais() {
        QTemporaryDir dossier;
        // One folder and three 2048-byte files; each file's size must read "2.0 Ko".
        QDir(dossier.path()).mkdir(QStringLiteral("sous"));
        for (const char* nom : {"fern.ifs", "vue.png", "notes.txt"}) {
            QFile f(dossier.filePath(QString::fromUtf8(nom)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2048, 'x'));
        }
        QFileDialog d(nullptr, QStringLiteral("Ouvrir"), dossier.path());
        // Only the non-native dialog has the "treeView" child read below; franciserDialogue is
        // applied before it is shown.
        d.setOption(QFileDialog::DontUseNativeDialog);
        franciserDialogue(d);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* liste = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(liste != nullptr);
        const QAbstractItemModel* m = liste->model();
        const QModelIndex racine = liste->rootIndex();
        // The listing loads asynchronously, so the test waits for the 4 rows: the folder and the 3
        // files.
        QTRY_COMPARE(m->rowCount(racine), 4);
        QMap<QString, QStringList> lignes;
        // Rows are keyed by name because their order is not fixed. Columns 1 and 2 hold the size
        // and the type, and a folder has an empty size.
        for (int r = 0; r < 4; ++r)
            lignes[m->index(r, 0, racine).data().toString()] = {m->index(r, 1, racine).data().toString(),
                                                               m->index(r, 2, racine).data().toString()};
        QCOMPARE(lignes["sous"], (QStringList{"", "Dossier"}));
        QCOMPARE(lignes["fern.ifs"], (QStringList{"2.0 Ko", "Bibliothèque IFS"}));
        QCOMPARE(lignes["vue.png"], (QStringList{"2.0 Ko", "Image PNG"}));
        QCOMPARE(lignes["notes.txt"], (QStringList{"2.0 Ko", "Fichier TXT"}));
        // The regular expression checks only the layout: two digits, two digits, four digits, then
        // hours and minutes.
        const QString date = m->index(0, 3, racine).data().toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$")).match(date).hasMatch(),
                 qPrintable(date));
        // The date column holds its title and its dates.
        const QString titre = m->headerData(3, Qt::Horizontal).toString();
        QCOMPARE(titre, QStringLiteral("Dernière modification"));
        // The header is measured with its own font and the dates with the view's font, because the
        // two may differ.
        const QFontMetrics fm(liste->header()->font());
        QTRY_VERIFY(liste->header()->sectionSize(3) >= fm.horizontalAdvance(titre));
        QVERIFY(liste->columnWidth(3) >= liste->fontMetrics().horizontalAdvance(date));
    }
};

QTEST_MAIN(TstDialogueFichiers)
#include "tst_dialoguefichiers.moc"
