#include "ajustement/Ajustement.h"

// Sections: pseudo-random draws, grid and world, seeds from the shape, one
// chain of changes, the schedule.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

#include "ajustement/Collage.h"
#include "model/Equipe.h"
#include "model/Hasard.h"

namespace {

// --- pseudo-random draws --------------------------------------------------------------

// A source of its own per chain, from the run's seed and the chain's number:
// the same chain draws the same values on any thread.
class Tirage {
public:
    Tirage(std::uint64_t graine, std::uint64_t numero) {
        std::uint64_t z = graine * 0x9E3779B97F4A7C15ULL + numero * 0xD1B54A32D192ED03ULL + 0x632BE59BD9B4E019ULL;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        etat_ = (z ^ (z >> 31)) | 1;
    }
    double uniforme() { return static_cast<double>(xorshift64Etoile(etat_) >> 11) * 0x1.0p-53; }
    int entier(int n) { return static_cast<int>(uniforme() * n) % n; }
    double normale() {
        const double u = 1 - uniforme(), v = uniforme();
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
    }

private:
    std::uint64_t etat_;
};

// --- grid and world ----------------------------------------------------------------------

// The grid (x right, y down, Collage::COTE cells over the shape's square)
// and the world (y up) differ by a scale and a flip of y: a map is carried
// across by conjugation, which keeps its singular values.
struct Passage {
    CarreMonde carre;
    double k() const { return carre.cote / Collage::COTE; }

