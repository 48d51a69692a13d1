// sonde: reads a screenshot and answers one question about a rectangle of
// it, for the end-to-end scripts. Colours are written RRGGBB in hex; a
// rectangle is X Y W H in pixels and is clipped to the image. Any command may
// end with "sauf X Y W H" (repeatable) to leave rectangles out.
//
//   sonde IMAGE compter RRGGBB X Y W H        pixels of that colour
//   sonde IMAGE boite RRGGBB X Y W H          their bounding box: x0 y0 x1 y1 n
//   sonde IMAGE autres RRGGBB[,RRGGBB...] X Y W H
//                                             pixels of none of those colours
//   sonde IMAGE couleurs X Y W H              the ten commonest colours
//   sonde IMAGE diff IMAGE2 X Y W H           pixels that differ between both
//   sonde IMAGE pixel X Y                     the colour of one pixel
//   sonde IMAGE taille                        its width and height
//   sonde IMAGE blocs                         among the aligned 2x2 blocks with
//                                             a pixel not black: "full partial",
//                                             the blocks all lit and the others

#include <QColor>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

[[noreturn]] void echouer(const std::string& message)
{
    std::fprintf(stderr, "sonde: %s\n", message.c_str());
    std::exit(2);
}

int entier(const char* texte)
{
    char* fin = nullptr;
    long v = std::strtol(texte, &fin, 10);
    if (fin == texte || *fin != '\0' || v < -1000000 || v > 1000000)
        echouer(std::string("not an integer: ") + texte);
    return static_cast<int>(v);
}

QRgb couleur(const std::string& texte)
{
    char* fin = nullptr;
    unsigned long v = std::strtoul(texte.c_str(), &fin, 16);
    if (texte.size() != 6 || *fin != '\0')
        echouer("not a colour RRGGBB: " + texte);
    return static_cast<QRgb>(v) & 0xFFFFFFu;
}

std::vector<QRgb> couleurs(const std::string& liste)
{
    std::vector<QRgb> r;
    size_t debut = 0;
    while (debut <= liste.size()) {
        size_t fin = liste.find(',', debut);
        if (fin == std::string::npos)
            fin = liste.size();
        r.push_back(couleur(liste.substr(debut, fin - debut)));
        debut = fin + 1;
    }
    return r;
}

QImage charger(const char* chemin)
{
    QImage image(QString::fromLocal8Bit(chemin));
    if (image.isNull())
        echouer(std::string("cannot read ") + chemin);
    return image.convertToFormat(QImage::Format_RGB32);
}

// A rectangle of the image with the left-out parts, walked pixel by pixel.
struct Zone {
    QRect rect;
    std::vector<QRect> exclus;

    template <class F>
    void parcourir(const QImage& image, F f) const
    {
        const QRect r = rect.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const QRgb* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                bool dehors = std::any_of(exclus.begin(), exclus.end(),
                                          [&](const QRect& e) { return e.contains(x, y); });
                if (!dehors)
                    f(x, y, ligne[x] & 0xFFFFFFu);
            }
        }
    }
};

// Reads X Y W H at argv[i], then any "sauf X Y W H" up to argc.
Zone zone(int argc, char** argv, int i)
{
    if (i + 4 > argc)
        echouer("missing rectangle X Y W H");
    Zone z;
    z.rect = QRect(entier(argv[i]), entier(argv[i + 1]), entier(argv[i + 2]), entier(argv[i + 3]));
    i += 4;
    while (i < argc) {
        if (std::string(argv[i]) != "sauf" || i + 5 > argc)
            echouer(std::string("unexpected argument: ") + argv[i]);
        z.exclus.emplace_back(entier(argv[i + 1]), entier(argv[i + 2]), entier(argv[i + 3]),
                              entier(argv[i + 4]));
        i += 5;
    }
    return z;
}

} // namespace

int main(int argc, char** argv)
{
    // The text on the X clipboard (what the program's "Copier" put there).
    if (argc == 2 && std::string(argv[1]) == "pressepapiers") {
        QGuiApplication application(argc, argv);
        std::printf("%s\n", QGuiApplication::clipboard()->text().toUtf8().constData());
        return 0;
    }
    if (argc < 3)
        echouer("usage: sonde IMAGE compter|boite|autres|couleurs|diff|pixel ...");
    const QImage image = charger(argv[1]);
    const std::string commande = argv[2];
    if (commande == "taille") {
        std::printf("%d %d\n", image.width(), image.height());
        return 0;
    }
    if (commande == "blocs") {
        long pleins = 0, partiels = 0;
        const auto allume = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFFu) != 0; };
        for (int y = 0; y + 1 < image.height(); y += 2)
            for (int x = 0; x + 1 < image.width(); x += 2) {
                const int n = allume(x, y) + allume(x + 1, y) + allume(x, y + 1) + allume(x + 1, y + 1);
                if (n == 4) ++pleins;
                else if (n > 0) ++partiels;
            }
        std::printf("%ld %ld\n", pleins, partiels);
        return 0;
    }

    if (commande == "compter" || commande == "boite") {
        if (argc < 8)
            echouer(commande + " RRGGBB X Y W H");
        const QRgb c = couleur(argv[3]);
        long n = 0;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        zone(argc, argv, 4).parcourir(image, [&](int x, int y, QRgb p) {
            if (p != c)
                return;
            if (n == 0) {
                x0 = x1 = x;
                y0 = y1 = y;
            }
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            ++n;
        });
        if (commande == "compter")
            std::printf("%ld\n", n);
        else
            std::printf("%d %d %d %d %ld\n", x0, y0, x1, y1, n);
    } else if (commande == "autres") {
        if (argc < 8)
            echouer("autres RRGGBB[,RRGGBB...] X Y W H");
        const std::vector<QRgb> admises = couleurs(argv[3]);
        long n = 0;
        zone(argc, argv, 4).parcourir(image, [&](int, int, QRgb p) {
            if (std::find(admises.begin(), admises.end(), p) == admises.end())
                ++n;
        });
        std::printf("%ld\n", n);
    } else if (commande == "couleurs") {
        std::map<QRgb, long> compte;
        zone(argc, argv, 3).parcourir(image, [&](int, int, QRgb p) { ++compte[p]; });
        std::vector<std::pair<long, QRgb>> tri;
        for (const auto& [c, n] : compte)
            tri.emplace_back(n, c);
        std::sort(tri.rbegin(), tri.rend());
        for (size_t i = 0; i < tri.size() && i < 10; ++i)
            std::printf("%06X %ld\n", tri[i].second, tri[i].first);
    } else if (commande == "diff") {
        if (argc < 8)
            echouer("diff IMAGE2 X Y W H");
        const QImage autre = charger(argv[3]);
        long n = 0;
        zone(argc, argv, 4).parcourir(image, [&](int x, int y, QRgb p) {
            if (!autre.rect().contains(x, y) || (autre.pixel(x, y) & 0xFFFFFFu) != p)
                ++n;
        });
        std::printf("%ld\n", n);
    } else if (commande == "pixel") {
        if (argc != 5)
            echouer("pixel X Y");
        const int x = entier(argv[3]), y = entier(argv[4]);
        if (!image.rect().contains(x, y))
            echouer("pixel outside the image");
        std::printf("%06X\n", image.pixel(x, y) & 0xFFFFFFu);
    } else {
        echouer("unknown command " + commande);
    }
    return 0;
}
