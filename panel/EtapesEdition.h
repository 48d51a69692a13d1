#pragma once

// One small undo command per kind of edit of a fractal's maps. Each keeps
// the maps it changed as they were before and after (the whole set when
// their number changes), so undo and redo put the coefficients back bit for
// bit; the entry is named by its identifier, never by its index.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QUndoCommand>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"

class TraceurIFS;

// Puts transfos into the entry whose identifier is id (false when the
// library no longer has it). When that entry is current the attractor is
// redrawn from a cleared surface, the orbit starts again as for a change of
// fractal, and the edited map's handles go where its map sends the
// reference corners.
bool appliquerTransfos(TraceurIFS& t, std::uint64_t id, const std::vector<Transfo>& transfos);

// The engine of the drawing window, through the panel; null without a panel
// or before the render loop built it.
TraceurIFS* traceurEdition();

// A change of the maps of one entry, from avant to apres.
class EtapeIFS : public QUndoCommand {
public:
    EtapeIFS(std::uint64_t id, std::vector<Transfo> avant, std::vector<Transfo> apres,
             const QString& texte);
    void undo() override;
    void redo() override;

    std::uint64_t identifiant() const { return id_; }

protected:
    // The edited map's index (numTransfo) before and after, for the edits
    // that move maps; applied only while that entry is current.
    std::optional<int> numAvant_, numApres_;
    // The first redo finds the edit done already (a drag).
    bool dejaFait_ = false;

private:
    std::uint64_t id_;
    // When the number of maps stays, only the maps that changed (a drag or a
    // typed number touches one of possibly hundreds): 1000 steps stay small.
    struct Modif {
        std::size_t indice;
        Transfo avant, apres;
    };
    std::size_t nb_ = 0;
    std::vector<Modif> modifs_;
    std::vector<Transfo> avant_, apres_;  // otherwise, the whole sets
    std::vector<Transfo> etat(bool apres) const;
    void appliquer(const std::vector<Transfo>& transfos, const std::optional<int>& num);
};

// A whole handle drag, or a design gesture (named by texte), from press to
// release.
class EtapeGlisser : public EtapeIFS {
public:
    EtapeGlisser(std::uint64_t id, std::vector<Transfo> avant, std::vector<Transfo> apres, int num,
                 const QString& texte = {});
};

// One coefficient typed in the Transformations window (colonne 0..6 = a..p).
class EtapeSaisie : public EtapeIFS {
public:
    EtapeSaisie(std::uint64_t id, std::vector<Transfo> avant, int ligne, int colonne, double valeur);
};

// A copy of map i shrunk about its image of centre, added last.
class EtapeAjout : public EtapeIFS {
public:
    EtapeAjout(std::uint64_t id, std::vector<Transfo> avant, int i, const PointPlan& centre,
               int numTransfo);
    // A map added last, as apres has it (a copy placed in view, a duplicate).
    EtapeAjout(std::uint64_t id, std::vector<Transfo> avant, std::vector<Transfo> apres, const QString& texte,
               int numTransfo);
};

// Map i removed (never the last one).
class EtapeSuppression : public EtapeIFS {
public:
    EtapeSuppression(std::uint64_t id, std::vector<Transfo> avant, int i, int numTransfo);
};

// Map i swapped with map i + sens (sens = -1 up, +1 down).
class EtapeDeplacement : public EtapeIFS {
public:
    EtapeDeplacement(std::uint64_t id, std::vector<Transfo> avant, int i, int sens, int numTransfo);
};

// The weights scaled to sum 1.
class EtapeNormalisation : public EtapeIFS {
public:
    EtapeNormalisation(std::uint64_t id, std::vector<Transfo> avant);
};

// A new library entry, made current; undo takes it out again and goes back
// to the entry that was current.
class EtapeCreation : public QUndoCommand {
public:
    // position: where the entry goes in the library (-1: at the end).
    EtapeCreation(std::vector<Transfo> transfos, std::string nom, Fenetre fenetre,
                  std::uint64_t idPrecedent, int position = -1);
    void undo() override;
    void redo() override;

    // The new entry's identifier, known after the first redo (0 before, or
    // when the library was full).
    std::uint64_t identifiant() const { return id_; }

private:
    std::vector<Transfo> transfos_;
    std::string nom_;
    Fenetre fenetre_;
    std::uint64_t idPrecedent_;
    std::uint64_t id_ = 0;
    int position_;
    // Taken out by undo, put back whole by redo (its file, its comments).
    std::optional<FractalesCollection::Entree> retiree_;
};

// An entry renamed (the name checked by the caller).
class EtapeRenommage : public QUndoCommand {
public:
    EtapeRenommage(std::uint64_t id, std::string avant, std::string apres);
    void undo() override;
    void redo() override;

    std::uint64_t identifiant() const { return id_; }

private:
    std::uint64_t id_;
    std::string avant_, apres_;
    void nommer(const std::string& nom);
};

// An entry's comment block changed (its look kept with it).
class EtapeCommentaire : public QUndoCommand {
public:
    EtapeCommentaire(std::uint64_t id, std::string avant, std::string apres, const QString& texte);
    void undo() override;
    void redo() override;

private:
    std::uint64_t id_;
    std::string avant_, apres_;
    void poser(const std::string& commentaire);
};

// An entry taken out of the library (never the last one); undo puts it
// back where it was, whole (maps, window, file, comments, identifier), and
// makes it current again if it was.
class EtapeRetrait : public QUndoCommand {
public:
    EtapeRetrait(std::uint64_t id, const std::string& nom, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;

    std::uint64_t identifiant() const { return id_; }

private:
    std::uint64_t id_;
    int position_ = -1;
    bool etaitCourante_ = false;
    std::optional<FractalesCollection::Entree> retiree_;
};

// The panel shows what is current again (name, map-number range) and the
// points button reads "Stopper les points" when the fractal changed.
void rafraichirPanneau(bool fractaleChangee);
