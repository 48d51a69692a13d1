#pragma once

// A film written through FFmpeg's libraries (libavformat, libavcodec,
// libswscale) with the codecs' own encoders: H.264 in MP4, VP9 in WebM, or
// a looped GIF. The bytes go through the atomic writer: until terminer the
// target is untouched, and a failure or annuler leaves no file behind. The
// same frames give the same bytes (single-threaded encoders, bit-exact
// containers), from the command line and from the dialog alike.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include <QString>

enum class FormatFilm { Mp4, Webm, Gif };

// The format a film's name asks by its suffix (any case), or nothing.
std::optional<FormatFilm> formatFilmDe(const QString& chemin);

// Why this machine cannot write f (its libavcodec lacks the encoder), in
// French; empty when it can.
QString encodeurManquant(FormatFilm f);

// Whether f takes a picture of largeur x hauteur: H.264 and VP9 halve the
// colour planes, so their sides must be even. Empty, or the French reason.
QString tailleRefusee(FormatFilm f, int largeur, int hauteur);

class FilmVideo {
public:
    FilmVideo();
    ~FilmVideo();
    FilmVideo(const FilmVideo&) = delete;
    FilmVideo& operator=(const FilmVideo&) = delete;

    // Starts chemin: frames of largeur x hauteur pixels of canaux channels
    // (1 grey, 3 red green blue, 8 bits), ips a second. False with the
    // French reason (no final period) in erreur.
    bool ouvrir(const QString& chemin, FormatFilm format, int largeur, int hauteur, int canaux, double ips,
                QString& erreur);
    // The next frame, its rows pas bytes apart.
    bool ajouter(const std::uint8_t* pixels, std::size_t pas, QString& erreur);
    // After the last frame: ends the film and renames it over the target.
    bool terminer(QString& erreur);
    // Drops what was written; the target stays as it was.
    void annuler();

    struct Etat;

private:
    std::unique_ptr<Etat> e_;
};
