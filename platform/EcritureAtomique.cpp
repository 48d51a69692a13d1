#include "platform/EcritureAtomique.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Why a file cannot be created at chemin, from what is there; empty when
// nothing explains it beforehand.
QString raisonAvantOuverture(const QString& chemin) {
    const QFileInfo info(chemin);
    if (info.isSymLink()) {
        // The write goes to the link's target.
        const QFileInfo cible(info.symLinkTarget());
        if (!cible.absoluteDir().exists())
            return QStringLiteral("c'est un lien vers « %1 » : dossier introuvable : « %2 »")
                .arg(cible.absoluteFilePath(), cible.absolutePath());
        if (cible.isDir()) return QStringLiteral("c'est un lien vers un dossier");
        return {};
    }
    if (!info.absoluteDir().exists())
        return QStringLiteral("dossier introuvable : « %1 »").arg(info.absolutePath());
    if (info.isDir()) return QStringLiteral("c'est un dossier");
    if (info.exists() && !info.isFile()) return QStringLiteral("ce n'est pas un fichier ordinaire");
    return {};
}

}  // namespace

EcritureAtomique::EcritureAtomique(const QString& chemin) : chemin_(chemin), fichier_(chemin) {}

EcritureAtomique::~EcritureAtomique() { annuler(); }

bool EcritureAtomique::echouer(const QString& raison) {
    if (erreur_.isEmpty()) erreur_ = raison;
    annuler();
    return false;
}

bool EcritureAtomique::ouvrir() {
    const QString raison = raisonAvantOuverture(chemin_);
    if (!raison.isEmpty()) return echouer(raison);
    if (!fichier_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return echouer(QStringLiteral("dossier en lecture seule ou droits insuffisants"));
    ouvert_ = true;
    return true;
}

bool EcritureAtomique::ecrire(QByteArrayView octets) {
    if (!ouvert_) return false;
    qint64 fait = 0;
    // A write may take less than asked (a signal, a pipe-like file system);
    // only a count of zero or an error means the disk refuses.
    while (fait < octets.size()) {
        const qint64 n = fichier_.write(octets.data() + fait, octets.size() - fait);
        if (n <= 0) return echouer(QStringLiteral("écriture impossible (disque plein ?)"));
        fait += n;
    }
    return true;
}

bool EcritureAtomique::valider() {
    if (!ouvert_) return false;
    ouvert_ = false;
    if (!fichier_.commit())
        return echouer(QStringLiteral("écriture impossible (disque plein ?)"));
    return true;
}

void EcritureAtomique::annuler() {
    ouvert_ = false;
    if (!fichier_.isOpen()) return;
    // A cancelled commit removes the temporary file now, not at destruction.
    fichier_.cancelWriting();
    fichier_.commit();
}

bool ecrireFichierAtomique(const QString& chemin, QByteArrayView octets, QString& erreur) {
    EcritureAtomique e(chemin);
    const bool fait = e.ouvrir() && e.ecrire(octets) && e.valider();
    if (!fait) erreur = e.erreur();
    return fait;
}
