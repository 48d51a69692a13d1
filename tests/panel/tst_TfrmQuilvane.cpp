// The control panel over a real engine and a drawing window that is never
// shown: layout, then each command through a click on its real button.

#include <memory>
#include <string>
#include <vector>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "engine/TraceurIFS.h"
#include "model/Rapport.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Bouton.h"
#include "platform/ChampTexte.h"
#include "platform/SpinEdit.h"
#include "platform/TrackBar.h"

namespace {
// One message as the fixture's hook received it, with the buttons it asked for.
struct Message {
    std::string texte;
    std::string titre;
    BoutonsMessage boutons;
};

// The text the engine reports when a contour drawing command is clicked while contours are being
// defined.
const char* const kRefus = "Veuillez finir la définition des contours";
}  // namespace

// Each test gets, through init, a fresh drawing window with its own engine and a fresh shown
// panel, while a message hook records into messages and answers with reponse; cleanup undoes all
// of it.
class TestPanneau : public QObject {
    Q_OBJECT

    std::vector<Message> messages;
    // The reply the hook gives to every message; init resets it to Ok and quitter sets it per row.
    ReponseMessage reponse = ReponseMessage::Ok;
    // The hook that was in place before init, put back by cleanup.
    Rapporteur ancien;
    std::unique_ptr<TForm1> fenetre;
    std::unique_ptr<TfrmQuilvane> panneau;

    // Dereferences the engine without a check, so it may only be used while fenetre->traceur is
    // set; sansMoteur resets it and never calls this.
    TraceurIFS& t() { return *fenetre->traceur; }
    void cliquer(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    QString nom() const { return panneau->TxtNomFractale->text(); }
    QString legende() const { return panneau->ButtonStopperPoints->text(); }
    // Clicks "next" until the engine's current index is i; navigation wraps, so any i from 0 to 13
    // is reached, but any other value never ends the loop.
    void allerA(int i) {
        while (t().fractales.numFractale != i) cliquer(panneau->cmdFractaleSuivante);
    }

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void disposition_data();
    void disposition();
    void reglagesEtBulle();
    void ordreTabulation();
    void miseAJour();

    void navigationBoucle_data();
    void navigationBoucle();
    void changementDeFractaleRelanceTout();
    void numeroDeTransfoSuitLaFractale();

    void stopperPuisTracer();
    void laLegendeDecide();

    void tracerContours();
    void tailleMinimale_data();
    void tailleMinimale();
    void refusPendantDefinition_data();
    void refusPendantDefinition();
    void definirContoursDeuxFois();
    void modifierElement();

    void saisieDuNomSansEffet();
    void aPropos();
    void quitter_data();
    void quitter();
    void sansMoteur();
};

// The hook is installed first so that messages raised while building are recorded; the drawing
// window and its engine exist, and Form1 points at the window, before the panel is built, and
// frmQuilvane then points at the panel.
void TestPanneau::init() {
    messages.clear();
    reponse = ReponseMessage::Ok;
    ancien = definirRapporteur([this](const std::string& texte, const std::string& titre,
                                      BoutonsMessage boutons) {
        messages.push_back({texte, titre, boutons});
        return reponse;
    });
    fenetre = std::make_unique<TForm1>();
    // terminer becomes a function that does nothing, so whatever the window calls it for has no
    // effect during the tests.
    fenetre->terminer = [](int) {};
    Form1 = fenetre.get();
    fenetre->traceur = std::make_unique<TraceurIFS>();
    panneau = std::make_unique<TfrmQuilvane>(contexteProgramme());
    frmQuilvane = panneau.get();
    // As the render loop does before its first frame step.
    panneau->MettreAJour();
    panneau->show();
}

// Global pointers are cleared before the objects they point at are destroyed, then the previous
// hook is restored.
void TestPanneau::cleanup() {
    frmQuilvane = nullptr;
    panneau.reset();
    Form1 = nullptr;
    fenetre.reset();
    definirRapporteur(ancien);
}

// Every panel and window created by the tests must be gone once they all have run.
void TestPanneau::cleanupTestCase() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

// --- layout ----------------------------------------------------------------------

void TestPanneau::disposition_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometrie");
    QTest::addColumn<QString>("texte");
    // One row per widget, tagged by its object name, with its parent's object name, its geometry
    // as left, top, width, height, and its UTF-8 text.
    const auto ligne = [](const char* nom, const char* parent, int l, int h, int w, int ht,
                          const char* texte) {
        QTest::newRow(nom) << QString::fromLatin1(parent) << QRect(l, h, w, ht)
                           << QString::fromUtf8(texte);
    };
    ligne("CSpinEditNumTransfo", "zoneClient", 136, 118, 33, 22, "1");
    ligne("cmdModifierFractale", "zoneClient", 16, 120, 113, 17, "Modifier l'élément n°");
    ligne("ButtonStopperPoints", "zoneClient", 128, 8, 97, 17, "Stopper les points");
    ligne("TxtNomFractale", "zoneClient", 24, 4, 81, 21, "crystal");
    ligne("GroupBox1", "zoneClient", 15, 26, 193, 87, "Contours");
    ligne("Label1", "GroupBox1", 104, 16, 45, 13, "précision:");
    ligne("Label2", "GroupBox1", 104, 40, 71, 13, "Taille minimale:");
    ligne("TrackBarTailleMin", "GroupBox1", 104, 56, 81, 17, "");
    ligne("CSpinEditContourPrecision", "GroupBox1", 152, 14, 33, 22, "1");
    ligne("BoutonTracerContour", "GroupBox1", 8, 16, 89, 20, "Tracer contours");
    ligne("BouttonTracerContour2", "GroupBox1", 8, 40, 89, 20, "Tracer contours2");
    ligne("ButtonDefinirContour0", "GroupBox1", 8, 65, 89, 18, "définir contours");
    ligne("cmdFractalePrecedente", "zoneClient", 8, 4, 17, 17, "<");
    ligne("cmdFractaleSuivante", "zoneClient", 105, 5, 17, 17, ">");
    ligne("cmdHein", "zoneClient", 208, 128, 25, 17, "?");
}

