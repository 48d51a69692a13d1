#pragma once

// Counting when colour flows: the points of rendu/NoyauCouleur.h into a
// grid of hits and colour sums (Accumulation::Couleur), each thread into a
// grid of its own added up at the end. Integer sums with saturation, chunks
// of the same points whatever thread plays them: the same counts whatever
// the threads, from run to run.

#include <cstdint>

#include "apparence/Apparence.h"
#include "rendu/Comptage.h"
#include "rendu/NoyauCouleur.h"

// Counts points points of noyau's stream with up to threads threads into
// grille, sized beforehand (Couleur, the rows it keeps) and zeroed here,
// chunks premier onwards. With ajouter, grille keeps its counts and adds
// these (a preview that refines). False when cancelled. Throws
// std::bad_alloc when memory lacks.
bool compterCouleurs(const NoyauCouleur& noyau, std::uint64_t points, int threads, Comptes& grille,
                     const SuiviComptage& suivi = {}, std::uint64_t premier = 0, bool ajouter = false);

// Bytes such a count holds: a grid per thread.
std::uint64_t octetsComptageCouleurs(int l, int h, int threads);

// The hit cells of grille (Nombre or Couleur) added to h.
void ajouterTons(HistogrammeTons& h, const Comptes& grille);
