// Contraction factors and determinants on a table of linear parts whose
// singular values are known in closed form.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "analyse/Contraction.h"

namespace {

// The translation (7, -3) and weight 0.5 are fixed, so every expected value below depends on a, b,
// c, d alone.
Transfo lineaire(double a, double b, double c, double d) { return Transfo{a, b, c, d, 7.0, -3.0, 0.5}; }

// One row of the table: the expected larger and smaller singular values, the determinant, and what
// estSimilitude must return.
struct Cas {
    const char* nom;
    Transfo t;
    double grande, petite, det;
    bool similitude;
};

const double R2 = std::sqrt(2.0);
// PHI is about 1.618 and 1/PHI about 0.618; their product, 1, is the shear's determinant.
const double PHI = (1.0 + std::sqrt(5.0)) / 2.0;  // singular values of the shear [[1 1] [0 1]]

}  // namespace

TEST(Contraction, TableDeMatrices) {
    // A rotation scaled by 0.6 has both singular values 0.6 and determinant 0.6 * 0.6 = 0.36.
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    const std::vector<Cas> cas = {
        {"identite", lineaire(1, 0, 0, 1), 1, 1, 1, true},
        {"rotation 30 degres, rapport 0.6", lineaire(0.6 * c30, -0.6 * s30, 0.6 * s30, 0.6 * c30), 0.6, 0.6, 0.36, true},
        {"cisaillement", lineaire(1, 1, 0, 1), PHI, 1 / PHI, 1, false},
        {"reflexion", lineaire(1, 0, 0, -1), 1, 1, -1, true},
        {"reflexion oblique, rapport 0.5", lineaire(0.5 * c30, 0.5 * s30, 0.5 * s30, -0.5 * c30), 0.5, 0.5, -0.25, true},
        {"singuliere (projection)", lineaire(1, 1, 1, 1), 2, 0, 0, false},
        {"nulle", lineaire(0, 0, 0, 0), 0, 0, 0, true},
        {"diagonale", lineaire(0.85, 0, 0, 0.16), 0.85, 0.16, 0.136, false},
        {"rotation seule, 90 degres", lineaire(0, -1, 1, 0), 1, 1, 1, true},
        {"grande, sans debordement", lineaire(1e300, 0, 0, 1e300), 1e300, 1e300, INFINITY, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const ValeursSingulieres v = valeursSingulieres(c.t);
        // The tolerance is absolute (1e-12) up to 1 and relative above it, so the 1e300 row is
        // held to about 1e288.
        EXPECT_NEAR(v.grande, c.grande, 1e-12 * std::max(1.0, c.grande));
        EXPECT_NEAR(v.petite, c.petite, 1e-12 * std::max(1.0, c.petite));
        // The contraction factor must be exactly the larger singular value.
        EXPECT_EQ(facteurContraction(c.t), v.grande);
        // 1e300 * 1e300 overflows to infinity, so that row checks only that the determinant is
        // infinite.
        if (std::isinf(c.det))
            EXPECT_TRUE(std::isinf(determinant(c.t)));
        else
            EXPECT_NEAR(determinant(c.t), c.det, 1e-12);
        EXPECT_EQ(estSimilitude(c.t), c.similitude);
    }
}

TEST(Contraction, FacteurMaxDUnEnsemble) {
    // An empty set gives 0.
    EXPECT_EQ(facteurMax({}), 0.0);
    // The largest of 0.5, PHI and 0.1 is the shear's PHI.
    EXPECT_NEAR(facteurMax({lineaire(0.5, 0, 0, 0.5), lineaire(1, 1, 0, 1), lineaire(0.1, 0, 0, 0.1)}), PHI, 1e-12);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A map with a NaN coefficient contracts nothing, wherever it stands.
    EXPECT_EQ(facteurMax({lineaire(nan, 0, 0, 0.5), lineaire(0.5, 0, 0, 0.5)}), INFINITY);
    EXPECT_EQ(facteurMax({lineaire(0.5, 0, 0, 0.5), lineaire(0, nan, 0, 0)}), INFINITY);
    // An infinite coefficient also gives INFINITY.
    EXPECT_EQ(facteurMax({lineaire(INFINITY, 0, 0, 0.5)}), INFINITY);
}