void TestPanneau::disposition() {
    QFETCH(QString, parent);
    QFETCH(QRect, geometrie);
    QFETCH(QString, texte);
    // Constructed fresh: MettreAJour has already changed the map number.
    TfrmQuilvane neuf(contexteProgramme());
    // The row's tag is the object name to look for.
    auto* w = neuf.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w != nullptr);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    // A label must keep its place and be at least as large both as the given size and as its own
    // size hint.
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // Labels keep their place and grow to show their whole text.
        QCOMPARE(w->pos(), geometrie.topLeft());
        QVERIFY(w->width() >= geometrie.width() && w->height() >= geometrie.height());
        QVERIFY(w->width() >= l->sizeHint().width() && w->height() >= l->sizeHint().height());
        QCOMPARE(l->text(), texte);
        return;
    }
    // Any other widget must have exactly the given geometry, then its text is checked according to
    // its kind: button caption, line edit text, spin box value, group box title; a widget of none
    // of these kinds is checked on geometry alone.
    QCOMPARE(w->geometry(), geometrie);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) QCOMPARE(b->text(), texte);
    if (auto* e = qobject_cast<QLineEdit*>(w)) QCOMPARE(e->text(), texte);
    if (auto* s = qobject_cast<QSpinBox*>(w)) QCOMPARE(QString::number(s->value()), texte);
    if (auto* g = qobject_cast<QGroupBox*>(w)) QCOMPARE(g->title(), texte);
}

