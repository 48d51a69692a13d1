#include "model/Rapport.h"
// STUB: to be written.
Rapporteur definirRapporteur(Rapporteur r) { (void)r; return {}; }
ReponseMessage signaler(const std::string&, const std::string&, BoutonsMessage) { return ReponseMessage::Ok; }
