/*
 * Starts the program. The render, animate and fit subcommands run with no window and return their
 * own status. Otherwise the command line is read, the drawing window and then the panel are
 * created, the named files are opened, and the event loop runs until it ends.
 */
#include <cstring>
#include <exception>

#include "app/CommandeAnimation.h"
#include "app/CommandeAjustement.h"
#include "app/CommandeRendu.h"
#include "app/ContexteProgramme.h"
#include "app/LigneCommande.h"
#include "app/TForm1.h"
#include "panel/CommandesFichier.h"
#include "panel/Recuperation.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Application.h"
#include "platform/EcritureAtomique.h"

int main(int argc, char** argv) {
    // A file-size limit makes a write fail with a message, never kills.
    ignorerLimiteTaille();
    // A picture with no window and no display: nothing below is built.
    if (argc > 1 && std::strcmp(argv[1], "render") == 0) return executerRendu(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "animate") == 0) return executerAnimation(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "fit") == 0) return executerAjustement(argc, argv);

    const LigneCommande ligne = lireLigneCommande(argc, argv);
    // A command line that says not to go on returns its status before the application is
    // initialized.
    if (!ligne.continuer) return ligne.statut;
    try {
        Application::Initialize(argc, argv);
        Application::Title("Quilvane");
        Application::CreateForm(Form1);
        Application::CreateForm(frmQuilvane, contexteProgramme());
        surveillerSignauxArret();
        ouvrirAuDemarrage(ligne.fichiers);
        Application::Run();
    } catch (const std::exception& e) {
        Application::ShowException(e);
    }
    return 0;
}
