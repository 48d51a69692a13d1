#pragma once

// Sections: a grey picture, made smaller as its rows come; the shape in it.

#include <cstdint>
#include <string>
#include <vector>

#include "ajustement/Masque.h"
#include "ajustement/Mesures.h"

// --- a grey picture ----------------------------------------------------------------

// A picture in grey levels (0 black .. 255 white), rows from the top, with
// its opacity when it has one. pixel: how many of the original picture's
// pixels one of these spans on a side (1 unless it was made smaller).
struct ImageGrise {
    int largeur = 0, hauteur = 0;
    std::vector<std::uint8_t> gris;
    std::vector<std::uint8_t> alpha;  // empty: opaque
    double pixel = 1;
    int largeurOrigine = 0, hauteurOrigine = 0;
};

// The most pixels a picture keeps: larger ones are averaged down by a whole
// factor as they are read, so that a 100-megapixel picture costs a few
// megabytes.
inline constexpr std::uint64_t PIXELS_MAX_SILHOUETTE = 4u << 20;

// Averages the rows of a largeur x hauteur picture, given one by one from
// the top, into an ImageGrise of at most pixelsMax pixels.
class ReductionGrise {
public:
    ReductionGrise(int largeur, int hauteur, bool avecAlpha, std::uint64_t pixelsMax = PIXELS_MAX_SILHOUETTE);
    // One row: largeur grey values, and as many opacities when avecAlpha.
    void ajouterLigne(const std::uint8_t* gris, const std::uint8_t* alpha);
    ImageGrise resultat();

private:
    void viderBande();

    ImageGrise image_;
    std::vector<std::uint32_t> sommeGris_, sommeAlpha_;
    int lignesDansBande_ = 0;
    int ligneSortie_ = 0;
};

// --- the shape ---------------------------------------------------------------------------

// The shape found in a picture, and the picture's frame in the world: one
// unit per pixel of the original, x to the right, y up, the frame
// 0 .. largeurOrigine by 0 .. hauteurOrigine.
struct Silhouette {
    Masque masque;  // over the (perhaps smaller) picture
    double pixel = 1;  // world units per cell of masque
    int largeurOrigine = 0, hauteurOrigine = 0;

    Fenetre cadreImage() const { return Fenetre{0, double(largeurOrigine), 0, double(hauteurOrigine)}; }
    // The square the measures are taken on: the shape's bounding box grown
    // to a square about its centre.
    CarreMonde carre() const;
    // The shape rasterised over carre() on a cote x cote grid, its pixels
    // taken as points as the attractor's are: a cell lit by the centre of a
    // pixel of the shape, or by its own centre falling in one.
    Masque grille(int cote = COTE_MESURE) const;
};

// The shape of image: its grey levels split in two at Otsu's threshold (or
// its opacity, when it has transparent parts: transparent is background),
// the background being the tone that holds most of the picture's border,
// the other tone inverted when inverser; then its largest connected parts
// kept (each at least a twentieth of the largest), stray dots dropped. False
// with the French reason (no final period) when there is no shape to fit.
bool extraireSilhouette(const ImageGrise& image, bool inverser, Silhouette& forme, std::string& erreur);
