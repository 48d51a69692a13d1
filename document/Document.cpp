#include "document/Document.h"

#include <unordered_map>

namespace {

// The built-in library as the program makes it, built once.
const FractalesCollection& integrees() {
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
    const int j = r.chercher(c.noms[k]);
    return j >= 0 && r.noms[static_cast<std::size_t>(j)] == c.noms[k] &&
           memesBits(r.ifs[static_cast<std::size_t>(j)]->transfos, c.ifs[k]->transfos);
}

Document::Copie Document::copie(const FractalesCollection& c, int i) {
    const auto k = static_cast<std::size_t>(i);
    return {c.noms[k], c.ifs[k]->transfos, c.commentaires[k]};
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

void Document::ouvert(const FractalesCollection& c, const std::string& chemin,
                      const std::vector<int>& indices, std::string_view texte) {
    existe_ = true;
    chemin_ = chemin;
    ordre_.clear();
    surDisque_.clear();
    for (int i : indices) {
        ordre_.push_back(c.identifiants[static_cast<std::size_t>(i)]);
        surDisque_.push_back(copie(c, i));
    }
    empreinte_ = empreinte(texte);
    taille_ = texte.size();
}

std::vector<int> Document::aEcrire(const FractalesCollection& c) const {
    std::vector<int> r;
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
            if (it != indice.end() && c.fichiers[static_cast<std::size_t>(it->second)] == chemin_ &&
                !pris[static_cast<std::size_t>(it->second)])
                prendre(it->second);
        }
    }
    for (int i = 0; i < c.nbFractales; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (pris[k]) continue;
        const std::string& f = c.fichiers[k];
        if ((!chemin_.empty() && f == chemin_) || (f.empty() && !integreeIntacte(c, i))) prendre(i);
    }
    return r;
}

void Document::enregistre(FractalesCollection& c, const std::string& chemin,
                          const std::vector<int>& indices, std::string_view texte) {
    for (int i : indices) c.fichiers[static_cast<std::size_t>(i)] = chemin;
    ouvert(c, chemin, indices, texte);
}

bool Document::modifie(const FractalesCollection& c) const {
    if (!existe_) return false;
    const std::vector<int> a = aEcrire(c);
    if (a.size() != surDisque_.size()) return true;
    for (std::size_t n = 0; n < a.size(); ++n) {
        const auto k = static_cast<std::size_t>(a[n]);
        const Copie& s = surDisque_[n];
        if (c.noms[k] != s.nom || !memesBits(c.ifs[k]->transfos, s.transfos) ||
            c.commentaires[k] != s.commentaire)
            return true;
    }
    return false;
}

bool Document::changeSurDisque(std::string_view texte) const {
    return texte.size() != taille_ || empreinte(texte) != empreinte_;
}
