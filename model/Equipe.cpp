/*
 * Starts up to n - 1 helper threads and holds each of them until the final member count is
 * published. It then runs member 0 on the caller's thread, joins every helper and rethrows the
 * first exception any member threw.
 */
#include "model/Equipe.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void enEquipe(int n, const std::function<void(int, int)>& membre) {
    // An n of 0 or less still runs one member, on the caller's thread.
    const int voulus = n < 1 ? 1 : n;
    // 0 until every thread that could be had is started.
    std::atomic<int> membres{0};
    std::exception_ptr erreur;
    std::mutex verrouErreur;
    auto courir = [&](int i) {
        try {
            membre(i, membres.load(std::memory_order_acquire));
        } catch (...) {
            std::lock_guard<std::mutex> l(verrouErreur);
            // Only the first exception is kept; any later ones are dropped.
            if (!erreur) erreur = std::current_exception();
        }
    };

    std::vector<std::thread> fils;
    fils.reserve(static_cast<std::size_t>(voulus - 1));
    for (int i = 1; i < voulus; ++i) {
        try {
            fils.emplace_back([&membres, &courir, i] {
                // Blocks while membres is still 0, so no helper reads the count before the store
                // below fixes it.
                membres.wait(0, std::memory_order_acquire);
                courir(i);
            });
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the members there are share the work
        }
    }
    membres.store(static_cast<int>(fils.size()) + 1, std::memory_order_release);
    membres.notify_all();

    courir(0);
    for (std::thread& t : fils) t.join();
    if (erreur) std::rethrow_exception(erreur);
}
