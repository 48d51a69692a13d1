#pragma once

// Exploring: fractals drawn at random from a seed and judged by measures,
// variations around one, and the address of every part of an attractor.
// The room's one entrance.

#include "exploration/Adresses.h"
#include "exploration/Graine.h"
#include "exploration/Mesures.h"
#include "exploration/Mutations.h"
#include "exploration/TirageHasard.h"
