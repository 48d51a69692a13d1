/*
 * Writes a file so that it takes its name only once it is fully written. The order is ouvrir, then
 * any ecrire and placer calls, then valider; annuler, also run by the destructor, discards the
 * work. A name Qt can read is opened directly by fichier_, after raisonAvantOuverture explains the
 * foreseeable refusals. A name with non-UTF-8 bytes instead opens its parent folder as a
 * descriptor, writes a randomly named temporary file through /proc/self/fd, and renames it to the
 * raw final name in valider. Every failure goes through echouer, which keeps the first reason and
 * cancels.
 */
#include "platform/EcritureAtomique.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include "platform/CheminsNatifs.h"

namespace {

// Why a file cannot be created at chemin, from what is there; empty when
// nothing explains it beforehand.
QString raisonAvantOuverture(const QString& chemin) {
    const QFileInfo info(chemin);
    // A link passes when its target is missing but its folder exists.
    if (info.isSymLink()) {
        // The write goes to the link's target.
        const QFileInfo cible(info.symLinkTarget());
        if (!cible.absoluteDir().exists())
            return QStringLiteral("c'est un lien vers « %1 » : dossier introuvable : « %2 »")
                .arg(cible.absoluteFilePath(), cible.absolutePath());
        if (cible.isDir()) return QStringLiteral("c'est un lien vers un dossier");
        if (cible.exists() && !cible.isFile())
            return QStringLiteral("c'est un lien vers « %1 », qui n'est pas un fichier ordinaire")
                .arg(cible.absoluteFilePath());
        return {};
    }
    if (!info.absoluteDir().exists())
        return QStringLiteral("dossier introuvable : « %1 »").arg(info.absolutePath());
    if (info.isDir()) return QStringLiteral("c'est un dossier");
    // Any other existing kind of entry, such as a device or a pipe, is refused.
    if (info.exists() && !info.isFile()) return QStringLiteral("ce n'est pas un fichier ordinaire");
    return {};
}

}  // namespace

// With SIGXFSZ ignored, a write past the process's file size limit fails with EFBIG instead of
// ending the process.
void ignorerLimiteTaille() { std::signal(SIGXFSZ, SIG_IGN); }

QString EcritureAtomique::raisonEchec(int erreurSysteme) const {
    // errno may not survive Qt's error handling: the limit itself decides too.
    rlimit limite{};
    // Reaching the soft limit also counts, e.g. ecrits_ of 1048576 under an rlim_cur of 1048576.
    const bool auDela = getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY &&
                        static_cast<rlim_t>(ecrits_) >= limite.rlim_cur;
    if (erreurSysteme == EFBIG || auDela) return QStringLiteral("fichier trop grand pour la limite du système");
    return QStringLiteral("écriture impossible (disque plein ?)");
}

EcritureAtomique::EcritureAtomique(const QString& chemin)
    : chemin_(chemin), fichier_(cheminNonUtf8(chemin) ? QString() : chemin) {}

EcritureAtomique::~EcritureAtomique() {
    // An unfinished write is discarded before the folder descriptor is closed.
    annuler();
    if (dossier_ >= 0) ::close(dossier_);
}

bool EcritureAtomique::echouer(const QString& raison) {
    // Only the first reason is kept, so a later failure during cleanup cannot hide the cause.
    if (erreur_.isEmpty()) erreur_ = raison;
    annuler();
    return false;
}

bool EcritureAtomique::ouvrirNonUtf8() {
    const QByteArray octets = octetsDuChemin(chemin_);
    const qsizetype barre = octets.lastIndexOf('/');
    const QByteArray dossier = barre < 0 ? QByteArray(".") : barre == 0 ? QByteArray("/") : octets.left(barre);
    // With no slash barre is -1, so mid(0) keeps the whole name.
    nomFinal_ = octets.mid(barre + 1);
    // The descriptor serves only as the base of fstatat, renameat, unlinkat and the /proc path.
    dossier_ = ::open(dossier.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dossier_ < 0)
        return echouer(QStringLiteral("dossier introuvable : « %1 »")
                           .arg(cheminAffiche(QFile::decodeName(dossier))));
    struct stat etat {};
    if (fstatat(dossier_, nomFinal_.constData(), &etat, 0) == 0 && S_ISDIR(etat.st_mode))
        return echouer(QStringLiteral("c'est un dossier"));
    // A random 64-bit hexadecimal suffix makes a clash with a file already in the folder unlikely,
    // and keeps the temporary name plain ASCII.
    intermediaire_ = ".quilvane-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
    // The folder reached through its descriptor: a name Qt can write.
    fichier_.setFileName(QStringLiteral("/proc/self/fd/%1/%2").arg(dossier_).arg(QString::fromLatin1(intermediaire_)));
    if (!fichier_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return echouer(QStringLiteral("dossier en lecture seule ou droits insuffisants"));
    ouvert_ = true;
    return true;
}

bool EcritureAtomique::ouvrir() {
    // Done at every opening, so a size-limit failure reaches raisonEchec as an error.
    ignorerLimiteTaille();
    if (cheminNonUtf8(chemin_)) return ouvrirNonUtf8();
    const QString raison = raisonAvantOuverture(chemin_);
    if (!raison.isEmpty()) return echouer(raison);
    if (!fichier_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return echouer(QStringLiteral("dossier en lecture seule ou droits insuffisants"));
    ouvert_ = true;
    return true;
}

bool EcritureAtomique::ecrire(QByteArrayView octets) {
    // Before ouvrir, after valider or after a failure, a call returns false and leaves erreur_ as
    // it is.
    if (!ouvert_) return false;
    qint64 fait = 0;
    // A write may take less than asked (a signal, a pipe-like file system);
    // only a count of zero or an error means the disk refuses.
    while (fait < octets.size()) {
        // Cleared so that a value left by an earlier call is not taken as the cause.
        errno = 0;
        const qint64 n = fichier_.write(octets.data() + fait, octets.size() - fait);
        if (n <= 0) return echouer(raisonEchec(errno));
        fait += n;
        // ecrits_ counts every byte written so far, for raisonEchec's size-limit test.
        ecrits_ += n;
    }
    return true;
}

bool EcritureAtomique::placer(qint64 position) {
    if (!ouvert_) return false;
    if (!fichier_.seek(position)) return echouer(QStringLiteral("écriture impossible (déplacement refusé)"));
    return true;
}

bool EcritureAtomique::valider() {
    if (!ouvert_) return false;
    // Cleared first, so that whatever the outcome no write and no second valider follows.
    ouvert_ = false;
    if (!fichier_.commit())
        return echouer(QStringLiteral("écriture impossible (disque plein ?)"));
    // Only a non-UTF-8 name has a folder descriptor; the committed temporary file then takes its
    // raw final name, replacing a file already there.
    if (dossier_ >= 0 && renameat(dossier_, intermediaire_.constData(), dossier_, nomFinal_.constData()) != 0) {
        // A failed rename removes the temporary file so no .quilvane-*.tmp stays in the folder.
        unlinkat(dossier_, intermediaire_.constData(), 0);
        return echouer(QStringLiteral("écriture impossible (le fichier n'a pas pu prendre son nom)"));
    }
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
    // A failing step skips the later ones, and the destructor then discards the partial file.
    const bool fait = e.ouvrir() && e.ecrire(octets) && e.valider();
    // erreur is set only on failure.
    if (!fait) erreur = e.erreur();
    return fait;
}
