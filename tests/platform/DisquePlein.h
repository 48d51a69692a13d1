#pragma once

// Writes that fail part-way, for the tests of every writer: a file-size
// limit (setrlimit, as root too) and a full disk (a 64 kB tmpfs, mounted in
// a mount namespace of the test's own, which needs the right to unshare one).

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QString>

// Files written past octets bytes fail while it lives. SIGXFSZ keeps its
// default action: the writers must survive it themselves.
class LimiteTaille {
public:
    explicit LimiteTaille(rlim_t octets) {
        getrlimit(RLIMIT_FSIZE, &avant_);
        rlimit limite = avant_;
        limite.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteTaille() {
        setrlimit(RLIMIT_FSIZE, &avant_);
    }
    LimiteTaille(const LimiteTaille&) = delete;
    LimiteTaille& operator=(const LimiteTaille&) = delete;

private:
    rlimit avant_{};
};

// A 256 kB file system mounted at dossier (empty); remplir(libre) then
// fills it with reserve.bin but for about libre bytes: a write past what is
// left fails with ENOSPC. monte() is false where mounting is not allowed
// (the test then skips).
class DisquePlein {
public:
    explicit DisquePlein(const QString& dossier) : dossier_(dossier) {
        if (unshare(CLONE_NEWNS) != 0) return;
        // Nothing mounted here reaches the rest of the machine.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
        monte_ = mount("tmpfs", QFile::encodeName(dossier).constData(), "tmpfs", 0, "size=256k") == 0;
    }
    bool monte() const { return monte_; }

    void remplir(qint64 libre) {
        QFile f(dossier_ + QStringLiteral("/reserve.bin"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray bloc(4096, 'x');
        while (f.write(bloc) == bloc.size()) {
        }
        f.resize(std::max<qint64>(0, f.size() - libre));
    }
    ~DisquePlein() {
        if (monte_) umount2(QFile::encodeName(dossier_).constData(), MNT_DETACH);
    }
    DisquePlein(const DisquePlein&) = delete;
    DisquePlein& operator=(const DisquePlein&) = delete;

private:
    QString dossier_;
    bool monte_ = false;
};