    Transfo versMonde(const Transfo& g) const {
        const double ox = carre.x0, oy = carre.y0 + carre.cote;
        Transfo w;
        w.a = g.a;
        w.b = -g.b;
        w.c = -g.c;
        w.d = g.d;
        w.e = k() * g.e + ox - (w.a * ox + w.b * oy);
        w.f = -k() * g.f + oy - (w.c * ox + w.d * oy);
        return w;
    }
    Transfo versGrille(const Transfo& w) const {
        const double ox = carre.x0, oy = carre.y0 + carre.cote;
        Transfo g;
        g.a = w.a;
        g.b = -w.b;
        g.c = -w.c;
        g.d = w.d;
        g.e = (w.e + w.a * ox + w.b * oy - ox) / k();
        g.f = -(w.f + w.c * ox + w.d * oy - oy) / k();
        return g;
    }
};

// The world's maps of cartes, each weighted by its area (with a floor, so
// that a thin map still gets points).
std::vector<Transfo> transfosMonde(const std::vector<CarteContractante>& cartes, const Passage& passage) {
    std::vector<Transfo> r;
    double somme = 0;
    for (const CarteContractante& c : cartes) {
        Transfo t = passage.versMonde(c.transfo(Collage::CENTRE, Collage::CENTRE));
        t.p = std::max(std::fabs(t.a * t.d - t.b * t.c), 0.01);
        somme += t.p;
        r.push_back(t);
    }
    for (Transfo& t : r) t.p /= somme;
    return r;
}

// --- seeds from the shape ------------------------------------------------------------------

struct Moments {
    double mx = 0, my = 0, sxx = 0, sxy = 0, syy = 0;
};

Moments moments(const std::vector<std::pair<float, float>>& p, const std::vector<int>& membres, int groupe) {
    Moments m;
    double n = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (groupe < 0 || membres[i] == groupe) {
            m.mx += p[i].first;
            m.my += p[i].second;
            ++n;
        }
    if (n == 0) return m;
    m.mx /= n;
    m.my /= n;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (groupe < 0 || membres[i] == groupe) {
            const double dx = p[i].first - m.mx, dy = p[i].second - m.my;
            m.sxx += dx * dx;
            m.sxy += dx * dy;
            m.syy += dy * dy;
        }
    // A cell's own spread, so that a line or a single cell has a width.
    m.sxx = m.sxx / n + 1.0 / 12;
    m.syy = m.syy / n + 1.0 / 12;
    m.sxy /= n;
    return m;
}

// The symmetric square root of [sxx sxy; sxy syy] (or of its inverse) as
// a, b, c, d.
Transfo racine(const Moments& m, bool inverse) {
    const double tr = m.sxx + m.syy, det = std::max(m.sxx * m.syy - m.sxy * m.sxy, 1e-12);
    const double s = std::sqrt(det), t = std::sqrt(tr + 2 * s);
    Transfo r;
    r.a = (m.sxx + s) / t;
    r.b = r.c = m.sxy / t;
    r.d = (m.syy + s) / t;
    if (inverse) {
        const double d = r.a * r.d - r.b * r.c;
        r = Transfo{r.d / d, -r.b / d, -r.c / d, r.a / d, 0, 0, 0};
    }
    return r;
}

Transfo produit(const Transfo& u, const Transfo& v) {
    return Transfo{u.a * v.a + u.b * v.c, u.a * v.b + u.b * v.d, u.c * v.a + u.d * v.c, u.c * v.b + u.d * v.d, 0, 0, 0};
}

// The ridge of the shape's inside distance: cells farther from the
// background than their eight neighbours (a skeleton, thick by a cell).
std::vector<int> crete(const Masque& forme) {
    const int C = forme.largeur, T = C + 2;
    std::vector<std::uint8_t> fond(static_cast<std::size_t>(T * T), 1);
    for (int y = 0; y < C; ++y)
        for (int x = 0; x < C; ++x) fond[static_cast<std::size_t>((y + 1) * T + x + 1)] = !forme.allume(x, y);
    std::vector<float> d(fond.size());
    distancesAuxAllumees(fond.data(), T, T, d.data());
    std::vector<int> r;
    for (int y = 1; y <= C; ++y)
        for (int x = 1; x <= C; ++x) {
            const float v = d[static_cast<std::size_t>(y * T + x)];
            if (v < 1) continue;
            bool sommet = true;
            for (int dy = -1; dy <= 1 && sommet; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (d[static_cast<std::size_t>((y + dy) * T + x + dx)] > v) sommet = false;
            if (sommet) r.push_back((y - 1) * C + (x - 1));
        }
    return r;
}

// A start of n maps: the shape cut into n parts around centres drawn from
// its skeleton (farthest points in turn) or from the whole (k-means++),
// each part's ellipse of inertia the image of the whole's, turned by the
// quarter turn or reflection that best fits the collage.
std::vector<CarteContractante> semer(Collage& collage, const Masque& forme, int n, bool parCrete, Tirage& tirage) {
    const auto& p = collage.points();
    std::vector<std::pair<double, double>> centres;
    auto d2 = [](double ax, double ay, double bx, double by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); };
    if (parCrete) {
        const std::vector<int> c = crete(forme);
        if (!c.empty()) {
            const int premier = c[static_cast<std::size_t>(tirage.entier(static_cast<int>(c.size())))];
            centres.emplace_back(premier % forme.largeur + 0.5, premier / forme.largeur + 0.5);
            while (static_cast<int>(centres.size()) < n) {
                double loin = -1;
                int choisi = c.front();
                for (int v : c) {
                    double proche = std::numeric_limits<double>::max();
                    for (const auto& [cx, cy] : centres)
                        proche = std::min(proche, d2(v % forme.largeur + 0.5, v / forme.largeur + 0.5, cx, cy));
                    if (proche > loin) {
                        loin = proche;
                        choisi = v;
                    }
                }
                centres.emplace_back(choisi % forme.largeur + 0.5, choisi / forme.largeur + 0.5);
            }
        }
    }
    if (centres.empty()) {
        const auto& q = p[static_cast<std::size_t>(tirage.entier(static_cast<int>(p.size())))];
        centres.emplace_back(q.first, q.second);
        std::vector<double> proche(p.size(), std::numeric_limits<double>::max());
        while (static_cast<int>(centres.size()) < n) {
            double somme = 0;
            for (std::size_t i = 0; i < p.size(); ++i) {
                proche[i] = std::min(proche[i], d2(p[i].first, p[i].second, centres.back().first, centres.back().second));
                somme += proche[i];
            }
            double r = tirage.uniforme() * somme;
            std::size_t i = 0;
            while (i + 1 < p.size() && (r -= proche[i]) > 0) ++i;
            centres.emplace_back(p[i].first, p[i].second);
        }
    }
    // A few rounds of Lloyd's.
    std::vector<int> membres(p.size(), 0);
    for (int tour = 0; tour < 6; ++tour) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            double meilleur = std::numeric_limits<double>::max();
            for (int k = 0; k < n; ++k) {
                const double v = d2(p[i].first, p[i].second, centres[static_cast<std::size_t>(k)].first, centres[static_cast<std::size_t>(k)].second);
                if (v < meilleur) {
                    meilleur = v;
                    membres[i] = k;
                }
            }
        }
        for (int k = 0; k < n; ++k) {
            const Moments m = moments(p, membres, k);
            if (m.mx != 0 || m.my != 0) centres[static_cast<std::size_t>(k)] = {m.mx, m.my};
        }
    }

    const Moments tout = moments(p, membres, -1);
    const Transfo versUnite = racine(tout, true);
    std::vector<CarteContractante> cartes;
    std::vector<Transfo> lineaires;
    for (int k = 0; k < n; ++k) {
        Moments m = moments(p, membres, k);
        if (m.mx == 0 && m.my == 0) {
            m = tout;
            m.sxx = m.syy = 1;
            m.sxy = 0;
            m.mx = centres[static_cast<std::size_t>(k)].first;
            m.my = centres[static_cast<std::size_t>(k)].second;
        }
        const Transfo A = produit(racine(m, false), versUnite);
        lineaires.push_back(A);
        Transfo t = A;
        t.e = m.mx - (A.a * tout.mx + A.b * tout.my);
        t.f = m.my - (A.c * tout.mx + A.d * tout.my);
        cartes.push_back(CarteContractante::depuis(t, Collage::CENTRE, Collage::CENTRE));
    }
    collage.poser(cartes);
    double e = collage.energie();
    // Each map turned by the quarter turns and reflections of its part.
    for (int k = 0; k < n; ++k) {
        CarteContractante meilleure = collage.cartes()[static_cast<std::size_t>(k)];
        const CarteContractante base = meilleure;
        for (int q = 1; q < 8; ++q) {
            CarteContractante c = base;
            // Turning the whole before mapping it: R(phi) takes the turn.
            c.phi += (q % 4) * std::numbers::pi / 2;
            if (q >= 4) {
                c.miroir = !c.miroir;
            }
            collage.changer(k, c);
            const double v = collage.energie();
            if (v < e) {
                e = v;
                meilleure = c;
            } else {
                collage.annuler();
            }
        }
    }
    return collage.cartes();
}

