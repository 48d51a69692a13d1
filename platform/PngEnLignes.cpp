#include "platform/PngEnLignes.h"

#include <csetjmp>

#include <png.h>

#include <optional>

#include <QByteArray>
#include <QSysInfo>

#include "platform/EcritureAtomique.h"

// libpng reports errors by longjmp to the setjmp of the call in progress:
// every function here that calls it sets its own, and keeps no object with
// a destructor alive across the calls.

struct PngEnLignes::Etat {
    std::optional<EcritureAtomique> fichier;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int hauteur = 0;
    int lignesEcrites = 0;
    char raison[200] = {};  // libpng's message or the file's
    bool echecFichier = false;
    bool ouvert = false;

    ~Etat() {
        if (png) png_destroy_write_struct(&png, &info);
    }
};

namespace {

// Everything written goes to the temporary file, every count checked.
void ecrireOctets(png_structp png, png_bytep donnees, png_size_t n) {
    auto* e = static_cast<PngEnLignes::Etat*>(png_get_io_ptr(png));
    if (!e->fichier->ecrire(QByteArrayView(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(n)))) {
        e->echecFichier = true;
        png_error(png, "write");
    }
}

void viderOctets(png_structp) {}

void surErreur(png_structp png, png_const_charp message) {
    auto* e = static_cast<PngEnLignes::Etat*>(png_get_error_ptr(png));
    qstrncpy(e->raison, message, sizeof e->raison);
    png_longjmp(png, 1);
}

void surAvertissement(png_structp, png_const_charp) {}

}  // namespace

PngEnLignes::PngEnLignes() = default;

PngEnLignes::~PngEnLignes() { annuler(); }

namespace {

QString raisonDe(const PngEnLignes::Etat& e) {
    if (e.echecFichier) return e.fichier->erreur();
    return QStringLiteral("encodage PNG impossible (%1)").arg(QString::fromLatin1(e.raison));
}

// The chunks' texts as libpng takes them, kept alive until written.
struct Textes {
    std::vector<QByteArray> octets;
    std::vector<png_text> chunks;
};

}  // namespace

bool PngEnLignes::ouvrir(const QString& chemin, int largeur, int hauteur, int canaux, int bits,
                         const std::vector<std::pair<QString, QString>>& textes, QString& erreur) {
    annuler();
    if (largeur < 1 || hauteur < 1 || largeur > 65535 || hauteur > 65535 || (canaux != 1 && canaux != 3) ||
        (bits != 8 && bits != 16))
        return erreur = QStringLiteral("dimensions ou format d'image invalides"), false;
    e_ = std::make_unique<Etat>();
    Etat& e = *e_;
    e.hauteur = hauteur;
    e.fichier.emplace(chemin);
    if (!e.fichier->ouvrir()) {
        erreur = e.fichier->erreur();
        e_.reset();
        return false;
    }
    e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &e, surErreur, surAvertissement);
    if (e.png) e.info = png_create_info_struct(e.png);
    if (!e.png || !e.info) {
        erreur = QStringLiteral("mémoire insuffisante pour l'encodeur PNG");
        annuler();
        return false;
    }

    Textes t;
    for (const auto& [cle, texte] : textes) {
        t.octets.push_back(cle.toLatin1());
        t.octets.push_back(texte.toUtf8());
    }
    for (std::size_t i = 0; i < textes.size(); ++i) {
        png_text c{};
        // UTF-8 in a compressed iTXt: names may have accents, the IFS
        // text is long.
        c.compression = PNG_ITXT_COMPRESSION_zTXt;
        c.key = t.octets[2 * i].data();
        c.text = t.octets[2 * i + 1].data();
        c.itxt_length = static_cast<png_size_t>(t.octets[2 * i + 1].size());
        c.lang = nullptr;
        c.lang_key = nullptr;
        t.chunks.push_back(c);
    }

    if (setjmp(png_jmpbuf(e.png))) {
        erreur = raisonDe(e);
        annuler();
        return false;
    }
    png_set_write_fn(e.png, &e, ecrireOctets, viderOctets);
    // Large IDAT chunks: fewer, larger writes. One filter rather than
    // libpng's trial of five per row, and zlib's fast levels: on a poster
    // both cost more than the shading, for a file a few percent smaller.
    png_set_compression_buffer_size(e.png, 1 << 20);
    png_set_filter(e.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(e.png, 3);
    png_set_IHDR(e.png, e.info, static_cast<png_uint_32>(largeur), static_cast<png_uint_32>(hauteur), bits,
                 canaux == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!t.chunks.empty()) png_set_text(e.png, e.info, t.chunks.data(), static_cast<int>(t.chunks.size()));
    png_write_info(e.png, e.info);
    if (bits == 16 && QSysInfo::ByteOrder == QSysInfo::LittleEndian) png_set_swap(e.png);
    e.ouvert = true;
    return true;
}

bool PngEnLignes::ecrire(const std::uint8_t* pixels, int n, std::size_t pas, QString& erreur) {
    if (!e_ || !e_->ouvert) return erreur = QStringLiteral("aucune image en cours d'écriture"), false;
    Etat& e = *e_;
    if (n < 0 || e.lignesEcrites + n > e.hauteur) return erreur = QStringLiteral("trop de lignes"), false;
    if (setjmp(png_jmpbuf(e.png))) {
        erreur = raisonDe(e);
        annuler();
        return false;
    }
    for (int i = 0; i < n; ++i) png_write_row(e.png, pixels + static_cast<std::size_t>(i) * pas);
    e.lignesEcrites += n;
    return true;
}

bool PngEnLignes::terminer(QString& erreur) {
    if (!e_ || !e_->ouvert) return erreur = QStringLiteral("aucune image en cours d'écriture"), false;
    Etat& e = *e_;
    if (e.lignesEcrites != e.hauteur) {
        erreur = QStringLiteral("image incomplète (%1 lignes sur %2)").arg(e.lignesEcrites).arg(e.hauteur);
        annuler();
        return false;
    }
    if (setjmp(png_jmpbuf(e.png))) {
        erreur = raisonDe(e);
        annuler();
        return false;
    }
    png_write_end(e.png, e.info);
    if (!e.fichier->valider()) {
        erreur = e.fichier->erreur();
        e_.reset();
        return false;
    }
    e_.reset();
    return true;
}

void PngEnLignes::annuler() {
    if (!e_) return;
    if (e_->fichier) e_->fichier->annuler();
    e_.reset();
}
