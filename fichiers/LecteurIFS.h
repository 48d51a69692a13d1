#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fichiers/EntreeIFS.h"

// What reading a file gives: the entries that could be loaded, in file
// order, and one French message per entry skipped or changed.
struct LectureIFS {
    std::vector<EntreeIFS> entrees;
    std::vector<std::string> messages;
    // For each message, the name of the entry it is about as the file
    // writes it, or "" for a line outside any entry and the whole file.
    std::vector<std::string> sujets;
};

// Reads IFS library text (any bytes); nomFichier only names the file in the
// messages.
LectureIFS lireIFS(std::string_view texte, std::string_view nomFichier);
