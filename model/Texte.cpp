/*
 * Measures and cuts UTF-8 text by letters, counting every byte that is not a continuation byte, so
 * a two-byte letter counts once. Cuts fall only before a lead byte. lireReel reads one whole token
 * as a finite double through std::from_chars, which depends on no locale. It first strips a single
 * leading '+', which from_chars rejects.
 */
#include "model/Texte.h"

#include <charconv>
#include <cmath>
#include <system_error>

std::size_t lettresUtf8(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += !suiteUtf8(c);
    return n;
}

std::string_view premieresLettresUtf8(std::string_view s, std::size_t n) {
    std::size_t vues = 0;
    for (std::size_t k = 0; k < s.size(); ++k)
        if (!suiteUtf8(s[k]) && ++vues > n) return s.substr(0, k);
    return s;
}

std::string_view debutUtf8(std::string_view s, std::size_t octets) {
    if (s.size() <= octets) return s;
    std::size_t n = octets;
    while (n > 0 && suiteUtf8(s[n])) --n;
    return s.substr(0, n);
}

LectureNombre lireReel(std::string_view jeton, double& v) {
    std::string_view s = jeton;
    // from_chars takes no '+'; one sign at most.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // "++5" and "+-5" are refused; a lone "+" falls to the empty check below.
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return LectureNombre::PasUnNombre;
    }
    if (s.empty()) return LectureNombre::PasUnNombre;
    double x = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), x, std::chars_format::general);
    // A partly read token such as "1.5x" is not a number, even though a value was parsed.
    if (r.ptr != s.data() + s.size()) return LectureNombre::PasUnNombre;
    if (r.ec == std::errc::result_out_of_range) return LectureNombre::HorsLimites;
    // "inf" and "nan" read, but are no number the engine can draw.
    if (r.ec != std::errc() || !std::isfinite(x)) return LectureNombre::PasUnNombre;
    v = x;
    return LectureNombre::Lu;
}
