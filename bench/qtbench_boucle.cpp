// Loop rate of the drawing window (frame step + copy to the window + one
// pass of event processing) against a bare Qt loop that only copies a
// 1920x1080 image to a window and processes events once per iteration.
// Then, a handle of fern's map 1 being dragged (one mouse move per
// iteration), the loop with the Transformations window open (its readout
// refreshed ten times a second, box counting included) against the same
// loop with the window closed. Last, design mode: the loop with its
// overlay on every copy and nothing changing, against the loop without it;
// and a map moved by a design-mode drag (one move an iteration, the
// overlay drawn) against the handle drag of the editor; both pairs run in
// alternating slices of 50 and 100 ms within each round.
// Needs a real X server, e.g. Xvfb 1920x1080 with a window manager.
//
// Usage: qtbench_boucle [tours [secondes]]   (default 9 rounds of 2 s each)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QPainter>
#include <QtGui/QGuiApplication>
#include <QWidget>

#include <QAction>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "engine/TraceurIFS.h"
#include "panel/FenetreTransformations.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"

#include "MesuresQt.h"

namespace {

// The baseline window: one fixed image, copied unscaled at every repaint.
class FenetreNue : public QWidget {
public:
    FenetreNue() : image_(1920, 1080, QImage::Format_RGB32) {
        image_.fill(0xFF000000u);
        for (int i = 0; i < 1000; ++i) image_.setPixel((i * 7919) % 1920, (i * 104729) % 1080, 0xFFFFFFFFu);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

// Iterations per second of a() and of b(), run in turn by slices of
// `tranche` seconds over `secondes` in all: on a machine whose load drifts
// from one second to the next, both meet the same drifts. avantA / avantB
// run before each slice, untimed.
template <class A, class B, class PA, class PB>
std::pair<double, double> mesurerPaire(double secondes, double tranche, PA avantA, A a, PB avantB, B b) {
    double tempsA = 0, tempsB = 0;
    long nA = 0, nB = 0;
    auto tranche1 = [tranche](auto avant, auto corps, double& temps, long& n) {
        avant();
        const auto debut = Horloge::now();
        const auto fin = debut + std::chrono::duration<double>(tranche);
        while (Horloge::now() < fin) {
            corps();
            ++n;
        }
        temps += std::chrono::duration<double>(Horloge::now() - debut).count();
    };
    // Each first in turn: a slice may inherit work its predecessor left
    // queued (the X server's copies), which must not fall on one side.
    bool aDabord = true;
    for (double fait = 0; fait < secondes; fait += 2 * tranche, aDabord = !aDabord) {
        if (aDabord) {
            tranche1(avantA, a, tempsA, nA);
            tranche1(avantB, b, tempsB, nB);
        } else {
            tranche1(avantB, b, tempsB, nB);
            tranche1(avantA, a, tempsA, nA);
        }
    }
    return {nA / tempsA, nB / tempsB};
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "qtbench_boucle: needs an X server (DISPLAY), e.g. Xvfb 1920x1080\n");
        return 1;
    }
    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const double secondes = argc > 2 ? std::max(0.1, std::atof(argv[2])) : 2.0;
    QApplication application(argc, argv);

    Form1 = new TForm1;
    frmQuilvane = new TfrmQuilvane(contexteProgramme());
    Form1->terminer = [](int) {};
    Form1->premierPaint = false;  // the loop is driven here, not by a paint
    Form1->Show();
    attendre(300);
    Form1->demarrerBoucle();
    attendre(300);

    FenetreNue nue;
    nue.setWindowTitle(QStringLiteral("nue"));

    std::vector<double> programme, base;
    for (int t = 0; t < tours; ++t) {
        Form1->Show();
        attendre(200);
        programme.push_back(mesurer(secondes, [] { Form1->iterationBoucle(); }));
        if (t == 0) std::printf("drawing window %dx%d\n", Form1->bitmap->largeur(), Form1->bitmap->hauteur());
        Form1->hide();

        // The same client area as the drawing window, window manager or not.
        nue.setGeometry(Form1->geometry());
        nue.show();
        attendre(200);
        base.push_back(mesurer(secondes, [&nue] {
            nue.repaint();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }));
        if (t == 0) std::printf("baseline window %dx%d\n", nue.width(), nue.height());
        nue.hide();
    }

