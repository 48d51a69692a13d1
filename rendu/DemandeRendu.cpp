/*
 * Turns a DemandeRendu into a PlanRendu and writes the texts that describe it. planifierRendu runs
 * its checks in a fixed order. It refuses a rotation of a plane fractal, picks and fits the
 * window, then checks its span, resolves the points, reads the palette and fits the bands in
 * memory. The first refusal is stored in refus and erreur. texteOptionsRendu and argumentsRendu
 * both write the plan as "render" options, sharing argumentsApparence for a look. texteOctets and
 * anglesDe are stand-alone helpers for sizes and angles.
 */
#include "rendu/DemandeRendu.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analyse/Cadrage.h"
#include "apparence/LectureGimp.h"
#include "espace/Rotation.h"
#include "espace/VueEspace.h"
#include "model/TexteExact.h"

// Sections: the request, its plan, its texts.

namespace {

bool memeFenetre(const std::optional<Fenetre>& u, const std::optional<Fenetre>& v) {
    // Two absent windows are equal; one absent and one present are not.
    if (!u || !v) return !u && !v;
    return u->xmin == v->xmin && u->xmax == v->xmax && u->ymin == v->ymin && u->ymax == v->ymax;
}

// A window whose width and height are numbers: the view's arithmetic
// divides by them.
bool etendueFinie(const Fenetre& f) { return std::isfinite(f.xmax - f.xmin) && std::isfinite(f.ymax - f.ymin); }

// Written with to_chars: the program's locale would put a comma in.
std::string decimal(double v, int chiffres) {
    char tampon[64];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::fixed, chiffres);
    return std::string(tampon, r.ptr);
}

// For example "1920x1080".
std::string format(const OptionsRendu& o) { return std::to_string(o.largeur) + "x" + std::to_string(o.hauteur); }

std::string texteAngles(const std::array<double, 3>& a) {
    // Joined with commas and no spaces, the form --rotate takes.
    std::string t = texteExact(a[0]);
    t += ',';
    t += texteExact(a[1]);
    t += ',';
    t += texteExact(a[2]);
    return t;
}

}  // namespace

// --- the request ---------------------------------------------------------------------

bool operator==(const DemandeRendu& a, const DemandeRendu& b) {
    const OptionsRendu &o = a.options, &p = b.options;
    // Threads and memory take part too, though the picture's bytes depend on neither.
    return a.nom == b.nom && memesBits(a.transfos, b.transfos) && memesBits(a.transfos3D, b.transfos3D) &&
           memeFenetre(a.fenetre, b.fenetre) && memeFenetre(a.fenetreEntree, b.fenetreEntree) &&
           a.angles == b.angles && o.largeur == p.largeur && o.hauteur == p.hauteur &&
           o.surechantillonnage == p.surechantillonnage && o.points == p.points && o.densite == p.densite &&
           o.couleurParTransfo == p.couleurParTransfo && o.adresse == p.adresse && o.bits == p.bits &&
           o.apparence == p.apparence && a.threads == b.threads &&
           a.memoire == b.memoire;
}

std::uint64_t memoireParDefaut() {
    const std::uint64_t disponible = memoireDisponible();
    // Divided before it is multiplied, so that multiplying cannot overflow: 8 Gio available give
    // 7.2 Gio. A reported 0 counts as not known.
    return disponible > 0 ? disponible / 10 * 9 : std::uint64_t{1} << 30;
}

// --- its plan --------------------------------------------------------------------------

