#pragma once

// A film of an animation written whole, for "quilvane animate" and the film
// dialog alike, so that both write the same bytes: frames rendered one by
// one (animation/Film.h) into a video (platform/FilmVideo.h) or one PNG
// each that carries its fractal; and PNG frames joined into a video.

#include <atomic>
#include <functional>
#include <optional>

#include <QString>

#include "animation/Film.h"
#include "platform/FilmVideo.h"
#include "platform/RenduPng.h"

struct DemandeFilm {
    Animation animation;  // checked (defautAnimation)
    ReglagesFilm reglages;
    int premiere = 1;  // the frames rendered, under their own numbers
    int derniere = 0;  // 0: the last
    QString sortie;    // .mp4, .webm, .gif, or FOLDER/NAME%04d.png
};

// A name of PNG frames: one %d (or %0Nd, N up to 9) and the suffix .png.
bool estModeleImages(const QString& sortie);
// Frame numero's file of a modele.
QString cheminImage(const QString& modele, int numero);

// Why the output cannot be written, before any work (French, naming -o):
// an unknown suffix, a missing encoder, sides H.264 or VP9 refuse, frames
// out of range. Empty when it can.
QString defautSortieFilm(const DemandeFilm& d);

// Progress: the points of the frames done and of the current one, of all.
// annuler stops between chunks; nothing of a video is left, PNG frames
// already written stay (each is whole).
ResultatRendu rendreFilm(const DemandeFilm& d, const SuiviComptage& suivi, QString& erreur);

// The PNG frames of modele (the lowest number found, then each next one up
// to the first missing) as a video at ips frames a second; their number in
// nombre. progression(faits, total) after each frame.
ResultatRendu joindreImages(const QString& modele, const QString& sortie, double ips, const SuiviComptage& suivi,
                            int& nombre, QString& erreur);
