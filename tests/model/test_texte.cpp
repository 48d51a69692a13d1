// Reading text: numbers token by token, and cutting UTF-8 names by letters.

#include <gtest/gtest.h>

#include <string>

#include "model/Texte.h"

namespace {

TEST(Texte, LireReel) {
    using L = LectureNombre;
    const struct {
        const char* jeton;
        L attendu;
        double v;
    } cas[] = {
        {"0.25", L::Lu, 0.25},          {".5", L::Lu, 0.5},         {"-.5", L::Lu, -0.5},
        {"+3", L::Lu, 3},               {"-1e-3", L::Lu, -0.001},   {"5e-324", L::Lu, 5e-324},
        {"", L::PasUnNombre, 0},        {"+", L::PasUnNombre, 0},   {"-", L::PasUnNombre, 0},
        {"+-1", L::PasUnNombre, 0},     {"++1", L::PasUnNombre, 0}, {"1.5x", L::PasUnNombre, 0},
        {" 1", L::PasUnNombre, 0},      {"1,5", L::PasUnNombre, 0}, {"0x10", L::PasUnNombre, 0},
        {"inf", L::PasUnNombre, 0},     {"-nan", L::PasUnNombre, 0},
        {"1e999", L::HorsLimites, 0},   {"-1e999", L::HorsLimites, 0},
    };
    for (const auto& c : cas) {
        double v = 42.0;
        EXPECT_EQ(lireReel(c.jeton, v), c.attendu) << c.jeton;
        EXPECT_EQ(v, c.attendu == L::Lu ? c.v : 42.0) << c.jeton;  // written only when read
    }
}

TEST(Texte, CoupesUtf8EntreLesLettres) {
    const std::string nom = "éte\xE2\x82\xAC!";  // é (2 bytes), t, e, € (3 bytes), !
    EXPECT_EQ(lettresUtf8(nom), 5u);
    EXPECT_EQ(premieresLettresUtf8(nom, 0), "");
    EXPECT_EQ(premieresLettresUtf8(nom, 1), "é");
    EXPECT_EQ(premieresLettresUtf8(nom, 4), "éte\xE2\x82\xAC");
    EXPECT_EQ(premieresLettresUtf8(nom, 9), nom);
    // At most n bytes, backing off to the start of a cut letter.
    EXPECT_EQ(debutUtf8(nom, 1), "");
    EXPECT_EQ(debutUtf8(nom, 5), "éte");
    EXPECT_EQ(debutUtf8(nom, 7), "éte\xE2\x82\xAC");
    EXPECT_EQ(debutUtf8(nom, 100), nom);
    EXPECT_EQ(sansBlancs(" \t\r\n\f\vnom \n"), "nom");
}

}  // namespace
