#include "model/Rapport.h"

#include <atomic>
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

std::atomic<unsigned long> signalements{0};

}  // namespace

unsigned long nombreSignalements() { return signalements.load(std::memory_order_relaxed); }

Rapporteur definirRapporteur(Rapporteur r) {
    return std::exchange(rapporteurCourant(), std::move(r));
}

ReponseMessage signaler(const std::string& texte, const std::string& titre,
                        BoutonsMessage boutons) {
    signalements.fetch_add(1, std::memory_order_relaxed);
    const Rapporteur& r = rapporteurCourant();
    if (!r) return rapporterParDefaut(texte, titre);
    return r(texte, titre, boutons);
}
