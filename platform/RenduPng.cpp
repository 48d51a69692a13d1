/*
 * Writes a planned render into a PNG as its bands are shaded, with the fractal and the render
 * options embedded as text entries. The one-plan form passes an empty pose list to the full form.
 * The full form builds an IFS entry from the plan, opens the streaming PNG and renders through one
 * of three band renderers. It finishes the file only when every row was written and nothing was
 * cancelled, and otherwise discards it.
 */
#include "platform/RenduPng.h"

#include <exception>
#include <new>

#include "apparence/Apparence.h"
#include "fichiers/EcrivainIFS.h"
#include "fichiers/EntreeIFS.h"
#include "platform/ImagePng.h"
#include "platform/PngEnLignes.h"

ResultatRendu rendreEnPng(const PlanRendu& plan, const QString& chemin, const SuiviComptage& suivi, QString& erreur) {
    return rendreEnPng(plan, {}, chemin, suivi, erreur);
}

ResultatRendu rendreEnPng(const PlanRendu& plan, const std::vector<PoseRendu>& poses, const QString& chemin,
                          const SuiviComptage& suivi, QString& erreur) {
    EntreeIFS entree;
    entree.nom = plan.nom;
    entree.transfos = plan.transfos;
    entree.transfos3D = plan.transfos3D;
    entree.fenetreConnue = !plan.fenetreTournee;  // an unturned window only
    entree.fenetre = plan.monde;
    // The look travels in the fractal's text too: opening the picture brings it back.
    if (plan.options.apparence) entree.commentaire = commentaireAvecApparence({}, plan.options.apparence);
    const std::vector<std::pair<QString, QString>> textes = {
        {CLE_IFS, QString::fromStdString(ecrireIFS({entree}))},
        {CLE_OPTIONS, QString::fromStdString(texteOptionsRendu(plan))},
    };
    // The rows go to the file as they are shaded: nothing of the target
    // changes before the last one.
    PngEnLignes png;
    const FormatPixels format = formatDe(plan.options);
    if (!png.ouvrir(chemin, plan.options.largeur, plan.options.hauteur, format.canaux, format.bits, textes, erreur))
        return ResultatRendu::EchecOuverture;
    bool fini = false;
    bool echecEcriture = false;
    try {
        // The first-row argument is unused, since png.ecrire appends n rows of stride pas. A
        // failed write is recorded, and returning false stops the rendering.
        const EcrireLignes ecrire = [&](int, int n, const std::uint8_t* pixels, std::size_t pas) {
            echecEcriture = !png.ecrire(pixels, n, pas, erreur);
            return !echecEcriture;
        };
        // Poses, when given, come first; otherwise the rotated 3D transforms when plan.espace(),
        // else the plane transforms.
        fini = !poses.empty() ? rendreEnBandes(poses, plan.options, plan.threads, plan.bandes, ecrire, suivi)
               : plan.espace()
                   ? rendreEnBandes(plan.tournees, plan.monde, plan.options, plan.threads, plan.bandes, ecrire, suivi)
                   : rendreEnBandes(plan.transfos, plan.monde, plan.options, plan.threads, plan.bandes, ecrire, suivi);
    } catch (const std::bad_alloc&) {
        return ResultatRendu::ManqueMemoire;
    } catch (const std::exception& e) {
        erreur = QString::fromLocal8Bit(e.what());
        return ResultatRendu::EchecCalcul;
    }
    // This is checked before cancellation, since a failed write also leaves fini false.
    if (echecEcriture) return ResultatRendu::EchecEcriture;
    if (!fini || (suivi.annuler != nullptr && suivi.annuler->load())) {
        // The partial file is dropped here.
        png.annuler();
        return ResultatRendu::Annule;
    }
    return png.terminer(erreur) ? ResultatRendu::Ecrit : ResultatRendu::EchecEcriture;
}
