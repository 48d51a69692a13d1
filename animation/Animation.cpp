/*
 * Implements an animation's span, its bitwise equality and its playability check. Equality
 * compares doubles by their bytes with memcmp, so identical NaNs match and 0.0 differs from -0.0,
 * unlike == on doubles. defautAnimation walks the keys in order and returns the first problem as a
 * French message starting with "clé N" (the reader in FormatAnimation uses that prefix to add the
 * key's line), or nothing when every check passes.
 */
#include "animation/Animation.h"

#include <cmath>
#include <cstring>

#include "analyse/Contraction.h"
#include "model/TexteExact.h"

namespace {

bool memesBitsReel(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool memesBitsFenetre(const Fenetre& a, const Fenetre& b) {
    return memesBitsReel(a.xmin, b.xmin) && memesBitsReel(a.xmax, b.xmax) && memesBitsReel(a.ymin, b.ymin) &&
           memesBitsReel(a.ymax, b.ymax);
}

// Times, windows and angles are compared by bits, while names, easing and matching are compared by
// value.
bool memeCle(const CleAnimation& a, const CleAnimation& b) {
    return memesBitsReel(a.temps, b.temps) && a.nom == b.nom && memesBits(a.transfos, b.transfos) &&
           memesBits(a.transfos3D, b.transfos3D) && memesBitsFenetre(a.fenetre, b.fenetre) &&
           std::memcmp(a.angles.data(), b.angles.data(), sizeof a.angles) == 0 &&
           a.assouplissement == b.assouplissement && a.correspondance == b.correspondance;
}

// The weight p is checked along with the six coefficients.
bool finis(const Transfo& t) {
    for (double v : {t.a, t.b, t.c, t.d, t.e, t.f, t.p})
        if (!std::isfinite(v)) return false;
    return true;
}

bool finis(const Transfo3D& t) {
    for (int i = 0; i < NB_COEFFICIENTS_3D; ++i)
        if (!std::isfinite(coefficient(t, i))) return false;
    return true;
}

// Messages count keys from 1, so index 0 is "clé 1".
std::string cle(std::size_t i) { return "clé " + std::to_string(i + 1); }

}  // namespace

// Example: keys at 0, 2 and 6 in a loop give a mean segment of 3, so the end is 9; without a loop
// the end is 6. A single key in a loop ends one second after it.
double Animation::fin() const {
    if (cles.empty()) return 0;
    if (!boucle) return cles.back().temps;
    // The first key comes back one mean segment after the last.
    const double segment = cles.size() > 1 ? (cles.back().temps - cles.front().temps) / double(cles.size() - 1) : 1.0;
    return cles.back().temps + segment;
}

bool operator==(const Animation& a, const Animation& b) {
    // The cheap fields (key count, rate, loop) are checked before the key-by-key comparison.
    if (a.cles.size() != b.cles.size() || !memesBitsReel(a.ips, b.ips) || a.boucle != b.boucle) return false;
    for (std::size_t i = 0; i < a.cles.size(); ++i)
        if (!memeCle(a.cles[i], b.cles[i])) return false;
    return true;
}

std::optional<std::string> defautAnimation(const Animation& a) {
    if (a.cles.empty()) return "l'animation n'a aucune clé";
    // The test is written negated so that a NaN rate fails as well.
    if (!(a.ips > 0 && a.ips <= IPS_MAX))
        return "images par seconde invalides : de plus de 0 à " + std::to_string(int(IPS_MAX));
    // The first key decides whether the whole animation is planar or in space, and every later key
    // must agree with it.
    const bool espace = a.cles.front().espace();
    for (std::size_t i = 0; i < a.cles.size(); ++i) {
        const CleAnimation& k = a.cles[i];
        if (!std::isfinite(k.temps)) return cle(i) + " : temps non fini";
        // Times must strictly increase, so two keys at the same time are refused.
        if (i > 0 && !(k.temps > a.cles[i - 1].temps))
            return cle(i) + " : son temps doit suivre celui de la " + cle(i - 1);
        if (k.nbTransfos() == 0) return cle(i) + " : aucune transformation";
        if (k.espace() != espace)
            return cle(i) + " : fractale " + (k.espace() ? "3D" : "plane") + " parmi des clés " +
                   (espace ? "3D" : "planes") + " ; une animation est toute plane ou toute 3D";
        const Fenetre& f = k.fenetre;
        for (double v : {f.xmin, f.xmax, f.ymin, f.ymax})
            if (!std::isfinite(v)) return cle(i) + " : fenêtre non finie";
        // The spans are checked finite too, because bounds such as -1e308 and 1e308 are each
        // finite but overflow to infinity when subtracted.
        if (!(f.xmin < f.xmax && f.ymin < f.ymax) || !std::isfinite(f.xmax - f.xmin) ||
            !std::isfinite(f.ymax - f.ymin))
            return cle(i) + " : fenêtre invalide (attendu xmin < xmax et ymin < ymax)";
        for (double v : k.angles)
            if (!std::isfinite(v)) return cle(i) + " : rotation non finie";
        for (std::size_t j = 0; j < k.nbTransfos(); ++j) {
            const bool fini = k.espace() ? finis(k.transfos3D[j]) : finis(k.transfos[j]);
            if (!fini) return cle(i) + ", transformation " + std::to_string(j + 1) + " : nombre non fini";
            // A weight of zero is accepted; only negative weights are refused.
            const double p = k.espace() ? k.transfos3D[j].p : k.transfos[j].p;
            if (p < 0) return cle(i) + ", transformation " + std::to_string(j + 1) + " : poids négatif";
            const double facteur =
                k.espace() ? facteurContraction(k.transfos3D[j]) : facteurContraction(k.transfos[j]);
            // The test is negated so a NaN factor is refused, and a factor of exactly 1 is refused
            // too.
            if (!(facteur < 1))
                return cle(i) + ", transformation " + std::to_string(j + 1) +
                       " : elle ne contracte pas (facteur " + texteExact(facteur) + ", il faut moins de 1)";
        }
        if (!k.correspondance.empty()) {
            // On the last key the matching targets the first key, which is the next key only in a
            // loop.
            const bool derniere = i + 1 == a.cles.size();
            if (derniere && !a.boucle)
                return cle(i) + " : une correspondance sur la dernière clé n'a pas de clé suivante";
            const CleAnimation& suivante = derniere ? a.cles.front() : a.cles[i + 1];
            if (k.correspondance.size() != k.nbTransfos())
                return cle(i) + " : la correspondance doit nommer " + std::to_string(k.nbTransfos()) +
                       " transformations, une par transformation de la clé";
            // prise marks the next key's maps already claimed, so each can be the target of at
            // most one map of this key; -1 (fade out) may repeat freely.
            std::vector<bool> prise(suivante.nbTransfos(), false);
            for (int c : k.correspondance) {
                if (c < -1 || c >= static_cast<int>(suivante.nbTransfos()))
                    return cle(i) + " : la correspondance nomme la transformation " + std::to_string(c + 1) +
                           ", que la clé suivante n'a pas";
                if (c >= 0 && prise[static_cast<std::size_t>(c)])
                    return cle(i) + " : la correspondance nomme deux fois la transformation " +
                           std::to_string(c + 1) + " de la clé suivante";
                if (c >= 0) prise[static_cast<std::size_t>(c)] = true;
            }
        }
    }
    return std::nullopt;
}
