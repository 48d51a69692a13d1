// libFuzzer target: lireIFS on any bytes. What it loads, written back and
// read again, must come back as it was, bit for bit and without a message;
// its pieces are the text whole; an entry rewritten with its comments in
// place reads back as itself, each comment kept.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fichiers/EcrivainIFS.h"
#include "fichiers/LecteurIFS.h"

namespace {

bool memesBits(double u, double v) noexcept { return std::memcmp(&u, &v, sizeof u) == 0; }

std::vector<std::string> lignesTriees(const std::string& s) {
    std::vector<std::string> r;
    std::size_t debut = 0;
    while (debut <= s.size()) {
        const std::size_t fin = std::min(s.find('\n', debut), s.size());
        if (fin > debut) r.push_back(s.substr(debut, fin - debut));
        debut = fin + 1;
    }
    std::sort(r.begin(), r.end());
    return r;
}

// e with one map moved, written over its own text: one entry, the moved
// one, with all e's comments.
void recrire(const EntreeIFS& e) {
    EntreeIFS f = e;
    const double x = e.transfos[0].e == 0 ? 1 : 0;
    f.transfos[0].e = x;
    if (!f.transfos3D.empty()) f.transfos3D[0].t[0] = x;
    // After a line of its own, as in a file: a byte-order mark is then a name's.
    const LectureIFS l = lireIFS("\n" + texteEntree(f, &e), "fuzz.ifs");
    for (const std::string& sujet : l.sujets)
        if (!sujet.empty()) std::abort();
    if (l.entrees.size() != 1) std::abort();
    const EntreeIFS& g = l.entrees[0];
    if (g.nom != f.nom || !memesBits(g.transfos3D, f.transfos3D) || g.transfos.size() != f.transfos.size() ||
        lignesTriees(g.commentaire) != lignesTriees(f.commentaire))
        std::abort();
    for (std::size_t k = 0; k < g.transfos.size(); ++k)
        if (!memesBits(g.transfos[k].p, f.transfos[k].p) || !memesBits(g.transfos[k].e, f.transfos[k].e))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    const std::string_view texte(reinterpret_cast<const char*>(d), n);
    const LectureIFS l = lireIFS(texte, "fuzz.ifs");
    // A file that gives nothing always says so.
    if (l.entrees.empty() && l.messages.empty()) std::abort();
    std::string morceaux;
    for (const MorceauIFS& m : l.morceaux) {
        morceaux += m.texte;
        if (m.entree >= 0 && l.entrees[static_cast<std::size_t>(m.entree)].source != m.texte) std::abort();
    }
    if (morceaux != texte) std::abort();
    for (const EntreeIFS& e : l.entrees) recrire(e);

    const LectureIFS relue = lireIFS(ecrireIFS(l.entrees), "fuzz.ifs");
    if (!l.entrees.empty() && !relue.messages.empty()) std::abort();
    if (relue.entrees.size() != l.entrees.size()) std::abort();
    for (std::size_t i = 0; i < l.entrees.size(); ++i) {
        const EntreeIFS& a = l.entrees[i];
        const EntreeIFS& b = relue.entrees[i];
        if (a.nom != b.nom || a.commentaire != b.commentaire || a.transfos.size() != b.transfos.size() ||
            a.fenetreConnue != b.fenetreConnue || !memesBits(a.transfos3D, b.transfos3D))
            std::abort();
        // A 3D entry's planar maps are its maps' x, y parts.
        if (!a.transfos3D.empty() && !memesBits(a.transfos, partiesPlanes(a.transfos3D)))
            std::abort();
        // The text of what was read reads back as the same text.
        if (ecrireIFS({a}) != ecrireIFS({b})) std::abort();
        for (std::size_t k = 0; k < a.transfos.size(); ++k) {
            const Transfo& s = a.transfos[k];
            const Transfo& t = b.transfos[k];
            if (!(memesBits(s.a, t.a) && memesBits(s.b, t.b) && memesBits(s.c, t.c) &&
                  memesBits(s.d, t.d) && memesBits(s.e, t.e) && memesBits(s.f, t.f) &&
                  memesBits(s.p, t.p)))
                std::abort();
        }
        if (a.fenetreConnue && !(memesBits(a.fenetre.xmin, b.fenetre.xmin) &&
                                 memesBits(a.fenetre.ymax, b.fenetre.ymax)))
            std::abort();
    }
    return 0;
}
