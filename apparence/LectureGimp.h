#pragma once

// Sections: reading GIMP files, where GIMP keeps them, a palette by name
// or file.
//
// GIMP's gradients (.ggr) and palettes (.gpl) as palettes. The readers
// take the file's text; a damaged file gives a French message naming the
// line and the value, and no palette.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apparence/Palette.h"

// --- reading GIMP files ------------------------------------------------------------------

// The most a file may hold: a real gradient has a few dozen segments, a
// palette a few hundred colours.
inline constexpr int SEGMENTS_MAX = 4096;
inline constexpr int COULEURS_MAX = 65536;
// Bytes read from a palette file at most.
inline constexpr std::uintmax_t OCTETS_PALETTE_MAX = std::uintmax_t{4} << 20;

struct LecturePalette {
    std::optional<Palette> palette;
    std::string erreur;  // French, when there is no palette
};

// A GIMP gradient: "GIMP Gradient", an optional "Name: …", the number of
// segments, then each segment's left, middle and right positions, left
// and right colours (RGBA, 0 .. 1; alpha is not drawn), blend and colour
// types. nomDefaut names it when the file does not.
LecturePalette lireDegradeGimp(std::string_view texte, std::string_view nomDefaut = {});

// A GIMP palette: "GIMP Palette", "Name: …", "Columns: …", "#" comments,
// then one colour a line, three integers 0 .. 255 and an optional name.
// Its colours spread evenly along the range, joined by straight segments.
LecturePalette lirePaletteGimp(std::string_view texte, std::string_view nomDefaut = {});

// Either of the two by the file's first line.
LecturePalette lireFichierGimp(std::string_view texte, std::string_view nomDefaut = {});

// --- where GIMP keeps them -----------------------------------------------------------------

struct FichierPalette {
    std::string nom;   // the file's name without its extension
    std::filesystem::path chemin;
};

// The folders searched, user's first: <config>/GIMP/<version>/gradients and
// palettes (config: XDG_CONFIG_HOME or ~/.config), ~/.gimp-<version>/…, then
// the system's /usr/share/gimp/<version>/…. Only those that exist.
std::vector<std::filesystem::path> dossiersGimp();

// The .ggr and .gpl files of those folders, by name; a name met again
// further down the list is left out (the user's copy wins).
std::vector<FichierPalette> fichiersGimp();

// --- a palette by name or file ------------------------------------------------------------

// The palette called so: a built-in name, a file's path (.ggr or .gpl), or
// the name of a file of GIMP's folders (without its extension).
LecturePalette trouverPalette(std::string_view nomOuChemin);

// Reads the file at chemin as a GIMP gradient or palette.
LecturePalette chargerPalette(const std::filesystem::path& chemin);
