// The render dialog: its controls make the request the command line's
// options make (one table of cases for both, and the command line it shows
// reads back to the same request); a size that cannot fit is refused; a
// render in the background writes its picture, and one cancelled writes
// nothing; the choices of a render started are offered again, and settings
// the controls would not take leave their defaults.

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/CommandeRendu.h"
#include "model/FractalesCollection.h"
#include "espace/Rotation.h"
#include "model/TexteExact.h"
#include "panel/DialogueRendu.h"
#include "platform/Reglages.h"
#include "platform/RenduPng.h"

namespace {

// Fern from the built-in collection with the given view, on a screen of 1920x1080 unless told
// otherwise; that screen is what the first format offers, "Écran (1920x1080)" in the tables below.
SourceRendu fern(const Fenetre& vue, int largeurEcran = 1920, int hauteurEcran = 1080) {
    const FractalesCollection c;
    const int i = c.chercher("fern");
    SourceRendu s;
    s.nom = c.noms[i];
    s.transfos = c.ifs[i]->transfos;
    s.vue = vue;
    s.largeurEcran = largeurEcran;
    s.hauteurEcran = hauteurEcran;
    s.integree = true;
    return s;
}

// The window the collection keeps for fern, the view the tables call propre.
Fenetre fenetreDeFern() {
    const FractalesCollection c;
    return c.fenetres[c.chercher("fern")];
}

// texteExact writes each bound so that the line parses back to the very same double, which the ==
// comparisons of requests need; the four are joined by spaces.
QString texteFenetre(const Fenetre& f) {
    QStringList t;
    for (double v : {f.xmin, f.xmax, f.ymin, f.ymax}) t << QString::fromStdString(texteExact(v));
    return t.join(QLatin1Char(' '));
}

// The entry's own window is not used when a window is asked.
DemandeRendu sansFenetreDeLEntree(DemandeRendu d) {
    // The dialog's request has no such window, so the one parsed from a line is cleared before the
    // two are compared.
    d.fenetreEntree.reset();
    return d;
}

}  // namespace

// Lets Fenetre be a column type of the data tables.
Q_DECLARE_METATYPE(Fenetre)

class TestDialogueRendu : public QObject {
    Q_OBJECT

    QTemporaryDir dossier;
    // Settings are sent here in initTestCase, so the user's own are never read or written.
    QTemporaryDir dossierReglages;

    // The dialog's controls, as a row of the tables below compares them.
    static QStringList controles(const DialogueRendu& d) {
        // Order: format, size, supersampling, points per pixel, shading, colour, depth; the
        // attendu lists in the tables follow it.
        return {d.choixFormat->currentText(),
                QStringLiteral("%1x%2").arg(d.largeur->value()).arg(d.hauteur->value()),
                QString::number(d.surechantillonnage->value()),
                QString::number(d.pointsParPixel->value()),
                d.ombrage->currentText(),
                d.couleur->currentText(),
                d.profondeur->currentText()};
    }

private slots:
    void initTestCase() {
        // Settings of this test's own, empty before each case.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dossierReglages.path());
    }
    // Each case starts with no remembered render choices, since a render started in one case
    // leaves its choices behind.
    void init() { reglages().clear(); }
    void cleanupTestCase() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // format: the index in the list, -1 for a size typed (largeur x hauteur).
    void memeDemandeQueLaLigne_data() {
        QTest::addColumn<Fenetre>("vue");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<int>("surechantillonnage");
        QTest::addColumn<int>("pointsParPixel");
        QTest::addColumn<int>("ombrage");
        QTest::addColumn<int>("couleur");
        QTest::addColumn<int>("profondeur");
        QTest::addColumn<QString>("ligne");
        const Fenetre propre = fenetreDeFern();
        // A window unlike fern's own, so a row shows that the view, not the entry's window,
        // reaches --window.
        const Fenetre zoom{-1.25, 0.5, 2.75, 6.125};
        // %W: the view's window.
        QTest::newRow("l'écran, par défaut")
            << propre << 0 << 0 << 0 << 1 << 100 << 0 << 0 << 0
            << "fern -o f.png --size 1920x1080 --points 207360000 --window %W";
        // --points is width × height × points per pixel: 3840 × 2160 × 30 = 248832000, with the
        // supersampling of 2 leaving the total as it is; the first row gives 1920 × 1080 × 100 =
        // 207360000.
        QTest::newRow("4K suréchantillonnée, vue zoomée")
            << zoom << 2 << 0 << 0 << 2 << 30 << 0 << 0 << 0
            << "fern -o f.png --size 3840x2160 --points 248832000 --supersample 2 --window %W";
        // The options come in another order on this line, so the parser must not depend on it;
        // 2480 × 3508 × 7 = 60898880.
        QTest::newRow("A4 portrait, uniforme, couleur")
            << propre << 4 << 0 << 0 << 1 << 7 << 1 << 1 << 0
            << "fern --window %W -o f.png --size 2480x3508 --points 60898880 --shading flat --colour maps";
        // 4961 × 3508 × 1 = 17403188.
        QTest::newRow("A3 paysage, densité en couleur, 16 bits")
            << zoom << 7 << 0 << 0 << 3 << 1 << 0 << 1 << 1
            << "fern -o f.png --size 4961x3508 --points 17403188 --colour maps --supersample 3 --depth 16 "
               "--window %W";
        // -1: the size is typed into the spin boxes; 333 × 77 × 1000 = 25641000.
        QTest::newRow("taille libre")
            << propre << -1 << 333 << 77 << 4 << 1000 << 0 << 0 << 0
            << "fern -o f.png --size 333x77 --points 25641000 --supersample 4 --shading density --window %W";
    }

