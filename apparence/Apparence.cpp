/*
 * Reads, checks and writes an entry's look: key=value settings kept on one prefixed line of a
 * comment, each value checked against its range before it is set. tonDe maps a cell's hit count to
 * a tone through a gamma curve that starts as a straight line below a threshold. A histogram of
 * hit counts, exact below EXACTS and in 64 bins per octave above, lets exposition find by
 * bisection the factor k whose mean screen brightness reaches LUMIERE_CIBLE.
 * apparenceDuCommentaire reads a comment's look line through lireApparence, which hands each known
 * key to reglerApparence; commentaireAvecApparence replaces that line with texteApparence's
 * output.
 */
#include "apparence/Apparence.h"

#include <algorithm>
#include <cmath>

#include "model/Texte.h"
#include "model/TexteExact.h"

namespace {

// --- its values --------------------------------------------------------------------------------

std::string citer(std::string_view s) {
    // Quotes at most 40 letters of the value, with control characters turned into '?' so an error
    // message stays on one line.
    std::string c(premieresLettresUtf8(s, 40));
    for (char& x : c)
        if (static_cast<unsigned char>(x) < 0x20) x = '?';
    return "« " + c + " »";
}

// Trims blanks, then accepts the number only inside [min, max] inclusive; on failure v is left
// untouched and erreur names the key and the quoted value.
bool reel(std::string_view cle, std::string_view valeur, double min, double max, double& v, std::string& erreur) {
    double x = 0;
    if (lireReel(sansBlancs(valeur), x) != LectureNombre::Lu) {
        erreur = std::string(cle) + " : " + citer(valeur) + " n'est pas un nombre";
        return false;
    }
    if (x < min || x > max) {
        erreur = std::string(cle) + " : " + citer(valeur) + " hors de " + texteExact(min) + " à " + texteExact(max);
        return false;
    }
    v = x;
    return true;
}

}  // namespace

// A stored position wins for map i. Past the end of the list, maps sit at the middles of n equal
// slices: i=1 of n=4 gives 1.5/4 = 0.375. An n below 1 counts as 1.
double positionDe(const Apparence& a, int i, int n) {
    if (i >= 0 && static_cast<std::size_t>(i) < a.positions.size()) return a.positions[static_cast<std::size_t>(i)];
    return (i + 0.5) / std::max(1, n);
}

// Writes lowercase #rrggbb, high nibble first for each channel: r=255 gives "ff".
std::string texteCouleur(CouleurRVB c) {
    static const char* chiffres = "0123456789abcdef";
    std::string s = "#";
    for (std::uint8_t x : {c.r, c.v, c.b}) {
        s += chiffres[x >> 4];
        s += chiffres[x & 15];
    }
    return s;
}

// After trimming, only '#' followed by exactly six hex digits of either case is accepted; c
// changes only when all six digits are valid.
bool lireCouleur(std::string_view s, CouleurRVB& c) {
    s = sansBlancs(s);
    if (s.size() != 7 || s[0] != '#') return false;
    std::uint8_t v[3];
    for (int k = 0; k < 3; ++k) {
        int octet = 0;
        for (int j = 1; j <= 2; ++j) {
            const char x = s[static_cast<std::size_t>(2 * k + j)];
            const int d = x >= '0' && x <= '9' ? x - '0' : x >= 'a' && x <= 'f' ? x - 'a' + 10
                          : x >= 'A' && x <= 'F' ? x - 'A' + 10 : -1;
            if (d < 0) return false;
            octet = octet * 16 + d;
        }
        v[k] = static_cast<std::uint8_t>(octet);
    }
    c = {v[0], v[1], v[2]};
    return true;
}

