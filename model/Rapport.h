#pragma once

#include <functional>
#include <string>

// The core's only way to talk to the user: a modal message box behind a
// hook. The program connects it to a real box; tests connect a recorder.

// EnregistrerOuNon: "Enregistrer" (Ok, the default), "Ne pas enregistrer"
// (NePasEnregistrer), "Annuler" (Escape). EcraserAnnuler: "Écraser" (Ok),
// "Annuler" (the default, and Escape). AttendreAbandonner: "Attendre la fin"
// (Ok, the default), "Abandonner le rendu" (Abandonner), "Annuler" (Escape).
// RecupererIgnorer: "Récupérer" (Ok, the default), "Ignorer" (Ignorer), and
// nothing else closes it.
enum class BoutonsMessage { Ok, OkAnnuler, EnregistrerOuNon, EcraserAnnuler, AttendreAbandonner, RecupererIgnorer };
enum class ReponseMessage { Ok, Annuler, NePasEnregistrer, Abandonner, Ignorer };

using Rapporteur = std::function<ReponseMessage(
    const std::string& texte, const std::string& titre, BoutonsMessage boutons)>;

// Installs r as the hook and returns the previous one. An empty r restores
// the default, which writes the message on stderr and answers Ok.
Rapporteur definirRapporteur(Rapporteur r);

// Shows texte under the caption titre and waits for the answer.
ReponseMessage signaler(const std::string& texte, const std::string& titre,
                        BoutonsMessage boutons = BoutonsMessage::Ok);

// The same with details the box shows on demand (the whole list texte
// sums up). The hook reads them from detailsDuMessage while it runs; the
// default hook writes them after the text.
ReponseMessage signaler(const std::string& texte, const std::string& titre, BoutonsMessage boutons,
                        const std::string& details);
const std::string& detailsDuMessage();

// How many messages have been shown so far: a caller can tell whether a
// call it made showed one (a modal box swallows the mouse's release).
unsigned long nombreSignalements();
