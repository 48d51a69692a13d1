#pragma once

// The animation file: plain text a person can read and edit, one setting a
// line, "#" starting a comment line.
//
//   quilvane-animation 1
//   images-par-seconde 25
//   boucle non
//   cle 1
//   temps 0
//   nom fern
//   fenetre -3 3 0 10                 xmin xmax ymin ymax
//   assouplissement entree-sortie     lineaire | entree | sortie | entree-sortie
//   transfo 0 0 0 0.16 0 0 0.01       a b c d e f p, one line a map
//   cle 2
//   …
//
// A key of space has "transfo3d" lines (the thirteen numbers of an .ifs 3D
// row) and "rotation X Y Z" in degrees; "correspondance 2 1 -" says which
// map of the next key each map becomes ("-": it fades out). Numbers are
// written in their shortest exact form: a file read and written again is
// the same bytes.

#include <optional>
#include <string>
#include <string_view>

#include "animation/Animation.h"

// The extension of animation files.
inline constexpr const char* EXTENSION_ANIMATION = "anim";

struct LectureAnimation {
    std::optional<Animation> animation;
    std::string erreur;  // French, naming the line and the key, when animation is empty
};

// Reads and checks (defautAnimation) an animation from the text of a file.
LectureAnimation lireAnimation(std::string_view texte);

// The text of a, which lireAnimation reads back exactly.
std::string ecrireAnimation(const Animation& a);

// The words of the easings in the file, and back.
const char* motAssouplissement(Assouplissement a);
std::optional<Assouplissement> assouplissementDuMot(std::string_view mot);
