/*
 * Presents the entries of a FractalesCollection as a four-column table for the library window,
 * through visibles_, the ascending list of library indices that pass the search or are kept.
 * recharger rebuilds one search key per entry and filtrer changes the search, both inside a model
 * reset. calculerVisibles then recomputes the list. Rows map to indices through indice and back
 * through ligne. Thumbnails live in a QCache keyed by cleVignette; a missing one shows the dark
 * placeholder until vignetteDessinee stores it and signals the rows that use it.
 */
#include "panel/ModeleBibliotheque.h"

#include <algorithm>

#include <QColor>

#include "document/Document.h"
#include "document/NomsFractales.h"
#include "vignettes/AtelierVignettes.h"

ModeleBibliotheque::ModeleBibliotheque(QObject* parent)
    : QAbstractTableModel(parent), vignettes_(4000), attente_(LARGEUR_VIGNETTE, HAUTEUR_VIGNETTE) {
    attente_.fill(QColor(24, 24, 24));
}

void ModeleBibliotheque::recharger(const FractalesCollection* c, const std::vector<std::uint64_t>& gardes) {
    beginResetModel();
    c_ = c;
    // Kept identifiers add to those of earlier reloads without duplicates; only filtrer empties
    // them.
    for (std::uint64_t id : gardes)
        if (std::find(gardes_.begin(), gardes_.end(), id) == gardes_.end()) gardes_.push_back(id);
    cles_.clear();
    if (c_ != nullptr) {
        cles_.reserve(static_cast<std::size_t>(c_->nbFractales));
        for (int i = 0; i < c_->nbFractales; ++i) cles_.push_back(cleDeRecherche(c_->noms[static_cast<std::size_t>(i)]));
    }
    calculerVisibles();
    endResetModel();
}

void ModeleBibliotheque::filtrer(const QString& texte) {
    const std::string r = cleDeRecherche(texte.trimmed().toStdString());
    // When the key is unchanged, for example text differing only in surrounding spaces, the model
    // is not reset. Otherwise the kept entries are forgotten with the old search.
    if (r == recherche_) return;
    beginResetModel();
    recherche_ = r;
    gardes_.clear();
    calculerVisibles();
    endResetModel();
}

// The loop runs in index order, so visibles_ is sorted, which ligne's binary search needs. An
// empty search lists every entry.
void ModeleBibliotheque::calculerVisibles() {
    visibles_.clear();
    for (std::size_t i = 0; i < cles_.size(); ++i)
        if (recherche_.empty() || cles_[i].find(recherche_) != std::string::npos ||
            (!gardes_.empty() && i < c_->identifiants.size() &&
             std::find(gardes_.begin(), gardes_.end(), c_->identifiants[i]) != gardes_.end()))
            visibles_.push_back(static_cast<int>(i));
}

int ModeleBibliotheque::indice(int ligne) const {
    if (c_ == nullptr || ligne < 0 || ligne >= static_cast<int>(visibles_.size())) return -1;
    const int i = visibles_[static_cast<std::size_t>(ligne)];
    // A row can outlive a shrunken library until the next recharger; such an index reads as -1.
    return i < c_->nbFractales ? i : -1;
}

int ModeleBibliotheque::ligne(int indice) const {
    // With visibles_ {0, 3, 7}, index 3 gives row 1 and index 4 gives -1.
    const auto it = std::lower_bound(visibles_.begin(), visibles_.end(), indice);
    return it != visibles_.end() && *it == indice ? static_cast<int>(it - visibles_.begin()) : -1;
}

std::uint64_t ModeleBibliotheque::cleVignette(int ligne) const {
    const int i = indice(ligne);
    // Returns 0 for a row with no entry.
    if (i < 0) return 0;
    const auto k = static_cast<std::size_t>(i);
    return ::cleVignette(c_->ifs[k]->transfos, c_->fenetres[k]);
}

void ModeleBibliotheque::vignetteDessinee(std::uint64_t cle, const QPixmap& image) {
    // The cache takes ownership of the copy and may evict older pictures. Every visible row's key
    // is compared, so each row whose key matches, possibly several, is repainted.
    vignettes_.insert(cle, new QPixmap(image));
    // Only the rows in view were asked for; a handful to look through.
    for (int l = 0; l < static_cast<int>(visibles_.size()); ++l)
        if (cleVignette(l) == cle) emit dataChanged(index(l, Nom), index(l, Nom), {Qt::DecorationRole});
}

int ModeleBibliotheque::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(visibles_.size());
}

int ModeleBibliotheque::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : NbColonnes; }

QVariant ModeleBibliotheque::data(const QModelIndex& index, int role) const {
    const int i = indice(index.row());
    if (i < 0) return {};
    const auto k = static_cast<std::size_t>(i);
    if (role == Qt::DecorationRole && index.column() == Nom) {
        const QPixmap* p = vignettes_.object(cleVignette(index.row()));
        // A picture never drawn or since evicted shows the placeholder.
        return p != nullptr ? *p : attente_;
    }
    if (role == Qt::TextAlignmentRole && index.column() == Transformations)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case Nom: return QString::fromStdString(c_->noms[k]);
    case Fichier: {
        const std::string& f = c_->fichiers[k];
        if (!f.empty()) {
            const QString chemin = QString::fromStdString(f);
            // The tooltip gives the whole path and the cell only its last part: a/b/c.ifs shows as
            // c.ifs.
            return role == Qt::ToolTipRole ? chemin : chemin.section(QLatin1Char('/'), -1);
        }
        if (Document::integreeIntacte(*c_, i)) return QStringLiteral("intégrée");
        return QStringLiteral("non enregistrée");
    }
    case Transformations:
        // Entries of space are marked: they turn with the right button.
        if (c_->ifs[k]->est3D())
            return role == Qt::ToolTipRole
                       ? QStringLiteral("Fractale de l'espace (3D) : un glisser du bouton droit la fait tourner")
                       : QVariant(QStringLiteral("3D · %1").arg(c_->ifs[k]->nb));
        return c_->ifs[k]->nb;
    case Commentaires: {
        const QString c = QString::fromStdString(c_->commentaires[k]);
        if (role == Qt::ToolTipRole) return c;
        // The lines without their ';', on one line.
        QStringList lignes;
        // Leading semicolons are stripped and each line is trimmed. The lines ";; un" and ";deux"
        // read as "un · deux", and empty lines are skipped.
        for (QString l : c.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            while (l.startsWith(QLatin1Char(';'))) l.remove(0, 1);
            lignes << l.trimmed();
        }
        return lignes.join(QStringLiteral(" · "));
    }
    default: return {};
    }
}

QVariant ModeleBibliotheque::headerData(int section, Qt::Orientation o, int role) const {
    // Only horizontal display headers have text; rows get none.
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case Nom: return QStringLiteral("Nom");
    case Fichier: return QStringLiteral("Fichier");
    case Transformations: return QStringLiteral("Transf.");
    case Commentaires: return QStringLiteral("Commentaires");
    default: return {};
    }
}