// Works on a copy b and moves it into a only when the value is valid, so a failed setting leaves
// the look as it was. An empty or multi-line palette name and an unknown key fail at once.
bool reglerApparence(Apparence& a, std::string_view cle, std::string_view valeur, std::string& erreur) {
    Apparence b = a;
    bool bon = true;
    if (cle == "palette") {
        const std::string_view v = sansBlancs(valeur);
        if (v.empty()) {
            erreur = "palette : nom vide";
            return false;
        }
        // One line: the look is kept on one line of a file.
        if (std::any_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            erreur = "palette : " + citer(v) + " tient sur plusieurs lignes";
            return false;
        }
        b.palette = std::string(v);
    } else if (cle == "vitesse") {
        bon = reel(cle, valeur, 0.0, 1.0, b.vitesse, erreur);
    } else if (cle == "adresse") {
        double k = 0;
        bon = reel(cle, valeur, 0.0, ADRESSE_MAX, k, erreur);
        // The range check lets 3.5 through; this rejects any value that is not a whole number.
        if (bon && k != std::floor(k)) {
            erreur = "adresse : " + citer(valeur) + " n'est pas un entier";
            bon = false;
        }
        b.adresse = static_cast<int>(k);
    } else if (cle == "positions") {
        b.positions.clear();
        std::string_view reste = sansBlancs(valeur);
        // The values are comma-separated, each in [0, 1]. The first bad one stops the loop, and
        // the whole list is dropped because b is not kept. A trailing comma ends the list with no
        // empty item. An empty value clears the positions.
        while (bon && !reste.empty()) {
            const std::size_t virgule = std::min(reste.find(','), reste.size());
            double p = 0;
            bon = reel("positions", reste.substr(0, virgule), 0.0, 1.0, p, erreur);
            b.positions.push_back(p);
            reste = virgule < reste.size() ? reste.substr(virgule + 1) : std::string_view{};
        }
    } else if (cle == "luminosite") {
        bon = reel(cle, valeur, 0.0, LUMINOSITE_MAX, b.luminosite, erreur);
    } else if (cle == "gamma") {
        bon = reel(cle, valeur, GAMMA_MIN, GAMMA_MAX, b.gamma, erreur);
    } else if (cle == "seuil") {
        bon = reel(cle, valeur, 0.0, 1.0, b.seuil, erreur);
    } else if (cle == "vibrance") {
        bon = reel(cle, valeur, 0.0, 1.0, b.vibrance, erreur);
    } else if (cle == "reflets") {
        bon = reel(cle, valeur, 0.0, REFLETS_MAX, b.reflets, erreur);
    } else if (cle == "fond") {
        if (!lireCouleur(valeur, b.fond)) {
            erreur = "fond : " + citer(valeur) + " n'est pas une couleur #RRVVBB";
            bon = false;
        }
    } else if (cle == "estimateur") {
        bon = reel(cle, valeur, 0.0, ESTIMATEUR_MAX, b.estimateur, erreur);
    } else {
        erreur = "réglage inconnu : " + citer(cle);
        return false;
    }
    if (bon) a = std::move(b);
    return bon;
}

// --- its tone ---------------------------------------------------------------------------------

double tonDe(const Apparence& a, double k, double n) {
    // No hits (n zero, negative or NaN) gives tone 0. alpha is log(1+k·n) over log(1+SATURATION),
    // capped at 1, so any k·n at or above SATURATION gives full tone.
    if (!(n > 0)) return 0.0;
    const double alpha = std::min(1.0, std::log1p(k * n) / std::log1p(SATURATION));
    // Above the threshold the tone is alpha^(1/gamma); a gamma that is not positive counts as 1.
    const double inverse = 1.0 / (a.gamma > 0 ? a.gamma : 1.0);
    if (alpha >= a.seuil) return std::pow(alpha, inverse);
    // Below the threshold a straight line through 0 meeting the curve: the
    // steep start of a gamma curve would turn a sparse cell's noise into grain.
    return a.seuil > 0 ? alpha * std::pow(a.seuil, inverse - 1.0) : 0.0;
}

// --- its exposure -------------------------------------------------------------------------------

