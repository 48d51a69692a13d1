// Design mode in the drawing window: the overlay of the maps'
// parallelograms, laid on the surface for each copy to the screen and
// taken off at once (so the attractor and an exported picture stay clean,
// and the overlay costs only its own pixels; drawn again only when it
// changed), and the press and
// drag that pick and change a map. The geometry is the core's
// (conception/); this is glue.

#include <cmath>
#include <cstring>
#include <cstring>

#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

#include "app/TForm1.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"
#include "rendu/Palette.h"

namespace {

// Screen coordinates farther than this are not drawn (the clipping would
// still be exact; nothing of such a map shows but a straight line).
constexpr double LOIN = 1e7;

bool dessinable(const Conception::Coins& c) {
    for (const PointPlan& p : c)
        if (!(std::fabs(p.x) < LOIN && std::fabs(p.y) < LOIN)) return false;
    return true;
}

std::uint32_t rvb(int i) {
    const CouleurRVB c = couleurDeTransfo(i);
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.v} << 8) | c.b;
}

// Map i's number in its colour on a black plate, in the surface's pixels
// (ratio of them to a logical pixel).
QImage etiquette(int i, const QFont& base, double ratio) {
    QFont police = base;
    police.setBold(true);
    police.setPointSizeF(police.pointSizeF() * 1.4 * ratio);
    const QFontMetrics mesures(police);
    const QString numero = QString::number(i);
    QImage image(mesures.horizontalAdvance(numero) + 8, mesures.height() + 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter peintre(&image);
    peintre.setFont(police);
    peintre.setPen(QColor::fromRgb(rvb(i)));
    peintre.drawText(image.rect(), Qt::AlignCenter, numero);
    return image;
}

}  // namespace

void TForm1::basculerConception(bool actif) {
    conception.actif = actif;
    conception.relacher();
    if (traceur) conception.borner(traceur->ifsCourant().nb);
    update();
}

void TForm1::montrerGrille(bool oui) {
    if (grilleVisible_ == oui) return;
    grilleVisible_ = oui;
    if (conception.actif) update();
}

void TForm1::menuConception(int X, int Y) {
    TraceurIFS& t = *traceur;
    const FractalesCollection& f = t.fractales;
    const std::vector<Transfo>& ts = t.ifsCourant().transfos;
    std::vector<Conception::Coins> coins;
    ModeConception::calculerEcran(ts, conception.reference(ts, f.fenetreCourante(), t.zoom), t.zoom, coins);
    const int i = Conception::choisir(coins, PointPlan(X, Y), ModeConception::TOLERANCE_BORD * RatioPixels());
    if (i >= 0) choisirTransfoConception(i);
    if (frmQuilvane == nullptr) return;
    conception.avecCible = true;
    conception.cible = t.zoom.versMonde(PointPlan(X, Y));
    QMenu menu(this);
    menu.addAction(frmQuilvane->menu->ajouterTransfo);
    menu.addAction(frmQuilvane->menu->dupliquerTransfo);
    menu.addAction(frmQuilvane->menu->supprimerTransfo);
    menu.exec(QCursor::pos());
    conception.avecCible = false;
}

void TForm1::choisirTransfoConception(int i) {
    if (!traceur) return;
    conception.choisie = i;
    conception.borner(traceur->ifsCourant().nb);
    if (conception.actif) update();
    if (surChoixConception) surChoixConception(conception.choisie);
}

void TForm1::definirSousCouche(std::shared_ptr<const Silhouette> forme) {
    sousCouche_ = forme ? std::make_unique<SousCouche>(std::move(forme)) : nullptr;
    update();
}

bool TForm1::FormDessus() {
    const bool fond = sousCouche_ && traceur && ecran.largeur > 0 && ecran.hauteur > 0;
    if (fond) sousCouche_->preparer(traceur->zoom, ecran.largeur, ecran.hauteur);
    // The outline of a piece of maps that changed since is no longer theirs.
    if (!contourAdresse_.empty() && (!traceur || !memesBits(traceur->ifsCourant().transfos, transfosAdresses_)))
        contourAdresse_.clear();
    const bool c = dessusConception();
    return fond || c || !contourAdresse_.empty();
}

