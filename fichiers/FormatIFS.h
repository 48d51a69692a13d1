#pragma once

#include <cstddef>
#include <string_view>

// What the reader and the writer of IFS text agree on.

// A map is its coefficients in their order, NB_COEFFICIENTS for the plane
// (model/Transfo.h: a b c d e f p), NB_COEFFICIENTS_3D for space
// (model/Transfo3D.h: a 3x3 matrix by rows, a translation, p); one fewer,
// the weight, in files with no weights.
// A name is all a header line holds before '{', blanks trimmed at both ends:
// 1 to 40 letters, with no '{', ';' or line break. A last "(3D)" or "(2D)"
// is the entry's kind, not part of its name.
constexpr std::size_t LETTRES_NOM_MAX = 40;
// More maps than this is no drawable IFS (and a contour tracing of m maps
// costs m^precision polygons).
constexpr std::size_t TRANSFOS_MAX = 1000;
// Quilvane's own comment inside an entry: "; quilvane-fenetre: xmin xmax
// ymin ymax", the window the entry was saved with. Other programs skip it.
constexpr std::string_view MARQUE_FENETRE = "quilvane-fenetre:";
// The comment lines Quilvane writes at the head of a file: they belong to
// no entry, and reading skips them so that they never pile up.
constexpr std::string_view ENTETE_IFS[] = {
    "; Bibliothèque IFS écrite par Quilvane : par transformation a b c d e f p,",
    "; x' = a*x + b*y + e, y' = c*x + d*y + f, choisie avec le poids p.",
};
// The same head as earlier versions wrote it, skipped as well.
constexpr std::string_view ENTETE_IFS_ANCIENNE[] = {
    "; IFS library written by Quilvane: per map a b c d e f p, for",
    "; x' = a*x + b*y + e, y' = c*x + d*y + f, chosen with weight p.",
};