namespace {
constexpr int BINS_PAR_OCTAVE = 64;
constexpr double GAMMA_ECRAN = 2.2;  // as rendu/Ombrage.h encodes
}  // namespace

// Small counts get exact slots; larger ones get 33 octaves of 64 bins, enough for the base-2
// logarithm of any 32-bit count (index below 32·64).
HistogrammeTons::HistogrammeTons() : exacts_(EXACTS, 0), bins_(33 * BINS_PAR_OCTAVE, 0) {}

// Records fois cells hit n times; n=0 is ignored and not counted in touchees_. A count of 1024 at
// or above EXACTS lands in bin log2(1024)·64 = 640.
void HistogrammeTons::ajouter(std::uint32_t n, std::uint64_t fois) {
    if (n == 0) return;
    touchees_ += fois;
    if (n < EXACTS)
        exacts_[n] += fois;
    else
        bins_[static_cast<std::size_t>(std::log2(static_cast<double>(n)) * BINS_PAR_OCTAVE)] += fois;
}

// Merges bin by bin; the constructor gives every histogram the same sizes.
void HistogrammeTons::ajouter(const HistogrammeTons& autre) {
    for (std::size_t i = 0; i < exacts_.size(); ++i) exacts_[i] += autre.exacts_[i];
    for (std::size_t i = 0; i < bins_.size(); ++i) bins_[i] += autre.bins_[i];
    touchees_ += autre.touchees_;
}

double HistogrammeTons::exposition(const Apparence& a) const {
    // An empty histogram leaves the exposure at 1.
    if (touchees_ == 0) return 1.0;
    // The hit counts present, with their cells: a preview asks every frame.
    std::vector<std::pair<double, double>> presents;
    for (std::uint32_t n = 1; n < EXACTS; ++n)
        if (exacts_[n] != 0) presents.emplace_back(n, static_cast<double>(exacts_[n]));
    // A bin stands for the count at its logarithmic middle, 2^((i+0.5)/64).
    for (std::size_t i = 0; i < bins_.size(); ++i)
        if (bins_[i] != 0) presents.emplace_back(std::exp2((i + 0.5) / BINS_PAR_OCTAVE), static_cast<double>(bins_[i]));
    // The mean over all hit cells of the tone, turned back into linear light by the screen gamma.
    auto moyenne = [&](double k) {
        double somme = 0;
        for (const auto& [n, cellules] : presents) somme += cellules * std::pow(tonDe(a, k, n), GAMMA_ECRAN);
        return somme / static_cast<double>(touchees_);
    };
    // The mean grows with k: bisection on log k, to a millionth.
    double bas = -40.0, haut = 40.0;
    for (int i = 0; i < 36; ++i) {
        const double milieu = (bas + haut) / 2;
        (moyenne(std::exp(milieu)) < LUMIERE_CIBLE ? bas : haut) = milieu;
    }
    return std::exp((bas + haut) / 2);
}

// --- its text --------------------------------------------------------------------------------------

std::string texteApparence(const Apparence& a) {
    // Only values that differ from a default-built look are written. vitesse is also written
    // whenever adresse is set. palette always comes last, because reading takes the rest of the
    // line for it.
    const Apparence d;
    std::string s;
    auto mot = [&](std::string_view cle, const std::string& v) {
        s += cle;
        s += '=';
        s += v;
        s += ' ';
    };
    if (a.adresse > 0) mot("adresse", std::to_string(a.adresse));
    if (a.vitesse != d.vitesse || a.adresse > 0) mot("vitesse", texteExact(a.vitesse));
    if (!a.positions.empty()) {
        std::string p;
        for (double x : a.positions) p += (p.empty() ? "" : ",") + texteExact(x);
        mot("positions", p);
    }
    if (a.luminosite != d.luminosite) mot("luminosite", texteExact(a.luminosite));
    if (a.gamma != d.gamma) mot("gamma", texteExact(a.gamma));
    if (a.seuil != d.seuil) mot("seuil", texteExact(a.seuil));
    if (a.vibrance != d.vibrance) mot("vibrance", texteExact(a.vibrance));
    if (a.reflets != d.reflets) mot("reflets", texteExact(a.reflets));
    if (!(a.fond == d.fond)) mot("fond", texteCouleur(a.fond));
    if (a.estimateur != d.estimateur) mot("estimateur", texteExact(a.estimateur));
    s += "palette=" + a.palette;
    return s;
}

