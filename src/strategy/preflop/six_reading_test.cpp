/*
 * Checks the range readings at three levels. Hand-built ranges pin down the pure functions, where
 * the expected figures can be counted by hand. A fixture with an index of three solutions then
 * runs the sheet scoring and the JSON calls for comparing, explaining and summarising spots on
 * stored solutions. The last test sends range text through the API and back. Spots are named by
 * node keys, a run of seat number and action such as "0f.1r.", and class arrays hold one entry for
 * each of the 169 starting hands.
 */
#include "strategy/preflop/six_reading.h"

#include <gtest/gtest.h>

#include "api/registry.h"
#include "core/equity.h"
#include "strategy/preflop/six_library.h"
#include "strategy/preflop/six_spots.h"

namespace vaskel {
namespace {

using api::Json;

int cls(const char* name) { return classByName(name); }

std::vector<std::string> names(const std::vector<int>& v) {
  std::vector<std::string> out;
  for (int c : v) out.push_back(handClass(c).name);
  return out;
}

TEST(SixReading, NeighbourClasses) {
  struct Case {
    const char* h;
    std::vector<std::string> want;
  } cases[] = {
      {"AA", {"KK"}},          {"22", {"33"}},         {"TT", {"JJ", "99"}},
      {"A9s", {"ATs", "A8s", "A9o"}}, {"KQo", {"KJo", "KQs"}}, {"32s", {"32o"}},
      {"72o", {"73o", "72s"}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(neighbourClasses(cls(c.h))), c.want) << c.h;
}

TEST(SixReading, BlockedShare) {
  Range aces = emptyRange();
  aces[cls("AA")] = 1;
  EXPECT_NEAR(blockedShare(cls("AA"), aces), 5.0 / 6, 1e-9);   // one of the six combos left
  EXPECT_NEAR(blockedShare(cls("AKs"), aces), 0.5, 1e-9);      // three of six left
  EXPECT_NEAR(blockedShare(cls("KK"), aces), 0.0, 1e-9);
  // With no combos in the range there is no total to divide by, and the share must come out as
  // exactly 0.
  EXPECT_EQ(blockedShare(cls("AA"), emptyRange()), 0.0);
  // Against every hand, a combo removes 101 of the 1326 combos.
  EXPECT_NEAR(blockedShare(cls("72o"), fullRange()), 101.0 / 1326, 1e-6);
  // Of the 1326 two-card combos, 1225 avoid two given cards (50 × 49 / 2), which leaves 101. That
  // count is the same for any hand held, so the average equals the single-hand figure.
  EXPECT_NEAR(averageBlockedShare(fullRange()), 101.0 / 1326, 1e-6);
}

TEST(SixReading, TopRangeTakesWholeClasses) {
  // A class has 6, 4 or 12 combos, so a sum of whole classes is even. These shares ask for 66.3,
  // 132.6, 265.2, 464.1 and 663 combos, none of which can be hit exactly, so the range has to
  // overshoot a little.
  for (double share : {0.05, 0.10, 0.20, 0.35, 0.50}) {
    Range r = topEquityRange(share);
    double combos = rangeWidth(r) * 1326;
    EXPECT_GE(combos, share * 1326 - 1e-6);
    const std::vector<double>& eq = equityVsRandom();
    // Starts above any possible equity, so the first class found in the range replaces it.
    double weakest = 2;
    int last = -1;
    for (int c = 0; c < kClassCount; ++c) {
      EXPECT_TRUE(r[c] == 0 || r[c] == 1);
      if (r[c] == 1 && eq[c] < weakest) weakest = eq[c], last = c;
    }
    // Without its weakest class the range falls short: no class is taken too many.
    EXPECT_LT(combos - handClass(last).comboCount(), share * 1326);
    for (int c = 0; c < kClassCount; ++c) {
      if (r[c] == 0) {
        // Equality is allowed because two classes may tie in equity at the cut.
        EXPECT_LE(eq[c], weakest);
      }
    }
  }
  EXPECT_GT(rangeWidth(topEquityRange(0.20)), 0.20);  // 0.2 × 1326 is not a sum of whole classes
}

TEST(SixReading, EntryThresholds) {
  Range played = emptyRange(), reach = fullRange();
  // The classes form a 13 × 13 grid with the pairs on its diagonal: one row down and one column
  // across is 14 further on, from 0 to 168.
  for (int r = 0; r < 13; ++r) played[r * 14] = 1;  // every pair
  for (const char* h : {"AKs", "AQs", "AJs", "A9s", "A8s"}) played[cls(h)] = 0.6f;  // ATs missing
  for (const char* h : {"KQo", "KJo"}) played[cls(h)] = 1;
  played[cls("KTo")] = 0.4f;  // under one half
  played[cls("Q2s")] = 1;
  reach[cls("Q2s")] = 0.01f;  // never gets here
  std::vector<EntryThreshold> t = entryThresholds(played, reach);
  // Three families remain: Q2s has full weight in the played range but almost no reach, so no
  // suited queen family is reported.
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].family, "Pairs");
  EXPECT_TRUE(t[0].all);
  EXPECT_EQ(t[1].family, "Axs");
  EXPECT_FALSE(t[1].all);
  EXPECT_EQ(handClass(t[1].weakest).name, "A8s");
  EXPECT_EQ(names(t[1].gaps), std::vector<std::string>{"ATs"});
  EXPECT_EQ(t[2].family, "Kxo");
  EXPECT_EQ(handClass(t[2].weakest).name, "KJo");
  // KTo lies below the weakest played class, KJo, so it is the end of the family and not a gap.
  // ATs above is a gap because A9s and A8s are played beneath it.
  EXPECT_TRUE(t[2].gaps.empty());
}

TEST(SixReading, TranslateNodeKey) {
  struct Case {
    const char* key;
    // Seats are renumbered by the difference in table size. From six to four, seats 0 and 1 must
    // have folded and vanish, and 2, 3 and 4 become 0, 1 and 2; a size written after an action, as
    // in "3r2,5", is kept unchanged.
    int from, to;
    std::optional<std::string> want;
  } cases[] = {
      {"0f.1r.", 6, 5, "0r."},                // the UTG fold is dropped, HJ opens
      {"0f.", 6, 5, ""},                     // HJ first in: the root at five
      {"0r.", 6, 5, std::nullopt},           // the UTG acts: no such spot
      {"0f.1f.2f.3f.4r.", 6, 2, "0r."},      // SB open heads-up
      {"0f.1f.2f.3r2,5.4c.", 6, 4, "0f.1r2,5.2c."},  // the CO folds as seat 0
      {"0r.", 5, 6, "0f.1r."},               // a larger table: its extra early seats fold
      {"2c.", 6, 6, "2c."},
  };
  for (const Case& c : cases) EXPECT_EQ(translateNodeKey(c.key, c.from, c.to), c.want) << c.key;
}

// Library state is global, so it is reset before and after each test. The three indexed names give
// one base solution, the same depth with five seats, and the same table at 40 BB.
class SixReadingData : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSixLibrary();
    setSolutionIndex({"6_20_1", "5_20_1", "6_40_1"});
  }
  void TearDown() override { resetSixLibrary(); }
};

