/*
 * Moves IFS entries between files and the browsed library, and condenses the messages of opening
 * files. chargerEntrees merges entries into a FractalesCollection, matching names through
 * cleDeNom, and returns a BilanChargement whose corrections list runs parallel to its messages.
 * entreeDe and entreesDe go the other way, turning library entries back into EntreeIFS for
 * writing. resumerMessages takes such parallel message and correction lists and folds routine
 * kinds seen in two messages or more into one counted line each.
 */
#include "fichiers/ChargementIFS.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "model/TexteExact.h"

namespace {

// Compares all four bounds with plain ==, so the stored window must match the saved one exactly.
bool memeFenetre(const Fenetre& u, const Fenetre& v) {
    return u.xmin == v.xmin && u.xmax == v.xmax && u.ymin == v.ymin && u.ymax == v.ymax;
}

// Builds a fresh map set from the entry's planar maps, then copies its 3D maps as well.
std::unique_ptr<Transformations> ensemble(const EntreeIFS& e) {
    auto t = std::make_unique<Transformations>(e.transfos);
    t->transfos3D = e.transfos3D;
    return t;
}

}  // namespace

BilanChargement chargerEntrees(FractalesCollection& c, const std::vector<EntreeIFS>& entrees,
                               std::string_view nomFichier, std::string_view chemin) {
    BilanChargement bilan;
    // Must run after the push_back of -1 for the current entry, because it overwrites that last
    // slot of parEntree. The file path and the comment block are attached only when a chemin is
    // given.
    auto charge = [&](int j, const EntreeIFS& e) {
        bilan.indices.push_back(j);
        bilan.parEntree.back() = j;
        if (bilan.premiere < 0) bilan.premiere = j;
        if (chemin.empty()) return;
        c.fichiers[static_cast<std::size_t>(j)] = chemin;
        c.commentaires[static_cast<std::size_t>(j)] = e.commentaire;
    };
    // One index for the whole file: chercher on each of 10,000 entries would
    // compare every name with every other.
    std::unordered_map<std::string, int> index;
    // Runs from the last index down, so when two library names share a key, the lower index is the
    // one kept.
    for (int i = c.nbFractales - 1; i >= 0; --i) index[cleDeNom(c.noms[i])] = i;
    for (const EntreeIFS& e : entrees) {
        bilan.parEntree.push_back(-1);
        if (e.transfos.empty()) continue;  // the reader never gives one
        // An unsaved window becomes a default-built Fenetre.
        const Fenetre fenetre = e.fenetreConnue ? e.fenetre : Fenetre{};
        const auto trouvee = index.find(cleDeNom(e.nom));
        if (trouvee != index.end()) {
            const int j = trouvee->second;
            // A file saved with the window only of the entries that were
            // shown: an unsaved window is no difference.
            const bool identique =
                memesBits(c.ifs[j]->transfos, e.transfos) &&
                memesBits(c.ifs[j]->transfos3D, e.transfos3D) &&
                (!e.fenetreConnue || memeFenetre(c.fenetres[j], e.fenetre));
            if (!identique) {
                // The replacement keeps index j, so the other values in the index map stay valid.
                c.remplacer(j, ensemble(e), fenetre);
                ++bilan.remplacees;
                bilan.messages.push_back(std::string(nomFichier) + ", ligne " +
                                         std::to_string(e.ligne) + ", entrée « " + e.nom +
                                         " » : remplace l'entrée du même nom de la bibliothèque");
                bilan.corrections.push_back({"remplacent l'entrée du même nom de la bibliothèque"});
            }
            charge(j, e);
            continue;
        }
        // Once the library is full, each later new name is only counted. Entries whose names
        // already exist are still replaced, because that check comes first.
        if (c.nbFractales >= MAX_NB_FRACTALES) {
            ++bilan.nonChargees;
            continue;
        }
        c.ajouter(ensemble(e), e.nom, fenetre.xmin, fenetre.xmax, fenetre.ymin,
                  fenetre.ymax);
        ++bilan.ajoutees;
        // Records the new name, so that a later entry of the same file with the same key replaces
        // this one instead of adding a second.
        index.emplace(cleDeNom(e.nom), c.nbFractales - 1);
        charge(c.nbFractales - 1, e);
    }
    if (bilan.nonChargees > 0)
        bilan.messages.push_back(
            std::string(nomFichier) + " : bibliothèque pleine (" +
            texteEntier(MAX_NB_FRACTALES) + " fractales au plus), " +
            texteEntier(bilan.nonChargees) +
            (bilan.nonChargees == 1 ? " entrée non chargée" : " entrées non chargées") +
            (chemin.empty() ? "" : " ; le fichier les garde, un enregistrement les réécrit telles quelles"));
    // Makes corrections exactly as long as messages. The library-full message then has no kind,
    // and resumerMessages always shows it whole.
    bilan.corrections.resize(bilan.messages.size());
    return bilan;
}

