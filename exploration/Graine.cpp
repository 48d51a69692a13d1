/*
 * Writes and reads the names of drawn fractals, so that a seed goes out as "hasard N" and comes
 * back from that name or from "hasard:N".
 */
#include "exploration/Graine.h"

#include <charconv>

#include "model/FractalesCollection.h"

std::string nomHasard(std::uint64_t graine) { return "hasard " + std::to_string(graine); }

LectureGraine lireNomHasard(std::string_view nom, std::uint64_t& graine, std::string& erreur) {
    while (!nom.empty() && (nom.front() == ' ' || nom.front() == '\t')) nom.remove_prefix(1);
    while (!nom.empty() && (nom.back() == ' ' || nom.back() == '\t')) nom.remove_suffix(1);
    constexpr std::string_view MOT = "hasard";
    // A name no longer than the word, "hasard" alone included, is an ordinary entry's, not an
    // invalid seed.
    if (nom.size() <= MOT.size() || cleDeNom(nom.substr(0, MOT.size())) != MOT) return LectureGraine::PasHasard;
    const char separateur = nom[MOT.size()];
    if (separateur != ':' && separateur != ' ') return LectureGraine::PasHasard;
    // Blanks after the separator are skipped, so "hasard:  7" reads 7; trailing junk such as
    // "hasard 7x" leaves fin short of the end and is Invalide.
    std::string_view reste = nom.substr(MOT.size() + 1);
    while (!reste.empty() && reste.front() == ' ') reste.remove_prefix(1);
    std::uint64_t v = 0;
    const auto [fin, e] = std::from_chars(reste.data(), reste.data() + reste.size(), v);
    // from_chars takes no sign, so "-1" and "+1" fail here as junk does.
    if (reste.empty() || e != std::errc() || fin != reste.data() + reste.size()) {
        erreur = "« " + std::string(nom) + " » : la graine doit être un entier de 0 à 18446744073709551615" +
                 (e == std::errc::result_out_of_range ? " (trop grand)" : "");
        return LectureGraine::Invalide;
    }
    graine = v;
    return LectureGraine::Lue;
}
