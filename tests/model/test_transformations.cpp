// One IFS: construction, the weighted choice on given draws, the checked
// choice by index, and the images of point lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/EnregistreurMessages.h"
#include "model/FractalesCollection.h"
#include "model/Transformations.h"

namespace {

// One library shared by every test in this file, built on the first call.
const FractalesCollection& bibliotheque() {
    static const FractalesCollection c;
    return c;
}

// Returns a copy of the named entry, so a test may change num freely; an unknown name fails the
// test and falls back to the first entry so the test can still run.
Transformations entree(const std::string& nom) {
    const FractalesCollection& c = bibliotheque();
    for (int i = 0; i < c.nbFractales; ++i)
        if (c.noms[i] == nom) return *c.ifs[i];
    ADD_FAILURE() << nom;
    return *c.ifs[0];
}

// Two maps of seven numbers each, a, b, c, d, e, f, p, with weights 0.25 and 0.75.
const double DEUX_CARTES[] = {0.5, 1.0, 2.0, 3.0, 4.0, 5.0, 0.25,
                              -1.0, 0.0, 0.5, -0.5, 10.0, 20.0, 0.75};

}  // namespace

TEST(Transformations, ConstructionCopieLaTable) {
    double table[14];
    std::copy(std::begin(DEUX_CARTES), std::end(DEUX_CARTES), table);
    Transformations t(table, 2);
    // Changing the source after construction must leave the first map's a at 0.5.
    table[0] = 99.0;  // the copy does not follow its source
    ASSERT_EQ(t.nb, 2);
    EXPECT_EQ(t.num, 0);
    const Transfo& m1 = t.transfos[1];
    EXPECT_EQ(t.transfos[0].a, 0.5);
    EXPECT_EQ(std::vector<double>({m1.a, m1.b, m1.c, m1.d, m1.e, m1.f, m1.p}),
              std::vector<double>(DEUX_CARTES + 7, DEUX_CARTES + 14));
}

// Each row sets num to avant, then applies one draw; only the draw modulo 100000 counts, so 700000
// + 32999 behaves like 32999 and 2147483647 like 83647. In the rows with draws 33000, 66000 and
// 10000 the expected value equals the starting one.
TEST(Transformations, ChoixSelonLeTirage) {
    struct Cas {
        const char* fractale;
        std::int32_t tirage;
        int avant, apres;  // -1 after: num stays as it was
    };
    const std::vector<Cas> cas = {
        {"triangle", 32999, 2, 0},  {"triangle", 33000, 2, 2},  {"triangle", 33001, 0, 1},
        {"triangle", 66000, 0, 0},  {"triangle", 66001, 0, 2},  {"triangle", 99999, 0, 2},
        {"triangle", 700000 + 32999, 2, 0},  // only the value modulo 100000 counts
        {"tree", 1, 2, 0},          {"tree", 5000, 2, 0},       {"tree", 9999, 2, 0},
        {"tree", 10000, 2, 2},      {"tree", 10001, 0, 1},      {"tree", 2147483647, 0, 2},
    };
    for (const Cas& c : cas) {
        Transformations t = entree(c.fractale);
        t.num = c.avant;
        t.choisirSelonTirage(c.tirage);
        EXPECT_EQ(t.num, c.apres) << c.fractale << " " << c.tirage;
    }
}

// Draws whose value modulo 100000 is 0, here 0, 100000 and 2147400000 (21474 times 100000), must
// leave num as it was, starting from both the first and the last map of every entry.
TEST(Transformations, UnTirageNulNeChangeRien) {
    const FractalesCollection& c = bibliotheque();
    for (int i = 0; i < c.nbFractales; ++i) {
        Transformations t = *c.ifs[i];
        for (int num : {0, t.nb - 1}) {
            for (std::int32_t tirage : {0, 100000, 2147400000}) {
                t.num = num;
                t.choisirSelonTirage(tirage);
                EXPECT_EQ(t.num, num) << c.noms[i] << " " << tirage;
            }
        }
    }
}

