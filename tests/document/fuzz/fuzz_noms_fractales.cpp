// libFuzzer target: a name typed by the user, any bytes. A name refusNom
// accepts is trimmed, has at most 40 letters and none of the file's
// delimiters; a copy's name is always accepted; the search key of a name
// holds no upper-case ASCII letter and folding it again changes nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/NomsFractales.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    static const FractalesCollection bibliotheque;
    const std::string_view brut(reinterpret_cast<const char*>(d), n);
    const std::string nom = nomNettoye(brut);
    if (refusNom(bibliotheque, -1, nom).empty()) {
        if (nom.empty() || nom.find_first_of("{};\n") != std::string::npos) std::abort();
        if (nomNettoye(nom) != nom) std::abort();
        if (!refusNom(bibliotheque, -1, nomDeCopie(bibliotheque, nom)).empty()) std::abort();
    }
    const std::string cle = cleDeRecherche(brut);
    for (char c : cle)
        if (c >= 'A' && c <= 'Z') std::abort();
    if (cleDeRecherche(cle) != cle) std::abort();
    return 0;
}
