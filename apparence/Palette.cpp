/*
 * Turns palettes into 8-bit colours. A palette is a run of GIMP-style segments, and each one
 * blends its left colour into its right colour along a blend curve, in RGB or in HSV.
 * Palette::couleur finds the segment for t and scales t into that segment; facteur shapes the
 * position and melanger mixes the colours, after which octet rounds each channel. paletteDegrade
 * builds even, straight segments from a colour list, for the built-in palettes and for GIMP
 * palettes. paletteIntegree looks up the built-ins by name, and echantillonner fills a table from
 * TAILLE_TABLE cell centres.
 */
#include "apparence/Palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// --- GIMP's blends -------------------------------------------------------------------

constexpr double EPSILON = 1e-10;

// The mapping is piecewise linear, with the middle going to 0.5. For example, with milieu 0.25,
// pos 0.125 gives 0.25 and pos 0.625 gives 0.5 + 0.5 × 0.375 / 0.75 = 0.75. A middle at either
// edge is guarded against division by zero.
double facteurLineaire(double pos, double milieu) {
    if (pos <= milieu) return milieu < EPSILON ? 0.0 : 0.5 * pos / milieu;
    const double reste = 1.0 - milieu;
    return reste < EPSILON ? 1.0 : 0.5 + 0.5 * (pos - milieu) / reste;
}

double facteur(Fondu f, double pos, double milieu) {
    switch (f) {
    case Fondu::Lineaire: return facteurLineaire(pos, milieu);
    case Fondu::Courbe:
        if (milieu < EPSILON) return 1.0;
        if (1.0 - milieu < EPSILON) return 0.0;
        // The exponent log 0.5 / log milieu makes pos = milieu give exactly 0.5; with milieu 0.25
        // the exponent is 0.5, so 0.25 maps to 0.5.
        return std::pow(pos, std::log(0.5) / std::log(milieu));
    case Fondu::Sinus: {
        const double l = facteurLineaire(pos, milieu);
        // This is a sine ease of the linear factor: 0, 0.5 and 1 stay put, with flat ends.
        return (std::sin(-std::numbers::pi / 2 + std::numbers::pi * l) + 1.0) / 2.0;
    }
    case Fondu::SphereCroissante: {
        const double l = facteurLineaire(pos, milieu) - 1.0;
        // With l running from -1 to 0, this rises from 0 to 1 along a quarter circle, steep at the
        // start; max guards rounding below zero.
        return std::sqrt(std::max(0.0, 1.0 - l * l));
    }
    case Fondu::SphereDecroissante: {
        const double l = facteurLineaire(pos, milieu);
        // This mirrors the rising sphere: flat at the start and steep at the end.
        return 1.0 - std::sqrt(std::max(0.0, 1.0 - l * l));
    }
    case Fondu::Marche: return pos >= milieu ? 1.0 : 0.0;
    }
    // This is reached only by a value outside the enumerators, which returns the plain position.
    return pos;
}

// Hue 0 .. 1, saturation, value.
struct TSV {
    double t, s, v;
};

TSV versTSV(const CouleurReelle& c) {
    const double mx = std::max({c.r, c.v, c.b}), mn = std::min({c.r, c.v, c.b});
    const double d = mx - mn;
    // A grey (d = 0) keeps hue 0, and black keeps saturation 0 as well.
    TSV h{0.0, mx > 0 ? d / mx : 0.0, mx};
    if (d > 0) {
        if (mx == c.r)
            h.t = (c.v - c.b) / d;
        else if (mx == c.v)
            h.t = 2.0 + (c.b - c.r) / d;
        else
            h.t = 4.0 + (c.r - c.v) / d;
        h.t /= 6.0;
        // Red as the maximum with blue above green gives a negative sixth, which is wrapped into 0
        // .. 1.
        if (h.t < 0) h.t += 1.0;
    }
    return h;
}

