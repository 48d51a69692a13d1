/*
 * Routes every user message through one process-wide hook, kept in a function-local static, or to
 * stderr when no hook is installed. Each call is counted first, whichever path it takes. The
 * overload with details parks them in a file-level string for the hook to read while it runs, and
 * clears it on every exit. With no hook, it appends them to the text instead.
 */
#include "model/Rapport.h"

#include <atomic>
#include <iostream>
#include <utility>

namespace {

// The hook in force; empty means the default below.
Rapporteur& rapporteurCourant() {
    // Built on first use, so installing or reading the hook never depends on the order in which
    // files are initialised.
    static Rapporteur r;
    return r;
}

// Without a window (tests, tools) a message still leaves a trace.
ReponseMessage rapporterParDefaut(const std::string& texte, const std::string& titre) {
    std::cerr << titre << ": " << texte << '\n';
    return ReponseMessage::Ok;
}

// Relaxed order is enough: the count orders no other data, and callers only compare two readings
// of it.
std::atomic<unsigned long> signalements{0};

// Messages are shown from the main thread only.
std::string detailsEnCours;

}  // namespace

unsigned long nombreSignalements() { return signalements.load(std::memory_order_relaxed); }

Rapporteur definirRapporteur(Rapporteur r) {
    // The old hook is handed back so a caller, such as a test, can put it back afterwards.
    return std::exchange(rapporteurCourant(), std::move(r));
}

ReponseMessage signaler(const std::string& texte, const std::string& titre,
                        BoutonsMessage boutons) {
    // Counted before dispatch, so messages that go to stderr count too.
    signalements.fetch_add(1, std::memory_order_relaxed);
    const Rapporteur& r = rapporteurCourant();
    if (!r) return rapporterParDefaut(texte, titre);
    return r(texte, titre, boutons);
}

const std::string& detailsDuMessage() { return detailsEnCours; }

ReponseMessage signaler(const std::string& texte, const std::string& titre, BoutonsMessage boutons,
                        const std::string& details) {
    if (details.empty()) return signaler(texte, titre, boutons);
    // With no box to show them on demand, the details follow the text after a blank line, and
    // detailsEnCours is left untouched.
    if (!rapporteurCourant()) return signaler(texte + "\n\n" + details, titre, boutons);
    // The destructor clears the details on every way out, a throwing hook included, so a later
    // plain message never sees stale ones.
    struct Remise {
        ~Remise() { detailsEnCours.clear(); }
    } remise;
    detailsEnCours = details;
    return signaler(texte, titre, boutons);
}
