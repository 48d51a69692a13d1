// The library window with 10,000 entries: the time to open it (until its
// first paint) against a bare tool window's; the time of one keystroke in
// its search (filtering and repainting the list) against a bare loop that
// only compares the keys; and the render loop's rate while thumbnails are
// being drawn (the list scrolled a page every 20 iterations, so the workers
// never run dry) against the same loop with the window closed, rounds
// alternating. Needs a real X server, e.g. Xvfb 1920x1080 with a window
// manager.
//
// Usage: qtbench_bibliotheque [tours [secondes]]   (default 7 rounds of 2 s)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "document/NomsFractales.h"
#include "engine/TraceurIFS.h"
#include "fichiers/ChargementIFS.h"
#include "panel/FenetreBibliotheque.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"

#include "MesuresQt.h"

namespace {

template <class F>
double millisecondes(F f) {
    const auto debut = Horloge::now();
    f();
    return std::chrono::duration<double, std::milli>(Horloge::now() - debut).count();
}

// 10,000 entries as shared files hold them: names from a few words, two to
// four contracting maps each, a comment line.
std::vector<EntreeIFS> dixMille() {
    const char* const mots[] = {"fougère", "Été", "dragon", "arbre", "spirale", "flocon", "éclair", "corail"};
    std::vector<EntreeIFS> r;
    std::uint64_t x = 88172645463325252ull;
    auto hasard = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return static_cast<double>(x % 1000000) / 1000000.0;
    };
    for (int i = 0; i < 10000; ++i) {
        EntreeIFS e;
        e.nom = std::string(mots[i % 8]) + "-" + std::to_string(i);
        e.commentaire = "; entrée " + std::to_string(i);
        const int n = 2 + i % 3;
        for (int k = 0; k < n; ++k)
            e.transfos.push_back(Transfo{0.6 * hasard() - 0.3, 0.6 * hasard() - 0.3, 0.6 * hasard() - 0.3,
                                         0.6 * hasard() - 0.3, 2 * hasard() - 1, 2 * hasard() - 1, 1.0 / n});
        r.push_back(std::move(e));
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "qtbench_bibliotheque: needs an X server (DISPLAY), e.g. Xvfb 1920x1080\n");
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
    TraceurIFS& t = *Form1->traceur;
    chargerEntrees(t.fractales, dixMille(), "dixmille.ifs", "/tmp/dixmille.ifs");
    std::printf("library: %d entries\n", t.fractales.nbFractales);
    attendre(300);

    // --- opening -----------------------------------------------------------------
    std::vector<double> ouvrir, ouvrirNue;
    for (int r = 0; r < tours; ++r) {
        ouvrir.push_back(millisecondes([] {
            frmQuilvane->menu->bibliotheque->trigger();
            auto* b = frmQuilvane->findChild<FenetreBibliotheque*>();
            b->repaint();
            QCoreApplication::processEvents();
        }));
        delete frmQuilvane->findChild<FenetreBibliotheque*>();
        attendre(100);
        ouvrirNue.push_back(millisecondes([] {
            auto* w = new QWidget(frmQuilvane, Qt::Tool);
            w->resize(720, 520);
            w->show();
            w->repaint();
            QCoreApplication::processEvents();
            w->setObjectName(QStringLiteral("nue"));
        }));
        delete frmQuilvane->findChild<QWidget*>(QStringLiteral("nue"));
        attendre(100);
    }
    std::printf("median open, library window (10,000 entries): %.1f ms\nmedian open, bare tool window: %.1f ms\nratio: %.2f (target: under 1000 ms)\n",
                mediane(ouvrir), mediane(ouvrirNue), mediane(ouvrir) / mediane(ouvrirNue));

    // --- a keystroke in the search ---------------------------------------------------
    frmQuilvane->menu->bibliotheque->trigger();
    auto* b = frmQuilvane->findChild<FenetreBibliotheque*>();
    attendre(300);
    const std::vector<QString> frappes = {"f", "fo", "fou", "foug", "fou", "fo", "f", "", "é", "ét", "été", "été-1", "été-", "été", "ét", "é", ""};
    std::vector<double> frappe, frappeNue;
    std::vector<std::string> cles;
    for (int i = 0; i < t.fractales.nbFractales; ++i) cles.push_back(cleDeRecherche(t.fractales.noms[static_cast<std::size_t>(i)]));
    std::size_t trouvees = 0;
    for (int r = 0; r < tours; ++r)
        for (const QString& s : frappes) {
            frappe.push_back(millisecondes([&] {
                b->recherche->setText(s);
                b->liste->viewport()->repaint();
            }));
            const std::string k = cleDeRecherche(s.toStdString());
            frappeNue.push_back(millisecondes([&] {
                for (const std::string& c : cles) trouvees += c.find(k) != std::string::npos;
            }));
        }
    std::printf("median keystroke, filter and repaint: %.2f ms\nmedian keystroke, bare comparison of the keys: %.2f ms\nratio: %.1f (target: under 50 ms) [%zu]\n",
                mediane(frappe), mediane(frappeNue), mediane(frappe) / mediane(frappeNue), trouvees % 2);

    // --- the render loop while thumbnails are drawn ------------------------------------
    b->recherche->clear();
    long pas = 0;
    QScrollBar* barre = b->liste->verticalScrollBar();
    auto boucleAvec = [&] {
        if (++pas % 20 == 0) barre->setValue((barre->value() + barre->pageStep()) % std::max(1, barre->maximum()));
        Form1->iterationBoucle();
    };
    // Without thumbnails, a bare window of the same place and size covers the
    // same part of the drawing window, so that both loops copy as much.
    auto* cache = new QWidget(frmQuilvane, Qt::Tool);
    std::vector<double> sans, avec, paires;
    // Many short rounds, alternating: a load that drifts meets both alike.
    const int tranches = tours * 6;
    for (int r = 0; r < tranches; ++r) {
        cache->setGeometry(b->geometry());
        b->hide();
        cache->show();
        attendre(50);
        sans.push_back(mesurer(secondes / 6, [] { Form1->iterationBoucle(); }));
        cache->hide();
        b->show();
        attendre(50);
        avec.push_back(mesurer(secondes / 6, boucleAvec));
        paires.push_back(avec.back() / sans.back());
    }
    std::printf("median loop, library closed: %.1f it/s\nmedian loop, thumbnails drawn: %.1f it/s\nratio: %.3f (median of the rounds' ratios %.3f; target: at least 0.9)\n",
                mediane(sans), mediane(avec), mediane(avec) / mediane(sans), mediane(paires));
    delete frmQuilvane;
    frmQuilvane = nullptr;
    delete Form1;
    Form1 = nullptr;
    return 0;
}
