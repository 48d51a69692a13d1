/*
 * Implements the undo commands that edit the fractal library held by the drawing window's engine.
 * Each one reaches the engine through traceurEdition() and does nothing while there is none.
 * EtapeIFS and its subclasses work out the new set of maps when they are built, using avecValeur,
 * sans, echange, avecCopie or poidsNormalises on a copy of avant. On undo and redo they rebuild a
 * full set and hand it to appliquerTransfos. The creation, renaming, comment and removal commands
 * work on whole entries of FractalesCollection and look each entry up by identifier every time, so
 * earlier edits that shift indices do not misdirect them. After every change, rafraichirPanneau
 * brings the panel up to date.
 */
#include "panel/EtapesEdition.h"

// Sections: applying a map set; the edits of one entry; creating an entry.

#include <algorithm>
#include <memory>
#include <utility>

#include "analyse/EditionIFS.h"
#include "engine/TraceurIFS.h"
#include "panel/ContextePanneau.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Bouton.h"

TraceurIFS* traceurEdition() {
    return frmQuilvane != nullptr ? frmQuilvane->contexte().moteur() : nullptr;
}

void rafraichirPanneau(bool fractaleChangee) {
    if (frmQuilvane == nullptr) return;
    if (fractaleChangee) frmQuilvane->pointsRelances();
    frmQuilvane->MettreAJour();
}

// --- applying a map set ---------------------------------------------------------

bool appliquerTransfos(TraceurIFS& t, std::uint64_t id, const std::vector<Transfo>& transfos) {
    FractalesCollection& f = t.fractales;
    const int i = f.indiceDe(id);
    // An unknown identifier or an empty set is refused before anything is touched, so an entry is
    // never left with no maps. A failed apply also makes etat's empty result harmless.
    if (i < 0 || transfos.empty()) return false;
    Transformations& ts = *f.ifs[static_cast<std::size_t>(i)];
    ts.remplacer(transfos);
    // An entry that is not on screen needs only its maps replaced; the engine's drawing state is
    // left alone.
    if (i != f.numFractale) return true;

    t.aEffacer = true;
    t.pointsActifs = true;
    // The orbit starts again as after a change of fractal, so that no point
    // of the attractor left behind lands on the cleared surface.
    t.repartirDeLOrigine();
    // The handles move only in edit mode and only when numTransfo is a valid index into the new
    // set. For example, it is skipped after a removal that left numTransfo one past the end. Each
    // of the three reference corners is sent through the edited map.
    if (t.modeEdition && t.numTransfo >= 0 && t.numTransfo < ts.nb) {
        const Transfo& m = ts.transfos[static_cast<std::size_t>(t.numTransfo)];
        for (std::size_t k = 0; k < 3; ++k)
            t.poignees.sommets[k] = m.image(t.parallelogrammeReference.sommets[k]);
        t.aTracerPoignees = true;
    }
    return true;
}

// --- the edits of one entry ---------------------------------------------------------

EtapeIFS::EtapeIFS(std::uint64_t id, std::vector<Transfo> avant, std::vector<Transfo> apres,
                   const QString& texte)
    : id_(id), nb_(avant.size()) {
    setText(texte);
    // With an equal count, the maps are compared bit for bit and only the indices that differ are
    // kept. nb_ records the count so that etat can reject a live set whose size has since changed.
    // With a different count, both whole sets are kept, and a non-empty avant_ marks that mode.
    if (avant.size() == apres.size()) {
        for (std::size_t i = 0; i < avant.size(); ++i)
            if (!memesBits(avant[i], apres[i]))
                modifs_.push_back({i, avant[i], apres[i]});
    } else {
        avant_ = std::move(avant);
        apres_ = std::move(apres);
    }
}

