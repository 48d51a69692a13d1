#include "fichiers/EcrivainIFS.h"

#include <algorithm>
#include <string_view>

#include "fichiers/FormatIFS.h"
#include "model/FractalesCollection.h"
#include "model/Texte.h"
#include "model/TexteExact.h"

namespace {

// A name as the reader takes it back: blanks and punctuation as they are,
// but '{', ';' and control bytes (line breaks, Ctrl+Z) become '_', as
// does a first ',' or '}', blanks at
// either end go (the reader trims them), at most LETTRES_NOM_MAX letters,
// and an empty name becomes "sans-nom".
std::string nomEcrit(const std::string& nom) {
    std::string r;
    for (char c : premieresLettresUtf8(nom, LETTRES_NOM_MAX)) {
        const bool interdit =
            (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '{' || c == ';';
        r += interdit ? '_' : c;
    }
    r = std::string(sansBlancs(r));
    if (r.empty()) return "sans-nom";
    // Before a name the reader skips commas, and a '}' would close nothing.
    if (r.front() == ',' || r.front() == '}') r.front() = '_';
    return r;
}

// True when the name ends with what the reader takes for the entry's kind.
bool finitParGenre(const std::string& nom) {
    const std::size_t o = nom.rfind('(');
    if (o == std::string::npos) return false;
    const std::string genre = cleDeNom(nom.substr(o));
    return genre == "(3d)" || genre == "(2d)";
}

// The comment block before an entry, a line each; a line that does not
// start a comment is made one, so that it never reads as code.
void ecrireCommentaire(std::string& s, std::string_view commentaire) {
    while (!commentaire.empty()) {
        const std::size_t fin = std::min(commentaire.find('\n'), commentaire.size());
        std::string_view ligne = commentaire.substr(0, fin);
        commentaire.remove_prefix(std::min(fin + 1, commentaire.size()));
        while (!ligne.empty() && (ligne.back() == '\r' || ligne.back() == ' ' || ligne.back() == '\t'))
            ligne.remove_suffix(1);
        if (!ligne.empty() && ligne.front() != ';') s += "; ";
        s += ligne;
        s += '\n';
    }
}

}  // namespace

std::string entreeNonRelisible(const EntreeIFS& e) {
    if (e.transfos.empty()) return "« " + e.nom + " » n'a aucune transformation";
    if (e.transfos.size() > TRANSFOS_MAX)
        return "« " + e.nom + " » a " + std::to_string(e.transfos.size()) +
               " transformations, " + std::to_string(TRANSFOS_MAX) +
               " au plus pour qu'un fichier se relise";
    return {};
}

std::string ecrireIFS(const std::vector<EntreeIFS>& entrees) {
    std::string s;
    for (std::string_view ligne : ENTETE_IFS) {
        s += ligne;
        s += '\n';
    }
    for (const EntreeIFS& e : entrees) {
        s += '\n';
        ecrireCommentaire(s, e.commentaire);
        const std::string nom = nomEcrit(e.nom);
        s += nom;
        // The kind: always for an entry in space; for a planar one only when
        // its name would otherwise read as a kind ("cube(3D)" stays a name).
        if (!e.transfos3D.empty()) s += "(3D)";
        else if (finitParGenre(nom)) s += " (2D)";
        s += " {\n";
        if (e.fenetreConnue) {
            s += "  ; ";
            s += MARQUE_FENETRE;
            for (double v : {e.fenetre.xmin, e.fenetre.xmax, e.fenetre.ymin, e.fenetre.ymax}) {
                s += ' ';
                s += texteExact(v);
            }
            s += '\n';
        }
        if (!e.transfos3D.empty()) {
            for (const Transfo3D& t : e.transfos3D) {
                s += ' ';
                for (int i = 0; i < NB_COEFFICIENTS_3D; ++i) {
                    s += ' ';
                    s += texteExact(coefficient(t, i));
                }
                s += '\n';
            }
        } else {
            for (const Transfo& t : e.transfos) {
                s += ' ';
                for (double v : {t.a, t.b, t.c, t.d, t.e, t.f, t.p}) {
                    s += ' ';
                    s += texteExact(v);
                }
                s += '\n';
            }
        }
        s += "}\n";
    }
    return s;
}
