// What a save keeps of the file it writes over: every comment where it
// stood, the text of untouched entries byte for byte, and the entries the
// library did not take (refused, or past its capacity).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Document.h"
#include "fichiers/ChargementIFS.h"
#include "fichiers/LecteurIFS.h"
#include "model/Texte.h"

namespace {

struct Session {
    FractalesCollection c;
    Document d;

    void ouvrir(const std::string& texte) {
        const LectureIFS l = lireIFS(texte, "a.ifs");
        const BilanChargement b = chargerEntrees(c, l.entrees, "a.ifs", "/t/a.ifs");
        d.ouvert(c, "/t/a.ifs", l, b.parEntree, texte);
    }
    std::string enregistrer() {
        const EcritureIFS e = d.ecrire(c);
        EXPECT_TRUE(e.refus.empty());
        d.enregistre(c, "/t/a.ifs", e);
        return e.texte;
    }
    std::size_t indice(const std::string& nom) const {
        const int i = c.chercher(nom);
        EXPECT_GE(i, 0) << nom;
        return static_cast<std::size_t>(i);
    }
    // A rename and a moved map: an entry the user changed.
    void changer(const std::string& nom) {
        const std::size_t i = indice(nom);
        c.noms[i] = "changée";
        if (!c.ifs[i]->transfos3D.empty()) c.ifs[i]->transfos3D[0].t[0] += 1;
        c.ifs[i]->transfos[0].e += 1;
    }
};

// Every comment of texte, from its ';' to the line's end, blanks after it
// aside, in order.
std::vector<std::string> commentaires(const std::string& texte) {
    std::vector<std::string> r;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        const std::size_t fin = std::min(texte.find('\n', debut), texte.size());
        const std::string ligne = texte.substr(debut, fin - debut);
        const std::size_t pv = ligne.find(';');
        if (pv != std::string::npos) r.emplace_back(sansBlancs(ligne.substr(pv)));
        debut = fin + 1;
    }
    return r;
}

// An entry that stays as it is after each case's, to see that it keeps its
// text when its neighbour is rewritten.
const std::string TEMOIN = "temoin {   ; untouched\n  .5 0 0 .5 0 0 .5\n  .5 0 0 .5 1 0 .5\n}\n";

TEST(Enregistrement, LesCommentairesDeChaqueEndroit) {
    struct Cas {
        const char* ou;
        std::string texte;  // its first entry is "a"
    };
    const Cas cas[] = {
        {"before the entry, with a blank line",
         "; My collection, by someone\n\n; the first one\na {\n.5 0 0 .5 0 0 .5\n.5 0 0 .5 1 0 .5\n}\n"},
        {"on the header line, right after the brace",
         "a {; Designed by someone, 1993, with an old program\n.5 0 0 .5 0 0 .5\n.5 0 0 .5 1 0 .5\n}\n"},
        {"on the header line, after a blank",
         "a { ; comment allowed here\n.5 0 0 .5 0 0 .5\n.5 0 0 .5 1 0 .5\n}\n"},
        {"whole lines in the body",
         "a {\n  ; the stem\n.5 0 0 .5 0 0 .5\n  ; the leaves\n.5 0 0 .5 1 0 .5\n  ; done\n}\n"},
        {"at the end of rows", "a {\n.5 0 0 .5 0 0 .5 ; left\n.5 0 0 .5 1 0 .5 ; right\n}\n"},
        {"between two lines of one map",
         "a (3D) {\n.5 0 0 0 .5 0 0 0 .5 ; the matrix\n0 0 0 1 ; its shift\n}\n"},
        {"on the closing line", "a {\n.5 0 0 .5 0 0 .5\n.5 0 0 .5 1 0 .5\n} ; end of a\n"},
        {"weights as written, rows with no weight",
         "a {\n.5 0 0 .5 0 0 0.1428571\n.5 0 0 .5 1 0 0.1428571\n.5 0 0 .5 0 1 0.1428571\n"
         ".5 0 0 .5 1 1 0.1428571\n.5 0 0 .5 2 0 0.1428571\n.5 0 0 .5 0 2 0.1428571\n"
         ".5 0 0 .5 2 2 0.1428571\n}\nsans {\n.5 0 0 .5 0 0\n.5 0 0 .5 1 0\n}\n"},
        {"CRLF line ends",
         "; dos\r\na { ; header\r\n.5 0 0 .5 0 0 .5 ; row\r\n.5 0 0 .5 1 0 .5\r\n} ; end\r\n"},
        {"the next entry on the closing line", "a { ; one\n.5 0 0 .5 0 0 1 } b { ; two\n.5 0 0 .5 0 0 1\n}\n"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.ou);
        const std::string fichier = k.texte + TEMOIN + "\n; after the last entry\n; and its second line\n";
        {
            Session s;
            s.ouvrir(fichier);
            EXPECT_FALSE(s.d.modifie(s.c));
            EXPECT_EQ(s.enregistrer(), fichier);  // untouched: the same bytes
        }
        Session s;
        s.ouvrir(fichier);
        s.changer("a");
        EXPECT_TRUE(s.d.modifie(s.c));
        const std::string ecrit = s.enregistrer();
        EXPECT_EQ(commentaires(ecrit), commentaires(fichier)) << ecrit;
        EXPECT_NE(ecrit.find(TEMOIN), std::string::npos) << ecrit;
        // The change is in the file, and a header comment on the header line.
        const LectureIFS l = lireIFS(ecrit, "a.ifs");
        EXPECT_TRUE(l.messages.empty()) << l.messages.front();
        ASSERT_GE(l.entrees.size(), 2u);
        EXPECT_EQ(l.entrees[0].nom, "changée");
        EXPECT_EQ(l.entrees[0].commentaire, s.c.commentaires[s.indice("changée")]);
        EXPECT_EQ(l.entrees[0].transfos[0].e, s.c.ifs[s.indice("changée")]->transfos[0].e);
        const std::vector<std::string> avant = commentaires(fichier.substr(0, fichier.find('\n')));
        if (fichier.find('{') < fichier.find('\n') && !avant.empty()) {
            const std::string enTete = ecrit.substr(0, ecrit.find('\n'));
            EXPECT_NE(enTete.find("changée"), std::string::npos) << enTete;
            EXPECT_NE(enTete.find(avant[0]), std::string::npos) << enTete;
        }
        // Saved once more, unchanged: the same text.
        Session t;
        t.ouvrir(ecrit);
        EXPECT_EQ(t.enregistrer(), ecrit);
    }
}

