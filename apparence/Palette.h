#pragma once

// Sections: a palette, the built-in ones, sampling.
//
// A palette gives a colour to every position 0 .. 1 of the colour
// coordinate that points carry through the maps. It is a list of segments
// in the form GIMP gradients use (any .ggr is read without loss of what
// Quilvane draws); built-in gradients and GIMP palettes (.gpl) are such
// segments too. "Cartes" is the one exception: map i's own colour,
// rendu/Palette.h's PALETTE[i % 12], so that a render coloured by map is the
// same picture through either path.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rendu/Palette.h"

// --- a palette ------------------------------------------------------------------------

// A colour of a palette, channels 0 .. 1 in sRGB (as files give them).
struct CouleurReelle {
    double r = 0, v = 0, b = 0;
};

// How a segment goes from its left colour to its right one (GIMP's codes).
enum class Fondu { Lineaire = 0, Courbe = 1, Sinus = 2, SphereCroissante = 3, SphereDecroissante = 4, Marche = 5 };
// Through which colours: straight in RGB, or round the hue wheel either way.
enum class Teintes { RVB = 0, TSVAntihoraire = 1, TSVHoraire = 2 };

struct Segment {
    double gauche = 0, milieu = 0.5, droite = 1;  // 0 <= gauche <= milieu <= droite <= 1
    CouleurReelle couleurGauche, couleurDroite;
    Fondu fondu = Fondu::Lineaire;
    Teintes teintes = Teintes::RVB;
};

struct Palette {
    std::string nom;
    std::vector<Segment> segments;  // sorted, covering 0 .. 1 (at least one)
    bool parCarte = false;          // "Cartes": each map its own colour

    // The colour at t (clamped to 0 .. 1), rounded to 8 bits. For
    // "Cartes", nbCartes maps share the range evenly.
    CouleurRVB couleur(double t, int nbCartes = 1) const;
};

// Colours spread evenly along the range, joined by straight segments.
Palette paletteDegrade(std::string nom, const std::vector<CouleurReelle>& couleurs);

// --- the built-in ones -------------------------------------------------------------------

// The palette every look starts with.
inline constexpr std::string_view PALETTE_PAR_DEFAUT = "Braise";

// Cartes first, then the gradients, in the order menus show them.
const std::vector<Palette>& palettesIntegrees();

// The built-in palette of that name (exact, accents included), or null.
const Palette* paletteIntegree(std::string_view nom);

// --- sampling -----------------------------------------------------------------------------

// The steps a renderer looks a coordinate up in: the coordinate c falls in
// entry min(TAILLE_TABLE - 1, floor(c * TAILLE_TABLE)).
inline constexpr int TAILLE_TABLE = 1024;
using TableCouleurs = std::array<CouleurRVB, TAILLE_TABLE>;

// Each entry the colour at its step's centre.
TableCouleurs echantillonner(const Palette& p, int nbCartes);
