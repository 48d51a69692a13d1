#pragma once

#include <charconv>
#include <cmath>
#include <string>

// A number written in the shortest form that reads back to the same double
// (std::to_chars, -0 too); "nan", "inf" and "-inf" for the others. For
// files, edit fields, messages and rendering options alike.
inline std::string texteExact(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char tampon[32];
    const auto res = std::to_chars(tampon, tampon + sizeof tampon, v);
    return std::string(tampon, res.ptr);
}

// The program's own numbers for people to read (counts, rates, sizes,
// times): a decimal point, as in the fields, files and options a number may
// be copied into, and thousands grouped by a narrow no-break space from
// five digits on ("8 848 233 polygones", "1000 transformations", "7.4 s").
inline std::string texteEntier(long long n) {
    const unsigned long long u =
        n < 0 ? static_cast<unsigned long long>(-(n + 1)) + 1 : static_cast<unsigned long long>(n);
    const std::string chiffres = std::to_string(u);
    std::string r = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < chiffres.size(); ++i) {
        if (i > 0 && chiffres.size() > 4 && (chiffres.size() - i) % 3 == 0) r += "\u202F";
        r += chiffres[i];
    }
    return r;
}
