// "Exporter l'image" through the menu's action, the dialog answered by the
// test: the PNG is the drawing window's bitmap and carries the current
// fractal with the view as its window; a cancel writes nothing; a failure
// says so in a box and writes nothing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "engine/TraceurIFS.h"
#include "fichiers/LecteurIFS.h"
#include "model/Rapport.h"
#include "panel/CommandesFichier.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Bitmap.h"
#include "platform/ImagePng.h"
#include "platform/DisquePlein.h"

class TestCommandesImage : public QObject {
    Q_OBJECT

    std::vector<std::string> messages;
    // Hooks in force before init, returned by definirRapporteur and definirChoixFichiers, put back
    // in cleanup so the next case starts from them.
    Rapporteur ancienRapporteur;
    ChoixFichiers ancienChoix;
    // Paths the file dialog returns on each export; an empty list stands for a cancelled dialog.
    QStringList reponseDialogue;
    // Counts the dialog's openings, so a case can check that one trigger asks exactly once.
    int dialogues = 0;
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<TForm1> fenetre;
    std::unique_ptr<TfrmQuilvane> panneau;

    QString chemin(const char* nom) const { return dossier->filePath(QString::fromUtf8(nom)); }
    static void ecrire(const QString& chemin, const QByteArray& octets) {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }

private slots:
    void init() {
        messages.clear();
        dialogues = 0;
        dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(dossier->isValid());
        // Every box is recorded as "title | text" and answered Ok, so a case can read what would
        // have been shown.
        ancienRapporteur = definirRapporteur([this](const std::string& texte, const std::string& titre,
                                                    BoutonsMessage) {
            messages.push_back(titre + " | " + texte);
            return ReponseMessage::Ok;
        });
        ancienChoix = definirChoixFichiers([this](ModeDialogue, const QString&) {
            ++dialogues;
            return reponseDialogue;
        });
        fenetre = std::make_unique<TForm1>();
        // A no-op in place of the window's ending, so a call to it does nothing here.
        fenetre->terminer = [](int) {};
        // The global points at this case's window only while it exists; cleanup clears it before
        // the window is destroyed.
        Form1 = fenetre.get();
        fenetre->traceur = std::make_unique<TraceurIFS>();
        fenetre->bitmap = std::make_unique<Bitmap>(64, 48);
        // Two white pixels at unlike places make the bitmap uneven, so a picture shifted, flipped
        // or blank would not compare equal to it.
        fenetre->bitmap->ligne(5)[7] = 0xFFFFFFFFu;
        fenetre->bitmap->ligne(40)[60] = 0xFFFFFFFFu;
        panneau = std::make_unique<TfrmQuilvane>(contexteProgramme());
        frmQuilvane = panneau.get();
    }

    // Globals are cleared, then the panel and window destroyed, the hooks put back and the folder
    // removed: the reverse of init's order.
    void cleanup() {
        frmQuilvane = nullptr;
        panneau.reset();
        Form1 = nullptr;
        fenetre.reset();
        definirChoixFichiers(ancienChoix);
        definirRapporteur(ancienRapporteur);
        dossier.reset();
    }

    // Every window a case made must have been destroyed by its cleanup.
    void cleanupTestCase() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void exporterLaFenetre() {
        TraceurIFS& t = *fenetre->traceur;
        // Entry 3, so the checks against noms[3] and ifs[3] read the entry chosen here.
        t.choisirFractale(3);
        // Arguments are xmin, xmax, ymin and ymax, in the order the checks below read them back
        // from the PNG.
        t.zoom.definirMonde(-3.5, 2.25, 0.125, 7);  // a view of its own
        reponseDialogue = {chemin("vue.png")};
        panneau->menu->exporterImage->trigger();
        QCOMPARE(dialogues, 1);
        QVERIFY(messages.empty());

        // The loaded picture is brought to RGB32 before the pixel-for-pixel comparison with the
        // bitmap.
        QCOMPARE(QImage(chemin("vue.png")).convertToFormat(QImage::Format_RGB32),
                 fenetre->bitmap->image());
        std::string texte;
        QString erreur;
        QVERIFY2(lireTexteIFSDePng(chemin("vue.png"), texte, erreur), qPrintable(erreur));
        const LectureIFS l = lireIFS(texte, "vue.png");
        QVERIFY(l.messages.empty());
        QCOMPARE(l.entrees.size(), std::size_t{1});
        const EntreeIFS& e = l.entrees.front();
        QCOMPARE(e.nom, t.fractales.noms[3]);
        const std::vector<Transfo>& attendues = t.fractales.ifs[3]->transfos;
        QCOMPARE(e.transfos.size(), attendues.size());
        for (std::size_t i = 0; i < attendues.size(); ++i) {
            const Transfo &a = e.transfos[i], &b = attendues[i];
            // Exact equality: every coefficient written into the PNG's text must read back to the
            // same double.
            QVERIFY(a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.f == b.f &&
                    a.p == b.p);
        }
        QVERIFY(e.fenetreConnue);
        QCOMPARE(e.fenetre.xmin, -3.5);
        QCOMPARE(e.fenetre.xmax, 2.25);
        QCOMPARE(e.fenetre.ymin, 0.125);
        QCOMPARE(e.fenetre.ymax, 7.0);
    }

