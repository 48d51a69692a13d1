/*
 * Loads a picture file as grey levels with opacity, then turns it into a silhouette. A PNG is
 * tried first through libpng, which decodes it one row at a time. Each row goes to a
 * ReductionGrise as it is read, so the whole picture is never held in memory. When the file is not
 * a PNG, or is an interlaced PNG, Qt reads it instead. Qt may be asked for a smaller size, and the
 * result's frame is then set back to the picture's own size. chargerSilhouette runs
 * chargerImageGrise first and passes its result to extraireSilhouette.
 */
#include "platform/ImageSilhouette.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include "platform/CheminsNatifs.h"

namespace {

// Grey as the eye weighs the channels.
std::uint8_t gris(int r, int g, int b) { return static_cast<std::uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000); }

// --- PNG, row by row ---------------------------------------------------------------

struct LecturePng {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* fichier = nullptr;
    char raison[200] = {};
    // Runs on every return, including the one after a longjmp, so the libpng structures and the
    // file are released on every path.
    ~LecturePng() {
        if (png) png_destroy_read_struct(&png, &info, nullptr);
        if (fichier) std::fclose(fichier);
    }
};

// Called by libpng on a fatal error: keeps its message in the LecturePng given as the error
// pointer, then jumps back to the setjmp in lirePng.
void erreurPng(png_structp png, png_const_charp message) {
    auto* l = static_cast<LecturePng*>(png_get_error_ptr(png));
    std::snprintf(l->raison, sizeof l->raison, "%s", message);
    png_longjmp(png, 1);
}
// Warnings are dropped: only a fatal error stops the read.
void avertissementPng(png_structp, png_const_charp) {}

// PasPng and Entrelace send the file on to Qt, while Erreur ends the load.
enum class Png { Lu, PasPng, Entrelace, Erreur };

