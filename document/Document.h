#pragma once

// The file the user works on: which entries of the library a save writes,
// whether they changed since the file was read or written, and whether the
// file itself changed on disk meanwhile. No Qt: the windows only ask.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fichiers/LecteurIFS.h"
#include "model/FractalesCollection.h"
#include "model/Transfo.h"

// The text a save writes, and what it holds.
struct EcritureIFS {
    std::string texte;
    std::vector<int> indices;  // library indices of the entries written, in file order
    // Why entries would not read back (entreeNonRelisible): nothing is to be
    // written then.
    std::vector<std::string> refus;
    // The file as written, for Document::enregistre.
    std::vector<MorceauIFS> morceaux;
    std::vector<EntreeIFS> entrees;
};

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

    // The file chemin, read as lecture, was loaded into c; indices: the
    // library index of each of lecture's entries, -1 for one not loaded
    // (chargerEntrees gives them, and has marked them as the file's);
    // texte: the bytes read. The file becomes the document, as it is on
    // disk. Its text is kept: a save writes back what it did not load (an
    // entry refused, one past the library's capacity) and every comment.
    void ouvert(const FractalesCollection& c, const std::string& chemin, const LectureIFS& lecture,
                const std::vector<int>& indices, std::string_view texte);

    // What a save writes, as library indices in the order of the file: the
    // file's entries in their order, with their edits; then the entries made
    // since, and built-in entries the user changed, in library order.
    // Entries of other files are never written.
    std::vector<int> aEcrire(const FractalesCollection& c) const;

    // What a save writes: the file as it was read or last written, each of
    // its entries as it was unless edited since (edited: written anew, its
    // comments in their places), deleted ones left out, what was never
    // loaded kept where it stood; then the entries aEcrire adds. Before a
    // first file: Quilvane's head and the entries.
    EcritureIFS ecrire(const FractalesCollection& c) const;

    // The given entries alone in a new file ("Enregistrer la fractale
    // sous…"), each the document's own text when unchanged.
    std::string texteDe(const FractalesCollection& c, const std::vector<int>& indices) const;

    // The entries just opened came from elsewhere than the file (a recovery
    // file): they are changes until the next save.
    void nonEnregistre() { nonEnregistre_ = true; }

    // e was written to chemin: its entries belong to it from then on, and it
    // is the document's file, as saved.
    void enregistre(FractalesCollection& c, const std::string& chemin, const EcritureIFS& e);

    // A save would write something else than the file holds (names, maps,
    // comments; windows are no change: the first showing frames an entry).
    bool modifie(const FractalesCollection& c) const;

    // texte, the file as it is on disk now, is not what was last read or
    // written there: another program changed it.
    bool changeSurDisque(std::string_view texte) const;

    // Entry i is a built-in entry as the program has it (name and maps).
    static bool integreeIntacte(const FractalesCollection& c, int i);

private:
    static std::uint64_t empreinte(std::string_view texte);

    bool existe_ = false;
    bool nonEnregistre_ = false;
    std::string chemin_;
    // The file's text in pieces (MorceauIFS::entree indexes surDisque_), its
    // entries as last read or written, and their identifiers in the library.
    std::vector<MorceauIFS> morceaux_;
    std::vector<EntreeIFS> surDisque_;
    std::vector<std::uint64_t> ordre_;
    std::uint64_t empreinte_ = 0;
    std::size_t taille_ = 0;
};
