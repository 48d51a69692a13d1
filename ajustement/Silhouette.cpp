/*
 * Turns a picture into the shape to fit and places that shape in the world. ReductionGrise takes
 * rows from the top and averages each f by f block into one output pixel, flushing a band every f
 * rows and once more in resultat. extraireSilhouette thresholds grey or opacity, picks the
 * background from the border, drops small parts and fills a Silhouette. carre and grille then map
 * its cells into the measure square, with y flipped.
 */
#include "ajustement/Silhouette.h"

#include <algorithm>
#include <array>
#include <cmath>

// --- a grey picture ----------------------------------------------------------------

ReductionGrise::ReductionGrise(int largeur, int hauteur, bool avecAlpha, std::uint64_t pixelsMax) {
    // f is the smallest whole factor with total / f^2 within pixelsMax: 10000 x 10000 with 4194304
    // gives f = 5 and a 2000 x 2000 picture, since f = 4 leaves 6.25 million.
    const double total = static_cast<double>(largeur) * hauteur;
    int f = 1;
    while (total / (static_cast<double>(f) * f) > static_cast<double>(pixelsMax)) ++f;
    image_.pixel = f;
    image_.largeurOrigine = largeur;
    image_.hauteurOrigine = hauteur;
    // Rounded up so that a partial block at the right or bottom edge still yields a pixel.
    image_.largeur = (largeur + f - 1) / f;
    image_.hauteur = (hauteur + f - 1) / f;
    const auto n = static_cast<std::size_t>(image_.largeur) * static_cast<std::size_t>(image_.hauteur);
    image_.gris.assign(n, 0);
    if (avecAlpha) image_.alpha.assign(n, 0);
    sommeGris_.assign(static_cast<std::size_t>(image_.largeur), 0);
    if (avecAlpha) sommeAlpha_.assign(static_cast<std::size_t>(image_.largeur), 0);
}

void ReductionGrise::ajouterLigne(const std::uint8_t* gris, const std::uint8_t* alpha) {
    // Rows past the last output row are ignored.
    if (ligneSortie_ >= image_.hauteur) return;
    const int f = static_cast<int>(image_.pixel);
    for (int x = 0; x < image_.largeurOrigine; ++x) {
        sommeGris_[static_cast<std::size_t>(x / f)] += gris[x];
        if (!sommeAlpha_.empty()) sommeAlpha_[static_cast<std::size_t>(x / f)] += alpha[x];
    }
    // A band is flushed once f rows have been summed.
    if (++lignesDansBande_ == static_cast<int>(image_.pixel)) viderBande();
}

void ReductionGrise::viderBande() {
    if (lignesDansBande_ == 0) return;
    const int f = static_cast<int>(image_.pixel);
    const auto ligne = static_cast<std::size_t>(ligneSortie_) * static_cast<std::size_t>(image_.largeur);
    for (int x = 0; x < image_.largeur; ++x) {
        // Divides by the source pixels actually summed: with width 10 and f = 4, the last column
        // spans 2, so n = 8 for a full band.
        const int colonnes = std::min(f, image_.largeurOrigine - x * f);
        const auto n = static_cast<std::uint32_t>(colonnes * lignesDansBande_);
        const auto i = static_cast<std::size_t>(x);
        // Adding n / 2 rounds to the nearest value.
        image_.gris[ligne + i] = static_cast<std::uint8_t>((sommeGris_[i] + n / 2) / n);
        if (!sommeAlpha_.empty()) image_.alpha[ligne + i] = static_cast<std::uint8_t>((sommeAlpha_[i] + n / 2) / n);
    }
    std::fill(sommeGris_.begin(), sommeGris_.end(), 0);
    std::fill(sommeAlpha_.begin(), sommeAlpha_.end(), 0);
    lignesDansBande_ = 0;
    ++ligneSortie_;
}

ImageGrise ReductionGrise::resultat() {
    // Flushes a last band of fewer than f rows, then moves the image out.
    viderBande();
    return std::move(image_);
}

// --- the shape ---------------------------------------------------------------------------

