// Design mode in the drawing window: the overlay of the maps'
// parallelograms, drawn over the picture at each copy (never into it, so
// the attractor and the exported picture stay clean), and the press and
// drag that pick and change a map. The geometry is the core's
// (conception/); this is glue.

#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

#include "app/TForm1.h"
#include "rendu/Palette.h"

namespace {

// Screen coordinates farther than this are not drawn: Qt's rasteriser works
// in fixed point, and such a parallelogram only crosses the window.
constexpr double LOIN = 1e7;

bool dessinable(const Conception::Coins& c) {
    for (const PointPlan& p : c)
        if (!(std::fabs(p.x) < LOIN && std::fabs(p.y) < LOIN)) return false;
    return true;
}

QColor couleur(int i, int alpha = 255) {
    const CouleurRVB c = couleurDeTransfo(i);
    return QColor(c.r, c.v, c.b, alpha);
}

QPolygonF polygone(const Conception::Coins& c) {
    QPolygonF p;
    for (const PointPlan& q : c) p << QPointF(q.x, q.y);
    return p;
}

}  // namespace

void TForm1::basculerConception(bool actif) {
    conception.actif = actif;
    conception.relacher();
    if (traceur) conception.borner(traceur->ifsCourant().nb);
    update();
}

void TForm1::choisirTransfoConception(int i) {
    if (!traceur) return;
    conception.choisie = i;
    conception.borner(traceur->ifsCourant().nb);
    if (conception.actif) update();
    if (surChoixConception) surChoixConception(conception.choisie);
}

void TForm1::PeindreDessus(QPainter& peintre) {
    if (!conception.actif || !traceur) return;
    const TraceurIFS& t = *traceur;
    const FractalesCollection& f = t.fractales;
    const std::vector<Transfo>& transfos = f.ifs[static_cast<std::size_t>(f.numFractale)]->transfos;
    ModeConception::calculerEcran(transfos, f.fenetres[static_cast<std::size_t>(f.numFractale)], t.zoom,
                                  ecranConception_);
    conception.borner(static_cast<int>(transfos.size()));
    const int choisie = conception.choisie;

    // Crisp lines in the maps' exact colours, as the points are drawn.
    peintre.setRenderHint(QPainter::Antialiasing, false);
    QFont police = font();
    police.setBold(true);
    police.setPointSizeF(police.pointSizeF() * 1.4);
    peintre.setFont(police);
    const QFontMetrics mesures(police);
    peintre.setBrush(Qt::NoBrush);
    const int n = static_cast<int>(ecranConception_.size());
    // The selected map last, on top of the others.
    for (int k = 0; k <= n; ++k) {
        const int i = k < n ? k : choisie;
        if ((k < n && i == choisie) || i >= n) continue;
        const Conception::Coins& c = ecranConception_[static_cast<std::size_t>(i)];
        if (!dessinable(c)) continue;
        const bool forte = i == choisie;
        const QPolygonF p = polygone(c);
        if (forte) {
            peintre.setPen(Qt::NoPen);
            peintre.setBrush(couleur(i, 40));
            peintre.drawPolygon(p);
            peintre.setBrush(Qt::NoBrush);
        }
        peintre.setPen(QPen(couleur(i), forte ? 2 : 1));
        peintre.drawPolygon(p);
        if (forte) {
            // The corners a drag turns the map by, or moves alone with Shift.
            peintre.setBrush(couleur(i));
            for (const QPointF& q : p) peintre.drawRect(QRectF(q.x() - 3.5, q.y() - 3.5, 7, 7));
            peintre.setBrush(Qt::NoBrush);
        }
        // The number on a dark plate, readable over white points.
        const QPointF centre = (p[0] + p[1] + p[2] + p[3]) / 4;
        const QString numero = QString::number(i);
        const QRectF plaque(centre.x() - mesures.horizontalAdvance(numero) / 2.0 - 4,
                            centre.y() - mesures.height() / 2.0 - 1, mesures.horizontalAdvance(numero) + 8,
                            mesures.height() + 2);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(QColor(0, 0, 0, 190));
        peintre.drawRoundedRect(plaque, 3, 3);
        peintre.setBrush(Qt::NoBrush);
        peintre.setPen(couleur(i));
        peintre.drawText(plaque, Qt::AlignCenter, numero);
    }
}

bool TForm1::presserConception(Qt::KeyboardModifiers etat, int X, int Y) {
    TraceurIFS& t = *traceur;
    const FractalesCollection& f = t.fractales;
    const auto geste = conception.presser(t.ifsCourant().transfos, f.fenetres[static_cast<std::size_t>(f.numFractale)],
                                          t.zoom, PointPlan(X, Y), etat & Qt::ShiftModifier);
    if (geste == ModeConception::Geste::Aucun) return false;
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
