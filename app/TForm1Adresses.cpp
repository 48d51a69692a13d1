// Addresses under the pointer: the piece f_i1 o ... o f_ik(A) under it, to
// the depth where pieces are a few pixels wide, named in a note at the
// bottom of the window and a tooltip, outlined over the picture; a click
// zooms to it. The maths is the core's (exploration/Adresses.h).

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QToolTip>

#include "app/TForm1.h"
#include "raster/TracerSegment.h"

namespace {
// Pieces end at this many pixels wide; the pointer may be this far from one.
constexpr double PIXELS_PIECE = 4.0;
// Both sizes are in pixels and are turned into world units through the size of one pixel in
// survolerAdresse.
constexpr double PIXELS_TOLERANCE = 2.0;
// The outline's colour, in the 32-bit pixel format of the overlay it is drawn into.
constexpr std::uint32_t COULEUR_CONTOUR = 0xFFFFD700;
// A zoomed piece fills this part of the view.
constexpr double PART_VUE_PIECE = 0.8;
}  // namespace

// Turning off forgets the prepared maps, so the next hover after turning on prepares them again.
// Turning on does nothing until the pointer moves.
void TForm1::basculerAdresses(bool actif) {
    adressesActives_ = actif;
    if (!actif) {
        effacerAdresse();
        if (etatAdresse_ != nullptr) etatAdresse_->hide();
        adressesPreparees_ = false;
        transfosAdresses_.clear();
        adresseTexte_.clear();
    }
}

// The window repaints only if an outline was drawn.
void TForm1::effacerAdresse() {
    const bool avait = !contourAdresse_.empty();
    adresse_.reset();
    contourAdresse_.clear();
    QToolTip::hideText();
    if (avait) update();
}

