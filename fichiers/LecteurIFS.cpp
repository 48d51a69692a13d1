#include "fichiers/LecteurIFS.h"

// Sections: messages, lines and numbers, the state of one entry, weights,
// the reading loop.

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "fichiers/FormatIFS.h"
#include "model/Texte.h"
#include "model/TexteExact.h"

namespace {

// --- messages ------------------------------------------------------------------

// What the user sees of a token: at most 20 bytes, never a cut UTF-8 letter.
std::string extrait(std::string_view s) {
    const std::string_view debut = debutUtf8(s, 20);
    return debut.size() == s.size() ? std::string(s) : std::string(debut) + "…";
}

// --- lines and numbers ------------------------------------------------------------

// "; quilvane-fenetre: xmin xmax ymin ymax" in the comment part of a line.
bool lireFenetre(std::string_view commentaire, Fenetre& f, bool& illisible) {
    std::string_view s = commentaire.substr(1);  // after ';'
    while (!s.empty() && estBlanc(s.front())) s.remove_prefix(1);
    if (s.substr(0, MARQUE_FENETRE.size()) != MARQUE_FENETRE) return false;
    s.remove_prefix(MARQUE_FENETRE.size());
    double v[4];
    int n = 0;
    while (n < 4) {
        while (!s.empty() && estBlanc(s.front())) s.remove_prefix(1);
        std::size_t k = 0;
        while (k < s.size() && !estBlanc(s[k])) ++k;
        if (k == 0 || lireReel(s.substr(0, k), v[n]) != LectureNombre::Lu) break;
        s.remove_prefix(k);
        ++n;
    }
    illisible = !(n == 4 && v[0] < v[1] && v[2] < v[3]);
    if (!illisible) f = Fenetre{v[0], v[1], v[2], v[3]};
    return true;
}

// --- the state of one entry ------------------------------------------------------------

// A correction made to a loaded entry: what the message says, and its kind
// without the entry's own figures, which a report counts.
struct Changement {
    std::string genre, texte;
};

struct EntreeEnCours {
    EntreeIFS entree;
    bool en3D = false;
    std::vector<double> nombres;
    std::vector<int> lignesNombres;  // line of each number
    std::string erreur;              // first fault: the entry is skipped
    std::vector<Changement> changements;
    std::size_t debut = 0;        // offset of its text: its comment block, or its header
    std::size_t debutEnTete = 0;  // offset of its header
    bool fenetreIllisible = false;
    std::string nomLu;  // as the file writes it, before any change
};

// --- weights ------------------------------------------------------------------------

// Sums within this distance of 1 stay as written, so that the built-in
// weights (0.333333 three times) and any weights Quilvane wrote come back
// bit for bit; the frame step's choice only skews by as much.
constexpr double TOLERANCE_SOMME = 0.01;

// A computed value in a message: 15 significant digits, so that a sum of
// weights shows as the author wrote them (0.98, not 0.9800000000000001).
std::string texteArrondi(double v) {
    char tampon[32];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::general, 15);
    return std::string(tampon, r.ptr);
}

// The sum of finite non-negative weights; where it overflows (three
// weights of 1e308), also as plusGrand × the sum of the weights divided by
// the largest, which cannot.
struct Somme {
    double directe = 0, plusGrand = 0, fractions = 0;
    double valeur() const { return std::isfinite(directe) ? directe : plusGrand * fractions; }
};

Somme sommer(const std::vector<double*>& poids) {
    Somme r;
    for (const double* p : poids) {
        r.directe += *p;
        r.plusGrand = std::max(r.plusGrand, *p);
    }
    if (r.plusGrand > 0)
        for (const double* p : poids) r.fractions += *p / r.plusGrand;
    return r;
}

void ramenerA1(const std::vector<double*>& poids, const Somme& s) {
    for (double* p : poids) *p = std::isfinite(s.directe) ? *p / s.directe : *p / s.plusGrand / s.fractions;
}