// --- one chain of changes ------------------------------------------------------------------

// What stops the work (the time, Annuler), shared by the chains.
struct Arret {
    std::chrono::steady_clock::time_point limite;
    bool limiteeParTemps = false;
    const std::atomic<bool>* annuler = nullptr;
    std::atomic<double>* avancement = nullptr;
    double total = 1;
    std::atomic<std::uint64_t> faits{0};
    std::atomic<bool> arrete{false};

    bool verifier(std::uint64_t nouveaux) {
        const std::uint64_t f = faits.fetch_add(nouveaux) + nouveaux;
        if (avancement) avancement->store(std::min(1.0, static_cast<double>(f) / total));
        if ((annuler && annuler->load()) || (limiteeParTemps && std::chrono::steady_clock::now() >= limite))
            arrete.store(true);
        return arrete.load();
    }
};

// After a change of m's linear part, the translation that keeps the image
// of q where avant sent it: the map then turns or stretches about that
// point, the change a fit most often needs (a corner that is right, an
// edge that is not).
void garderImage(CarteContractante& m, const CarteContractante& avant, std::pair<float, float> q) {
    const Transfo a = avant.transfo(Collage::CENTRE, Collage::CENTRE), b = m.transfo(Collage::CENTRE, Collage::CENTRE);
    m.cx += (a.a * q.first + a.b * q.second + a.e) - (b.a * q.first + b.b * q.second + b.e);
    m.cy += (a.c * q.first + a.d * q.second + a.f) - (b.c * q.first + b.d * q.second + b.f);
}

