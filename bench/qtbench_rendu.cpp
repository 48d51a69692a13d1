// A picture rendered from the render dialog against the same picture
// rendered as "quilvane render" does (rendreEnPng on the calling thread,
// no window), rounds alternating in one run. The
// dialog's render runs in the background while the drawing window's loop
// goes on as in the program (points running, giving the render its core);
// both files must be the same bytes.
// Needs a real X server, e.g. Xvfb 1920x1080 with a window manager.
//
// Usage: qtbench_rendu [tours [millions de points]]   (default 7 rounds, 100)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QLineEdit>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "engine/TraceurIFS.h"
#include "panel/DialogueRendu.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Application.h"
#include "platform/RenduPng.h"

#include "MesuresQt.h"

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "qtbench_rendu: needs an X server (DISPLAY), e.g. Xvfb 1920x1080\n");
        return 1;
    }
    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const double millions = argc > 2 ? std::max(0.01, std::atof(argv[2])) : 100.0;
    QApplication application(argc, argv);
    QTemporaryDir dossier;

    Form1 = new TForm1;
    frmQuilvane = new TfrmQuilvane(contexteProgramme());
    Form1->terminer = [](int) {};
    Form1->premierPaint = false;  // the loop is driven here, not by a paint
    Form1->Show();
    attendre(300);
    Form1->demarrerBoucle();
    TraceurIFS& t = *Form1->traceur;
    t.choisirFractale(10);  // fern
    attendre(300);

    // 640x480 at the points asked: the count dominates, as in big renders.
    DialogueRendu dialogue([&t] {
        SourceRendu s;
        const FractalesCollection& c = t.fractales;
        s.nom = c.noms[c.numFractale];
        s.transfos = c.courante().transfos;
        s.vue = Fenetre{t.zoom.xmin, t.zoom.xmax, t.zoom.ymin, t.zoom.ymax};
        s.largeurEcran = Form1->ecran.largeur;
        s.hauteurEcran = Form1->ecran.hauteur;
        return s;
    });
    dialogue.surRenduEnCours = [](bool oui) { Form1->cederAuRendu = oui; };
    dialogue.largeur->setValue(640);
    dialogue.hauteur->setValue(480);
    dialogue.pointsParPixel->setValue(std::max(1, static_cast<int>(millions * 1e6 / (640 * 480))));
    dialogue.show();
    attendre(200);
    const std::optional<PlanRendu> plan = dialogue.plan();
    if (!plan) {
        std::fprintf(stderr, "qtbench_rendu: the dialog refuses the render\n");
        return 1;
    }
    std::printf("fern 640x480, %llu points, %d thread(s)\n",
                static_cast<unsigned long long>(plan->options.points), plan->threads);

    std::vector<double> ligne, fenetre, paires;
    for (int r = 0; r < tours; ++r) {
        const QString a = dossier.filePath(QStringLiteral("ligne-%1.png").arg(r));
        const QString b = dossier.filePath(QStringLiteral("dialogue-%1.png").arg(r));

        // As quilvane render: on this thread, the windows idle.
        auto debut = Horloge::now();
        QString erreur;
        if (rendreEnPng(*plan, a, {}, erreur) != ResultatRendu::Ecrit) {
            std::fprintf(stderr, "qtbench_rendu: the command line's render failed\n");
            return 1;
        }
        ligne.push_back(std::chrono::duration<double>(Horloge::now() - debut).count());

        // From the dialog, the drawing window's loop running as boucleRendu runs it.
        dialogue.fichier->setText(b);
        debut = Horloge::now();
        if (!dialogue.lancer()) {
            std::fprintf(stderr, "qtbench_rendu: the dialog refused to render\n");
            return 1;
        }
        while (dialogue.enCours()) {
            Form1->iterationBoucle();
            if (Form1->cederAuRendu) Application::AttendreMessages(TForm1::PAUSE_RENDU_MS);
        }
        fenetre.push_back(std::chrono::duration<double>(Horloge::now() - debut).count());
        paires.push_back(ligne.back() / fenetre.back());

        QFile fa(a), fb(b);
        if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.readAll() != fb.readAll()) {
            std::fprintf(stderr, "qtbench_rendu: round %d, the two files differ\n", r + 1);
            return 1;
        }
    }
    for (int r = 0; r < tours; ++r)
        std::printf("round %d: command line %.3f s, dialog %.3f s\n", r + 1, ligne[r], fenetre[r]);
    std::printf("median command line: %.3f s\nmedian dialog:       %.3f s\n"
                "speed ratio dialog / command line: %.3f (median of the rounds' ratios %.3f)\n",
                mediane(ligne), mediane(fenetre), mediane(ligne) / mediane(fenetre), mediane(paires));
    dialogue.hide();
    delete frmQuilvane;
    frmQuilvane = nullptr;
    delete Form1;
    Form1 = nullptr;
    return 0;
}
