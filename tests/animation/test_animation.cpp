/*
 * Tests the interpolation of animations, the timing and rendering of frames, and the animation
 * text format. Small helpers build keys at chosen times, each with a distinct name and window.
 * Morphose poses are checked exactly at keys, and between keys for determinant, weight fading and
 * geometric zoom. Film frames are checked for timing and for bytes that do not depend on thread
 * count or order. A sample animation with edge values must survive writing and reading exactly,
 * and broken variants of its text must fail with the expected line and key prefix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "analyse/Contraction.h"
#include "animation/Animation.h"
#include "animation/Film.h"
#include "animation/FormatAnimation.h"
#include "animation/Morphose.h"

namespace {

// Four maps here and two in DRAGON give key pairs whose map counts differ, which the matching and
// fading tests need.
const std::vector<Transfo> FERN = {{0, 0, 0, 0.16, 0, 0, 0.01},
                                   {0.85, 0.04, -0.04, 0.85, 0, 1.6, 0.85},
                                   {0.2, -0.26, 0.23, 0.22, 0, 1.6, 0.07},
                                   {-0.15, 0.28, 0.26, 0.24, 0, 0.44, 0.07}};
const std::vector<Transfo> DRAGON = {{0.824074, 0.281482, -0.212346, 0.864198, -1.88229, -0.110607, 0.787473},
                                     {0.088272, 0.520988, -0.463889, -0.377778, 0.78536, 8.095795, 0.212527}};

// The name is "k" followed by std::to_string of the time, e.g. 1.5 gives "k1.500000", so keys at
// different times get different names that ExacteAuxCles can check against Pose::nom.
CleAnimation cle(double temps, std::vector<Transfo> transfos, Fenetre f = {-3, 3, 0, 10}) {
    CleAnimation k;
    k.temps = temps;
    k.nom = "k" + std::to_string(temps);
    k.transfos = std::move(transfos);
    k.fenetre = f;
    return k;
}

// Keys at 0 and 2 seconds, the second with a different window, so every pose between them also
// moves the window.
Animation deuxCles(std::vector<Transfo> a, std::vector<Transfo> b) {
    Animation x;
    x.cles = {cle(0, std::move(a)), cle(2, std::move(b), {-10, 6, -4, 12})};
    return x;
}

// Compares the bytes, so the match is exact to the bit and tells -0.0 from 0.0, which
// operator-style comparison of doubles would not.
bool memes(const Transfo& a, const Transfo& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// --- interpolation -----------------------------------------------------------------------

TEST(Morphose, ExacteAuxCles) {
    Animation a;
    a.cles = {cle(0, FERN), cle(1.5, DRAGON, {-10, 6, -4, 12}), cle(4, FERN, {-1, 1, 2, 3})};
    a.cles[1].assouplissement = Assouplissement::Lineaire;
    ASSERT_FALSE(defautAnimation(a));
    const Morphose m(a);
    for (const CleAnimation& k : a.cles) {
        const Pose p = m.pose(k.temps);
        EXPECT_EQ(p.nom, k.nom);
        // Compared by bytes, so the window at a key time is the key's window exactly, not an
        // interpolated near value.
        EXPECT_EQ(std::memcmp(&p.fenetre, &k.fenetre, sizeof(Fenetre)), 0);
        // The key's maps on their tracks, the tracks it lacks at weight 0.
        std::size_t presentes = 0;
        // Each map of the pose is either bit-equal to one of the key's maps or sits at weight 0;
        // counting the matches proves no map of the key is missing.
        for (const Transfo& t : p.transfos) {
            bool trouvee = false;
            for (const Transfo& u : k.transfos) trouvee = trouvee || memes(t, u);
            if (trouvee) ++presentes;
            else EXPECT_EQ(t.p, 0);
        }
        EXPECT_EQ(presentes, k.transfos.size());
    }
    // Same counts, by order: the key's list itself.
    const Animation b = deuxCles(FERN, FERN);
    const Pose fin = Morphose(b).pose(2);
    ASSERT_EQ(fin.transfos.size(), FERN.size());
    for (std::size_t i = 0; i < FERN.size(); ++i) EXPECT_TRUE(memes(fin.transfos[i], FERN[i]));
}

TEST(Morphose, DemiTourGardeLeDeterminant) {
    // A map turned by 180 degrees, and shrunk a little: entries blended
    // linearly would pass through the zero matrix half way.
    const Transfo t{0.5, 0.2, -0.1, 0.4, 1, 2, 1};
    // Negating all four linear entries keeps the determinant and scaling by echelle multiplies it
    // by echelle squared: |det t| = 0.2 + 0.02 = 0.22, so |det u| is 0.22 or 0.1408, and every
    // frame must stay between the two within 1e-12.
    for (double echelle : {1.0, 0.8}) {
        const Transfo u{-echelle * t.a, -echelle * t.b, -echelle * t.c, -echelle * t.d, -1, 3, 1};
        Animation a = deuxCles({t}, {u});
        for (Assouplissement e : {Assouplissement::Lineaire, Assouplissement::EntreeSortie}) {
            a.cles[0].assouplissement = e;
            const double d0 = std::abs(determinant(t)), d1 = std::abs(determinant(u));
            const double bas = std::min(d0, d1) * (1 - 1e-12), haut = std::max(d0, d1) * (1 + 1e-12);
            const Morphose m(a);
            const int n = nombreImages(a, 25);
            // With keys 2 s apart at 25 frames per second this is 50 frames, from the first key to
            // the last.
            for (int i = 1; i <= n; ++i) {
                const double d = std::abs(determinant(m.pose(tempsImage(a, 25, i)).transfos[0]));
                EXPECT_GE(d, bas) << "image " << i;
                EXPECT_LE(d, haut) << "image " << i;
            }
        }
    }
}

TEST(Morphose, CorrespondanceEtFondu) {
    // Three maps become two: by default the third fades; with the key's
    // matching, map 1 becomes map 2, map 3 becomes map 1 and map 2 fades.
    const std::vector<Transfo> trois = {FERN[1], FERN[2], FERN[3]};
    const std::vector<Transfo> deux = {DRAGON[0], DRAGON[1]};
    struct Cas {
        std::vector<int> correspondance;
        std::size_t fondue;  // the track that fades
        std::vector<int> vers;  // each track's map in the second key (-1: none)
    };
    // Empty matching pairs tracks by order, so track 2 has no partner; {1, -1, 0} sends track 0 to
    // map 1 and track 2 to map 0 and leaves track 1 without one.
    for (const Cas& c : {Cas{{}, 2, {0, 1, -1}}, Cas{{1, -1, 0}, 1, {1, -1, 0}}}) {
        Animation a = deuxCles(trois, deux);
        a.cles[0].correspondance = c.correspondance;
        ASSERT_FALSE(defautAnimation(a));
        const Morphose m(a);
        ASSERT_EQ(m.nbPistes(), 3u);
        const Pose milieu = m.pose(1), fin = m.pose(2);
        // Half way the fading track still weighs something, but less than its weight at the first
        // key; at the second key it reaches exactly 0.
        EXPECT_GT(milieu.transfos[c.fondue].p, 0);
        EXPECT_LT(milieu.transfos[c.fondue].p, trois[c.fondue].p);
        EXPECT_EQ(fin.transfos[c.fondue].p, 0);
        for (std::size_t i = 0; i < 3; ++i)
            if (c.vers[i] >= 0) {
                EXPECT_TRUE(memes(fin.transfos[i], deux[static_cast<std::size_t>(c.vers[i])]));
            }
    }
    // Two become three: the new one comes in from weight 0.
    const Morphose m(deuxCles(deux, trois));
    ASSERT_EQ(m.nbPistes(), 3u);
    EXPECT_EQ(m.pose(0).transfos[2].p, 0);
    EXPECT_GT(m.pose(1).transfos[2].p, 0);
    EXPECT_TRUE(memes(m.pose(2).transfos[2], trois[2]));
}

TEST(Morphose, ZoomGeometriqueAutourDuPointFixe) {
    // A zoom by 1e6 towards (1, 2): the span shrinks by the same ratio every
    // frame, and (1, 2) stays at the same place of the picture.
    Animation a;
    // Both windows are centred on (1, 2); the width goes from 10 to 1e-5, a ratio of 1e6, so over
    // ten linear steps each frame must shrink it by 10^-0.6.
    a.cles = {cle(0, FERN, {-4, 6, -3, 7}), cle(1, FERN, {1 - 5e-6, 1 + 5e-6, 2 - 5e-6, 2 + 5e-6})};
    a.cles[0].assouplissement = Assouplissement::Lineaire;
    const Morphose m(a);
    // The width of the first key's window, the reference for the first ratio.
    double avant = 10;
    for (int i = 1; i <= 10; ++i) {
        const Fenetre f = m.pose(i / 10.0).fenetre;
        const double l = f.xmax - f.xmin;
        EXPECT_NEAR(l / avant, std::pow(10, -0.6), 1e-9) << i;
        EXPECT_NEAR((1 - f.xmin) / l, 0.5, 1e-6) << i;
        EXPECT_NEAR((2 - f.ymin) / (f.ymax - f.ymin), 0.5, 1e-6) << i;
        avant = l;
    }
}

TEST(Morphose, BoucleRevientAuDebut) {
    Animation a = deuxCles(FERN, FERN);
    a.cles[1].transfos[1].e = 1;
    a.boucle = true;
    const Morphose m(a);
    // Looping adds a span of the same length back to the first key, so two keys at 0 and 2 end at
    // 4.
    EXPECT_DOUBLE_EQ(a.fin(), 4);
    EXPECT_TRUE(memes(m.pose(4).transfos[1], FERN[1]));
    EXPECT_NEAR(m.pose(3.999999).transfos[1].e, 0, 1e-5);
    // 100 frames at 25 per second, the last at 99/25 = 3.96: the frame at 4, equal to frame 1, is
    // not repeated.
    EXPECT_EQ(nombreImages(a, 25), 100);
    EXPECT_DOUBLE_EQ(tempsImage(a, 25, 100), 3.96);
}

// --- frames --------------------------------------------------------------------------------

TEST(Film, ImagesDuPremierAuDernierCle) {
    const Animation a = deuxCles(FERN, DRAGON);  // 2 s
    EXPECT_EQ(nombreImages(a, 25), 50);
    EXPECT_EQ(tempsImage(a, 25, 1), 0);
    EXPECT_EQ(tempsImage(a, 25, 50), 2);
    // With a single pose per frame the one sample time is the frame's own time.
    EXPECT_EQ(tempsPoses(a, 25, 10, 1), std::vector<double>{tempsImage(a, 25, 10)});
    const std::vector<double> poses = tempsPoses(a, 25, 1, 4);
    ASSERT_EQ(poses.size(), 4u);
    // Four sample times for frame 1: the first is held at the start of the span, the last lies
    // after it.
    EXPECT_EQ(poses[0], 0);  // held within the span
    EXPECT_GT(poses[3], 0);
}

// Appends n rows of pas bytes for every band, so the result is the whole picture in row order
// whatever the band split.
std::vector<std::uint8_t> octets(const Animation& a, const ReglagesFilm& r, int numero) {
    std::string erreur;
    const std::optional<ImageFilm> image = planifierImage(a, Morphose(a), r, numero, erreur);
    EXPECT_TRUE(image) << erreur;
    std::vector<std::uint8_t> sortie;
    rendreImage(*image, [&](int, int n, const std::uint8_t* p, std::size_t pas) {
        sortie.insert(sortie.end(), p, p + static_cast<std::size_t>(n) * pas);
        return true;
    });
    return sortie;
}

TEST(Film, ImagesParPlagesEgalesAuTout) {
    Animation a = deuxCles(FERN, DRAGON);
    ReglagesFilm r;
    r.ips = 2;  // 4 frames
    r.options.largeur = 40;
    r.options.hauteur = 30;
    r.options.points = 1'500'000;  // two chunks
    r.memoire = std::uint64_t{1} << 30;
    // Each blur setting is checked separately, since more poses per frame change the bytes.
    for (int flou : {1, 3}) {
        r.flou = flou;
        std::vector<std::vector<std::uint8_t>> tout;
        r.threads = 1;
        for (int i = 1; i <= nombreImages(a, r.ips); ++i) tout.push_back(octets(a, r, i));
        // Alone, on other threads, in another order.
        r.threads = 3;
        // Frames rendered alone, on three threads and out of order must equal those of the
        // one-thread sequential pass: a frame's bytes depend only on its number and settings.
        for (int i : {3, 1}) EXPECT_EQ(octets(a, r, i), tout[static_cast<std::size_t>(i - 1)]) << i;
        // Frames 2 and 3 must differ, or the comparisons above would hold for a still picture too.
        EXPECT_NE(tout[1], tout[2]);
    }
    // A part that does not move keeps its grain: two equal keys give equal frames.
    r.flou = 1;
    a = deuxCles(FERN, FERN);
    // With equal windows too, frames 1 and 3 differ only in time.
    a.cles[1].fenetre = a.cles[0].fenetre;
    EXPECT_EQ(octets(a, r, 1), octets(a, r, 3));
}

TEST(Film, UnePoseEstLeRenduDeLaCle) {
    const Animation a = deuxCles(FERN, DRAGON);
    ReglagesFilm r;
    r.ips = 2;
    r.options.largeur = 32;
    r.options.hauteur = 24;
    r.options.points = 2'000'000;
    r.memoire = std::uint64_t{1} << 30;
    std::vector<std::uint8_t> cle;
    OptionsRendu o = r.options;
    // One band of full height, so the direct render of the first key's maps yields the picture in
    // one call, to compare with frame 1.
    PlanBandes plan;
    plan.lignesParBande = o.hauteur;
    plan.bandes = 1;
    rendreEnBandes(FERN, ajusterAuFormat(a.cles[0].fenetre, 32, 24), o, 2, plan,
                   [&](int, int n, const std::uint8_t* p, std::size_t pas) {
                       cle.insert(cle.end(), p, p + static_cast<std::size_t>(n) * pas);
                       return true;
                   });
    EXPECT_EQ(octets(a, r, 1), cle);
}

// --- the file --------------------------------------------------------------------------------

Animation exemple() {
    // Edge values the text format must keep exactly: a fractional frame rate, looping, a matching
    // with unmatched tracks, a weight of 1e-300, a negative zero, a non-ASCII name and a
    // non-default easing.
    Animation a = deuxCles(FERN, {DRAGON[0]});
    a.ips = 12.5;
    a.boucle = true;
    a.cles[0].correspondance = {-1, 0, -1, -1};
    a.cles[0].fenetre.xmin = -0.1;
    a.cles[1].transfos[0].p = 1e-300;
    a.cles[1].transfos[0].e = -0.0;
    a.cles[1].assouplissement = Assouplissement::Sortie;
    a.cles[1].nom = "Koch Curve é";
    return a;
}

TEST(FormatAnimation, AllerRetourExact) {
    Animation espace;
    CleAnimation k;
    k.temps = 0.3;
    Transfo3D t;
    // Indices 0, 4 and 8 get 0.5 and the others 0.01 times their index.
    for (int i = 0; i < 9; ++i) t.m[i] = i % 4 == 0 ? 0.5 : 0.01 * i;
    t.t[2] = 0.7;
    t.p = 1;
    k.transfos3D = {t};
    k.fenetre = {-1, 1, -1, 1};
    k.angles = {30, -0.1, 1e-7};
    espace.cles = {k};
    for (const Animation& a : {exemple(), espace}) {
        ASSERT_FALSE(defautAnimation(a));
        const std::string texte = ecrireAnimation(a);
        const LectureAnimation l = lireAnimation(texte);
        ASSERT_TRUE(l.animation) << l.erreur << "\n" << texte;
        EXPECT_TRUE(*l.animation == a) << texte;
        EXPECT_EQ(ecrireAnimation(*l.animation), texte);
    }
}

TEST(FormatAnimation, ErreursNommentLigneEtCle) {
    const std::string bon = ecrireAnimation(exemple());
    // Edits the first occurrence in the valid text, so the line numbers in the expected messages
    // are those of the written exemple().
    auto remplacer = [&](const std::string& de, const std::string& par) {
        std::string t = bon;
        const std::size_t i = t.find(de);
        EXPECT_NE(i, std::string::npos) << de;
        return t.replace(i, de.size(), par);
    };
    struct Cas {
        std::string texte, attendu;
    };
    const Cas cas[] = {
        {"", "ligne 1 : fichier vide"},
        {"quilvane-animation 2\n", "ligne 1 : version 2 inconnue"},
        {remplacer("temps 2", "temps nan"), "ligne 17, clé 2 : « temps » : « nan » n'est pas un nombre fini"},
        {remplacer("temps 2", "temps -1"), "ligne 16, clé 2 : son temps doit suivre"},
        {remplacer("temps 2\n", ""), "ligne 16, clé 2 : « temps » manque"},
        {remplacer("cle 2", "cle 3"), "ligne 16 : clé « 3 » : on attendait la clé 2"},
        {remplacer("boucle oui", "boucle peut-être"), "ligne 3 : « boucle » attend oui ou non"},
        {remplacer("assouplissement sortie", "vitesse 3"), "ligne 20, clé 2 : réglage inconnu « vitesse »"},
        {remplacer("transfo 0.824074", "transfo 1.824074"), "ligne 16, clé 2, transformation 1 : elle ne contracte pas"},
        {remplacer("correspondance - 1 - -", "correspondance - 1 1 -"), "ligne 5, clé 1 : la correspondance nomme deux fois"},
        {remplacer("fenetre -0.1 3 0 10", "fenetre 3 -0.1 0 10"), "ligne 5, clé 1 : fenêtre invalide"},
        {"quilvane-animation 1\n", "l'animation n'a aucune clé"},
    };
    for (const Cas& c : cas) {
        const LectureAnimation l = lireAnimation(c.texte);
        EXPECT_FALSE(l.animation) << c.texte;
        // rfind at position 0 tests a prefix: the message must start with the expected text and
        // may say more after it.
        EXPECT_EQ(l.erreur.rfind(c.attendu, 0), 0u) << l.erreur;
    }
}

}  // namespace