// Reads a non-interlaced PNG row by row into a ReductionGrise.
Png lirePng(const QString& chemin, ImageGrise& image, QString& erreur) {
    LecturePng l;
    l.fichier = std::fopen(octetsDuChemin(chemin).constData(), "rb");
    if (!l.fichier) return erreur = QStringLiteral("impossible d'ouvrir le fichier"), Png::Erreur;
    png_byte signature[8] = {};
    // Returns before any error text is set: the caller then tries Qt, which writes its own reason.
    if (std::fread(signature, 1, 8, l.fichier) != 8 || png_sig_cmp(signature, 0, 8) != 0) return Png::PasPng;
    l.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &l, erreurPng, avertissementPng);
    if (!l.png) return erreur = QStringLiteral("mémoire insuffisante"), Png::Erreur;
    l.info = png_create_info_struct(l.png);
    if (!l.info) return erreur = QStringLiteral("mémoire insuffisante"), Png::Erreur;
    // Whatever is declared below setjmp and changed after it is volatile or
    // not read after a longjmp: the reduction lives in a unique_ptr made before.
    auto reduction = std::make_unique<std::unique_ptr<ReductionGrise>>();
    std::vector<png_byte> ligne;
    std::vector<std::uint8_t> g, a;
    if (setjmp(png_jmpbuf(l.png))) {
        erreur = QStringLiteral("PNG illisible ou tronqué");
        return Png::Erreur;
    }
    png_init_io(l.png, l.fichier);
    png_set_sig_bytes(l.png, 8);
    // Raises libpng's own limits on width and height to its maximum, so a large PNG is not refused
    // here.
    png_set_user_limits(l.png, 0x7fffffff, 0x7fffffff);
    png_read_info(l.png, l.info);
    const png_uint_32 largeur = png_get_image_width(l.png, l.info), hauteur = png_get_image_height(l.png, l.info);
    // libpng reads interlaced rows out of order by passes, so such a file goes to Qt.
    if (png_get_interlace_type(l.png, l.info) != PNG_INTERLACE_NONE) return Png::Entrelace;
    const int type = png_get_color_type(l.png, l.info);
    // Alpha is decided from the original colour type and tRNS, before the filler added below could
    // make every picture look transparent.
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(l.png, l.info, PNG_INFO_tRNS);
    // After these steps every row is 8-bit RGBA, 4 bytes a pixel: palette and low-depth grey are
    // expanded, 16 bits cut to 8, grey copied to RGB and a 0xFF alpha added where there is none.
    png_set_expand(l.png);
    png_set_strip_16(l.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(l.png);
    png_set_add_alpha(l.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(l.png, l.info);
    ligne.resize(static_cast<std::size_t>(largeur) * 4);
    g.resize(largeur);
    a.resize(largeur);
    *reduction = std::make_unique<ReductionGrise>(static_cast<int>(largeur), static_cast<int>(hauteur), alpha);
    for (png_uint_32 y = 0; y < hauteur; ++y) {
        png_read_row(l.png, ligne.data(), nullptr);
        for (png_uint_32 x = 0; x < largeur; ++x) {
            const png_byte* p = &ligne[static_cast<std::size_t>(x) * 4];
            g[x] = gris(p[0], p[1], p[2]);
            a[x] = p[3];
        }
        (*reduction)->ajouterLigne(g.data(), a.data());
    }
    png_read_end(l.png, nullptr);
    image = (*reduction)->resultat();
    return Png::Lu;
}

// --- every other format, through Qt -----------------------------------------------

bool lireQt(const QString& chemin, ImageGrise& image, QString& erreur) {
    QImageReader lecteur(chemin);
    lecteur.setAutoTransform(true);
    const QSize taille = lecteur.size();
    // The size is asked first, while the reader still holds only the header.
    if (!lecteur.canRead()) {
        erreur = QStringLiteral("ce n'est pas une image lisible (PNG, JPEG, BMP…)");
        return false;
    }
    // Huge pictures are asked smaller from the reader (JPEG decodes them so
    // at a fraction of the memory); the room's own reduction does the rest.
    if (taille.isValid()) {
        const double pixels = double(taille.width()) * taille.height();
        if (pixels > double(PIXELS_MAX_SILHOUETTE)) {
            // Each side shrinks by the same factor so the total comes under the limit: a picture
            // with four times PIXELS_MAX_SILHOUETTE pixels gets k = 0.5.
            const double k = std::sqrt(double(PIXELS_MAX_SILHOUETTE) / pixels);
            lecteur.setScaledSize(QSize(std::max(1, int(taille.width() * k)), std::max(1, int(taille.height() * k))));
        }
    }
    // A static setting, in megabytes: it applies to every QImageReader in the program from here
    // on.
    QImageReader::setAllocationLimit(1024);
    QImage q = lecteur.read();
    if (q.isNull()) {
        erreur = QStringLiteral("image illisible ou tronquée (%1)").arg(lecteur.errorString());
        return false;
    }
    const bool alpha = q.hasAlphaChannel();
    // ARGB32 gives every source format one 32-bit pixel layout, which qRed, qGreen, qBlue and
    // qAlpha can read.
    q = q.convertToFormat(QImage::Format_ARGB32);
    ReductionGrise r(q.width(), q.height(), alpha);
    std::vector<std::uint8_t> g(static_cast<std::size_t>(q.width())), a(static_cast<std::size_t>(q.width()));
    for (int y = 0; y < q.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(q.constScanLine(y));
        for (int x = 0; x < q.width(); ++x) {
            g[static_cast<std::size_t>(x)] = gris(qRed(p[x]), qGreen(p[x]), qBlue(p[x]));
            a[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(qAlpha(p[x]));
        }
        r.ajouterLigne(g.data(), a.data());
    }
    image = r.resultat();
    // Asked smaller: the frame stays the picture's own size.
    if (taille.isValid() && q.size() != taille) {
        // Example: an 8000-pixel-wide picture read 4000 wide gives pixel times 2.
        image.pixel *= double(taille.width()) / q.width();
        image.largeurOrigine = taille.width();
        image.hauteurOrigine = taille.height();
    }
    return true;
}

}  // namespace

bool chargerImageGrise(const QString& chemin, ImageGrise& image, QString& erreur) {
    QString raison;
    const Png p = lirePng(chemin, image, raison);
    bool lu = p == Png::Lu;
    // Erreur (an unreadable or truncated PNG) does not fall back to Qt; only a file that is not a
    // PNG, or an interlaced one, does.
    if (p == Png::PasPng || p == Png::Entrelace) lu = lireQt(chemin, image, raison);
    if (!lu) erreur = QStringLiteral("« %1 » : %2").arg(cheminAffiche(chemin), raison);
    return lu;
}

bool chargerSilhouette(const QString& chemin, bool inverser, Silhouette& forme, QString& erreur) {
    ImageGrise image;
    if (!chargerImageGrise(chemin, image, erreur)) return false;
    std::string raison;
    if (!extraireSilhouette(image, inverser, forme, raison)) {
        // The shape's reason gets the file's name in front, the same way chargerImageGrise's
        // errors already have it.
        erreur = QStringLiteral("« %1 » : %2").arg(cheminAffiche(chemin), QString::fromStdString(raison));
        return false;
    }
    return true;
}
