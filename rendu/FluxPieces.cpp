#include "rendu/FluxPieces.h"

#include <algorithm>
#include <chrono>

#include "pieces/DescentePieces.h"
#include "rendu/Palette.h"

std::shared_ptr<const FluxPieces> FluxPieces::pour(const std::vector<Transfo>& transfos, const Fenetre& monde,
                                                   int largeur, int hauteur) {
    if (transfos.empty() || largeur <= 0 || hauteur <= 0) return nullptr;
    const double l = monde.xmax - monde.xmin, h = monde.ymax - monde.ymin;
    if (!(std::isfinite(l) && std::isfinite(h) && l > 0 && h > 0)) return nullptr;
    const RegionVue vue{monde.xmin, monde.xmax, monde.ymin, monde.ymax, l / largeur, h / hauteur};

    // The orbit's shares, so that the pieces weigh what its maps do.
    const std::vector<double> parts = TableAlias::poidsEffectifs(transfos);
    DescentePieces descente;
    descente.piecesMax = PIECES_MAX;
    if (!descente.commencer(transfos, vue, &parts) || descente.attracteurEntier()) return nullptr;
    // Compositions rounded by a good share of a cell would put points in
    // the next one: this deep, the plain stream (its own rounding aside).
    if (!(descente.marge() < 0.1 * std::min(vue.pixelX, vue.pixelY))) return nullptr;
    descente.avancer(std::chrono::steady_clock::time_point::max());
    const double part = std::exp(descente.logPoidsTotal());
    // No piece meets the window (part 0): the plain stream draws nothing
    // wrong there either.
    if (!(part > 0 && part <= PART_MAX)) return nullptr;

    std::shared_ptr<FluxPieces> flux(new FluxPieces(transfos));
    for (const Transfo& t : transfos) flux->cartes_.push_back(Affine::de(t));
    flux->part_ = part;
    // The cell plus one, as the plain stream's (rendu/Noyau.h).
    const double kx = largeur / l, ky = hauteur / h;
    const double x0 = monde.xmin - 1.0 / kx, y0 = monde.ymax + 1.0 / ky;
    flux->largeur_ = largeur;
    flux->hauteur_ = hauteur;

    // Vose's alias table over the pieces' weights (mean column 1).
    std::vector<const Piece*> pieces;
    for (const Piece& p : descente.gardees()) pieces.push_back(&p);
    for (const Piece& p : descente.aDiviser()) pieces.push_back(&p);
    const std::size_t n = pieces.size();
    double haut = -INFINITY;
    for (const Piece* p : pieces) {
        // The whole attractor as a piece cannot weigh under PART_MAX; were
        // it there, its colour would be the orbit's, which the points do
        // not carry.
        if (p->premiere < 0) return nullptr;
        haut = std::fmax(haut, p->logPoids);
    }
    std::vector<double> charge(n);
    double somme = 0.0;
    for (std::size_t i = 0; i < n; ++i) somme += charge[i] = std::exp(pieces[i]->logPoids - haut);
    flux->pieces_.resize(n);
    flux->colonnes_.resize(n);
    std::vector<std::uint32_t> legers, lourds;
    for (std::size_t i = 0; i < n; ++i) {
        Entree& e = flux->pieces_[i];
        const Affine& f = pieces[i]->f;
        e.versCellule = Affine{f.a * kx, f.b * kx, -f.c * ky, -f.d * ky, (f.e - x0) * kx, (y0 - f.f) * ky};
        e.teinte = static_cast<int>(pieces[i]->premiere % PALETTE.size());
        flux->colonnes_[i] = {0xFFFFFFFFu, static_cast<std::uint32_t>(i)};
        charge[i] *= static_cast<double>(n) / somme;
        (charge[i] < 1.0 ? legers : lourds).push_back(static_cast<std::uint32_t>(i));
    }
    while (!legers.empty() && !lourds.empty()) {
        const std::uint32_t p = legers.back(), g = lourds.back();
        legers.pop_back();
        flux->colonnes_[p].seuil =
            static_cast<std::uint32_t>(std::clamp(charge[p] * 4294967296.0, 0.0, 4294967295.0));
        flux->colonnes_[p].alias = g;
        charge[g] -= 1.0 - charge[p];
        if (charge[g] < 1.0) {
            lourds.pop_back();
            legers.push_back(g);
        }
    }
    // What is left is full up to rounding: its own piece always (seuil and
    // alias as set above).
    return flux;
}
