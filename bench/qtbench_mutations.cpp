// The mutations window: the time its 3 x 3 grid takes to fill in (the
// current entry and eight variations, each measured and drawn in the
// background) with the render loop running, target 1 s; and the render
// loop's rate while the grid fills in ("Encore" pressed again as soon as
// it is full, so that the worker never idles) against the same loop with
// a bare window in its place, rounds alternating, target 0.9. Needs a
// real X server, e.g. Xvfb 1920x1080 with a window manager.
//
// Usage: qtbench_mutations [tours [secondes]]   (default 7 rounds of 2 s)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QAction>
#include <QApplication>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "engine/TraceurIFS.h"
#include "panel/FenetreMutations.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"

#include "MesuresQt.h"

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "qtbench_mutations: needs an X server (DISPLAY), e.g. Xvfb 1920x1080\n");
        return 1;
    }
    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const double secondes = argc > 2 ? std::max(0.1, std::atof(argv[2])) : 2.0;
    QApplication application(argc, argv);

    Form1 = new TForm1;
    frmQuilvane = new TfrmQuilvane(contexteProgramme());
    Form1->terminer = [](int) {};
    Form1->premierPaint = false;
    Form1->Show();
    attendre(300);
    Form1->demarrerBoucle();
    attendre(300);

    // --- filling in -----------------------------------------------------------------------
    frmQuilvane->menu->mutations->trigger();
    auto* m = frmQuilvane->findChild<FenetreMutations*>();
    std::vector<double> remplir;
    for (int r = 0; r < tours * 2; ++r) {
        const auto debut = Horloge::now();
        m->encore();
        while (m->casesPretes() < 9) {
            Form1->iterationBoucle();
            QCoreApplication::processEvents();
        }
        remplir.push_back(std::chrono::duration<double, std::milli>(Horloge::now() - debut).count());
    }
    std::printf("median fill of the 3 x 3 grid, loop running: %.0f ms (worst %.0f; target: under 1000 ms)\n",
                mediane(remplir), *std::max_element(remplir.begin(), remplir.end()));

    // --- the render loop while the grid fills in ---------------------------------------------
    auto boucleAvec = [&] {
        if (m->casesPretes() == 9) m->encore();
        Form1->iterationBoucle();
    };
    auto* cache = new QWidget(frmQuilvane, Qt::Tool);
    std::vector<double> sans, avec, paires;
    const int tranches = tours * 6;
    for (int r = 0; r < tranches; ++r) {
        cache->setGeometry(m->geometry());
        m->hide();
        cache->show();
        attendre(50);
        sans.push_back(mesurer(secondes / 6, [] { Form1->iterationBoucle(); }));
        cache->hide();
        m->show();
        attendre(50);
        avec.push_back(mesurer(secondes / 6, boucleAvec));
        paires.push_back(avec.back() / sans.back());
    }
    std::printf("median loop, mutations closed: %.1f it/s\nmedian loop, grid filling in: %.1f it/s\nratio: %.3f (median of the rounds' ratios %.3f; target: at least 0.9)\n",
                mediane(sans), mediane(avec), mediane(avec) / mediane(sans), mediane(paires));
    delete frmQuilvane;
    frmQuilvane = nullptr;
    delete Form1;
    Form1 = nullptr;
    return 0;
}
