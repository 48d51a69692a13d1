#pragma once

// Sections: the look, its values, its tone, its exposure, its text.
//
// The look of a rendered picture, saved with its fractal: the palette, the
// colour each map pulls points toward and how fast, and the tone that
// turns counts into light. The same rules serve the renderer, the window's
// preview and every place the look is written or read.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rendu/Palette.h"

// --- the look -------------------------------------------------------------------------------

struct Apparence {
    std::string palette = "Braise";  // a built-in name, a GIMP name or a file's path
    // Colour speed, 0 .. 1: how far a point's colour moves to the map's
    // position at each step (1: the last map decides).
    double vitesse = 0.5;
    // Above 0: colour by the address, the last `adresse` maps applied (the
    // speed is then unused).
    int adresse = 0;
    std::vector<double> positions;  // per map, 0 .. 1; past its end, spread evenly
    double luminosite = 1.0;        // multiplies the exposed light
    double gamma = 2.0;             // of the tone, above the threshold
    double seuil = 0.01;            // tone below which gamma is a straight line
    double vibrance = 1.0;          // 1: gamma on the tone alone; 0: on each channel
    double reflets = 1.0;           // highlight power: how fast light past white goes white
    CouleurRVB fond{0, 0, 0};       // background
    double estimateur = 0.0;        // widest kernel radius in cells; 0: no smoothing

    bool operator==(const Apparence&) const = default;
};

// Map i's colour position of n maps: the one the look gives, else the
// centre of i's share, (i + 0.5) / n.
double positionDe(const Apparence& a, int i, int n);

// --- its values --------------------------------------------------------------------------------

// One setting of the look by its key (the names of the text form below:
// palette, vitesse, adresse, positions, luminosite, gamma, seuil, vibrance,
// reflets, fond, estimateur) from its text. False with a French message
// naming the value when it is not one or out of range; a is then untouched.
bool reglerApparence(Apparence& a, std::string_view cle, std::string_view valeur, std::string& erreur);

// The ranges, for the texts and the dialog.
inline constexpr double LUMINOSITE_MAX = 100.0;
inline constexpr double GAMMA_MIN = 0.1, GAMMA_MAX = 10.0;
inline constexpr double REFLETS_MAX = 10.0;
inline constexpr double ESTIMATEUR_MAX = 16.0;
inline constexpr int ADRESSE_MAX = 16;

// "#RRGGBB" of a colour, and back (false when it is not one).
std::string texteCouleur(CouleurRVB c);
bool lireCouleur(std::string_view s, CouleurRVB& c);

// --- its tone ---------------------------------------------------------------------------------

// Counts grow light as log(1 + k n) / log(1 + SATURATION), capped at 1:
// k is the exposure, and a cell k n = SATURATION hits is white.
inline constexpr double SATURATION = 1000.0;

// The tone of a cell of n hits at exposure k, through the look's gamma and
// threshold: 0 .. 1, as the display shows it (before its own gamma).
double tonDe(const Apparence& a, double k, double n);

// --- its exposure -------------------------------------------------------------------------------

// The mean light, linear, of the attractor's cells (those hit) that the
// exposure holds at any size and any points per pixel.
inline constexpr double LUMIERE_CIBLE = 0.14;

// The hit cells of a picture by their hits: exactly below EXACTS, in 64
// bins an octave above. Summed band by band.
class HistogrammeTons {
public:
    static constexpr std::uint32_t EXACTS = 4096;
    HistogrammeTons();
    void ajouter(std::uint32_t n, std::uint64_t fois = 1);
    void ajouter(const HistogrammeTons& autre);
    std::uint64_t touchees() const { return touchees_; }
    // The exposure k at which the mean linear light of the hit cells,
    // (tonDe)^2.2, is LUMIERE_CIBLE (or the nearest it can come); 1 when
    // nothing was hit.
    double exposition(const Apparence& a) const;

private:
    std::vector<std::uint64_t> exacts_, bins_;
    std::uint64_t touchees_ = 0;
};

// --- its text --------------------------------------------------------------------------------------

// The look as one line of "cle=valeur" words, palette last (its name may
// hold spaces): what files and pictures carry. Values at their defaults
// are left out but the palette.
std::string texteApparence(const Apparence& a);

// A look from texteApparence's form. Unknown keys are left (a later version's);
// a bad value adds a message naming it and keeps the default.
Apparence lireApparence(std::string_view texte, std::vector<std::string>& erreurs);

// In a file, the look is a comment line of its entry's comment block (the
// lines before its header, joined by '\n'), which other programs skip:
// "; quilvane-apparence: " then texteApparence.
inline constexpr std::string_view PREFIXE_APPARENCE = "; quilvane-apparence:";

// The look a comment block holds, if it holds one.
std::optional<Apparence> apparenceDuCommentaire(std::string_view commentaire, std::vector<std::string>& erreurs);

// The comment block with its look line replaced by a's (added last when it
// had none; removed when a is none); every other line as it was.
std::string commentaireAvecApparence(std::string_view commentaire, const std::optional<Apparence>& a);