bool TForm1::dessusConception() {
    if (!conception.actif || !traceur || ecran.largeur <= 0 || ecran.hauteur <= 0) return false;
    const TraceurIFS& t = *traceur;
    const FractalesCollection& f = t.fractales;
    const std::vector<Transfo>& transfos = f.ifs[static_cast<std::size_t>(f.numFractale)]->transfos;
    conception.borner(static_cast<int>(transfos.size()));
    // Each map's drawing depends only on its parallelogram on the screen,
    // whether it is the selected one and the surface's size: a map none of
    // which changed keeps what it drew (at rest all of them; during a drag
    // all but the dragged one).
    ModeConception::calculerEcran(transfos, conception.reference(transfos, f.fenetreCourante(), t.zoom), t.zoom,
                                  ecranConception_);
    // Lines, handles and numbers as thick as the surface's pixels are small.
    const double ratio = RatioPixels();
    conception.echelle = ratio;
    if (!etiquettes_.empty() && etiquettes_.front().devicePixelRatio() != ratio) etiquettes_.clear();
    const int trait = static_cast<int>(std::lround(ratio));
    const std::size_t n = ecranConception_.size();
    cartesDessus_.resize(n);
    bool vide = true;
    for (std::size_t i = 0; i < n; ++i) {
        CarteDessus& d = cartesDessus_[i];
        const Conception::Coins& c = ecranConception_[i];
        const bool forte = static_cast<int>(i) == conception.choisie;
        if (d.dessinee && d.forte == forte && d.largeur == ecran.largeur && d.hauteur == ecran.hauteur &&
            d.ratio == ratio && std::memcmp(&d.coins, &c, sizeof c) == 0) {
            vide = vide && d.dessin.vide();
            continue;
        }
        d.dessinee = true;
        d.forte = forte;
        d.largeur = ecran.largeur;
        d.hauteur = ecran.hauteur;
        d.ratio = ratio;
        d.coins = c;
        d.dessin.vider();
        if (dessinable(c)) {
            const int k = static_cast<int>(i);
            d.dessin.polygone(ecran, c.data(), 4, rvb(k), (forte ? 2 : 1) * std::max(1, trait));
            if (forte)
                for (const PointPlan& q : c)
                    d.dessin.carre(ecran, q, static_cast<int>(std::lround(3 * std::max(1.0, ratio))), rvb(k));
            // The number at the centre.
            if (i >= etiquettes_.size()) etiquettes_.resize(i + 1);
            QImage& e = etiquettes_[i];
            if (e.isNull()) {
                e = etiquette(k, font(), ratio);
                // Marks the ratio it was drawn at; the pixels are copied as they are.
                e.setDevicePixelRatio(ratio);
            }
            const PointPlan centre((c[0].x + c[1].x + c[2].x + c[3].x) / 4, (c[0].y + c[1].y + c[2].y + c[3].y) / 4);
            d.dessin.image(ecran, static_cast<int>(centre.x) - e.width() / 2,
                           static_cast<int>(centre.y) - e.height() / 2, e.width(), e.height(),
                           reinterpret_cast<const std::uint32_t*>(e.constBits()));
        }
        vide = vide && d.dessin.vide();
    }
    // The grid Ctrl snaps to, dotted so that the points stay seen; the axes
    // brighter.
    if (grilleVisible_) {
        const Zoom& z = t.zoom;
        const std::array<double, 6> vue{z.xmin, z.xmax, z.ymin, z.ymax, double(ecran.largeur), double(ecran.hauteur)};
        if (vue != vueGrille_ || grille_.vide()) {
            vueGrille_ = vue;
            grille_.vider();
            const double pas = Conception::pasGrille(std::min(std::fabs(z.largeur), std::fabs(z.hauteur)));
            const int point = std::max(2, static_cast<int>(std::lround(3 * ratio)));
            if (pas > 0 && (z.xmax - z.xmin) / pas < 400 && (z.ymax - z.ymin) / pas < 400) {
                for (double k = std::ceil(z.xmin / pas); k * pas <= z.xmax; ++k) {
                    const double x = z.versEcran(PointPlan(k * pas, z.ymin)).x;
                    const std::uint32_t gris = k == 0 ? 0x909090 : 0x505050;
                    for (int y = 0; y < ecran.hauteur; y += point) grille_.carre(ecran, PointPlan(x, y), 0, gris);
                }
                for (double k = std::ceil(z.ymin / pas); k * pas <= z.ymax; ++k) {
                    const double y = z.versEcran(PointPlan(z.xmin, k * pas)).y;
                    const std::uint32_t gris = k == 0 ? 0x909090 : 0x505050;
                    for (int x = 0; x < ecran.largeur; x += point) grille_.carre(ecran, PointPlan(x, y), 0, gris);
                }
            }
        }
        vide = vide && grille_.vide();
    }
    return !vide;
}

