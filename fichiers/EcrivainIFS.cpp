#include "fichiers/EcrivainIFS.h"

#include <algorithm>
#include <string_view>

#include "fichiers/FormatIFS.h"
#include "model/FractalesCollection.h"
#include "model/Texte.h"
#include "model/TexteExact.h"

namespace {

// A name as the reader takes it back: blanks and punctuation as they are,
// but '{', ';' and control bytes (line breaks, Ctrl+Z) become '_', as
// does a first ',' or '}', blanks at
// either end go (the reader trims them), at most LETTRES_NOM_MAX letters,
// and an empty name becomes "sans-nom".
std::string nomEcrit(const std::string& nom) {
    std::string r;
    for (char c : premieresLettresUtf8(nom, LETTRES_NOM_MAX)) {
        const bool interdit =
            (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '{' || c == ';';
        r += interdit ? '_' : c;
    }
    r = std::string(sansBlancs(r));
    if (r.empty()) return "sans-nom";
    // Before a name the reader skips commas, and a '}' would close nothing.
    if (r.front() == ',' || r.front() == '}') r.front() = '_';
    return r;
}

// True when the name ends with what the reader takes for the entry's kind.
bool finitParGenre(const std::string& nom) {
    const std::size_t o = nom.rfind('(');
    if (o == std::string::npos) return false;
    const std::string genre = cleDeNom(nom.substr(o));
    return genre == "(3d)" || genre == "(2d)";
}

// The comment block before an entry, a line each; a line that does not
// start a comment is made one, so that it never reads as code.
void ecrireCommentaire(std::string& s, std::string_view commentaire) {
    while (!commentaire.empty()) {
        const std::size_t fin = std::min(commentaire.find('\n'), commentaire.size());
        std::string_view ligne = commentaire.substr(0, fin);
        commentaire.remove_prefix(std::min(fin + 1, commentaire.size()));
        while (!ligne.empty() && (ligne.back() == '\r' || ligne.back() == ' ' || ligne.back() == '\t'))
            ligne.remove_suffix(1);
        if (!ligne.empty() && ligne.front() != ';') s += "; ";
        s += ligne;
        s += '\n';
    }
}

}  // namespace

std::string entreeNonRelisible(const EntreeIFS& e) {
    if (e.transfos.empty()) return "« " + e.nom + " » n'a aucune transformation";
    if (e.transfos.size() > TRANSFOS_MAX)
        return "« " + e.nom + " » a " + std::to_string(e.transfos.size()) +
               " transformations, " + std::to_string(TRANSFOS_MAX) +
               " au plus pour qu'un fichier se relise";
    return {};
}

namespace {

// Where a changed entry's comments stood among its maps, from its text as
// read.
struct Disposition {
    std::string avant;                      // the lines before the header, as they were
    std::string apresAccolade;              // the header line from its '{', when only blanks and a comment follow it
    std::vector<std::vector<std::string>> lignes;  // before map k: whole comment lines, as they were
    std::vector<std::vector<std::string>> finDeRangee;  // after map k's row: the comments of its lines
    std::string fermeture;                  // the comment of the "}" line
    std::string fin = "\n";                 // the text's line end
    bool lue = false;                       // a header was found
};

bool estFenetre(std::string_view commentaire) {
    std::string_view s = commentaire.substr(1);
    while (!s.empty() && estBlanc(s.front())) s.remove_prefix(1);
    return s.substr(0, MARQUE_FENETRE.size()) == MARQUE_FENETRE;
}

std::string_view sansBlancsADroite(std::string_view s) {
    while (!s.empty() && estBlanc(s.back())) s.remove_suffix(1);
    return s;
}

// The numbers of a line's code (the reader took them all for numbers), up to
// a '}'; fermee says whether one was met.
std::size_t compter(std::string_view code, bool& fermee) {
    std::size_t n = 0;
    bool dans = false;
    for (char c : code) {
        if (c == '}') {
            fermee = true;
            break;
        }
        const bool separe = estBlanc(c) || c == ',';
        if (!separe && !dans) ++n;
        dans = !separe;
    }
    return n;
}

Disposition disposition(const EntreeIFS& lue, std::size_t nbTransfos) {
    Disposition d;
    d.lignes.resize(nbTransfos + 1);
    d.finDeRangee.resize(nbTransfos);
    // The lines from the header on; what stands before it is kept whole.
    if (lue.enTete > lue.source.size()) return d;
    d.avant = lue.source.substr(0, lue.enTete);
    std::vector<std::string_view> lignes;
    for (std::string_view t = std::string_view(lue.source).substr(lue.enTete); !t.empty();) {
        const std::size_t fin = std::min(t.find('\n'), t.size());
        lignes.push_back(t.substr(0, fin));
        t.remove_prefix(std::min(fin + 1, t.size()));
    }
    const std::size_t h = 0;
    if (lignes.empty() || lignes[h].substr(0, lignes[h].find(';')).find('{') == std::string_view::npos) return d;
    d.lue = true;
    if (!lignes[h].empty() && lignes[h].back() == '\r') d.fin = "\r\n";

    // The numbers of the entry as read, and how many make a map there.
    const std::size_t nbLues = std::max(lue.transfos.size(), lue.transfos3D.size());
    std::size_t total = 0;
    bool fermee = false;
    for (std::size_t k = h; k < lignes.size() && !fermee; ++k) {
        std::string_view code = lignes[k].substr(0, lignes[k].find(';'));
        if (k == h) code.remove_prefix(code.find('{') + 1);
        total += compter(code, fermee);
    }
    const std::size_t parTransfo = nbLues > 0 && total % nbLues == 0 ? total / nbLues : 0;
    // The map a count of numbers read so far has reached (past the last
    // when the layout is not understood).
    auto rang = [&](std::size_t vus) {
        return parTransfo == 0 ? nbTransfos : (vus + parTransfo - 1) / parTransfo;
    };

    std::size_t vus = 0;
    fermee = false;
    for (std::size_t k = h; k < lignes.size() && !fermee; ++k) {
        const std::string_view ligne = sansBlancsADroite(lignes[k]);
        const std::size_t pv = ligne.find(';');
        std::string_view code = ligne.substr(0, pv);
        std::string_view commentaire = pv == std::string_view::npos ? std::string_view() : ligne.substr(pv);
        if (!commentaire.empty() && estFenetre(commentaire)) commentaire = {};
        const std::size_t accolade = k == h ? code.find('{') : 0;
        if (k == h) code.remove_prefix(accolade + 1);
        const std::size_t n = compter(code, fermee);
        vus += n;
        if (k == h) {
            // The header line from its '{' as it was, when nothing but a
            // comment follows; or the brace and the comment.
            if (n == 0 && !fermee && (commentaire.empty() || pv != std::string_view::npos))
                d.apresAccolade = commentaire.empty() ? "{" : std::string(ligne.substr(accolade));
            else if (!commentaire.empty())
                d.apresAccolade = "{ " + std::string(commentaire);
            continue;
        }
        if (commentaire.empty()) continue;
        if (fermee) {
            d.fermeture = commentaire;
        } else if (n == 0) {
            d.lignes[std::min(rang(vus), nbTransfos)].emplace_back(ligne);
        } else {
            const std::size_t t = rang(vus) - 1;
            if (t < nbTransfos) {
                d.finDeRangee[t].emplace_back(commentaire);
            } else {
                d.lignes[nbTransfos].push_back("  " + std::string(commentaire));
            }
        }
    }
    return d;
}

// Appends e's text to s; the offset of its header in s.
std::size_t ecrireNeuve(std::string& s, const EntreeIFS& e, const Disposition* d) {
    const std::string fin = d != nullptr ? d->fin : "\n";
    if (d != nullptr) s += d->avant;
    else ecrireCommentaire(s, e.commentaire);
    const std::size_t enTete = s.size();
    const std::string nom = nomEcrit(e.nom);
    s += nom;
    // The kind: always for an entry in space; for a planar one only when
    // its name would otherwise read as a kind ("cube(3D)" stays a name).
    if (!e.transfos3D.empty()) s += "(3D)";
    else if (finitParGenre(nom)) s += " (2D)";
    s += ' ';
    s += d != nullptr && !d->apresAccolade.empty() ? d->apresAccolade : "{";
    s += fin;
    if (e.fenetreConnue) {
        s += "  ; ";
        s += MARQUE_FENETRE;
        for (double v : {e.fenetre.xmin, e.fenetre.xmax, e.fenetre.ymin, e.fenetre.ymax}) {
            s += ' ';
            s += texteExact(v);
        }
        s += fin;
    }
    const std::size_t n = e.transfos3D.empty() ? e.transfos.size() : e.transfos3D.size();
    auto lignes = [&](std::size_t k) {
        if (d == nullptr || k >= d->lignes.size()) return;
        for (const std::string& l : d->lignes[k]) s += l + fin;
    };
    for (std::size_t k = 0; k < n; ++k) {
        lignes(k);
        s += ' ';
        if (!e.transfos3D.empty())
            for (int i = 0; i < NB_COEFFICIENTS_3D; ++i) {
                s += ' ';
                s += texteExact(coefficient(e.transfos3D[k], i));
            }
        else {
            const Transfo& t = e.transfos[k];
            for (double v : {t.a, t.b, t.c, t.d, t.e, t.f, t.p}) {
                s += ' ';
                s += texteExact(v);
            }
        }
        // A map's first comment ends its row, the others (a map read over
        // several lines) follow on lines of their own.
        const std::vector<std::string>* apres = d != nullptr && k < d->finDeRangee.size() ? &d->finDeRangee[k] : nullptr;
        for (std::size_t j = 0; apres != nullptr && j < apres->size(); ++j) s += (j ? fin + "  " : std::string("  ")) + (*apres)[j];
        s += fin;
    }
    lignes(n);
    s += '}';
    if (d != nullptr && !d->fermeture.empty()) s += ' ' + d->fermeture;
    s += fin;
    return enTete;
}

}  // namespace

bool inchangee(const EntreeIFS& e, const EntreeIFS& lue) {
    const Fenetre& u = e.fenetre;
    const Fenetre& v = lue.fenetre;
    const bool memeFenetre = !lue.fenetreConnue ||
                             (e.fenetreConnue && memesBits(Transfo{u.xmin, u.xmax, u.ymin, u.ymax, 0, 0, 0},
                                                           Transfo{v.xmin, v.xmax, v.ymin, v.ymax, 0, 0, 0}));
    return e.nom == lue.nom && e.commentaire == lue.commentaire && memesBits(e.transfos, lue.transfos) &&
           memesBits(e.transfos3D, lue.transfos3D) && memeFenetre;
}

std::string texteEntree(const EntreeIFS& e, const EntreeIFS* lue, std::size_t* enTete) {
    if (lue != nullptr && !lue->source.empty() && inchangee(e, *lue)) {
        if (enTete != nullptr) *enTete = lue->enTete;
        return lue->source;
    }
    std::string s;
    std::size_t h = 0;
    if (lue != nullptr && !lue->source.empty() && e.commentaire == lue->commentaire) {
        const Disposition d =
            disposition(*lue, e.transfos3D.empty() ? e.transfos.size() : e.transfos3D.size());
        h = ecrireNeuve(s, e, d.lue ? &d : nullptr);
    } else {
        h = ecrireNeuve(s, e, nullptr);
    }
    if (enTete != nullptr) *enTete = h;
    return s;
}

std::string ecrireIFS(const std::vector<EntreeIFS>& entrees) {
    std::string s;
    for (std::string_view ligne : ENTETE_IFS) {
        s += ligne;
        s += '\n';
    }
    for (const EntreeIFS& e : entrees) {
        s += '\n';
        ecrireNeuve(s, e, nullptr);
    }
    return s;
}
