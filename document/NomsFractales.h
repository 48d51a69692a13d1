#pragma once

// Names the user gives: what a name may be, a copy's name, and the key the
// library's search compares.

#include <string>
#include <string_view>

#include "model/FractalesCollection.h"

// nom without its leading and trailing blanks.
std::string nomNettoye(std::string_view nom);

// Why entry i (-1: a new entry) may not be named nom (already trimmed), in
// French, or empty when it may: not empty, at most LETTRES_NOM_MAX letters,
// none of the characters a file uses around names ('{', '}', ';', a line
// break or a control character), and no other entry of the library with
// that name (letter case aside, as the library compares). Blanks inside
// are allowed.
std::string refusNom(const FractalesCollection& c, int i, std::string_view nom);

// "NAME copie", then "NAME copie 2"…, the first that no entry has, within
// LETTRES_NOM_MAX letters.
std::string nomDeCopie(const FractalesCollection& c, std::string_view nom);

// What the library's search compares: letters in lower case, accents
// (Latin-1 and Latin Extended-A letters, the French œ and æ) dropped; so "Été"
// finds "ete".
std::string cleDeRecherche(std::string_view nom);