TEST_F(SixReadingData, SheetSpotsAndScore) {
  // The solution is expected on the first call, so it has to be read synchronously here.
  SolutionPtr sol = solutionNow("6_20_1");
  ASSERT_TRUE(sol);
  std::vector<int> spots = sheetSpots(*sol);
  ASSERT_GE(spots.size(), 6u);
  const char* firstIn[] = {"", "0f.", "0f.1f.", "0f.1f.2f.", "0f.1f.2f.3f."};
  // Five of the six seats can be first in. When all five fold the hand is over, so the big blind
  // has no such spot.
  for (int p = 0; p < 5; ++p) EXPECT_EQ(sol->tree.nodes[spots[p]].key, firstIn[p]);
  for (size_t k = 5; k < spots.size(); ++k) {
    const DecisionNode& d = sol->tree.nodes[spots[k]];
    EXPECT_TRUE(sol->stored(d.id));
    bool limp = k + 1 == spots.size();
    EXPECT_EQ(d.level > 0, !limp) << d.key;  // defences, then the BB against the limp
  }
  EXPECT_EQ(sol->tree.nodes[spots.back()].key, "0f.1f.2f.3f.4l.");

  const DecisionNode& utg = sol->tree.nodes[spots[0]];
  const float* st = sol->strategy(utg.id);
  // Zero-filled, so action 0 is the starting candidate and the loop below begins at action 1. A
  // tie keeps the lower action.
  std::array<int, kClassCount> best{}, folds{};
  int fold = 0;
  for (int c = 0; c < kClassCount; ++c)
    for (size_t a = 1; a < utg.actions.size(); ++a)
      if (st[a * kClassCount + c] > st[best[c] * kClassCount + c]) best[c] = static_cast<int>(a);
  // Choosing the most frequent action for each class gives the top score of 1, even where the
  // solution mixes.
  auto perfect = sheetScore(*sol, utg, best);
  ASSERT_TRUE(perfect);
  EXPECT_NEAR(perfect->score, 1.0, 1e-9);
  folds.fill(fold);
  auto allFold = sheetScore(*sol, utg, folds);
  ASSERT_TRUE(allFold);
  EXPECT_LT(allFold->score, perfect->score);
  EXPECT_GT(allFold->score, 0.5);  // the UTG folds most hands at 20 BB
  EXPECT_NEAR(allFold->f[cls("72o")], 1.0, 1e-6);
  EXPECT_LT(allFold->f[cls("AA")], 0.01);
  // 99 is not an action index of this node. One such class is enough for the whole sheet to be
  // refused.
  folds[0] = 99;
  EXPECT_FALSE(sheetScore(*sol, utg, folds));
}

