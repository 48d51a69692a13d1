/*
 * Tracks the document file: its text split into pieces, the entries as last read or written, and
 * their library identifiers, kept in step by ouvert and enregistre. aEcrire chooses which library
 * entries a save covers. ecrire rebuilds the text from the stored pieces, reusing unchanged
 * entries and appending new ones. modifie compares the library with the stored entries.
 * changeSurDisque compares the current file text with the stored size and FNV-1a hash.
 */
#include "document/Document.h"

#include <unordered_map>

#include "fichiers/ChargementIFS.h"
#include "fichiers/EcrivainIFS.h"
#include "fichiers/FormatIFS.h"

namespace {

// The built-in library as the program makes it, built once.
const FractalesCollection& integrees() {
    // A function-local static is built on the first call and shared afterwards.
    static const FractalesCollection reference;
    return reference;
}

}  // namespace

std::string Document::nomAffiche() const {
    if (chemin_.empty()) return "sans titre";
    const std::size_t barre = chemin_.find_last_of('/');
    return barre == std::string::npos ? chemin_ : chemin_.substr(barre + 1);
}

bool Document::integreeIntacte(const FractalesCollection& c, int i) {
    const FractalesCollection& r = integrees();
    const auto k = static_cast<std::size_t>(i);
    // chercher may find a name that differs only in letter case, so the exact name is compared as
    // well.
    const int j = r.chercher(c.noms[k]);
    return j >= 0 && r.noms[static_cast<std::size_t>(j)] == c.noms[k] &&
           memesBits(r.ifs[static_cast<std::size_t>(j)]->transfos, c.ifs[k]->transfos);
}

std::uint64_t Document::empreinte(std::string_view texte) {
    // FNV-1a: the same on every run, unlike std::hash.
    std::uint64_t h = 14695981039346656037ull;
    for (char ch : texte) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    return h;
}

void Document::ouvert(const FractalesCollection& c, const std::string& chemin, const LectureIFS& lecture,
                      const std::vector<int>& indices, std::string_view texte) {
    existe_ = true;
    nonEnregistre_ = false;
    chemin_ = chemin;
    ordre_.clear();
    surDisque_.clear();
    morceaux_ = lecture.morceaux;
    for (MorceauIFS& m : morceaux_) {
        if (m.entree < 0) continue;
        const auto k = static_cast<std::size_t>(m.entree);
        // An entry index past the end of indices is handled like one that was not loaded.
        const int i = k < indices.size() ? indices[k] : -1;
        if (i < 0) {
            m.entree = -1;  // not loaded: its text stays as it is
            continue;
        }
        const auto j = static_cast<std::size_t>(i);
        // Loaded pieces are renumbered into surDisque_, so surDisque_ and ordre_ stay parallel and
        // in file order.
        m.entree = static_cast<int>(surDisque_.size());
        surDisque_.push_back(lecture.entrees[k]);
        // A file entry that met one of the library's under another letter
        // case keeps the library's name: no change.
        surDisque_.back().nom = c.noms[j];
        ordre_.push_back(c.identifiants[j]);
    }
    empreinte_ = empreinte(texte);
    taille_ = texte.size();
}

std::vector<int> Document::aEcrire(const FractalesCollection& c) const {
    std::vector<int> r;
    // pris stops any entry from being taken twice, whether an identifier repeats in ordre_ or the
    // second loop meets it again.
    std::vector<char> pris(static_cast<std::size_t>(c.nbFractales), 0);
    auto prendre = [&](int i) {
        pris[static_cast<std::size_t>(i)] = 1;
        r.push_back(i);
    };
    if (!chemin_.empty()) {
        std::unordered_map<std::uint64_t, int> indice;
        for (int i = 0; i < c.nbFractales; ++i) indice.emplace(c.identifiants[static_cast<std::size_t>(i)], i);
        for (std::uint64_t id : ordre_) {
            const auto it = indice.find(id);
            // An entry counts only while it still belongs to this file; one moved to another file
            // is skipped.
            if (it != indice.end() && c.fichiers[static_cast<std::size_t>(it->second)] == chemin_ &&
                !pris[static_cast<std::size_t>(it->second)])
                prendre(it->second);
        }
    }
    for (int i = 0; i < c.nbFractales; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (pris[k]) continue;
        const std::string& f = c.fichiers[k];
        // Left over are this file's entries made since the last read or save, plus unsaved entries
        // that are not untouched built-ins.
        if ((!chemin_.empty() && f == chemin_) || (f.empty() && !integreeIntacte(c, i))) prendre(i);
    }
    return r;
}