// Negative weights count as zero; when none is left positive, or the file
// gives none (absents), the weights follow each map's area or volume
// (|det|, with a floor so that a flat map is still drawn), as the programs
// that write rows with no weight do; a sum away from 1 is scaled to 1. Says
// what it changed, except for weights the file does not have.
void normaliserPoids(std::vector<double*> poids, const std::vector<double>& dets, bool absents,
                     std::vector<Changement>& changements) {
    int negatifs = 0;
    for (double* p : poids)
        if (*p < 0) {
            *p = 0;
            ++negatifs;
        }
    if (negatifs > 0)
        changements.push_back({"poids négatifs comptés nuls",
                               std::to_string(negatifs) + (negatifs == 1 ? " poids négatif compté nul"
                                                                         : " poids négatifs comptés nuls")});
    const Somme somme = sommer(poids);
    if (absents || !(somme.plusGrand > 0)) {
        for (std::size_t i = 0; i < poids.size(); ++i) {
            double& p = *poids[i];
            p = std::max(std::abs(dets[i]), 0.01);
            if (!std::isfinite(p)) p = 1;
        }
        ramenerA1(poids, sommer(poids));
        if (!absents)
            changements.push_back({"aucun poids positif : poids calculés selon l'aire de chaque transformation",
                                   "aucun poids positif : poids calculés selon l'aire de chaque "
                                   "transformation"});
        return;
    }
    const double lue = somme.valeur();
    if (!(std::abs(lue - 1) <= TOLERANCE_SOMME)) {
        ramenerA1(poids, somme);
        changements.push_back({"poids ramenés à une somme de 1",
                               "poids ramenés à une somme de 1 (somme lue : " +
                                   (std::isfinite(lue) ? texteArrondi(lue)
                                                       : texteArrondi(somme.fractions) + " × " +
                                                             texteArrondi(somme.plusGrand)) +
                                   ")"});
    }
}

// --- the reading loop -------------------------------------------------------------------

class Lecteur {
public:
    Lecteur(std::string_view texte, std::string_view nomFichier)
        : texte_(texte), origine_(texte), fichier_(nomFichier) {}

    LectureIFS lire() {
        // A UTF-8 byte-order mark is no part of the first name.
        if (texte_.substr(0, 3) == "\xEF\xBB\xBF") texte_.remove_prefix(3);
        couperAFinDOS();
        std::size_t debut = 0;
        while (debut <= texte_.size()) {
            const std::size_t fin = std::min(texte_.find('\n', debut), texte_.size());
            ++ligne_;
            debutLigne_ = position(texte_.substr(debut));
            finLigne_ = position(texte_.substr(fin)) + (fin < texte_.size() ? 1 : 0);
            traiterLigne(texte_.substr(debut, fin - debut));
            debut = fin + 1;
        }
        if (enCours_) {
            enCours_->changements.push_back({"« } » manquant", "« } » manquant à la fin du fichier"});
            terminer(position(texte_.substr(texte_.size())));
        }
        if (emis_ < origine_.size()) resultat_.morceaux.push_back({std::string(origine_.substr(emis_)), -1});
        if (!apresFin_.empty()) dire(apresFin_, "");
        if (resultat_.entrees.empty())
            dire(std::string(fichier_) + " : aucune entrée lisible, rien n'est chargé", "");
        return std::move(resultat_);
    }

private:
    std::string_view texte_;
    std::string_view origine_;  // the whole text, as given
    std::string_view fichier_;
    // Offsets in origine_: the end of the last piece given, the current
    // line's start and end (after its '\n'), the pending comment block's start.
    std::size_t emis_ = 0, debutLigne_ = 0, finLigne_ = 0, debutBloc_ = 0;
    int ligne_ = 0;
    LectureIFS resultat_;
    std::optional<EntreeEnCours> enCours_;
    std::unordered_set<std::string> nomsVus_;               // by cleDeNom
    std::unordered_map<std::string, int> prochainNumero_;  // for a name seen again
    std::string commentaireEnAttente_;  // lines before the next header

    // A line outside any entry with only a comment, or blank: the comment
    // block before the next header gathers it (Quilvane's own head aside).
    void retenirCommentaire(std::string_view commentaire) {
        while (!commentaire.empty() && estBlanc(commentaire.back())) commentaire.remove_suffix(1);
        if (commentaire.empty()) {
            if (!commentaireEnAttente_.empty()) commentaireEnAttente_ += '\n';
            return;
        }
        for (std::string_view l : ENTETE_IFS)
            if (commentaire == l) return;
        for (std::string_view l : ENTETE_IFS_ANCIENNE)
            if (commentaire == l) return;
        if (commentaireEnAttente_.empty()) debutBloc_ = debutLigne_;
        commentaireEnAttente_ += commentaire;
        commentaireEnAttente_ += '\n';
    }