TEST_F(SixReadingData, CompareAcrossTableSizes) {
  Json r = api::dispatchJson("ranges.compare", {{"name", "6_20_1"}, {"key", "0f."}, {"other", "5_20_1"}});
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  EXPECT_EQ(r["result"]["status"], "ok");
  // The returned key is the spot at the other table: the UTG fold drops out and HJ stands at the
  // root.
  EXPECT_EQ(r["result"]["key"], "");
  // The same HJ open: few hands move by 25 points.
  EXPECT_NEAR(r["result"]["widthA"].get<double>(), r["result"]["widthB"].get<double>(), 0.05);

  Json deep = api::dispatchJson("ranges.compare", {{"name", "6_20_1"}, {"key", ""}, {"other", "6_40_1"}});
  ASSERT_TRUE(deep["ok"].get<bool>()) << deep.dump();
  const Json& d = deep["result"];
  // Here "a" is the weight in the first solution and "b" in the other; a hand is listed once it
  // moves by at least 0.25.
  for (const Json& row : d["comingIn"]) EXPECT_GE(row["b"].get<double>() - row["a"].get<double>(), 0.25);
  for (const Json& row : d["droppingOut"]) EXPECT_LE(row["b"].get<double>() - row["a"].get<double>(), -0.25);
  for (size_t k = 1; k < d["comingIn"].size(); ++k)
    EXPECT_GE(d["comingIn"][k - 1]["b"].get<double>() - d["comingIn"][k - 1]["a"].get<double>(),
              d["comingIn"][k]["b"].get<double>() - d["comingIn"][k]["a"].get<double>());

  // The BB against a BTN locked to a too-tight open: fewer hands to defend.
  Json tight = api::dispatchJson("ranges.compare", {{"name", "6_20_1"}, {"key", "0f.1f.2f.3r.4f."}, {"exploit", "6_20_1_3_serre"}});
  ASSERT_TRUE(tight["ok"].get<bool>()) << tight.dump();
  EXPECT_EQ(tight["result"]["status"], "ok");
  EXPECT_LT(tight["result"]["widthB"].get<double>(), tight["result"]["widthA"].get<double>());

  // UTG raised, and a five-seat table has no such seat. The answer carries a status and a reason
  // instead of two ranges.
  Json gone = api::dispatchJson("ranges.compare", {{"name", "6_20_1"}, {"key", "0r."}, {"other", "5_20_1"}});
  EXPECT_EQ(gone["result"]["status"], "absent");
  EXPECT_EQ(gone["result"]["reason"], "seat");
}

