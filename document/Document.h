#pragma once

// The file the user works on: which entries of the library a save writes,
// whether they changed since the file was read or written, and whether the
// file itself changed on disk meanwhile. No Qt: the windows only ask.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"

class Document {
public:
    // A document exists once the user made one (opened a file, made or
    // edited an entry beyond the panel's own controls, saved). Before that the
    // program behaves as if there were none: no title, no question on quit.
    bool existe() const { return existe_; }
    void commencer() { existe_ = true; }

    // The document's file (absolute path), empty before its first save.
    const std::string& chemin() const { return chemin_; }
    // "NAME.ifs", or "sans titre" before a first save.
    std::string nomAffiche() const;

    // The file chemin was read into c; indices: the library index of each of
    // its entries, in file order (chargerEntrees gives them, and has marked
    // them as the file's); texte: the bytes read. The file becomes the
    // document, as it is on disk.
    void ouvert(const FractalesCollection& c, const std::string& chemin,
                const std::vector<int>& indices, std::string_view texte);

    // What a save writes, as library indices in the order of the file: the
    // file's entries in their order, with their edits; then the entries made
    // since, and built-in entries the user changed, in library order.
    // Entries of other files are never written.
    std::vector<int> aEcrire(const FractalesCollection& c) const;

    // The entries indices were written to chemin as texte: they belong to it
    // from then on, and it is the document's file, as saved.
    void enregistre(FractalesCollection& c, const std::string& chemin,
                    const std::vector<int>& indices, std::string_view texte);

    // A save would write something else than the file holds (names, maps,
    // comments; windows are no change: the first showing frames an entry).
    bool modifie(const FractalesCollection& c) const;

    // texte, the file as it is on disk now, is not what was last read or
    // written there: another program changed it.
    bool changeSurDisque(std::string_view texte) const;

    // Entry i is a built-in entry as the program has it (name and maps).
    static bool integreeIntacte(const FractalesCollection& c, int i);

private:
    struct Copie {
        std::string nom;
        std::vector<Transfo> transfos;
        std::string commentaire;
    };
    static Copie copie(const FractalesCollection& c, int i);
    static std::uint64_t empreinte(std::string_view texte);

    bool existe_ = false;
    std::string chemin_;
    std::vector<std::uint64_t> ordre_;  // identifiers of the file's entries, in file order
    std::vector<Copie> surDisque_;      // what the file holds, as last read or written
    std::uint64_t empreinte_ = 0;
    std::size_t taille_ = 0;
};
