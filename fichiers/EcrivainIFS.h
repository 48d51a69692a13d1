#pragma once

#include <string>
#include <vector>

#include "fichiers/EntreeIFS.h"

// The IFS library text of the entries, numbers in their shortest exact form,
// each entry's window in a comment line that lireIFS reads back.
std::string ecrireIFS(const std::vector<EntreeIFS>& entrees);