// Example: an entry has 200 maps and a drag changed map 5. modifs_ holds one Modif, and undo
// copies the 200 live maps and sets r[5] back to its avant. When the entry is gone or its count no
// longer equals nb_, the result is empty, which appliquerTransfos refuses.
std::vector<Transfo> EtapeIFS::etat(bool apres) const {
    if (!avant_.empty()) return apres ? apres_ : avant_;
    // The entry's maps as they are, which the history left as the other
    // side of this step, with the changed ones put back.
    const TraceurIFS* t = traceurEdition();
    const int i = t != nullptr ? t->fractales.indiceDe(id_) : -1;
    if (i < 0) return {};
    std::vector<Transfo> r = t->fractales.ifs[static_cast<std::size_t>(i)]->transfos;
    if (r.size() != nb_) return {};
    for (const Modif& m : modifs_) r[m.indice] = apres ? m.apres : m.avant;
    return r;
}

void EtapeIFS::appliquer(const std::vector<Transfo>& transfos, const std::optional<int>& num) {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    // Whether the entry is current is read before the apply. The panel is refreshed only when the
    // current entry's number of maps changed, because that changes its map-number range.
    const bool courante = t->fractales.indiceDe(id_) == t->fractales.numFractale;
    // The edited map follows its move before the handles are placed.
    if (courante && num && t->modeEdition) t->numTransfo = *num;
    const int nbAvant = courante ? t->ifsCourant().nb : 0;
    if (appliquerTransfos(*t, id_, transfos) && courante && nbAvant != t->ifsCourant().nb)
        rafraichirPanneau(false);
}

void EtapeIFS::undo() { appliquer(etat(false), numAvant_); }

void EtapeIFS::redo() {
    // std::exchange returns the old flag and clears it. The first redo, which QUndoStack::push
    // runs, is skipped once for an edit already shown live, and every later redo applies.
    if (std::exchange(dejaFait_, false)) return;
    appliquer(etat(true), numApres_);
}

EtapeGlisser::EtapeGlisser(std::uint64_t id, std::vector<Transfo> avant, std::vector<Transfo> apres,
                           int num, const QString& texte)
    : EtapeIFS(id, std::move(avant), std::move(apres),
               texte.isEmpty() ? QStringLiteral("le déplacement d'une poignée (transformation %1)").arg(num)
                               : texte) {
    // A drag has already changed the maps on screen by the time this step is pushed.
    dejaFait_ = true;
}

namespace {
// These helpers take the set by value and return the changed copy. Out-of-range indices return it
// unchanged, and the step then records no differing map. sans never empties a one-map set.
std::vector<Transfo> avecValeur(std::vector<Transfo> ts, int ligne, int colonne, double v) {
    if (ligne < 0 || ligne >= static_cast<int>(ts.size())) return ts;
    if (colonne >= 0 && colonne < NB_COEFFICIENTS) coefficient(ts[static_cast<std::size_t>(ligne)], colonne) = v;
    return ts;
}

std::vector<Transfo> sans(std::vector<Transfo> ts, int i) {
    if (ts.size() > 1 && i >= 0 && i < static_cast<int>(ts.size())) ts.erase(ts.begin() + i);
    return ts;
}

std::vector<Transfo> echange(std::vector<Transfo> ts, int i, int j) {
    const int n = static_cast<int>(ts.size());
    if (i >= 0 && i < n && j >= 0 && j < n) std::swap(ts[static_cast<std::size_t>(i)], ts[static_cast<std::size_t>(j)]);
    return ts;
}
}  // namespace

// avant is copied into both the base and the helper rather than moved: the order in which
// arguments are evaluated is unspecified, so a move could empty it first. std::clamp keeps the
// NOMS_COEFFICIENTS lookup in range even for a bad colonne.
EtapeSaisie::EtapeSaisie(std::uint64_t id, std::vector<Transfo> avant, int ligne, int colonne,
                         double valeur)
    : EtapeIFS(id, avant, avecValeur(avant, ligne, colonne, valeur),
               QStringLiteral("la saisie de %1 (transformation %2)")
                   .arg(QString::fromLatin1(NOMS_COEFFICIENTS[std::clamp(colonne, 0, NB_COEFFICIENTS - 1)]))
                   .arg(ligne)) {}

