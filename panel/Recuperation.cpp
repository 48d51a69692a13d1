#include "panel/Recuperation.h"

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "engine/TraceurIFS.h"
#include "fichiers/ChargementIFS.h"
#include "fichiers/EcrivainIFS.h"
#include "fichiers/LecteurIFS.h"
#include "model/Rapport.h"
#include "panel/DialogueRendu.h"
#include "panel/DocumentCourant.h"
#include "panel/EtapesEdition.h"
#include "panel/TfrmQuilvane.h"
#include "platform/CheminsNatifs.h"
#include "platform/EcritureAtomique.h"
#include "platform/ImagePng.h"
#include "platform/SignauxArret.h"

namespace {

// The recovery file's first line names the document's file, percent-encoded
// (nothing after it: a document never saved); the library text follows.
const std::string ENTETE = ";quilvane-recuperation ";

struct Recuperation {
    std::string chemin;  // the document's file, or empty
    std::string texte;   // its entries as a save would write them
};

bool lireRecuperation(const std::string& octets, Recuperation& r) {
    if (octets.compare(0, ENTETE.size(), ENTETE) != 0) return false;
    const std::size_t fin = octets.find('\n');
    if (fin == std::string::npos) return false;
    r.chemin = QByteArray::fromPercentEncoding(QByteArray::fromStdString(octets.substr(ENTETE.size(), fin - ENTETE.size())))
                   .toStdString();
    r.texte = octets.substr(fin + 1);
    return true;
}

std::string nomDuDocument(const std::string& chemin) {
    if (chemin.empty()) return "sans titre";
    return cheminAffiche(QFileInfo(QString::fromStdString(chemin)).fileName()).toStdString();
}

// The recovered entries into the library, as the document's: its file kept,
// the changes unsaved (nothing of it is on disk as it stands).
bool restaurer(const Recuperation& r) {
    TraceurIFS* t = traceurEdition();
    DocumentCourant* d = documentCourant();
    if (t == nullptr || d == nullptr) return false;
    const std::string nom = nomDuDocument(r.chemin);
    const LectureIFS l = lireIFS(r.texte, nom);
    // What loading says (entries replacing built-ins) is routine here.
    const BilanChargement b = chargerEntrees(t->fractales, l.entrees, nom, r.chemin);
    if (b.premiere < 0) {
        signaler("Rien n'a pu être récupéré de « " + nom + " » : le fichier de récupération ne contient aucune "
                 "fractale lisible.",
                 "Récupération");
        return false;
    }
    if (!r.chemin.empty()) {
        // The file as it is on disk now: the next save does not take it for
        // another program's change.
        std::string surDisque;
        QString raison;
        if (!lireFichierOrdinaire(QString::fromStdString(r.chemin), surDisque, raison)) surDisque.clear();
        // Its text, the file's comments and unloaded entries with it, is the
        // recovered one; the changes stay unsaved.
        d->document.ouvert(t->fractales, r.chemin, l, b.parEntree, surDisque);
        d->document.nonEnregistre();
    } else {
        d->document.commencer();
    }
    if (frmQuilvane != nullptr)
        frmQuilvane->allerAFractale(*t, b.premiere);
    else
        t->choisirFractale(b.premiere);
    d->rafraichirTitres();
    return true;
}

}  // namespace

QString dossierRecuperation() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recuperation");
}

QString ecrireRecuperation(QString* erreur) {
    DocumentCourant* d = documentCourant();
    TraceurIFS* t = traceurEdition();
    if (d == nullptr || t == nullptr || !d->modifie()) return {};
    const FractalesCollection& c = t->fractales;
    // What a save would write: the file's comments and the entries it did
    // not load kept.
    const EcritureIFS ecriture = d->document.ecrire(c);
    if (ecriture.indices.empty()) return {};
    const std::string texte = ENTETE + QByteArray::fromStdString(d->document.chemin()).toPercentEncoding("/").toStdString() +
                              "\n" + ecriture.texte;
    const QString dossier = dossierRecuperation();
    QDir().mkpath(dossier);
    // Named by the time it was written (newest last in name order), the
    // process and a count, so that two sessions ended at once keep both.
    const QString base = QStringLiteral("%1/%2-%3")
                             .arg(dossier, QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")))
                             .arg(::getpid());
    QString chemin;
    for (int n = 1; chemin.isEmpty() || QFileInfo::exists(chemin); ++n)
        chemin = QStringLiteral("%1-%2.ifs").arg(base).arg(n, 3, 10, QLatin1Char('0'));
    QString raison;
    if (!ecrireFichierAtomique(chemin, QByteArrayView(texte.data(), static_cast<qsizetype>(texte.size())), raison)) {
        if (erreur != nullptr) *erreur = QStringLiteral("« %1 » : %2").arg(chemin, raison);
        return {};
    }
    return chemin;
}

void proposerRecuperations() {
    const QFileInfoList fichiers =
        QDir(dossierRecuperation()).entryInfoList({QStringLiteral("*.ifs")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QFileInfo& f : fichiers) {
        std::string octets;
        QString raison;
        Recuperation r;
        if (!lireFichierOrdinaire(f.filePath(), octets, raison) || !lireRecuperation(octets, r)) continue;
        const std::string question =
            "Récupérer les modifications non enregistrées de « " + nomDuDocument(r.chemin) + " » ?";
        switch (signaler(question, "Récupération", BoutonsMessage::RecupererIgnorer)) {
        case ReponseMessage::Ok:
            if (!restaurer(r)) break;  // kept for another try
            QFile::remove(f.filePath());
            return;
        case ReponseMessage::Ignorer: QFile::remove(f.filePath()); break;
        default: return;
        }
    }
}

void surveillerSignauxArret(std::function<void(int)> fin) {
    recevoirSignaux({SIGTERM, SIGHUP}, [fin](int signal) {
        QString erreur;
        const QString chemin = ecrireRecuperation(&erreur);
        if (!erreur.isEmpty())
            std::cerr << "quilvane : les modifications non enregistrées n'ont pas pu être gardées : "
                      << erreur.toStdString() << '\n';
        else if (!chemin.isEmpty())
            std::cerr << "quilvane : modifications non enregistrées gardées dans « " << chemin.toStdString()
                      << " » ; elles seront proposées au prochain démarrage.\n";
        if (frmQuilvane != nullptr)
            if (auto* rendu = frmQuilvane->findChild<DialogueRendu*>()) rendu->arreter();
        if (fin)
            fin(signal);
        else
            terminerParSignal(signal);
    });
}
