// The simulated field: every player who is not at the hero's table, reduced to
// a stack and a skill, and the one hand played at every other table before
// each hand of the hero's table.
#pragma once
#include <optional>
#include <vector>

#include "core/rng.h"
#include "tournament/structure.h"

namespace vaskel {

// Two parallel lists; entry k of both is one player. Between hands every
// stack is > 0 and every skill is in [0, 1] (0.5 is average). The order
// carries no meaning but is part of the state: it fixes what later draws do.
struct Field {
  std::vector<Chips> stacks;
  std::vector<double> skill;
  int size() const { return static_cast<int>(stacks.size()); }
  bool operator==(const Field&) const = default;
};

// Buffers simulateField reuses from one call to the next.
struct FieldScratch {
  std::vector<int> order;  // shuffled player indexes
  std::vector<int> table;  // players of the table being played
};

// `count` players of `stack` chips; skill = clamp(normal(0.5, 0.18), 0, 1),
// drawn player by player.
Field newField(int count, Chips stack, Rng& rng);

// One hand at every virtual table of `seatsPerTable`; changes the field in
// place and returns how many players it eliminated. Chips are conserved.
int simulateField(Field& field, const Level& level, int seatsPerTable, Rng& rng, FieldScratch& scratch);
int simulateField(Field& field, const Level& level, int seatsPerTable, Rng& rng);

struct FieldPlayer {
  Chips stack;
  double skill;
};
// Removes one uniformly chosen player and returns him; none when empty.
std::optional<FieldPlayer> drawFromField(Field& field, Rng& rng);

// Index drawn with probability proportional to its weight: u uniform in
// [0, sum), walk subtracting weights, first index where u <= 0, else the
// last. -1 (and no draw) for an empty list.
int weightedPickIndex(const std::vector<double>& weights, Rng& rng);
template <class T>
const T& weightedPick(const std::vector<T>& items, const std::vector<double>& weights, Rng& rng) {
  return items[weightedPickIndex(weights, rng)];
}

Chips fieldChips(const Field& field);
// Parallel lists, stacks > 0, skills in [0, 1].
Status validateField(const Field& field);

}  // namespace vaskel
