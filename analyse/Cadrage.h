#pragma once

#include <optional>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"

// A window that frames the attractor of the maps with a margin, or nothing
// when there is no attractor to frame (the maps do not contract, or the
// chaos game leaves every bound). Deterministic, and a few milliseconds at
// most: it draws from its own generator, never from Hasard.
std::optional<Fenetre> cadrer(const std::vector<Transfo>& transfos);

// Entry i of c with no window yet (read from a file without one) gets
// cadrer's window; when there is none, the default window (-10, 10, -2, 13)
// and a message saying why. Entries with a window are left alone.
void cadrerSiBesoin(FractalesCollection& c, int i);

// Entry i of c gets f; with none, the default window and a message saying
// why (the planar and the space framings fall back alike).
void poserCadrage(FractalesCollection& c, int i, const std::optional<Fenetre>& f);