    std::string prendreCommentaire() {
        std::string c = std::move(commentaireEnAttente_);
        commentaireEnAttente_.clear();
        while (!c.empty() && c.back() == '\n') c.pop_back();
        return c;
    }

    std::string apresFin_;  // what follows a DOS end-of-file mark

    void dire(std::string message, std::string sujet, std::vector<std::string> corrections = {}) {
        resultat_.messages.push_back(std::move(message));
        resultat_.sujets.push_back(std::move(sujet));
        resultat_.corrections.push_back(std::move(corrections));
    }

    std::size_t position(std::string_view v) const {
        return static_cast<std::size_t>(v.data() - origine_.data());
    }

    // Where a piece that begins or ends at v's start does: the line's start
    // when only blanks and commas stand before it there.
    std::size_t bord(std::string_view v) const {
        const std::string_view avant = origine_.substr(debutLigne_, position(v) - debutLigne_);
        const bool seul = std::all_of(avant.begin(), avant.end(), [](char c) { return estBlanc(c) || c == ','; });
        return seul ? debutLigne_ : position(v);
    }

    // Early DOS programs end a file with Ctrl+Z (0x1A), often padded with
    // more of them or with zero bytes: the text stops there. Anything else
    // after it is said, never read.
    void couperAFinDOS() {
        const std::size_t k = texte_.find('\x1A');
        if (k == std::string_view::npos) return;
        const std::string_view suite = texte_.substr(k);
        const bool remplissage = std::all_of(suite.begin(), suite.end(), [](char c) {
            return c == '\x1A' || c == '\0' || estBlanc(c);
        });
        texte_ = texte_.substr(0, k);
        if (!remplissage)
            apresFin_ = ou(static_cast<int>(std::count(texte_.begin(), texte_.end(), '\n')) + 1) +
                        " : marque de fin de fichier (Ctrl+Z) suivie de texte ; la suite du "
                        "fichier est ignorée";
    }

    std::string ou(int ligne) const {
        return std::string(fichier_) + ", ligne " + std::to_string(ligne);
    }

    void traiterLigne(std::string_view l) {
        std::string_view commentaire;
        const std::size_t pv = l.find(';');
        if (pv != std::string_view::npos) {
            commentaire = l.substr(pv);
            l = l.substr(0, pv);
        }
        if (!enCours_ && std::all_of(l.begin(), l.end(), estBlanc)) {
            retenirCommentaire(commentaire);
            return;
        }
        traiterCode(l);
        // The window comment belongs to the entry open at the end of the line.
        Fenetre f;
        bool illisible = false;
        if (enCours_ && !commentaire.empty() && lireFenetre(commentaire, f, illisible)) {
            enCours_->fenetreIllisible = illisible;
            enCours_->entree.fenetreConnue = !illisible;
            if (!illisible) enCours_->entree.fenetre = f;
        }
    }

    void traiterCode(std::string_view l) {
        while (true) {
            while (!l.empty() && (estBlanc(l.front()) || l.front() == ',')) l.remove_prefix(1);
            if (l.empty()) return;
            if (!enCours_) {
                if (!lireEnTete(l)) return;
                continue;
            }
            if (l.front() == '}') {
                l.remove_prefix(1);
                // The entry's text runs to the end of the line (its comment
                // with it), unless another entry starts on that line.
                const bool reste = std::any_of(l.begin(), l.end(), [](char c) { return !estBlanc(c) && c != ','; });
                terminer(reste ? position(l) : finLigne_);
                continue;
            }
            std::size_t k = 0;
            while (k < l.size() && !estBlanc(l[k]) && l[k] != ',' && l[k] != '}' && l[k] != '{')
                ++k;
            double v = 0;
            const bool enTete = (k < l.size() && l[k] == '{') ||
                                (l.find('{') != std::string_view::npos &&
                                 lireReel(l.substr(0, std::max<std::size_t>(k, 1)), v) != LectureNombre::Lu);
            if (enTete) {
                // The next entry's header: this one lost its closing brace.
                enCours_->changements.push_back(
                    {"« } » manquant", "« } » manquant avant la ligne " + std::to_string(ligne_)});
                terminer(bord(l));
                continue;
            }
            if (k == 0) k = 1;  // a lone '{'
            lireJeton(l.substr(0, k));
            l.remove_prefix(k);
        }
    }

