/*
 * Reads and writes the animation text format. A file starts with a header naming the format and
 * its version, then file settings (rate, loop), then keys, each opened by a "cle" line and
 * followed by its settings and maps. Lecteur walks the text line by line, keeping the line number,
 * the line each key began on and the words already seen. It stops at the first error with a French
 * message placed by line and key. A file read without error then goes through defautAnimation,
 * whose "clé N" messages get that key's line added. ecrireAnimation writes the same words back,
 * with every number through texteExact.
 */
#include "animation/FormatAnimation.h"

#include <charconv>
#include <vector>

#include "model/Texte.h"
#include "model/TexteExact.h"

// Sections: words, reading, writing.

namespace {

constexpr std::string_view ENTETE = "quilvane-animation";
constexpr int VERSION = 1;

// --- words -------------------------------------------------------------------------

std::vector<std::string_view> mots(std::string_view ligne) {
    std::vector<std::string_view> r;
    std::size_t i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && estBlanc(ligne[i])) ++i;
        const std::size_t debut = i;
        while (i < ligne.size() && !estBlanc(ligne[i])) ++i;
        if (i > debut) r.push_back(ligne.substr(debut, i - debut));
    }
    return r;
}

// Quotes a start of the text, cut by debutUtf8 at 40.
std::string cite(std::string_view s) { return "« " + std::string(debutUtf8(s, 40)) + " »"; }

// --- reading -------------------------------------------------------------------------

class Lecteur {
public:
    explicit Lecteur(std::string_view texte) : texte_(texte) {}

    // Parse errors are returned first; the whole-animation check runs only on a file that was read
    // completely.
    LectureAnimation lire() {
        LectureAnimation r;
        if (!lireLignes()) {
            r.erreur = erreur_;
            return r;
        }
        if (const std::optional<std::string> d = defautAnimation(a_)) {
            r.erreur = situer(*d);
            return r;
        }
        r.animation = std::move(a_);
        return r;
    }

private:
    // Once any key exists, the place names the last key opened, counted from 1. echouerHorsCle
    // leaves the key out.
    bool echouer(std::string texte) {
        std::string ou = "ligne " + std::to_string(ligne_);
        if (!a_.cles.empty()) ou += ", clé " + std::to_string(a_.cles.size());
        erreur_ = ou + " : " + texte;
        return false;
    }

    bool echouerHorsCle(std::string texte) {
        erreur_ = "ligne " + std::to_string(ligne_) + " : " + texte;
        return false;
    }

    // A check's message about key k ("clé k : …") with the key's line.
    std::string situer(const std::string& d) const {
        constexpr std::string_view prefixe = "clé ";
        // A message that does not start with "clé " is returned as it is.
        if (d.rfind(prefixe, 0) != 0) return d;
        std::size_t k = 0;
        const char* debut = d.data() + prefixe.size();
        const auto [fin, e] = std::from_chars(debut, d.data() + d.size(), k);
        // An unreadable number, 0, or a number beyond the keys read also leaves the message
        // unchanged. Otherwise "clé 2 : …" becomes "ligne 14, clé 2 : …", 14 being that key's cle
        // line.
        if (e != std::errc() || k == 0 || k > lignesCles_.size()) return d;
        return "ligne " + std::to_string(lignesCles_[k - 1]) + ", " + d;
    }

    // m[0] is the setting word, and exactly n numbers must follow it, each read by lireReel as a
    // finite double into sortie[0 .. n-1]. Entries stored before a failure stay, but the read
    // stops anyway.
    bool nombres(const std::vector<std::string_view>& m, std::size_t n, double* sortie) {
        if (m.size() != n + 1)
            return echouer(cite(m[0]) + " attend " + std::to_string(n) + " nombre" + (n > 1 ? "s" : "") + ", pas " +
                           std::to_string(m.size() - 1));
        for (std::size_t i = 0; i < n; ++i)
            if (lireReel(m[i + 1], sortie[i]) != LectureNombre::Lu)
                return echouer(cite(m[0]) + " : " + cite(m[i + 1]) + " n'est pas un nombre fini");
        return true;
    }

