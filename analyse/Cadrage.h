#pragma once

#include <optional>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"

// A window that frames the attractor of the maps with a margin, or nothing
// when there is no attractor to frame (the maps do not contract, or the
// chaos game leaves every bound).
std::optional<Fenetre> cadrer(const std::vector<Transfo>& transfos);