    void lireJeton(std::string_view jeton) {
        EntreeEnCours& e = *enCours_;
        if (!e.erreur.empty()) return;
        double v = 0;
        switch (lireReel(jeton, v)) {
        case LectureNombre::Lu:
            e.nombres.push_back(v);
            e.lignesNombres.push_back(ligne_);
            return;
        case LectureNombre::HorsLimites:
            e.erreur = ou(ligne_) + ", entrée « " + e.entree.nom + " » : « " + extrait(jeton) +
                       " » est hors des limites des nombres";
            return;
        case LectureNombre::PasUnNombre:
            e.erreur = ou(ligne_) + ", entrée « " + e.entree.nom + " » : « " + extrait(jeton) +
                       " » n'est pas un nombre";
            return;
        }
    }

    // Reads "NAME [(3D)] {" from l and opens the entry; false when l is no
    // header (the line is then skipped with a message). The name is all
    // that comes before '{', trimmed: "Koch Curve", "Barnsley's Wreath".
    bool lireEnTete(std::string_view& l) {
        const std::size_t accolade = l.find('{');
        if (accolade == std::string_view::npos || l.front() == '}') {
            refuserLigne(l, "ni en-tête « nom { » ni entrée ouverte");
            return false;
        }
        std::string_view nom = sansBlancs(l.substr(0, accolade));
        bool en3D = false;
        if (!nom.empty() && nom.back() == ')') {
            const std::size_t o = nom.rfind('(');
            const std::string genre = o == std::string_view::npos ? "" : cleDeNom(nom.substr(o));
            if (genre == "(3d)" || genre == "(2d)") {
                en3D = genre == "(3d)";
                nom = sansBlancs(nom.substr(0, o));
            }
        }
        enCours_.emplace();
        EntreeEnCours& e = *enCours_;
        e.debutEnTete = bord(l);
        e.debut = commentaireEnAttente_.empty() ? e.debutEnTete : std::min(debutBloc_, e.debutEnTete);
        l.remove_prefix(accolade + 1);
        e.en3D = en3D;
        e.entree.ligne = ligne_;
        e.entree.commentaire = prendreCommentaire();
        e.nomLu = std::string(nom);
        std::string n(nom);
        // A name is one line of text: control bytes inside it (a lone CR,
        // a zero byte) become '_', as the writer writes them.
        for (char& c : n)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = '_';
        if (n.empty()) {
            n = "sans-nom-" + std::to_string(ligne_);
            e.changements.push_back({"entrée sans nom, nommée d'après sa ligne", "entrée sans nom, appelée « " + n + " »"});
        } else if (lettresUtf8(n) > LETTRES_NOM_MAX) {
            n = std::string(sansBlancs(premieresLettresUtf8(n, LETTRES_NOM_MAX)));
            e.changements.push_back({"nom de plus de " + std::to_string(LETTRES_NOM_MAX) + " lettres, raccourci",
                                     "nom de plus de " + std::to_string(LETTRES_NOM_MAX) +
                                         " lettres, raccourci en « " + n + " »"});
        }
        e.entree.nom = n;
        return true;
    }

    void refuserLigne(std::string_view l, const std::string& raison) {
        dire(ou(ligne_) + " : « " + extrait(l) + " » : " + raison + " ; ligne ignorée", "");
    }

