#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// The one way Quilvane writes a file: into a temporary file beside the
// target, renamed over it only once every byte is known to be written. A
// write either completes or fails with a French reason (no final period)
// and leaves the file that was there as it was, with no temporary file left.
//
// Any file name Linux allows, those that are not UTF-8 included
// (platform/CheminsNatifs.h).
//
// Unbuffered on purpose: with Qt 6.4 a buffered QSaveFile cut short by a
// full disk or a file-size limit loses the short count in its flush and
// commits the truncated file; unbuffered, every write's count is checked.
class EcritureAtomique {
public:
    explicit EcritureAtomique(const QString& chemin);
    // Cancels an unfinished write: the target is untouched.
    ~EcritureAtomique();
    EcritureAtomique(const EcritureAtomique&) = delete;
    EcritureAtomique& operator=(const EcritureAtomique&) = delete;

    // Opens the temporary file; false with the reason in erreur().
    bool ouvrir();
    // Writes one chunk whole; false (and every later call false) once a
    // write fell short.
    bool ecrire(QByteArrayView octets);
    // Moves where the next chunk goes (a container that fills in its index
    // once the rest is written); false once anything failed.
    bool placer(qint64 position);
    // Renames the temporary file over the target; false with the reason
    // when anything failed, the target then as it was.
    bool valider();
    // Drops what was written; the target is untouched.
    void annuler();

    const QString& erreur() const { return erreur_; }

private:
    bool echouer(const QString& raison);

    bool ouvrirNonUtf8();

    // Why a write fell short: a file-size limit, or else the disk.
    QString raisonEchec(int erreurSysteme) const;

    QString chemin_;
    QSaveFile fichier_;
    qint64 ecrits_ = 0;
    QString erreur_;
    bool ouvert_ = false;
    // A name Qt cannot write (not UTF-8): the file is written under a name
    // of its own in the same folder, then renamed there to the real bytes.
    int dossier_ = -1;
    QByteArray intermediaire_, nomFinal_;
};

// A file-size limit (ulimit -f) kills a process that writes past it with
// SIGXFSZ unless the signal is ignored; ignored, the write fails with EFBIG
// and the writer says why. Done by main for the whole program and by every
// writer before it opens; idempotent.
void ignorerLimiteTaille();

// The whole of octets into chemin, or nothing: false with the reason.
bool ecrireFichierAtomique(const QString& chemin, QByteArrayView octets, QString& erreur);
