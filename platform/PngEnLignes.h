#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <QString>

// A PNG written row by row as its rows come, for pictures too large to hold
// whole: libpng encodes each row at once into the atomic writer's
// temporary file (platform/EcritureAtomique), renamed over the target by
// terminer. Until then the target is untouched;
// a failure, annuler or the destructor remove the temporary, so that a
// render stopped or failed leaves no file and the old one as it was.
class PngEnLignes {
public:
    PngEnLignes();
    ~PngEnLignes();
    PngEnLignes(const PngEnLignes&) = delete;
    PngEnLignes& operator=(const PngEnLignes&) = delete;

    // Starts chemin: largeur x hauteur pixels of canaux channels (1 grey,
    // 3 red green blue) of bits bits (8 or 16, 16-bit values in the
    // machine's order), with the (key, text) chunks before the pixels.
    // False with a French reason (no final period) in erreur.
    bool ouvrir(const QString& chemin, int largeur, int hauteur, int canaux, int bits,
                const std::vector<std::pair<QString, QString>>& textes, QString& erreur);
    // The next n rows, one every pas bytes. False with the reason in erreur.
    bool ecrire(const std::uint8_t* pixels, int n, std::size_t pas, QString& erreur);
    // After the last row: ends the PNG and renames it over the target.
    bool terminer(QString& erreur);
    // Drops what was written; the target stays as it was.
    void annuler();

    struct Etat;  // the encoder and the temporary file, while one is open

private:
    std::unique_ptr<Etat> e_;
};