EntreeIFS entreeDe(const FractalesCollection& c, int i) {
    EntreeIFS e;
    e.nom = c.noms[i];
    e.transfos = c.ifs[i]->transfos;
    e.commentaire = c.commentaires[static_cast<std::size_t>(i)];
    e.transfos3D = c.ifs[i]->transfos3D;
    // A window that aCadrer reports as still to be framed is not saved.
    e.fenetreConnue = !c.fenetres[i].aCadrer();
    if (e.fenetreConnue) e.fenetre = c.fenetres[i];
    return e;
}

std::vector<EntreeIFS> entreesDe(const FractalesCollection& c) {
    std::vector<EntreeIFS> r;
    r.reserve(static_cast<std::size_t>(c.nbFractales));
    for (int i = 0; i < c.nbFractales; ++i) r.push_back(entreeDe(c, i));
    return r;
}

ResumeOuverture resumerMessages(const std::vector<std::string>& messages,
                                const std::vector<std::vector<std::string>>& corrections) {
    // A message with no corrections list counts as having no kind.
    auto genres = [&](std::size_t k) -> const std::vector<std::string>& {
        static const std::vector<std::string> aucun;
        return k < corrections.size() ? corrections[k] : aucun;
    };
    // The kinds in the order first met, with how many messages have each.
    std::vector<std::pair<std::string, std::size_t>> comptes;
    std::unordered_map<std::string, std::size_t> rang;
    for (std::size_t k = 0; k < messages.size(); ++k)
        for (const std::string& g : genres(k)) {
            // On a kind already seen, emplace keeps its first rank, and the kind's count goes up.
            const auto [it, neuf] = rang.emplace(g, comptes.size());
            if (neuf) comptes.push_back({g, 0});
            ++comptes[it->second].second;
        }
    auto resume = [&](const std::string& g) { return comptes[rang.at(g)].second >= 2; };
    std::vector<std::string> lignes;
    std::size_t omis = 0;
    for (std::size_t k = 0; k < messages.size(); ++k) {
        const std::vector<std::string>& g = genres(k);
        // A message is left out only if all of its kinds are summarised. For example, with kind A
        // counted 3 times and kind B once, a message carrying A and B stays whole.
        if (!g.empty() && std::all_of(g.begin(), g.end(), resume)) {
            ++omis;
            continue;
        }
        lignes.push_back(messages[k]);
    }
    ResumeOuverture r;
    std::size_t montrees = 0;
    // Shows at most LIGNES_RESUME lines. With 15 lines kept, 12 are shown and the text adds "… et
    // 3 autres messages".
    for (; montrees < lignes.size() && montrees < LIGNES_RESUME; ++montrees)
        r.texte += (montrees ? "\n" : "") + lignes[montrees];
    const std::size_t reste = lignes.size() - montrees;
    if (reste > 0) r.texte += "\n… et " + texteEntier(static_cast<long long>(reste)) + (reste == 1 ? " autre message" : " autres messages");
    for (const auto& [g, n] : comptes)
        if (n >= 2) r.texte += (r.texte.empty() ? "" : "\n") + texteEntier(static_cast<long long>(n)) + " fractales : " + g;
    // details stays empty unless the text leaves a message out, either folded into a summary line
    // or cut by the limit.
    if (omis > 0 || reste > 0) {
        for (std::size_t k = 0; k < messages.size(); ++k) r.details += (k ? "\n" : "") + messages[k];
        r.texte += "\n\nLes messages de chaque fractale sont dans les détails.";
    }
    return r;
}
