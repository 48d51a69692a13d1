#include "fichiers/EcrivainIFS.h"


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

}  // namespace

std::string ecrireIFS(const std::vector<EntreeIFS>& entrees) {
    std::string s =
        "; Bibliothèque IFS écrite par Quilvane : par transformation a b c d e f p,\n"
        "; x' = a*x + b*y + e, y' = c*x + d*y + f, choisie avec le poids p.\n";
    for (const EntreeIFS& e : entrees) {
        s += '\n';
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