    void memeDemandeQueLaLigne() {
        QFETCH(Fenetre, vue);
        QFETCH(int, format);
        QFETCH(int, largeur);
        QFETCH(int, hauteur);
        QFETCH(int, surechantillonnage);
        QFETCH(int, pointsParPixel);
        QFETCH(int, ombrage);
        QFETCH(int, couleur);
        QFETCH(int, profondeur);
        QFETCH(QString, ligne);
        // %W becomes the view's four bounds, so the line names the same window as the dialog's
        // source.
        ligne.replace(QStringLiteral("%W"), texteFenetre(vue));

        // The dialog reads its source through this function, which captures the row's view.
        DialogueRendu d([vue] { return fern(vue); });
        d.fichier->setText(QStringLiteral("f.png"));
        if (format >= 0) {
            d.choixFormat->setCurrentIndex(format);
            // setCurrentIndex does not emit activated, a signal Qt sends only on a user's choice,
            // so the test sends it to make the dialog take the format's size.
            emit d.choixFormat->activated(format);
        } else {
            d.largeur->setValue(largeur);
            d.hauteur->setValue(hauteur);
            // Typing a size moves the format list to Libre.
            QCOMPARE(d.choixFormat->currentText(), QStringLiteral("Libre"));
        }
        d.surechantillonnage->setValue(surechantillonnage);
        d.pointsParPixel->setValue(pointsParPixel);
        d.ombrage->setCurrentIndex(ombrage);
        d.couleur->setCurrentIndex(couleur);
        d.profondeur->setCurrentIndex(profondeur);

        DemandeRendu parLigne;
        QString sortie, erreur;
        // Splitting on spaces works because no word of these lines contains one.
        QVERIFY2(lireLigneRendu(ligne.split(QLatin1Char(' ')), parLigne, sortie, erreur), qPrintable(erreur));
        const DemandeRendu parDialogue = d.demande();
        // Width and points are compared on their own first, so a mismatch there shows its values
        // before the whole-request check.
        QCOMPARE(parDialogue.options.largeur, parLigne.options.largeur);
        QCOMPARE(parDialogue.options.points, parLigne.options.points);
        QVERIFY(parDialogue == sansFenetreDeLEntree(parLigne));

        // The command line shown makes that request too.
        QStringList montree = d.argumentsLigne();
        // The shown arguments start with the program and the render command; only the rest is what
        // lireLigneRendu reads.
        QCOMPARE(montree.mid(0, 2), (QStringList{QStringLiteral("quilvane"), QStringLiteral("render")}));
        DemandeRendu relue;
        QVERIFY2(lireLigneRendu(montree.mid(2), relue, sortie, erreur), qPrintable(erreur));
        QVERIFY(sansFenetreDeLEntree(relue) == parDialogue);
        QCOMPARE(sortie, QStringLiteral("f.png"));
        QVERIFY(d.ligneCommande->text().startsWith(QStringLiteral("quilvane render fern -o f.png --size ")));
    }