TEST_F(SixReadingData, WhyAndStats) {
  // BB against the BTN open: the raiser's range is there, KK blocks AA.
  Json why = api::dispatchJson("ranges.why", {{"name", "6_20_1"}, {"key", "0f.1f.2f.3r.4f."}, {"cls", "A5s"}});
  ASSERT_TRUE(why["ok"].get<bool>()) << why.dump();
  const Json& rows = why["result"]["rows"];
  ASSERT_EQ(rows.size(), 4u);  // A5s, A6s, A4s, A5o
  EXPECT_EQ(rows[3]["name"], "A5o");
  EXPECT_GT(rows[0]["blocked"].get<double>(), why["result"]["average"].get<double>());  // an ace blocks
  // The raiser is the seat of the "3r" step in the key.
  EXPECT_EQ(why["result"]["raiser"], 3);

  Json open = api::dispatchJson("ranges.why", {{"name", "6_20_1"}, {"key", ""}, {"cls", "AKo"}});
  ASSERT_TRUE(open["ok"].get<bool>()) << open.dump();
  EXPECT_FALSE(open["result"]["behind"].empty());

  Json stats = api::dispatchJson("ranges.stats", {{"name", "6_20_1"}, {"key", ""}, {"ref", "top20"}});
  ASSERT_TRUE(stats["ok"].get<bool>()) << stats.dump();
  const Json& s = stats["result"];
  // A hand is a pair, suited or offsuit, so the three shares split the range completely.
  EXPECT_NEAR(s["pairs"].get<double>() + s["suited"].get<double>() + s["offsuit"].get<double>(), 1.0, 1e-9);
  // Strictly above 0.2, since 265.2 combos cannot be made of whole classes.
  EXPECT_GT(s["refWidth"].get<double>(), 0.2);
  EXPECT_EQ(s["thresholds"][0]["family"], "Pairs");
  Json bad = api::dispatchJson("ranges.stats", {{"name", "6_20_1"}, {"key", ""}, {"ref", "raiser"}});
  EXPECT_FALSE(bad["ok"].get<bool>());  // nobody raised before the UTG
}

TEST(RangesText, RoundTripAndBadToken) {
  Json parsed = api::dispatchJson("ranges.text", {{"text", "AA, AKs, KQo:0.5, 76s:0.25"}});
  ASSERT_TRUE(parsed["ok"].get<bool>()) << parsed.dump();
  Json text = api::dispatchJson("ranges.text", {{"weights", parsed["result"]["weights"]}});
  Json again = api::dispatchJson("ranges.text", {{"text", text["result"]["text"]}});
  // The weights are compared and not the texts, so the writer may order or group hands differently
  // from the input. Weights 0.5 and 0.25 are exact in binary, which allows plain equality.
  EXPECT_EQ(again["result"]["weights"], parsed["result"]["weights"]);
  EXPECT_EQ(parsed["result"]["weights"][classByName("KQo")], 0.5);

  struct Case {
    const char* text;
    // Offset of the faulty token from the start of the text: in "QQ+,  A5s-K2s" the comma is at 3,
    // two blanks follow, and the token begins at 6.
    int at;
    const char* token;
  } bad[] = {{"AA, KZs, QQ", 4, "KZs"}, {"AA:2", 0, "AA:2"}, {"QQ+,  A5s-K2s", 6, "A5s-K2s"}};
  for (const Case& c : bad) {
    Json r = api::dispatchJson("ranges.text", {{"text", c.text}});
    // Unreadable text still counts as a successful call; the error travels inside the result with
    // its position and token.
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_EQ(r["result"]["error"]["at"], c.at) << c.text;
    EXPECT_EQ(r["result"]["error"]["token"], c.token) << c.text;
  }
}

}  // namespace
}  // namespace vaskel
