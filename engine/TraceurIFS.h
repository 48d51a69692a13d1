#pragma once

// Sections: state (in the design's order), frame step and fractal choice,
// fractals of space, drawing primitives on world points, the two contour
// tracings, the transform editor, the mouse's hit test, private scratch.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Contours0.h"
#include "engine/Pinceau.h"
#include "engine/Progression.h"
#include "engine/Zoom.h"
#include "espace/Rotation.h"
#include "model/FractalesCollection.h"
#include "raster/Ecran.h"
#include "raster/Parallelogramme.h"
#include "raster/RectVersParallelogramme.h"

// The engine: everything the program draws from. Commands change its
// fields and raise one-shot request flags; etape honours and clears them.
class PiecesVue;
class PuitsPolygones;

class TraceurIFS {
public:
    TraceurIFS();
    ~TraceurIFS();
    TraceurIFS(const TraceurIFS&) = delete;
    TraceurIFS& operator=(const TraceurIFS&) = delete;

    // --- state ---------------------------------------------------------
    // Requests (aTracer..., aEffacer) are one-shot: etape clears each just
    // before its drawing. States (pointsActifs, modeDefinition, modeEdition)
    // only commands change.

    // The library; its current entry (numFractale) is the one drawn.
    FractalesCollection fractales;
    // The view: world rectangle over the surface's screen rectangle.
    Zoom zoom;
    // The chaos game's point, world coordinates.
    PointPlan point;
    // Request: clear the surface at the start of the next step.
    bool aEffacer = false;
    // State: the chaos game runs at each step.
    bool pointsActifs = false;
    // The level-0 contour polygon the tracings carry.
    Contours0 contour;
    // State: mouse clicks add contour vertices.
    bool modeDefinition = false;
    // Request: the contour polygon in red, with its vertex markers.
    bool aTracerContour0 = false;
    // Request: contours by recursive images, precision levels deep.
    bool aTracerContours = false;
    // Depth of that tracing; set together with its request.
    std::int32_t precision = 0;
    // Request: contours by parallelograms, down to tailleMin.
    bool aTracerContours2 = false;
    // Smallest size of that tracing (single precision, as compared); set
    // together with its request.
    float tailleMin = 0.0f;
    // State: the transform editor is on for map numTransfo.
    bool modeEdition = false;
    // Request: the editor's three handles.
    bool aTracerPoignees = false;
    // Index of the vertex or handle being dragged; -1 for none.
    std::int32_t sommetSaisi = -1;
    // The window as the reference rectangle of the parallelogram tracing.
    RectVersParallelogramme rvpReference;
    // The contour stored relative to the window, carried into each leaf.
    RectVersParallelogramme rvpContour;
    // The maps' images of the window; only while a parallelogram tracing runs.
    std::vector<Parallelogramme> imagesParallelogramme;
    // Maps of the last parallelogram tracing (entries of imagesParallelogramme).
    std::int32_t nbImages = 0;
    // A leaf's contour; only while a parallelogram tracing runs.
    std::vector<PointPlan> contourImage;
    // The transform editor's reference box: the contour's bounding box.
    Parallelogramme parallelogrammeReference;
    // The editor's three handles: the reference box under map numTransfo.
    Parallelogramme poignees;
    // Index of the map being edited.
    std::int32_t numTransfo = 0;

    // Progress and cancel of long tracings; null runs them without either.
    Progression* progression = nullptr;

    // Points only where the view is (pieces/PiecesVue.h), for a view that
    // shows part of the attractor: a frame then makes as many as its time
    // allows, in the view. Null, or a view that holds the entry's window or
    // the whole attractor, keeps the plain chaos game of 1000 points.
    std::unique_ptr<PiecesVue> piecesVue;

    // Threads of the two contour tracings: 0 lets the engine choose (every
    // core for a run long enough to gain from it, one otherwise); n >= 1
    // uses n for any run. Several threads draw with tracerPolygone's brush
    // into layers of their own (engine/PinceauPartage.h). Same pixels and
    // same state after the run either way.
    int filsContours = 0;

    // Sees every polygon tracerPolygone is given, and says whether to draw
    // it (engine/PuitsPolygones.h); with one, the tracings run on one
    // thread. Null draws everything. Not owned.
    PuitsPolygones* puits = nullptr;

    // "Tracer contours2" stops after this many polygons and says the drawing
    // is incomplete: a map set that shrinks too slowly, or only along some
    // compositions, would otherwise draw for ever. The library's largest run
    // at the smallest size draws under 20 000.
    double feuillesMaxContours2 = 10000000.0;

    // Polygons drawn by the last contour tracing (all of them when it ended,
    // those drawn so far when it was cancelled or stopped).
    double polygonesTraces() const { return polygonesTraces_; }

    // --- frame step and fractal choice ------------------------------------
    // Makes fractal i current: view, contour (window corners), point (ten
    // warm-up iterations), pointsActifs and aEffacer.
    void choisirFractale(int i);

    // Puts the chaos game's point back at the origin, warmed up by ten
    // iterations of the current fractal.
    void repartirDeLOrigine();

    // One frame: clear if asked, fit the view, 1000 points, then the
    // requests in the order polygon, contours, contours2, handles.
    void etape(Ecran& ecran);

    // The current fractal's map set.
    Transformations& ifsCourant() { return fractales.courante(); }

    // --- fractals of space --------------------------------------------------
    // A 3D entry is drawn by the chaos game in space, turned by rotationVue
    // about the centre of its proved ball (espace/VueEspace.h) and projected
    // on x and y; the window is the ball's, so every rotation stays in it.
    // Tools for plane maps (contours, handles) do nothing on it.
    Rotation rotationVue;  // the identity when an entry is chosen
    Point3D point3D;       // the chaos game's point in the turned space

