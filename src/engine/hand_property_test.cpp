// Many random hands played with random, partly illegal, actions: every state
// must keep the invariants, every pot must go to the right players, refused
// actions must change nothing, and a saved hand must continue identically.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/eval.h"
#include "engine/hand.h"
#include "engine/hand_json.h"

namespace vaskel {
namespace {

// Draws a table of 2 to 9 chairs. The button may land on an empty chair, which startHand accepts
// by moving it to the next player.
HandInput randomInput(Rng& r, int64_t handId) {
  HandInput in;
  in.handId = handId;
  const int chairs = 2 + r.integer(8);
  const Chips bbs[] = {2, 10, 100, 400};
  in.bb = bbs[r.integer(4)];
  // Mostly half the big blind, otherwise any amount from 0 up to and including the big blind, the
  // largest that startHand accepts.
  in.sb = r.chance(0.8) ? in.bb / 2 : r.integer(static_cast<int>(in.bb) + 1);
  in.anteType = static_cast<AnteType>(r.integer(3));
  in.ante = r.chance(0.2) ? 0 : 1 + r.integer(static_cast<int>(in.bb));
  in.button = r.integer(chairs);
  int players = 0;
  for (int c = 0; c < chairs; ++c) {
    // A chair is left empty one time in five, but the last two chairs are filled while fewer than
    // two players sit, so startHand always gets its minimum of two.
    if (r.chance(0.2) && !(c >= chairs - 2 && players < 2)) {
      in.seats.emplace_back();
      continue;
    }
    // A third of the stacks are short enough to go all-in below a full raise.
    Chips stack = r.chance(0.35) ? 1 + r.integer(static_cast<int>(3 * in.bb))
                                 : in.bb * (1 + r.integer(150)) + r.integer(static_cast<int>(in.bb));
    // The chair number keeps the ids distinct, as validateHand requires.
    std::string id = "p";
    id += std::to_string(c);
    in.seats.push_back(SeatInput{id, id, stack});
    ++players;
  }
  return in;
}

// The thresholds add up: 12% fold, 38% call or check, 6% blind check, 6% minimum raise, 8% all-in
// and the remaining 30% a raise of random size.
Action randomAction(Rng& r, const LegalActions& l) {
  double u = r.next();
  if (u < 0.12) return {ActionType::Fold, {}};
  if (u < 0.50) return {l.toCall > 0 ? ActionType::Call : ActionType::Check, {}};
  if (u < 0.56) return {ActionType::Check, {}};  // refused when facing a bet
  if (u < 0.62) return {ActionType::Raise, {}};  // the minimum
  if (u < 0.70) return {ActionType::Bet, static_cast<double>(l.maxTo + r.integer(1000))};  // all-in
  // Anywhere from well below the minimum to above the stack, fractions included.
  double lo = static_cast<double>(l.minTo) * 0.7, hi = static_cast<double>(l.maxTo) * 1.1 + 1;
  // With a minimum of 200 and a maximum of 1000 the size falls between 140 and 1101, so it covers
  // refusals, rounding and amounts cut down to the stack.
  return {ActionType::Raise, r.range(lo, hi)};
}

Chips sumStacks(const HandState& h) {
  Chips s = 0;
  for (const auto& seat : h.seats)
    if (seat) s += seat->stack;
  return s;
}

// Counts how often each rare path was met over the whole run; the test compares the counts with
// minimums at the end.
struct Seen {
  int shortAllIns = 0, uncalled = 0, sidePots = 0, splits = 0, refusals = 0, conversions = 0, roundTrips = 0;
  int endedAtStart = 0;
};

// The payouts checked against the contributions alone, without the pot layers.
void checkPayouts(const HandState& h) {
  // Classic antes count as part of a player's contribution, because they play in the pots. Other
  // antes are dead money, added once in matched.
  std::array<Chips, kMaxChairs> contrib{}, won{};
  std::array<HandValue, kMaxChairs> value{};
  for (int c = 0; c < h.n; ++c)
    if (h.occupied(c)) contrib[c] = h.seat(c).total + (h.anteType == AnteType::Classic ? h.seat(c).ante : 0);
  for (const Event& e : h.events)
    if (e.kind == EventKind::Win) won[e.seat] += e.amount;
  const Chips dead = h.anteType == AnteType::Classic ? 0 : h.deadAntes;
  // The most a player can win: from each chair, no more than the player's own contribution. With
  // contributions of 100, 300, 50 and 300, the first can win 100 + 100 + 50 + 100 = 350 and the
  // second 750.
  auto matched = [&](int c) {
    Chips m = dead;
    for (int j = 0; j < h.n; ++j) m += std::min(contrib[j], contrib[c]);
    return m;
  };
  std::vector<int> in;
  for (int c = 0; c < h.n; ++c)
    if (h.occupied(c) && !h.seat(c).folded) in.push_back(c);
  // Without a showdown one player is left, who must collect the whole pot.
  if (!h.showdown) {
    ASSERT_EQ(in.size(), 1u);
    ASSERT_EQ(won[in[0]], potTotal(h));
    return;
  }
  HandValue best = 0;
  // The evaluator is given seven cards, which relies on a showdown having a full board of five.
  for (int c : in) {
    std::vector<Card> seven = h.board;
    seven.push_back(h.seat(c).hole[0]);
    seven.push_back(h.seat(c).hole[1]);
    value[c] = evaluateHandReference(seven.data(), 7);
    best = std::max(best, value[c]);
  }
  for (int c = 0; c < h.n; ++c) {
    if (!h.occupied(c)) continue;
    if (h.seat(c).folded) ASSERT_EQ(won[c], 0) << "a folded player was paid";
    else ASSERT_LE(won[c], matched(c)) << "paid more than the chips matched";
  }
  // A single best hand must win exactly its matched chips. When the best hands tie the split
  // varies, so only the upper bound above applies.
  if (std::count_if(in.begin(), in.end(), [&](int c) { return value[c] == best; }) == 1) {
    int b = *std::find_if(in.begin(), in.end(), [&](int c) { return value[c] == best; });
    ASSERT_EQ(won[b], matched(b)) << "the best hand did not take all it covered";
  }
  // Within a pot, the winners must be exactly the eligible players who hold its top hand, even if
  // a stronger hand is all-in for less and not eligible.
  for (const Pot& p : h.pots) {
    HandValue top = 0;
    for (int c : p.eligible) top = std::max(top, value[c]);
    for (int c : p.eligible) {
      bool winner = std::find(p.winners.begin(), p.winners.end(), c) != p.winners.end();
      ASSERT_EQ(winner, value[c] == top || p.eligible.size() == 1);
    }
    // Odd chips go to the first winners, one each: 301 between two gives 151 and 150, never 150
    // and 151.
    for (size_t i = 1; i < p.shares.size(); ++i) {
      ASSERT_LE(p.shares[i], p.shares[i - 1]);
      ASSERT_LE(p.shares[0] - p.shares[i], 1);
    }
  }
}

// Plays one hand to its end and checks it after each action. The ASSERT macros return from this
// function only, so the caller has to look for a fatal failure.
void playOne(Rng& r, int64_t handId, Seen& seen) {
  HandInput in = randomInput(r, handId);
  // The deck depends on the hand number alone, while the table and the actions come from the
  // shared generator.
  Rng deckRng(static_cast<double>(handId));
  auto started = startHand(in, deckRng);
  ASSERT_TRUE(started.ok()) << started.error().text.en;
  HandState h = std::move(started).value();
  Chips chips = 0;
  for (const auto& seat : in.seats)
    if (seat) chips += seat->stack;
  ASSERT_TRUE(validateHand(h).ok()) << validateHand(h).error().text.en;
  if (h.done) ++seen.endedAtStart;

  // One hand in five is saved and reloaded at a random point (JSON is the slow part).
  const bool saveThisHand = handId % 5 == 0;
  std::optional<HandState> restored;
  // Refused actions use up steps too, so the limit also stops a hand that keeps refusing.
  for (int step = 0; !h.done; ++step) {
    ASSERT_LT(step, 500) << "hand does not end";
    if (saveThisHand && !restored && r.chance(0.3)) {
      auto back = handFromText(handToText(h));
      ASSERT_TRUE(back.ok()) << back.error().text.en;
      ASSERT_TRUE(*back == h) << "round trip changed the hand";
      restored = std::move(back).value();
      ++seen.roundTrips;
    }
    const LegalActions l = *legalActions(h);
    const Action a = randomAction(r, l);
    // Read before the action, since applyAction changes both and the size of a raise is measured
    // against the old values.
    const Chips minRaiseBefore = h.minRaise, betBefore = h.currentBet;
    const size_t eventsBefore = h.events.size();
    const bool raising = a.type == ActionType::Bet || a.type == ActionType::Raise;
    const bool expectCheckRefused = a.type == ActionType::Check && !l.canCheck;
    // Uses the same rounding as the engine: 150.4 becomes 150 and is refused below a minimum of
    // 200. Without a size the minimum is meant, and without the right to raise the action becomes
    // a call, so neither counts as too small.
    const bool expectTooSmall = raising && l.canRaise && a.to && std::floor(*a.to + 0.5) < l.minTo;
    std::optional<HandState> before;
    if (expectCheckRefused || expectTooSmall) before = h;
    Status s = applyAction(h, a);
    if (before) {
      ASSERT_FALSE(s.ok());
      ASSERT_EQ(s.error().text.en.rfind(expectCheckRefused ? "Cannot check" : "Raise too small (", 0), 0u);
      ASSERT_TRUE(h == *before) << "a refused action changed the hand";
      ++seen.refusals;
      // The restored copy is not given the refused action; as the hand has not changed, the two
      // stay in step.
      continue;
    }
    ASSERT_TRUE(s.ok()) << s.error().text.en;
    if (restored) {
      ASSERT_TRUE(applyAction(*restored, a).ok());
    }
    if (raising && !l.canRaise) ++seen.conversions;
    // One action can add several events, such as an uncalled bet, new streets and wins, so all the
    // new ones are scanned.
    for (size_t i = eventsBefore; i < h.events.size(); ++i) {
      const Event& e = h.events[i];
      // Example: over a bet of 300 with an increment of 200, a shove to 400 adds only 100. It must
      // be all-in and must leave the increment at 200.
      if (e.kind == EventKind::Action && (e.action == ActionType::Raise || e.action == ActionType::Bet) &&
          e.to - betBefore < minRaiseBefore) {
        ASSERT_TRUE(e.allIn) << "only an all-in may raise less than the minimum";
        ASSERT_EQ(h.minRaise, minRaiseBefore);
        ++seen.shortAllIns;
      }
      if (e.kind == EventKind::Uncalled) ++seen.uncalled;
    }
    Status valid = validateHand(h);
    ASSERT_TRUE(valid.ok()) << valid.error().text.en;
    // While the hand runs, the chips are in the stacks and the pot. Once it is done the pot has
    // been paid into the stacks, yet potTotal still counts it, so adding it would count those
    // chips twice.
    ASSERT_EQ(sumStacks(h) + (h.done ? 0 : potTotal(h)), chips);
  }
  if (restored) {
    ASSERT_TRUE(*restored == h) << "a restored hand continued differently";
  }
  if (saveThisHand) {
    auto final = handFromText(handToText(h));
    ASSERT_TRUE(final.ok()) << final.error().text.en;
    ASSERT_TRUE(*final == h);
  }
  ASSERT_EQ(sumStacks(h), chips);
  checkPayouts(h);
  if (h.pots.size() > 1) ++seen.sidePots;
  for (const Pot& p : h.pots)
    if (p.winners.size() > 1) ++seen.splits;
}

TEST(HandProperty, RandomHandsKeepEveryRule) {
  Rng r(20240611);
  Seen seen;
  const int hands = 10000;
  for (int i = 0; i < hands; ++i) {
    playOne(r, i + 1, seen);
    // Stops at the first broken hand and names its number, as later hands would only bury the
    // failure.
    if (::testing::Test::HasFatalFailure()) {
      ADD_FAILURE() << "hand " << i + 1;
      return;
    }
  }
  // The generator must reach the rare paths, or the checks above prove little.
  EXPECT_GT(seen.shortAllIns, 100);
  EXPECT_GT(seen.uncalled, 1000);
  EXPECT_GT(seen.sidePots, 500);
  EXPECT_GT(seen.splits, 100);
  EXPECT_GT(seen.refusals, 1000);
  EXPECT_GT(seen.conversions, 100);
  EXPECT_GT(seen.roundTrips, 1000);
  EXPECT_GT(seen.endedAtStart, 5);
}

}  // namespace
}  // namespace vaskel
