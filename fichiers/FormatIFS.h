#pragma once

#include <cstddef>
#include <string_view>

// What the reader and the writer of IFS text agree on.

// Seven numbers per planar map: a b c d e f p.
constexpr std::size_t NOMBRES_PAR_TRANSFO = 7;
// A name has 1 to 40 letters, with no blank, '(', '{' or ';'.
constexpr std::size_t LETTRES_NOM_MAX = 40;
// More maps than this is no drawable IFS (and a contour tracing of m maps
// costs m^precision polygons).
constexpr std::size_t TRANSFOS_MAX = 1000;
// Quilvane's own comment inside an entry: "; quilvane-fenetre: xmin xmax
// ymin ymax", the window the entry was saved with. Other programs skip it.
constexpr std::string_view MARQUE_FENETRE = "quilvane-fenetre:";
