/*
 * Builds the starting position of a tournament entered at a later stage. stagePreset proposes how
 * many players remain and their average stack, and stageStart turns a validated configuration into
 * a blind level, the stacks of the hero's table and those of the field. Stacks are handled in big
 * blinds until the level is known and only then rounded to chips. The hero is the first stack of
 * the table throughout.
 */
#include "tournament/stage.h"

#include <algorithm>
#include <numeric>

#include "bots/persona.h"

namespace vaskel {

// Built once and never changed, so pointers and references into it stay valid. The first entry is
// what stageInfo falls back on for an unknown id.
const std::vector<StageInfo>& stageTable() {
  static const std::vector<StageInfo> table = {
      {"debut",
       {"Début", "Early stage"},
       {"Tout le monde à 100 % du tapis de départ.", "Everyone at 100% of the starting stack."}},
      {"milieu",
       {"Milieu", "Middle stage"},
       {"Environ 40 % du field restant, ~35 BB de moyenne.", "About 40% of the field left, ~35 BB average."}},
      {"approche",
       {"Approche de la bulle", "Approaching the bubble"},
       {"Quelques tables avant l’argent, ~25 BB de moyenne.", "A few tables from the money, ~25 BB average."}},
      {"bulle",
       {"Bulle", "Bubble"},
       {"Une poignée de joueurs avant l’argent, ~20 BB de moyenne.",
        "A handful of players from the money, ~20 BB average."}},
      {"itm",
       {"Dans l’argent", "In the money"},
       {"La bulle vient d’éclater, les paliers montent.", "The bubble just burst, pay jumps are climbing."}},
      {"tf",
       {"Table finale", "Final table"},
       {"De 9 à 2 joueurs, ICM à chaque tapis.", "From 9 down to 2 players, ICM on every all-in."}},
      {"scenario",
       {"Scénario", "Scenario"},
       {"Une situation précise posée exprès.", "A specific situation set up on purpose."}},
  };
  return table;
}

const StageInfo* findStageInfo(std::string_view id) {
  for (const StageInfo& s : stageTable())
    if (id == s.id) return &s;
  return nullptr;
}

const StageInfo& stageInfo(std::string_view id) {
  const StageInfo* s = findStageInfo(id);
  return s ? *s : stageTable().front();
}

// Four players at nine seats get 0, 2, 5 and 7. Up to seatsPerTable players the seats are
// distinct; beyond that they repeat.
std::vector<int> spreadSeats(int players, int seatsPerTable) {
  std::vector<int> seats;
  if (players <= 0 || seatsPerTable <= 0) return seats;
  seats.reserve(players);
  for (int i = 0; i < players; ++i) {
    // round(i x T / k) with halves up, in exact integer arithmetic.
    int seat = static_cast<int>((2LL * i * seatsPerTable + players) / (2LL * players));
    // Rounding can reach seatsPerTable itself when players outnumber seats: 19 x 9 / 20 = 8.55
    // becomes 9 and wraps to 0.
    seats.push_back(seat % seatsPerTable);
  }
  return seats;
}

// Draws log-normal stacks, in big blinds, around the mean; a larger spread makes them more
// unequal.
std::vector<double> spreadStacks(int count, double mean, double spread, Rng& rng) {
  std::vector<double> v(std::max(0, count));
  if (v.empty()) return v;
  for (double& x : v) x = std::exp(rng.normal(0, spread));
  auto currentMean = [&] { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); };
  // Lifting small stacks to 2 raises the mean, so scaling and lifting are repeated to bring both
  // close together.
  for (int pass = 0; pass < 4; ++pass) {
    double m = currentMean();
    for (double& x : v) x = std::max(2.0, x / m * mean);
  }
  // Makes the mean exact, which may take a lifted stack slightly under 2; toChips in stageStart
  // applies the floor again.
  double scale = mean / currentMean();
  for (double& x : v) x *= scale;
  return v;
}

// Returns an index into stacks sorted from smallest to largest; count must be at least 1. For 60
// players edge is 4, which gives Short 4, Medium 29, Big 55 and Leader 59.
int heroStackIndex(HeroStack choice, int count, Rng& rng) {
  const int o = count;
  const int edge = std::max(1, static_cast<int>(std::floor(0.08 * o)));
  switch (choice) {
    case HeroStack::Short: return o >= 5 ? edge : 0;
    case HeroStack::Medium: return (o - 1) / 2;
    case HeroStack::Big: return o >= 4 ? o - 1 - edge : o - 1;
    case HeroStack::Leader: return o - 1;
    case HeroStack::Random: break;
  }
  return rng.integer(o);
}

