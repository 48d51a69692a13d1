#pragma once

#include <array>
#include <cstdint>

// The colours of "colour by map": map i is drawn in PALETTE[i % 12]. Twelve
// hues far apart around the wheel, bright enough to read on black, ordered
// so that the first maps of a set (most sets have two to five) contrast
// the most: orange, sky blue, green, pink, yellow, teal, violet, red, lime,
// azure, peach, lavender.
struct CouleurRVB {
    std::uint8_t r, v, b;
    bool operator==(const CouleurRVB&) const = default;
};

inline constexpr std::array<CouleurRVB, 12> PALETTE = {{
    {255, 140, 40},   // orange
    {70, 170, 255},   // sky blue
    {110, 220, 80},   // green
    {240, 80, 170},   // pink
    {250, 220, 60},   // yellow
    {60, 220, 200},   // teal
    {160, 110, 255},  // violet
    {240, 60, 60},    // red
    {190, 240, 100},  // lime
    {40, 120, 230},   // azure
    {255, 180, 140},  // peach
    {200, 200, 230},  // lavender
}};

inline constexpr CouleurRVB couleurDeTransfo(int i) noexcept {
    return PALETTE[static_cast<std::size_t>(i) % PALETTE.size()];
}
