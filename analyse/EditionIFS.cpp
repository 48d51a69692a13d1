/*
 * Builds edited copies of a map set for the Transformations window: a shrunk copy of one map
 * (optionally moved onto a target point) or an exact duplicate, each appended last and sharing the
 * source map's weight. It also provides weight normalisation and lenient number reading. Every
 * edit takes the set by const reference and returns a new vector, leaving the input as it was. An
 * index out of range returns the set unchanged.
 */
#include "analyse/EditionIFS.h"

#include <cmath>

#include "model/Texte.h"

// With facteur 0.5 the linear part a..d is halved and the offset becomes 0.5 u + 0.5 c, so centre
// still lands on c while every other image is pulled halfway toward it.
Transfo copieReduite(const Transfo& t, const PointPlan& centre, double facteur) {
    const PointPlan c = t.image(centre);
    // g(x) = c + k (L x + u - c) = k L x + (k u + (1 - k) c).
    Transfo r = t;
    r.a *= facteur;
    r.b *= facteur;
    r.c *= facteur;
    r.d *= facteur;
    r.e = facteur * t.e + (1.0 - facteur) * c.x;
    r.f = facteur * t.f + (1.0 - facteur) * c.y;
    return r;
}

namespace {
// Appends copie as a sharer of map i's weight.
std::vector<Transfo> avecPartage(const std::vector<Transfo>& transfos, int i, Transfo copie) {
    std::vector<Transfo> r = transfos;
    const auto pos = static_cast<std::size_t>(i);
    // Halving both keeps the total weight and every other map's share: p = 0.4 becomes 0.2 for the
    // original and 0.2 for the copy.
    r[pos].p *= 0.5;
    copie.p = r[pos].p;
    r.push_back(copie);
    return r;
}
bool horsDe(const std::vector<Transfo>& transfos, int i) { return i < 0 || i >= static_cast<int>(transfos.size()); }
}  // namespace

std::vector<Transfo> avecCopie(const std::vector<Transfo>& transfos, int i, const PointPlan& centre) {
    if (horsDe(transfos, i)) return transfos;
    return avecPartage(transfos, i, copieReduite(transfos[static_cast<std::size_t>(i)], centre));
}

std::vector<Transfo> avecCopie(const std::vector<Transfo>& transfos, int i, const PointPlan& centre,
                               const PointPlan& cible) {
    if (horsDe(transfos, i)) return transfos;
    Transfo copie = copieReduite(transfos[static_cast<std::size_t>(i)], centre);
    const PointPlan ici = copie.image(centre);
    // The offset is moved by the gap between where centre now lands and cible. If that shift is
    // infinite or NaN, the copy keeps copieReduite's place and is still appended.
    const double e = copie.e + (cible.x - ici.x), f = copie.f + (cible.y - ici.y);
    if (std::isfinite(e) && std::isfinite(f)) {
        copie.e = e;
        copie.f = f;
    }
    return avecPartage(transfos, i, copie);
}

std::vector<Transfo> avecDoublon(const std::vector<Transfo>& transfos, int i) {
    if (horsDe(transfos, i)) return transfos;
    return avecPartage(transfos, i, transfos[static_cast<std::size_t>(i)]);
}

std::vector<Transfo> poidsNormalises(const std::vector<Transfo>& transfos) {
    std::vector<Transfo> r = transfos;
    double somme = 0.0;
    for (const Transfo& t : r) somme += t.p;
    const bool utilisable = std::isfinite(somme) && somme > 0.0;
    // A zero, negative, infinite or NaN sum falls back to 1/n for each map; an empty set stays
    // empty.
    for (Transfo& t : r) t.p = utilisable ? t.p / somme : 1.0 / static_cast<double>(r.size());
    return r;
}

bool lireNombre(const std::string& texte, double& v) {
    std::string s(sansBlancs(texte));
    // A French keyboard's decimal separator.
    if (s.find('.') == std::string::npos) {
        const std::size_t virgule = s.find(',');
        if (virgule != std::string::npos) s[virgule] = '.';
    }
    return lireReel(s, v) == LectureNombre::Lu;
}
