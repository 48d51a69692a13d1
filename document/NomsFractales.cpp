#include "document/NomsFractales.h"

#include <cstdint>

#include "fichiers/FormatIFS.h"
#include "model/Texte.h"

namespace {

// The unaccented lower-case ASCII form of the code point u in U+00C0 ..
// U+017F, or empty when it has none.
std::string_view sansAccent(std::uint32_t u) {
    // U+00C0 .. U+00FF, a string per code point (x and / have none).
    static constexpr std::string_view latin1[64] = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
        "d", "n", "o", "o", "o", "o", "o", "",  "o", "u", "u", "u", "u", "y", "th", "ss",
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
        "d", "n", "o", "o", "o", "o", "o", "",  "o", "u", "u", "u", "u", "y", "th", "y"};
    // U+0100 .. U+017F, a letter per code point ('?' for the two ligatures).
    static constexpr std::string_view latinA =
        "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii??jjkkklllllll"
        "lllnnnnnnnnnoooooo??rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
    if (u >= 0xC0 && u <= 0xFF) return latin1[u - 0xC0];
    if (u == 0x132 || u == 0x133) return "ij";
    if (u == 0x152 || u == 0x153) return "oe";
    if (u >= 0x100 && u <= 0x17F) return latinA.substr(u - 0x100, 1);
    return {};
}

}  // namespace

std::string nomNettoye(std::string_view nom) { return std::string(sansBlancs(nom)); }

std::string refusNom(const FractalesCollection& c, int i, std::string_view nom) {
    if (nom.empty()) return "Un nom ne peut pas être vide.";
    if (lettresUtf8(nom) > LETTRES_NOM_MAX)
        return "Un nom a au plus " + std::to_string(LETTRES_NOM_MAX) + " lettres.";
    for (char ch : nom) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '{' || ch == '}' || ch == ';' || u < 0x20 || u == 0x7F)
            return "Un nom ne peut contenir ni « { », ni « } », ni « ; », ni retour à la ligne.";
    }
    const int j = c.chercher(std::string(nom));
    if (j >= 0 && j != i)
        return "« " + c.noms[static_cast<std::size_t>(j)] +
               " » est déjà le nom d'une fractale de la bibliothèque.";
    return {};
}

std::string nomDeCopie(const FractalesCollection& c, std::string_view nom) {
    for (int k = 1;; ++k) {
        const std::string suffixe = k == 1 ? " copie" : " copie " + std::to_string(k);
        // Whole letters, as many as leave room for the suffix.
        const std::size_t place = suffixe.size() < LETTRES_NOM_MAX ? LETTRES_NOM_MAX - suffixe.size() : 0;
        const std::string r = nomNettoye(premieresLettresUtf8(nom, place)) + suffixe;
        if (c.chercher(r) < 0) return r;
    }
}

std::string cleDeRecherche(std::string_view nom) {
    std::string r;
    r.reserve(nom.size());
    for (std::size_t k = 0; k < nom.size();) {
        const auto b = static_cast<unsigned char>(nom[k]);
        // Two-byte UTF-8 sequences cover U+0080 .. U+07FF, the accented Latin letters among them.
        if ((b & 0xE0) == 0xC0 && k + 1 < nom.size() &&
            (static_cast<unsigned char>(nom[k + 1]) & 0xC0) == 0x80) {
            const std::uint32_t u = (static_cast<std::uint32_t>(b & 0x1F) << 6) |
                                    (static_cast<unsigned char>(nom[k + 1]) & 0x3F);
            if (const std::string_view s = sansAccent(u); !s.empty()) {
                r += s;
                k += 2;
                continue;
            }
        }
        r += b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : nom[k];
        ++k;
    }
    return r;
}
