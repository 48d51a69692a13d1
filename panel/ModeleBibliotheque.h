#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QCache>
#include <QPixmap>

#include "model/FractalesCollection.h"

// The library as the library window lists it: the entries whose name
// matches the search, each with its thumbnail (when drawn), name, file,
// number of maps and comments. Only what is in view is ever read, so ten
// thousand entries cost a list of indices.
class ModeleBibliotheque : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonne { Nom, Fichier, Transformations, Commentaires, NbColonnes };
    static constexpr int LARGEUR_VIGNETTE = 64, HAUTEUR_VIGNETTE = 48;

    explicit ModeleBibliotheque(QObject* parent = nullptr);

    // Reads c again (after any change of the library), keeping the search.
    // The entries of identifiers gardes stay listed even when they no longer
    // match it (an entry renamed while the list is searched), until the
    // search changes.
    void recharger(const FractalesCollection* c, const std::vector<std::uint64_t>& gardes = {});
    // Keeps the entries whose name contains texte, case and accents aside.
    void filtrer(const QString& texte);

    // The library index of a row, or -1; the row of a library index, or -1.
    int indice(int ligne) const;
    int ligne(int indice) const;
    // The key of the picture the entry of a row shows now (cleVignette).
    std::uint64_t cleVignette(int ligne) const;
    // A drawn picture: the rows that show it are repainted.
    void vignetteDessinee(std::uint64_t cle, const QPixmap& image);
    bool aVignette(std::uint64_t cle) const { return vignettes_.contains(cle); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    const FractalesCollection* c_ = nullptr;
    std::vector<std::string> cles_;  // search key of each entry
    std::string recherche_;
    std::vector<std::uint64_t> gardes_;
    std::vector<int> visibles_;
    QCache<std::uint64_t, QPixmap> vignettes_;
    QPixmap attente_;  // shown until the picture is drawn

    void calculerVisibles();
};