struct Chaine {
    std::vector<CarteContractante> cartes;
    double energie = std::numeric_limits<double>::max();
};

// A (1+1) evolution strategy on the collage: one map changed at a time,
// kept when the energy does not grow; the step grows on success and shrinks
// on failure (about one change in five kept). Now and then a map is moved
// to a part of the shape nothing covers, turned a quarter or reflected.
Chaine affiner(Collage& collage, std::vector<CarteContractante> depart, std::uint64_t essais, double pas,
               Tirage& tirage, Arret& arret) {
    collage.poser(depart);
    Chaine c{depart, collage.energie()};
    const auto& points = collage.points();
    const int n = static_cast<int>(depart.size());
    constexpr std::uint64_t LOT = 64;
    for (std::uint64_t i = 0; i < essais; ++i) {
        if (i % LOT == LOT - 1 && arret.verifier(LOT)) break;
        const int k = tirage.entier(n);
        CarteContractante m = collage.cartes()[static_cast<std::size_t>(k)];
        const double r = tirage.uniforme();
        if (r < 0.45) {
            m.cx += 4 * pas * tirage.normale();
            m.cy += 4 * pas * tirage.normale();
            m.theta += 0.2 * pas * tirage.normale();
            m.phi += 0.2 * pas * tirage.normale();
            m.u1 += 0.4 * pas * tirage.normale();
            m.u2 += 0.4 * pas * tirage.normale();
        } else if (r < 0.9) {
            // One degree of freedom alone: near a fit, a change of all six
            // at once almost always spoils one of them.
            const CarteContractante avant = m;
            const double g = pas * tirage.normale();
            switch (tirage.entier(6)) {
            case 0: m.cx += 4 * g; break;
            case 1: m.cy += 4 * g; break;
            case 2: m.theta += 0.2 * g; m.phi -= 0.2 * g; break;  // the axes turn, the map's turn stays
            case 3: m.theta += 0.2 * g; break;
            case 4: m.u1 += 0.4 * g; m.u2 += 0.4 * g; break;
            default: (tirage.entier(2) ? m.u1 : m.u2) += 0.4 * g; break;
            }
            if (tirage.uniforme() < 0.5) garderImage(m, avant, points[static_cast<std::size_t>(tirage.entier(static_cast<int>(points.size())))]);
        } else if (r < 0.95) {
            const auto trous = collage.nonCouvertes();
            if (trous.empty()) continue;
            const auto& [x, y] = trous[static_cast<std::size_t>(tirage.entier(static_cast<int>(trous.size())))];
            m.cx = x + 0.5;
            m.cy = y + 0.5;
        } else if (r < 0.975) {
            m.phi += std::numbers::pi / 2;
        } else {
            m.miroir = !m.miroir;
        }
        collage.changer(k, m);
        const double e = collage.energie();
        if (e <= c.energie) {
            c.energie = e;
            pas = std::min(pas * 1.1, 3.0);
        } else {
            collage.annuler();
            pas = std::max(pas * 0.975, 0.02);
        }
    }
    c.cartes = collage.cartes();
    return c;
}

// --- the schedule -----------------------------------------------------------------------------

// A map's cost in the final choice: one more map must earn its place.
constexpr double PRIX_TRANSFO = 0.004;

struct Candidat {
    std::vector<CarteContractante> cartes;
    std::vector<Transfo> transfos;
    Mesure mesure;
    double note = std::numeric_limits<double>::max();
};

double noteDe(const Mesure& m, std::size_t transfos, bool compterTransfos) {
    return (1 - m.iou) + Collage::POIDS_CHAMFER * m.chamfer +
           (compterTransfos ? PRIX_TRANSFO * static_cast<double>(transfos) : 0);
}

