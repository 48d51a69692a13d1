#include "analyse/Dimension.h"

#include <algorithm>
#include <cmath>

#include "analyse/Contraction.h"
#include "model/Hasard.h"

// Sections: the similarity dimension, box counting (weights, the orbit, the
// grids, the fit).

// --- the similarity dimension ------------------------------------------------

std::optional<double> dimensionSimilitude(const std::vector<double>& rapports) {
    int nonNuls = 0;
    double rmax = 0.0;
    for (double r : rapports) {
        if (!(r >= 0.0 && r < 1.0)) return std::nullopt;
        if (r > 0.0) ++nonNuls;
        rmax = std::max(rmax, r);
    }
    if (nonNuls < 2) return 0.0;
    // sum r_i^D - 1 falls from nonNuls - 1 > 0 at D = 0 and is below 0 at
    // log(n) / log(1 / rmax): bisect between, to the last bit.
    auto somme = [&rapports](double d) {
        double s = 0.0;
        for (double r : rapports)
            if (r > 0.0) s += std::pow(r, d);
        return s - 1.0;
    };
    double lo = 0.0, hi = std::log(static_cast<double>(rapports.size())) / -std::log(rmax);
    if (!std::isfinite(hi)) return std::nullopt;  // rmax so close to 1 that D is unbounded
    for (int i = 0; i < 200 && lo < hi; ++i) {
        const double m = 0.5 * (lo + hi);
        if (m <= lo || m >= hi) break;
        (somme(m) > 0.0 ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

// --- box counting ---------------------------------------------------------------

namespace {

constexpr int FINE = ComptageBoites::NIVEAUX - 1;
constexpr int CELLULES_FINES = 1 << FINE;
// Points played before any is kept, and those that fix the bounding square.
constexpr int ECHAUFFEMENT = 64;
constexpr int CADRAGE = 4096;
// An orbit that goes past this is taken as leaving every bound.
constexpr double LOINTAIN = 1e150;
// A grid counts once its hits are this many times its occupied cells: with
// that many hits per cell on average, hardly a cell of the attractor is left
// unvisited. The coarsest grids follow the square, not the set: left out.
constexpr double DENSITE = 12.0;
constexpr int NIVEAU_MIN = 2;
constexpr long OCCUPEES_MIN = 64;

}  // namespace

ComptageBoites::ComptageBoites(std::vector<Transfo> transfos) : transfos_(std::move(transfos)) {
    // The set does not depend on the weights; hits spread most evenly over
    // it when each map is chosen in proportion to the area it keeps. A flat
    // map (a fern's stem) still gets a little, so that its part is visited.
    std::vector<double> poids;
    for (const Transfo& t : transfos_) {
        const double r = facteurContraction(t);
        const double w = std::max(std::fabs(determinant(t)), 0.01 * r * r);
        // A coefficient out of range (or a map that overflows the area)
        // sends the orbit out at once: there is nothing to measure.
        const bool fini = std::isfinite(w) && std::isfinite(t.e) && std::isfinite(t.f);
        if (!fini) diverge_ = true;
        poids.push_back(fini ? w : 0.0);
    }
    preparer(std::move(poids));
}

ComptageBoites::ComptageBoites(std::vector<Transfo3D> transfos)
    : transfos3D_(std::move(transfos)), espace_(true), fine_(NIVEAUX_ESPACE - 1) {
    // In proportion to the volume each map keeps, as in the plane.
    std::vector<double> poids;
    for (const Transfo3D& t : transfos3D_) {
        const double r = facteurContraction(t);
        const double w = std::max(std::fabs(t.determinant()), 0.01 * r * r * r);
        const bool fini = std::isfinite(w) && std::isfinite(t.t[0]) && std::isfinite(t.t[1]) &&
                          std::isfinite(t.t[2]);
        if (!fini) diverge_ = true;
        poids.push_back(fini ? w : 0.0);
    }
    preparer(std::move(poids));
}

void ComptageBoites::preparer(std::vector<double> poids) {
    double total = 0.0;
    for (double w : poids) total += w;
    if (!(total > 0.0 && std::isfinite(total))) {
        std::fill(poids.begin(), poids.end(), 1.0);
        total = static_cast<double>(poids.size());
    }
    double s = 0.0;
    for (double w : poids) cumul_.push_back(s += w / total);
    if (!cumul_.empty()) cumul_.back() = 1.0;
    const int d = espace_ ? 3 : 2;
    for (int k = 0; k <= fine_; ++k) grilles_[k].assign(((std::size_t{1} << (d * k)) + 63) / 64, 0);
    if (poids.empty()) diverge_ = true;
}

double ComptageBoites::tirer() noexcept {
    // Top 53 bits: uniform in [0, 1).
    return static_cast<double>(xorshift64Etoile(hasard_) >> 11) * 0x1.0p-53;
}

void ComptageBoites::jouer(int n) {
    const int nb = static_cast<int>(cumul_.size());
    if (espace_) {
        for (int k = 0; k < n && !diverge_; ++k) {
            const double u = tirer();
            int i = 0;
            while (i < nb - 1 && !(u < cumul_[static_cast<std::size_t>(i)])) ++i;
            const Point3D p = transfos3D_[static_cast<std::size_t>(i)].image(Point3D{x_, y_, z_});
            x_ = p.x, y_ = p.y, z_ = p.z;
            if (!(std::fabs(p.x) < LOINTAIN && std::fabs(p.y) < LOINTAIN && std::fabs(p.z) < LOINTAIN)) {
                diverge_ = true;
                return;
            }
            ++points_;
            if (points_ <= ECHAUFFEMENT) continue;
            if (cadre_) {
                marquer(p.x, p.y, p.z);
            } else {
                premiers_.insert(premiers_.end(), {p.x, p.y, p.z});
                if (premiers_.size() >= 3 * static_cast<std::size_t>(CADRAGE)) cadrer();
            }
        }
        return;
    }
    for (int k = 0; k < n && !diverge_; ++k) {
        const double u = tirer();
        int i = 0;
        while (i < nb - 1 && !(u < cumul_[static_cast<std::size_t>(i)])) ++i;
        const Transfo& t = transfos_[static_cast<std::size_t>(i)];
        const double x = (t.a * x_ + t.b * y_) + t.e;
        const double y = (t.c * x_ + t.d * y_) + t.f;
        x_ = x;
        y_ = y;
        // NaN fails both tests.
        if (!(std::fabs(x) < LOINTAIN && std::fabs(y) < LOINTAIN)) {
            diverge_ = true;
            return;
        }
        ++points_;
        if (points_ <= ECHAUFFEMENT) continue;
        if (cadre_) {
            marquer(x, y);
        } else {
            premiers_.push_back(x);
            premiers_.push_back(y);
            if (premiers_.size() >= 2 * static_cast<std::size_t>(CADRAGE)) cadrer();
        }
    }
}

void ComptageBoites::cadrer() {
    const std::size_t d = espace_ ? 3 : 2;
    double xmin = premiers_[0], xmax = xmin, ymin = premiers_[1], ymax = ymin;
    double zmin = espace_ ? premiers_[2] : 0, zmax = zmin;
    for (std::size_t i = 0; i < premiers_.size(); i += d) {
        xmin = std::min(xmin, premiers_[i]);
        xmax = std::max(xmax, premiers_[i]);
        ymin = std::min(ymin, premiers_[i + 1]);
        ymax = std::max(ymax, premiers_[i + 1]);
        if (espace_) {
            zmin = std::min(zmin, premiers_[i + 2]);
            zmax = std::max(zmax, premiers_[i + 2]);
        }
    }
    // A square with a thin margin, since a few thousand points may miss the
    // set's extremes; later points outside it are left out. A wider margin
    // would leave the set's edge across more cells of the coarse grids and
    // bias the slope down (by 0.05 on a filled square at 10 %).
    cote_ = 1.02 * std::max({xmax - xmin, ymax - ymin, zmax - zmin});
    x0_ = 0.5 * (xmin + xmax) - 0.5 * cote_;
    y0_ = 0.5 * (ymin + ymax) - 0.5 * cote_;
    z0_ = 0.5 * (zmin + zmax) - 0.5 * cote_;
    cadre_ = true;
    if (cote_ > 0.0)
        for (std::size_t i = 0; i < premiers_.size(); i += d) {
            if (espace_) marquer(premiers_[i], premiers_[i + 1], premiers_[i + 2]);
            else marquer(premiers_[i], premiers_[i + 1]);
        }
    premiers_ = {};
}

void ComptageBoites::marquer(double x, double y, double z) noexcept {
    const double n = static_cast<double>(1 << fine_);
    const double fx = (x - x0_) / cote_ * n, fy = (y - y0_) / cote_ * n, fz = (z - z0_) / cote_ * n;
    if (!(fx >= 0.0 && fx < n && fy >= 0.0 && fy < n && fz >= 0.0 && fz < n)) return;
    const unsigned ix = static_cast<unsigned>(fx), iy = static_cast<unsigned>(fy), iz = static_cast<unsigned>(fz);
    for (int k = fine_; k >= 0; --k) {
        const int decalage = fine_ - k;
        const std::size_t indice = (static_cast<std::size_t>(iz >> decalage) << (2 * k)) |
                                   (static_cast<std::size_t>(iy >> decalage) << k) | (ix >> decalage);
        std::uint64_t& mot = grilles_[k][indice >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (indice & 63);
        if (mot & bit) break;
        mot |= bit;
        ++occupees_[k];
    }
}

void ComptageBoites::marquer(double x, double y) noexcept {
    const double fx = (x - x0_) / cote_ * CELLULES_FINES;
    const double fy = (y - y0_) / cote_ * CELLULES_FINES;
    if (!(fx >= 0.0 && fx < CELLULES_FINES && fy >= 0.0 && fy < CELLULES_FINES)) return;
    const unsigned ix = static_cast<unsigned>(fx), iy = static_cast<unsigned>(fy);
    // A cell's parents were marked with it: stop at the first one known.
    for (int k = FINE; k >= 0; --k) {
        const int decalage = FINE - k;
        const std::size_t indice = (static_cast<std::size_t>(iy >> decalage) << k) | (ix >> decalage);
        std::uint64_t& mot = grilles_[k][indice >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (indice & 63);
        if (mot & bit) break;
        mot |= bit;
        ++occupees_[k];
    }
}

void ComptageBoites::avancer(long n) {
    while (n > 0 && !diverge_) {
        const int tranche = static_cast<int>(std::min<long>(n, 1 << 20));
        jouer(tranche);
        n -= tranche;
    }
}

void ComptageBoites::avancerPendant(std::chrono::nanoseconds budget) {
    using Horloge = std::chrono::steady_clock;
    const auto fin = Horloge::now() + budget;
    do {
        jouer(512);
    } while (!diverge_ && !termine() && Horloge::now() < fin);
}

bool ComptageBoites::termine() const {
    return diverge_ || (cadre_ && (cote_ == 0.0 || points_ >= DENSITE * occupees_[fine_]));
}

EstimationDimension ComptageBoites::estimation() const {
    EstimationDimension e;
    if (diverge_ || !cadre_) return e;
    e.methode = EstimationDimension::Methode::Boites;
    if (cote_ == 0.0) return e;  // every point the same: dimension 0
    // Least squares of y = log2(cells) on x = k over the dense grids; where
    // the set crosses few cells the grid's placement weighs too much, so
    // grids of fewer than OCCUPEES_MIN cells are left out when enough remain
    // (a thin dust has none: then every dense grid counts).
    std::vector<double> xs, ys;
    for (const long minimum : {OCCUPEES_MIN, 1L}) {
        xs.clear();
        ys.clear();
        for (int k = NIVEAU_MIN; k <= fine_; ++k) {
            if (static_cast<double>(points_) < DENSITE * static_cast<double>(occupees_[k])) break;
            if (occupees_[k] < minimum) continue;
            xs.push_back(k);
            ys.push_back(std::log2(static_cast<double>(occupees_[k])));
        }
        if (xs.size() >= 3) break;
    }
    const std::size_t n = xs.size();
    if (n < 3) return EstimationDimension{};
    auto pente = [&xs, &ys](std::size_t debut, std::size_t fin) {
        double mx = 0, my = 0;
        for (std::size_t i = debut; i < fin; ++i) mx += xs[i], my += ys[i];
        mx /= static_cast<double>(fin - debut);
        my /= static_cast<double>(fin - debut);
        double sxy = 0, sxx = 0;
        for (std::size_t i = debut; i < fin; ++i) {
            sxy += (xs[i] - mx) * (ys[i] - my);
            sxx += (xs[i] - mx) * (xs[i] - mx);
        }
        return sxy / sxx;
    };
    e.valeur = pente(0, n);
    // The uncertainty: twice the slope's standard error, or half the gap
    // between the slopes of the coarse and the fine grids when the counts
    // bend (the set is not self-similar over the range, or the finest grid
    // still misses cells), whichever is larger; never below the 0.02 that
    // the grid's placement alone moves a count by.
    double mx = 0;
    for (double x : xs) mx += x;
    mx /= static_cast<double>(n);
    double residus = 0, sxx = 0, my = 0;
    for (double y : ys) my += y;
    my /= static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double r = ys[i] - (my + e.valeur * (xs[i] - mx));
        residus += r * r;
        sxx += (xs[i] - mx) * (xs[i] - mx);
    }
    const double erreur = std::sqrt(residus / static_cast<double>(n - 2) / sxx);
    const std::size_t moitie = (n + 1) / 2;
    const double courbure = n >= 4 ? 0.5 * std::fabs(pente(0, moitie) - pente(n - moitie, n)) : 0.0;
    e.incertitude = std::max({2.0 * erreur, courbure, 0.02});
    return e;
}
