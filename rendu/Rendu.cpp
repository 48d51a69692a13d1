#include "rendu/Rendu.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "rendu/Ombrage.h"

namespace {

std::uint64_t cellules(const OptionsRendu& o) {
    const std::uint64_t s = static_cast<std::uint64_t>(std::max(1, o.surechantillonnage));
    return static_cast<std::uint64_t>(std::max(0, o.largeur)) * s *
           static_cast<std::uint64_t>(std::max(0, o.hauteur)) * s;
}

}  // namespace

std::uint64_t pointsParDefaut(const OptionsRendu& options) {
    return std::max(POINTS_PAR_TRONCON, cellules(options) * POINTS_PAR_CELLULE);
}

Accumulation accumulationDe(const OptionsRendu& options) {
    if (options.couleurParTransfo) return Accumulation::Couleur;
    return options.densite ? Accumulation::Nombre : Accumulation::Presence;
}

std::uint64_t memoireNecessaire(const OptionsRendu& options, int threads) {
    const std::uint64_t points = options.points != 0 ? options.points : pointsParDefaut(options);
    const std::uint64_t grilles = static_cast<std::uint64_t>(threadsUtiles(points, threads));
    const std::uint64_t image = static_cast<std::uint64_t>(std::max(0, options.largeur)) *
                                static_cast<std::uint64_t>(std::max(0, options.hauteur)) * 4;
    return grilles * cellules(options) * octetsParCellule(accumulationDe(options)) + image;
}

std::uint64_t memoireDisponible() {
    std::ifstream meminfo("/proc/meminfo");
    std::string ligne;
    while (std::getline(meminfo, ligne)) {
        if (ligne.rfind("MemAvailable:", 0) != 0) continue;
        std::istringstream champs(ligne.substr(13));
        std::uint64_t kio = 0;
        if (champs >> kio) return kio * 1024;
    }
    return 0;
}

Fenetre ajusterAuFormat(const Fenetre& monde, int largeur, int hauteur) {
    if (largeur <= 0 || hauteur <= 0) return monde;
    const double l = monde.xmax - monde.xmin;
    const double h = monde.ymax - monde.ymin;
    if (!(l > 0 && h > 0)) return monde;
    const double format = static_cast<double>(largeur) / hauteur;
    Fenetre f = monde;
    if (l / h < format) {
        const double cx = (monde.xmin + monde.xmax) / 2, demi = h * format / 2;
        f.xmin = cx - demi;
        f.xmax = cx + demi;
    } else {
        const double cy = (monde.ymin + monde.ymax) / 2, demi = l / format / 2;
        f.ymin = cy - demi;
        f.ymax = cy + demi;
    }
    return f;
}

bool rendre(const std::vector<Transfo>& transfos, const Fenetre& monde, const OptionsRendu& options,
            int threads, Ecran& image, const SuiviComptage& suivi) {
    const int s = std::clamp(options.surechantillonnage, 1, SURECHANTILLONNAGE_MAX);
    TravailComptage travail;
    travail.transfos = transfos;
    travail.monde = monde;
    travail.largeur = options.largeur * s;
    travail.hauteur = options.hauteur * s;
    travail.points = options.points != 0 ? options.points : pointsParDefaut(options);
    travail.mode = accumulationDe(options);
    Comptes comptes;
    if (!compter(travail, threads, comptes, suivi)) return false;
    ombrer(comptes, options.densite, s, image, threads);
    return true;
}