namespace {

// Otsu's threshold of a histogram: the level t that best splits it into
// values <= t and > t; -1 when every value is one level.
int seuilOtsu(const std::array<std::uint64_t, 256>& h) {
    double total = 0, somme = 0;
    for (int i = 0; i < 256; ++i) {
        total += static_cast<double>(h[i]);
        somme += static_cast<double>(i) * static_cast<double>(h[i]);
    }
    double poidsBas = 0, sommeBas = 0, meilleur = -1;
    int seuil = -1;
    // t stops at 254 so the upper class can be non-empty; when every value is one level, each t
    // leaves a class empty and -1 is returned.
    for (int t = 0; t < 255; ++t) {
        poidsBas += static_cast<double>(h[t]);
        sommeBas += static_cast<double>(t) * static_cast<double>(h[t]);
        const double poidsHaut = total - poidsBas;
        if (poidsBas == 0 || poidsHaut == 0) continue;
        const double m0 = sommeBas / poidsBas, m1 = (somme - sommeBas) / poidsHaut;
        // This is the between-class variance times total squared, which has the same best t; the
        // strict comparison keeps the lowest t on ties.
        const double entre = poidsBas * poidsHaut * (m0 - m1) * (m0 - m1);
        if (entre > meilleur) {
            meilleur = entre;
            seuil = t;
        }
    }
    return seuil;
}

// Keeps in m the 8-connected parts of at least a twentieth of the largest.
void garderGrandesParties(Masque& m) {
    const int L = m.largeur, H = m.hauteur;
    std::vector<int> etiquette(m.cases.size(), -1);
    std::vector<std::size_t> tailles;
    std::vector<int> pile;
    // Depth-first flood fill with an explicit stack; cells are labelled when pushed, so each
    // enters the stack once.
    for (int depart = 0; depart < L * H; ++depart) {
        if (!m.cases[static_cast<std::size_t>(depart)] || etiquette[static_cast<std::size_t>(depart)] >= 0) continue;
        const int e = static_cast<int>(tailles.size());
        std::size_t taille = 0;
        pile.assign(1, depart);
        etiquette[static_cast<std::size_t>(depart)] = e;
        while (!pile.empty()) {
            const int c = pile.back();
            pile.pop_back();
            ++taille;
            const int x = c % L, y = c / L;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= L || ny >= H) continue;
                    const auto v = static_cast<std::size_t>(ny * L + nx);
                    if (m.cases[v] && etiquette[v] < 0) {
                        etiquette[v] = e;
                        pile.push_back(ny * L + nx);
                    }
                }
        }
        tailles.push_back(taille);
    }
    if (tailles.empty()) return;
    const std::size_t plusGrande = *std::max_element(tailles.begin(), tailles.end());
    for (std::size_t i = 0; i < m.cases.size(); ++i)
        if (m.cases[i] && tailles[static_cast<std::size_t>(etiquette[i])] * 20 < plusGrande) m.cases[i] = 0;
}

}  // namespace

bool extraireSilhouette(const ImageGrise& image, bool inverser, Silhouette& forme, std::string& erreur) {
    const int L = image.largeur, H = image.hauteur;
    // The comma expression sets erreur and returns false.
    if (L < 1 || H < 1) return erreur = "l'image est vide", false;
    // Transparent parts make the opacity the shape: what is drawn is what
    // is opaque, whatever its colour.
    const bool parOpacite =
        !image.alpha.empty() && std::any_of(image.alpha.begin(), image.alpha.end(), [](std::uint8_t a) { return a < 255; });
    // Opacity is used only when some alpha is below 255; a fully opaque alpha falls back to grey.
    const std::vector<std::uint8_t>& valeurs = parOpacite ? image.alpha : image.gris;
    std::array<std::uint64_t, 256> h{};
    for (std::uint8_t v : valeurs) ++h[v];
    const int seuil = seuilOtsu(h);
    if (seuil < 0)
        return erreur = parOpacite ? "l'image est entièrement transparente ou d'une seule opacité : aucune forme à ajuster"
                                   : "l'image est d'une seule couleur : aucune forme à ajuster",
               false;

    Masque m(L, H);
    // Lit means above the threshold, which is the lighter tone or the more opaque one.
    for (std::size_t i = 0; i < valeurs.size(); ++i) m.cases[i] = valeurs[i] > seuil;
    bool fondClair = false;
    if (parOpacite) {
        fondClair = false;  // transparent (low) is background
    } else {
        // The background is the tone most of the border has.
        std::uint64_t clairs = 0, bord = 0;
        for (int x = 0; x < L; ++x) {
            // Top and bottom rows are counted here and the side columns below without their
            // corners, so each border cell counts once.
            clairs += m.allume(x, 0) + m.allume(x, H - 1);
            bord += 2;
        }
        for (int y = 1; y + 1 < H; ++y) {
            clairs += m.allume(0, y) + m.allume(L - 1, y);
            bord += 2;
        }
        if (clairs * 2 == bord) {
            // An even border: the background is the larger tone.
            clairs = m.compte();
            bord = m.cases.size();
        }
        fondClair = clairs * 2 > bord;
    }
    // A light background means lit cells are background, so the mask is inverted; inverser
    // reverses that choice.
    if (fondClair != inverser)
        for (std::uint8_t& c : m.cases) c = !c;
    // Small parts are dropped after inversion, so they are parts of the final shape tone.
    garderGrandesParties(m);

    const std::size_t n = m.compte();
    if (n == 0) return erreur = "aucune forme trouvée dans l'image", false;
    // A single cell is rejected as too small to fit.
    if (n == 1) return erreur = "la forme n'a qu'un pixel : trop petite pour en ajuster une fractale", false;
    forme.masque = std::move(m);
    forme.pixel = image.pixel;
    // With no origin size, the picture's own size is used.
    forme.largeurOrigine = image.largeurOrigine > 0 ? image.largeurOrigine : L;
    forme.hauteurOrigine = image.hauteurOrigine > 0 ? image.hauteurOrigine : H;
    return true;
}

