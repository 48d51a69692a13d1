#pragma once

#include <string>
#include <vector>

#include "fichiers/EntreeIFS.h"

// The IFS library text of the entries, numbers in their shortest exact form,
// each entry's window in a comment line that lireIFS reads back.
std::string ecrireIFS(const std::vector<EntreeIFS>& entrees);

// Why reading e back would not give it again (more maps than a file may
// hold, none at all), in French; empty when it would. Checked before any
// write: what Quilvane writes it reads back.
std::string entreeNonRelisible(const EntreeIFS& e);