    // A setting given once per key (or once for the file).
    bool une(std::vector<std::string>& vus, std::string_view mot) {
        for (const std::string& v : vus)
            if (v == mot) return echouer(cite(mot) + " donné deux fois");
        vus.emplace_back(mot);
        return true;
    }

    bool lireLignes() {
        bool entete = false;
        std::vector<std::string> vusFichier, vusCle;
        std::size_t debut = 0;
        // The test is <= so that the text after the last newline, even when empty, is read as one
        // more line; ligne_ counts from 1.
        while (debut <= texte_.size()) {
            std::size_t fin = texte_.find('\n', debut);
            if (fin == std::string_view::npos) fin = texte_.size();
            const std::string_view ligne = sansBlancs(texte_.substr(debut, fin - debut));
            ++ligne_;
            debut = fin + 1;
            // Blank lines and lines starting with # are skipped but still counted for messages.
            if (ligne.empty() || ligne.front() == '#') continue;
            const std::vector<std::string_view> m = mots(ligne);
            const std::string_view mot = m[0];
            if (!entete) {
                int version = 0;
                // The first meaningful line must be the header word followed by one integer, and
                // any version other than VERSION gets its own message.
                if (mot != ENTETE || m.size() != 2 ||
                    std::from_chars(m[1].data(), m[1].data() + m[1].size(), version).ec != std::errc())
                    return echouer("ce n'est pas un fichier d'animation de Quilvane (il commence par « " +
                                   std::string(ENTETE) + " 1 »)");
                if (version != VERSION)
                    return echouer("version " + std::string(m[1]) + " inconnue (cette version de Quilvane lit la " +
                                   std::to_string(VERSION) + ")");
                entete = true;
                continue;
            }
            if (mot == "cle" || mot == "clé") {
                // The number after cle is optional, but when given it must be a fully read integer
                // equal to the keys so far plus one.
                if (m.size() > 2) return echouer("« cle » attend au plus son numéro");
                if (m.size() == 2) {
                    std::size_t n = 0;
                    const auto [p, e] = std::from_chars(m[1].data(), m[1].data() + m[1].size(), n);
                    if (e != std::errc() || p != m[1].data() + m[1].size() || n != a_.cles.size() + 1)
                        return echouerHorsCle("clé " + cite(m[1]) + " : on attendait la clé " +
                                       std::to_string(a_.cles.size() + 1) + " (une clé manque ou est en double)");
                }
                // The previous key is closed first, so its missing temps is reported before the
                // new key is added.
                if (!finirCle()) return false;
                a_.cles.emplace_back();
                lignesCles_.push_back(ligne_);
                vusCle.clear();
                continue;
            }
            // Only file settings are allowed before the first key.
            if (a_.cles.empty()) {
                if (!lireReglageFichier(m, vusFichier)) return false;
                continue;
            }
            if (!lireReglageCle(m, ligne, vusCle)) return false;
        }
        if (!entete) return echouer("fichier vide : ce n'est pas un fichier d'animation de Quilvane");
        return finirCle();
    }

    bool finirCle() {
        if (a_.cles.empty()) return true;
        // The error is placed on the key's cle line rather than the current line, and ligne_ is
        // then restored.
        if (!tempsVu_) {
            const int l = ligne_;
            ligne_ = lignesCles_.back();
            echouer("« temps » manque");
            ligne_ = l;
            return false;
        }
        // The flag is reset for the next key.
        tempsVu_ = false;
        return true;
    }

