#pragma once

#include <QString>

#include "ajustement/Silhouette.h"

// A picture file (PNG, JPEG, BMP and what else Qt reads) in grey levels
// with its opacity, made smaller as it is read when it is huge: a PNG row
// by row through libpng, the others through Qt at a reduced size when they
// can. False with a French reason (no final period) naming the file.
bool chargerImageGrise(const QString& chemin, ImageGrise& image, QString& erreur);

// The shape of the picture at chemin (ajustement/Silhouette.h), or false with
// the reason, the file named.
bool chargerSilhouette(const QString& chemin, bool inverser, Silhouette& forme, QString& erreur);
