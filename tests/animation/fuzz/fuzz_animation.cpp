// libFuzzer target: an animation file, any bytes. What reads is written
// back to the same animation and the same text, and its poses between the
// keys are finite maps over a window.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "animation/FormatAnimation.h"
#include "animation/Morphose.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    const LectureAnimation l = lireAnimation(std::string_view(reinterpret_cast<const char*>(d), n));
    if (!l.animation) {
        if (l.erreur.empty()) std::abort();
        return 0;
    }
    const std::string texte = ecrireAnimation(*l.animation);
    const LectureAnimation relue = lireAnimation(texte);
    if (!relue.animation || !(*relue.animation == *l.animation) || ecrireAnimation(*relue.animation) != texte)
        std::abort();
    const Animation& a = *l.animation;
    const Morphose m(a);
    for (int i = 0; i <= 8; ++i) {
        const Pose p = m.pose(a.debut() + (a.fin() - a.debut()) * i / 8);
        if (p.transfos.size() + p.transfos3D.size() != m.nbPistes()) std::abort();
        for (const Transfo& t : p.transfos)
            for (double v : {t.a, t.b, t.c, t.d, t.e, t.f, t.p})
                if (!std::isfinite(v)) std::abort();
        if (!(p.fenetre.xmin <= p.fenetre.xmax) || !(p.fenetre.ymin <= p.fenetre.ymax)) std::abort();
    }
    return 0;
}