    // The points follow the cells: the same per cell at any supersampling.
    void pointsParCellule() {
        DialogueRendu d([] { return fern(fenetreDeFern()); });
        // 100 per pixel at supersampling 1 is 100 per cell; at 3 a pixel holds 9 cells, 900, and
        // at 2 it holds 4, 400: the count per cell stays 100.
        QCOMPARE(d.pointsParPixel->value(), 100);
        d.surechantillonnage->setValue(3);
        QCOMPARE(d.pointsParPixel->value(), 900);
        d.surechantillonnage->setValue(2);
        QCOMPARE(d.pointsParPixel->value(), 400);
    }

    void refusQuandLaMemoireManque() {
        DialogueRendu d([] { return fern(fenetreDeFern()); });
        // 64 << 10 is 65536 bytes, shown as 64 Kio in the refusal below.
        d.memoirePermise = [] { return std::uint64_t{64} << 10; };
        d.fichier->setText(dossier.filePath(QStringLiteral("trop.png")));
        d.choixFormat->setCurrentIndex(3);  // 8K
        emit d.choixFormat->activated(3);
        // No plan: not even one row of 7680x4320 fits, and the button, lancer, the state label and
        // the missing file all show the refusal.
        QVERIFY(!d.plan());
        QVERIFY2(d.etiquetteMemoire->text().startsWith(
                     QStringLiteral("Mémoire insuffisante : 64 Kio ne suffit pas pour une seule rangée de 7680x4320")),
                 qPrintable(d.etiquetteMemoire->text()));
        QVERIFY(!d.boutonRendre->isEnabled());
        QVERIFY(!d.lancer());
        QVERIFY(d.etiquetteEtat->text().contains(QStringLiteral("réduisez --size")));
        QVERIFY(!QFile::exists(dossier.filePath(QStringLiteral("trop.png"))));
        // Small enough: accepted again.
        d.largeur->setValue(640);
        d.hauteur->setValue(480);
        QVERIFY(d.plan());
        QVERIFY(d.boutonRendre->isEnabled());
    }

    // A fractal of space turned in the window, or maps edited: the command
    // line shown reads them back from the picture written, and renders the
    // same bytes.
    void espaceTourneRelu() {
        DialogueRendu d([] {
            SourceRendu s;
            s.nom = "boule";
            // Two maps of space, each halving, the second moved by (0.5, 0.25, 0.5), each with
            // weight 0.5.
            s.transfos3D = {Transfo3D{{0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5}, {0, 0, 0}, 0.5},
                            Transfo3D{{0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5}, {0.5, 0.25, 0.5}, 0.5}};
            // The flat maps take entries 0, 1, 3 and 4 of each 3D matrix, the first two of its
            // translation and its weight.
            for (const Transfo3D& t : s.transfos3D) s.transfos.push_back(Transfo{t.m[0], t.m[1], t.m[3], t.m[4], t.t[0], t.t[1], t.p});
            // The source has angles of its own, so the command line must carry --rotate.
            s.angles = anglesDe(Rotation::depuisAngles(30, -20, 10).m);
            s.vue = Fenetre{-0.25, 1.25, -0.5, 1};
            s.largeurEcran = 80;
            s.hauteurEcran = 60;
            return s;
        });
        const QString image = dossier.filePath(QStringLiteral("boule.png"));
        d.fichier->setText(image);
        QSignalSpy fin(&d, &DialogueRendu::termine);
        QVERIFY(d.lancer());
        // termine's first argument is true when the picture was written; at most a minute is
        // waited.
        QVERIFY(fin.wait(60000));
        QVERIFY(fin.at(0).at(0).toBool());
        const QStringList ligne = d.argumentsLigne();
        QVERIFY(ligne.contains(QStringLiteral("--rotate")));
        // The third argument is the file the render wrote.
        QCOMPARE(ligne.at(2), image);
        DemandeRendu relue;
        QString sortie, erreur;
        QVERIFY2(lireLigneRendu(ligne.mid(2), relue, sortie, erreur), qPrintable(erreur));
        // The file just written already has that name, so reading the line back gives boule-2.png
        // as output rather than the name in use.
        QCOMPARE(sortie, dossier.filePath(QStringLiteral("boule-2.png")));
        RefusRendu refus;
        std::string raison;
        const std::optional<PlanRendu> plan = planifierRendu(relue, refus, raison);
        QVERIFY(plan);
        // Same plan, same bytes: the render from the line must equal, byte for byte, the one from
        // the dialog.
        QCOMPARE(rendreEnPng(*plan, sortie, {}, erreur), ResultatRendu::Ecrit);
        QFile a(image), b(sortie);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY(a.readAll() == b.readAll());
        // Both files go, so no later case finds them in the folder it lists.
        QFile::remove(image);
        QFile::remove(sortie);
    }

