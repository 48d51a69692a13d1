/*
 * Renames a library entry through a replaceable name prompt and one undo step. demanderNom uses
 * the hook given to definirDemandeNom when one is set, otherwise a modal input dialog.
 * renommerCourante passes its answer to renommerFractale, which cleans the name, checks it with
 * refusNom and pushes an EtapeRenommage onto the library history.
 */
#include "panel/Renommage.h"

#include <QApplication>
#include <QInputDialog>

#include "document/NomsFractales.h"
#include "engine/TraceurIFS.h"
#include "model/Rapport.h"
#include "panel/EtapesEdition.h"
#include "panel/HistoriqueEdition.h"

namespace {

DemandeNom& demandeNom() {
    // Built on first use, so no other file's static initialisation order matters; empty until a
    // hook is set.
    static DemandeNom d;
    return d;
}

std::optional<QString> dialogueNom(const QString& actuel) {
    QInputDialog d(QApplication::activeWindow());
    d.setWindowTitle(QStringLiteral("Renommer la fractale"));
    d.setLabelText(QStringLiteral("Nouveau nom de « %1 » :").arg(actuel));
    d.setTextValue(actuel);
    d.setOkButtonText(QStringLiteral("Renommer"));
    d.setCancelButtonText(QStringLiteral("Annuler"));
    // Application modal, so every window waits for the answer.
    d.setWindowModality(Qt::ApplicationModal);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.textValue();
}

}  // namespace

// Returns the previous hook so that it can be put back; passing an empty function brings the
// dialog back.
DemandeNom definirDemandeNom(DemandeNom d) { return std::exchange(demandeNom(), std::move(d)); }

std::optional<QString> demanderNom(const QString& actuel) {
    return demandeNom() ? demandeNom()(actuel) : dialogueNom(actuel);
}

bool renommerFractale(HistoriqueEdition& historique, std::uint64_t id, const QString& nom) {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr) return false;
    const FractalesCollection& f = t->fractales;
    const int i = f.indiceDe(id);
    if (i < 0) return false;
    const std::string nouveau = nomNettoye(nom.toStdString());
    const std::string& ancien = f.noms[static_cast<std::size_t>(i)];
    // A name that cleans to the current one counts as done and pushes no step.
    if (nouveau == ancien) return true;
    const std::string refus = refusNom(f, i, nouveau);
    if (!refus.empty()) {
        signaler(refus + "\nLa fractale garde son nom « " + ancien + " ».", "Renommer la fractale");
        return false;
    }
    historique.pousserBibliotheque(new EtapeRenommage(id, ancien, nouveau));
    return true;
}

void renommerCourante(HistoriqueEdition& historique) {
    TraceurIFS* t = traceurEdition();
    // With an empty library there is nothing to rename and no prompt appears.
    if (t == nullptr || t->fractales.nbFractales <= 0) return;
    const FractalesCollection& f = t->fractales;
    // The id is taken before the prompt, so the rename goes to the entry that was current when
    // asked.
    const std::uint64_t id = f.identifiantCourant();
    const QString actuel = QString::fromStdString(f.nomCourant());
    const std::optional<QString> nom = demanderNom(actuel);
    if (nom) renommerFractale(historique, id, *nom);
}
