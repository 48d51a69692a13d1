#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "model/Equipe.h"

// Every member runs once, knowing the team's size; member 0 is the caller's
// thread and the others are threads of their own.
TEST(Equipe, ChaqueMembreUneFoisLAppelantEnPremier) {
    for (int n : {-3, 0, 1, 2, 5}) {
        const int attendus = n < 1 ? 1 : n;
        std::vector<int> fois(static_cast<std::size_t>(attendus), 0);
        std::set<std::thread::id> fils;
        std::mutex m;
        std::thread::id fil0;
        enEquipe(n, [&](int membre, int membres) {
            std::lock_guard<std::mutex> l(m);
            EXPECT_EQ(membres, attendus);
            ++fois[static_cast<std::size_t>(membre)];
            fils.insert(std::this_thread::get_id());
            if (membre == 0) fil0 = std::this_thread::get_id();
        });
        EXPECT_EQ(fois, std::vector<int>(static_cast<std::size_t>(attendus), 1)) << n;
        EXPECT_EQ(fils.size(), static_cast<std::size_t>(attendus)) << n;
        EXPECT_EQ(fil0, std::this_thread::get_id()) << n;
    }
}

// A member's exception comes back to the caller once all members are done,
// whichever member threw, the caller's own included.
TEST(Equipe, LExceptionRevientApresTousLesMembres) {
    for (int lanceur : {0, 2}) {
        std::atomic<int> finis{0};
        EXPECT_THROW(enEquipe(4,
                              [&](int membre, int) {
                                  if (membre == lanceur) throw std::runtime_error("panne");
                                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                  ++finis;
                              }),
                     std::runtime_error);
        EXPECT_EQ(finis.load(), 3) << lanceur;
    }
}
