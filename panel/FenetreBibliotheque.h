#pragma once

// Sections: construction, following the library, thumbnails, commands.

#include <memory>
#include <vector>

#include <QTimer>
#include <QWidget>

class AtelierVignettes;
class HistoriqueEdition;
class ModeleBibliotheque;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TfrmQuilvane;
struct Vignette;

// "Bibliothèque": every entry of the library with its thumbnail, name,
// file, number of maps and comments; a search by name as you type; Enter
// or a double-click shows the entry as "<" and ">" do; rename, duplicate,
// delete (each one undo step) and save a selection to a new file. The
// thumbnails are drawn in the background for the rows in view only.
class FenetreBibliotheque : public QWidget {
    Q_OBJECT
public:
    FenetreBibliotheque(HistoriqueEdition& historique, TfrmQuilvane& panneau);
    ~FenetreBibliotheque() override;

    // Reads the library again (the document says when it changed).
    void recharger();
    // The library indices of the selected rows, in library order.
    std::vector<int> selection() const;

    // Shows the entry of the current row (or the first one listed).
    void afficherEntree();
    void renommer();
    void dupliquer();
    void supprimer();
    void enregistrerSelection();

    QLineEdit* recherche;
    QTableView* liste;
    QLabel* compte;
    QPushButton* boutonAfficher;
    QPushButton* boutonRenommer;
    QPushButton* boutonDupliquer;
    QPushButton* boutonSupprimer;
    QPushButton* boutonEnregistrer;
    ModeleBibliotheque* modele;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    HistoriqueEdition& historique_;
    TfrmQuilvane& panneau_;
    std::unique_ptr<AtelierVignettes> atelier_;
    std::vector<std::uint64_t> idsChoisis_;  // the selected entries, by identifier
    QTimer demandeVignettes_;  // gathers scrolls and resizes into one request
    QTimer rechargement_;      // gathers the library's changes

    void demanderVignettes();
    void livrer(Vignette v);
    void montrerCompte();
    void activerBoutons();
};