Candidat juger(const std::vector<CarteContractante>& cartes, const Masque& grille, const Passage& passage,
               bool compterTransfos, std::uint64_t points = 0) {
    Candidat c;
    c.cartes = cartes;
    c.transfos = transfosMonde(cartes, passage);
    c.mesure = mesurer(grille, masqueAttracteur(c.transfos, passage.carre, 1, COTE_MESURE, points));
    c.note = noteDe(c.mesure, cartes.size(), compterTransfos);
    return c;
}

// Points of the attractors drawn while polishing: enough to light every cell
// of a shape, at a fraction of a full draw's cost.
constexpr std::uint64_t POINTS_POLISSAGE = 100000;
// A polishing draw's cost counted in collage changes.
constexpr std::uint64_t COUT_DESSIN = 30;

// The candidates judged on their attractors (on the team's threads, each
// drawn on one: the same pictures whatever their number), best first, ties
// to the earlier.
std::vector<Candidat> classer(const std::vector<std::vector<CarteContractante>>& candidats, const Masque& grille,
                              const Passage& passage, int threads, bool compterTransfos) {
    std::vector<Candidat> notes(candidats.size());
    std::atomic<std::size_t> suivant{0};
    enEquipe(threads, [&](int, int) {
        for (std::size_t i; (i = suivant.fetch_add(1)) < candidats.size();)
            notes[i] = juger(candidats[i], grille, passage, compterTransfos, POINTS_POLISSAGE);
    });
    std::stable_sort(notes.begin(), notes.end(), [](const Candidat& a, const Candidat& b) { return a.note < b.note; });
    return notes;
}

// The last sub-cell adjustments the collage cannot see (it moves whole
// cells): small changes of one map at a time, kept when the attractor, as
// the renderer draws it, does not get worse.
Candidat polir(const Candidat& depart, const Masque& grille, const std::vector<std::pair<float, float>>& points,
               const Passage& passage, std::uint64_t dessins, bool compterTransfos, Tirage& tirage, Arret& arret) {
    std::vector<CarteContractante> cartes = depart.cartes;
    const int n = static_cast<int>(cartes.size());
    double note = juger(cartes, grille, passage, compterTransfos, POINTS_POLISSAGE).note;
    double pas = 1;
    for (std::uint64_t i = 0; i < dessins; ++i) {
        if (arret.verifier(COUT_DESSIN)) break;
        const int k = tirage.entier(n);
        const CarteContractante avant = cartes[static_cast<std::size_t>(k)];
        CarteContractante& m = cartes[static_cast<std::size_t>(k)];
        // One kind of change at a time, each about a third of a cell at the
        // grid's scale.
        const double g = pas * tirage.normale();
        switch (tirage.entier(6)) {
        case 0: m.cx += 0.3 * g; break;
        case 1: m.cy += 0.3 * g; break;
        case 2: m.theta += 0.005 * g; break;
        case 3: m.phi += 0.005 * g; break;
        case 4: m.u1 += 0.02 * g; m.u2 += 0.02 * g; break;
        default: (tirage.entier(2) ? m.u1 : m.u2) += 0.02 * g; break;
        }
        if (tirage.uniforme() < 0.5) garderImage(m, avant, points[static_cast<std::size_t>(tirage.entier(static_cast<int>(points.size())))]);
        const double v = juger(cartes, grille, passage, compterTransfos, POINTS_POLISSAGE).note;
        if (v <= note) {
            note = v;
            pas = std::min(pas * 1.1, 4.0);
        } else {
            m = avant;
            pas = std::max(pas * 0.975, 0.05);
        }
    }
    return juger(cartes, grille, passage, compterTransfos);
}

