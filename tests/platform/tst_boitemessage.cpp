// The real modal box behind the core's Rapporteur: closed from a short
// timer, as Qt's own tests do, after reading what it shows.

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "model/Rapport.h"
#include "platform/Application.h"
#include "platform/BoiteMessage.h"

// Each test arms a timer before a blocking call to signaler or afficherMessage. The call runs the
// box's modal loop and returns only after the timer's lambda has read the box and clicked one of
// its buttons.
class TstBoiteMessage : public QObject {
    Q_OBJECT

    struct Vu {
        QString texte, titre;
        QMessageBox::Icon icone = QMessageBox::Information;
        QStringList boutons;
        // Stays false when no QMessageBox is the active modal widget as the timer fires, so tests
        // check it before the contents, to tell a missing box from a wrong one.
        bool trouve = false;
    };

    // Reads the modal box once it is up, then presses the given button.
    static void repondreBientot(Vu& vu, QMessageBox::StandardButton appui) {
        // Capturing vu by reference holds only because the caller is still blocked inside the
        // modal call when this fires.
        QTimer::singleShot(50, [&vu, appui] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (boite == nullptr) return;
            vu.trouve = true;
            vu.texte = boite->text();
            vu.titre = boite->windowTitle();
            vu.icone = boite->icon();
            for (QAbstractButton* b : boite->buttons()) vu.boutons << b->text();
            // Sorted so the comparison does not depend on the order in which the box lays out its
            // buttons.
            vu.boutons.sort();
            // The pressed button must be among the box's own; the click closes the box and lets
            // the blocked call return.
            boite->button(appui)->click();
        });
    }

