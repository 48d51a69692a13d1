#include "panel/Commandes.h"

// Sections: design mode and its selection, Suppr, the Transformations
// window's place.

#include <algorithm>

#include <QAction>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>

#include "conception/ModeConception.h"
#include "analyse/EditionIFS.h"
#include "conception/Placement.h"
#include "engine/TraceurIFS.h"
#include "panel/ContextePanneau.h"
#include "panel/EtapesEdition.h"
#include "panel/FenetreTransformations.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "model/Rapport.h"
#include "panel/TfrmQuilvane.h"
#include "platform/PlaceEcran.h"
#include "platform/SpinEdit.h"

namespace {

// The selection made on the picture shows in the panel's map number and in
// the Transformations window's current row. Done again for a new drawing
// window.
void brancherSelection(TfrmQuilvane* panneau, const ContextePanneau& programme) {
    std::function<void(int)>* surChoix = programme.crochets().surChoixConception;
    if (surChoix == nullptr) return;
    QPointer<TfrmQuilvane> p(panneau);
    *surChoix = [p](int i) {
        if (!p) return;
        {
            const QSignalBlocker bloque(p->CSpinEditNumTransfo);
            p->CSpinEditNumTransfo->setValue(i);
        }
        if (auto* w = p->findChild<FenetreTransformations*>()) w->suivreSelection(i);
    };
}

}  // namespace

// --- design mode and its selection -------------------------------------------------

void connecterCommandesConception(TfrmQuilvane& panneau, MenuPrincipal& menu,
                                  ContextePanneau& programme) {
    TfrmQuilvane* p = &panneau;
    ContextePanneau* prog = &programme;
    QAction* supprimer = menu.supprimerTransfo;
    QAction* mode = menu.modeConception;
    QObject::connect(mode, &QAction::toggled, p, [p, prog, supprimer, mode](bool actif) {
        // Maps of space have no outline on the plane to pick and drag.
        const TraceurIFS* moteur = prog->moteur();
        if (actif && moteur != nullptr && moteur->entree3D()) {
            const QSignalBlocker bloque(mode);
            mode->setChecked(false);
            signaler(kReserveAuPlan, "Quilvane");
            return;
        }
        supprimer->setEnabled(actif);
        for (QAction* a : {p->menu->ajouterTransfo, p->menu->dupliquerTransfo}) a->setEnabled(actif);
        const ModeConception* conception = prog->conception();
        if (conception == nullptr) return;
        brancherSelection(p, *prog);
        prog->basculerConception(actif);
        if (actif) prog->choisirTransfoConception(conception->choisie);
    });
    // The map number typed or stepped in the panel selects that map too.
    QObject::connect(panneau.CSpinEditNumTransfo, &QSpinBox::valueChanged, p, [prog](int i) {
        const ModeConception* conception = prog->conception();
        if (conception != nullptr && conception->actif) prog->choisirTransfoConception(i);
    });

    // --- Suppr ------------------------------------------------------------------------
    QObject::connect(supprimer, &QAction::triggered, p, [p, prog] {
        TraceurIFS* t = traceurEdition();
        auto* historique = p->findChild<HistoriqueEdition*>();
        ModeConception* conception = prog->conception();
        if (t == nullptr || historique == nullptr || conception == nullptr || !conception->actif) return;
        // Not in the middle of a gesture: its map would change under it.
        if (conception->geste() != ModeConception::Geste::Aucun) return;
        const std::vector<Transfo> avant = t->ifsCourant().transfos;
        if (avant.size() <= 1) {
            prog->montrerNote(QStringLiteral("Une fractale garde au moins une transformation."));
            return;
        }
        conception->borner(static_cast<int>(avant.size()));
        const int i = conception->choisie;
        const FractalesCollection& f = t->fractales;
        historique->pousser(new EtapeSuppression(f.identifiantCourant(), avant, i,
                                                 t->numTransfo));
        if (auto* w = p->findChild<FenetreTransformations*>()) w->rafraichir();
        prog->choisirTransfoConception(i);
    });

    // --- Inser, and the picture's menu: a map added last ---------------------------------
    auto ajouter = [p, prog](bool doublon) {
        TraceurIFS* t = traceurEdition();
        auto* historique = p->findChild<HistoriqueEdition*>();
        ModeConception* conception = prog->conception();
        if (t == nullptr || historique == nullptr || conception == nullptr || !conception->actif) return;
        if (conception->geste() != ModeConception::Geste::Aucun) return;
        const std::vector<Transfo> avant = t->ifsCourant().transfos;
        if (avant.empty()) return;
        conception->borner(static_cast<int>(avant.size()));
        const int i = conception->choisie;
        const FractalesCollection& f = t->fractales;
        std::vector<Transfo> apres;
        QString texte;
        if (doublon) {
            apres = avecDoublon(avant, i);
            texte = QStringLiteral("la duplication de la transformation %1").arg(i);
        } else {
            // Half the size of the selected map, its middle where the user
            // clicked, or in the middle of the view: always in sight.
            const Zoom& z = t->zoom;
            const Fenetre ref = conception->reference(avant, f.fenetreCourante(), z);
            const PointPlan centre(0.5 * ref.xmin + 0.5 * ref.xmax, 0.5 * ref.ymin + 0.5 * ref.ymax);
            const PointPlan cible = conception->avecCible
                                        ? conception->cible
                                        : PointPlan(0.5 * z.xmin + 0.5 * z.xmax, 0.5 * z.ymin + 0.5 * z.ymax);
            apres = avecCopie(avant, i, centre, cible);
            texte = QStringLiteral("l'ajout d'une transformation (copie de %1)").arg(i);
        }
        if (apres.size() == avant.size()) return;
        historique->pousser(new EtapeAjout(f.identifiantCourant(), avant, apres, texte, t->numTransfo));
        if (auto* w = p->findChild<FenetreTransformations*>()) w->rafraichir();
        prog->choisirTransfoConception(static_cast<int>(apres.size()) - 1);
    };
    QObject::connect(menu.ajouterTransfo, &QAction::triggered, p, [ajouter] { ajouter(false); });
    QObject::connect(menu.dupliquerTransfo, &QAction::triggered, p, [ajouter] { ajouter(true); });
}

