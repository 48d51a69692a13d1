#include "panel/HistoriqueEdition.h"

#include <unordered_set>

#include <QScopedValueRollback>
#include <QUndoStack>

#include "engine/TraceurIFS.h"
#include "model/Rapport.h"
#include "panel/EtapesEdition.h"

HistoriqueEdition::HistoriqueEdition(QObject* parent) : QObject(parent), groupe_(this) {
    setObjectName(QStringLiteral("historiqueEdition"));
}

QUndoStack* HistoriqueEdition::pile(std::uint64_t id) {
    QUndoStack*& p = piles_[id];
    if (p == nullptr) {
        p = new QUndoStack(this);
        p->setUndoLimit(LIMITE);
        groupe_.addStack(p);
    }
    return p;
}

QUndoStack* HistoriqueEdition::suivre() {
    if (occupe_) return groupe_.activeStack();
    TraceurIFS* t = traceurEdition();
    if (t == nullptr || t->fractales.nbFractales <= 0) {
        groupe_.setActiveStack(nullptr);
        return nullptr;
    }
    const FractalesCollection& f = t->fractales;
    const std::uint64_t id = f.identifiantCourant();
    if (aRetablir_.pile != nullptr && id != aRetablir_.affichee && id != aRetablir_.entree)
        lacherPileARetablir();  // the user went elsewhere: that entry is gone for good
    // Stacks of entries no longer in the library (replaced by a file, or
    // whose creation was undone) go, with their steps.
    if (piles_.size() > 1) {
        const std::unordered_set<std::uint64_t> presents(f.identifiants.begin(), f.identifiants.end());
        for (auto it = piles_.begin(); it != piles_.end();) {
            if (presents.count(it->first) == 0 && it->second != aRetablir_.pile) {
                delete it->second;
                it = piles_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (aRetablir_.pile != nullptr && id == aRetablir_.affichee) {
        groupe_.setActiveStack(aRetablir_.pile);
        return aRetablir_.pile;
    }
    lacherPileARetablir();
    QUndoStack* p = pile(id);
    groupe_.setActiveStack(p);
    return p;
}

void HistoriqueEdition::pousser(QUndoCommand* etape) {
    // An edit while the undone creation's stack is active is an edit of the
    // entry shown: its own stack takes it.
    lacherPileARetablir();
    QUndoStack* p = suivre();
    if (p == nullptr) {
        delete etape;
        return;
    }
    {
        const QScopedValueRollback occupe(occupe_, true);
        p->push(etape);
    }
    emit etapeFaite(true);
}

void HistoriqueEdition::retirer(const std::vector<std::pair<std::uint64_t, std::string>>& entrees) {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr || entrees.empty()) return;
    const FractalesCollection& f = t->fractales;
    std::unordered_set<std::uint64_t> partants;
    for (const auto& e : entrees)
        if (f.indiceDe(e.first) >= 0) partants.insert(e.first);
    if (partants.empty()) return;
    if (static_cast<int>(partants.size()) >= f.nbFractales) {
        signaler("La bibliothèque garde au moins une fractale : la dernière n'est pas supprimée.",
                 "Supprimer");
        return;
    }
    // The entry current once they are gone: the current one, or the first
    // that stays after it, or else before it.
    auto reste = [&](int i) { return partants.count(f.identifiants[static_cast<std::size_t>(i)]) == 0; };
    int j = f.numFractale;
    while (j < f.nbFractales && !reste(j)) ++j;
    if (j >= f.nbFractales)
        for (j = f.numFractale; j >= 0 && !reste(j); --j) {}
    const std::uint64_t apres = f.identifiants[static_cast<std::size_t>(j)];
    lacherPileARetablir();
    QUndoStack* p = pile(apres);
    {
        const QScopedValueRollback occupe(occupe_, true);
            p->beginMacro(partants.size() == 1
                          ? QStringLiteral("la suppression de « %1 »").arg(QString::fromStdString(entrees.front().second))
                          : QStringLiteral("la suppression de %1 fractales").arg(partants.size()));
        for (const auto& [id, nom] : entrees)
            if (partants.count(id)) p->push(new EtapeRetrait(id, nom));
        p->endMacro();
    }
    suivre();
    emit etapeFaite(true);
}

void HistoriqueEdition::debutGlisser(const QString& texte) {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    const FractalesCollection& f = t->fractales;
    glisser_ = true;
    idGlisser_ = f.identifiantCourant();
    numGlisser_ = t->numTransfo;
    texteGlisser_ = texte;
    avantGlisser_ = t->ifsCourant().transfos;
}

void HistoriqueEdition::finGlisser() {
    if (!glisser_) return;
    glisser_ = false;
    TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    const int i = t->fractales.indiceDe(idGlisser_);
    if (i < 0) return;
    std::vector<Transfo> apres = t->fractales.ifs[static_cast<std::size_t>(i)]->transfos;
    // Bit for bit: a drag that refitted nothing (a flat reference box, an
    // index out of range) is no step.
    if (memesBits(apres, avantGlisser_)) return;
    lacherPileARetablir();
    {
        const QScopedValueRollback occupe(occupe_, true);
        pile(idGlisser_)->push(
            new EtapeGlisser(idGlisser_, std::move(avantGlisser_), std::move(apres), numGlisser_, texteGlisser_));
    }
    suivre();
    emit etapeFaite(glisserCommenceDocument);
}

void HistoriqueEdition::creer(EtapeCreation* etape) {
    lacherPileARetablir();
    auto* p = new QUndoStack(this);
    p->setUndoLimit(LIMITE);
    groupe_.addStack(p);
    {
        const QScopedValueRollback occupe(occupe_, true);
        p->push(etape);
    }
    if (etape->identifiant() == 0) {  // the library was full
        delete p;
    } else {
        QUndoStack*& place = piles_[etape->identifiant()];
        delete place;
        place = p;
    }
    suivre();
    emit etapeFaite(true);
}

void HistoriqueEdition::annuler() {
    // Not in the middle of a drag: its step does not exist yet.
    if (glisser_) return;
    QUndoStack* p = suivre();
    if (p == nullptr || !p->canUndo()) return;
    {
        const QScopedValueRollback occupe(occupe_, true);
        p->undo();
    }
    // A step whose undo made another entry current (a creation undone, an
    // entry put back) keeps its stack active there, for Rétablir.
    TraceurIFS* t = traceurEdition();
    if (t != nullptr && t->fractales.nbFractales > 0) {
        const FractalesCollection& f = t->fractales;
        const std::uint64_t courant = f.identifiantCourant();
        for (const auto& [id, q] : piles_)
            if (q == p && id != courant) garderPourRetablir(p, id, courant);
    }
    suivre();
}

void HistoriqueEdition::retablir() {
    if (glisser_) return;
    if (QUndoStack* p = suivre()) {
        const QScopedValueRollback occupe(occupe_, true);
        p->redo();
    }
    suivre();
}