CouleurReelle depuisTSV(TSV h) {
    // Hue is wrapped with floor, so the values past 1 or below 0 that melanger produces still
    // work. min(5, …) guards t reaching 6 when a tiny negative hue rounds up to 1.
    const double t = (h.t - std::floor(h.t)) * 6.0;
    const int i = std::min(5, static_cast<int>(t));
    const double f = t - i, p = h.v * (1 - h.s), q = h.v * (1 - h.s * f), u = h.v * (1 - h.s * (1 - f));
    switch (i) {
    case 0: return {h.v, u, p};
    case 1: return {q, h.v, p};
    case 2: return {p, h.v, u};
    case 3: return {p, q, h.v};
    case 4: return {u, p, h.v};
    default: return {h.v, p, q};
    }
}

CouleurReelle melanger(const Segment& s, double f) {
    const CouleurReelle &a = s.couleurGauche, &b = s.couleurDroite;
    if (s.teintes == Teintes::RVB)
        return {a.r + (b.r - a.r) * f, a.v + (b.v - a.v) * f, a.b + (b.b - a.b) * f};
    const TSV x = versTSV(a), y = versTSV(b);
    // Counter-clockwise from hue 0.9 to 0.1, dt = -0.8 becomes 0.2, passing through red at 1.
    // Clockwise from 0.1 to 0.9, dt = 0.8 becomes -0.2.
    double dt = y.t - x.t;
    // Counter-clockwise: hue grows; clockwise: it falls.
    if (s.teintes == Teintes::TSVAntihoraire && dt < 0) dt += 1.0;
    if (s.teintes == Teintes::TSVHoraire && dt > 0) dt -= 1.0;
    return depuisTSV({x.t + dt * f, x.s + (y.s - x.s) * f, x.v + (y.v - x.v) * f});
}

std::uint8_t octet(double x) {
    if (!(x > 0)) return 0;  // NaN too
    // Values above 1 are clamped to 255 before rounding.
    return static_cast<std::uint8_t>(std::lround(std::min(1.0, x) * 255.0));
}

CouleurReelle hex(std::uint32_t rvb) {
    return {((rvb >> 16) & 0xFF) / 255.0, ((rvb >> 8) & 0xFF) / 255.0, (rvb & 0xFF) / 255.0};
}

Palette degradeHex(std::string nom, std::initializer_list<std::uint32_t> couleurs) {
    std::vector<CouleurReelle> c;
    for (std::uint32_t x : couleurs) c.push_back(hex(x));
    return paletteDegrade(std::move(nom), c);
}

}  // namespace

// --- a palette ------------------------------------------------------------------------

CouleurRVB Palette::couleur(double t, int nbCartes) const {
    if (!(t >= 0)) t = 0;  // NaN too
    t = std::min(t, 1.0);
    if (parCarte) {
        // A count below 1 is taken as 1. For example, with 4 maps t = 0.6 picks index 2, and t = 1
        // is held to the last index, 3.
        const int n = std::max(1, nbCartes);
        return couleurDeTransfo(std::min(n - 1, static_cast<int>(t * n)));
    }
    if (segments.empty()) return {0, 0, 0};
    // The first segment whose right end is at or past t.
    auto s = std::lower_bound(segments.begin(), segments.end(), t,
                              [](const Segment& g, double x) { return g.droite < x; });
    if (s == segments.end()) s = segments.end() - 1;
    const double largeur = s->droite - s->gauche;
    double pos = 0.5, milieu = 0.5;
    // A zero-width segment is drawn at its middle with the default middle.
    if (largeur > EPSILON) {
        // t may lie in a gap before this segment's left end; the clamp then gives pos 0.
        pos = std::clamp((t - s->gauche) / largeur, 0.0, 1.0);
        milieu = std::clamp((s->milieu - s->gauche) / largeur, 0.0, 1.0);
    }
    const CouleurReelle c = melanger(*s, facteur(s->fondu, pos, milieu));
    return {octet(c.r), octet(c.v), octet(c.b)};
}

