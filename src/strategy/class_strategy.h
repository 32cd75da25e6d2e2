// Per-class strategy arithmetic shared by the CFR+ solvers (preflop, ICM,
// multiway). Strategy, regret and average arrays hold q actions x 169
// classes, action-major: entry (a, c) at a * 169 + c.
#pragma once
#include "core/cards.h"
#include "core/class_sums.h"  // comboShares()

namespace vaskel {

// Share of all 1326 combos a range (169 weights) holds.
double rangeMass(const double* range);

// Regret matching+: positive regrets normalised per class, uniform where
// none is positive.
void regretMatchingPlus(const double* regret, int q, double* out);

// The average strategy: sums normalised per class, uniform where empty.
void normalisedAverage(const double* sums, int q, double* out);

}  // namespace vaskel
