#include "panel/Commandes.h"

// Sections: a fractal drawn at random, the mutations window, addresses.

#include <optional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSignalBlocker>
#include <QPointer>
#include <QRandomGenerator>

#include "engine/TraceurIFS.h"
#include "exploration/Exploration.h"
#include "panel/ContextePanneau.h"
#include "panel/EtapesEdition.h"
#include "panel/FenetreMutations.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "model/Rapport.h"
#include "panel/TfrmQuilvane.h"

namespace {

// Seeds the menu draws: short enough to read and type again.
constexpr std::uint32_t GRAINE_MAX = 1000000;

// What the last draw looked like: the next one must not be a near-copy.
struct DernierTirage : QObject {
    explicit DernierTirage(QObject* parent) : QObject(parent) {}
    std::optional<Mesures> mesures;
};

}  // namespace

void connecterCommandesExploration(TfrmQuilvane& panneau, MenuPrincipal& menu, ContextePanneau& programme) {
    TfrmQuilvane* p = &panneau;
    ContextePanneau* prog = &programme;

    // --- a fractal drawn at random ----------------------------------------------------------
    auto* dernier = new DernierTirage(&panneau);
    QObject::connect(menu.fractaleAuHasard, &QAction::triggered, p, [p, dernier] {
        TraceurIFS* t = traceurEdition();
        auto* historique = p->findChild<HistoriqueEdition*>();
        if (t == nullptr || historique == nullptr) return;
        const FractalesCollection& f = t->fractales;
        // A seed whose name is free (a name already in the library is that
        // entry's, maybe changed since).
        Tirage tirage;
        do {
            const std::uint64_t graine = QRandomGenerator::global()->bounded(1u, GRAINE_MAX);
            tirage = tirerApres(graine, dernier->mesures ? &*dernier->mesures : nullptr);
        } while (f.chercher(tirage.nom) >= 0);
        dernier->mesures = tirage.mesures;
        historique->creer(new EtapeCreation(tirage.transfos, tirage.nom, tirage.fenetre, f.identifiantCourant()));
    });

    // --- the mutations window -----------------------------------------------------------------
    QObject::connect(menu.mutations, &QAction::triggered, p, [p] {
        auto* historique = p->findChild<HistoriqueEdition*>();
        if (historique == nullptr) return;
        auto* fenetre = p->findChild<FenetreMutations*>();
        if (fenetre == nullptr) {
            fenetre = new FenetreMutations(*historique, *p);
            // Beside the panel, on its right.
            const QRect cadre = p->frameGeometry();
            fenetre->move(cadre.right() + 12, cadre.top());
        }
        fenetre->show();
        fenetre->raise();
        fenetre->activateWindow();
    });

    // --- addresses --------------------------------------------------------------------------------
    QAction* adresses = menu.adresses;
    QAction* copier = menu.copierAdresse;
    QObject::connect(adresses, &QAction::toggled, p, [prog, adresses, copier](bool actif) {
        // Maps of space have no pieces on the plane to name.
        const TraceurIFS* moteur = prog->moteur();
        if (actif && moteur != nullptr && moteur->entree3D()) {
            const QSignalBlocker bloque(adresses);
            adresses->setChecked(false);
            signaler(kReserveAuPlan, "Quilvane");
            return;
        }
        copier->setEnabled(actif);
        prog->basculerAdresses(actif);
    });
    QObject::connect(copier, &QAction::triggered, p, [prog] {
        const QString a = prog->adresseSurvolee();
        if (a.isEmpty()) {
            prog->montrerNote(QStringLiteral("Aucune adresse à copier : survolez la fractale"));
            return;
        }
        QApplication::clipboard()->setText(a);
        prog->montrerNote(QStringLiteral("Adresse copiée : ") + a);
    });
}
