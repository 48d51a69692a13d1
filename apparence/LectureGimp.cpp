/*
 * Reads GIMP gradient and palette texts into palettes, finds GIMP's folders and files, and
 * resolves a palette from a name or a path. Lignes walks the text one line at a time and counts
 * lines, so each failure built by echec names its line; jetons splits a line into blank-separated
 * words and entier takes only whole numbers. lireFichierGimp picks a reader from the text's start.
 * chargerPalette caps the file's size, reads it whole and parses it. trouverPalette tries the
 * built-in names, then a path, then the names that fichiersGimp finds in the folders of
 * dossiersGimp, where a name found in an earlier folder wins.
 */
#include "apparence/LectureGimp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "model/Texte.h"

// Sections: lines and values, gradients, palettes, folders, by name.

namespace {

// --- lines and values ----------------------------------------------------------------------

// A value as a message quotes it: its first 40 letters, control bytes and
// broken UTF-8 shown as "?" (binary junk reads as such).
std::string citer(std::string_view s) {
    std::string sortie;
    std::size_t lettres = 0;
    // The cap counts letters, not bytes: i moves by a whole UTF-8 sequence inside the loop, while
    // lettres grows by one per sequence or per bad byte.
    for (std::size_t i = 0; i < s.size() && lettres < 40; ++lettres) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The length comes from the lead byte: 1 for ASCII, 2 for 110xxxxx, 3 for 1110xxxx, 4 for
        // 11110xxx. A stray continuation byte or 0xF8 and above gives 0, so it is shown as "?".
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The sequence must fit in the text. The control test only rejects ASCII lead bytes,
        // because every multi-byte lead is 0x80 or above.
        bool bon = n != 0 && i + n <= s.size() && (c >= 0x20 || c == '\t') && c != 0x7F;
        for (std::size_t k = 1; bon && k < n; ++k) bon = suiteUtf8(s[i + k]);
        if (bon) {
            sortie.append(s.substr(i, n));
            i += n;
        } else {
            // A bad byte costs one letter and one byte, so a broken sequence is shown as one "?"
            // per byte.
            sortie += '?';
            ++i;
        }
    }
    // No ellipsis when the text is exactly 40 plain letters, because the output is then as long as
    // the input.
    if (lettres >= 40 && sortie.size() < s.size()) sortie += "…";
    return "« " + sortie + " »";
}

class Lignes {
public:
    // The reader holds only a view, so the text must outlive it.
    explicit Lignes(std::string_view t) : texte_(t) {}
    // The next line without its end; false at the end of the text.
    bool suivante(std::string_view& ligne) {
        if (pos_ >= texte_.size()) return false;
        // find gives npos on the last line when it has no newline, and min turns that into the
        // text's end.
        const std::size_t fin = std::min(texte_.find('\n', pos_), texte_.size());
        ligne = texte_.substr(pos_, fin - pos_);
        if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
        // A text ending in "\n" gives no extra empty line, since pos_ then equals the size and the
        // next call returns false.
        pos_ = fin + 1;
        // Lines are numbered from 1, so numero() is the number of the line just returned, or 0
        // before the first call.
        ++numero_;
        return true;
    }
    int numero() const { return numero_; }

private:
    std::string_view texte_;
    std::size_t pos_ = 0;
    int numero_ = 0;
};

std::vector<std::string_view> jetons(std::string_view ligne) {
    std::vector<std::string_view> v;
    std::size_t i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && estBlanc(ligne[i])) ++i;
        const std::size_t debut = i;
        while (i < ligne.size() && !estBlanc(ligne[i])) ++i;
        // Only non-empty runs are kept, so a blank or empty line gives no words.
        if (i > debut) v.push_back(ligne.substr(debut, i - debut));
    }
    return v;
}

// The palette is left empty, which is how callers tell a failure; the message starts with "ligne N
// : ".
LecturePalette echec(int ligne, std::string message) {
    LecturePalette l;
    l.erreur = "ligne " + std::to_string(ligne) + " : " + message;
    return l;
}

// "Name: …" gives the name; false when the line is something else.
bool lireNom(std::string_view ligne, std::string& nom) {
    // rfind at position 0 is a prefix test. nom is written only when the line matches, so a
    // default name survives other lines.
    if (ligne.rfind("Name:", 0) != 0) return false;
    nom = std::string(sansBlancs(ligne.substr(5)));
    return true;
}