    const double mp = mediane(programme), mb = mediane(base);
    for (int t = 0; t < tours; ++t)
        std::printf("round %d: render loop %.1f it/s, bare loop %.1f it/s\n", t + 1, programme[t], base[t]);
    std::printf("median render loop: %.1f it/s\nmedian bare loop:   %.1f it/s\nratio: %.3f\n", mp, mb, mp / mb);

    // --- a handle dragged, the Transformations window open or closed ------
    TraceurIFS& t = *Form1->traceur;
    frmQuilvane->hide();
    Form1->Show();
    attendre(200);
    t.choisirFractale(10);  // fern
    frmQuilvane->MettreAJour();
    t.editerTransfo(1);
    Form1->iterationBoucle();
    const PointPlan h = t.zoom.versEcran(t.poignees.sommets[2]);
    const int hx = static_cast<int>(h.x), hy = static_cast<int>(h.y);
    Form1->FormMouseDown(BoutonSouris::Gauche, {}, hx, hy);
    if (t.sommetSaisi != 2) {
        std::fprintf(stderr, "qtbench_boucle: handle 2 not grabbed at %d,%d\n", hx, hy);
        return 1;
    }
    long pas = 0;
    auto glisser = [&] {
        // Back and forth over 80 pixels: the map changes at every iteration.
        const int k = static_cast<int>(pas++ % 80);
        Form1->FormMouseMove({}, hx + (k < 40 ? k : 80 - k), hy + (k < 40 ? k : 80 - k) / 2);
        Form1->iterationBoucle();
    };
    frmQuilvane->menu->transformations->trigger();
    auto* fenetre = frmQuilvane->findChild<FenetreTransformations*>();
    std::vector<double> sans, avec;
    for (int r = 0; r < tours; ++r) {
        fenetre->hide();
        Form1->activateWindow();
        attendre(200);
        sans.push_back(mesurer(secondes, glisser));
        fenetre->show();
        Form1->activateWindow();
        attendre(200);
        avec.push_back(mesurer(secondes, glisser));
    }
    // What one refresh of the window costs during a drag (the readout and
    // the repaint of what changed), each after one drag step, timed alone.
    fenetre->show();
    attendre(200);
    double msRafraichir = 0.0;
    for (int i = 0; i < 200; ++i) {
        glisser();
        const auto debut = Horloge::now();
        fenetre->rafraichir();
        fenetre->repaint();
        msRafraichir += std::chrono::duration<double, std::milli>(Horloge::now() - debut).count() / 200;
    }
    Form1->FormMouseUp(BoutonSouris::Gauche, {}, hx, hy);
    const double ms = mediane(sans), ma = mediane(avec);
    for (int r = 0; r < tours; ++r)
        std::printf("round %d: dragging, window closed %.1f it/s, open %.1f it/s\n", r + 1, sans[r], avec[r]);
    // Rounds of both kinds alternate: the median of each pair's ratio is
    // less moved by a machine whose load drifts.
    std::vector<double> paires;
    for (int r = 0; r < tours; ++r) paires.push_back(avec[r] / sans[r]);
    std::printf("median dragging, Transformations closed: %.1f it/s\nmedian dragging, Transformations open:   %.1f it/s\nratio: %.3f (median of the rounds' ratios %.3f)\n",
                ms, ma, ma / ms, mediane(paires));
    std::printf("one refresh of the window (every %d ms): %.3f ms, %.1f %% of the time\n",
                FenetreTransformations::PERIODE_MS, msRafraichir,
                100.0 * msRafraichir / FenetreTransformations::PERIODE_MS);

