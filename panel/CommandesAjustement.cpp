/*
 * Lets the user pick a picture and the fit's options, loads the picture's shape and shows it under
 * the drawing. The fitter then runs on a worker thread while a modal progress window keeps the
 * interface alive. The result becomes a new entry through the edit history, so it can be undone.
 * The last shape and its path stay in a function-local static, and the options stay in a static in
 * ajusterImage. "Ajuster de nouveau" reads that shape, so it needs one successful load first.
 * After each wait, the engine is fetched again before use.
 */
#include "panel/Commandes.h"

// "Fichier > Ajuster à une image…": a picture's shape shown under the
// drawing, and a new entry whose attractor covers it, fitted on the core's
// threads while a progress window offers "Annuler" (the best fit so far is
// kept). "Ajuster de nouveau" refines the current entry against the same
// shape; "Masquer l'image de fond" dismisses the shape.

#include <atomic>
#include <memory>
#include <thread>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTimer>

#include "ajustement/Ajustement.h"
#include "document/NomsFractales.h"
#include "engine/TraceurIFS.h"
#include "model/Rapport.h"
#include "panel/CommandesFichier.h"
#include "panel/ContextePanneau.h"
#include "panel/EtapesEdition.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"
#include "platform/ImageSilhouette.h"

namespace {

const char* const TITRE = "Ajuster à une image";

// The shape fitted last, for "Ajuster de nouveau" and the underlay.
struct EtatAjustement {
    // A shared pointer to a const shape: the underlay and a running fit share it, and hiding the
    // underlay leaves it here for a new fit.
    std::shared_ptr<const Silhouette> forme;
    QString chemin;
};

EtatAjustement& etat() {
    static EtatAjustement e;
    return e;
}

// "ajustement 1", "ajustement 2"…: the first name no entry has.
std::string nomLibre(const FractalesCollection& f) {
    // Counts up from 1 until refusNom gives an empty refusal, meaning the name is accepted.
    for (int i = 1;; ++i) {
        const std::string nom = "ajustement " + std::to_string(i);
        if (refusNom(f, -1, nom).empty()) return nom;
    }
}

// Kept in a static between calls, so the dialog reopens with the last answers.
struct Choix {
    int transfos = 0;  // 0: the fitter's
    bool inverser = false;
    int secondes = 4;
};

// The fit's options, asked once the picture is chosen; false when cancelled.
bool demanderChoix(QWidget* parent, const QString& image, Choix& choix) {
    QDialog d(parent);
    d.setWindowTitle(QString::fromUtf8(TITRE));
    auto* forme = new QFormLayout(&d);
    auto* transfos = new QSpinBox(&d);
    transfos->setObjectName(QStringLiteral("transfosAjustement"));
    // The lowest value stands for "let the fitter choose".
    transfos->setRange(TRANSFOS_MIN_AJUSTEMENT - 1, TRANSFOS_MAX_AJUSTEMENT);
    transfos->setSpecialValueText(QStringLiteral("automatique (%1 à %2)").arg(TRANSFOS_CHOIX_MIN).arg(TRANSFOS_CHOIX_MAX));
    // 0 (the fitter's choice) is shown as the minimum, which is the special value.
    transfos->setValue(choix.transfos == 0 ? transfos->minimum() : choix.transfos);
    auto* inverser = new QCheckBox(QStringLiteral("&Inverser (le fond devient la forme)"), &d);
    inverser->setChecked(choix.inverser);
    auto* duree = new QSpinBox(&d);
    duree->setRange(1, 600);
    duree->setSuffix(QStringLiteral(" s"));
    duree->setValue(choix.secondes);
    forme->addRow(QStringLiteral("Image :"), new QLabel(QFileInfo(image).fileName(), &d));
    forme->addRow(QStringLiteral("&Transformations :"), transfos);
    forme->addRow(QString(), inverser);
    forme->addRow(QStringLiteral("&Durée au plus :"), duree);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ajuster"));
    forme->addRow(boutons);
    QObject::connect(boutons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(boutons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // The widgets belong to d, so their values are read here, before d is destroyed on return.
    if (d.exec() != QDialog::Accepted) return false;
    choix.transfos = transfos->value() < TRANSFOS_MIN_AJUSTEMENT ? 0 : transfos->value();
    choix.inverser = inverser->isChecked();
    choix.secondes = duree->value();
    return true;
}

// Runs travail on its own thread (which uses the core's team) while a
// modal progress window shows how far it went; "Annuler" stops it, the
// best so far kept. Returns what travail returned.
ResultatAjustement enArrierePlan(QWidget* parent, const QString& texte,
                                 const std::function<ResultatAjustement(const std::atomic<bool>&, std::atomic<double>&)>& travail) {
    // Shared by the worker and the timer below: the worker writes the progress (0 to 1) and reads
    // the cancel flag, and the timer does the reverse.
    std::atomic<bool> annuler{false}, fini{false};
    std::atomic<double> avancement{0};
    ResultatAjustement r;
    // Captures locals by reference, which holds because the join below runs before this function
    // returns.
    std::thread fil([&] {
        try {
            r = travail(annuler, avancement);
        } catch (...) {
            r = {};
        }
        // Set last, after r is written, so the timer quits the loop only once the work has
        // returned.
        fini.store(true);
    });
    QProgressDialog progression(texte, QStringLiteral("Annuler"), 0, 1000, parent);
    progression.setWindowTitle(QString::fromUtf8(TITRE));
    progression.setWindowModality(Qt::ApplicationModal);
    progression.setMinimumDuration(0);
    progression.setAutoClose(false);
    // With no auto close or reset, the window stays up when the bar reaches 1000 and closes only
    // after the work has ended.
    progression.setAutoReset(false);
    progression.setValue(0);
    // The loop quits only when the work is done, not on "Annuler": cancelling sets the flag and
    // waits for the best fit so far.
    QEventLoop boucle;
    QTimer minuterie;
    QObject::connect(&progression, &QProgressDialog::canceled, [&] {
        annuler.store(true);
        progression.setLabelText(QStringLiteral("Arrêt : le meilleur ajustement trouvé est gardé…"));
    });
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
        // Progress 0 to 1 is scaled to the bar's 0 to 1000, so 0.25 shows as 250.
        progression.setValue(static_cast<int>(avancement.load() * 1000));
        if (fini.load()) boucle.quit();
    });
    // Polls every 50 ms; that is also the longest delay between the work ending and the loop
    // quitting.
    minuterie.start(50);
    boucle.exec();
    fil.join();
    progression.close();
    return r;
}

QString mesures(const ResultatAjustement& r) {
    return QStringLiteral("IoU %1, Chamfer %2, %3 transformations")
        .arg(QString::number(r.mesure.iou, 'f', 3), QString::number(r.mesure.chamfer, 'f', 4))
        .arg(r.transfos.size());
}

void ajusterImage(TfrmQuilvane& panneau, ContextePanneau& programme, HistoriqueEdition* historique) {
    TraceurIFS* t = programme.moteur();
    if (t == nullptr) return;
    const QStringList choixFichier = choisirFichiers(ModeDialogue::OuvrirImage, QStringLiteral("Ajuster à une image"));
    if (choixFichier.isEmpty()) return;
    const QString chemin = choixFichier.front();
    // Static, so the choices carry over to the next fit in the same run.
    static Choix choix;
    if (!demanderChoix(&panneau, chemin, choix)) return;

    auto forme = std::make_shared<Silhouette>();
    QString erreur;
    if (!chargerSilhouette(chemin, choix.inverser, *forme, erreur)) {
        signaler(QStringLiteral("Impossible d'ajuster une fractale : %1.").arg(erreur).toStdString(), TITRE);
        return;
    }
    // Recorded before the fit, so the shape stays available to "Ajuster de nouveau" whatever the
    // fit gives.
    etat() = {forme, chemin};
    programme.definirSousCouche(forme);

    OptionsAjustement o;
    o.transfos = choix.transfos;
    o.secondes = choix.secondes;
    // hardware_concurrency may report 0; the max keeps at least one thread.
    o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const ResultatAjustement r = enArrierePlan(
        &panneau, QStringLiteral("Ajustement à « %1 »…").arg(QFileInfo(chemin).fileName()),
        [&](const std::atomic<bool>& annuler, std::atomic<double>& avancement) {
            // The atomics live in enArrierePlan's frame until its join, so the fitter may keep
            // these pointers for the whole fit.
            o.annuler = &annuler;
            o.avancement = &avancement;
            return ajuster(*forme, o);
        });
    if (r.transfos.empty()) return;
    // Fetched again because events ran during the wait, and the drawing window may have gone.
    t = programme.moteur();
    if (t == nullptr) return;
    const FractalesCollection& f = t->fractales;
    // The new entry gets the picture's frame as its window, and is added as a history step so that
    // undo removes it.
    historique->creer(new EtapeCreation(r.transfos, nomLibre(f), forme->cadreImage(), f.identifiantCourant()));
    programme.montrerNote(QStringLiteral("Ajustée à « %1 » : %2").arg(QFileInfo(chemin).fileName(), mesures(r)));
}

void ajusterDeNouveau(TfrmQuilvane& panneau, ContextePanneau& programme, HistoriqueEdition* historique) {
    TraceurIFS* t = programme.moteur();
    if (t == nullptr) return;
    const std::shared_ptr<const Silhouette> forme = etat().forme;
    if (!forme) {
        signaler("Aucune image à laquelle ajuster : choisissez-en une d'abord (Fichier > Ajuster à une image…).", TITRE);
        return;
    }
    const FractalesCollection& f = t->fractales;
    // Fitting reads planar maps only, so entries of space are turned away before any wait.
    if (f.courante().est3D()) {
        signaler("Une fractale de l'espace ne s'ajuste pas à une image plane.", TITRE);
        return;
    }
    // The id and maps are taken before the wait; afterwards the result is applied only if the same
    // entry is still current.
    const std::uint64_t id = f.identifiantCourant();
    const std::vector<Transfo> avant = f.courante().transfos;
    programme.definirSousCouche(forme);
    OptionsAjustement o;
    o.secondes = 4;
    o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const ResultatAjustement r = enArrierePlan(
        &panneau, QStringLiteral("Nouvel ajustement à « %1 »…").arg(QFileInfo(etat().chemin).fileName()),
        [&](const std::atomic<bool>& annuler, std::atomic<double>& avancement) {
            o.annuler = &annuler;
            o.avancement = &avancement;
            return reajuster(*forme, avant, o);
        });
    t = programme.moteur();
    if (t == nullptr || r.transfos.empty() || t->fractales.identifiantCourant() != id) return;
    // An identical result, bit for bit, pushes no step, so undo does not stop on a change that did
    // nothing; the note still shows the measures.
    if (!memesBits(r.transfos, avant))
        historique->pousser(new EtapeIFS(id, avant, r.transfos, QStringLiteral("le nouvel ajustement")));
    programme.montrerNote(QStringLiteral("Nouvel ajustement : %1").arg(mesures(r)));
}

}  // namespace

void connecterCommandesAjustement(TfrmQuilvane& panneau, MenuPrincipal& menu, ContextePanneau& programme) {
    // The history object is the connection context, so these slots are disconnected when it is
    // destroyed.
    auto* historique = panneau.findChild<HistoriqueEdition*>();
    TfrmQuilvane* p = &panneau;
    ContextePanneau* prog = &programme;
    QObject::connect(menu.ajusterImage, &QAction::triggered, historique,
                     [p, prog, historique] { ajusterImage(*p, *prog, historique); });
    QObject::connect(menu.ajusterDeNouveau, &QAction::triggered, historique,
                     [p, prog, historique] { ajusterDeNouveau(*p, *prog, historique); });
    // Only the underlay is hidden: the saved shape stays for "Ajuster de nouveau".
    QObject::connect(menu.masquerSousCouche, &QAction::triggered, historique,
                     [prog] { prog->definirSousCouche(nullptr); });
}
