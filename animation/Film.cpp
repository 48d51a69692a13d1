/*
 * Turns an animation's span into numbered frames and their times, then plans and renders each
 * frame through planifierRendu and rendreEnBandes. The frame count and spacing come from fin() -
 * debut() and the rate. A looping film spreads its frames over the whole span, so its last frame
 * falls one step before the first key returns. A film that does not loop puts its first and last
 * frames exactly on the first and last keys. Motion blur adds poses spread over the frame's
 * interval, each planned on its own and gathered into one ImageFilm.
 */
#include "animation/Film.h"

#include <algorithm>
#include <cmath>

// --- frames and their times ------------------------------------------------------------

int nombreImages(const Animation& a, double ips) {
    // Example: a span of 4 s at 25 frames a second gives 100 frames. A zero, negative or NaN span
    // gives 1 frame, and anything above IMAGES_MAX is capped there.
    const double n = std::round((a.fin() - a.debut()) * ips);
    if (!(n >= 1)) return 1;
    return n > IMAGES_MAX ? IMAGES_MAX : static_cast<int>(n);
}

namespace {

// Seconds from one frame to the next.
double pasImages(const Animation& a, double ips) {
    const int n = nombreImages(a, ips);
    const double duree = a.fin() - a.debut();
    // In a loop, 100 frames over 4 s step by 0.04 s, so frame 100 is at 3.96 s. Otherwise the step
    // is 4/99 s, so frame 100 lands on 4 s; a single frame gets a step of 0.
    if (a.boucle) return duree / n;
    return n > 1 ? duree / (n - 1) : 0;
}

}  // namespace

double tempsImage(const Animation& a, double ips, int numero) {
    const int n = nombreImages(a, ips);
    // The last frame of a film that does not loop is the last key exactly.
    if (!a.boucle && numero >= n && n > 1) return a.fin();
    return a.debut() + (numero - 1) * pasImages(a, ips);
}

std::vector<double> tempsPoses(const Animation& a, double ips, int numero, int k) {
    const double t = tempsImage(a, ips, numero);
    if (k <= 1) return {t};
    const double pas = pasImages(a, ips);
    std::vector<double> r;
    for (int j = 0; j < k; ++j) {
        // For k = 4 the offsets are -3/8, -1/8, 1/8 and 3/8 of a step, centred on the frame's
        // time.
        double x = t + pas * ((j + 0.5) / k - 0.5);
        // Round the loop the morph takes it itself; otherwise within the span.
        if (!a.boucle) x = std::clamp(x, a.debut(), a.fin());
        r.push_back(x);
    }
    return r;
}

// --- a frame's render -----------------------------------------------------------------------

namespace {

std::optional<PlanRendu> planPose(const Pose& p, const ReglagesFilm& r, std::string& erreur) {
    DemandeRendu d;
    d.nom = p.nom;
    d.transfos = p.transfos;
    d.transfos3D = p.transfos3D;
    d.fenetre = p.fenetre;
    if (p.espace()) d.angles = p.angles;
    d.options = r.options;
    // Film frames are always planned at 8 bits, whatever r.options asks.
    d.options.bits = 8;
    d.threads = r.threads;
    d.memoire = r.memoire;
    RefusRendu refus = RefusRendu::Aucun;
    return planifierRendu(d, refus, erreur);
}

}  // namespace

std::optional<ImageFilm> planifierImage(const Animation& a, const Morphose& m, const ReglagesFilm& r, int numero,
                                        std::string& erreur) {
    ImageFilm image;
    image.numero = numero;
    std::optional<PlanRendu> plan = planPose(m.pose(tempsImage(a, r.ips, numero)), r, erreur);
    if (!plan) return std::nullopt;
    image.plan = std::move(*plan);
    // flou is clamped to 1 .. FLOU_MAX, so zero or a negative value means a single pose.
    const std::vector<double> temps = tempsPoses(a, r.ips, numero, std::clamp(r.flou, 1, FLOU_MAX));
    for (double t : temps) {
        // One pose: the frame's own plan, not planned twice.
        std::optional<PlanRendu> p = temps.size() == 1 ? image.plan : planPose(m.pose(t), r, erreur);
        if (!p) return std::nullopt;
        // A space pose carries no planar maps, only p->tournees and p->monde.
        image.poses.push_back(PoseRendu{p->espace() ? std::vector<Transfo>{} : p->transfos, p->tournees, p->monde});
    }
    return image;
}

std::optional<ImageFilm> planifierTemps(const Morphose& m, const ReglagesFilm& r, double t, std::string& erreur) {
    std::optional<PlanRendu> plan = planPose(m.pose(t), r, erreur);
    if (!plan) return std::nullopt;
    ImageFilm image;
    image.plan = std::move(*plan);
    image.poses.push_back(
        PoseRendu{image.plan.espace() ? std::vector<Transfo>{} : image.plan.transfos, image.plan.tournees, image.plan.monde});
    return image;
}

bool rendreImage(const ImageFilm& image, const EcrireLignes& ecrire, const SuiviComptage& suivi) {
    return rendreEnBandes(image.poses, image.plan.options, image.plan.threads, image.plan.bandes, ecrire, suivi);
}
