#include "model/Rapport.h"

#include <iostream>
#include <utility>

namespace {

// The hook in force; empty means the default below.
Rapporteur& rapporteurCourant() {
    static Rapporteur r;
    return r;
}

// Without a window (tests, tools) a message still leaves a trace.
ReponseMessage rapporterParDefaut(const std::string& texte, const std::string& titre) {
    std::cerr << titre << ": " << texte << '\n';
    return ReponseMessage::Ok;
}

}  // namespace

Rapporteur definirRapporteur(Rapporteur r) {
    return std::exchange(rapporteurCourant(), std::move(r));
}

ReponseMessage signaler(const std::string& texte, const std::string& titre,
                        BoutonsMessage boutons) {
    const Rapporteur& r = rapporteurCourant();
    if (!r) return rapporterParDefaut(texte, titre);
    return r(texte, titre, boutons);
}