EcritureIFS Document::ecrire(const FractalesCollection& c) const {
    EcritureIFS w;
    const std::vector<int> a = aEcrire(c);
    // Entries are erased from this map as their piece is written, so the ones left at the end are
    // exactly the new ones.
    std::unordered_map<std::uint64_t, int> indice;  // of the entries to write
    for (int i : a) indice.emplace(c.identifiants[static_cast<std::size_t>(i)], i);
    auto ajouter = [&](int i, const EntreeIFS& e, const EntreeIFS* avant) {
        std::size_t enTete = 0;
        std::string texte = texteEntree(e, avant, &enTete);
        w.texte += texte;
        w.morceaux.push_back({std::move(texte), static_cast<int>(w.entrees.size())});
        // An unchanged entry keeps its stored record, so its text is written back exactly as read.
        w.entrees.push_back(avant != nullptr && inchangee(e, *avant) ? *avant : e);
        w.entrees.back().source = w.morceaux.back().texte;
        w.entrees.back().enTete = enTete;
        w.indices.push_back(i);
    };
    auto recopier = [&](const std::string& texte) {
        w.texte += texte;
        w.morceaux.push_back({texte, -1});
    };
    auto refuser = [&](const EntreeIFS& e) {
        const std::string r = entreeNonRelisible(e);
        if (!r.empty()) w.refus.push_back(r);
    };
    // With no file read or written yet, the standard header opens the text.
    if (morceaux_.empty()) {
        std::string tete;
        for (std::string_view ligne : ENTETE_IFS) (tete += ligne) += '\n';
        recopier(tete);
    }
    for (const MorceauIFS& m : morceaux_) {
        if (m.entree < 0) {
            recopier(m.texte);
            continue;
        }
        const EntreeIFS& avant = surDisque_[static_cast<std::size_t>(m.entree)];
        const auto trouvee = indice.find(ordre_[static_cast<std::size_t>(m.entree)]);
        if (trouvee == indice.end()) continue;  // deleted, or another file's now
        const int i = trouvee->second;
        indice.erase(trouvee);
        const EntreeIFS e = entreeDe(c, i);
        // Only edited entries are checked for readability; unchanged ones already read back once.
        if (!inchangee(e, avant)) refuser(e);
        ajouter(i, e, &avant);
    }
    for (int i : a) {
        if (!indice.count(c.identifiants[static_cast<std::size_t>(i)])) continue;
        // The new entry follows a complete line and one blank line.
        if (!w.texte.empty() && w.texte.back() != '\n') recopier("\n");
        recopier("\n");
        const EntreeIFS e = entreeDe(c, i);
        refuser(e);
        ajouter(i, e, nullptr);
    }
    return w;
}

std::string Document::texteDe(const FractalesCollection& c, const std::vector<int>& indices) const {
    std::unordered_map<std::uint64_t, std::size_t> rang;
    for (std::size_t k = 0; k < ordre_.size(); ++k) rang.emplace(ordre_[k], k);
    // The text starts from ecrireIFS of an empty list, and each entry follows a blank line.
    std::string s = ecrireIFS({});
    for (int i : indices) {
        const EntreeIFS e = entreeDe(c, i);
        const auto r = rang.find(c.identifiants[static_cast<std::size_t>(i)]);
        s += '\n';
        // An entry found in the document is written against its stored form, so unchanged ones
        // keep their own text.
        s += texteEntree(e, r == rang.end() ? nullptr : &surDisque_[r->second]);
    }
    return s;
}

void Document::enregistre(FractalesCollection& c, const std::string& chemin, const EcritureIFS& e) {
    existe_ = true;
    nonEnregistre_ = false;
    chemin_ = chemin;
    morceaux_ = e.morceaux;
    surDisque_ = e.entrees;
    ordre_.clear();
    for (int i : e.indices) {
        // Each written entry is marked as this file's, which aEcrire then relies on.
        c.fichiers[static_cast<std::size_t>(i)] = chemin;
        ordre_.push_back(c.identifiants[static_cast<std::size_t>(i)]);
    }
    empreinte_ = empreinte(e.texte);
    taille_ = e.texte.size();
}

bool Document::modifie(const FractalesCollection& c) const {
    if (!existe_) return false;
    if (nonEnregistre_) return true;
    const std::vector<int> a = aEcrire(c);
    // Entries are compared position by position, so a reordering also counts as a change.
    if (a.size() != surDisque_.size()) return true;
    for (std::size_t n = 0; n < a.size(); ++n) {
        const auto k = static_cast<std::size_t>(a[n]);
        const EntreeIFS& s = surDisque_[n];
        if (c.noms[k] != s.nom || !memesBits(c.ifs[k]->transfos, s.transfos) ||
            c.commentaires[k] != s.commentaire)
            return true;
    }
    return false;
}

bool Document::changeSurDisque(std::string_view texte) const {
    // The size is compared first, which is cheap; the hash is computed only when the sizes match.
    return texte.size() != taille_ || empreinte(texte) != empreinte_;
}
