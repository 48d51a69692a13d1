#pragma once

#include <string>

#include "model/Rapport.h"

// The program's one modal message box: text (plain, never markup), caption,
// no icon, OK or OK and Cancel. A text taller than half the screen scrolls
// in a box of the same caption and buttons, never taller than the screen.
// Waits until it is dismissed and returns the button pressed; closing it
// any other way counts as Cancel (as OK when OK is alone).
ReponseMessage afficherMessage(const std::string& texte, const std::string& titre,
                               BoutonsMessage boutons);

// Makes afficherMessage the core's Rapporteur: every message of the core
// and every question of the panel then goes through it.
void installerBoiteMessage();