EtapeAjout::EtapeAjout(std::uint64_t id, std::vector<Transfo> avant, int i, const PointPlan& centre,
                       int numTransfo)
    : EtapeIFS(id, avant, avecCopie(avant, i, centre),
               QStringLiteral("l'ajout d'une transformation (copie de %1)").arg(i)) {
    numAvant_ = numTransfo;
    numApres_ = numTransfo;  // the copy goes last: no map is renumbered
}

EtapeAjout::EtapeAjout(std::uint64_t id, std::vector<Transfo> avant, std::vector<Transfo> apres,
                       const QString& texte, int numTransfo)
    : EtapeIFS(id, std::move(avant), std::move(apres), texte) {
    numAvant_ = numTransfo;
    numApres_ = numTransfo;
}

EtapeSuppression::EtapeSuppression(std::uint64_t id, std::vector<Transfo> avant, int i,
                                   int numTransfo)
    : EtapeIFS(id, avant, sans(avant, i),
               QStringLiteral("la suppression de la transformation %1").arg(i)) {
    numAvant_ = numTransfo;
    // The edited map keeps its map; when it is the one removed, its
    // neighbour (never an index past the end).
    const int reste = static_cast<int>(avant.size()) - 1;
    // Example: five maps, so reste is 4. Removing map 1 while map 3 is edited gives 2. Removing
    // the edited map 1 keeps 1, the neighbour that slid into its place. Removing the edited map 4
    // clamps 4 to 3, the last index left.
    numApres_ = std::clamp(numTransfo > i ? numTransfo - 1 : numTransfo, 0, std::max(0, reste - 1));
}

EtapeDeplacement::EtapeDeplacement(std::uint64_t id, std::vector<Transfo> avant, int i, int sens,
                                   int numTransfo)
    : EtapeIFS(id, avant, echange(avant, i, i + sens),
               sens < 0 ? QStringLiteral("la montée de la transformation %1").arg(i)
                        : QStringLiteral("la descente de la transformation %1").arg(i)) {
    numAvant_ = numTransfo;
    // Example: i = 2, sens = -1. An edited map 2 becomes 1, an edited map 1 becomes 2, and any
    // other index stays.
    numApres_ = numTransfo == i ? i + sens : numTransfo == i + sens ? i : numTransfo;
}

EtapeNormalisation::EtapeNormalisation(std::uint64_t id, std::vector<Transfo> avant)
    : EtapeIFS(id, avant, poidsNormalises(avant), QStringLiteral("la normalisation des poids")) {}

// --- creating an entry ------------------------------------------------------------------

EtapeCreation::EtapeCreation(std::vector<Transfo> transfos, std::string nom, Fenetre fenetre,
                             std::uint64_t idPrecedent, int position)
    : transfos_(std::move(transfos)), nom_(std::move(nom)), fenetre_(fenetre),
      idPrecedent_(idPrecedent), position_(position) {
    setText(QStringLiteral("la création de « %1 »").arg(QString::fromStdString(nom_)));
}

void EtapeCreation::redo() {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr || transfos_.empty()) return;
    FractalesCollection& f = t->fractales;
    // A position of -1, or one past the library's current end, appends the entry.
    const int ou = position_ < 0 ? f.nbFractales : std::min(position_, f.nbFractales);
    FractalesCollection::Entree e;
    if (retiree_) {
        // Made again, the entry takes back its identifier, and with it its history.
        e = std::move(*retiree_);
        retiree_.reset();
    } else {
        e.ifs = std::make_unique<Transformations>(transfos_);
        e.nom = nom_;
        e.fenetre = fenetre_;
        // On the first redo id_ is still 0. The identifier the entry actually gets is read back
        // from identifiants once it is inserted.
        e.identifiant = id_;
    }
    if (!f.inserer(ou, std::move(e))) return;  // the library is full, and said so
    id_ = f.identifiants[static_cast<std::size_t>(ou)];
    t->choisirFractale(ou);
    rafraichirPanneau(true);
}

