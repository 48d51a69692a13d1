#pragma once

#include <functional>

#include <QString>

// What a SIGTERM or a SIGHUP (a logout, a shutdown, a closed terminal)
// would cost: the document's unsaved changes go to a recovery file in the
// program's data folder, and the next start offers them back.

// The folder of the recovery files.
QString dossierRecuperation();

// Writes the document's unsaved changes to a new recovery file (through
// the atomic writer): its path, or empty when there is nothing to keep or
// the write failed (erreur then says why).
QString ecrireRecuperation(QString* erreur = nullptr);

// At start-up, once the engine exists: each recovery file, newest first,
// in a box "Récupération". "Récupérer" brings that document back as it was
// (its file, its changes still unsaved) and deletes the recovery file; the
// others wait for the next start, since a session holds one document.
// "Ignorer" deletes it and goes on to the next.
void proposerRecuperations();

// SIGTERM and SIGHUP end the program through here: the changes kept, a
// render in progress stopped (nothing half-written), then fin(signal); by
// default the signal's own ending, as if it had not been caught.
void surveillerSignauxArret(std::function<void(int)> fin = {});
