/*
 * Keeps one undo timeline over many QUndoStacks: one per library entry, created on demand and made
 * active in the group, plus one for the library itself. pousserSur stamps every pushed step with a
 * rising counter in moments_, so pileAAnnuler and pileARetablir can compare the top steps of the
 * current entry's stack and the library's stack and pick the later or earlier one. suivre runs
 * around each action to make the current entry's stack active and drop the stacks of vanished
 * entries, and occupe_ holds that pruning off while a step runs. A drag is captured between
 * debutGlisser and finGlisser and pushed as a single step.
 */
#include "panel/HistoriqueEdition.h"

#include <climits>

#include <QScopedValueRollback>

#include "engine/TraceurIFS.h"
#include "model/Rapport.h"
#include "panel/EtapesEdition.h"

// The library stack is not in the group, so its indexChanged is connected on its own.
// activeStackChanged is connected too, since changing entries changes which steps Annuler and
// Rétablir would reach.
HistoriqueEdition::HistoriqueEdition(QObject* parent) : QObject(parent), groupe_(this) {
    setObjectName(QStringLiteral("historiqueEdition"));
    bibliotheque_.setUndoLimit(LIMITE);
    connect(&groupe_, &QUndoGroup::indexChanged, this, &HistoriqueEdition::etatChange);
    connect(&groupe_, &QUndoGroup::activeStackChanged, this, &HistoriqueEdition::etatChange);
    connect(&bibliotheque_, &QUndoStack::indexChanged, this, &HistoriqueEdition::etatChange);
}

// The stack and the group are members, destroyed before the QObject: their
// last signals must not reach a history half destroyed.
HistoriqueEdition::~HistoriqueEdition() {
    bibliotheque_.disconnect();
    groupe_.disconnect();
}

// operator[] inserts a null pointer for an unseen identifier, so the first call creates the stack,
// owned by this object and added to the group. Later calls return that same stack.
QUndoStack* HistoriqueEdition::pile(std::uint64_t id) {
    QUndoStack*& p = piles_[id];
    if (p == nullptr) {
        p = new QUndoStack(this);
        p->setUndoLimit(LIMITE);
        groupe_.addStack(p);
    }
    return p;
}

// --- the timeline ---------------------------------------------------------------------

std::uint64_t HistoriqueEdition::moment(const QUndoStack* p, int indice) const {
    // QUndoStack::command gives null outside the stack's range, and a step never stamped has no
    // entry. Both read as moment 0, older than any stamped step.
    const QUndoCommand* c = p->command(indice);
    const auto it = c != nullptr ? moments_.find(c) : moments_.end();
    return it != moments_.end() ? it->second : 0;
}

// A stack with a cap can redo only below it. With a cap of 3 and index 3, the step at index 3
// stays out of reach even though canRedo holds.
bool HistoriqueEdition::retablissable(const QUndoStack* p) const {
    if (p == nullptr || !p->canRedo()) return false;
    const auto it = limiteRetablir_.find(p);
    return it == limiteRetablir_.end() || p->index() < it->second;
}

void HistoriqueEdition::pousserSur(QUndoStack* p, QUndoCommand* etape) {
    // The other side's undone steps leave the timeline.
    QUndoStack* autre = p == &bibliotheque_ ? groupe_.activeStack() : &bibliotheque_;
    // Pushing on the library caps the active entry's stack, and pushing on an entry caps the
    // library. The cap is the current index. p loses its own cap because the push itself discards
    // p's redoable steps.
    if (autre != nullptr && autre->canRedo()) limiteRetablir_[autre] = autre->index();
    limiteRetablir_.erase(p);
    // Known before the push: the stack's signals already see it in order.
    const std::uint64_t moment = ++compteur_;
    // Pre-incremented, the first step gets moment 1, so any stamp outranks the 0 read for
    // unstamped steps.
    moments_[etape] = moment;
    {
        // QUndoStack::push runs the step's redo, which may lead to suivre. The rollback restores
        // occupe_'s prior value when the block ends.
        const QScopedValueRollback occupe(occupe_, true);
        p->push(etape);
    }
    // A step merged into the one below it: that one is the latest now.
    if (p->index() > 0) moments_[p->command(p->index() - 1)] = moment;
    emit etatChange();
}

