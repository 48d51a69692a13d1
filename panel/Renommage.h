#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

class HistoriqueEdition;

// "Édition > Renommer la fractale…" and the library window's rename: one
// command, one undo step, the same checks.

// Asks the user for a name, starting from actuel; nothing when cancelled.
// Tests replace the dialog with a hook that answers at once.
using DemandeNom = std::function<std::optional<QString>(const QString& actuel)>;
DemandeNom definirDemandeNom(DemandeNom d);
std::optional<QString> demanderNom(const QString& actuel);

// Renames the entry id to nom (trimmed) as one undo step; a refused name
// gets a message and changes nothing. True when the entry has that name now.
bool renommerFractale(HistoriqueEdition& historique, std::uint64_t id, const QString& nom);

// Asks for the current entry's new name, then renames it.
void renommerCourante(HistoriqueEdition& historique);
