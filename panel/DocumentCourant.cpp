/*
 * Tracks the panel's open document: it keeps the window titles in step with whether the engine's
 * fractals count as modified, asks before changes are lost, handles quitting while a render runs,
 * and keeps the recent-files list in the settings. DocumentCourant is a child QObject of the
 * panel, found again through du(). The edit history's signals drive rafraichirTitres, which sets
 * both titles and emits changement. confirmerSortie deals with a running render first, then asks
 * the save question, and only after that stops the render. The recent list lives under one
 * settings key, newest first, cut to RECENTS_MAX.
 */
#include "panel/DocumentCourant.h"

// Sections: titles and changes, the question before losing changes,
// quitting, the recent files.

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QTimer>
#include <QUndoGroup>
#include <QUndoStack>

#include "engine/TraceurIFS.h"
#include "model/Rapport.h"
#include "panel/ContextePanneau.h"
#include "panel/DialogueRendu.h"
#include "panel/HistoriqueEdition.h"
#include "panel/MenuPrincipal.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Reglages.h"

namespace {

// The settings key holding the recent paths as a string list.
const QString CLE_RECENTS = QStringLiteral("fichiersRecents");

}  // namespace

DocumentCourant* documentCourant() { return DocumentCourant::du(frmQuilvane); }

DocumentCourant* DocumentCourant::du(const QObject* panneau) {
    // Only direct children are searched, so an instance deeper in the panel's tree is not found; a
    // null panel gives null.
    return panneau != nullptr ? panneau->findChild<DocumentCourant*>(QString(), Qt::FindDirectChildrenOnly)
                              : nullptr;
}

DocumentCourant::DocumentCourant(TfrmQuilvane& panneau, MenuPrincipal& menu,
                                 HistoriqueEdition& historique)
    : QObject(&panneau), programme_(panneau.contexte()) {
    setObjectName(QStringLiteral("documentCourant"));
    // Every edit step refreshes the titles; document.commencer() runs first only when the step
    // reports that it starts.
    connect(&historique, &HistoriqueEdition::etapeFaite, this, [this](bool commence) {
        if (commence) document.commencer();
        rafraichirTitres();
    });
    // Undo and redo, on any entry: the "*" follows what a save would write.
    QUndoGroup* groupe = &historique.groupe();
    connect(groupe, &QUndoGroup::indexChanged, this, &DocumentCourant::rafraichirTitres);
    connect(groupe, &QUndoGroup::activeStackChanged, this, &DocumentCourant::rafraichirTitres);
    // The library's stack gets its own connection as well.
    connect(&historique.pileBibliotheque(), &QUndoStack::indexChanged, this, &DocumentCourant::rafraichirTitres);

    QMenu* recents = menu.menuRecents;
    connect(recents, &QMenu::aboutToShow, this, [this, recents] { remplirRecents(recents); });
    remplirRecents(recents);  // the shortcuts and tests see it filled
}

// --- titles and changes ------------------------------------------------------------

void DocumentCourant::commencer() {
    document.commencer();
    rafraichirTitres();
}

bool DocumentCourant::modifie() const {
    const TraceurIFS* t = programme_.moteur();
    // With no engine there is nothing to compare, so the document counts as unmodified.
    return t != nullptr && document.modifie(t->fractales);
}

void DocumentCourant::rafraichirTitres() {
    QString titre = QStringLiteral("Quilvane");
    // With no document the title is just "Quilvane"; a document shown as "flocon" with changes
    // gives "flocon* — Quilvane".
    if (document.existe())
        titre = QString::fromStdString(document.nomAffiche()) +
                (modifie() ? QStringLiteral("*") : QString()) + QStringLiteral(" — Quilvane");
    auto* panneau = qobject_cast<QWidget*>(parent());
    // The panel and the drawing window get the same text, set only when it differs.
    if (panneau != nullptr && panneau->windowTitle() != titre) panneau->setWindowTitle(titre);
    QWidget* fenetre = programme_.fenetre();
    if (fenetre != nullptr && fenetre->windowTitle() != titre) fenetre->setWindowTitle(titre);
    emit changement();
}

// --- the question before losing changes ----------------------------------------------

bool DocumentCourant::confirmerAbandon() {
    if (!modifie()) return true;
    const std::string nom = document.nomAffiche();
    // Three outcomes: "don't save" lets the loss happen, Ok goes on to save, and anything else
    // refuses.
    switch (signaler("Enregistrer les modifications de « " + nom + " » ?", "Quilvane",
                     BoutonsMessage::EnregistrerOuNon)) {
    case ReponseMessage::NePasEnregistrer: return true;
    case ReponseMessage::Ok: break;
    default: return false;
    }
    // With no save callback set, or a save that fails, the loss is refused.
    return enregistrer && enregistrer();
}

// --- quitting ---------------------------------------------------------------------------