    void renduPuisAnnulation() {
        DialogueRendu d([] { return fern(fenetreDeFern()); });
        bool cede = false;
        // Keeps the last state reported: true while a render runs, false once it ends.
        d.surRenduEnCours = [&cede](bool oui) { cede = oui; };
        d.largeur->setValue(64);
        d.hauteur->setValue(48);
        const QString fait = dossier.filePath(QStringLiteral("fait.png"));
        d.fichier->setText(fait);
        QSignalSpy fin(&d, &DialogueRendu::termine);
        QVERIFY(d.lancer());
        QVERIFY(cede);
        QVERIFY(fin.wait(60000));
        QVERIFY(!cede);
        QCOMPARE(fin.at(0).at(0).toBool(), true);
        QImage image(fait);
        QCOMPARE(image.size(), QSize(64, 48));
        // The PNG's Quilvane text holds the command without the program name, starting with the
        // size.
        QCOMPARE(image.text(QStringLiteral("Quilvane")).left(22), QStringLiteral("render --size 64x48 --"));

        // A long one, stopped at once: nothing written, the dialog ready again.
        const QString long_ = dossier.filePath(QStringLiteral("long.png"));
        d.fichier->setText(long_);
        // A million points per pixel makes a render still running when it is stopped.
        d.pointsParPixel->setValue(1000000);
        QVERIFY(d.lancer());
        QVERIFY(d.enCours());
        QVERIFY(d.boutonAnnuler->isEnabled());
        // Stopping returns only once the render is over: enCours is false, termine has come with
        // false and no file, not even a temporary one, is left.
        d.arreter();
        QVERIFY(!d.enCours());
        QCOMPARE(fin.count(), 2);
        QCOMPARE(fin.at(1).at(0).toBool(), false);
        QVERIFY(!QFile::exists(long_));
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("fait.png")});
        QVERIFY(d.boutonRendre->isEnabled());
    }
    // format: the index in the list, -1 for a size typed.
    void choixRetenus_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("surechantillonnage");
        QTest::addColumn<int>("pointsParPixel");
        QTest::addColumn<int>("options");  // ombrage, couleur and profondeur: 0 or 1 all three
        QTest::addColumn<QStringList>("attendu");
        // Index 5 is A4 landscape; the points, 30, are set after the supersampling, so they stay
        // 30.
        QTest::newRow("A4 paysage, uniforme, couleur, 16 bits")
            << 5 << 2 << 30 << 1
            << QStringList{"A4 paysage, 300 dpi (3508x2480)", "3508x2480", "2", "30", "uniforme",
                           "par transformation", "16 bits par canal (impression)"};
        // A typed size and a million points per pixel are both remembered as they were.
        QTest::newRow("taille libre")
            << -1 << 4 << 1000000 << 0
            << QStringList{"Libre", "333x77", "4", "1000000", "densité", "blanc", "8 bits par canal"};
        // The screen of the new session, not the old one's.
        QTest::newRow("l'écran")
            << 0 << 3 << 7 << 0
            << QStringList{"Écran (800x600)", "800x600", "3", "7", "densité", "blanc", "8 bits par canal"};
    }

    // A render started (even stopped at once) leaves its choices to the
    // next dialog: the same controls, the same folder, the file named
    // after the entry.
    void choixRetenus() {
        QFETCH(int, format);
        QFETCH(int, surechantillonnage);
        QFETCH(int, pointsParPixel);
        QFETCH(int, options);
        QFETCH(QStringList, attendu);
        // A folder apart from the test folder, so the folder recalled by the next dialog is surely
        // the one remembered.
        const QString sous = dossier.filePath(QStringLiteral("sous"));
        QVERIFY(QDir().mkpath(sous));
        {
            // Scoped so this dialog is destroyed before the next one reads the settings.
            DialogueRendu d([] { return fern(fenetreDeFern()); });
            if (format >= 0) {
                d.choixFormat->setCurrentIndex(format);
                emit d.choixFormat->activated(format);
            } else {
                d.largeur->setValue(333);
                d.hauteur->setValue(77);
            }
            d.surechantillonnage->setValue(surechantillonnage);
            d.pointsParPixel->setValue(pointsParPixel);
            for (QComboBox* c : {d.ombrage, d.couleur, d.profondeur}) c->setCurrentIndex(options);
            d.fichier->setText(sous + QStringLiteral("/autre nom.png"));
            QVERIFY(d.lancer());
            // Stopped at once: the choices are kept all the same, since the render was started.
            d.arreter();
        }
        // A screen of 800x600, so the screen row shows the new screen's size rather than
        // 1920x1080.
        DialogueRendu d([] { return fern(fenetreDeFern(), 800, 600); });
        QCOMPARE(controles(d), attendu);
        // The folder is kept and the name comes from the entry, not from autre nom.
        QCOMPARE(d.fichier->text(), sous + QStringLiteral("/fern.png"));
        QVERIFY(d.boutonRendre->isEnabled());
        // Removed so later cases find only their own files.
        QDir(sous).removeRecursively();
    }

    // Each value the controls would not take (out of range, unreadable, a
    // folder gone, a file of bytes) gives that control's default; the
    // values around it are kept.
    void reglagesIllisibles_data() {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QStringList>("attendu");
        const QStringList defaut{"Écran (1920x1080)", "1920x1080", "1", "100",
                                 "densité", "blanc", "8 bits par canal"};
        // Width 0, height 70000, supersampling 9, 2000000 points, depth 12 and a folder not there
        // all fall back, so the size falls back to the screen; only ombrage=uniforme, a known
        // value, is kept.
        QTest::newRow("hors limites")
            << QByteArray("[rendu]\nformat=taille\nlargeur=0\nhauteur=70000\nsurechantillonnage=9\n"
                          "pointsParPixel=2000000\nombrage=uniforme\nprofondeur=12\ndossier=/nulle/part\n")
            << QStringList{"Écran (1920x1080)", "1920x1080", "1", "100", "uniforme", "blanc", "8 bits par canal"};
        // Supersampling 3 is kept; the points, unreadable as 1e3, take the default of 100 per
        // cell, shown as 100 × 9 = 900 per pixel; with no readable width the format is the screen.
        QTest::newRow("illisibles")
            << QByteArray("[rendu]\nformat=taille\nlargeur=abc\nhauteur=200\nsurechantillonnage=3\n"
                          "pointsParPixel=1e3\ncouleur=rouge\nprofondeur=16.0\ndossier=relatif\n")
            << QStringList{"Écran (1920x1080)", "1920x1080", "3", "900", "densité", "blanc", "8 bits par canal"};
        // Two format keys, a list, a negative and a number too large: every control takes its
        // default.
        QTest::newRow("listes et négatifs")
            << QByteArray("[rendu]\nformat=taille\nlargeur=\"1, 2\"\nhauteur=50\nsurechantillonnage=-2\n"
                          "pointsParPixel=99999999999999999999\nformat=@Variant(\\0\\0\\0\\x7f)\n")
            << defaut;
        // An unknown format name gives the screen even with a good size; the colour value is still
        // kept.
        QTest::newRow("format inconnu, taille bonne")
            << QByteArray("[rendu]\nformat=8K\nlargeur=640\nhauteur=480\ncouleur=transformations\n")
            << QStringList{"Écran (1920x1080)", "1920x1080", "1", "100", "densité", "par transformation",
                           "8 bits par canal"};
        // The length is given so the zero byte inside is kept in the array instead of ending it.
        QTest::newRow("octets") << QByteArray("\xff\xfe[rendu\0\n=\n\x80largeur=\xc3(\n", 24) << defaut;
    }

    void reglagesIllisibles() {
        QFETCH(QByteArray, fichier);
        QFETCH(QStringList, attendu);
        // The file proposed with empty settings, taken before the settings file is written, so
        // unreadable settings can be shown to change nothing of it.
        const QString proposeSansReglages = DialogueRendu([] { return fern(fenetreDeFern()); }).fichier->text();
        // The settings file itself is overwritten with the row's bytes.
        const QString chemin = reglages().fileName();
        QVERIFY(QDir().mkpath(QFileInfo(chemin).path()));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(fichier);
        f.close();

        DialogueRendu d([] { return fern(fenetreDeFern()); });
        QCOMPARE(controles(d), attendu);
        QCOMPARE(d.fichier->text(), proposeSansReglages);
        // Whatever was read, the values shown make a plan that can be rendered.
        QVERIFY(d.plan());
    }

    // Closed without a render, or a render refused: nothing remembered.
    void rienRetenuSansRendu() {
        // The controls of a dialog built on empty settings.
        const QStringList defaut = controles(DialogueRendu([] { return fern(fenetreDeFern()); }));
        {
            DialogueRendu d([] { return fern(fenetreDeFern()); });
            d.show();
            d.choixFormat->setCurrentIndex(3);  // 8K
            emit d.choixFormat->activated(3);
            d.surechantillonnage->setValue(2);
            d.couleur->setCurrentIndex(1);
            d.fichier->setText(dossier.filePath(QStringLiteral("x.png")));
            // Too little memory for 8K, so lancer refuses and no render counts as started.
            d.memoirePermise = [] { return std::uint64_t{64} << 10; };
            QVERIFY(!d.lancer());
            // Escape closes the dialog without a render.
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(d.isHidden());
        }
        // No group was written to the settings.
        QVERIFY(reglages().childGroups().isEmpty());
        QCOMPARE(controles(DialogueRendu([] { return fern(fenetreDeFern()); })), defaut);
    }

    // Rendering with the focus in a field: the command line still shows
    // its start, during the render and after it.
    void ligneDeCommandeDepuisLeDebut() {
        DialogueRendu d([] { return fern(fenetreDeFern()); });
        d.largeur->setValue(64);
        d.hauteur->setValue(48);
        d.fichier->setText(dossier.filePath(QStringLiteral("debut.png")));
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.fichier->setFocus();
        // The command line field is at its start when its cursor is at 0 and nothing is selected.
        const auto auDebut = [&d] {
            return d.ligneCommande->cursorPosition() == 0 && !d.ligneCommande->hasSelectedText();
        };
        QSignalSpy fin(&d, &DialogueRendu::termine);
        QVERIFY(d.lancer());
        QVERIFY(auDebut());
        QVERIFY(fin.wait(60000));
        QVERIFY(auDebut());
        d.pointsParPixel->setValue(7);
        QVERIFY(auDebut());
        // 64 × 48 × 7 = 21504 points, followed by a space since more options follow.
        QVERIFY(d.ligneCommande->text().contains(QStringLiteral("--points 21504 ")));
        d.close();
        QFile::remove(dossier.filePath(QStringLiteral("debut.png")));
    }
};

QTEST_MAIN(TestDialogueRendu)
#include "tst_dialoguerendu.moc"
