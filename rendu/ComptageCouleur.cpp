/*
 * Counts the colour-carrying chaos game into Accumulation::Couleur grids. compterCouleurs first
 * zeroes one grid per team member, member 0 writing straight into the caller's grille and the
 * others into extra grids. Members then take chunk numbers from a shared atomic counter and play
 * each chunk through a PuitsCouleur into their own grid. Last, each member adds every extra grid
 * into its own band of grille's rows. Only member 0 reports progress, and the cancel flag is read
 * before each chunk; ajouterTons hands a grid's hit counts to a tone histogram.
 */
#include "rendu/ComptageCouleur.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "model/Equipe.h"

namespace {

// Wrapping add, then OR with all ones when the sum wrapped: a = 0xFFFFFFF0, x = 0x20 gives s =
// 0x10 < a, so the mask is 0xFFFFFFFF and so is the result.
inline std::uint32_t plusSature(std::uint32_t a, std::uint32_t x) noexcept {
    const std::uint32_t s = a + x;
    return s | -static_cast<std::uint32_t>(s < a);
}

// Straight into a grid's rows; a row outside goes to a cell of its own.
class PuitsCouleur {
public:
    // hors takes the points that fall outside the band of rows; compterCouleurs never reads it
    // afterwards.
    PuitsCouleur(Comptes& g, CelluleCouleur& hors)
        : hors_(&hors),
          cellules_(g.couleurs.data()),
          pas_(static_cast<std::size_t>(g.largeur)),
          premiere_(static_cast<std::uint32_t>(g.premiereLigne)),
          hauteur_(static_cast<std::uint32_t>(g.hauteur)) {}
    void operator()(int x, int y, CouleurRVB k) noexcept {
        // The unsigned subtraction lets one comparison reject rows on both sides: premiere 100, y
        // 99 wraps to 2^32 - 1, which is not below hauteur_. x is not checked and must lie in 0 ..
        // largeur - 1.
        const std::uint32_t ly = static_cast<std::uint32_t>(y) - static_cast<std::uint32_t>(premiere_);
        CelluleCouleur& c = ly < hauteur_ ? cellules_[ly * pas_ + static_cast<std::size_t>(x)] : *hors_;
        // The hit count stops at 2^32 - 1 instead of wrapping.
        c.n += c.n != 0xFFFFFFFFu;
        c.r = plusSature(c.r, k.r);
        c.v = plusSature(c.v, k.v);
        c.b = plusSature(c.b, k.b);
    }

private:
    CelluleCouleur* hors_;
    CelluleCouleur* cellules_;
    std::size_t pas_;
    std::uint64_t premiere_, hauteur_;
};

}  // namespace

std::uint64_t octetsComptageCouleurs(int l, int h, int threads) {
    return static_cast<std::uint64_t>(std::max(0, l)) * static_cast<std::uint64_t>(std::max(0, h)) *
           sizeof(CelluleCouleur) * static_cast<std::uint64_t>(std::max(1, threads));
}

bool compterCouleurs(const NoyauCouleur& noyau, std::uint64_t points, int threads, Comptes& grille,
                     const SuiviComptage& suivi, std::uint64_t premier, bool ajouter) {
    const int n = threadsUtiles(points, threads);
    const std::uint64_t troncons = (points + POINTS_PAR_TRONCON - 1) / POINTS_PAR_TRONCON;
    // Member 0 counts into grille itself, so n members need n - 1 more grids.
    std::vector<Comptes> grilles(static_cast<std::size_t>(n - 1));
    // Their cells are not written here; the next team zeroes them in parallel.
    for (Comptes& g : grilles) g.dimensionner(grille.largeur, grille.hauteur, Accumulation::Couleur, grille.premiereLigne);
    auto grilleDe = [&](int i) -> Comptes& { return i == 0 ? grille : grilles[static_cast<std::size_t>(i - 1)]; };

    std::atomic<std::uint64_t> prochain{0}, faits{0};
    auto annule = [&] { return suivi.annuler && suivi.annuler->load(std::memory_order_relaxed); };
    // With ajouter, grille (g == 0) keeps its counts and the new chunks add to them.
    enEquipe(n, [&](int t, int membres) {
        for (int g = t; g < n; g += membres)
            if (g > 0 || !ajouter) grilleDe(g).effacer();
    });
    enEquipe(n, [&](int t, int membres) {
        // A member the team could not start leaves its grid to the others.
        for (int g = t; g < n; g += membres) {
            CelluleCouleur hors{};
            PuitsCouleur puits(grilleDe(g), hors);
            auto dernier = std::chrono::steady_clock::now();
            for (;;) {
                if (annule()) return;
                // Chunks are handed out on demand, but chunk k is always stream chunk premier + k.
                // Its points do not depend on which thread plays it.
                const std::uint64_t k = prochain.fetch_add(1, std::memory_order_relaxed);
                if (k >= troncons) break;
                // The last chunk may be short: 2.5 × 2^20 points give 3 chunks, the last of 2^19.
                const std::uint64_t taille = std::min(POINTS_PAR_TRONCON, points - k * POINTS_PAR_TRONCON);
                noyau.jouer(premier + k, taille, puits);
                const std::uint64_t f = faits.fetch_add(taille, std::memory_order_relaxed) + taille;
                // The caller's thread reports.
                if (t == 0 && suivi.progression && std::chrono::steady_clock::now() - dernier >= suivi.periode) {
                    suivi.progression(f, points);
                    dernier = std::chrono::steady_clock::now();
                }
            }
        }
    });
    if (annule()) return false;
    // A final report whatever time has passed since the last one.
    if (suivi.progression) suivi.progression(faits.load(), points);
    // With one member, grille already holds every count.
    if (!grilles.empty())
        enEquipe(n, [&](int t, int membres) {
            // Each member adds all the grids into its own rows of grille, so no two members write
            // the same cell.
            const int debut = partDe(0, grille.hauteur, t, membres);
            const int fin = partDe(0, grille.hauteur, t + 1, membres);
            for (const Comptes& g : grilles) grille.ajouter(g, debut, fin);
        });
    return true;
}

// A Presence grid adds nothing; for the other modes, every cell's hit count goes to h in row
// order.
void ajouterTons(HistogrammeTons& h, const Comptes& grille) {
    if (grille.mode == Accumulation::Nombre)
        for (std::uint32_t n : grille.nombres) h.ajouter(n);
    else if (grille.mode == Accumulation::Couleur)
        for (const CelluleCouleur& c : grille.couleurs) h.ajouter(c.n);
}