    void annuleOuRefuse() {
        reponseDialogue = {};
        panneau->menu->exporterImage->trigger();
        QVERIFY(messages.empty());
        QVERIFY(QDir(dossier->path()).isEmpty());

        // A folder that does not exist makes the write fail: one box, and the folder stays empty.
        reponseDialogue = {chemin("absent/vue.png")};
        panneau->menu->exporterImage->trigger();
        QCOMPARE(messages.size(), std::size_t{1});
        // rfind from position 0 can only match at the start, so this checks that the message
        // begins with the title and the text's opening.
        QVERIFY2(messages[0].rfind("Exporter l'image | Impossible d'exporter l'image dans « ", 0) == 0,
                 messages[0].c_str());
        QVERIFY(QDir(dossier->path()).isEmpty());
    }

    // A disk that fills, or a file-size limit, during the write: a box says
    // so, the old picture stays whole and no temporary file is left.
    void ecritureCoupee() {
        // Noise does not compress: the PNG is as large as the bitmap.
        fenetre->bitmap = std::make_unique<Bitmap>(400, 300);
        Bitmap& image = *fenetre->bitmap;
        quint32 x = 12345;
        // Each pixel is the next value of x*1664525+1013904223, wrapping at 2^32 in quint32, a
        // pseudo-random sequence with nothing for the PNG to compress.
        for (int y = 0; y < image.hauteur(); ++y)
            for (int i = 0; i < image.largeur(); ++i) image.ligne(y)[i] = x = x * 1664525u + 1013904223u;
        // 400 × 300 pixels of 4 bytes are 480000 bytes, far above the 32 KiB limit set below.
        QVERIFY(image.image().sizeInBytes() > 256 * 1024);
        const QString plein = chemin("plein");
        QVERIFY(QDir().mkpath(plein));
        DisquePlein disque(plein);
        // Without a mount, the file goes in the temporary folder, where only the size-limit pass
        // can run.
        const QString cible = disque.monte() ? plein + QStringLiteral("/vue.png") : chemin("vue.png");
        ecrire(cible, "ancienne image");
        // The limit pass runs first, so it is checked even where the mount pass is skipped.
        for (const bool limite : {true, false}) {
            if (!limite && !disque.monte()) QSKIP("no right to mount a file system here");
            if (!limite) disque.remplir(16 * 1024);
            messages.clear();
            reponseDialogue = {cible};
            {
                // The limit lives only inside this block, so the reads and the listing below run
                // without it.
                std::optional<LimiteTaille> l;
                if (limite) l.emplace(32 * 1024);
                panneau->menu->exporterImage->trigger();
            }
            QCOMPARE(messages.size(), std::size_t{1});
            const std::string raison = limite ? "fichier trop grand pour la limite du système"
                                              : "écriture impossible (disque plein ?)";
            QVERIFY2(messages[0].find(raison + " ; le fichier qui s'y trouvait n'a pas changé.") != std::string::npos,
                     messages[0].c_str());
            QFile f(cible);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("ancienne image"));
            // Hidden files are listed too, so a temporary file left behind would show; reserve.bin
            // is not counted.
            QStringList restants = QDir(QFileInfo(cible).absolutePath()).entryList(QDir::Files | QDir::Hidden);
            restants.removeAll(QStringLiteral("reserve.bin"));
            QCOMPARE(restants, QStringList{QStringLiteral("vue.png")});
        }
    }
};

QTEST_MAIN(TestCommandesImage)
#include "tst_commandesimage.moc"
