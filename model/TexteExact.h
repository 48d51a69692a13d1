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
