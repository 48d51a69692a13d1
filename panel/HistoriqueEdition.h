#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoGroup>

#include "model/Transfo.h"

class EtapeCreation;
class QUndoCommand;
class QUndoStack;

// The undo history of the library: one bounded QUndoStack per entry, keyed
// by the entry's identifier, so that it survives browsing and is dropped
// when a file replaces the entry. The group's active stack is the current
// entry's; "Annuler" and "Rétablir" act on it.
class HistoriqueEdition : public QObject {
    Q_OBJECT
public:
    static constexpr int LIMITE = 1000;  // steps kept per entry

    explicit HistoriqueEdition(QObject* parent = nullptr);

    QUndoGroup& groupe() { return groupe_; }

    // Makes the current entry's stack the active one, creating it, and drops
    // the stacks of entries that are gone. Null before the engine exists.
    QUndoStack* suivre();

    // Pushes a step on its entry's stack (the current entry's), which runs
    // its redo unless the edit is already done.
    void pousser(QUndoCommand* etape);

    // A handle grabbed, or a design gesture begun (texte: its step's name):
    // the maps as they are now are the drag's start.
    void debutGlisser(const QString& texte = {});
    // The grab ended: the whole drag becomes one step, if it changed a map.
    void finGlisser();

    // Ctrl+N's step: the new entry's stack starts with it.
    void creer(EtapeCreation* etape);

    // Takes the entries (identifier, name) out of the library as one step
    // (never the last entry), kept on the stack of the entry that is current
    // afterwards, so that Ctrl+Z brings them all back.
    void retirer(const std::vector<std::pair<std::uint64_t, std::string>>& entrees);

    void annuler();
    void retablir();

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

private:
    QUndoGroup groupe_;
    std::map<std::uint64_t, QUndoStack*> piles_;

    bool glisser_ = false;
    std::uint64_t idGlisser_ = 0;
    int numGlisser_ = 0;
    std::vector<Transfo> avantGlisser_;
    QString texteGlisser_;

    // The entry whose creation was just undone (or that an undo left for
    // another) keeps its stack active, for Rétablir, while the entry the undo
    // made current is shown: kept by an undo that leaves its entry, let go
    // by any new step, or when the user goes to another entry.
    struct PileARetablir {
        QUndoStack* pile = nullptr;
        std::uint64_t entree = 0;    // whose stack it is
        std::uint64_t affichee = 0;  // the entry current after the undo
    };
    PileARetablir aRetablir_;
    void garderPourRetablir(QUndoStack* p, std::uint64_t entree, std::uint64_t affichee) {
        aRetablir_ = {p, entree, affichee};
    }
    void lacherPileARetablir() { aRetablir_ = {}; }

    // Set while a step runs: the panel's refresh it triggers calls suivre,
    // which must not drop the stack that is running.
    bool occupe_ = false;

    QUndoStack* pile(std::uint64_t id);
};
