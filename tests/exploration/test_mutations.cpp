// Variations keep contracting and pass the measures; what cannot be mutated
// says why, in French, and never crashes.

#include <gtest/gtest.h>

#include "analyse/Contraction.h"
#include "exploration/Exploration.h"
#include "model/FractalesCollection.h"

namespace {

// The name must be one the built-in collection finds: the index from chercher is cast and used as
// is, and a fresh collection is built on each call.
std::vector<Transfo> entree(const char* nom) {
    const FractalesCollection b;
    return b.ifs[static_cast<std::size_t>(b.chercher(nom))]->transfos;
}

TEST(Mutations, ChaqueGenreGardeLesMesures) {
    for (const char* nom : {"triangle", "fern", "crystal"}) {
        const std::vector<Transfo> base = entree(nom);
        // Every mutation kind is walked by its integer value, each at a weak force and at full
        // force, on three built-in fractals.
        for (int g = 0; g < NB_GENRES_MUTATION; ++g) {
            for (double force : {0.1, 1.0}) {
                SCOPED_TRACE(std::string(nom) + " " + nomGenreMutation(static_cast<GenreMutation>(g)) + " " + std::to_string(force));
                // The seed differs per kind, and the same call repeated below must give the same
                // maps bit for bit, so a mutation depends on its seed alone.
                const auto v = muter(base, static_cast<GenreMutation>(g), force, 100 + static_cast<std::uint64_t>(g));
                ASSERT_TRUE(v.has_value());
                EXPECT_LT(facteurMax(v->transfos), 1.0);
                EXPECT_TRUE(v->mesures.digne());
                // A variation that gave back its input unchanged would count as no variation.
                EXPECT_FALSE(memesBits(v->transfos, base));
                const auto w = muter(base, static_cast<GenreMutation>(g), force, 100 + static_cast<std::uint64_t>(g));
                EXPECT_TRUE(memesBits(v->transfos, w->transfos));
            }
        }
    }
    // Counts change by the kind that says so.
    const std::vector<Transfo> tri = entree("triangle");
    // Ajout must add exactly one map to the triangle's, giving 4.
    EXPECT_EQ(muter(tri, GenreMutation::Ajout, 0.5, 1)->transfos.size(), 4u);
    const std::vector<Transfo> fern = entree("fern");
    const auto retrait = muter(fern, GenreMutation::Retrait, 0.5, 1);
    // muter reports the kind it applied in genre, which may differ from the one asked, so the
    // count of 3 is checked only when a map was really removed.
    if (retrait->genre == GenreMutation::Retrait) { EXPECT_EQ(retrait->transfos.size(), 3u); }
}

TEST(Mutations, EntreesSansVariation) {
    std::vector<Transfo> mille;
    // A thousand tiny maps, each shrinking by 0.1 with weight 0.001: the reason must name the
    // count, "1000 transformations".
    for (int i = 0; i < 1000; ++i) mille.push_back({0.1, 0, 0, 0.1, i * 0.01, 0, 0.001});
    // Factor 1.2 grows distances, so a set holding it does not contract; a NaN coefficient must be
    // refused with the same reason.
    const Transfo expansion{1.2, 0, 0, 1.2, 0, 0, 0.5};
    const Transfo nan{NAN, 0, 0, 0.5, 0, 0, 0.5};
    struct Cas {
        const char* nom;
        std::vector<Transfo> transfos;
        // espace marks the entry as one of space: the reason then speaks of planar fractals, even
        // though the triangle's maps are themselves fine.
        bool espace;
        const char* message;
    } cas[] = {
        {"mille", mille, false, "1000 transformations"},
        {"espace", entree("triangle"), true, "fractales planes"},
        {"expansion", {expansion, {0.5, 0, 0, 0.5, 1, 0, 0.5}}, false, "ne se contractent pas"},
        {"nan", {nan, {0.5, 0, 0, 0.5, 1, 0, 0.5}}, false, "ne se contractent pas"},
        {"vide", {}, false, "aucune transformation"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string r = raisonSansMutation(c.transfos, c.espace, c.nom);
        EXPECT_NE(r.find(c.message), std::string::npos) << r;
        // The reason quotes the entry's name between French guillemets with a space inside each.
        EXPECT_NE(r.find(std::string("« ") + c.nom + " »"), std::string::npos);
        // For the other cases muter itself must also refuse and return nothing rather than crash.
        if (!c.espace) {
            EXPECT_FALSE(muter(c.transfos, GenreMutation::Decalage, 0.5, 1).has_value());
        }
    }
    // One map is a point: only a map added can make something of it, and
    // whatever comes out passes the measures.
    const std::vector<Transfo> un{{0.5, 0.1, -0.1, 0.5, 1, 0, 1}};
    // An empty reason means mutation is allowed for this single map.
    EXPECT_TRUE(raisonSansMutation(un, false, "un").empty());
    // muter may still return nothing for a seed, so only the variations it does give are checked,
    // over seeds 0 to 3.
    for (std::uint64_t s = 0; s < 4; ++s)
        if (const auto v = muter(un, GenreMutation::Decalage, 1.0, s)) {
            EXPECT_TRUE(v->mesures.digne());
            EXPECT_GE(v->transfos.size(), 2u);
        }
}

}  // namespace