CarreMonde Silhouette::carre() const {
    // The bounds start inverted so the first lit cell sets all four; an empty mask keeps x1 at -1
    // and gets the default square.
    int x0 = masque.largeur, x1 = -1, y0 = masque.hauteur, y1 = -1;
    for (int y = 0; y < masque.hauteur; ++y)
        for (int x = 0; x < masque.largeur; ++x)
            if (masque.allume(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // Rows from the top: row r spans y from H - (r + 1) * pixel to H - r * pixel.
    const double gauche = double(x0) * pixel, droite = double(x1 + 1) * pixel;
    const double haut = hauteurOrigine - double(y0) * pixel, bas = hauteurOrigine - double(y1 + 1) * pixel;
    // The shorter side is grown equally on both sides. Example: 100 rows, pixel 1, cells x 10..29
    // and rows 20..59 give left 10, right 30, top 80 and bottom 40, so side 40 and corner (0, 40).
    const double cote = std::max(droite - gauche, haut - bas);
    return {(gauche + droite - cote) / 2, (bas + haut - cote) / 2, cote};
}

Masque Silhouette::grille(int cote) const {
    Masque g(cote, cote);
    const CarreMonde c = carre();
    const double k = cote / c.cote;  // cells per world unit
    // Pixels are taken as points, as the attractor's are: a cell is lit by
    // the centre of a pixel of the shape, or, where pixels are larger than
    // cells, when its own centre falls in one.
    for (int y = 0; y < masque.hauteur; ++y)
        for (int x = 0; x < masque.largeur; ++x) {
            if (!masque.allume(x, y)) continue;
            // j counts rows down from the square's top, so world y is flipped.
            const double i = (double(x + 0.5) * pixel - c.x0) * k;
            const double j = (c.y0 + c.cote - (hauteurOrigine - double(y + 0.5) * pixel)) * k;
            if (i >= 0 && j >= 0 && i < cote && j < cote) g.allumer(static_cast<int>(i), static_cast<int>(j));
        }
    // Pixels no larger than a cell are handled by their centres alone. With a 40-unit square on
    // 128 cells and pixel 1, a pixel spans 3.2 cells, so some cells hold no pixel centre and are
    // lit by the second pass.
    if (pixel * k <= 1) return g;
    for (int j = 0; j < cote; ++j)
        for (int i = 0; i < cote; ++i) {
            const double x = c.x0 + (i + 0.5) / k, y = c.y0 + c.cote - (j + 0.5) / k;
            // The cell centre is taken back into mask coordinates, rows from the top as in carre.
            const int px = static_cast<int>(std::floor(x / pixel)),
                      py = static_cast<int>(std::floor((hauteurOrigine - y) / pixel));
            if (px >= 0 && py >= 0 && px < masque.largeur && py < masque.hauteur && masque.allume(px, py)) g.allumer(i, j);
        }
    return g;
}