    // How many numbers make one map of the entry: the full row (7, or 13
    // in space) or the row with no weight (6, or 12). Rows of one line each
    // decide; numbers laid out otherwise must fill whole maps of one kind.
    // 0 with the reason when the numbers fit neither.
    std::size_t nombresParTransfo(const EntreeEnCours& e, std::string& raison) const {
        const auto plein = static_cast<std::size_t>(e.en3D ? NB_COEFFICIENTS_3D : NB_COEFFICIENTS);
        const std::size_t sansPoids = plein - 1;
        const std::size_t n = e.nombres.size();
        std::vector<std::pair<int, std::size_t>> rangees;  // line, numbers
        for (std::size_t i = 0; i < n; ++i) {
            if (rangees.empty() || rangees.back().first != e.lignesNombres[i])
                rangees.push_back({e.lignesNombres[i], 0});
            ++rangees.back().second;
        }
        auto toutes = [&](auto condition) {
            return std::all_of(rangees.begin(), rangees.end(),
                               [&](const auto& r) { return condition(r.second); });
        };
        if (toutes([&](std::size_t k) { return k == sansPoids; })) return sansPoids;
        if (n % plein == 0) return plein;
        if (toutes([&](std::size_t k) { return k % sansPoids == 0; })) return sansPoids;

        const std::string qui = ", entrée « " + e.entree.nom + " » : ";
        const auto courte = std::find_if(rangees.begin(), rangees.end(),
                                         [&](const auto& r) { return r.second == sansPoids; });
        const bool pleines = !toutes([&](std::size_t k) { return k != plein; });
        if (courte != rangees.end() && pleines) {
            // Rows with a weight and rows without: the short one lacks it.
            std::size_t avant = 0;
            for (auto r = rangees.begin(); r != courte; ++r) avant += r->second;
            raison = ou(courte->first) + qui + std::to_string(sansPoids) +
                     " nombres : poids absent pour la transformation " +
                     std::to_string(avant / plein + 1) + " (les autres en ont " +
                     std::to_string(plein) + ")";
            return 0;
        }
        // Said in what the file shows: the numbers of a line, of the entry.
        auto rangee = std::find_if(rangees.begin(), rangees.end(), [&](const auto& r) {
            return r.second % plein != 0 && r.second % sansPoids != 0;
        });
        if (rangee == rangees.end()) --rangee;
        const std::size_t k = rangee->second;
        raison = ou(rangee->first) + qui + std::to_string(k) + (k == 1 ? " nombre" : " nombres") +
                 " sur cette ligne";
        if (rangees.size() > 1) raison += " (" + std::to_string(n) + " dans l'entrée)";
        raison += " ; une transformation" + std::string(e.en3D ? " (3D)" : "") + " en compte " +
                  std::to_string(plein) + ", ou " + std::to_string(sansPoids) + " sans poids";
        if (e.en3D && (k == static_cast<std::size_t>(NB_COEFFICIENTS) ||
                       k == static_cast<std::size_t>(NB_COEFFICIENTS) - 1))
            raison += " (" + std::to_string(k) + " : une transformation plane)";
        return 0;
    }

    // The comments of the entry's text from its header on, Quilvane's
    // window aside, each from its ';' without the blanks after it.
    static std::string commentairesDuCorps(std::string_view texte) {
        std::string r;
        while (!texte.empty()) {
            const std::size_t fin = std::min(texte.find('\n'), texte.size());
            const std::size_t pv = texte.substr(0, fin).find(';');
            if (pv != std::string_view::npos) {
                std::string_view c = texte.substr(pv, fin - pv);
                while (!c.empty() && estBlanc(c.back())) c.remove_suffix(1);
                Fenetre f;
                bool illisible = false;
                if (!lireFenetre(c, f, illisible)) {
                    if (!r.empty()) r += '\n';
                    r += c;
                }
            }
            texte.remove_prefix(std::min(fin + 1, texte.size()));
        }
        return r;
    }

    // Gives the file's text up to fin: what stands before the entry, then
    // the entry's own (entree: its index in the result, or -1).
    void emettre(const EntreeEnCours& e, std::size_t fin, int entree) {
        const std::size_t debut = std::max(e.debut, emis_);
        if (debut > emis_) resultat_.morceaux.push_back({std::string(origine_.substr(emis_, debut - emis_)), -1});
        resultat_.morceaux.push_back({std::string(origine_.substr(debut, fin - debut)), entree});
        emis_ = fin;
    }

