#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/EquipeTrace.h"

namespace {

void unPeu() { std::this_thread::sleep_for(std::chrono::microseconds(300)); }

}  // namespace

// Each task runs once; the caller reports meanwhile with the totals so far.
// The tasks last well beyond one report's period (about 100 ms of sleeps
// on 3 threads, against 40): with 400 of them the work could end before
// the first report was due.
TEST(EquipeTrace, ChaqueTacheUneFoisEtDesRapports) {
    constexpr int TACHES = 1000;
    static_assert(TACHES * 300 / 3 / 1000 >= 2 * EquipeTrace::PAS_RAPPORT_MS);
    std::vector<std::atomic<int>> fois(TACHES);
    int rapports = 0;
    EquipeTrace equipe(3, [&](double fait, int) {
        EXPECT_LE(fait, TACHES);
        ++rapports;
        return true;
    });
    equipe.executer(TACHES, [&](int fil, std::int64_t tache) {
        ++fois[static_cast<std::size_t>(tache)];
        unPeu();
        equipe.polygone(fil, fil + 1);
    });
    for (const auto& f : fois) EXPECT_EQ(f.load(), 1);
    EXPECT_EQ(equipe.fait(), TACHES);
    EXPECT_GE(equipe.profondeur(), 1);
    EXPECT_GT(rapports, 0);
    EXPECT_FALSE(equipe.annulee());
}

// A task that throws, on the caller's thread or another, stops every
// thread and its exception comes out of executer.
TEST(EquipeTrace, UneErreurArreteToutEtRevient) {
    for (bool parLAppelant : {true, false}) {
        constexpr int TACHES = 4000;
        std::atomic<int> faites{0};
        EquipeTrace equipe(3, [](double, int) { return true; });
        EXPECT_THROW(equipe.executer(TACHES,
                                     [&](int fil, std::int64_t tache) {
                                         if ((fil == 0) == parLAppelant && tache > 30)
                                             throw std::runtime_error("panne");
                                         ++faites;
                                         unPeu();
                                         equipe.polygone(fil, 1);
                                     }),
                     std::runtime_error)
            << parLAppelant;
        EXPECT_LT(faites.load(), TACHES) << parLAppelant;
    }
}
