/*
 * Routes termination signals into the Qt event loop through a pipe to itself. The handler writes
 * the signal number as one byte, and a socket notifier on the read end drains the pipe and calls
 * the stored receiver on the main thread. terminerParSignal restores the default action and raises
 * the signal again.
 */
#include "platform/SignauxArret.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

int tube[2] = {-1, -1};
std::function<void(int)> recepteur;

void gestionnaire(int signal) {
    // errno is saved and restored, so the interrupted code sees its own value.
    const int avant = errno;
    const auto octet = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal to handle: this one may go.
    [[maybe_unused]] const ssize_t n = ::write(tube[1], &octet, 1);
    errno = avant;
}

}  // namespace

void recevoirSignaux(std::initializer_list<int> signaux, std::function<void(int)> surSignal) {
    recepteur = std::move(surSignal);
    if (tube[0] < 0) {
        // Non-blocking, so a full pipe makes the handler's write fail instead of hanging, and the
        // read loop ends when the pipe is empty. If pipe2 fails, no handler is installed.
        if (pipe2(tube, O_CLOEXEC | O_NONBLOCK) != 0) return;
        auto* lecteur = new QSocketNotifier(tube[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(lecteur, &QSocketNotifier::activated, lecteur, [] {
            unsigned char octet = 0;
            while (::read(tube[0], &octet, 1) == 1)
                if (recepteur) recepteur(octet);
        });
    }
    struct sigaction action {};
    action.sa_handler = gestionnaire;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : signaux) sigaction(s, &action, nullptr);
}

void terminerParSignal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t masque;
    sigemptyset(&masque);
    sigaddset(&masque, signal);
    // The signal is unblocked so that raise acts at once, even from inside a handler.
    sigprocmask(SIG_UNBLOCK, &masque, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);  // a signal whose default is to go on
}
