#include "panel/Commandes.h"

// "Fichier > Exporter l'image…": what the drawing window shows now, as a PNG
// that carries the current fractal (its maps, and the view as its window),
// so that opening the picture brings the same fractal back.
// "Fichier > Rendre une image…": the render dialog over the current entry
// and view.

#include <QAction>

#include "apparence/Apparence.h"
#include "engine/TraceurIFS.h"
#include "fichiers/ChargementIFS.h"
#include "fichiers/EcrivainIFS.h"
#include "fichiers/EntreeIFS.h"
#include "model/Rapport.h"
#include "model/TexteExact.h"
#include "panel/CommandesFichier.h"
#include "panel/ContextePanneau.h"
#include "panel/DialogueRendu.h"
#include "panel/EtapesEdition.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Bitmap.h"
#include "platform/ImagePng.h"
#include "raster/Ecran.h"

namespace {

QString nombre(double v) { return QString::fromStdString(texteExact(v)); }

void exporterImage(const ContextePanneau& programme) {
    const Bitmap* bitmap = programme.bitmap();
    const TraceurIFS* moteur = programme.moteur();
    if (bitmap == nullptr || moteur == nullptr) return;
    // The picture of this instant: the loop waits while the dialog is open,
    // but the copy keeps it whatever happens next.
    const QImage image = bitmap->image().copy();
    const TraceurIFS& t = *moteur;
    const FractalesCollection& c = t.fractales;
    // The entry with the view it is shown in as its window.
    EntreeIFS entree = entreeDe(c, c.numFractale);
    entree.fenetreConnue = true;
    entree.fenetre = Fenetre{t.zoom.xmin, t.zoom.xmax, t.zoom.ymin, t.zoom.ymax};

    const QStringList choix = choisirFichiers(ModeDialogue::Exporter, QStringLiteral("Exporter l'image"));
    if (choix.isEmpty()) return;
    const QString& chemin = choix.front();
    const QString options = QStringLiteral("export --size %1x%2 --window %3 %4 %5 %6")
                                .arg(image.width())
                                .arg(image.height())
                                .arg(nombre(entree.fenetre.xmin), nombre(entree.fenetre.xmax),
                                     nombre(entree.fenetre.ymin), nombre(entree.fenetre.ymax));
    QString erreur;
    if (!ecrirePng(image, chemin,
                   {{CLE_IFS, QString::fromStdString(ecrireIFS({entree}))}, {CLE_OPTIONS, options}},
                   erreur))
        signaler(QStringLiteral("Impossible d'exporter l'image dans « %1 » : %2 ; le fichier qui s'y "
                                "trouvait n'a pas changé.")
                     .arg(chemin, erreur)
                     .toStdString(),
                 "Exporter l'image");
}

}  // namespace

SourceRendu sourceRendu(const ContextePanneau& programme) {
    SourceRendu s;
    const TraceurIFS* moteur = programme.moteur();
    const Ecran* ecran = programme.ecran();
    if (moteur == nullptr || ecran == nullptr) return s;
    const TraceurIFS& t = *moteur;
    const FractalesCollection& c = t.fractales;
    s.nom = c.noms[c.numFractale];
    s.transfos = c.courante().transfos;
    if (c.courante().est3D()) {
        s.transfos3D = c.courante().transfos3D;
        if (!t.rotationVue.estIdentite()) s.angles = anglesDe(t.rotationVue.m);
    }
    s.vue = Fenetre{t.zoom.xmin, t.zoom.xmax, t.zoom.ymin, t.zoom.ymax};
    if (static_cast<std::size_t>(c.numFractale) < c.commentaires.size()) {
        std::vector<std::string> erreurs;  // a damaged value keeps its default
        s.apparence = apparenceDuCommentaire(c.commentaires[static_cast<std::size_t>(c.numFractale)], erreurs);
    }
    s.largeurEcran = ecran->largeur;
    s.hauteurEcran = ecran->hauteur;
    const FractalesCollection integrees;
    const int i = integrees.chercher(s.nom);
    s.integree = i >= 0 && integrees.noms[i] == s.nom && !c.courante().est3D() &&
                 memesBits(integrees.ifs[i]->transfos, s.transfos);
    return s;
}

namespace {

void ouvrirDialogueRendu(TfrmQuilvane& panneau, ContextePanneau& programme) {
    auto* d = panneau.findChild<DialogueRendu*>();
    if (d == nullptr) {
        ContextePanneau* p = &programme;
        d = new DialogueRendu([p] { return sourceRendu(*p); }, &panneau);
        d->setWindowFlag(Qt::Window);
        d->surRenduEnCours = [p](bool oui) {
            if (bool* ceder = p->crochets().cederAuRendu) *ceder = oui;
        };
        // The look kept in the entry's comment block, one undo step.
        d->surGarderApparence = [&panneau, p](const Apparence& a) {
            TraceurIFS* t = p->moteur();
            auto* historique = panneau.findChild<HistoriqueEdition*>();
            if (t == nullptr || historique == nullptr) return;
            FractalesCollection& f = t->fractales;
            const auto i = static_cast<std::size_t>(f.numFractale);
            if (i >= f.commentaires.size()) return;
            const std::string apres = commentaireAvecApparence(f.commentaires[i], a);
            if (apres == f.commentaires[i]) return;
            historique->pousser(new EtapeCommentaire(f.identifiantCourant(), f.commentaires[i], apres,
                                                     QStringLiteral("l'apparence de « %1 »")
                                                         .arg(QString::fromStdString(f.noms[i]))));
        };
        // Quitting stops a render first: nothing half-written is left.
        if (std::function<void(int)>* terminer = programme.crochets().terminer)
            *terminer = [d, avant = *terminer](int statut) {
                d->arreter();
                avant(statut);
            };
    }
    d->show();
    d->raise();
    d->activateWindow();
}

}  // namespace

void connecterCommandesImage(TfrmQuilvane& panneau, MenuPrincipal& menu, ContextePanneau& programme) {
    ContextePanneau* p = &programme;
    QObject::connect(menu.exporterImage, &QAction::triggered, &panneau, [p] { exporterImage(*p); });
    QObject::connect(menu.rendreImage, &QAction::triggered, &panneau,
                     [&panneau, p] { ouvrirDialogueRendu(panneau, *p); });
}