bool DocumentCourant::confirmerSortie(bool parLePanneau) {
    // Once the exit has been confirmed, later close requests pass without asking again.
    if (sortieConfirmee) return true;
    auto* panneau = qobject_cast<QWidget*>(parent());
    DialogueRendu* rendu = panneau != nullptr ? panneau->findChild<DialogueRendu*>() : nullptr;
    bool abandonner = false;
    if (rendu != nullptr && rendu->enCours()) {
        const QString texte = QStringLiteral("Un rendu est en cours (%1, %2 %).")
                                  .arg(QFileInfo(rendu->fichierEnCours()).fileName())
                                  .arg(rendu->pourcentEnCours());
        switch (signaler(texte.toStdString(), "Quilvane", BoutonsMessage::AttendreAbandonner)) {
        // Ok means wait: this close is refused now, and the drawing window is closed later if the
        // render ends written.
        case ReponseMessage::Ok: quitterApresRendu(*rendu); return false;
        case ReponseMessage::Abandonner: abandonner = true; break;
        default: return false;
        }
    } else if (parLePanneau && !document.existe()) {
        // A session that made no document keeps the panel's own question.
        if (signaler("Quitter ? ", "Quilvane", BoutonsMessage::OkAnnuler) != ReponseMessage::Ok) return false;
    }
    if (!confirmerAbandon()) return false;
    // Only now: "Annuler" at the save question leaves the render running.
    if (abandonner) rendu->arreter();
    return true;
}

void DocumentCourant::quitterApresRendu(DialogueRendu& rendu) {
    rendu.show();
    rendu.raise();
    // A second wait request while one is pending only shows the dialog again, so one connection
    // serves.
    if (attenteRendu_) return;
    attenteRendu_ = connect(&rendu, &DialogueRendu::termine, this, [this](bool ecrit, const QString&) {
        disconnect(attenteRendu_);
        attenteRendu_ = {};
        // Failed or cancelled: the program stays, the dialog says why.
        if (!ecrit) return;
        // Out of the render's ending, then as the drawing window's close box.
        QTimer::singleShot(0, this, [this] {
            if (QWidget* f = programme_.fenetre()) f->close();
        });
    });
}

// --- the recent files ------------------------------------------------------------------

QStringList DocumentCourant::recents() {
    QStringList r = reglages().value(CLE_RECENTS).toStringList();
    // Empty entries are dropped, and the list is cut to RECENTS_MAX even if the settings hold
    // more.
    r.removeAll(QString());
    return r.mid(0, RECENTS_MAX);
}

void DocumentCourant::retenirRecent(const QString& chemin) {
    // Paths are stored absolute, so one file reached by different relative paths stays a single
    // entry; reopening b in [a, b, c] gives [b, a, c].
    const QString absolu = QFileInfo(chemin).absoluteFilePath();
    QStringList r = recents();
    r.removeAll(absolu);
    r.prepend(absolu);
    reglages().setValue(CLE_RECENTS, r.mid(0, RECENTS_MAX));
}

void DocumentCourant::oublierRecents(bool seulementIntrouvables) {
    QStringList r;
    // With seulementIntrouvables false an empty list is stored; with true, only the paths that
    // still name a file are kept.
    if (seulementIntrouvables)
        for (const QString& f : recents())
            if (QFileInfo(f).isFile()) r << f;
    reglages().setValue(CLE_RECENTS, r);
}

void DocumentCourant::remplirRecents(QMenu* menu) {
    menu->clear();
    const QStringList r = recents();
    int introuvables = 0;
    for (int i = 0; i < r.size(); ++i) {
        const QFileInfo info(r[i]);
        // "&1 name.ifs": the digit as accelerator, the folder in the tooltip.
        QString texte = info.fileName();
        // Doubling '&' keeps an ampersand in a file name from becoming an accelerator.
        texte.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(texte));
        a->setToolTip(r[i]);
        a->setStatusTip(r[i]);
        a->setData(r[i]);
        // A missing file stays listed but disabled, and it is counted so that "Retirer les
        // fichiers introuvables" is enabled only when at least one exists.
        if (!info.isFile()) {
            a->setEnabled(false);
            a->setText(a->text() + QStringLiteral(" (introuvable)"));
            ++introuvables;
        }
        connect(a, &QAction::triggered, this, [this, chemin = r[i]] { emit ouvrirRecent(chemin); });
    }
    if (r.isEmpty()) menu->addAction(QStringLiteral("(aucun)"))->setEnabled(false);
    menu->addSeparator();
    QAction* retirer = menu->addAction(QStringLiteral("Retirer les fichiers introuvables"));
    retirer->setEnabled(introuvables > 0);
    // The settings change at once, and the menu shows it when aboutToShow fills it again.
    connect(retirer, &QAction::triggered, this, [] { oublierRecents(true); });
    QAction* vider = menu->addAction(QStringLiteral("Vider la liste"));
    vider->setEnabled(!r.isEmpty());
    connect(vider, &QAction::triggered, this, [] { oublierRecents(false); });
}