void TestPanneau::reglagesEtBulle() {
    // A fresh panel, never shown and never refreshed, so its spin box still has its range from
    // construction.
    TfrmQuilvane neuf(contexteProgramme());
    QCOMPARE(neuf.windowTitle(), QStringLiteral("Quilvane"));
    QCOMPARE(neuf.pos(), QPoint(208, 276));
    // The client area under the menu bar keeps the window's original size.
    QCOMPARE(neuf.zoneClient->size(), QSize(238, 149));
    QCOMPARE(neuf.zoneClient->pos(), QPoint(0, neuf.menu->height()));
    QCOMPARE(neuf.size(), QSize(238, neuf.menu->height() + 149));
    QCOMPARE(neuf.font().pointSize(), 8);
    QCOMPARE(neuf.font().styleHint(), QFont::SansSerif);
    QVERIFY(!neuf.isVisible());

    // 0..15 before any refresh; MettreAJour then narrows the maximum to the entry's map count
    // minus one, as miseAJour shows.
    QCOMPARE(neuf.CSpinEditNumTransfo->minimum(), 0);
    QCOMPARE(neuf.CSpinEditNumTransfo->maximum(), 15);
    QCOMPARE(neuf.CSpinEditContourPrecision->minimum(), 1);
    QCOMPARE(neuf.CSpinEditContourPrecision->maximum(), 15);
    QCOMPARE(neuf.TrackBarTailleMin->orientation(), Qt::Horizontal);
    QCOMPARE(neuf.TrackBarTailleMin->minimum(), 10);
    QCOMPARE(neuf.TrackBarTailleMin->maximum(), 100);
    // The slider runs 10..100 and starts at 55.
    QCOMPARE(neuf.TrackBarTailleMin->value(), 55);
    QCOMPARE(neuf.TrackBarTailleMin->tickPosition(), QSlider::NoTicks);
    QVERIFY(!neuf.TxtNomFractale->isReadOnly());
    QCOMPARE(neuf.ButtonDefinirContour0->toolTip(), QStringLiteral("définir contours au niveau 0"));
}

void TestPanneau::ordreTabulation() {
    const QStringList attendu = {
        "CSpinEditNumTransfo", "cmdModifierFractale", "ButtonStopperPoints", "TxtNomFractale",
        "CSpinEditContourPrecision", "BoutonTracerContour", "BouttonTracerContour2",
        "TrackBarTailleMin", "ButtonDefinirContour0",
        "cmdFractalePrecedente", "cmdFractaleSuivante", "cmdHein"};
    // Walk the focus chain once round, naming each stop by the control it
    // belongs to (a spin box's inner field counts as the spin box).
    QStringList vu;
    QWidget* debut = panneau->CSpinEditNumTransfo;
    QWidget* w = debut;
    do {
        // Only widgets that accept tab focus are stops.
        if (w->focusPolicy() & Qt::TabFocus) {
            QWidget* c = w;
            while (c != nullptr && !attendu.contains(c->objectName())) c = c->parentWidget();
            // Consecutive stops inside the same control are counted once.
            if (c != nullptr && (vu.isEmpty() || vu.last() != c->objectName()))
                vu << c->objectName();
        }
        w = w->nextInFocusChain();
    } while (w != debut && w != nullptr);
    // The walk comes back round to its start, so the first control may appear again at the end;
    // that repeat is dropped.
    if (vu.size() > 1 && vu.last() == vu.first()) vu.removeLast();
    QCOMPARE(vu, attendu);
}

void TestPanneau::miseAJour() {
    // Refreshed on "crystal": its two maps bring the map number's maximum to 1.
    QCOMPARE(nom(), QStringLiteral("crystal"));
    // Crystal has two maps, so the highest map index is 1, and the value shows 1 as well.
    QCOMPARE(panneau->CSpinEditNumTransfo->maximum(), 1);
    QCOMPARE(panneau->CSpinEditNumTransfo->value(), 1);
}

// --- navigation -----------------------------------------------------------------

void TestPanneau::navigationBoucle_data() {
    QTest::addColumn<int>("depart");
    QTest::addColumn<bool>("suivante");
    QTest::addColumn<int>("arrivee");
    QTest::addColumn<QString>("nomArrivee");
    // Wrapping: "<" on index 0 goes to 13, the last of 14 entries, and ">" on 13 goes back to 0.
    QTest::newRow("< sur crystal") << 0 << false << 13 << "yrl";
    QTest::newRow("> sur yrl") << 13 << true << 0 << "crystal";
    QTest::newRow("> sur crystal") << 0 << true << 1 << "triangle";
    QTest::newRow("< sur triangle") << 1 << false << 0 << "crystal";
}

void TestPanneau::navigationBoucle() {
    QFETCH(int, depart);
    QFETCH(bool, suivante);
    QFETCH(int, arrivee);
    QFETCH(QString, nomArrivee);
    // The wrap rows assume exactly 14 entries, so 13 is the last.
    QCOMPARE(t().fractales.nbFractales, 14);
    allerA(depart);
    cliquer(suivante ? panneau->cmdFractaleSuivante : panneau->cmdFractalePrecedente);
    QCOMPARE(t().fractales.numFractale, arrivee);
    QCOMPARE(nom(), nomArrivee);
    QVERIFY(messages.empty());
}

