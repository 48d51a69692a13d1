// The view: construction, the worked example both ways, the list form, and
// the warning on an empty rectangle.

#include <gtest/gtest.h>

#include <vector>

#include "engine/Zoom.h"
#include "model/EnregistreurMessages.h"

namespace {

Zoom exemple(bool inverserY) {
    Zoom z;
    z.inverserY = inverserY;
    z.definirMonde(-10, 10, -2, 13);
    z.definirEcran(0, 800, 0, 600);
    return z;
}

}  // namespace

TEST(Zoom, Construction) {
    const Zoom z;
    EXPECT_EQ(std::vector<double>({z.xmin, z.xmax, z.ymin, z.ymax, z.largeur, z.hauteur}),
              std::vector<double>({0, 1, 0, 1, 1, 1}));
    EXPECT_EQ(std::vector<double>({z.xminEcran, z.xmaxEcran, z.yminEcran, z.ymaxEcran,
                                   z.largeurEcran, z.hauteurEcran}),
              std::vector<double>({0, 1, 0, 1, 1, 1}));
    EXPECT_FALSE(z.inverserY);
}

// Builds the worked example: world [-10, 10] x [-2, 13] on an 800 x 600 screen, which is 40 pixels
// per world unit on both axes.
TEST(Zoom, ExempleDeLaFenetreParDefautSur800x600) {
    struct Cas {
        bool inverserY;
        PointPlan monde, ecran;
    };
    const std::vector<Cas> cas = {
        {true, {0, 0}, {400, 520}},   {true, {-10, 13}, {0, 0}},  {true, {10, -2}, {800, 600}},
        {false, {0, 0}, {400, 80}},   {false, {-10, -2}, {0, 0}}, {false, {10, 13}, {800, 600}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.inverserY << " " << c.monde.x << "," << c.monde.y);
        const Zoom z = exemple(c.inverserY);
        const PointPlan s = z.versEcran(c.monde);
        EXPECT_EQ(s.x, c.ecran.x);
        EXPECT_EQ(s.y, c.ecran.y);
        const PointPlan m = z.versMonde(c.ecran);
        EXPECT_EQ(m.x, c.monde.x);
        EXPECT_EQ(m.y, c.monde.y);
    }
}

// The list form and the writing form must give the same values as one point at a time, and a count
// of zero must give an empty list.
TEST(Zoom, FormeListeEtFormeSansAllocation) {
    const Zoom z = exemple(true);
    const std::vector<PointPlan> monde = {{0, 0}, {-10, 13}, {3.25, -1.5}};
    const std::vector<PointPlan> ecran = z.versEcran(monde.data(), 3);
    std::vector<PointPlan> dans(3);
    z.versEcranDans(monde.data(), 3, dans.data());
    ASSERT_EQ(ecran.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const PointPlan s = z.versEcran(monde[i]);
        EXPECT_EQ(ecran[i].x, s.x);
        EXPECT_EQ(ecran[i].y, s.y);
        EXPECT_EQ(dans[i].x, s.x);
        EXPECT_EQ(dans[i].y, s.y);
    }
    EXPECT_TRUE(z.versEcran(monde.data(), 0).empty());
}

// Each case passes the same rectangle to both the world and the screen, so a warning case expects
// two messages. A zero or reversed width or height warns but is still stored as given, e.g. {5, 1}
// keeps largeur -4. The last case shows that negative coordinates alone do not warn.
TEST(Zoom, RectangleVideAvertitPuisEnregistre) {
    struct Cas {
        double xmin, xmax, ymin, ymax;
        bool message;
    };
    const std::vector<Cas> cas = {
        {0, 800, 0, 600, false}, {0, 0, 0, 600, true},  {0, 800, 0, 0, true},
        {5, 1, 0, 600, true},    {0, 800, 9, -9, true}, {-1, -0.5, -3, -2.5, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.xmin << " " << c.xmax << " " << c.ymin << " " << c.ymax);
        EnregistreurMessages messages;
        Zoom z;
        z.definirMonde(c.xmin, c.xmax, c.ymin, c.ymax);
        z.definirEcran(c.xmin, c.xmax, c.ymin, c.ymax);
        EXPECT_EQ(messages.messages, EnregistreurMessages::fois(c.message ? 2 : 0, MESSAGE_ZOOM, TITRE_ZOOM));
        EXPECT_EQ(std::vector<double>({z.xmin, z.xmax, z.ymin, z.ymax, z.largeur, z.hauteur}),
                  std::vector<double>({c.xmin, c.xmax, c.ymin, c.ymax, c.xmax - c.xmin, c.ymax - c.ymin}));
        EXPECT_EQ(std::vector<double>({z.xminEcran, z.xmaxEcran, z.yminEcran, z.ymaxEcran,
                                       z.largeurEcran, z.hauteurEcran}),
                  std::vector<double>({c.xmin, c.xmax, c.ymin, c.ymax, c.xmax - c.xmin, c.ymax - c.ymin}));
    }
}