void TForm1::survolerAdresse(int X, int Y) {
    if (!traceur) return;
    TraceurIFS& t = *traceur;
    if (etatAdresse_ == nullptr) {
        etatAdresse_ = new QLabel(this);
        etatAdresse_->setObjectName(QStringLiteral("etatAdresse"));
        etatAdresse_->setStyleSheet(QStringLiteral(
            "QLabel { color: white; background: rgba(40, 40, 40, 200); padding: 3px 8px; }"));
        // Made at its first use; mouse events pass through it, so hovering over the note still
        // reaches the window.
        etatAdresse_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto montrer = [this](const QString& texte) {
        etatAdresse_->setText(texte);
        etatAdresse_->adjustSize();
        // Bottom left, 8 pixels in, placed after adjustSize so that the height is the new text's.
        etatAdresse_->move(8, height() - etatAdresse_->height() - 8);
        etatAdresse_->show();
        etatAdresse_->raise();
    };
    if (t.entree3D()) {
        effacerAdresse();
        montrer(QStringLiteral("Adresses : entrée 3D, réservé aux fractales planes"));
        return;
    }
    const std::vector<Transfo>& transfos = t.ifsCourant().transfos;
    // The maps are prepared again only when they differ bit for bit from the last ones. They are
    // recorded before preparer, so a set that fails is not retried at every move, and its reason
    // stays shown.
    if (!adressesPreparees_ || !memesBits(transfos, transfosAdresses_)) {
        transfosAdresses_ = transfos;
        adressesPreparees_ = true;
        adresseTexte_.clear();
        std::string raison;
        if (!adresses_.preparer(transfos, raison)) {
            effacerAdresse();
            montrer(QStringLiteral("Adresses : ") + QString::fromStdString(raison));
            return;
        }
    }
    // After a failed preparation the pointer changes nothing, and the reason's note stays.
    if (!adresses_.pret()) return;
    // The pixel's centre, in world coordinates.
    const PointPlan p = t.zoom.versMonde(PointPlan(X + 0.5, Y + 0.5));
    // World size of one pixel, the larger of the two axes: a view 2 units wide over 400 pixels
    // gives 0.005, so pieces stop at 0.02 wide and the tolerance is 0.01.
    const double pixel = std::max(std::fabs(t.zoom.largeur / t.zoom.largeurEcran),
                                  std::fabs(t.zoom.hauteur / t.zoom.hauteurEcran));
    adresse_ = adresses_.adresse(p, PIXELS_PIECE * pixel, PIXELS_TOLERANCE * pixel);
    if (!adresse_) {
        effacerAdresse();
        montrer(QStringLiteral("Adresse : aucune pièce sous le pointeur"));
        return;
    }
    adresseTexte_ = QString::fromStdString(texteAdresse(adresse_->indices));
    contourAdresse_ = adresses_.contour(*adresse_);
    montrer(QStringLiteral("Adresse : ") + adresseTexte_);
    // Offset so that the tooltip is not under the pointer; update then draws the outline in the
    // overlay.
    QToolTip::showText(mapToGlobal(QPoint(X, Y)) + QPoint(16, 16), adresseTexte_, this);
    update();
}

bool TForm1::zoomerSurPiece() {
    if (!traceur || !adresse_ || contourAdresse_.empty()) return false;
    TraceurIFS& t = *traceur;
    // The outline's bounding box on the screen.
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const PointPlan& q : contourAdresse_) {
        const PointPlan s = t.zoom.versEcran(q);
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    const double l = t.zoom.largeurEcran, h = t.zoom.hauteurEcran;
    // A box flat in both directions, or an empty screen, gives no zoom.
    if (!(x1 > x0 || y1 > y0) || !(l > 0 && h > 0)) return false;
    const Fenetre& f = t.fractales.fenetreCourante();
    // Centre the piece, then zoom about the centre until it fills the view.
    Vue::Resultat r = Vue::deplacer(t.zoom, f, ((x0 + x1) / 2 - (t.zoom.xminEcran + l / 2)) / l,
                                    ((y0 + y1) / 2 - (t.zoom.yminEcran + h / 2)) / h);
    // The first pan takes the box's centre to the view's centre, in fractions of the view's size.
    // The factor makes the box fill 80% of its tighter axis: a view 800 wide and a piece 40 wide
    // give 0.8 × 20 = 16. A box side under 1 pixel counts as 1.
    const double facteur = PART_VUE_PIECE * std::min(l / std::max(x1 - x0, 1.0), h / std::max(y1 - y0, 1.0));
    if (r == Vue::Resultat::Fait && facteur > 1) {
        const QString adresse = adresseTexte_;
        effacerAdresse();
        // The notch count is rounded up, so the zoom reaches at least facteur unless a limit stops
        // it first.
        zoomerParCrans(static_cast<int>(std::ceil(std::log(facteur) / std::log(Vue::FACTEUR_CRAN))),
                       [&](double cran) { return Vue::zoomerAuCentre(t.zoom, f, cran); });
        montrerNote(QStringLiteral("Pièce ") + adresse);
        return true;
    }
    // A refused pan, or a piece already large enough, takes the usual ending of a view change;
    // true only if the pan was done.
    apresChangementVue(r, QStringLiteral("Déplacement maximal atteint"));
    return r == Vue::Resultat::Fait;
}

void TForm1::dessinerContourAdresse(std::uint32_t* pixels, std::ptrdiff_t pas, int largeur, int hauteur) {
    if (contourAdresse_.size() < 2 || !traceur) return;
    Ecran e;
    e.largeur = largeur;
    e.hauteur = hauteur;
    // The overlay's rows, pas pixels apart, seen as a surface for tracerSegment.
    for (int y = 0; y < hauteur; ++y) e.lignes.push_back(pixels + y * pas);
    // Far points are clamped before the conversion to int; the segment
    // clips them.
    auto entier = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    const std::size_t n = contourAdresse_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PointPlan a = traceur->zoom.versEcran(contourAdresse_[i]);
        // The last point joins the first, closing the outline.
        const PointPlan b = traceur->zoom.versEcran(contourAdresse_[(i + 1) % n]);
        // Any NaN or infinite coordinate makes the sum non-finite, and that segment is skipped.
        if (!std::isfinite(a.x + a.y + b.x + b.y)) continue;
        tracerSegment(e, entier(a.x), entier(a.y), entier(b.x), entier(b.y), COULEUR_CONTOUR);
    }
}
