#pragma once

#include <QString>

#include "rendu/Comptage.h"
#include "rendu/DemandeRendu.h"

// The picture of a planned render written as a PNG, row by row as its bands
// are shaded, for "quilvane render" and the render dialog alike, so that
// both write the same bytes. The PNG carries the fractal (its window the
// plan's) and the options under CLE_IFS and CLE_OPTIONS.

enum class ResultatRendu {
    Ecrit,
    Annule,          // through suivi.annuler: nothing written
    EchecOuverture,  // the target could not be started: nothing counted
    EchecEcriture,   // a row or the end could not be written
    ManqueMemoire,
    EchecCalcul,     // threads the system refuses
};

// Renders plan into chemin on plan.threads threads. Unless it returns
// Ecrit, the file that was there is left as it was, and erreur holds the
// reason (no final period) for the failures.
ResultatRendu rendreEnPng(const PlanRendu& plan, const QString& chemin, const SuiviComptage& suivi, QString& erreur);

// The same with the plan's points counted over poses (a frame blurred by
// its motion, rendu/Rendu.h); the PNG carries the plan's fractal.
ResultatRendu rendreEnPng(const PlanRendu& plan, const std::vector<PoseRendu>& poses, const QString& chemin,
                          const SuiviComptage& suivi, QString& erreur);
