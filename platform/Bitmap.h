#pragma once

#include <cstdint>

#include <QImage>

// The off-screen surface: a 32-bit image whose words read 0xAARRGGBB,
// reached row by row (QImage::Format_RGB32).
class Bitmap {
public:
    // A black bitmap of the given size in pixels (an empty one when either
    // is <= 0), shown at ratio pixels per logical pixel of its window.
    Bitmap(int largeur, int hauteur, double ratio = 1.0);

    int largeur() const { return image_.width(); }
    int hauteur() const { return image_.height(); }

    // Row y, 0 <= y < hauteur(); valid until the bitmap is destroyed.
    std::uint32_t* ligne(int y) { return reinterpret_cast<std::uint32_t*>(image_.scanLine(y)); }

    const QImage& image() const { return image_; }

private:
    QImage image_;
};