std::optional<PlanRendu> planifierRendu(const DemandeRendu& d, RefusRendu& refus, std::string& erreur) {
    refus = RefusRendu::Aucun;
    // Returning std::nullopt lets each refusal be a single return statement.
    const auto refuser = [&](RefusRendu r, std::string texte) {
        refus = r;
        erreur = std::move(texte);
        return std::nullopt;
    };
    PlanRendu p;
    p.nom = d.nom;
    const bool espace = !d.transfos3D.empty();
    // This check comes first, before any framing work is done.
    if (d.angles && !espace)
        return refuser(RefusRendu::RotationPlane, "--rotate ne vaut que pour une fractale 3D (« " + d.nom + " » est plane)");
    if (d.angles) p.texteRotation = texteAngles(*d.angles);
    p.fenetreTournee = espace && d.angles;
    // A fractal of space turns about the centre of its proved ball, so that
    // its own window (the ball's, unturned) holds every view.
    if (espace) {
        // With no angles, the maps are turned by a default-built Rotation. Either way they turn
        // about centreDeVue of the unturned maps.
        const Rotation r = d.angles ? Rotation::depuisAngles((*d.angles)[0], (*d.angles)[1], (*d.angles)[2]) : Rotation{};
        p.transfos3D = d.transfos3D;
        p.tournees = transfosTournees(d.transfos3D, r, centreDeVue(d.transfos3D));
    } else {
        p.transfos = d.transfos;
    }
    // The asked window comes first. Next is the entry's own window, unless it must be framed or
    // the view is turned, since it frames the unturned view. Last comes the framing of the
    // attractor, which fails when the maps do not contract.
    if (d.fenetre) {
        p.monde = *d.fenetre;
    } else if (d.fenetreEntree && !d.fenetreEntree->aCadrer() && !p.fenetreTournee) {
        p.monde = *d.fenetreEntree;
    } else if (const std::optional<Fenetre> c = espace ? cadrerProjection(p.tournees) : cadrer(p.transfos)) {
        p.monde = *c;
    } else {
        return refuser(RefusRendu::SansAttracteur, "« " + d.nom +
                                                       " » n'a pas d'attracteur à cadrer (ses transformations ne "
                                                       "contractent pas) : donnez --window");
    }
    p.monde = ajusterAuFormat(p.monde, d.options.largeur, d.options.hauteur);
    // Widening to the format can push a huge window's span to infinity.
    if (!etendueFinie(p.monde))
        return refuser(RefusRendu::FenetreTropGrande, "fenêtre trop grande : élargie au format " + format(d.options) +
                                                          ", sa largeur ou sa hauteur dépasse ce que les nombres "
                                                          "peuvent tenir");
    p.options = d.options;
    // Resolved here, so the plan and its texts carry the real total and not 0.
    p.options.points = pointsDuRendu(d.options);
    // A palette already loaded is kept; otherwise it is looked up once, by name.
    if (p.options.apparence && !p.options.palette) {
        LecturePalette l = trouverPalette(p.options.apparence->palette);
        if (!l.palette) return refuser(RefusRendu::Palette, l.erreur);
        p.options.palette = std::make_shared<const Palette>(std::move(*l.palette));
    }
    // 0 or fewer threads become one.
    p.threads = std::max(1, d.threads);
    p.memoire = d.memoire ? *d.memoire : memoireParDefaut();
    // The grid, buffers and rows within 85 % of it: the rest for the PNG
    // encoder, the threads' stacks and the allocator's own.
    const std::optional<PlanBandes> bandes = planifier(p.options, p.threads, p.memoire / 100 * 85);
    if (!bandes)
        return refuser(RefusRendu::Memoire, "mémoire insuffisante : " + texteOctets(p.memoire) +
                                                " ne suffit pas pour une seule rangée de " + format(d.options) +
                                                " (augmentez --memory, ou réduisez --size ou --supersample)");
    p.bandes = *bandes;
    return p;
}

// --- its texts ---------------------------------------------------------------------------

std::string texteOptionsRendu(const PlanRendu& p) {
    const OptionsRendu& o = p.options;
    // Appended piece by piece: g++ 12 warns wrongly (-Wrestrict) on one
    // long chain of + over std::string.
    std::string t = "render --size ";
    t += format(o);
    t += " --points ";
    t += std::to_string(o.points);
    t += " --shading ";
    t += o.densite ? "density" : "flat";
    // An address colouring wins over per-map colour; only one --colour is written.
    if (o.adresse > 0) t += " --colour address:" + std::to_string(o.adresse);
    else if (o.couleurParTransfo) t += " --colour maps";
    // Other depths write nothing and are left to the default.
    if (o.bits == 16) t += " --depth 16";
    t += " --supersample ";
    t += std::to_string(o.surechantillonnage);
    t += " --window";
    // The fitted window, unlike argumentsRendu, which writes the asked one.
    for (double v : {p.monde.xmin, p.monde.xmax, p.monde.ymin, p.monde.ymax}) {
        t += ' ';
        t += texteExact(v);
    }
    if (!p.texteRotation.empty()) {
        t += " --rotate ";
        t += p.texteRotation;
    }
    for (const std::string& x : argumentsApparence(o)) {
        t += ' ';
        t += x;
    }
    return t;
}