// Each kind of entry the library refuses stays in the file, in its place,
// through a save that rewrites its neighbours.
TEST(Enregistrement, LesEntreesRefuseesRestentEnPlace) {
    std::string mille = "trop {\n";
    for (int k = 0; k < 1001; ++k) mille += ".5 0 0 .5 0 0 1\n";
    mille += "}\n";
    const struct {
        const char* quoi;
        std::string texte;
    } cas[] = {
        {"a NaN", "nan { ; broken\n.5 0 0 .5 0 0 nan\n}\n"},
        {"more than 1,000 maps", mille},
        {"an empty entry", "; nothing yet\nvide {\n}\n"},
        {"a wrong count", "compte {\n.5 0 0 .5 0 0\n.5 0 0 .5 1 0 .5\n}\n"},
        {"a word", "mot {\n.5 0 0 .5 0 0 un\n}\n"},
        {"a line outside any entry", "ceci n'est pas une entrée\n"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.quoi);
        const std::string fichier = "a {\n.5 0 0 .5 0 0 1\n}\n" + k.texte + TEMOIN;
        Session s;
        s.ouvrir(fichier);
        EXPECT_EQ(s.enregistrer(), fichier);
        s.changer("a");
        s.c.retirer(static_cast<int>(s.indice("temoin")));
        const std::string ecrit = s.enregistrer();
        const std::size_t ou = ecrit.find(k.texte);
        ASSERT_NE(ou, std::string::npos) << ecrit;
        EXPECT_LT(ecrit.find("changée"), ou);
        EXPECT_EQ(ecrit.find("temoin"), std::string::npos);
    }
}

// A file larger than the library: the entries it could not take are
// written back as they were, after the changed ones.
TEST(Enregistrement, UneBibliothequeTropGrandeGardeTout) {
    const int n = MAX_NB_FRACTALES + 20;  // the built-ins leave 34 out
    std::string fichier;
    for (int k = 0; k < n; ++k)
        fichier += "e" + std::to_string(k) + " { ; n° " + std::to_string(k) + "\n.5 0 0 .5 0 0 1\n}\n";
    Session s;
    s.ouvrir(fichier);
    ASSERT_EQ(s.c.nbFractales, MAX_NB_FRACTALES);
    s.changer("e0");
    const std::string ecrit = s.enregistrer();
    const LectureIFS l = lireIFS(ecrit, "a.ifs");
    ASSERT_EQ(l.entrees.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(l.entrees[0].nom, "changée");
    EXPECT_EQ(ecrit.substr(ecrit.find("e1 {")), fichier.substr(fichier.find("e1 {")));
    EXPECT_FALSE(s.d.modifie(s.c));
}

}  // namespace
