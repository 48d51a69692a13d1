#pragma once

// "quilvane fit PICTURE -o OUT.ifs …": fits an IFS to the shape of a
// picture with no window and no display, writes it as a one-entry library.
// Called by main before any Qt application exists; returns the process's
// exit status.
int executerAjustement(int argc, char** argv);