Palette paletteDegrade(std::string nom, const std::vector<CouleurReelle>& couleurs) {
    Palette p;
    p.nom = std::move(nom);
    if (couleurs.empty()) {
        // An empty list still yields one segment, so couleur never meets an empty palette from
        // here.
        p.segments.push_back(Segment{});
        return p;
    }
    if (couleurs.size() == 1) {
        p.segments.push_back(Segment{0, 0.5, 1, couleurs[0], couleurs[0]});
        return p;
    }
    // n colours give n − 1 equal segments, each with its middle at its centre; for example 5
    // colours give 0 .. 0.25, 0.25 .. 0.5 and so on.
    const double n = static_cast<double>(couleurs.size() - 1);
    for (std::size_t i = 0; i + 1 < couleurs.size(); ++i) {
        const double g = i / n, d = (i + 1) / n;
        p.segments.push_back(Segment{g, (g + d) / 2, d, couleurs[i], couleurs[i + 1]});
    }
    p.segments.back().droite = 1.0;
    return p;
}

// --- the built-in ones -------------------------------------------------------------------

const std::vector<Palette>& palettesIntegrees() {
    // Each dark at 0 (where sparse parts lie on a black background) unless
    // it is meant for a light one, and each with enough change of hue that
    // colour flow shows where parts of the attractor come from.
    static const std::vector<Palette> palettes = [] {
        // The function-local static builds the list once, on the first call.
        std::vector<Palette> v;
        Palette cartes;
        cartes.nom = "Cartes";
        cartes.parCarte = true;
        // The one default segment keeps segments non-empty, though couleur returns before reading
        // it while parCarte is set.
        cartes.segments.push_back(Segment{});
        v.push_back(cartes);
        v.push_back(degradeHex("Braise", {0x100000, 0x7a0c02, 0xd9480f, 0xffa62b, 0xfff1b8}));
        v.push_back(degradeHex("Océan", {0x020a26, 0x0b3a78, 0x1f7fb8, 0x5cc6d8, 0xe6fbff}));
        v.push_back(degradeHex("Forêt", {0x0b1a0a, 0x1f4d1a, 0x4f8a2b, 0xa6c94f, 0xf2e6a0}));
        v.push_back(degradeHex("Aurore", {0x120a2e, 0x5a1f7a, 0xc23b8c, 0xff7b54, 0xffd56b}));
        v.push_back(degradeHex("Glacier", {0x0a1220, 0x30507a, 0x7fa8d0, 0xc8e4f4, 0xffffff}));
        v.push_back(degradeHex("Crépuscule", {0x0d0b2b, 0x3b2a6e, 0xa8457a, 0xf08a4b, 0xf9d29d}));
        v.push_back(degradeHex("Lavande", {0x1a1030, 0x5b4a9e, 0x9d8fd6, 0xd8c8f0, 0xfff4fb}));
        v.push_back(degradeHex("Ambre", {0x1a0d00, 0x6b3a05, 0xc2770e, 0xf2b33d, 0xfff0c2}));
        v.push_back(degradeHex("Arc-en-ciel", {0xe6194b, 0xf58231, 0xffe119, 0x3cb44b, 0x42d4f4, 0x4363d8, 0x911eb4}));
        v.push_back(degradeHex("Corail", {0x1b0a1e, 0x6d2046, 0xe0525e, 0xff9f80, 0xfff0e0}));
        v.push_back(degradeHex("Émeraude", {0x00140f, 0x005f4b, 0x10a37f, 0x7ee0b8, 0xeafff5}));
        v.push_back(degradeHex("Cuivre", {0x140804, 0x5e2a14, 0xb8683a, 0xe6a57e, 0xfbe3d0}));
        v.push_back(degradeHex("Encre", {0xffffff, 0x9aa7b8, 0x3c4a63, 0x101828, 0x000000}));
        return v;
    }();
    return palettes;
}

// The search is linear on the exact name. The pointer refers into the static list, so it stays
// valid for the whole program.
const Palette* paletteIntegree(std::string_view nom) {
    for (const Palette& p : palettesIntegrees())
        if (p.nom == nom) return &p;
    return nullptr;
}

// --- sampling -----------------------------------------------------------------------------

TableCouleurs echantillonner(const Palette& p, int nbCartes) {
    TableCouleurs t{};
    // Sampling at cell centres means t is never exactly 0 or 1; the first entry is at 0.5 /
    // TAILLE_TABLE.
    for (int i = 0; i < TAILLE_TABLE; ++i) t[static_cast<std::size_t>(i)] = p.couleur((i + 0.5) / TAILLE_TABLE, nbCartes);
    return t;
}