// The best of candidats after the two best are polished on the team.
Candidat finir(const std::vector<std::vector<CarteContractante>>& candidats, const Masque& grille,
               const Passage& passage, std::uint64_t dessins, bool compterTransfos, const OptionsAjustement& o,
               std::uint64_t premierNumero, Arret& arret) {
    std::vector<Candidat> classes = classer(candidats, grille, passage, o.threads, compterTransfos);
    const std::vector<std::pair<float, float>> points = Collage(grille).points();
    constexpr std::size_t POLIS = 2;
    const std::size_t n = std::min(POLIS, classes.size());
    std::vector<Candidat> polis(n);
    std::atomic<std::size_t> suivant{0};
    enEquipe(o.threads, [&](int, int) {
        for (std::size_t i; (i = suivant.fetch_add(1)) < n;) {
            Tirage tirage(o.graine, premierNumero + i);
            polis[i] = arret.arrete.load() ? juger(classes[i].cartes, grille, passage, compterTransfos)
                                           : polir(classes[i], grille, points, passage, dessins, compterTransfos, tirage, arret);
        }
    });
    // The ranking drew with the polish's points: the first again as the
    // measures draw it.
    Candidat meilleur = juger(classes.front().cartes, grille, passage, compterTransfos);
    for (const Candidat& c : polis)
        if (c.note < meilleur.note) meilleur = c;
    return meilleur;
}

std::uint64_t essaisDe(const OptionsAjustement& o) {
    if (o.essais > 0) return o.essais;
    return static_cast<std::uint64_t>(std::max(o.secondes, 0.1) * ESSAIS_PAR_SECONDE);
}

void preparerArret(Arret& arret, const OptionsAjustement& o, double total) {
    arret.total = total;
    arret.annuler = o.annuler;
    arret.avancement = o.avancement;
    if (o.secondes > 0) {
        arret.limiteeParTemps = true;
        // The final judgement draws a few attractors: leave it its share.
        arret.limite = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(o.secondes * 0.9));
    }
}

// Runs taches chains on the team, the i-th by faire(i, collage); results by
// number, whatever thread ran them.
template <class Faire>
std::vector<Chaine> enChaines(const Masque& grille, int taches, int threads, Arret& arret, Faire faire) {
    std::vector<Chaine> r(static_cast<std::size_t>(taches));
    std::atomic<int> suivante{0};
    enEquipe(threads, [&](int, int) {
        Collage collage(grille);
        for (int i; (i = suivante.fetch_add(1)) < taches;) {
            if (arret.arrete.load()) break;
            r[static_cast<std::size_t>(i)] = faire(i, collage);
        }
    });
    return r;
}

}  // namespace

ResultatAjustement ajuster(const Silhouette& forme, const OptionsAjustement& options) {
    const Masque grille = forme.grille();
    const Passage passage{forme.carre()};
    std::vector<int> nombres;
    if (options.transfos > 0)
        nombres.push_back(std::clamp(options.transfos, TRANSFOS_MIN_AJUSTEMENT, TRANSFOS_MAX_AJUSTEMENT));
    else
        for (int n = TRANSFOS_CHOIX_MIN; n <= TRANSFOS_CHOIX_MAX; ++n) nombres.push_back(n);

    // A third of the work explores: several starts per map count, half
    // from the skeleton, half from k-means; most of the rest refines the
    // best few on the collage, a fifth polishes the two best on their
    // attractors.
    const std::uint64_t total = essaisDe(options);
    const int departsParNombre = nombres.size() == 1 ? 6 : 4;
    const int departs = static_cast<int>(nombres.size()) * departsParNombre;
    constexpr int FINALISTES = 4;
    const std::uint64_t essais1 = std::max<std::uint64_t>(total * 35 / 100 / static_cast<std::uint64_t>(departs), 100);
    const std::uint64_t essais2 = std::max<std::uint64_t>(total * 45 / 100 / FINALISTES, 100);
    const std::uint64_t dessins = total / 5 / COUT_DESSIN / 2;
    Arret arret;
    preparerArret(arret, options,
                  static_cast<double>(essais1 * static_cast<std::uint64_t>(departs) + essais2 * FINALISTES +
                                      dessins * COUT_DESSIN * 2));

    const std::vector<Chaine> premiers = enChaines(grille, departs, options.threads, arret, [&](int i, Collage& collage) {
        Tirage tirage(options.graine, static_cast<std::uint64_t>(i));
        const int n = nombres[static_cast<std::size_t>(i / departsParNombre)];
        auto depart = semer(collage, grille, n, i % 2 == 0, tirage);
        return affiner(collage, std::move(depart), essais1, 1.0, tirage, arret);
    });

    // The best few, a map's price counted, ties to the earlier.
    std::vector<int> ordre;
    for (int i = 0; i < departs; ++i)
        if (!premiers[static_cast<std::size_t>(i)].cartes.empty()) ordre.push_back(i);
    auto note = [&](int i) {
        const Chaine& c = premiers[static_cast<std::size_t>(i)];
        return c.energie + PRIX_TRANSFO * static_cast<double>(c.cartes.size());
    };
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return note(a) < note(b); });
    if (ordre.size() > FINALISTES) ordre.resize(FINALISTES);

    std::vector<std::vector<CarteContractante>> candidats;
    for (int i : ordre) candidats.push_back(premiers[static_cast<std::size_t>(i)].cartes);
    if (!arret.arrete.load()) {
        const std::vector<Chaine> seconds =
            enChaines(grille, static_cast<int>(ordre.size()), options.threads, arret, [&](int i, Collage& collage) {
                Tirage tirage(options.graine, static_cast<std::uint64_t>(departs + i));
                return affiner(collage, premiers[static_cast<std::size_t>(ordre[static_cast<std::size_t>(i)])].cartes,
                               essais2, 0.3, tirage, arret);
            });
        for (const Chaine& c : seconds)
            if (!c.cartes.empty()) candidats.push_back(c.cartes);
    }
    if (candidats.empty()) {
        // Stopped before any start ended: one start, seeded only.
        Collage collage(grille);
        Tirage tirage(options.graine, 0);
        candidats.push_back(semer(collage, grille, nombres.front(), true, tirage));
    }
    const Candidat c = finir(candidats, grille, passage, dessins, options.transfos == 0, options,
                             static_cast<std::uint64_t>(departs + FINALISTES), arret);
    if (options.avancement) options.avancement->store(1.0);
    return {c.transfos, c.mesure, arret.arrete.load()};
}

