#pragma once

#include <cstdint>

// The program's colours, as 0xRRGGBB arguments or pixel words.
namespace Couleurs {
constexpr std::uint32_t NOIR = 0x00000000;   // cleared surface
constexpr std::uint32_t BLANC = 0xFFFFFFFF;  // chaos-game points
constexpr std::uint32_t ROUGE = 0xFF0000;    // polygon being defined
constexpr std::uint32_t VERT = 0x00FF00;     // markers
constexpr std::uint32_t BLEU = 0x0000FF;     // traced contours
constexpr std::uint32_t JAUNE = 0xFFFF00;    // sides between editing handles
}  // namespace Couleurs
