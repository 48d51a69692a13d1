#pragma once

// The render with a look (OptionsRendu::apparence): colour counted as it flows
// through the maps, then shaded with the look's tone at the exposure the
// whole picture's counts call for. Called by rendreEnBandes.

#include <vector>

#include "model/Transfo.h"
#include "model/Transfo3D.h"
#include "rendu/Rendu.h"

bool rendreAvecApparence(const std::vector<Transfo>& transfos, const Fenetre& monde, const OptionsRendu& options,
                      int threads, const PlanBandes& plan, const EcrireLignes& ecrire, const SuiviComptage& suivi);
bool rendreAvecApparence(const std::vector<Transfo3D>& tournees, const Fenetre& monde, const OptionsRendu& options,
                      int threads, const PlanBandes& plan, const EcrireLignes& ecrire, const SuiviComptage& suivi);

// The palette a render with options draws with: the one read, else the
// built-in of the look's name, else the default.
const Palette& paletteDe(const OptionsRendu& options);
