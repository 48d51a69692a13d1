#include "panel/Commandes.h"

// Sections: the history and its menu actions, the document, the drag's
// hooks, the Transformations window, a new fractal, the library window,
// renaming.

#include <string>
#include <vector>

#include <QAction>
#include <QLineEdit>
#include <QPointer>

#include "engine/TraceurIFS.h"
#include "panel/ContextePanneau.h"
#include "panel/DocumentCourant.h"
#include "panel/EtapesEdition.h"
#include "panel/FenetreBibliotheque.h"
#include "panel/FenetreTransformations.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "panel/Renommage.h"
#include "panel/TfrmQuilvane.h"
#include "platform/PlaceEcran.h"

namespace {

// The first "nouvelle N" that no entry is named yet.
std::string nomNouvelle(const FractalesCollection& f) {
    for (int n = 1;; ++n) {
        const std::string nom = "nouvelle " + std::to_string(n);
        if (f.chercher(nom) < 0) return nom;
    }
}

// A Sierpinski triangle: three halvings toward the corners of (0, 0),
// (1, 0), (0.5, 1), in a window with a margin around it.
const std::vector<Transfo> DEPART = {{0.5, 0, 0, 0.5, 0, 0, 0.33},
                                     {0.5, 0, 0, 0.5, 0.5, 0, 0.33},
                                     {0.5, 0, 0, 0.5, 0.25, 0.5, 0.34}};
const Fenetre FENETRE_DEPART{-0.1, 1.1, -0.1, 1.1};

// The drawing window's grab hooks lead to the history; kept with whatever
// another part installed before. Done again for a new drawing window.
void brancherSouris(HistoriqueEdition* historique, const ContextePanneau& programme) {
    QWidget* fenetre = programme.fenetre();
    if (fenetre == nullptr || historique->fenetreBranchee == fenetre) return;
    historique->fenetreBranchee = fenetre;
    QPointer<HistoriqueEdition> h(historique);
    const CrochetsFenetre c = programme.crochets();
    auto debut = *c.surDebutSaisie;
    *c.surDebutSaisie = [debut, h] {
        if (debut) debut();
        if (h) {
            h->glisserCommenceDocument = false;  // the panel's own handle: no document by itself
            h->debutGlisser();
        }
    };
    auto geste = *c.surDebutGeste;
    *c.surDebutGeste = [geste, h](const QString& texte) {
        if (geste) geste(texte);
        if (h) {
            h->glisserCommenceDocument = true;  // design mode: beyond the panel's own controls
            h->debutGlisser(texte);
        }
    };
    auto fin = *c.surFinSaisie;
    *c.surFinSaisie = [fin, h] {
        if (fin) fin();
        if (h) h->finGlisser();
    };
}

}  // namespace

void connecterCommandesEdition(TfrmQuilvane& panneau, MenuPrincipal& menu, ContextePanneau& programme) {
    ContextePanneau* prog = &programme;
    auto* historique = new HistoriqueEdition(&panneau);

    // --- the history and its menu actions -------------------------------------
    QAction* annuler = menu.annuler;
    QAction* retablir = menu.retablir;
    auto textes = [historique, annuler, retablir] {
        const bool a = historique->peutAnnuler(), r = historique->peutRetablir();
        annuler->setEnabled(a);
        retablir->setEnabled(r);
        annuler->setText(a ? QStringLiteral("&Annuler ") + historique->texteAnnuler() : QStringLiteral("&Annuler"));
        retablir->setText(r ? QStringLiteral("&Rétablir ") + historique->texteRetablir() : QStringLiteral("&Rétablir"));
    };
    QObject::connect(historique, &HistoriqueEdition::etatChange, historique, textes);
    textes();
    QObject::connect(annuler, &QAction::triggered, historique, &HistoriqueEdition::annuler);
    QObject::connect(retablir, &QAction::triggered, historique, &HistoriqueEdition::retablir);

    // --- the document: titles, and the question before closing loses changes --
    auto* document = new DocumentCourant(panneau, menu, *historique);
    auto brancherFermeture = [document, prog] {
        std::function<bool()>* surFermeture = prog->crochets().surFermeture;
        if (surFermeture == nullptr) return;
        QPointer<DocumentCourant> d(document);
        *surFermeture = [d] { return d.isNull() || d->confirmerSortie(false); };
    };

    // --- the drag's hooks: installed once the drawing window exists ------------
    brancherSouris(historique, programme);
    brancherFermeture();
    panneau.apresMiseAJour = [historique, brancherFermeture, prog] {
        brancherSouris(historique, *prog);
        brancherFermeture();
        historique->suivre();
    };

    // --- the Transformations window --------------------------------------------
    TfrmQuilvane* p = &panneau;
    QObject::connect(menu.transformations, &QAction::triggered, historique, [p, historique, prog] {
        auto* fenetre = p->findChild<FenetreTransformations*>();
        if (fenetre == nullptr) {
            fenetre = new FenetreTransformations(*historique, p);
            preparerFenetreTransformations(*fenetre, *p, *prog);
        }
        fenetre->show();
        fenetre->raise();
        fenetre->activateWindow();
    });

    // --- a new fractal -------------------------------------------------------------
    QObject::connect(menu.nouvelleFractale, &QAction::triggered, historique, [historique] {
        TraceurIFS* t = traceurEdition();
        if (t == nullptr) return;
        const FractalesCollection& f = t->fractales;
        historique->creer(new EtapeCreation(DEPART, nomNouvelle(f), FENETRE_DEPART,
                                            f.identifiantCourant()));
    });

    // --- the library window -----------------------------------------------------------
    QObject::connect(menu.bibliotheque, &QAction::triggered, historique, [p, historique] {
        auto* fenetre = p->findChild<FenetreBibliotheque*>();
        if (fenetre == nullptr) {
            fenetre = new FenetreBibliotheque(*historique, *p);
            // Below the panel, its left edge aligned with the panel's, inside
            // the screen; where the user left it last if that is on a screen.
            const QRect cadre = p->frameGeometry();
            placerDansEcran(*fenetre, QPoint(cadre.left(), cadre.bottom() + 12) + QPoint(4, 30),
                            QStringLiteral("bibliotheque"));
        }
        fenetre->show();
        fenetre->raise();
        fenetre->activateWindow();
        fenetre->recherche->setFocus();
        fenetre->recherche->selectAll();
    });

    // --- renaming ----------------------------------------------------------------------
    QObject::connect(menu.renommer, &QAction::triggered, historique,
                     [historique] { renommerCourante(*historique); });
}