// After stopping the points, clearing the erase request and entering definition mode, "next" must
// move to index 1, show the real name, restore the caption and the points and request an erase.
void TestPanneau::changementDeFractaleRelanceTout() {
    cliquer(panneau->ButtonStopperPoints);
    t().aEffacer = false;
    t().modeDefinition = true;
    t().fractales.numFractale = 0;
    cliquer(panneau->cmdFractaleSuivante);
    QCOMPARE(nom(), QString::fromStdString(t().fractales.nomCourant()));
    QCOMPARE(t().fractales.numFractale, 1);
    QCOMPARE(legende(), QStringLiteral("Stopper les points"));
    QVERIFY(t().pointsActifs);
    QVERIFY(t().aEffacer);
    QVERIFY(t().modeDefinition);  // navigation leaves the modes alone
}

// Fractint has 22 maps, so the maximum becomes 21 while the value stays 1; zigzag's two maps clamp
// a value of 21 down to 1, and going back raises only the maximum.
void TestPanneau::numeroDeTransfoSuitLaFractale() {
    SpinEdit* num = panneau->CSpinEditNumTransfo;
    allerA(4);
    QCOMPARE(nom(), QStringLiteral("fractint"));
    QCOMPARE(num->maximum(), 21);
    QCOMPARE(num->value(), 1);  // more maps never raise the number
    num->setValue(21);
    cliquer(panneau->cmdFractaleSuivante);
    QCOMPARE(nom(), QStringLiteral("zigzag"));
    QCOMPARE(num->maximum(), 1);
    QCOMPARE(num->value(), 1);
    cliquer(panneau->cmdFractalePrecedente);
    QCOMPARE(num->maximum(), 21);
    QCOMPARE(num->value(), 1);
    QCOMPARE(num->minimum(), 0);
}

// --- points -----------------------------------------------------------------------

void TestPanneau::stopperPuisTracer() {
    // Cleared first, so the test also proves that toggling the points never requests an erase.
    t().aEffacer = false;
    cliquer(panneau->ButtonStopperPoints);
    QVERIFY(!t().pointsActifs);
    QCOMPARE(legende(), QStringLiteral("Tracer les points"));
    cliquer(panneau->ButtonStopperPoints);
    QVERIFY(t().pointsActifs);
    QCOMPARE(legende(), QStringLiteral("Stopper les points"));
    QVERIFY(!t().aEffacer);
}

// The button acts on its caption, not on the engine's flag: with "Tracer les points" showing it
// turns the points on even if they already are, and with "Stopper les points" showing it turns
// them off even if they already are.
void TestPanneau::laLegendeDecide() {
    // The points were turned on elsewhere while the caption offers to resume.
    cliquer(panneau->ButtonStopperPoints);
    t().pointsActifs = true;
    cliquer(panneau->ButtonStopperPoints);
    QVERIFY(t().pointsActifs);
    QCOMPARE(legende(), QStringLiteral("Stopper les points"));
    // And turned off while the caption offers to stop.
    t().pointsActifs = false;
    cliquer(panneau->ButtonStopperPoints);
    QVERIFY(!t().pointsActifs);
    QCOMPARE(legende(), QStringLiteral("Tracer les points"));
}

// --- contours --------------------------------------------------------------------

void TestPanneau::tracerContours() {
    // "Tracer contours" copies the precision from its spin box, requests that drawing and an
    // erase, and leaves the other contour drawing off.
    t().aEffacer = false;
    panneau->CSpinEditContourPrecision->setValue(15);
    cliquer(panneau->BoutonTracerContour);
    QCOMPARE(t().precision, 15);
    QVERIFY(t().aTracerContours);
    QVERIFY(t().aEffacer);
    QVERIFY(!t().aTracerContours2);
    QVERIFY(messages.empty());
}

