#include "analyse/EditionIFS.h"

#include <cmath>

#include "model/Texte.h"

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

std::vector<Transfo> avecCopie(const std::vector<Transfo>& transfos, int i, const PointPlan& centre) {
    std::vector<Transfo> r = transfos;
    if (i < 0 || i >= static_cast<int>(r.size())) return r;
    const auto pos = static_cast<std::size_t>(i);
    Transfo copie = copieReduite(r[pos], centre);
    r[pos].p *= 0.5;
    copie.p = r[pos].p;
    r.insert(r.begin() + i + 1, copie);
    return r;
}

std::vector<Transfo> poidsNormalises(const std::vector<Transfo>& transfos) {
    std::vector<Transfo> r = transfos;
    double somme = 0.0;
    for (const Transfo& t : r) somme += t.p;
    const bool utilisable = std::isfinite(somme) && somme > 0.0;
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
