#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QIODevice>
#include <QImage>
#include <QString>

// PNG pictures that carry their fractal: the IFS text in a text chunk under
// CLE_IFS, so that opening the picture brings the fractal back, and how it
// was rendered under CLE_OPTIONS.
inline const QString CLE_IFS = QStringLiteral("IFS");
inline const QString CLE_OPTIONS = QStringLiteral("Quilvane");

// Writes image to chemin as PNG with the given (key, text) chunks, through
// a temporary file renamed over chemin: on failure the file that was there
// is left as it was and erreur says why (French, no final period).
bool ecrirePng(const QImage& image, const QString& chemin,
               const std::vector<std::pair<QString, QString>>& textes, QString& erreur);

// The IFS text a PNG carries under CLE_IFS, in UTF-8, read without decoding
// its pixels. False with a French reason (no final period) for a file that
// is no readable PNG or carries no fractal.
bool lireTexteIFSDePng(const QString& chemin, std::string& texte, QString& erreur);
// The same from an open device (a file, a buffer).
bool lireTexteIFSDePng(QIODevice& png, std::string& texte, QString& erreur);

// A PNG by its name's suffix, in any case.
inline bool estPng(const QString& chemin) { return chemin.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive); }

// The IFS text of a file: a PNG's (by its name's suffix, any case) or the
// whole of any other file, up to 256 MB. False with a French reason (no
// final period).
bool lireTexteIFS(const QString& chemin, std::string& texte, QString& erreur);

// The whole of a regular file, up to 256 MB, read without ever waiting: a
// FIFO or a device is refused at once. False with a French reason (no final
// period). Every read of a user's path goes through here.
bool lireFichierOrdinaire(const QString& chemin, std::string& octets, QString& erreur);
