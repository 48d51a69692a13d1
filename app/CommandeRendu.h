#pragma once

// "quilvane render …": renders a fractal into a PNG with no window and no
// display. Called by main before any Qt application exists; returns the
// process's exit status.
int executerRendu(int argc, char** argv);
