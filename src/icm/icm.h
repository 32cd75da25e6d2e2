// Tournament value of stacks: the Independent Chip Model in its
// Malmuth-Harville form (Malmuth 1987, Harville 1973): a player takes each
// still open place with probability his stack / the chips of the players not
// yet placed.
//
// Stacks are in any chip unit (BB or chips); payouts are prizes, first place
// first, in money or in fractions of a pool. Places beyond the list pay 0;
// payouts beyond the number of players are ignored.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/result.h"

namespace vaskel {

// The exact valuation enumerates subsets of the players; 2^10 states at most.
constexpr int kMaxIcmPlayers = 10;

// Equity per player in the payouts' unit. Players with a stack of 0 or less
// are out: they take the places after every live player in list order.
std::vector<double> icmEquity(const std::vector<double>& stacks, const std::vector<double>& payouts);
// The same into caller-owned storage (no allocation): `out` gets n values.
// n <= kMaxIcmPlayers.
void icmEquityInto(const double* stacks, int n, const double* payouts, int paid, double* out);

// Equity after a hand: players left with chips are valued by ICM; busted
// players are ranked by their starting stacks (larger finishes higher), and
// busted players with equal starting stacks share their places' payouts.
std::vector<double> icmOfFinalStacks(const std::vector<double>& finals, const std::vector<double>& starting,
                                     const std::vector<double>& payouts);

// Prize structure of the ICM solution library: 15 paid places, each at least
// 1.4% of the pool, the rest in proportion to 1 / place^0.95; the first nine
// places as fractions of the pool.
const std::array<double, 9>& referencePayouts();
std::vector<double> firstReferencePayouts(int n);
// icmEquity of the stacks with the first n reference payouts (n = players <= 9).
std::vector<double> referenceIcm(const std::vector<double>& stacks);
// Thousandths of the pool that one chip unit is worth on average.
double chipValue(const std::vector<double>& stacks);

// Value change at the end of a hand, per player, for each list of final stacks
// of a game-tree terminal: "chip" mode gives final - starting stack (BB); ICM
// mode gives (icmOfFinalStacks - icmEquity of the starting stacks with the
// first n payouts) x 1000, in thousandths of the prize pool.
enum class ValueMode { Chip, Icm };
std::vector<std::vector<double>> valueChangeOfFinals(const std::vector<std::vector<double>>& finals,
                                                     const std::vector<double>& starting, ValueMode mode,
                                                     const std::vector<double>& payouts);

// Checks of outside input, with messages that name the list.
Status checkStacks(const std::vector<double>& stacks, int minPlayers, int maxPlayers);
Status checkPayouts(const std::vector<double>& payouts);

}  // namespace vaskel