    // Closes the entry in progress, its text ending at offset fin: loads it,
    // or says why it is skipped (its text is kept all the same).
    void terminer(std::size_t fin) {
        EntreeEnCours e = std::move(*enCours_);
        enCours_.reset();
        const std::string qui = ", entrée « " + e.entree.nom + " » : ";
        auto ignorer = [&](const std::string& raison) {
            emettre(e, fin, -1);
            dire(raison + " ; entrée ignorée", e.nomLu);
        };
        if (!e.erreur.empty()) return ignorer(e.erreur);
        const std::size_t n = e.nombres.size();
        if (n == 0) return ignorer(ou(e.entree.ligne) + qui + "aucune transformation");
        std::string raison;
        const std::size_t parTransfo = nombresParTransfo(e, raison);
        if (parTransfo == 0) return ignorer(raison);
        if (n / parTransfo > TRANSFOS_MAX)
            return ignorer(ou(e.entree.ligne) + qui + std::to_string(n / parTransfo) +
                           " transformations, " + std::to_string(TRANSFOS_MAX) + " au plus");

        const bool sansPoids = parTransfo + 1 == static_cast<std::size_t>(NB_COEFFICIENTS) ||
                               parTransfo + 1 == static_cast<std::size_t>(NB_COEFFICIENTS_3D);
        std::vector<double*> poids;
        std::vector<double> dets;
        if (e.en3D) {
            auto& ts = e.entree.transfos3D;
            ts.resize(n / parTransfo);
            for (std::size_t i = 0; i < ts.size(); ++i)
                for (std::size_t j = 0; j < parTransfo; ++j)
                    coefficient(ts[i], static_cast<int>(j)) = e.nombres[i * parTransfo + j];
            for (Transfo3D& t : ts) {
                poids.push_back(&t.p);
                dets.push_back(t.determinant());
            }
        } else {
            auto& ts = e.entree.transfos;
            ts.resize(n / parTransfo);
            for (std::size_t i = 0; i < ts.size(); ++i)
                for (std::size_t j = 0; j < parTransfo; ++j)
                    coefficient(ts[i], static_cast<int>(j)) = e.nombres[i * parTransfo + j];
            for (Transfo& t : ts) {
                poids.push_back(&t.p);
                dets.push_back(t.a * t.d - t.b * t.c);
            }
        }
        normaliserPoids(poids, dets, sansPoids, e.changements);
        if (e.en3D) e.entree.transfos = partiesPlanes(e.entree.transfos3D);
        if (e.fenetreIllisible)
            e.changements.push_back({"fenêtre enregistrée illisible, cadrage automatique",
                                     "fenêtre enregistrée illisible, cadrage automatique"});

        // Two entries of one file never share a name: the later one gets a
        // numbered name, so that neither replaces the other. The next number
        // to try is kept per name, so that a name repeated n times costs n
        // steps, not n².
        std::string cle = cleDeNom(e.entree.nom);
        if (nomsVus_.count(cle)) {
            const std::string base = e.entree.nom;
            int& k = prochainNumero_.try_emplace(cle, 2).first->second;
            std::string nouveau;
            for (;; ++k) {
                std::string suffixe(1, '-');
                suffixe += std::to_string(k);  // not "-" + …: a false -Wrestrict in GCC 12
                const std::size_t place =
                    suffixe.size() < LETTRES_NOM_MAX ? LETTRES_NOM_MAX - suffixe.size() : 0;
                nouveau = std::string(premieresLettresUtf8(base, place)) + suffixe;
                if (!nomsVus_.count(cleDeNom(nouveau))) break;
            }
            ++k;
            e.changements.push_back({"nom déjà pris plus haut dans le fichier, renommée",
                                     "nom déjà pris plus haut dans le fichier, appelée « " + nouveau + " »"});
            e.entree.nom = nouveau;
            cle = cleDeNom(nouveau);
        }
        nomsVus_.insert(cle);

        if (!e.changements.empty()) {
            std::string m = ou(e.entree.ligne) + qui;
            std::vector<std::string> genres;
            for (std::size_t i = 0; i < e.changements.size(); ++i) {
                m += (i ? " ; " : "") + e.changements[i].texte;
                genres.push_back(e.changements[i].genre);
            }
            dire(m + " ; entrée chargée", e.nomLu, std::move(genres));
        }
        const std::size_t emisAvant = emis_;
        emettre(e, fin, static_cast<int>(resultat_.entrees.size()));
        const std::string corps = commentairesDuCorps(origine_.substr(e.debutEnTete, fin - e.debutEnTete));
        if (!corps.empty()) e.entree.commentaire += (e.entree.commentaire.empty() ? "" : "\n") + corps;
        e.entree.source = resultat_.morceaux.back().texte;
        e.entree.enTete = e.debutEnTete - std::max(e.debut, emisAvant);
        resultat_.entrees.push_back(std::move(e.entree));
    }
};

}  // namespace

LectureIFS lireIFS(std::string_view texte, std::string_view nomFichier) {
    return Lecteur(texte, nomFichier).lire();
}
