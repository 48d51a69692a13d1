#pragma once

// "quilvane render …": renders a fractal into a PNG with no window and no
// display. Called by main before any Qt application exists; returns the
// process's exit status.
int executerRendu(int argc, char** argv);

#include <QString>
#include <QStringList>

#include "rendu/DemandeRendu.h"

// The request that the arguments after "render" make, as the command reads
// them before any work: the options, and the fractal found (its name, maps
// and own window), the picture's path in sortie. False with the French
// reason.
bool lireLigneRendu(const QStringList& arguments, DemandeRendu& demande, QString& sortie, QString& erreur);
