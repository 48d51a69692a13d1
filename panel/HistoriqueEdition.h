#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoGroup>
#include <QUndoStack>

#include "model/Transfo.h"

class EtapeCreation;
class QUndoCommand;

// The undo history: the maps' edits on one bounded QUndoStack per entry,
// keyed by the entry's identifier, so that it survives browsing and is
// dropped when a file replaces the entry (the group's active stack is the
// current entry's); the library's own steps (a new entry, a duplicate, a
// rename, deletions) on one stack for the whole library. "Annuler" undoes
// the latest step of the two (the current entry's, the library's),
// "Rétablir" redoes the earliest undone one: one timeline, as the user made
// it. A new step drops the other stack's undone steps from that timeline.
class HistoriqueEdition : public QObject {
    Q_OBJECT
public:
    static constexpr int LIMITE = 1000;  // steps kept per entry

    explicit HistoriqueEdition(QObject* parent = nullptr);
    ~HistoriqueEdition() override;

    QUndoGroup& groupe() { return groupe_; }

    // The library's own steps.
    QUndoStack& pileBibliotheque() { return bibliotheque_; }

    // Makes the current entry's stack the active one, creating it, and drops
    // the stacks of entries that are gone for good (not brought back by a
    // library step). Null before the engine exists.
    QUndoStack* suivre();

    // Pushes a step on its entry's stack (the current entry's), which runs
    // its redo unless the edit is already done.
    void pousser(QUndoCommand* etape);
    // Pushes a library step (a rename) on the library's stack.
    void pousserBibliotheque(QUndoCommand* etape);

    // A handle grabbed, or a design gesture begun (texte: its step's name):
    // the maps as they are now are the drag's start.
    void debutGlisser(const QString& texte = {});
    // The grab ended: the whole drag becomes one step, if it changed a map.
    void finGlisser();

    // A new entry (Ctrl+N, a duplicate): a library step.
    void creer(EtapeCreation* etape);

    // Takes the entries (identifier, name) out of the library as one library
    // step (never the last entry), so that Ctrl+Z brings them all back.
    void retirer(const std::vector<std::pair<std::uint64_t, std::string>>& entrees);

    void annuler();
    void retablir();
    // What "Annuler" and "Rétablir" would do now (the step's text).
    bool peutAnnuler();
    bool peutRetablir();
    QString texteAnnuler();
    QString texteRetablir();

    // The drawing window whose grab hooks lead here (null once it is gone):
    // a new one gets them too.
    QPointer<QObject> fenetreBranchee;

    // Set while a drag is a design gesture beyond the panel's own handles: its
    // step then begins a document as the other edits do.
    bool glisserCommenceDocument = false;

signals:
    // A step was done (pushed): commence, unless it is one of the panel's own handles
    // drag, which alone makes no document.
    void etapeFaite(bool commence);
    // What "Annuler" or "Rétablir" would do may have changed.
    void etatChange();

private:
    QUndoGroup groupe_;
    std::map<std::uint64_t, QUndoStack*> piles_;

    bool glisser_ = false;
    std::uint64_t idGlisser_ = 0;
    int numGlisser_ = 0;
    std::vector<Transfo> avantGlisser_;
    QString texteGlisser_;

    QUndoStack bibliotheque_;
    // When each step on top of a stack was pushed: the timeline's order.
    std::unordered_map<const QUndoCommand*, std::uint64_t> moments_;
    std::uint64_t compteur_ = 0;
    // A stack's steps undone before another stack's new step are out of the
    // timeline: redo stops at this index.
    std::map<const QUndoStack*, int> limiteRetablir_;

    void pousserSur(QUndoStack* p, QUndoCommand* etape);
    std::uint64_t moment(const QUndoStack* p, int indice) const;
    bool retablissable(const QUndoStack* p) const;
    // The stack "Annuler" (or "Rétablir") acts on now, the current entry's
    // being courante; or null.
    QUndoStack* pileAAnnuler(QUndoStack* courante);
    QUndoStack* pileARetablir(QUndoStack* courante);
    // Entries the library's steps may bring back: their stacks stay.
    std::unordered_set<std::uint64_t> entreesDeLaBibliotheque() const;

    // Set while a step runs: the panel's refresh it triggers calls suivre,
    // which must not drop the stack that is running.
    bool occupe_ = false;

    QUndoStack* pile(std::uint64_t id);
};