    bool entree3D() const { return fractales.courante().est3D(); }
    // Turns the view by r after its rotation: clears, runs the points.
    void tournerVue(const Rotation& r);
    // Back to the unturned view (Home): clears, runs the points.
    void vueDeFace();

    // --- drawing primitives on world points -------------------------------
    // Polyline through the points (closed when fermer), truncated to pixels;
    // shown to puits first when there is one.
    void tracerPolygone(Ecran& ecran, const PointPlan* points, int nbPoints,
                                std::uint32_t couleur, bool fermer);
    // A green 11 x 11 square outline around each point.
    void tracerReperes(Ecran& ecran, const PointPlan* points, int nbPoints);

    // --- contours by recursive images --------------------------------------
    // Draws the images of points under every composition of profondeur maps,
    // the first map applied first; profondeur <= 0 draws the polygon itself.
    void tracerContours(Ecran& ecran, const PointPlan* points, int nbPoints, int profondeur);

    // --- contours by parallelograms -----------------------------------------
    // Draws the contour's images branch by branch down to size tailleMin.
    void tracerContours2(Ecran& ecran, float tailleMin);
    // The descent into the parallelogram q (three corners).
    void tracerDansParallelogramme(Ecran& ecran, const PointPlan* q, float tailleMin);

    // --- transform editor -------------------------------------------------
    void editerTransfo(int n);
    void ajusterTransfo();
    void tracerPoignees(Ecran& ecran);

    // --- mouse hit test ---------------------------------------------------
    // Index of the first point whose truncated screen position lies within 5
    // pixels of (X, Y) in both axes, or -1.
    int trouverSommet(int X, int Y, const PointPlan* points, int n);

private:
    // The frame's points from piecesVue; false when the plain chaos game
    // should run instead.
    bool jouerPieces_(Ecran& ecran);

    // The current 3D entry's maps as rotationVue turns them, and what they
    // were computed for.
    std::vector<Transfo3D> tournees_;
    std::uint64_t identifiantTournees_ = 0;
    Rotation rotationTournees_;
    Point3D centreVue_;
    std::uint64_t identifiantCentre_ = 0;
    const std::vector<Transfo3D>& transfosTournees_();

    // The brush of tracerPolygone and tracerReperes.
    Pinceau<Ecran> pinceau_;
    // (helpers of the tracings and the editor go below, each in its section)

    // --- progress of both contour tracings ----------------------------------
    // Work units (points mapped, projected or drawn) between two calls of
    // progression->avancer: a few tens of microseconds of tracing, so that a
    // cancel takes effect at once while the calls cost next to nothing.
    static constexpr int UNITES_ENTRE_AVANCEMENTS = 2048;
    double polygonesTraces_ = 0.0;
    double totalPolygones_ = 0.0;  // 0 when unknown
    int profondeurSuivie_ = 0;
    int unitesAvantAvancement_ = UNITES_ENTRE_AVANCEMENTS;
    bool traceAnnule_ = false;
    void commencerTrace_(double totalPolygones);
    void terminerTrace_();
    // Spends cout units; false when the user has cancelled the run.
    bool depenser_(int cout) {
        unitesAvantAvancement_ -= cout;
        return unitesAvantAvancement_ > 0 || rendreCompte_();
    }
    bool rendreCompte_();

    // --- both tracings on several threads --------------------------------------
    // Runs shorter than this many polygons (a few milliseconds) stay on one
    // thread: starting the others, and waiting for a busy machine to give
    // them a core, would cost more than they save. Every built-in fractal at
    // the smallest size of "Tracer contours2" stays below.
    static constexpr double POLYGONES_MIN_PARALLELE = 65536.0;
    // Threads for a run of about `polygones` polygons (0: unknown, decided later).
    int filsPourTrace_(double polygones) const;

    // --- contours by recursive images -----------------------------------------
    // Images of the level above, level after level, and the map being
    // followed at each level; kept from run to run so a run allocates only
    // when the level or the contour grows.
    std::vector<PointPlan> imagesNiveaux_;
    std::vector<int> choixNiveaux_;
    void tracerContoursParallele_(Ecran& ecran, const PointPlan* points, int nbPoints,
                                  int niveaux, int nbFils);

    // --- contours by parallelograms ---------------------------------------------
    // Deepest level of the descent. A map that does not shrink its image
    // would otherwise descend for ever; at this depth the parallelogram is
    // drawn as a leaf. At the smallest size, 1.0, the library's deepest
    // branch (swirl) ends at 49; 256 still lets an edited map that shrinks by
    // as little as 1.6 % end on its own, for a few kilobytes of stack.
    static constexpr int PROFONDEUR_MAX_CONTOURS2 = 256;
    // Three corners per level: the children of the parallelogram visited there.
    std::vector<PointPlan> sousParallelogrammes_;
    // The maps' images of the window, each stored relative to it: carried
    // into a parallelogram, one gives that child. Made once per run; shared
    // read-only by the threads.
    std::vector<RectVersParallelogramme> cartesContours2_;

    bool budgetEpuise_ = false;
    // Before descending: a short composition of maps, repeated, whose branch
    // reaches the depth bound (the run could not end). Empty when none.
    std::vector<int> compositionSansFin_(const PointPlan* p0, float tailleMin) const;
    // Going over to several threads: after this many leaves on one thread,
    // the unvisited siblings along the path become tasks for all.
    double feuillesAvantBascule_ = 0.0;  // 0: stay on one thread
    bool bascule_ = false;
    struct TacheContours2 {
        PointPlan q[3];
        int profondeur = 0;
    };
    std::vector<TacheContours2> tachesContours2_;
    void tracerContours2Parallele_(Ecran& ecran, float tailleMin, int nbFils);
};