    // --- design mode: at rest, and during a drag ------------------------------
    fenetre->hide();
    Form1->activateWindow();
    t.editerTransfo(1);
    Form1->iterationBoucle();
    // One paint of the window into an image, with the overlay and without,
    // timed alone, pairs alternating: what the overlay itself costs.
    {
        QImage image(Form1->size(), QImage::Format_RGB32);
        double msSans = 0, msAvec = 0;
        const int n = 100;
        for (int i = 0; i < n; ++i) {
            for (const bool actif : {false, true}) {
                Form1->conception.actif = actif;
                const auto debut = Horloge::now();
                Form1->render(&image);
                (actif ? msAvec : msSans) += std::chrono::duration<double, std::milli>(Horloge::now() - debut).count() / n;
            }
        }
        Form1->conception.actif = false;
        std::printf("one paint of the window: %.3f ms without the overlay, %.3f ms with it\n", msSans, msAvec);
    }
    std::vector<double> horsConception, enConception;
    auto iteration = [] { Form1->iterationBoucle(); };
    for (int r = 0; r < tours; ++r) {
        const auto [hors, en] = mesurerPaire(
            secondes, 0.05, [] { Form1->conception.actif = false; }, iteration,
            [] { Form1->conception.actif = true; }, iteration);
        horsConception.push_back(hors);
        enConception.push_back(en);
    }
    Form1->basculerConception(false);
    // Map 1's centre, inside its parallelogram; the handle as above.
    const Fenetre& fen = t.fractales.fenetreCourante();
    const PointPlan c = t.zoom.versEcran(
        t.ifsCourant().transfos[1].image(PointPlan(0.5 * fen.xmin + 0.5 * fen.xmax, 0.5 * fen.ymin + 0.5 * fen.ymax)));
    const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    // Each slice is one drag, press to release; both start from the same
    // map (the editor's handles put back on it before each).
    const Transfo depart = t.ifsCourant().transfos[1];
    int px = 0, py = 0;
    bool enCours = false;
    auto relacher = [&] {
        if (enCours) Form1->FormMouseUp(BoutonSouris::Gauche, {}, 0, 0);
        enCours = false;
        t.ifsCourant().transfos[1] = depart;
    };
    auto avantPoignee = [&] {
        relacher();
        Form1->basculerConception(false);
        t.editerTransfo(1);
        Form1->iterationBoucle();
        const PointPlan hp = t.zoom.versEcran(t.poignees.sommets[2]);
        px = static_cast<int>(hp.x);
        py = static_cast<int>(hp.y);
        Form1->FormMouseDown(BoutonSouris::Gauche, {}, px, py);
        enCours = true;
        pas = 0;
    };
    auto avantGeste = [&] {
        relacher();
        Form1->basculerConception(true);
        Form1->FormMouseDown(BoutonSouris::Gauche, {}, cx, cy);
        if (Form1->conception.geste() != ModeConception::Geste::Deplacer) {
            std::fprintf(stderr, "qtbench_boucle: map 1 not picked at %d,%d\n", cx, cy);
            std::exit(1);
        }
        enCours = true;
        pas = 0;
    };
    auto bouger = [&](int x, int y) {
        const int k = static_cast<int>(pas++ % 80);
        Form1->FormMouseMove({}, x + (k < 40 ? k : 80 - k), y + (k < 40 ? k : 80 - k) / 2);
        Form1->iterationBoucle();
    };
    std::vector<double> poignee, geste;
    for (int r = 0; r < tours; ++r) {
        const auto [p, g] = mesurerPaire(
            secondes, 0.1, avantPoignee, [&] { bouger(px, py); }, avantGeste, [&] { bouger(cx, cy); });
        poignee.push_back(p);
        geste.push_back(g);
    }
    relacher();
    if (Form1->conception.geste() != ModeConception::Geste::Aucun || t.sommetSaisi != -1) {
        std::fprintf(stderr, "qtbench_boucle: a drag was left grabbed\n");
        return 1;
    }
    std::vector<double> pairesRepos, pairesGeste;
    for (int r = 0; r < tours; ++r) {
        std::printf("round %d: design mode off %.1f it/s, on %.1f it/s; handle drag %.1f it/s, design drag %.1f it/s\n",
                    r + 1, horsConception[r], enConception[r], poignee[r], geste[r]);
        pairesRepos.push_back(enConception[r] / horsConception[r]);
        pairesGeste.push_back(geste[r] / poignee[r]);
    }
    std::printf("median loop, design mode off: %.1f it/s\nmedian loop, design mode on:  %.1f it/s\n"
                "ratio: %.3f (median of the rounds' ratios %.3f; target >= 0.95)\n",
                mediane(horsConception), mediane(enConception), mediane(enConception) / mediane(horsConception),
                mediane(pairesRepos));
    std::printf("median handle drag: %.1f it/s\nmedian design drag: %.1f it/s\n"
                "ratio: %.3f (median of the rounds' ratios %.3f; target >= 0.9)\n",
                mediane(poignee), mediane(geste), mediane(geste) / mediane(poignee), mediane(pairesGeste));
    delete frmQuilvane;
    frmQuilvane = nullptr;
    delete Form1;
    Form1 = nullptr;
    return 0;
}