    bool lireReglageFichier(const std::vector<std::string_view>& m, std::vector<std::string>& vus) {
        const std::string_view mot = m[0];
        if (mot == "images-par-seconde") {
            if (!une(vus, mot) || !nombres(m, 1, &a_.ips)) return false;
            // These are the same bounds as defautAnimation, checked here so the message names the
            // line.
            if (!(a_.ips > 0 && a_.ips <= IPS_MAX))
                return echouer("« images-par-seconde » : de plus de 0 à " + std::to_string(int(IPS_MAX)));
            return true;
        }
        if (mot == "boucle") {
            if (!une(vus, mot)) return false;
            if (m.size() != 2 || (m[1] != "oui" && m[1] != "non")) return echouer("« boucle » attend oui ou non");
            a_.boucle = m[1] == "oui";
            return true;
        }
        return echouer("réglage inconnu " + cite(mot) + " avant la première clé (images-par-seconde, boucle, cle)");
    }

    bool lireReglageCle(const std::vector<std::string_view>& m, std::string_view ligne, std::vector<std::string>& vus) {
        CleAnimation& k = a_.cles.back();
        const std::string_view mot = m[0];
        if (mot == "temps") {
            tempsVu_ = true;
            return une(vus, mot) && nombres(m, 1, &k.temps);
        }
        if (mot == "nom") {
            if (!une(vus, mot)) return false;
            // The name is the rest of the line after the word, trimmed, so it may contain spaces.
            k.nom = std::string(sansBlancs(ligne.substr(mot.size())));
            return true;
        }
        if (mot == "fenetre" || mot == "fenêtre") {
            double v[4];
            // Both spellings are recorded as "fenetre", so giving one of each is refused as a
            // repeat.
            if (!une(vus, "fenetre") || !nombres(m, 4, v)) return false;
            k.fenetre = Fenetre{v[0], v[1], v[2], v[3]};
            return true;
        }
        if (mot == "rotation") return une(vus, mot) && nombres(m, 3, k.angles.data());
        if (mot == "assouplissement") {
            if (!une(vus, mot)) return false;
            const std::optional<Assouplissement> a = m.size() == 2 ? assouplissementDuMot(m[1]) : std::nullopt;
            if (!a) return echouer("« assouplissement » attend lineaire, entree, sortie ou entree-sortie");
            k.assouplissement = *a;
            return true;
        }
        if (mot == "correspondance") {
            if (!une(vus, mot)) return false;
            if (m.size() < 2) return echouer("« correspondance » attend un numéro ou « - » par transformation");
            for (std::size_t i = 1; i < m.size(); ++i) {
                int n = 0;
                const auto [p, e] = std::from_chars(m[i].data(), m[i].data() + m[i].size(), n);
                // "-" (fade out) is tested before the number, since from_chars fails on it. A
                // whole number from 1 is stored from 0, so "2" becomes 1.
                if (m[i] == "-") {
                    k.correspondance.push_back(-1);
                } else if (e == std::errc() && p == m[i].data() + m[i].size() && n >= 1) {
                    k.correspondance.push_back(n - 1);
                } else {
                    return echouer("« correspondance » : " + cite(m[i]) +
                                   " n'est ni un numéro de transformation (à partir de 1) ni « - »");
                }
            }
            return true;
        }
        if (mot == "transfo") {
            // A key's first transfo or transfo3d fixes its kind, and the other word is refused
            // after that.
            if (k.espace()) return echouer("« transfo » (plane) dans une clé 3D");
            Transfo t;
            double v[NB_COEFFICIENTS];
            if (!nombres(m, NB_COEFFICIENTS, v)) return false;
            // Coefficients are read in the order coefficient numbers them, the same order
            // ecrireAnimation writes.
            for (int i = 0; i < NB_COEFFICIENTS; ++i) coefficient(t, i) = v[i];
            k.transfos.push_back(t);
            return true;
        }
        if (mot == "transfo3d") {
            if (!k.transfos.empty()) return echouer("« transfo3d » dans une clé plane");
            Transfo3D t;
            double v[NB_COEFFICIENTS_3D];
            if (!nombres(m, NB_COEFFICIENTS_3D, v)) return false;
            for (int i = 0; i < NB_COEFFICIENTS_3D; ++i) coefficient(t, i) = v[i];
            k.transfos3D.push_back(t);
            return true;
        }
        return echouer("réglage inconnu " + cite(mot) +
                       " (temps, nom, fenetre, rotation, assouplissement, correspondance, transfo, transfo3d)");
    }

