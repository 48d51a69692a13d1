// libFuzzer target: lireIFS on any bytes. What it loads, written back and
// read again, must come back as it was, bit for bit and without a message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fichiers/EcrivainIFS.h"
#include "fichiers/LecteurIFS.h"

namespace {

bool memesBits(double u, double v) noexcept { return std::memcmp(&u, &v, sizeof u) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    const std::string_view texte(reinterpret_cast<const char*>(d), n);
    const LectureIFS l = lireIFS(texte, "fuzz.ifs");
    // A file that gives nothing always says so.
    if (l.entrees.empty() && l.messages.empty()) std::abort();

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
