/*
 * Makes an opaque black image at the given pixel ratio, or leaves it null when either side is not
 * positive.
 */
#include "platform/Bitmap.h"

Bitmap::Bitmap(int largeur, int hauteur, double ratio) {
    if (largeur > 0 && hauteur > 0) {
        image_ = QImage(largeur, hauteur, QImage::Format_RGB32);
        image_.fill(0xFF000000u);
        image_.setDevicePixelRatio(ratio);
    }
}