// Splits on '=' and blanks. A word without '=' ends reading with an error, unknown keys are
// skipped silently, and a bad value is reported while the other settings still apply. A later
// setting of a key overrides an earlier one.
Apparence lireApparence(std::string_view texte, std::vector<std::string>& erreurs) {
    Apparence a;
    std::string_view reste = sansBlancs(texte);
    while (!reste.empty()) {
        const std::size_t egal = reste.find('=');
        if (egal == std::string_view::npos) {
            erreurs.push_back("mot sans valeur : " + citer(reste));
            break;
        }
        const std::string_view cle = sansBlancs(reste.substr(0, egal));
        std::string_view valeur;
        if (cle == "palette") {
            // This is why palette must come last: any key written after it becomes part of the
            // palette name.
            valeur = reste.substr(egal + 1);  // the rest of the line
            reste = {};
        } else {
            std::size_t fin = egal + 1;
            while (fin < reste.size() && !estBlanc(reste[fin])) ++fin;
            valeur = reste.substr(egal + 1, fin - egal - 1);
            reste = sansBlancs(reste.substr(fin));
        }
        static constexpr std::string_view connues[] = {"palette", "vitesse", "adresse", "positions",
                                                       "luminosite", "gamma", "seuil", "vibrance",
                                                       "reflets", "fond", "estimateur"};
        if (std::find(std::begin(connues), std::end(connues), cle) == std::end(connues)) continue;
        std::string erreur;
        if (!reglerApparence(a, cle, valeur, erreur)) erreurs.push_back(erreur);
    }
    return a;
}

// Every line starting with PREFIXE_APPARENCE is read, and the last one wins, though errors from
// all of them are collected. A comment with no such line gives an empty optional.
std::optional<Apparence> apparenceDuCommentaire(std::string_view commentaire, std::vector<std::string>& erreurs) {
    std::optional<Apparence> a;
    std::size_t debut = 0;
    // The <= bound also visits the piece after a final newline, and the whole of an empty comment.
    while (debut <= commentaire.size()) {
        const std::size_t fin = std::min(commentaire.find('\n', debut), commentaire.size());
        const std::string_view ligne = commentaire.substr(debut, fin - debut);
        if (ligne.rfind(PREFIXE_APPARENCE, 0) == 0) a = lireApparence(ligne.substr(PREFIXE_APPARENCE.size()), erreurs);
        debut = fin + 1;
    }
    return a;
}

// Keeps every line that is not a look line, in order, then appends the new look line when a is
// set; an empty optional just removes the look. An empty comment gives no lines, so no stray
// newline comes before the look.
std::string commentaireAvecApparence(std::string_view commentaire, const std::optional<Apparence>& a) {
    std::vector<std::string_view> lignes;
    std::size_t debut = 0;
    while (!commentaire.empty() && debut <= commentaire.size()) {
        const std::size_t fin = std::min(commentaire.find('\n', debut), commentaire.size());
        const std::string_view ligne = commentaire.substr(debut, fin - debut);
        if (ligne.rfind(PREFIXE_APPARENCE, 0) != 0) lignes.push_back(ligne);
        debut = fin + 1;
    }
    const std::string texte = a ? std::string(PREFIXE_APPARENCE) + " " + texteApparence(*a) : std::string();
    if (a) lignes.push_back(texte);
    std::string sortie;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (i > 0) sortie += '\n';
        sortie += lignes[i];
    }
    return sortie;
}