// The expected size is position times 0.1 times the view width over 20, stored as a float: 55 on a
// 20-wide view gives 5.5, 55 on a 1.2-wide view gives 55 * 0.1 * 0.06 = 0.33, and 100 on a
// 200-wide view gives 100.
void TestPanneau::tailleMinimale_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("largeurVue");
    QTest::addColumn<float>("taille");
    QTest::newRow("10") << 10 << 20.0 << 1.0f;
    QTest::newRow("55") << 55 << 20.0 << 5.5f;
    QTest::newRow("100") << 100 << 20.0 << 10.0f;
    QTest::newRow("33") << 33 << 20.0 << 3.2999999523f;  // 3.3 rounded once, to float
    // Another view (a new fractal, 1.2 wide): the slider spans it.
    QTest::newRow("55, vue de 1.2") << 55 << 1.2 << static_cast<float>(55 * 0.1 * (1.2 / 20));
    QTest::newRow("100, vue de 200") << 100 << 200.0 << 100.0f;
}

void TestPanneau::tailleMinimale() {
    QFETCH(int, position);
    QFETCH(double, largeurVue);
    QFETCH(float, taille);
    // The world is set to a view largeurVue wide centred on x = 0, with y from -2 to 13, and the
    // previous zoom is put back at the end.
    const Zoom avant = t().zoom;
    t().zoom.definirMonde(-largeurVue / 2, largeurVue / 2, -2, 13);
    t().aEffacer = false;
    panneau->TrackBarTailleMin->setValue(position);
    cliquer(panneau->BouttonTracerContour2);
    QCOMPARE(t().tailleMin, taille);
    QVERIFY(t().aTracerContours2);
    QVERIFY(t().aEffacer);
    QVERIFY(!t().aTracerContours);
    QVERIFY(messages.empty());
    t().zoom = avant;
}

void TestPanneau::refusPendantDefinition_data() {
    QTest::addColumn<QString>("bouton");
    QTest::newRow("Tracer contours") << "BoutonTracerContour";
    QTest::newRow("Tracer contours2") << "BouttonTracerContour2";
}

// While contours are being defined, either contour button raises exactly one error with an OK
// button and changes nothing: precision and minimum size keep their earlier values despite the new
// control values, no drawing or erase is requested, and definition mode stays on.
void TestPanneau::refusPendantDefinition() {
    QFETCH(QString, bouton);
    cliquer(panneau->ButtonDefinirContour0);
    t().aEffacer = false;
    t().precision = 3;
    t().tailleMin = 2.5f;
    panneau->CSpinEditContourPrecision->setValue(15);
    panneau->TrackBarTailleMin->setValue(90);
    cliquer(panneau->findChild<QWidget*>(bouton));
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].texte, std::string(kRefus));
    QCOMPARE(messages[0].titre, std::string("Erreur(Traceur IFS)"));
    QVERIFY(messages[0].boutons == BoutonsMessage::Ok);
    QCOMPARE(t().precision, 3);
    QCOMPARE(t().tailleMin, 2.5f);
    QVERIFY(!t().aTracerContours && !t().aTracerContours2 && !t().aEffacer);
    QVERIFY(t().modeDefinition);
}

// The default contour has four points; each click on "définir contours" enters definition mode and
// empties the contour, even when already defining with points added, and neither click requests an
// erase or stops the points.
void TestPanneau::definirContoursDeuxFois() {
    t().aEffacer = false;
    QCOMPARE(t().contour.nbPoints, 4);
    cliquer(panneau->ButtonDefinirContour0);
    QVERIFY(t().modeDefinition);
    QCOMPARE(t().contour.nbPoints, 0);
    // Room for two points must be reserved before points[0] and points[1] are written.
    t().contour.reserver(2);
    t().contour.points[0] = PointPlan(1, 2);
    t().contour.points[1] = PointPlan(3, 4);
    t().contour.nbPoints = 2;
    cliquer(panneau->ButtonDefinirContour0);
    QVERIFY(t().modeDefinition);
    QCOMPARE(t().contour.nbPoints, 0);
    QVERIFY(!t().aEffacer);
    QVERIFY(t().pointsActifs);
    QVERIFY(messages.empty());
}