bool entier(std::string_view jeton, long& v) {
    double x = 0;
    // The value is read as a real, so "3.0" gives 3 and "3.5" fails. NaN fails the floor test, and
    // the 1e9 cap keeps the cast inside long's range and rejects infinities.
    if (lireReel(jeton, x) != LectureNombre::Lu || x != std::floor(x) || std::abs(x) > 1e9) return false;
    v = static_cast<long>(x);
    return true;
}

}  // namespace

// --- gradients ----------------------------------------------------------------------------

LecturePalette lireDegradeGimp(std::string_view texte, std::string_view nomDefaut) {
    Lignes lignes(texte);
    std::string_view ligne;
    if (!lignes.suivante(ligne) || sansBlancs(ligne) != "GIMP Gradient")
        return echec(1, "ce n'est pas un dégradé GIMP (« GIMP Gradient » attendu)");
    Palette p;
    p.nom = std::string(nomDefaut);
    // The missing line is the one after the last one read, hence numero() + 1.
    if (!lignes.suivante(ligne)) return echec(lignes.numero() + 1, "le nombre de segments manque");
    if (lireNom(ligne, p.nom) && !lignes.suivante(ligne))
        return echec(lignes.numero() + 1, "le nombre de segments manque");
    long n = 0;
    const std::string_view compte = sansBlancs(ligne);
    if (!entier(compte, n)) return echec(lignes.numero(), citer(compte) + " n'est pas un nombre de segments");
    if (n < 1 || n > SEGMENTS_MAX)
        return echec(lignes.numero(), citer(compte) + " segments : il en faut de 1 à " +
                                           std::to_string(SEGMENTS_MAX));
    for (long i = 0; i < n; ++i) {
        if (!lignes.suivante(ligne))
            return echec(lignes.numero() + 1, "segment " + std::to_string(i + 1) + " manquant sur " +
                                                  std::to_string(n));
        const auto j = jetons(ligne);
        // The first 11 words are left, middle and right, then the left RGBA and the right RGBA.
        // Both alphas, j[6] and j[10], are checked for range but never stored.
        if (j.size() < 11)
            return echec(lignes.numero(), "segment incomplet : 11 nombres au moins attendus, " +
                                              std::to_string(j.size()) + " lus");
        double v[11];
        for (int k = 0; k < 11; ++k) {
            if (lireReel(j[static_cast<std::size_t>(k)], v[k]) != LectureNombre::Lu)
                return echec(lignes.numero(), citer(j[static_cast<std::size_t>(k)]) + " n'est pas un nombre");
            if (v[k] < 0 || v[k] > 1)
                return echec(lignes.numero(),
                             citer(j[static_cast<std::size_t>(k)]) + " n'est pas une valeur entre 0 et 1");
        }
        // Within a segment the middle may equal either end; for example 0.2 0.2 0.5 is accepted.
        if (!(v[0] <= v[1] && v[1] <= v[2]))
            return echec(lignes.numero(), "positions " + citer(j[0]) + ", " + citer(j[1]) + ", " + citer(j[2]) +
                                              " : gauche, milieu et droite doivent se suivre");
        Segment s;
        s.gauche = v[0];
        s.milieu = v[1];
        s.droite = v[2];
        s.couleurGauche = {v[3], v[4], v[5]};
        s.couleurDroite = {v[7], v[8], v[9]};
        long fondu = 0, teintes = 0;
        // The blend and colour types are optional 12th and 13th words and default to 0; any
        // further words are ignored.
        if (j.size() > 11 && (!entier(j[11], fondu) || fondu < 0 || fondu > 5))
            return echec(lignes.numero(), citer(j[11]) + " n'est pas un type de fondu (0 à 5)");
        if (j.size() > 12 && (!entier(j[12], teintes) || teintes < 0 || teintes > 2))
            return echec(lignes.numero(), citer(j[12]) + " n'est pas un type de couleur (0 à 2)");
        s.fondu = static_cast<Fondu>(fondu);
        s.teintes = static_cast<Teintes>(teintes);
        // Overlap up to 1e-6 is tolerated, and gaps between segments are allowed; Palette::couleur
        // clamps a point in a gap to the next segment's left colour.
        if (!p.segments.empty() && s.gauche < p.segments.back().droite - 1e-6)
            return echec(lignes.numero(), "le segment commence en " + citer(j[0]) + ", avant la fin du précédent");
        p.segments.push_back(s);
    }
    // The ends stretched to the range, as GIMP draws them.
    p.segments.front().gauche = 0.0;
    p.segments.back().droite = 1.0;
    LecturePalette l;
    l.palette = std::move(p);
    return l;
}

