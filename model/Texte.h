#pragma once

#include <cstddef>
#include <string_view>

// Reading the text Quilvane is given (files, edit fields, names): the
// blanks, UTF-8 letters and where a name may be cut, and numbers. Writing
// numbers is model/TexteExact.h.

// Space, tab, CR, LF, FF and VT: the blanks of every text read.
inline bool estBlanc(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// s without its blanks at either end.
inline std::string_view sansBlancs(std::string_view s) {
    while (!s.empty() && estBlanc(s.front())) s.remove_prefix(1);
    while (!s.empty() && estBlanc(s.back())) s.remove_suffix(1);
    return s;
}

// A byte inside a UTF-8 letter, after its first.
inline bool suiteUtf8(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Letters of UTF-8 text: its bytes but the continuation bytes.
std::size_t lettresUtf8(std::string_view s);

// The first n letters of s, each whole.
std::string_view premieresLettresUtf8(std::string_view s, std::size_t n);

// The longest start of s of at most octets bytes that cuts no letter.
std::string_view debutUtf8(std::string_view s, std::size_t octets);

// A whole token read as a number: an optional sign, digits with an optional
// point (".5" too), an optional exponent, in the shortest form texteExact
// writes and any longer one (std::from_chars, so no locale). Finite values
// only: "inf" and "nan" are not numbers, and a value past the doubles'
// range is HorsLimites. v is written only when the token is Lu.
enum class LectureNombre { Lu, PasUnNombre, HorsLimites };
LectureNombre lireReel(std::string_view jeton, double& v);
