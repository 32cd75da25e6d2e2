/*
 * Plays one coarse hand at each virtual table of the field. A pass shuffles the player indexes,
 * cuts them into tables, collects blinds and antes, then gives the pot to one player or lets two
 * contest it. Stacks may fall to zero during the pass, and indexes stay valid because busted
 * players are removed only at its end, from both lists together. Randomness comes from the
 * caller's Rng, so adding, dropping or moving a draw changes what a given seed produces.
 */
#include "tournament/field.h"

#include <algorithm>
#include <numeric>

namespace vaskel {

Field newField(int count, Chips stack, Rng& rng) {
  Field f;
  int n = std::max(0, count);
  f.stacks.assign(n, stack);
  f.skill.resize(n);
  for (double& s : f.skill) s = std::min(1.0, std::max(0.0, rng.normal(0.5, 0.18)));
  return f;
}

int weightedPickIndex(const std::vector<double>& weights, Rng& rng) {
  if (weights.empty()) return -1;
  double sum = 0;
  for (double w : weights) sum += w;
  double u = rng.next() * sum;
  for (size_t i = 0; i < weights.size(); ++i) {
    u -= weights[i];
    if (u <= 0) return static_cast<int>(i);
  }
  // Rounding in the subtractions can leave u a hair above zero after the last weight; the last
  // index then takes the draw.
  return static_cast<int>(weights.size()) - 1;
}

namespace {

// The weighted pick of the uncontested pot, weight 0.6 + skill, without
// building a weight list.
int pickBySkill(const std::vector<int>& players, const std::vector<double>& skill, Rng& rng) {
  // Weights run from 0.6 to 1.6, so the best player is picked at most about 2.7 times as often as
  // the worst. The list must not be empty, because the fallback reads its last entry.
  double sum = 0;
  for (int p : players) sum += 0.6 + skill[p];
  double u = rng.next() * sum;
  for (int p : players) {
    u -= 0.6 + skill[p];
    if (u <= 0) return p;
  }
  return players.back();
}

// round(j x c / v) for non-negative integers, halves up, exactly.
int sliceBound(int j, int c, int v) { return static_cast<int>((2LL * j * c + v) / (2LL * v)); }

}  // namespace

int simulateField(Field& field, const Level& level, int seatsPerTable, Rng& rng, FieldScratch& scratch) {
  const int c = field.size();
  if (c < 2) return 0;
  std::vector<Chips>& stacks = field.stacks;
  const std::vector<double>& skill = field.skill;
  // The table count is rounded, so tables can exceed seatsPerTable: 22 players at 9 seats give
  // 2.44, hence 2 tables of 11.
  const int v = std::max(1, static_cast<int>(roundHalfUp(static_cast<double>(c) / std::max(1, seatsPerTable))));

  std::vector<int>& order = scratch.order;
  order.resize(c);
  std::iota(order.begin(), order.end(), 0);
  rng.shuffle(order);

  std::vector<int>& table = scratch.table;
  for (int j = 0; j < v; ++j) {
    table.clear();
    for (int k = sliceBound(j, c, v), end = sliceBound(j + 1, c, v); k < end; ++k)
      if (stacks[order[k]] > 0) table.push_back(order[k]);
    if (table.size() < 2) continue;

    // Taking from a player removes at most his stack; the pot counts what was removed.
    Chips pot = 0;
    auto take = [&](int p, Chips amount) {
      Chips paid = std::min(amount, stacks[p]);
      stacks[p] -= paid;
      pot += paid;
    };
    take(table[0], level.sb);
    take(table[1], level.bb);
    if (level.anteType == AnteRule::BigBlind) {
      // Taken after the blind, so a short stack covers the blind first: 30 chips against a blind
      // of 100 leave nothing for the ante.
      take(table[1], level.ante);
    } else if (level.anteType == AnteRule::Classic) {
      for (int p : table) take(p, level.ante);
    }

    // Participants: players with chips left, plus both blinds even when empty.
    size_t n = 0;
    // Dropping an emptied blind could leave the pot without an owner: two stacks of 50 at blinds
    // 50/100 are both at zero here, with 100 in the pot.
    for (size_t i = 0; i < table.size(); ++i)
      if (i < 2 || stacks[table[i]] > 0) table[n++] = table[i];
    table.resize(n);

    if (n < 2 || rng.chance(0.5)) {
      stacks[pickBySkill(table, skill, rng)] += pot;
      continue;
    }
    int ia = rng.integer(static_cast<int>(n));
    int ib = rng.integer(static_cast<int>(n));
    if (ia == ib) ib = (ib + 1) % static_cast<int>(n);
    const int a = table[ia], b = table[ib];
    const Chips y = std::min(stacks[a], stacks[b]);
    const double yb = static_cast<double>(y) / level.bb;
    // Shorter effective stacks shove more: 0.75 at the cap when nearly empty, about 0.33 at 13 big
    // blinds, close to 0.05 when deep.
    const double q = std::min(0.75, 0.05 + 0.75 * std::exp(-yb / 13));
    const bool allIn = rng.chance(q);
    Chips risk = y;
    if (!allIn && y > 2 * level.bb) {
      // Log-normal bet, median near three big blinds.
      Chips bet = static_cast<Chips>(roundHalfUp(level.bb * std::exp(rng.normal(1.1, 0.8))));
      risk = std::min(y, bet);
    }
    const bool aWins = rng.chance(0.5 + 0.12 * (skill[a] - skill[b]));
    const int winner = aWins ? a : b, loser = aWins ? b : a;
    const Chips paid = std::min(risk, stacks[loser]);
    stacks[loser] -= paid;
    // With an emptied blind in the duel y is 0, so nothing more is paid and only the pot moves.
    stacks[winner] += paid + pot;
  }

  // Busted players leave both lists; the others keep their order.
  int kept = 0;
  for (int i = 0; i < c; ++i) {
    if (stacks[i] <= 0) continue;
    stacks[kept] = stacks[i];
    field.skill[kept] = field.skill[i];
    ++kept;
  }
  stacks.resize(kept);
  field.skill.resize(kept);
  return c - kept;
}

int simulateField(Field& field, const Level& level, int seatsPerTable, Rng& rng) {
  FieldScratch scratch;
  return simulateField(field, level, seatsPerTable, rng, scratch);
}

std::optional<FieldPlayer> drawFromField(Field& field, Rng& rng) {
  if (field.stacks.empty()) return std::nullopt;
  int i = rng.integer(field.size());
  FieldPlayer p{field.stacks[i], field.skill[i]};
  // Erasing in place keeps the others in order, which later draws depend on; swapping in the last
  // player would not.
  field.stacks.erase(field.stacks.begin() + i);
  field.skill.erase(field.skill.begin() + i);
  return p;
}

Chips fieldChips(const Field& field) {
  return std::accumulate(field.stacks.begin(), field.stacks.end(), Chips{0});
}

Status validateField(const Field& field) {
  if (field.stacks.size() != field.skill.size())
    return makeError("field : « stacks » et « skill » n’ont pas la même longueur",
                     "field: \"stacks\" and \"skill\" differ in length");
  for (Chips s : field.stacks)
    if (s <= 0) return makeError("field : un tapis n’est pas positif", "field: a stack is not positive");
  // Written as a negation so that NaN, which fails both comparisons, is refused too.
  for (double k : field.skill)
    if (!(k >= 0 && k <= 1))
      return makeError("field : une compétence sort de [0, 1]", "field: a skill is outside [0, 1]");
  return okStatus();
}

}  // namespace vaskel
