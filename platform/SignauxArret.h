#pragma once

#include <functional>
#include <initializer_list>

// Signals that ask the program to end (SIGTERM at a logout or a shutdown,
// SIGHUP when its terminal goes) handled in the event loop, where the
// program may save: the handler itself only writes the signal's number
// into a pipe (async-signal-safe); a socket notifier reads it and calls
// surSignal on the main thread. Needs the Qt application; installed once,
// a later call replaces surSignal.
void recevoirSignaux(std::initializer_list<int> signaux, std::function<void(int)> surSignal);

// Ends the process by signal as if it had never been caught: its default
// action, the same exit status a parent sees.
[[noreturn]] void terminerParSignal(int signal);
