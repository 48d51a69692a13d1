#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fichiers/EntreeIFS.h"
#include "model/FractalesCollection.h"

// Between the entries of a file and the browsed library.

// What loading entries into the library did.
struct BilanChargement {
    int premiere = -1;  // library index of the file's first entry, -1 if none
    int ajoutees = 0;
    int remplacees = 0;
    int nonChargees = 0;  // left out: the library is full
    std::vector<int> indices;  // library index of each entry loaded, in file order
    std::vector<int> parEntree;  // library index of each entry given, -1 if not loaded
    std::vector<std::string> messages;
    // For each message, its kind when it is routine (as LectureIFS's).
    std::vector<std::vector<std::string>> corrections;
};

// Adds the entries to c in file order. An entry whose name is already in
// the library (letter case aside) takes that entry's place, keeping its
// index, and says so when its maps or window differ (an identical one
// changes nothing, not even the identifier); any other is added at the end.
// An entry with no saved window gets an empty one: it is framed when first
// shown. Past MAX_NB_FRACTALES the rest is not loaded, and one message says
// how many entries that leaves out (the document keeps their text). With a chemin, every entry loaded
// belongs to that file from then on, with its comment block.
BilanChargement chargerEntrees(FractalesCollection& c, const std::vector<EntreeIFS>& entrees,
                               std::string_view nomFichier, std::string_view chemin = {});

// Entry i of c as a file holds it: its maps as they stand now, its comment
// block, and its window unless it has not been framed yet.
EntreeIFS entreeDe(const FractalesCollection& c, int i);

// Every entry of c, in library order.
std::vector<EntreeIFS> entreesDe(const FractalesCollection& c);

// A report on opening files, from the messages of lireIFS and
// chargerEntrees and their kinds of routine correction (corrections, one
// list per message). A kind met in two entries or more is one line,
// "34 fractales : poids ramenés à une somme de 1", in place of its entries'
// messages; other messages are listed whole, the first LIGNES_RESUME of
// them. details: every message, when the text leaves some out; else empty.
struct ResumeOuverture {
    std::string texte, details;
};
constexpr std::size_t LIGNES_RESUME = 12;
ResumeOuverture resumerMessages(const std::vector<std::string>& messages,
                                const std::vector<std::vector<std::string>>& corrections);