private slots:
    void initTestCase() {
        // Expected button texts such as "Annuler" come from Qt's French catalogue, so without it
        // every text comparison would fail.
        QVERIFY2(Application::InstallerFrancais(), "qtbase_fr.qm (qt6-translations-l10n) is missing");
        // Installed once for the whole case; cleanupTestCase removes it again through
        // definirRapporteur.
        installerBoiteMessage();
    }

    void signalerPasseParLaBoite_data() {
        QTest::addColumn<int>("boutons");
        QTest::addColumn<int>("appui");
        QTest::addColumn<QStringList>("attendus");
        QTest::addColumn<int>("reponse");
        const QStringList ok{"OK"}, okAnnuler{"Annuler", "OK"};
        // Columns: the buttons asked for, the Qt button pressed, the sorted texts expected, the
        // answer expected. "Annuler" sorts before "OK".
        QTest::newRow("OK seul") << int(BoutonsMessage::Ok) << int(QMessageBox::Ok) << ok
                                 << int(ReponseMessage::Ok);
        QTest::newRow("OK et Annuler, OK") << int(BoutonsMessage::OkAnnuler) << int(QMessageBox::Ok)
                                           << okAnnuler << int(ReponseMessage::Ok);
        QTest::newRow("OK et Annuler, Annuler") << int(BoutonsMessage::OkAnnuler)
                                                << int(QMessageBox::Cancel) << okAnnuler
                                                << int(ReponseMessage::Annuler);
    }

    void signalerPasseParLaBoite() {
        QFETCH(int, boutons);
        QFETCH(int, appui);
        QFETCH(QStringList, attendus);
        QFETCH(int, reponse);
        Vu vu;
        repondreBientot(vu, QMessageBox::StandardButton(appui));
        const ReponseMessage r = signaler("Veuillez finir la définition des contours",
                                          "Erreur(Traceur IFS)", BoutonsMessage(boutons));
        QVERIFY(vu.trouve);
        QCOMPARE(vu.texte, QString("Veuillez finir la définition des contours"));
        QCOMPARE(vu.titre, QString("Erreur(Traceur IFS)"));
        // The box carries no icon, even though the title reads as an error.
        QCOMPARE(vu.icone, QMessageBox::NoIcon);
        QCOMPARE(vu.boutons, attendus);
        QCOMPARE(int(r), reponse);
    }

    // The questions whose buttons say what they do: their texts, the
    // default (Return), Escape, and what each button answers.
    void questionsNommees_data() {
        QTest::addColumn<int>("boutons");
        QTest::addColumn<QString>("appui");
        QTest::addColumn<QStringList>("attendus");
        QTest::addColumn<QString>("parDefaut");
        QTest::addColumn<int>("reponse");
        const QStringList enregistrer{"Annuler", "Enregistrer", "Ne pas enregistrer"};
        // Ampersands mark mnemonics and stay in QAbstractButton::text(), so they are compared as
        // they are.
        const QStringList rendu{"&Abandonner le rendu", "Annuler", "Attendre la &fin"};
        const QStringList recuperation{"Ignorer", "Récupérer"};
        const int e = int(BoutonsMessage::EnregistrerOuNon), r = int(BoutonsMessage::AttendreAbandonner),
                  g = int(BoutonsMessage::RecupererIgnorer);
        QTest::newRow("enregistrer, Ne pas enregistrer")
            << e << "Ne pas enregistrer" << enregistrer << "Enregistrer" << int(ReponseMessage::NePasEnregistrer);
        QTest::newRow("rendu, Attendre la fin") << r << "Attendre la &fin" << rendu << "Attendre la &fin"
                                                << int(ReponseMessage::Ok);
        QTest::newRow("rendu, Abandonner le rendu")
            << r << "&Abandonner le rendu" << rendu << "Attendre la &fin" << int(ReponseMessage::Abandonner);
        // An empty press means Escape is the only key used, and it answers Annuler.
        QTest::newRow("rendu, Escape") << r << "" << rendu << "Attendre la &fin" << int(ReponseMessage::Annuler);
        QTest::newRow("récupération, Récupérer") << g << "Récupérer" << recuperation << "Récupérer"
                                                 << int(ReponseMessage::Ok);
        QTest::newRow("récupération, Ignorer") << g << "Ignorer" << recuperation << "Récupérer"
                                               << int(ReponseMessage::Ignorer);
    }
    void questionsNommees() {
        QFETCH(int, boutons);
        QFETCH(QString, appui);
        QFETCH(QStringList, attendus);
        QFETCH(QString, parDefaut);
        QFETCH(int, reponse);
        QStringList vus;
        QString defaut;
        bool ouverteApresEchap = false;
        // Run once the box's own loop runs.
        QTimer::singleShot(0, [&] {
            // A zero delay is enough because afficherMessage does not return until the box is
            // closed, so the timer fires inside the box's own loop.
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (boite == nullptr) return;
            for (QAbstractButton* b : boite->buttons()) vus << b->text();
            vus.sort();
            if (boite->defaultButton() != nullptr) defaut = boite->defaultButton()->text();
            // Escape first where it must not answer, or as the answer.
            if (appui.isEmpty() || boutons == int(BoutonsMessage::RecupererIgnorer)) {
                QTest::keyClick(boite, Qt::Key_Escape);
                // Records whether Escape left the box open; only the recovery box must survive it.
                ouverteApresEchap = boite->isVisible();
            }
            // The visibility check stops a click on a box that Escape has already closed. An empty
            // press matches no button text.
            for (QAbstractButton* b : boite->buttons())
                if (b->text() == appui && boite->isVisible()) b->click();
        });
        const ReponseMessage r = afficherMessage("Une question ?", "Quilvane", BoutonsMessage(boutons));
        QCOMPARE(vus, attendus);
        QCOMPARE(defaut, parDefaut);
        QCOMPARE(int(r), reponse);
        // Escape answers "Annuler" where there is one; the recovery box
        // waits for a choice.
        QCOMPARE(ouverteApresEchap, boutons == int(BoutonsMessage::RecupererIgnorer));
    }

    // The trailing space of the quit question is kept.
    void texteGardeSesEspaces() {
        Vu vu;
        repondreBientot(vu, QMessageBox::Cancel);
        afficherMessage("Quitter ? ", "Quilvane", BoutonsMessage::OkAnnuler);
        QCOMPARE(vu.texte, QString("Quitter ? "));
    }

    // A name read from a file, markup and all, is shown as written, and
    // the rest of the message with it.
    void texteBrut() {
        Vu vu;
        bool brut = false;
        // This timer is started before repondreBientot's timer, with the same delay, so that it
        // reads the format before the click closes the box.
        QTimer::singleShot(50, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (boite != nullptr) brut = boite->textFormat() == Qt::PlainText;
        });
        repondreBientot(vu, QMessageBox::Ok);
        // Under rich text the bold tags would vanish and the unclosed "<!--" would swallow the
        // rest of the line.
        afficherMessage("entrée « <b>A</b><!-- » : ignorée", "Ouverture", BoutonsMessage::Ok);
        QCOMPARE(vu.texte, QString("entrée « <b>A</b><!-- » : ignorée"));
        QVERIFY(brut);
    }

    // A report taller than the screen scrolls in a box that fits on it,
    // its buttons reachable.
    void rapportLongDefile() {
        QStringList lignes;
        // 300 long lines, enough to be far taller than any screen.
        for (int i = 0; i < 300; ++i)
            lignes << QStringLiteral("fichier-%1.ifs, ligne 1, entrée « un nom très long et presque pareil "
                                     "aux autres %1 » : nom déjà pris plus haut dans le fichier")
                          .arg(i);
        QRect cadre, ecran;
        QString vu;
        QStringList boutons;
        // The report appears in a plain dialog, not a QMessageBox, so it is reached through its
        // QPlainTextEdit and QDialogButtonBox children.
        QTimer::singleShot(50, [&] {
            QWidget* boite = QApplication::activeModalWidget();
            if (boite == nullptr) return;
            cadre = boite->frameGeometry();
            ecran = boite->screen()->availableGeometry();
            if (auto* zone = boite->findChild<QPlainTextEdit*>()) vu = zone->toPlainText();
            for (QPushButton* b : boite->findChildren<QPushButton*>()) boutons << b->text();
            boutons.sort();
            // Cancel is clicked, so the answer must be Annuler.
            auto* annuler = boite->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
            annuler->click();
        });
        const ReponseMessage r = afficherMessage(lignes.join('\n').toStdString(), "Ouverture de 40 fichiers",
                                                 BoutonsMessage::OkAnnuler);
        QCOMPARE(vu, lignes.join('\n'));
        QCOMPARE(boutons, (QStringList{"Annuler", "OK"}));
        // The frame height includes the title bar and must not exceed the screen's available
        // height.
        QVERIFY2(cadre.height() <= ecran.height(), qPrintable(QStringLiteral("%1 > %2").arg(cadre.height()).arg(ecran.height())));
        QCOMPARE(int(r), int(ReponseMessage::Annuler));
    }

    // A report's details are behind Qt's own button, not in its text; the
    // next message has none.
    void detailsALaDemande() {
        QString details, detailsApres;
        QTimer::singleShot(50, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (boite == nullptr) return;
            details = boite->detailedText();
            boite->button(QMessageBox::Ok)->click();
        });
        // The fourth argument becomes the box's detailedText, while the short message stays the
        // visible text.
        signaler("34 fractales : poids ramenés à une somme de 1", "Ouverture", BoutonsMessage::Ok,
                 "t.ifs, ligne 1, entrée « a » : poids ramenés à une somme de 1 (somme lue : 1.06)");
        QCOMPARE(details, QString("t.ifs, ligne 1, entrée « a » : poids ramenés à une somme de 1 (somme lue : 1.06)"));
        QTimer::singleShot(50, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (boite == nullptr) return;
            detailsApres = boite->detailedText();
            boite->button(QMessageBox::Ok)->click();
        });
        // A call without details must show an empty detailedText, not the one left by the previous
        // message.
        signaler("Enregistré", "Enregistrer");
        QCOMPARE(detailsApres, QString());
    }

    void cleanupTestCase() {
        // Removes the installed reporter, then waits until every box has been deleted and no
        // top-level widget is left.
        definirRapporteur({});
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }
};

QTEST_MAIN(TstBoiteMessage)
#include "tst_boitemessage.moc"
