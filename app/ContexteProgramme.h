#pragma once

#include "panel/ContextePanneau.h"

// The panel's context over the drawing window the program has now (the
// Form1 global, which tests replace and which may come after the panel).
ContextePanneau& contexteProgramme();