    std::string_view texte_;
    Animation a_;
    int ligne_ = 0;
    bool tempsVu_ = false;
    std::vector<int> lignesCles_;
    std::string erreur_;
};

// --- writing -----------------------------------------------------------------------------

void nombresEcrits(std::string& t, const double* v, int n) {
    for (int i = 0; i < n; ++i) {
        t += ' ';
        t += texteExact(v[i]);
    }
}

}  // namespace

// These words serve both for writing and, through assouplissementDuMot, for reading, so the two
// stay matched.
const char* motAssouplissement(Assouplissement a) {
    switch (a) {
    case Assouplissement::Lineaire: return "lineaire";
    case Assouplissement::Entree: return "entree";
    case Assouplissement::Sortie: return "sortie";
    case Assouplissement::EntreeSortie: return "entree-sortie";
    }
    // This return is reached only for a value outside the four enumerators.
    return "entree-sortie";
}

std::optional<Assouplissement> assouplissementDuMot(std::string_view mot) {
    for (Assouplissement a : {Assouplissement::Lineaire, Assouplissement::Entree, Assouplissement::Sortie,
                              Assouplissement::EntreeSortie})
        if (mot == motAssouplissement(a)) return a;
    return std::nullopt;
}

LectureAnimation lireAnimation(std::string_view texte) { return Lecteur(texte).lire(); }

std::string ecrireAnimation(const Animation& a) {
    // The header and both file settings are always written, even when they hold their defaults.
    std::string t = std::string(ENTETE) + " " + std::to_string(VERSION) + "\n";
    t += "images-par-seconde " + texteExact(a.ips) + "\n";
    t += std::string("boucle ") + (a.boucle ? "oui" : "non") + "\n";
    for (std::size_t i = 0; i < a.cles.size(); ++i) {
        const CleAnimation& k = a.cles[i];
        // Keys are numbered from 1 in sequence, which is what the reader's numbering check
        // expects.
        t += "\ncle " + std::to_string(i + 1) + "\n";
        t += "temps " + texteExact(k.temps) + "\n";
        // A name is one line of the file.
        std::string nom = k.nom;
        for (char& c : nom)
            if (c == '\n' || c == '\r') c = ' ';
        nom = std::string(sansBlancs(nom));
        if (!nom.empty()) t += "nom " + nom + "\n";
        t += "fenetre";
        const double f[4] = {k.fenetre.xmin, k.fenetre.xmax, k.fenetre.ymin, k.fenetre.ymax};
        nombresEcrits(t, f, 4);
        t += "\n";
        // Rotation is written for every space key, and for a planar key only when its angles are
        // not all zero; when it is absent, the reader keeps 0 0 0.
        if (k.espace() || k.angles != std::array<double, 3>{0, 0, 0}) {
            t += "rotation";
            nombresEcrits(t, k.angles.data(), 3);
            t += "\n";
        }
        t += std::string("assouplissement ") + motAssouplissement(k.assouplissement) + "\n";
        if (!k.correspondance.empty()) {
            t += "correspondance";
            // The matching is written back in 1-based numbering, with "-" for any negative entry.
            for (int c : k.correspondance) t += c < 0 ? std::string(" -") : " " + std::to_string(c + 1);
            t += "\n";
        }
        for (Transfo x : k.transfos) {
            double v[NB_COEFFICIENTS];
            for (int j = 0; j < NB_COEFFICIENTS; ++j) v[j] = coefficient(x, j);
            t += "transfo";
            nombresEcrits(t, v, NB_COEFFICIENTS);
            t += "\n";
        }
        for (const Transfo3D& x : k.transfos3D) {
            double v[NB_COEFFICIENTS_3D];
            for (int j = 0; j < NB_COEFFICIENTS_3D; ++j) v[j] = coefficient(x, j);
            t += "transfo3d";
            nombresEcrits(t, v, NB_COEFFICIENTS_3D);
            t += "\n";
        }
    }
    return t;
}
