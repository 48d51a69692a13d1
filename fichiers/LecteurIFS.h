#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fichiers/EntreeIFS.h"

// A stretch of a file's text. Pieces in order are the whole file, byte for
// byte: what a save keeps of what it does not rewrite.
struct MorceauIFS {
    std::string texte;
    // The entry (index in LectureIFS::entrees) whose text this is, from its
    // comment block to the line of its '}'; -1 for text between entries and
    // for an entry that was not loaded (kept as it stands).
    int entree = -1;
};

// What reading a file gives: the entries that could be loaded, in file
// order, and one French message per entry skipped or changed.
struct LectureIFS {
    std::vector<EntreeIFS> entrees;
    std::vector<std::string> messages;
    // For each message, the name of the entry it is about as the file
    // writes it, or "" for a line outside any entry and the whole file.
    std::vector<std::string> sujets;
    // For each message about an entry loaded with corrections, what each
    // correction is in a few words, without the entry's own figures
    // ("poids ramenés à une somme de 1"): a report counts them by kind.
    // Empty for any other message (an entry skipped, a line ignored).
    std::vector<std::vector<std::string>> corrections;
    std::vector<MorceauIFS> morceaux;
};

// Reads IFS library text (any bytes); nomFichier only names the file in the
// messages.
LectureIFS lireIFS(std::string_view texte, std::string_view nomFichier);
