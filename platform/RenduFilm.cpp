/*
 * Renders a film frame by frame into one video or into numbered PNG files, and joins existing PNG
 * frames into a video. One frame-name pattern (formeModele) is shared by the checks, by frame
 * paths and by the join's folder scan, so each reads a name the same way. rendreFilm runs
 * defautSortieFilm first, so no work starts on an output that cannot be written. It then plans
 * each frame and writes it either as its own PNG or as a packed buffer handed to the video writer.
 * Progress is rescaled from each frame's own count into one total over the film.
 */
#include "platform/RenduFilm.h"

#include <algorithm>
#include <map>
#include <new>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

// Sections: names of frames, the checks, a film, joining frames.

// --- names of frames ------------------------------------------------------------------

namespace {

// Captures a prefix without %, an optional width "0N" with N from 1 to 9, and a suffix ending in
// .png, in any case. Example: "images/%04d.png" gives "images/", "04", ".png"; "a%5d.png" does not
// match, since a width must start with 0. Built once, on first use.
const QRegularExpression& formeModele() {
    static const QRegularExpression forme(QStringLiteral("^([^%]*)%(0[1-9])?d([^%]*\\.png)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return forme;
}

}  // namespace

bool estModeleImages(const QString& sortie) { return formeModele().match(sortie).hasMatch(); }

QString cheminImage(const QString& modele, int numero) {
    const auto m = formeModele().match(modele);
    if (!m.hasMatch()) return modele;
    // The digits after the 0 give the padding, and none means none. Example: "images/%04d.png"
    // with 7 gives "images/0007.png"; "%d.png" with 12 gives "12.png". A name that does not match
    // comes back unchanged.
    const int chiffres = m.captured(2).isEmpty() ? 0 : m.captured(2).mid(1).toInt();
    return m.captured(1) + QStringLiteral("%1").arg(numero, chiffres, 10, QLatin1Char('0')) + m.captured(3);
}

// --- the checks ----------------------------------------------------------------------------

QString defautSortieFilm(const DemandeFilm& d) {
    const int n = nombreImages(d.animation, d.reglages.ips);
    // A derniere of 0 stands for the last frame. Example: with n = 120, frames 1 to 120 pass;
    // premiere 0 or derniere 121 is refused.
    const int derniere = d.derniere > 0 ? d.derniere : n;
    if (d.premiere < 1 || derniere > n || d.premiere > derniere)
        return QStringLiteral("--frames %1-%2 : le film a %3 image(s), numérotées de 1 à %3")
            .arg(d.premiere)
            .arg(derniere)
            .arg(n);
    if (estModeleImages(d.sortie)) return {};
    // Names such as "%5d.png" or "a%d%d.png" look meant as frames but miss the pattern; they are
    // named as such rather than as an unknown film suffix.
    if (d.sortie.contains(QLatin1Char('%')) && d.sortie.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return QStringLiteral("-o « %1 » : un nom d'images porte un seul %d ou %04d (par exemple "
                              "images/%04d.png)")
            .arg(d.sortie);
    const std::optional<FormatFilm> f = formatFilmDe(d.sortie);
    if (!f)
        return QStringLiteral("-o « %1 » : un film .mp4 (H.264), .webm (VP9), .gif, ou des images "
                              "DOSSIER/%04d.png")
            .arg(d.sortie);
    QString r = encodeurManquant(*f);
    // A missing encoder is reported first; sizes are checked only when the encoder is there.
    if (r.isEmpty()) r = tailleRefusee(*f, d.reglages.options.largeur, d.reglages.options.hauteur);
    return r.isEmpty() ? r : QStringLiteral("-o « %1 » : %2").arg(d.sortie, r);
}

// --- a film ------------------------------------------------------------------------------------

ResultatRendu rendreFilm(const DemandeFilm& d, const SuiviComptage& suivi, QString& erreur) {
    erreur = defautSortieFilm(d);
    // Any refusal by the checks, including a frame range outside the film, stops here before
    // anything is opened.
    if (!erreur.isEmpty()) return ResultatRendu::EchecOuverture;
    // One Morphose, built from the animation, is shared by every frame's plan.
    const Morphose morphose(d.animation);
    const int n = nombreImages(d.animation, d.reglages.ips);
    const int premiere = d.premiere, derniere = d.derniere > 0 ? d.derniere : n;
    const bool images = estModeleImages(d.sortie);
    const std::uint64_t parImage = pointsDuRendu(d.reglages.options);
    // Example: frames 10 to 19 at 1,000,000 points each give a total of 10,000,000.
    const std::uint64_t total = parImage * static_cast<std::uint64_t>(derniere - premiere + 1);
    auto annule = [&] { return suivi.annuler != nullptr && suivi.annuler->load(); };

    FilmVideo film;
    const OptionsRendu& o = d.reglages.options;
    const int canaux = formatDe(o).canaux;
    // formatFilmDe has a value here, since the checks refuse an output that is neither a frame
    // pattern nor a known film suffix. No video is opened for PNG frames.
    if (!images && !film.ouvrir(d.sortie, *formatFilmDe(d.sortie), o.largeur, o.hauteur, canaux, d.reglages.ips, erreur))
        return ResultatRendu::EchecOuverture;
    // A single buffer is kept across frames; assign refills it with zeros on each frame and keeps
    // its capacity.
    std::vector<std::uint8_t> pixels;
    for (int i = premiere; i <= derniere; ++i) {
        if (annule()) return ResultatRendu::Annule;
        std::string raison;
        const std::optional<ImageFilm> image = planifierImage(d.animation, morphose, d.reglages, i, raison);
        if (!image) {
            erreur = QStringLiteral("image %1 : %2").arg(i).arg(QString::fromStdString(raison));
            return ResultatRendu::EchecCalcul;
        }
        // deja holds the points of the frames already done. Example: premiere 10, i 12, 1,000,000
        // points a frame: deja is 2,000,000, and a frame reporting 500,000 shows 2,500,000 of the
        // total.
        const std::uint64_t deja = parImage * static_cast<std::uint64_t>(i - premiere);
        SuiviComptage suiviImage = suivi;
        if (suivi.progression)
            suiviImage.progression = [&](std::uint64_t f, std::uint64_t) { suivi.progression(deja + f, total); };
        if (images) {
            // Each PNG frame is written whole to its own path, and any result but Ecrit stops the
            // film there.
            const ResultatRendu r = rendreEnPng(image->plan, image->poses, cheminImage(d.sortie, i), suiviImage, erreur);
            if (r != ResultatRendu::Ecrit) return r;
            continue;
        }
        // pas is the row size of the packed frame. Example: 1920 pixels of 3 channels give 5760
        // bytes.
        const std::size_t pas = static_cast<std::size_t>(o.largeur) * static_cast<std::size_t>(canaux);
        try {
            pixels.assign(pas * static_cast<std::size_t>(o.hauteur), 0);
            const bool fini = rendreImage(
                *image,
                [&](int premiereLigne, int lignes, const std::uint8_t* p, std::size_t pasSource) {
                    for (int y = 0; y < lignes; ++y)
                        std::copy_n(p + static_cast<std::size_t>(y) * pasSource, pas,
                                    pixels.data() + static_cast<std::size_t>(premiereLigne + y) * pas);
                    return true;
                },
                suiviImage);
            // A frame cut short or cancelled is never appended to the video.
            if (!fini || annule()) return ResultatRendu::Annule;
        } catch (const std::bad_alloc&) {
            return ResultatRendu::ManqueMemoire;
        }
        if (!film.ajouter(pixels.data(), pas, erreur)) return ResultatRendu::EchecEcriture;
    }
    if (annule()) return ResultatRendu::Annule;
    // terminer closes the video; PNG frames have nothing left to finish.
    if (!images && !film.terminer(erreur)) return ResultatRendu::EchecEcriture;
    return ResultatRendu::Ecrit;
}

// --- joining frames ----------------------------------------------------------------------------

ResultatRendu joindreImages(const QString& modele, const QString& sortie, double ips, const SuiviComptage& suivi,
                            int& nombre, QString& erreur) {
    // Reset first, so nombre is 0 on every failure and set only on success.
    nombre = 0;
    const auto m = formeModele().match(modele);
    if (!m.hasMatch()) {
        erreur = QStringLiteral("--join « %1 » : attendu un nom d'images avec %d ou %04d, par exemple "
                                "images/%04d.png")
                     .arg(modele);
        return ResultatRendu::EchecOuverture;
    }
    const std::optional<FormatFilm> format = formatFilmDe(sortie);
    if (!format) {
        erreur = QStringLiteral("-o « %1 » : un film .mp4 (H.264), .webm (VP9) ou .gif").arg(sortie);
        return ResultatRendu::EchecOuverture;
    }
    // The numbers present in the folder.
    const QFileInfo info(m.captured(1) + QStringLiteral("x"));
    // The "x" keeps a prefix ending in a separator, such as "images/", inside its folder; a prefix
    // without a folder part gives the current folder.
    const QDir dossier = info.absoluteDir();
    if (!dossier.exists()) {
        erreur = QStringLiteral("--join : dossier introuvable : « %1 »").arg(dossier.path());
        return ResultatRendu::EchecOuverture;
    }
    // Example: "images/img_%04d.png" gives the folder images, debut "img_" (the x removed again)
    // and fin ".png".
    const QString debut = QFileInfo(m.captured(1) + QStringLiteral("x")).fileName().chopped(1);
    const QString fin = m.captured(3);
    const int chiffres = m.captured(2).isEmpty() ? 0 : m.captured(2).mid(1).toInt();
    const QRegularExpression nom(QStringLiteral("^%1(\\d+)%2$").arg(QRegularExpression::escape(debut),
                                                                       QRegularExpression::escape(fin)));
    std::map<long long, QString> trouves;
    for (const QString& f : dossier.entryList(QDir::Files)) {
        const auto x = nom.match(f);
        // With a width, shorter runs of digits are skipped: "%04d" refuses "7.png" but takes
        // "0007.png" and "12345.png".
        if (!x.hasMatch() || (chiffres > 0 && x.captured(1).size() < chiffres)) continue;
        // The map orders frames by number; of two names with the same number, such as "007" and
        // "0007", emplace keeps the first one listed.
        trouves.emplace(x.captured(1).toLongLong(), dossier.filePath(f));
    }
    if (trouves.empty()) {
        erreur = QStringLiteral("--join « %1 » : aucune image de ce nom").arg(modele);
        return ResultatRendu::EchecOuverture;
    }
    std::vector<QString> suite;
    // Walks up from the lowest number while each next one exists. Example: found 3, 4, 5 and 7
    // gives 3, 4, 5; three of four means a gap.
    for (long long k = trouves.begin()->first; trouves.count(k) != 0; ++k) suite.push_back(trouves[k]);
    if (suite.size() != trouves.size()) {
        // The missing frame is the lowest number plus the run's length: in the example, 3 + 3 = 6.
        erreur = QStringLiteral("--join « %1 » : l'image %2 manque (après %3 images qui se suivent)")
                     .arg(modele, cheminImage(modele, static_cast<int>(trouves.begin()->first + static_cast<long long>(suite.size()))))
                     .arg(suite.size());
        return ResultatRendu::EchecOuverture;
    }

    FilmVideo film;
    int largeur = 0, hauteur = 0;
    for (std::size_t i = 0; i < suite.size(); ++i) {
        if (suivi.annuler != nullptr && suivi.annuler->load()) return ResultatRendu::Annule;
        QImage image(suite[i]);
        if (image.isNull()) {
            erreur = QStringLiteral("« %1 » n'est pas une image PNG lisible").arg(suite[i]);
            return ResultatRendu::EchecOuverture;
        }
        // Conversion to 24-bit RGB matches the 3 channels the video is opened with; bytesPerLine,
        // padding included, is passed as the stride.
        image = image.convertToFormat(QImage::Format_RGB888);
        if (i == 0) {
            largeur = image.width();
            hauteur = image.height();
            // The video is opened at the first frame, since its size is only known then; every
            // later frame must match it.
            if (!film.ouvrir(sortie, *format, largeur, hauteur, 3, ips, erreur)) return ResultatRendu::EchecOuverture;
        } else if (image.width() != largeur || image.height() != hauteur) {
            erreur = QStringLiteral("« %1 » mesure %2x%3, les images d'avant %4x%5")
                         .arg(suite[i])
                         .arg(image.width())
                         .arg(image.height())
                         .arg(largeur)
                         .arg(hauteur);
            return ResultatRendu::EchecOuverture;
        }
        if (!film.ajouter(image.constBits(), static_cast<std::size_t>(image.bytesPerLine()), erreur))
            return ResultatRendu::EchecEcriture;
        // Progress here counts frames, not points.
        if (suivi.progression) suivi.progression(i + 1, suite.size());
    }
    if (!film.terminer(erreur)) return ResultatRendu::EchecEcriture;
    nombre = static_cast<int>(suite.size());
    return ResultatRendu::Ecrit;
}