// Returns the players left, held between 2 and the field size, and the average in big blinds. With
// 100 entrants and 15 paid, "milieu" takes the larger of 33 and 40. An id not listed gets the full
// field and 0.
StagePreset stagePreset(std::string_view id, int fieldSize, int paidPlaces, int seatsPerTable) {
  const double F = fieldSize, P = paidPlaces, T = seatsPerTable;
  auto clampCount = [&](double x) {
    return static_cast<int>(std::min<double>(std::max(2, fieldSize), std::max(2.0, roundHalfUp(x))));
  };
  if (id == "milieu") return {clampCount(std::max(2.2 * P, 0.4 * F)), 35};
  if (id == "approche") return {clampCount(std::max(P + T, 1.25 * P)), 25};
  if (id == "bulle") return {clampCount(P + std::max(1.0, std::min(6.0, roundHalfUp(0.03 * P)))), 20};
  if (id == "itm") return {clampCount(std::max(T + 1, 0.85 * P)), 22};
  if (id == "tf") return {clampCount(std::min(9.0, F)), 25};
  if (id == "scenario") return {clampCount(3), 15};
  return {clampCount(F), 0};
}

Result<StageStart> stageStart(const TournamentConfig& cfg, Rng& rng) {
  if (Status ok = validateConfig(cfg); !ok) return ok.error();
  if (!laterStage(cfg))
    return makeError("ce tournoi commence à la première main, sans stade à construire",
                     "this tournament starts from the first hand; there is no stage to build");
  const Stage& s = *cfg.stage;
  const int F = cfg.fieldSize;
  const int given = static_cast<int>(s.tableBB.size());
  const int wanted = static_cast<int>(std::min<double>(F, roundHalfUp(s.remaining)));
  // A given table counts as a minimum: six stacks with three players wanted makes R 6.
  const int R = given > 0 ? std::max(given, wanted) : std::max(2, wanted);

  const double chipsInPlay = static_cast<double>(F) * startingStack(cfg);
  const double avg = given == R ? std::accumulate(s.tableBB.begin(), s.tableBB.end(), 0.0) / R
                                : std::max(3.0, s.avgBB);

  StageStart out;
  // The big blind at which the chips in play give the wanted average: 1,000,000 chips, 40 players
  // and 35 BB ask for about 714.
  out.levelIdx = levelForBB(cfg, chipsInPlay / R / avg);
  out.bb = levelAt(cfg, out.levelIdx).bb;
  const int m = std::min(cfg.seatsPerTable, R);

  std::vector<double> tableBB, fieldBB;
  if (given > 0) {
    // A table given with fewer stacks than seats keeps only those players; the
    // others of the R left go to the field, so the count of players holds.
    const int seated = std::min(m, given);
    tableBB.assign(s.tableBB.begin(), s.tableBB.begin() + seated);
    fieldBB = spreadStacks(R - seated, avg, 0.6, rng);
  } else {
    std::vector<double> all = spreadStacks(R, avg, R <= 9 ? 0.55 : 0.65, rng);
    // heroStackIndex relies on this order.
    std::sort(all.begin(), all.end());
    const int h = heroStackIndex(s.hero, R, rng);
    tableBB.push_back(all[h]);
    all.erase(all.begin() + h);
    // Without the shuffle the hero would be seated with the smallest stacks left.
    rng.shuffle(all);
    tableBB.insert(tableBB.end(), all.begin(), all.begin() + (m - 1));
    fieldBB.assign(all.begin() + (m - 1), all.end());
  }

  // Stacks are whole multiples of a tenth of the big blind, never below 2 BB.
  const Chips d = out.bb;
  // With a big blind of 200 the unit is 20, so 12.34 BB is 2468 chips and becomes 2460.
  const Chips unit = std::max<Chips>(1, static_cast<Chips>(roundHalfUp(d / 10.0)));
  auto toChips = [&](double x) {
    return std::max<Chips>(2 * d, static_cast<Chips>(roundHalfUp(x * d / unit)) * unit);
  };
  for (double x : tableBB) out.table.push_back(toChips(x));
  for (double x : fieldBB) out.field.push_back(toChips(x));

  const Chips hero = out.table.front();
  // Summed from the rounded stacks, since rounding and the level chosen can move the total away
  // from chipsInPlay.
  for (Chips c : out.table) out.totalChips += c;
  for (Chips c : out.field) out.totalChips += c;
  // One plus the number of strictly larger stacks, so equal stacks share the better rank.
  out.heroRank = 1;
  for (size_t i = 1; i < out.table.size(); ++i) out.heroRank += out.table[i] > hero;
  for (Chips c : out.field) out.heroRank += c > hero;
  return out;
}

// skill[i] belongs to stacks[i]. An opponent is made for each stack only to take its skill, then
// dropped.
Field fieldFromStacks(const std::vector<Chips>& stacks, const TournamentConfig& cfg, Rng& rng) {
  Field f;
  f.stacks = stacks;
  f.skill.reserve(stacks.size());
  const std::string mix = cfg.opponents.value_or("");
  for (size_t i = 0; i < stacks.size(); ++i) f.skill.push_back(tierSkill(makeOpponent(mix, rng, cfg.buyin, "f")));
  return f;
}

}  // namespace vaskel
