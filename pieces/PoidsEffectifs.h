#pragma once

#include <vector>

#include "model/Transfo.h"

// The share of the chaos game's draws that choose each map: the weighted
// choice keeps a draw's last five digits, r = k / 100000, and takes map i
// when sum(p < i) < r < sum(p <= i). Shares are of all 100000 values of k;
// what no map takes (weights that sum to less than 1) keeps the current map.
// Empty when a weight is negative or not a number (no share can be told).
std::vector<double> poidsEffectifs(const std::vector<Transfo>& transfos);
