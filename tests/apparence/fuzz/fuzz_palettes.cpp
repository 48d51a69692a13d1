// libFuzzer target: the GIMP readers and the look's text on any bytes. A
// file gives a palette or a message, never both or neither; a palette's
// colours are defined everywhere; a look read and written reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "apparence/Apparence.h"
#include "apparence/LectureGimp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    const std::string_view texte(reinterpret_cast<const char*>(d), n);
    for (const LecturePalette& l : {lireFichierGimp(texte), lireDegradeGimp(texte), lirePaletteGimp(texte)}) {
        if (l.palette.has_value() == !l.erreur.empty()) std::abort();
        if (l.palette) {
            if (l.palette->segments.empty()) std::abort();
            (void)echantillonner(*l.palette, 3);
        }
    }
    std::vector<std::string> erreurs;
    const Apparence a = lireApparence(texte, erreurs);
    std::vector<std::string> encore;
    if (!(lireApparence(texteApparence(a), encore) == a) || !encore.empty()) std::abort();
    return 0;
}