// --- the Transformations window's place ---------------------------------------------------

void preparerFenetreTransformations(FenetreTransformations& fenetre, QWidget& panneau,
                                    ContextePanneau& programme) {
    ContextePanneau* prog = &programme;
    fenetre.surChoixLigne = [prog](int i) {
        const ModeConception* conception = prog->conception();
        if (conception != nullptr && conception->actif) prog->choisirTransfoConception(i);
    };
    const QRect cadrePanneau = panneau.frameGeometry();
    QWidget* dessin = programme.fenetre();
    QScreen* ecran = dessin != nullptr ? dessin->screen() : panneau.screen();
    const QRect dispo = ecran != nullptr ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
    fenetre.resize(fenetre.tailleDansEcran(dispo));
    // Beside the panel, its top aligned with the panel's, unless the picture
    // says better.
    QPoint place(cadrePanneau.right() + 12, cadrePanneau.top());
    const Ecran* surface = programme.ecran();
    if (dessin != nullptr && surface != nullptr && dessin->isVisible() && programme.moteur() != nullptr) {
        // Above the drawing window for good: its stacking follows it.
        fenetre.winId();
        if (QWindow* w = fenetre.windowHandle()) w->setTransientParent(dessin->windowHandle());
        // The window manager's frame, guessed: a title bar and thin borders.
        const QSize cadre = fenetre.size() + QSize(8, 34);
        const int m = 8;
        const QList<QPoint> coins = {
            {dispo.right() - cadre.width() - m, dispo.top() + m},
            {dispo.right() - cadre.width() - m, dispo.bottom() - cadre.height() - m},
            {dispo.left() + m, dispo.bottom() - cadre.height() - m},
            {dispo.left() + m, dispo.top() + m},
            {cadrePanneau.right() + 12, cadrePanneau.top()},
            {dispo.center().x() - cadre.width() / 2, dispo.bottom() - cadre.height() - m},
            {dispo.center().x() - cadre.width() / 2, dispo.top() + m},
        };
        // Candidates that leave the panel uncovered first.
        std::vector<RectEcran> libres, tous;
        QList<QPoint> placesLibres, places;
        for (QPoint c : coins) {
            // Whole on the screen: a place half off it would hide nothing
            // of the picture and show little of the window.
            c.setX(std::max(dispo.left(), std::min(c.x(), dispo.right() + 1 - cadre.width())));
            c.setY(std::max(dispo.top(), std::min(c.y(), dispo.bottom() + 1 - cadre.height())));
            const QPoint local = dessin->mapFromGlobal(c);
            const RectEcran r{local.x(), local.y(), cadre.width(), cadre.height()};
            tous.push_back(r);
            if (!QRect(c, cadre).intersects(cadrePanneau)) {
                libres.push_back(r);
                placesLibres << c;
            }
            places << c;
        }
        const bool avecLibres = !libres.empty();
        const int i = placeLaMoinsGenante(*surface, avecLibres ? libres : tous);
        // move() places the client area of a window not shown yet.
        if (i >= 0) place = (avecLibres ? placesLibres[i] : places[i]) + QPoint(4, 30);
    }
    placerDansEcran(fenetre, place);
}