ResultatAjustement reajuster(const Silhouette& forme, const std::vector<Transfo>& depart, const OptionsAjustement& options) {
    const Masque grille = forme.grille();
    const Passage passage{forme.carre()};
    std::vector<CarteContractante> cartes;
    for (const Transfo& t : depart) cartes.push_back(CarteContractante::depuis(passage.versGrille(t), Collage::CENTRE, Collage::CENTRE));
    if (cartes.empty()) return {};

    constexpr int CHAINES = 4;
    const std::uint64_t total = essaisDe(options);
    const std::uint64_t essais = std::max<std::uint64_t>(total * 4 / 5 / CHAINES, 100);
    const std::uint64_t dessins = total / 5 / COUT_DESSIN / 2;
    Arret arret;
    preparerArret(arret, options, static_cast<double>(essais * CHAINES + dessins * COUT_DESSIN * 2));
    const std::vector<Chaine> chaines = enChaines(grille, CHAINES, options.threads, arret, [&](int i, Collage& collage) {
        Tirage tirage(options.graine, static_cast<std::uint64_t>(i));
        return affiner(collage, cartes, essais, 0.15, tirage, arret);
    });
    std::vector<std::vector<CarteContractante>> candidats{cartes};
    for (const Chaine& c : chaines)
        if (!c.cartes.empty()) candidats.push_back(c.cartes);
    Candidat c = finir(candidats, grille, passage, dessins, false, options, CHAINES, arret);
    // The start as it was, when nothing did better: its own numbers, its
    // own weights.
    const Mesure avant = mesurer(grille, masqueAttracteur(depart, passage.carre, options.threads));
    const double noteAvant = (1 - avant.iou) + Collage::POIDS_CHAMFER * avant.chamfer;
    if (!(c.note < noteAvant)) c = Candidat{cartes, depart, avant, noteAvant};
    if (options.avancement) options.avancement->store(1.0);
    return {c.transfos, c.mesure, arret.arrete.load()};
}

Mesure mesurerAjustement(const Silhouette& forme, const std::vector<Transfo>& transfos, int threads) {
    return mesurer(forme.grille(), masqueAttracteur(transfos, forme.carre(), threads));
}