void EtapeCreation::undo() {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    FractalesCollection& f = t->fractales;
    const int i = f.indiceDe(id_);
    // The last remaining entry is never taken out, so the library is never empty.
    if (i < 0 || f.nbFractales <= 1) return;
    // It goes as it is now, so that redo brings back what was there.
    retiree_ = f.retirer(i);
    const int precedent = f.indiceDe(idPrecedent_);
    // The step goes back to the entry that was current when it was made, if it still exists.
    // Otherwise it picks the index the entry left, clamped to the new end.
    t->choisirFractale(precedent >= 0 ? precedent : std::min(i, f.nbFractales - 1));
    rafraichirPanneau(true);
}

// --- renaming and taking out ------------------------------------------------------------

EtapeRenommage::EtapeRenommage(std::uint64_t id, std::string avant, std::string apres)
    : id_(id), avant_(std::move(avant)), apres_(std::move(apres)) {
    setText(QStringLiteral("le renommage en « %1 »").arg(QString::fromStdString(apres_)));
}

void EtapeRenommage::nommer(const std::string& nom) {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    const int i = t->fractales.indiceDe(id_);
    // An entry that no longer exists is left alone: the step then changes nothing.
    if (i < 0) return;
    t->fractales.noms[static_cast<std::size_t>(i)] = nom;
    rafraichirPanneau(false);
}

void EtapeRenommage::undo() { nommer(avant_); }
void EtapeRenommage::redo() { nommer(apres_); }

EtapeCommentaire::EtapeCommentaire(std::uint64_t id, std::string avant, std::string apres, const QString& texte)
    : id_(id), avant_(std::move(avant)), apres_(std::move(apres)) {
    setText(texte);
}

void EtapeCommentaire::poser(const std::string& commentaire) {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    const int i = t->fractales.indiceDe(id_);
    // The index is checked against the size of commentaires as well before that vector is written.
    if (i < 0 || static_cast<std::size_t>(i) >= t->fractales.commentaires.size()) return;
    t->fractales.commentaires[static_cast<std::size_t>(i)] = commentaire;
    rafraichirPanneau(false);
}

void EtapeCommentaire::undo() { poser(avant_); }
void EtapeCommentaire::redo() { poser(apres_); }

EtapeRetrait::EtapeRetrait(std::uint64_t id, const std::string& nom, QUndoCommand* parent)
    : QUndoCommand(parent), id_(id) {
    setText(QStringLiteral("la suppression de « %1 »").arg(QString::fromStdString(nom)));
}

void EtapeRetrait::redo() {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr) return;
    FractalesCollection& f = t->fractales;
    const int i = f.indiceDe(id_);
    if (i < 0 || f.nbFractales <= 1) return;
    // The position and whether the entry was current are recorded at each redo, for undo to use.
    position_ = i;
    etaitCourante_ = i == f.numFractale;
    retiree_ = f.retirer(i);
    if (etaitCourante_) {
        t->choisirFractale(std::min(i, f.nbFractales - 1));
        rafraichirPanneau(true);
    } else {
        // The same entry stays current when one before it goes. Example: current 5, removing 2
        // gives 4.
        if (f.numFractale > i) --f.numFractale;
        rafraichirPanneau(false);
    }
}

void EtapeRetrait::undo() {
    TraceurIFS* t = traceurEdition();
    if (t == nullptr || !retiree_) return;
    FractalesCollection& f = t->fractales;
    const int i = std::min(position_, f.nbFractales);
    // If the insertion fails, retiree_ is kept, so a later undo can try again.
    if (!f.inserer(i, std::move(*retiree_))) return;
    retiree_.reset();
    if (etaitCourante_) {
        t->choisirFractale(i);
        rafraichirPanneau(true);
    } else {
        // Putting the entry back at or before the current one shifts it up. Example: current 4,
        // re-inserting at 2 gives 5.
        if (f.numFractale >= i) ++f.numFractale;
        rafraichirPanneau(false);
    }
}
