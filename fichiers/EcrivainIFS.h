#pragma once

#include <string>
#include <vector>

#include "fichiers/EntreeIFS.h"

// The IFS library text of the entries, numbers in their shortest exact form,
// each entry's window in a comment line that lireIFS reads back.
std::string ecrireIFS(const std::vector<EntreeIFS>& entrees);

// e is still lue, the entry as a file gave it: same name, maps bit for bit,
// comments, and window when the file had one (an entry framed since it was
// read is no change).
bool inchangee(const EntreeIFS& e, const EntreeIFS& lue);

// The text of e in a file, from its comment block to its "}" and line end.
// lue, when e was read from a file: unchanged, lue's text byte for byte;
// changed, e written anew with lue's comments in their places (the block
// before the header, the header line's, each line's among the maps,
// the closing line's), unless e's comments are no longer lue's. Quilvane's
// window comment is written from e, never kept. enTete: where the header
// starts in the text.
std::string texteEntree(const EntreeIFS& e, const EntreeIFS* lue = nullptr, std::size_t* enTete = nullptr);

// Why reading e back would not give it again (more maps than a file may
// hold, none at all), in French; empty when it would. Checked before any
// write: what Quilvane writes it reads back.
std::string entreeNonRelisible(const EntreeIFS& e);
