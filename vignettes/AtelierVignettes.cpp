/*
 * Draws thumbnails of iterated maps and runs a pool of worker threads that draw them from a shared
 * queue. dessinerVignette frames the window when needed and renders a density picture straight
 * into its pixel buffer, returning an empty picture on any failure. Workers take requests from
 * file_ under verrou_, draw without the lock, and deliver through livrer_ unless arret_ was set
 * meanwhile; demander replaces the queue, and the destructor clears it and joins.
 */
#include "vignettes/AtelierVignettes.h"

#include <algorithm>
#include <new>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "analyse/Cadrage.h"
#include "raster/Ecran.h"
#include "rendu/Rendu.h"

namespace {

// Points per cell: enough for a recognisable picture in a few milliseconds.
constexpr std::uint64_t POINTS_PAR_CELLULE_VIGNETTE = 24;

// FNV-1a mixing: xor in each byte, then multiply by the 64-bit FNV prime.
void melanger(std::uint64_t& h, const void* octets, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(octets);
    for (std::size_t k = 0; k < n; ++k) {
        h ^= p[k];
        h *= 1099511628211ull;
    }
}

}  // namespace

std::uint64_t cleVignette(const std::vector<Transfo>& transfos, const Fenetre& fenetre) {
    std::uint64_t h = 14695981039346656037ull;
    // Raw bytes, so 0.0 and -0.0 give different keys; the empty check keeps data() of an empty
    // vector out.
    if (!transfos.empty()) melanger(h, transfos.data(), transfos.size() * sizeof(Transfo));
    melanger(h, &fenetre, sizeof fenetre);
    return h;
}

Vignette dessinerVignette(const DemandeVignette& d, int largeur, int hauteur) {
    Vignette v;
    v.cle = d.cle;
    // No maps or a non-positive size: an empty picture that still carries the key.
    if (d.transfos.empty() || largeur <= 0 || hauteur <= 0) return v;
    Fenetre monde = d.fenetre;
    if (monde.aCadrer()) {
        const std::optional<Fenetre> f = cadrer(d.transfos);
        if (!f) return v;  // no attractor: no picture
        monde = *f;
    }
    OptionsRendu o;
    o.largeur = largeur;
    o.hauteur = hauteur;
    o.densite = true;
    o.couleurParTransfo = true;
    // For 64x48 that is 24 * 3072 = 73728 points.
    o.points = POINTS_PAR_CELLULE_VIGNETTE * static_cast<std::uint64_t>(largeur) * static_cast<std::uint64_t>(hauteur);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur));
    Ecran e;
    e.largeur = largeur;
    e.hauteur = hauteur;
    // Each row points into pixels, so the render writes into the buffer that becomes v.pixels.
    for (int y = 0; y < hauteur; ++y) e.lignes.push_back(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur));
    try {
        // A failed render or bad_alloc also yields the empty picture.
        if (!rendre(d.transfos, ajusterAuFormat(monde, largeur, hauteur), o, 1, e)) return v;
    } catch (const std::bad_alloc&) {
        return v;
    }
    v.largeur = largeur;
    v.hauteur = hauteur;
    v.pixels = std::move(pixels);
    return v;
}

AtelierVignettes::AtelierVignettes(int threads, int largeur, int hauteur,
                                   std::function<void(Vignette)> livrer)
    : largeur_(largeur), hauteur_(hauteur), livrer_(std::move(livrer)) {
    // At least one worker, even for zero or negative threads.
    for (int k = 0; k < std::max(1, threads); ++k) fils_.emplace_back([this] { travailler(); });
}

AtelierVignettes::~AtelierVignettes() {
    {
        std::lock_guard<std::mutex> l(verrou_);
        arret_ = true;
        // Cleared under the lock so no worker takes a waiting request after stopping.
        file_.clear();
    }
    reveil_.notify_all();
    for (std::thread& f : fils_) f.join();
}

void AtelierVignettes::demander(std::vector<DemandeVignette> demandes) {
    {
        std::lock_guard<std::mutex> l(verrou_);
        file_.assign(std::make_move_iterator(demandes.begin()), std::make_move_iterator(demandes.end()));
    }
    reveil_.notify_all();
}

int AtelierVignettes::threadsConseilles() {
    const unsigned n = std::thread::hardware_concurrency();
    // Eight cores give 7 workers; two or fewer give 1.
    return n > 2 ? static_cast<int>(n) - 1 : 1;
}

void AtelierVignettes::travailler() {
#ifdef __linux__
    // Below the render loop: pictures wait, the attractor does not.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 15);
#endif
    while (true) {
        DemandeVignette d;
        {
            std::unique_lock<std::mutex> l(verrou_);
            // arret_ is tested first, so stopping wins over waiting requests.
            reveil_.wait(l, [this] { return arret_ || !file_.empty(); });
            if (arret_) return;
            d = std::move(file_.front());
            file_.pop_front();
        }
        Vignette v = dessinerVignette(d, largeur_, hauteur_);
        {
            std::lock_guard<std::mutex> l(verrou_);
            // The destructor may have started during drawing; the picture is then dropped, not
            // delivered.
            if (arret_) return;
        }
        livrer_(std::move(v));
    }
}
