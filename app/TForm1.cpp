#include "app/TForm1.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include "app/FiltreClavierVue.h"
#include "panel/TfrmQuilvane.h"
#include "pieces/PiecesVue.h"
#include "platform/Application.h"
#include "platform/PlaceEcran.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : Forme(parent), progression(this) {
    // The window's resource.
    setWindowTitle(QStringLiteral("Quilvane"));
    move(293, 195);
    resize(234, 221);
    Visible = true;
    setFocusPolicy(Qt::StrongFocus);  // the arrow keys pan the view
    // ... from the panel too; Space held makes a drag pan.
    qApp->installEventFilter(new FiltreClavierVue(*this));
    terminer = [](int statut) { std::exit(statut); };
    aQuitter = false;
    premierPaint = true;
}

TForm1::~TForm1() = default;

// Qt forbids a paint handler that never returns, so the first paint only
// queues the loop; it starts as soon as the event loop is back.
void TForm1::FormPaint() {
    if (premierPaint) {
        premierPaint = false;
        QTimer::singleShot(0, this, [this] { boucleRendu(); });
        return;
    }
    if (!bitmap) return;
    Peindre(bitmapApercu_ ? *bitmapApercu_ : *bitmap);
}

void TForm1::FormResize() { aRedimensionner = true; }

void TForm1::FormClose() { aQuitter = true; }

void TForm1::FormCloseQuery(bool& peutFermer) { peutFermer = !surFermeture || surFermeture(); }

void TForm1::boucleRendu() {
    demarrerBoucle();
    while (!aQuitter) {
        iterationBoucle();
        // Nothing to draw until an event changes something: sleep until one
        // comes (it is processed there). An event that leaves nothing to draw
        // (a plain mouse move, a timer) needs no iteration: the picture on
        // screen is already the surface, and exposures repaint it themselves.
        while (!aQuitter && auRepos()) Application::AttendreMessages();
        if (cederAuRendu && !aQuitter) Application::AttendreMessages(PAUSE_RENDU_MS);
    }
    terminer(0);
}

void TForm1::demarrerBoucle() {
    Maximiser();
    DefinirCouleur(0x000000);
    reconstruireSurface();
    // From now on the bitmap covers the window: no background fill first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    traceur = std::make_unique<TraceurIFS>();
    traceur->progression = &progression;
    // A zoomed view fills in at once: points only where it is.
    traceur->piecesVue = std::make_unique<PiecesVue>();
    if (frmQuilvane != nullptr) {
        frmQuilvane->MettreAJour();
        // Its usual place, unless a small screen leaves it partly off.
        garderDansEcran(*frmQuilvane);
        frmQuilvane->Show();
    }
    aRedimensionner = false;
    if (surMoteurPret) std::exchange(surMoteurPret, nullptr)();
}

void TForm1::iterationBoucle() {
    if (aRedimensionner) {
        aRedimensionner = false;
        reconstruireSurface();
    }
    if (apercu_) {
        iterationApercu();
        return;
    }
    if (!lecture || !lecture(ecran)) traceur->etape(ecran);
    afficher();
    afficherZoom();
}

namespace {
// "×86,7", "×0,25", "×12 345", "×1,2e+20": French decimals.
QString texteZoom(double facteur) {
    const QLocale fr(QLocale::French);
    if (facteur >= 1e9) return QStringLiteral("×") + fr.toString(facteur, 'g', 2);
    if (facteur >= 1000) return QStringLiteral("×") + fr.toString(std::round(facteur), 'f', 0);
    return QStringLiteral("×") + fr.toString(facteur, 'f', facteur >= 1 ? 1 : 2);
}
}  // namespace

void TForm1::afficherZoom() {
    if (!traceur) return;
    const Fenetre& f = traceur->fractales.fenetreCourante();
    const double facteur = (f.xmax - f.xmin) / (traceur->zoom.xmax - traceur->zoom.xmin);
    const QString titre = windowTitle();
    // Called at every pass of the loop: nothing to do while neither the zoom
    // nor the title the document gives has changed.
    if (titre == titreZoom_ && (facteur == facteurZoom_ || (std::isnan(facteur) && std::isnan(facteurZoom_)))) return;
    facteurZoom_ = facteur;
    const QString separateur = QStringLiteral(" — ");
    // The title the document gives ("NAME — Quilvane", "Quilvane"), without
    // a readout of ours.
    QStringList parties = titre.split(separateur);
    if (parties.size() >= 2 && parties[parties.size() - 2].startsWith(QStringLiteral("×")))
        parties.removeAt(parties.size() - 2);
    const bool montrer = std::isfinite(facteur) && facteur > 0 && std::fabs(facteur - 1) > 1e-9;
    if (montrer) {
        const QString z = texteZoom(facteur);
        if (parties.size() >= 2 && parties[parties.size() - 2] == z && titre.endsWith(separateur + parties.back()))
            return;
        parties.insert(parties.size() - 1, z);
    }
    const QString nouveau = parties.join(separateur);
    if (nouveau != titre) setWindowTitle(nouveau);
    titreZoom_ = nouveau;
}

void TForm1::reconstruireSurface() {
    ecran = Ecran{};
    bitmap.reset();
    bitmap = creerBitmap();
    construireEcran(ecran, *bitmap);
    if (apercu_) {
        ecranApercu_ = Ecran{};
        bitmapApercu_ = creerBitmap();
        construireEcran(ecranApercu_, *bitmapApercu_);
    }
}

std::unique_ptr<Bitmap> TForm1::creerBitmap() {
    return std::make_unique<Bitmap>(ClientWidth(), ClientHeight(), RatioPixels());
}

void TForm1::afficher() {
    Dessiner(*bitmap);
    Application::ProcessMessages();
}
