#pragma once

// "quilvane animate …": renders an animation (a .anim file, or entries
// morphed one into the next) into a film or PNG frames, or joins PNG frames
// into a film, with no window and no display. Called by main before any Qt
// application exists; returns the process's exit status.
int executerAnimation(int argc, char** argv);

#include <QString>
#include <QStringList>

#include "platform/RenduFilm.h"

// The film the arguments after "animate" ask for (not --join), read and
// checked before any work; false with the French reason.
bool lireLigneAnimation(const QStringList& arguments, DemandeFilm& demande, QString& erreur);