// --- palettes ------------------------------------------------------------------------------

LecturePalette lirePaletteGimp(std::string_view texte, std::string_view nomDefaut) {
    Lignes lignes(texte);
    std::string_view ligne;
    if (!lignes.suivante(ligne) || sansBlancs(ligne) != "GIMP Palette")
        return echec(1, "ce n'est pas une palette GIMP (« GIMP Palette » attendu)");
    std::string nom(nomDefaut);
    std::vector<CouleurReelle> couleurs;
    while (lignes.suivante(ligne)) {
        const std::string_view l = sansBlancs(ligne);
        // Blank lines, "#" comments and Columns lines are skipped anywhere. A Name line is also
        // skipped, and a later one replaces an earlier name.
        if (l.empty() || l.front() == '#' || lireNom(l, nom) || l.rfind("Columns:", 0) == 0) continue;
        const auto j = jetons(l);
        // Words after the third, such as a colour's name, are ignored.
        if (j.size() < 3) return echec(lignes.numero(), citer(l) + " : trois composantes attendues (rouge vert bleu)");
        long c[3];
        for (int k = 0; k < 3; ++k) {
            const std::string_view x = j[static_cast<std::size_t>(k)];
            if (!entier(x, c[k])) return echec(lignes.numero(), citer(x) + " n'est pas un entier");
            if (c[k] < 0 || c[k] > 255)
                return echec(lignes.numero(), citer(x) + " n'est pas une composante entre 0 et 255");
        }
        // The check comes before the push, so exactly COULEURS_MAX colours pass and one more
        // fails.
        if (couleurs.size() >= static_cast<std::size_t>(COULEURS_MAX))
            return echec(lignes.numero(), "trop de couleurs (plus de " + std::to_string(COULEURS_MAX) + ")");
        couleurs.push_back({c[0] / 255.0, c[1] / 255.0, c[2] / 255.0});
    }
    // An empty palette reports the last line read, which is 1 when the file is the header alone.
    if (couleurs.empty()) return echec(lignes.numero(), "la palette n'a aucune couleur");
    LecturePalette l;
    l.palette = paletteDegrade(nom, couleurs);
    return l;
}

LecturePalette lireFichierGimp(std::string_view texte, std::string_view nomDefaut) {
    // The header must be the exact start of the whole text, so leading blanks fail here even
    // though the readers trim their first line.
    if (texte.rfind("GIMP Palette", 0) == 0) return lirePaletteGimp(texte, nomDefaut);
    if (texte.rfind("GIMP Gradient", 0) == 0) return lireDegradeGimp(texte, nomDefaut);
    return echec(1, "ni dégradé ni palette GIMP (« GIMP Gradient » ou « GIMP Palette » attendu)");
}

// --- folders --------------------------------------------------------------------------------