// The button turns on edit mode with the spin box value as the map index, including index 0.
void TestPanneau::modifierElement() {
    panneau->CSpinEditNumTransfo->setValue(0);
    cliquer(panneau->cmdModifierFractale);
    QVERIFY(t().modeEdition);
    QCOMPARE(t().numTransfo, 0);
    panneau->CSpinEditNumTransfo->setValue(1);
    cliquer(panneau->cmdModifierFractale);
    QCOMPARE(t().numTransfo, 1);
    QVERIFY(messages.empty());
}

// --- the rest ------------------------------------------------------------------------

void TestPanneau::saisieDuNomSansEffet() {
    // Typing a name and pressing Return changes only the field's text: the current entry stays
    // crystal and no erase is requested; the next navigation overwrites the text with the real
    // name.
    t().aEffacer = false;
    panneau->TxtNomFractale->selectAll();
    QTest::keyClicks(panneau->TxtNomFractale, "fern");
    QTest::keyClick(panneau->TxtNomFractale, Qt::Key_Return);
    QCOMPARE(nom(), QStringLiteral("fern"));
    QCOMPARE(t().fractales.numFractale, 0);
    QCOMPARE(t().fractales.nomCourant(), std::string("crystal"));
    QVERIFY(!t().aEffacer);
    cliquer(panneau->cmdFractaleSuivante);
    QCOMPARE(nom(), QString::fromStdString(t().fractales.nomCourant()));
}

// "?" shows exactly one "Infos" message with an OK button, whose text holds the two expected
// fragments in that order.
void TestPanneau::aPropos() {
    cliquer(panneau->cmdHein);
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].titre, std::string("Infos"));
    const std::string& texte = messages[0].texte;
    // find returns npos for a missing fragment, which compares greater than any position, so this
    // alone would pass with the second fragment missing; the next check requires it.
    QVERIFY(texte.find("Quilvane 1.0") < texte.find("(nov 2000)"));
    QVERIFY(texte.find("(nov 2000)") != std::string::npos);
    QVERIFY(messages[0].boutons == BoutonsMessage::Ok);
}

void TestPanneau::quitter_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("Annuler") << false;
    QTest::newRow("OK") << true;
}

// Closing asks "Quitter ? " with OK and Cancel; the reply decides what close() returns, whether
// the panel stays visible and whether the window's aQuitter is set.
void TestPanneau::quitter() {
    QFETCH(bool, ok);
    reponse = ok ? ReponseMessage::Ok : ReponseMessage::Annuler;
    QCOMPARE(panneau->close(), ok);
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].texte, std::string("Quitter ? "));
    QCOMPARE(messages[0].titre, std::string("Quilvane"));
    QVERIFY(messages[0].boutons == BoutonsMessage::OkAnnuler);
    QCOMPARE(panneau->isVisible(), !ok);
    QCOMPARE(fenetre->aQuitter, ok);
}

// Two passes: the first with the drawing window present but no engine, the second with Form1
// cleared as well; each pass refreshes, clicks every command, and expects the name, the caption
// and the message list untouched.
void TestPanneau::sansMoteur() {
    // Before the render loop has built the engine, commands do nothing.
    fenetre->traceur.reset();
    for (int k = 0; k < 2; ++k) {
        panneau->MettreAJour();
        for (QWidget* b : {static_cast<QWidget*>(panneau->cmdFractalePrecedente),
                           static_cast<QWidget*>(panneau->cmdFractaleSuivante),
                           static_cast<QWidget*>(panneau->ButtonStopperPoints),
                           static_cast<QWidget*>(panneau->BoutonTracerContour),
                           static_cast<QWidget*>(panneau->BouttonTracerContour2),
                           static_cast<QWidget*>(panneau->ButtonDefinirContour0),
                           static_cast<QWidget*>(panneau->cmdModifierFractale)})
            cliquer(b);
        QCOMPARE(nom(), QStringLiteral("crystal"));
        QCOMPARE(legende(), QStringLiteral("Stopper les points"));
        QVERIFY(messages.empty());
        // Takes effect for the second pass; cleanup clears Form1 again anyway.
        Form1 = nullptr;  // and without a drawing window at all
    }
}

// Creates the application and runs every private slot as a test, with init and cleanup around each
// data row.
QTEST_MAIN(TestPanneau)
#include "tst_TfrmQuilvane.moc"