// Three identity maps weighted 0.5, 0 and 0.5; every seventh draw from 0 to 99995 must avoid map
// 1.
TEST(Transformations, UnPoidsNulNestJamaisChoisi) {
    const double table[] = {1, 0, 0, 1, 0, 0, 0.5, 1, 0, 0, 1, 0, 0, 0.0, 1, 0, 0, 1, 0, 0, 0.5};
    Transformations t(table, 3);
    for (std::int32_t n = 0; n < 100000; n += 7) {
        t.num = 0;
        t.choisirSelonTirage(n);
        EXPECT_NE(t.num, 1) << n;
    }
}

// A valid index sets num silently; each of the three bad indices leaves num at 1 and raises one
// message, three in all, and the later valid choice adds none.
TEST(Transformations, ChoisirTransfoVerifieLIndice) {
    EnregistreurMessages messages;
    Transformations t(DEUX_CARTES, 2);
    t.choisirTransfo(1);
    EXPECT_EQ(t.num, 1);
    EXPECT_TRUE(messages.messages.empty());
    for (int faux : {2, -1, 1000}) {
        t.choisirTransfo(faux);
        EXPECT_EQ(t.num, 1);
    }
    EXPECT_EQ(messages.messages, EnregistreurMessages::fois(3, MESSAGE_NUM, TITRE_TRANSFORMATIONS));
    t.choisirTransfo(0);
    EXPECT_EQ(t.num, 0);
    EXPECT_EQ(messages.messages.size(), 3u);
}

// Map 1 is a = -1, b = 0, c = 0.5, d = -0.5, e = 10, f = 20; for (2, 4) that gives x' = -2 + 10 =
// 8 and y' = 1 - 2 + 20 = 19.
TEST(Transformations, ImagesDeListes) {
    Transformations t(DEUX_CARTES, 2);
    t.num = 1;
    const std::vector<PointPlan> source = {{0, 0}, {2, 4}, {-1.5, 3}};
    // Map 1: x' = -x + 10, y' = 0.5x - 0.5y + 20.
    const std::vector<PointPlan> attendu = {{10, 20}, {8, 19}, {11.5, 17.75}};

    const std::vector<PointPlan> images = t.appliquer(source.data(), 3);
    ASSERT_EQ(images.size(), 3u);
    // Filled with -7 beforehand, so any slot appliquerDans failed to write would show.
    std::vector<PointPlan> dans(3, PointPlan(-7, -7));
    t.appliquerDans(source.data(), 3, dans.data());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(images[i].x, attendu[i].x) << i;
        EXPECT_EQ(images[i].y, attendu[i].y) << i;
        EXPECT_EQ(dans[i].x, attendu[i].x) << i;
        EXPECT_EQ(dans[i].y, attendu[i].y) << i;
    }
    EXPECT_EQ(source[1].x, 2);  // the input is left alone

    // With a count of zero, appliquer returns nothing and appliquerDans leaves the destination
    // untouched.
    EXPECT_TRUE(t.appliquer(source.data(), 0).empty());
    PointPlan intact(-7, -7);
    t.appliquerDans(source.data(), 0, &intact);
    EXPECT_EQ(intact.x, -7);
    EXPECT_EQ(intact.y, -7);
}

// With num on the last map, the linear part vanishes at (0, 0), so the image must be exactly that
// map's (e, f).
TEST(Transformations, LImageDeLOrigineEstLeTerme) {
    const FractalesCollection& c = bibliotheque();
    for (int i = 0; i < c.nbFractales; ++i) {
        Transformations t = *c.ifs[i];
        t.num = t.nb - 1;
        const PointPlan o = t.image(PointPlan(0, 0));
        EXPECT_EQ(o.x, t.transfos.back().e) << c.noms[i];
        EXPECT_EQ(o.y, t.transfos.back().f) << c.noms[i];
    }
}
