// The drawing window's preview of the render (TForm1.h).

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/TForm1.h"
#include "apparence/Apparence.h"
#include "espace/VueEspace.h"
#include "platform/Application.h"
#include "rendu/Rendu.h"

namespace {

// A frame's share of counting: the rest of a frame shades and serves events.
constexpr double SECONDES_DE_COMPTE = 0.025;

int threadsApercu() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace

void TForm1::basculerApercu(bool actif) {
    if (actif == apercuActif()) return;
    if (actif) {
        apercu_ = std::make_unique<Apercu>();
        ecranApercu_ = Ecran{};
        bitmapApercu_ = creerBitmap();
        construireEcran(ecranApercu_, *bitmapApercu_);
    } else {
        apercu_.reset();
        ecranApercu_ = Ecran{};
        bitmapApercu_.reset();
        // The white points as the engine kept drawing them.
        if (bitmap) Dessiner(*bitmap);
    }
    update();
}

bool TForm1::apercuFini() const { return !apercu_ || (apercu_->fini() && apercu_->sujet() == sujetApercu()); }

Apercu::Sujet TForm1::sujetApercu() const {
    Apercu::Sujet s;
    if (!traceur) return s;
    const FractalesCollection& c = traceur->fractales;
    const Transformations& t = c.courante();
    s.largeur = ecranApercu_.largeur;
    s.hauteur = ecranApercu_.hauteur;
    s.monde = ajusterAuFormat(Fenetre{traceur->zoom.xmin, traceur->zoom.xmax, traceur->zoom.ymin, traceur->zoom.ymax},
                              s.largeur, s.hauteur);
    if (t.est3D())
        s.tournees = transfosTournees(t.transfos3D, traceur->rotationVue, centreDeVue(t.transfos3D));
    else
        s.transfos = t.transfos;
    // The entry's look, a damaged value at its default; else the default look.
    if (static_cast<std::size_t>(c.numFractale) < c.commentaires.size()) {
        std::vector<std::string> erreurs;
        if (auto a = apparenceDuCommentaire(c.commentaires[static_cast<std::size_t>(c.numFractale)], erreurs))
            s.apparence = *a;
    }
    return s;
}

void TForm1::iterationApercu() {
    if (aRedimensionner) {
        aRedimensionner = false;
        reconstruireSurface();
    }
    // The engine's requests and points go on in the hidden surface.
    traceur->etape(ecran);
    const Apercu::Sujet sujet = sujetApercu();
    if (!(apercu_->sujet() == sujet) || departsApercu_ == 0) {
        apercu_->commencer(sujet);
        ++departsApercu_;
    }
    if (!apercu_->fini()) {
        const auto debut = std::chrono::steady_clock::now();
        const std::uint64_t points =
            pointsParSeconde_ > 0 ? static_cast<std::uint64_t>(pointsParSeconde_ * SECONDES_DE_COMPTE) : POINTS_PAR_TRONCON;
        apercu_->avancer(points, threadsApercu());
        const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        if (secondes > 0) pointsParSeconde_ = static_cast<double>(std::max(points, POINTS_PAR_TRONCON)) / secondes;
        apercu_->ombrer(ecranApercu_, threadsApercu());
    }
    // Every pass: the overlay (design mode) may have changed alone.
    Dessiner(*bitmapApercu_);
    Application::ProcessMessages();
}