std::vector<std::string> argumentsRendu(const DemandeRendu& d, const PlanRendu& p, const std::string& entree,
                                        const std::string& sortie) {
    const OptionsRendu& o = p.options;
    std::vector<std::string> a = {"render", entree, "-o", sortie, "--size", format(o),
                                  "--points", std::to_string(o.points),
                                  "--shading", o.densite ? "density" : "flat"};
    if (o.adresse > 0) a.insert(a.end(), {"--colour", "address:" + std::to_string(o.adresse)});
    else if (o.couleurParTransfo) a.insert(a.end(), {"--colour", "maps"});
    if (o.bits == 16) a.insert(a.end(), {"--depth", "16"});
    a.insert(a.end(), {"--supersample", std::to_string(o.surechantillonnage)});
    // Only an asked window is written. Without one, the rerun frames the window again from the
    // entry or the attractor, as planifierRendu did.
    if (d.fenetre) {
        a.push_back("--window");
        for (double v : {d.fenetre->xmin, d.fenetre->xmax, d.fenetre->ymin, d.fenetre->ymax}) a.push_back(texteExact(v));
    }
    if (!p.texteRotation.empty()) a.insert(a.end(), {"--rotate", p.texteRotation});
    const std::vector<std::string> apparence = argumentsApparence(o);
    a.insert(a.end(), apparence.begin(), apparence.end());
    return a;
}

std::vector<std::string> argumentsApparence(const OptionsRendu& o) {
    if (!o.apparence) return {};
    const Apparence& x = *o.apparence;
    // A default look: settings equal to its values are left out, except --colour-speed and
    // --palette, which are always written.
    const Apparence d;
    std::vector<std::string> a = {"--colour-speed",
                                  x.adresse > 0 ? "address:" + std::to_string(x.adresse) : texteExact(x.vitesse)};
    auto option = [&](const char* nom, double v, double defaut) {
        if (v != defaut) a.insert(a.end(), {nom, texteExact(v)});
    };
    option("--brightness", x.luminosite, d.luminosite);
    option("--gamma", x.gamma, d.gamma);
    option("--gamma-threshold", x.seuil, d.seuil);
    option("--vibrancy", x.vibrance, d.vibrance);
    option("--highlight", x.reflets, d.reflets);
    // The background is written only when it differs from the default's.
    if (!(x.fond == d.fond)) a.insert(a.end(), {"--background", texteCouleur(x.fond)});
    option("--estimator", x.estimateur, d.estimateur);
    a.insert(a.end(), {"--palette", x.palette});
    return a;
}

std::string texteOctets(std::uint64_t n) {
    const double gio = static_cast<double>(n) / (1024.0 * 1024.0 * 1024.0);
    // For example 1.5 × 2^30 bytes give "1.5 Gio". Below 1 Gio, sizes are rounded to whole units:
    // 1600 bytes give "2 Kio".
    if (gio >= 1.0) return decimal(gio, 1) + " Gio";
    if (n >= 1024 * 1024) return decimal(static_cast<double>(n) / (1024.0 * 1024.0), 0) + " Mio";
    if (n >= 1024) return decimal(static_cast<double>(n) / 1024.0, 0) + " Kio";
    // French: 0 and 1 take the singular.
    return std::to_string(n) + (n < 2 ? " octet" : " octets");
}

std::array<double, 3> anglesDe(const std::array<double, 9>& m) {
    constexpr double DEGRES = 180.0 / 3.14159265358979323846;
    // Rz(z) Ry(y) Rx(x): m[6] is -sin y.
    const double sy = std::clamp(-m[6], -1.0, 1.0);
    const double y = std::asin(sy);
    double x = 0, z = 0;
    // Here cos y > 0, so x = atan2(cos y sin x, cos y cos x) and z likewise come out whole.
    if (std::abs(sy) < 1.0 - 1e-12) {
        x = std::atan2(m[7], m[8]);
        z = std::atan2(m[3], m[0]);
    } else {
        // Looking down y: only x - z or x + z counts; x is taken as 0.
        z = std::atan2(-m[1], m[4]);
    }
    return {x * DEGRES + 0.0, y * DEGRES + 0.0, z * DEGRES + 0.0};  // never -0
}