std::vector<std::filesystem::path> dossiersGimp() {
    namespace fs = std::filesystem;
    std::vector<fs::path> racines;  // folders holding gradients/ and palettes/
    std::error_code e;
    // The lambda lists the sub-folders of parent whose name starts with prefixe; the empty prefix
    // takes all of them. Any error on opening, stepping or the type test silently ends the
    // listing.
    auto versions = [&](const fs::path& parent, std::string_view prefixe) {
        std::vector<fs::path> v;
        for (fs::directory_iterator it(parent, e), fin; !e && it != fin; it.increment(e)) {
            const std::string nom = it->path().filename().string();
            if (nom.rfind(prefixe, 0) == 0 && it->is_directory(e)) v.push_back(it->path());
        }
        // Newest version first.
        std::sort(v.rbegin(), v.rend());
        // The shared error code is cleared so one unreadable parent does not stop the listings
        // after it.
        e.clear();
        return v;
    };
    const char* maison = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME is used when it is set and non-empty, else $HOME/.config, else no config
    // folder.
    fs::path config = xdg && *xdg ? fs::path(xdg) : maison && *maison ? fs::path(maison) / ".config" : fs::path();
    if (!config.empty())
        for (const fs::path& p : versions(config / "GIMP", "")) racines.push_back(p);
    if (maison && *maison)
        for (const fs::path& p : versions(maison, ".gimp-")) racines.push_back(p);
    for (const fs::path& p : versions("/usr/share/gimp", "")) racines.push_back(p);
    // Each root gives its gradients folder, then its palettes folder, and only those that exist.
    // The roots' order, config first and system last, is what makes user copies win in
    // fichiersGimp.
    std::vector<fs::path> dossiers;
    for (const fs::path& r : racines)
        for (const char* sous : {"gradients", "palettes"})
            if (fs::is_directory(r / sous, e)) dossiers.push_back(r / sous);
    return dossiers;
}

std::vector<FichierPalette> fichiersGimp() {
    namespace fs = std::filesystem;
    // This maps each file's stem to the first path found for it, so a later folder's file of the
    // same name is dropped.
    std::map<std::string, fs::path> vus;
    std::vector<FichierPalette> v;
    std::error_code e;
    for (const fs::path& d : dossiersGimp()) {
        std::vector<fs::path> ici;
        for (fs::directory_iterator it(d, e), fin; !e && it != fin; it.increment(e)) {
            const fs::path& p = it->path();
            // The extension test is case-sensitive, so ".GGR" is not listed.
            if (p.extension() == ".ggr" || p.extension() == ".gpl") ici.push_back(p);
        }
        e.clear();
        // Sorting within a folder makes duplicates there deterministic: x.ggr sorts before x.gpl,
        // so the gradient is kept.
        std::sort(ici.begin(), ici.end());
        for (const fs::path& p : ici)
            if (vus.emplace(p.stem().string(), p).second) v.push_back({p.stem().string(), p});
    }
    // The final order is by name alone; the folder order only decides which duplicate survives.
    std::sort(v.begin(), v.end(), [](const FichierPalette& a, const FichierPalette& b) { return a.nom < b.nom; });
    return v;
}

// --- by name ----------------------------------------------------------------------------------

LecturePalette chargerPalette(const std::filesystem::path& chemin) {
    std::error_code e;
    const std::uintmax_t taille = std::filesystem::file_size(chemin, e);
    LecturePalette l;
    if (e) {
        l.erreur = "palette illisible : « " + chemin.string() + " »";
        return l;
    }
    // The size is checked before anything is read, so an oversized file is never loaded.
    if (taille > OCTETS_PALETTE_MAX) {
        l.erreur = "palette trop grande (plus de 4 Mio) : « " + chemin.string() + " »";
        return l;
    }
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    // A stream failure other than reaching the end counts as unreadable.
    if (!f && !f.eof()) {
        l.erreur = "palette illisible : « " + chemin.string() + " »";
        return l;
    }
    // The file's stem names the palette when the file has no Name line.
    l = lireFichierGimp(o.str(), chemin.stem().string());
    // On a parse failure, the path is put before the reader's line message.
    if (!l.palette) l.erreur = "« " + chemin.string() + " », " + l.erreur;
    return l;
}

LecturePalette trouverPalette(std::string_view nomOuChemin) {
    LecturePalette l;
    // Built-in names come first, so a file or GIMP entry called "Braise" is never reached by that
    // name.
    if (const Palette* p = paletteIntegree(nomOuChemin)) {
        l.palette = *p;
        return l;
    }
    const std::filesystem::path chemin{std::string(nomOuChemin)};
    std::error_code e;
    if (std::filesystem::is_regular_file(chemin, e)) return chargerPalette(chemin);
    // The GIMP folders are scanned again on every call that gets this far.
    for (const FichierPalette& f : fichiersGimp())
        if (f.nom == nomOuChemin) return chargerPalette(f.chemin);
    l.erreur = "palette inconnue : " + citer(nomOuChemin);
    return l;
}
