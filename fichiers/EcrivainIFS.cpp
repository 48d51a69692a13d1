#include "fichiers/EcrivainIFS.h"

#include <algorithm>
#include <string_view>

#include "fichiers/FormatIFS.h"
#include "model/TexteExact.h"

namespace {

// A name the reader takes as it is: forbidden bytes become '_', an empty
// name becomes "sans-nom", at most LETTRES_NOM_MAX letters.
std::string nomEcrit(const std::string& nom) {
    std::string r;
    std::size_t lettres = 0;
    for (char c : nom) {
        const bool suite = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (!suite && ++lettres > LETTRES_NOM_MAX) break;
        const bool interdit = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' ||
                              c == '\v' || c == '(' || c == '{' || c == ';';
        r += interdit ? '_' : c;
    }
    return r.empty() ? "sans-nom" : r;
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
        s += nomEcrit(e.nom);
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
        for (const Transfo& t : e.transfos) {
            s += ' ';
            for (double v : {t.a, t.b, t.c, t.d, t.e, t.f, t.p}) {
                s += ' ';
                s += texteExact(v);
            }
            s += '\n';
        }
        s += "}\n";
    }
    return s;
}
