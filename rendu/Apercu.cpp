/*
 * Runs the window's growing preview: commencer fixes the subject, loads its palette and builds a
 * colour counting kernel and a zeroed grid; avancer then adds whole chunks of points into that
 * grid until fini; ombrer shades the counts so far into the screen. The palette, kernel, grid and
 * chunk count are shared state that only commencer resets.
 */
#include "rendu/Apercu.h"

#include <algorithm>

#include "apparence/LectureGimp.h"
#include "rendu/ComptageCouleur.h"
#include "rendu/Estimateur.h"
#include "rendu/OmbrageApparence.h"

bool Apercu::Sujet::operator==(const Sujet& a) const {
    return memesBits(transfos, a.transfos) && memesBits(tournees, a.tournees) && monde.xmin == a.monde.xmin &&
           monde.xmax == a.monde.xmax && monde.ymin == a.monde.ymin && monde.ymax == a.monde.ymax &&
           largeur == a.largeur && hauteur == a.hauteur && apparence == a.apparence;
}

void Apercu::commencer(const Sujet& s) {
    // The palette is read again only when its name differs from the previous subject's or none is
    // loaded yet; an unreadable one falls back to the built-in default.
    if (!(s.apparence.palette == sujet_.apparence.palette) || palette_.segments.empty()) {
        LecturePalette l = trouverPalette(s.apparence.palette);
        palette_ = l.palette ? std::move(*l.palette) : *paletteIntegree(PALETTE_PAR_DEFAUT);
    }
    sujet_ = s;
    const int l = std::max(0, s.largeur), h = std::max(0, s.hauteur);
    // A non-empty tournees list takes precedence over transfos.
    noyau_ = s.tournees.empty() ? std::make_unique<NoyauCouleur>(s.transfos, s.monde, l, h, s.apparence, palette_)
                                : std::make_unique<NoyauCouleur>(s.tournees, s.monde, l, h, s.apparence, palette_);
    grille_.preparer(l, h, Accumulation::Couleur);
    chunks_ = 0;
}

bool Apercu::fini() const {
    if (!noyau_ || grille_.nbCellules() == 0) return true;
    // The target is the grid's cells times POINTS_PAR_PIXEL_MAX, but never less than one chunk.
    return points() >= std::max<std::uint64_t>(POINTS_PAR_TRONCON, grille_.nbCellules() * POINTS_PAR_PIXEL_MAX);
}

void Apercu::avancer(std::uint64_t points, int threads) {
    if (fini()) return;
    // Truncates to whole chunks, at least one; fini is not checked again, so a call can pass the
    // target.
    const std::uint64_t chunks = std::max<std::uint64_t>(1, points / POINTS_PAR_TRONCON);
    compterCouleurs(*noyau_, chunks * POINTS_PAR_TRONCON, threads, grille_, {}, chunks_, true);
    chunks_ += chunks;
}

void Apercu::ombrer(Ecran& ecran, int threads) const {
    const int l = std::min(ecran.largeur, grille_.largeur), h = std::min(ecran.hauteur, grille_.hauteur);
    if (l <= 0 || h <= 0) return;
    HistogrammeTons histogramme;
    ajouterTons(histogramme, grille_);
    ParametresApparence p;
    p.apparence = sujet_.apparence;
    p.exposition = histogramme.exposition(sujet_.apparence);
    // Rows keep the grid's full width as stride even when the screen is narrower; only l columns
    // are copied out.
    std::vector<std::uint8_t> rangees(static_cast<std::size_t>(grille_.largeur) * 3 * static_cast<std::size_t>(h));
    const std::size_t pas = static_cast<std::size_t>(grille_.largeur) * 3;
    if (sujet_.apparence.estimateur > 0) {
        Comptes lisse;
        estimerDensite(grille_, sujet_.apparence.estimateur, grille_.hauteur, lisse, threads);
        // The smoothed counts are on another scale, so the exposure is divided back.
        p.exposition /= ECHELLE_ESTIMATEUR;
        ombrerApparence(lisse, p, FormatPixels{3, 8}, 0, h, rangees.data(), pas, threads);
    } else {
        ombrerApparence(grille_, p, FormatPixels{3, 8}, 0, h, rangees.data(), pas, threads);
    }
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* o = rangees.data() + static_cast<std::size_t>(y) * pas;
        std::uint32_t* ligne = ecran.lignes[static_cast<std::size_t>(y)];
        for (int x = 0; x < l; ++x, o += 3) ligne[x] = 0xFF000000u | std::uint32_t{o[0]} << 16 | std::uint32_t{o[1]} << 8 | o[2];
    }
}