void TForm1::FormPaintDessus(std::uint32_t* pixels, std::ptrdiff_t pas, int largeur, int hauteur) {
    if (sousCouche_) sousCouche_->peindre(pixels, pas, largeur, hauteur);
    if (grilleVisible_) grille_.copier(pixels, pas, largeur, hauteur);
    // The selected map last, on top of the others.
    const auto choisie = static_cast<std::size_t>(conception.choisie);
    if (conception.actif) {
        for (std::size_t i = 0; i < cartesDessus_.size(); ++i)
            if (i != choisie) cartesDessus_[i].dessin.copier(pixels, pas, largeur, hauteur);
        if (choisie < cartesDessus_.size()) cartesDessus_[choisie].dessin.copier(pixels, pas, largeur, hauteur);
    }
    dessinerContourAdresse(pixels, pas, largeur, hauteur);
}

bool TForm1::presserConception(Qt::KeyboardModifiers etat, int X, int Y) {
    TraceurIFS& t = *traceur;
    const FractalesCollection& f = t.fractales;
    const auto geste = conception.presser(t.ifsCourant().transfos, f.fenetreCourante(),
                                          t.zoom, PointPlan(X, Y), etat & Qt::ShiftModifier);
    if (geste == ModeConception::Geste::Aucun) return false;
    idGeste_ = f.identifiantCourant();
    choisirTransfoConception(conception.choisie);
    const int i = conception.indiceGeste();
    QString texte;
    switch (geste) {
    case ModeConception::Geste::Deplacer: texte = QStringLiteral("le déplacement de la transformation %1").arg(i); break;
    case ModeConception::Geste::Tourner:
        texte = QStringLiteral("la rotation et mise à l'échelle de la transformation %1").arg(i);
        break;
    default: texte = QStringLiteral("le déplacement d'un coin de la transformation %1").arg(i); break;
    }
    if (surDebutGeste) surDebutGeste(texte);
    return true;
}

void TForm1::glisserConception(Qt::KeyboardModifiers etat, int X, int Y) {
    TraceurIFS& t = *traceur;
    const FractalesCollection& f = t.fractales;
    if (f.identifiantCourant() != idGeste_) return;
    Transformations& ts = t.ifsCourant();
    if (!conception.glisser(ts.transfos, t.zoom, PointPlan(X, Y), etat & Qt::ControlModifier)) return;
    // As a handle drag: the attractor is drawn again from a cleared surface.
    t.aEffacer = true;
    t.pointsActifs = true;
    if (t.modeEdition && t.numTransfo == conception.indiceGeste()) {
        const Transfo& m = ts.transfos[static_cast<std::size_t>(t.numTransfo)];
        for (std::size_t k = 0; k < 3; ++k) t.poignees.sommets[k] = m.image(t.parallelogrammeReference.sommets[k]);
        t.aTracerPoignees = true;
    }
}