// When both sides can undo, the larger top moment wins. With the entry's top at 7 and the
// library's at 5, the entry's stack undoes. Equal moments (both 0) go to the library.
QUndoStack* HistoriqueEdition::pileAAnnuler(QUndoStack* p) {
    const bool entree = p != nullptr && p->canUndo();
    const bool bibliotheque = bibliotheque_.canUndo();
    if (entree && bibliotheque)
        return moment(p, p->index() - 1) > moment(&bibliotheque_, bibliotheque_.index() - 1) ? p : &bibliotheque_;
    return entree ? p : bibliotheque ? &bibliotheque_ : nullptr;
}

// Mirrors pileAAnnuler on the next steps to redo, read at index(). The smaller moment wins, so
// steps come back in the order they were made. A tie goes to the library.
QUndoStack* HistoriqueEdition::pileARetablir(QUndoStack* p) {
    const bool entree = retablissable(p);
    const bool bibliotheque = retablissable(&bibliotheque_);
    if (entree && bibliotheque)
        return moment(p, p->index()) < moment(&bibliotheque_, bibliotheque_.index()) ? p : &bibliotheque_;
    return entree ? p : bibliotheque ? &bibliotheque_ : nullptr;
}

bool HistoriqueEdition::peutAnnuler() { return !glisser_ && pileAAnnuler(groupe_.activeStack()) != nullptr; }
bool HistoriqueEdition::peutRetablir() { return !glisser_ && pileARetablir(groupe_.activeStack()) != nullptr; }

QString HistoriqueEdition::texteAnnuler() {
    const QUndoStack* p = pileAAnnuler(groupe_.activeStack());
    return p != nullptr ? p->undoText() : QString();
}

QString HistoriqueEdition::texteRetablir() {
    const QUndoStack* p = pileARetablir(groupe_.activeStack());
    return p != nullptr ? p->redoText() : QString();
}

// Reads each library step and its direct children, as retirer nests one EtapeRetrait per entry
// under a parent step. Deeper children and other step types add nothing.
std::unordered_set<std::uint64_t> HistoriqueEdition::entreesDeLaBibliotheque() const {
    std::unordered_set<std::uint64_t> r;
    auto noter = [&r](const QUndoCommand* c) {
        if (const auto* e = dynamic_cast<const EtapeCreation*>(c)) r.insert(e->identifiant());
        else if (const auto* e = dynamic_cast<const EtapeRetrait*>(c)) r.insert(e->identifiant());
        else if (const auto* e = dynamic_cast<const EtapeRenommage*>(c)) r.insert(e->identifiant());
    };
    for (int i = 0; i < bibliotheque_.count(); ++i) {
        const QUndoCommand* c = bibliotheque_.command(i);
        noter(c);
        for (int k = 0; k < c->childCount(); ++k) noter(c->child(k));
    }
    return r;
}

// --- following the current entry ------------------------------------------------------

