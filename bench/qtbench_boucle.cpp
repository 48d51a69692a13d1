// Loop rate of the drawing window (frame step + copy to the window + one
// pass of event processing) against a bare Qt loop that only copies a
// 1920x1080 image to a window and processes events once per iteration.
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

#include "app/TForm1.h"

namespace {

using Horloge = std::chrono::steady_clock;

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

void attendre(int ms) {
    const auto fin = Horloge::now() + std::chrono::milliseconds(ms);
    while (Horloge::now() < fin) QCoreApplication::processEvents();
}

// Iterations per second of iteration() over the given duration.
template <class F>
double mesurer(double secondes, F iteration) {
    const auto debut = Horloge::now();
    const auto fin = debut + std::chrono::duration<double>(secondes);
    long n = 0;
    while (Horloge::now() < fin) {
        iteration();
        ++n;
    }
    return n / std::chrono::duration<double>(Horloge::now() - debut).count();
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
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
    delete Form1;
    Form1 = nullptr;
    return 0;
}
