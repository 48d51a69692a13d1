// The grid's worker hands over the centre and eight variations, each with
// its picture; an empty set gets its centre only.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>

#include "exploration/AtelierMutations.h"
#include "model/FractalesCollection.h"

namespace {

struct Reception {
    std::mutex verrou;
    std::condition_variable signal;
    std::vector<CaseMutation> cases;
};

TEST(AtelierMutations, CentreEtHuitVariations) {
    const FractalesCollection b;
    const int i = b.chercher("triangle");
    Reception r;
    {
        AtelierMutations atelier(32, 24, [&r](CaseMutation c) {
            std::lock_guard<std::mutex> l(r.verrou);
            r.cases.push_back(std::move(c));
            r.signal.notify_all();
        });
        atelier.demander(1, {}, b.fenetres[static_cast<std::size_t>(i)], 0.5, 1);
        atelier.demander(2, b.ifs[static_cast<std::size_t>(i)]->transfos, b.fenetres[static_cast<std::size_t>(i)], 0.5, 7);
        std::unique_lock<std::mutex> l(r.verrou);
        r.signal.wait(l, [&r] {
            int n = 0;
            for (const CaseMutation& c : r.cases) n += c.generation == 2;
            return n == 9;
        });
    }
    std::set<int> positions;
    for (const CaseMutation& c : r.cases) {
        if (c.generation == 1) {  // the empty set, if the worker saw it: its centre alone
            EXPECT_EQ(c.position, 4);
            continue;
        }
        positions.insert(c.position);
        EXPECT_EQ(c.vignette.largeur, 32);
        EXPECT_EQ(c.variation.has_value(), c.position != 4);
        if (c.variation) {
            EXPECT_TRUE(c.variation->mesures.digne());
        }
    }
    EXPECT_EQ(positions.size(), 9u);
}

}  // namespace