QUndoStack* HistoriqueEdition::suivre() {
    // A step is running: the active stack is returned as it is and nothing is dropped.
    if (occupe_) return groupe_.activeStack();
    TraceurIFS* t = traceurEdition();
    // With no engine or an empty library, no stack is active and callers get null, so they discard
    // their step.
    if (t == nullptr || t->fractales.nbFractales <= 0) {
        groupe_.setActiveStack(nullptr);
        return nullptr;
    }
    const FractalesCollection& f = t->fractales;
    const std::uint64_t id = f.identifiantCourant();
    // Stacks of entries gone for good (replaced by a file) go, with their
    // steps; an entry a library step may bring back keeps its own.
    if (piles_.size() > 1) {
        const std::unordered_set<std::uint64_t> presents(f.identifiants.begin(), f.identifiants.end());
        std::unordered_set<std::uint64_t> gardees;
        bool gardeesLues = false;
        for (auto it = piles_.begin(); it != piles_.end();) {
            if (presents.count(it->first) == 0) {
                if (!gardeesLues) gardees = entreesDeLaBibliotheque(), gardeesLues = true;
                if (gardees.count(it->first) == 0) {
                    // The cap goes before the delete, so a later stack allocated at the same
                    // address does not inherit it.
                    limiteRetablir_.erase(it->second);
                    delete it->second;
                    it = piles_.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }
    QUndoStack* p = pile(id);
    groupe_.setActiveStack(p);
    return p;
}

// --- steps -----------------------------------------------------------------------------

void HistoriqueEdition::pousser(QUndoCommand* etape) {
    QUndoStack* p = suivre();
    if (p == nullptr) {
        delete etape;
        return;
    }
    pousserSur(p, etape);
    emit etapeFaite(true);
}

void HistoriqueEdition::pousserBibliotheque(QUndoCommand* etape) {
    // The first suivre makes the current entry's stack active, which is the one pousserSur caps.
    // The second suivre follows whatever entry the step made current.
    if (suivre() == nullptr) {
        delete etape;
        return;
    }
    pousserSur(&bibliotheque_, etape);
    suivre();
    emit etapeFaite(true);
}

// Only identifiers still in the library count, and the set folds duplicates. Each kept pair
// becomes an EtapeRetrait child of one parent step, so one undo restores them all.
void HistoriqueEdition::retirer(const std::vector<std::pair<std::uint64_t, std::string>>& entrees) {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr || entrees.empty()) return;
    const FractalesCollection& f = t->fractales;
    std::unordered_set<std::uint64_t> partants;
    for (const auto& e : entrees)
        if (f.indiceDe(e.first) >= 0) partants.insert(e.first);
    if (partants.empty()) return;
    // With 3 entries, removing 3 is refused and nothing is pushed; removing 2 goes ahead.
    if (static_cast<int>(partants.size()) >= f.nbFractales) {
        signaler("La bibliothèque garde au moins une fractale : la dernière n'est pas supprimée.",
                 "Supprimer");
        return;
    }
    auto* etape = new QUndoCommand(
        partants.size() == 1
            ? QStringLiteral("la suppression de « %1 »").arg(QString::fromStdString(entrees.front().second))
            : QStringLiteral("la suppression de %1 fractales").arg(partants.size()));
    for (const auto& [id, nom] : entrees)
        if (partants.count(id)) new EtapeRetrait(id, nom, etape);
    pousserBibliotheque(etape);
}

// Without an engine no drag begins and glisser_ stays false. The entry's identifier is recorded so
// finGlisser pushes on that entry's stack even if another entry is current by then.
void HistoriqueEdition::debutGlisser(const QString& texte) {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    const FractalesCollection& f = t->fractales;
    glisser_ = true;
    idGlisser_ = f.identifiantCourant();
    numGlisser_ = t->numTransfo;
    texteGlisser_ = texte;
    avantGlisser_ = t->ifsCourant().transfos;
    emit etatChange();
}

void HistoriqueEdition::finGlisser() {
    if (!glisser_) return;
    // Cleared and signalled before any early return, so undo and redo come back even when the drag
    // yields no step.
    glisser_ = false;
    emit etatChange();
    TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    const int i = t->fractales.indiceDe(idGlisser_);
    if (i < 0) return;
    std::vector<Transfo> apres = t->fractales.ifs[static_cast<std::size_t>(i)]->transfos;
    // Bit for bit: a drag that refitted nothing (a flat reference box, an
    // index out of range) is no step.
    if (memesBits(apres, avantGlisser_)) return;
    pousserSur(pile(idGlisser_),
               new EtapeGlisser(idGlisser_, std::move(avantGlisser_), std::move(apres), numGlisser_, texteGlisser_));
    suivre();
    emit etapeFaite(glisserCommenceDocument);
}

// The step is owned from here on and deleted whenever it is not pushed.
void HistoriqueEdition::creer(EtapeCreation* etape) {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr || suivre() == nullptr) {
        delete etape;
        return;
    }
    // A full library: the step says so and makes nothing, so it is no step.
    if (t->fractales.nbFractales >= MAX_NB_FRACTALES) {
        etape->redo();
        delete etape;
        return;
    }
    pousserSur(&bibliotheque_, etape);
    suivre();
    emit etapeFaite(true);
}

void HistoriqueEdition::annuler() {
    // Not in the middle of a drag: its step does not exist yet.
    if (glisser_) return;
    // suivre makes the current entry's stack active before the choice. After the undo, which may
    // change the library, suivre runs again to follow the current entry.
    if (QUndoStack* p = pileAAnnuler(suivre())) {
        const QScopedValueRollback occupe(occupe_, true);
        p->undo();
    }
    suivre();
    emit etatChange();
}

void HistoriqueEdition::retablir() {
    if (glisser_) return;
    // Same order as annuler, with pileARetablir choosing and the redo cap respected.
    if (QUndoStack* p = pileARetablir(suivre())) {
        const QScopedValueRollback occupe(occupe_, true);
        p->redo();
    }
    suivre();
    emit etatChange();
}
