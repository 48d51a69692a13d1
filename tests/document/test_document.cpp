// What a save writes, session by session, and when the document has changes.

#include <gtest/gtest.h>

#include "document/Document.h"
#include "fichiers/ChargementIFS.h"
#include "fichiers/EcrivainIFS.h"
#include "fichiers/LecteurIFS.h"

namespace {

// A file as another program writes it: comments before its entries, one of
// them named like a built-in (it takes that entry's place in the library).
const char* const FICHIER_A =
    "; my collection\n"
    "\n"
    "; the first one\n"
    "; over two lines\n"
    "zeta {\n  0.5 0 0 0.5 0 0 0.5\n  0.5 0 0 0.5 1 0 0.5\n}\n"
    "fern { ; not before: inside\n  0.5 0 0 0.5 2 0 1\n}\n"
    "; last\n"
    "alpha {\n  0.5 0 0 0.5 3 0 1\n}\n";
// A single-entry file, opened as a second file in one case and used as the on-disk text in
// ChangeSurDisque.
const char* const FICHIER_B = "beta {\n  0.5 0 0 0.5 4 0 1\n}\n";

// Each test, and each case of the table below, builds its own Session, so no collection or
// document state carries from one to the next.
struct Session {
    FractalesCollection c;
    Document d;

    // Reads texte as the file chemin, as opening it does.
    void ouvrir(const std::string& chemin, const std::string& texte) {
        // The steps run in this order because chargerEntrees needs the parsed entries and ouvert
        // needs both the parse and the per-entry result of the load.
        const LectureIFS l = lireIFS(texte, chemin);
        const BilanChargement b = chargerEntrees(c, l.entrees, chemin, chemin);
        d.ouvert(c, chemin, l, b.parEntree, texte);
    }
    // The text a save writes.
    std::string enregistrer() {
        const EcritureIFS e = d.ecrire(c);
        EXPECT_TRUE(e.refus.empty());
        // An untitled document has an empty path, so the save goes to "/t/sans.ifs"; SansTitre...
        // checks that the displayed name then becomes "sans.ifs".
        d.enregistre(c, d.chemin().empty() ? "/t/sans.ifs" : d.chemin(), e);
        return e.texte;
    }
    std::vector<std::string> nomsEcrits() const {
        std::vector<std::string> r;
        // The names come out in the order aEcrire gives the indices, which is the order the
        // entries are written in the file.
        for (int i : d.aEcrire(c)) r.push_back(c.noms[static_cast<std::size_t>(i)]);
        return r;
    }
    void deplacer(const std::string& nom, double e) {
        // The name must be in the collection, since the result of chercher is used directly as an
        // index; only the first map's e changes.
        c.ifs[static_cast<std::size_t>(c.chercher(nom))]->transfos[0].e = e;
    }
};

using Noms = std::vector<std::string>;

TEST(Document, CeQuUnEnregistrementEcrit) {
    struct Cas {
        const char* quoi;
        void (*session)(Session&);
        Noms ecrits;
        bool modifie;
    };
    // Each case runs its edits on a session that has just opened FICHIER_A; ecrits is the list of
    // names a save writes, in order, and modifie is whether the document should count as changed.
    const Cas cas[] = {
        {"opened, unedited", [](Session&) {}, {"zeta", "fern", "alpha"}, false},
        {"one edited", [](Session& s) { s.deplacer("alpha", 9); }, {"zeta", "fern", "alpha"}, true},
        {"a new entry",
         [](Session& s) {
             s.c.ajouter(std::make_unique<Transformations>(s.c.courante().transfos), "nouvelle", 0, 1, 0, 1);
         },
         {"zeta", "fern", "alpha", "nouvelle"}, true},
        {"a built-in edited", [](Session& s) { s.deplacer("crystal", 5); },
         {"zeta", "fern", "alpha", "crystal"}, true},
        {"a built-in edited and put back",
         [](Session& s) {
             const double e = s.c.ifs[0]->transfos[0].e;
             // Moving crystal and then restoring the value read first must leave the document
             // unmodified, so a change is judged by the values, not by whether an edit happened.
             s.deplacer("crystal", 5);
             s.deplacer("crystal", e);
         },
         {"zeta", "fern", "alpha"}, false},
        {"a second file opened, then the first again",
         [](Session& s) {
             // Opening another file and then reopening the first must leave the same three entries
             // to write, with nothing marked as changed.
             s.ouvrir("/t/b.ifs", FICHIER_B);
             s.ouvrir("/t/a.ifs", FICHIER_A);
         },
         {"zeta", "fern", "alpha"}, false},
        {"renamed", [](Session& s) { s.c.noms[static_cast<std::size_t>(s.c.chercher("zeta"))] = "zêta-bis"; },
         {"zêta-bis", "fern", "alpha"}, true},
        {"one taken out",
         [](Session& s) { s.c.retirer(s.c.chercher("fern")); }, {"zeta", "alpha"}, true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        Session s;
        s.ouvrir("/t/a.ifs", FICHIER_A);
        k.session(s);
        EXPECT_EQ(s.nomsEcrits(), k.ecrits);
        EXPECT_EQ(s.d.modifie(s.c), k.modifie);
        // Saved, the document holds what it wrote, and the text reads back
        // as those entries with their comments.
        const std::string texte = s.enregistrer();
        // A save makes its own text the new reference, so the document no longer counts as
        // changed.
        EXPECT_FALSE(s.d.modifie(s.c));
        const LectureIFS l = lireIFS(texte, "a.ifs");
        EXPECT_TRUE(l.messages.empty());
        ASSERT_EQ(l.entrees.size(), k.ecrits.size());
        for (std::size_t n = 0; n < l.entrees.size(); ++n) {
            EXPECT_EQ(l.entrees[n].nom, k.ecrits[n]);
            // Each entry read back must exist in the collection, with the same comment and the
            // same bits in its maps.
            const int i = s.c.chercher(l.entrees[n].nom);
            ASSERT_GE(i, 0);
            EXPECT_EQ(l.entrees[n].commentaire, s.c.commentaires[static_cast<std::size_t>(i)]);
            EXPECT_TRUE(memesBits(l.entrees[n].transfos, s.c.ifs[static_cast<std::size_t>(i)]->transfos));
        }
    }
}

TEST(Document, LesCommentairesDUneEntreeLuiAppartiennent) {
    Session s;
    s.ouvrir("/t/a.ifs", FICHIER_A);
    auto commentaire = [&](const char* nom) {
        return s.c.commentaires[static_cast<std::size_t>(s.c.chercher(nom))];
    };
    // The file's head comment and the blank line after it are attached to the first entry,
    // together with that entry's own comment.
    EXPECT_EQ(commentaire("zeta"), "; my collection\n\n; the first one\n; over two lines");
    EXPECT_EQ(commentaire("fern"), "; not before: inside");
    EXPECT_EQ(commentaire("alpha"), "; last");
    // Saved and read again, and again: the same comments, the program's own
    // head never taken for one.
    const std::string une = s.enregistrer();
    Session t;
    // A second open and save must give the same bytes, which shows the written head is not read
    // back as a comment.
    t.ouvrir("/t/a.ifs", une);
    EXPECT_EQ(t.enregistrer(), une);
}

TEST(Document, SansTitreEtSeulementCeQueLUtilisateurAFait) {
    Session s;
    EXPECT_FALSE(s.d.existe());
    EXPECT_FALSE(s.d.modifie(s.c));
    s.d.commencer();
    EXPECT_EQ(s.d.nomAffiche(), "sans titre");
    // Just after commencer, the built-ins are unchanged, so nothing is written until the user
    // edits one.
    EXPECT_TRUE(s.d.aEcrire(s.c).empty());  // the built-ins as they are
    EXPECT_FALSE(s.d.modifie(s.c));
    s.deplacer("fern", 1);
    EXPECT_EQ(s.nomsEcrits(), Noms{"fern"});
    EXPECT_TRUE(s.d.modifie(s.c));
    s.enregistrer();
    EXPECT_EQ(s.d.nomAffiche(), "sans.ifs");
    EXPECT_FALSE(s.d.modifie(s.c));
}

TEST(Document, RouvrirLeMemeFichierRechargeSurPlace) {
    Session s;
    s.ouvrir("/t/a.ifs", FICHIER_A);
    s.deplacer("alpha", 7);
    const std::string texte = s.enregistrer();
    const int n = s.c.nbFractales;
    for (int k = 0; k < 3; ++k) {
        // Reopening the same path reloads the entries in place instead of adding them, so the
        // count stays at n.
        s.ouvrir("/t/a.ifs", texte);
        EXPECT_EQ(s.c.nbFractales, n);
        EXPECT_EQ(s.enregistrer(), texte);
    }
}

TEST(Document, ChangeSurDisque) {
    Session s;
    s.ouvrir("/t/b.ifs", FICHIER_B);
    EXPECT_FALSE(s.d.changeSurDisque(FICHIER_B));
    EXPECT_TRUE(s.d.changeSurDisque(std::string(FICHIER_B) + "gamma {\n 1 0 0 1 0 0 1\n}\n"));
    // The new text is the same size but different, so the check compares content and not only
    // length.
    EXPECT_TRUE(s.d.changeSurDisque("beta {\n  0.5 0 0 0.5 5 0 1\n}\n"));  // same size
    const std::string ecrit = s.enregistrer();
    EXPECT_FALSE(s.d.changeSurDisque(ecrit));
}

TEST(Document, UneEntreeQuiNeSeRelitPasEstRefusee) {
    EntreeIFS e;
    e.nom = "gros";
    e.transfos.assign(1000, Transfo{0.5, 0, 0, 0.5, 0, 0, 0.001});
    // 1000 maps is the largest count that still reads back; one more is refused with a message.
    EXPECT_EQ(entreeNonRelisible(e), "");
    EXPECT_EQ(lireIFS(ecrireIFS({e}), "g.ifs").entrees.size(), 1u);  // the largest reads back
    e.transfos.push_back(e.transfos.back());
    EXPECT_EQ(entreeNonRelisible(e),
              "« gros » a 1001 transformations, 1000 au plus pour qu'un fichier se relise");
}

}  // namespace
