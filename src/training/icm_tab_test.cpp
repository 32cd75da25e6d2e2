/*
 * Runs the log, schedule, leak summary and calculator rules on small records made by one helper.
 * Each test owns its log and schedule, and the schedule tests feed decisions in a fixed order
 * because every append moves the clock that the due values are measured against. Expected values
 * are therefore tied to the number of appends before them: adding or removing one shifts the later
 * checks.
 */
#include "training/icm_tab.h"

#include <gtest/gtest.h>

namespace vaskel {
namespace {

// The defaults always give the same configuration, node and class, so repeated calls act on one
// review item.
IcmLogRecord rec(const std::string& dir, double loss, const std::string& cfg = "6_20_eq", const std::string& node = "3",
                 int cls = 12) {
  IcmLogRecord r;
  r.family = "call";
  r.dir = dir;
  r.cfgId = cfg;
  r.nodeId = node;
  r.cls = cls;
  r.src = "entrainement";
  r.label = "6 players · UTG all-in";
  r.hand = "A9o";
  r.lossBB = loss;
  return r;
}

TEST(IcmReviewSchedule, MistakeGoesToBoxZeroAndFiveGoodAnswersRemoveIt) {
  std::vector<IcmLogRecord> log;
  IcmSchedule s;
  const std::string key = icmReviewKey("6_20_eq", "3", 12);
  appendIcmDecision(log, s, rec("large", 0.8));
  ASSERT_EQ(s.items.count(key), 1u);
  EXPECT_EQ(s.items[key].box, 0);
  EXPECT_EQ(s.items[key].due, s.clock + 3);
  EXPECT_EQ(s.items[key].label, "6 players · UTG all-in · A9o");
  // The clock is 1 and the item is due at 4.
  EXPECT_TRUE(dueIcmReviews(s).empty());

  // A small loss in the wrong direction is not a mistake: it moves the box.
  const long intervals[] = {8, 20, 50};
  // 0.04 is under the 0.05 limit, so the answer promotes the item although its direction is
  // "large".
  appendIcmDecision(log, s, rec("large", 0.04));
  EXPECT_EQ(s.items[key].box, 1);
  EXPECT_EQ(s.items[key].due, s.clock + intervals[0]);
  appendIcmDecision(log, s, rec("ok", 0));
  appendIcmDecision(log, s, rec("ok", 0));
  // Two more accepted answers lead from box 1 through 2 to 3. The clock is then 4, so the item is
  // due at 54.
  EXPECT_EQ(s.items[key].box, 3);
  EXPECT_EQ(s.items[key].due, s.clock + intervals[2]);

  // A mistake at box 3 starts it again.
  appendIcmDecision(log, s, rec("serre", 0.3));
  EXPECT_EQ(s.items[key].box, 0);
  EXPECT_EQ(s.items[key].due, s.clock + 3);
  // Four accepted answers climb from box 0 to box 4, the last one; the item is still there until
  // the next.
  for (int i = 0; i < 4; ++i) appendIcmDecision(log, s, rec("ok", 0));
  EXPECT_EQ(s.items[key].box, 4);
  appendIcmDecision(log, s, rec("ok", 0));
  EXPECT_EQ(s.items.count(key), 0u);
  // One mistake, three accepted answers, one mistake and five accepted answers make ten appends.
  EXPECT_EQ(s.clock, 10);
  EXPECT_EQ(log.size(), 10u);
}

TEST(IcmReviewSchedule, LiveVerdictsMoveTheClockOnlyAndOtherKeysComeDue) {
  std::vector<IcmLogRecord> log;
  IcmSchedule s;
  // Logged at clock 1, so due at 4; the next mistake is logged at clock 2 and is due at 5.
  appendIcmDecision(log, s, rec("large", 1.2, "6_20_eq", "3", 12));
  appendIcmDecision(log, s, rec("serre", 0.5, "4_10_eq", "0", 40));
  appendIcmDecision(log, s, rec("large", 2.0, "", "", 7));  // live push/fold: no item
  EXPECT_EQ(s.items.size(), 2u);
  EXPECT_TRUE(dueIcmReviews(s).empty());
  // Brings the clock to 4, which makes the first item due. This hand was not under review and a
  // correct answer adds no item.
  appendIcmDecision(log, s, rec("ok", 0, "5_15_eq", "1", 3));
  auto due = dueIcmReviews(s);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].cfgId, "6_20_eq");
  appendIcmDecision(log, s, rec("ok", 0, "5_15_eq", "1", 3));
  due = dueIcmReviews(s);
  // At clock 5 both are due, and the one due at 4 stays ahead.
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[1].cfgId, "4_10_eq");

  // The schedule survives its own text.
  const IcmSchedule back = parseIcmSchedule(icmScheduleJson(s).dump());
  EXPECT_EQ(back.clock, 5);
  EXPECT_EQ(back.items.size(), 2u);
}

TEST(IcmLog, KeepsTheLastThreeThousandAndReadsBadTextAsEmpty) {
  std::vector<IcmLogRecord> log;
  IcmSchedule s;
  // One record more than the cap, so the record with t = 0 is the one dropped. The empty ids keep
  // the schedule without items.
  for (int i = 0; i < 3001; ++i) {
    IcmLogRecord r = rec("ok", 0, "", "");
    r.t = i;
    appendIcmDecision(log, s, r);
  }
  ASSERT_EQ(log.size(), 3000u);
  EXPECT_EQ(log.front().t, 1);
  // Covers empty, cut-off and unclosed text as well as valid JSON of the wrong shape. The object
  // does parse as a schedule, but it has no clock and so reads as 0.
  for (const char* bad : {"", "{", "{\"a\":1}", "42", "[[[[]]]"}) {
    EXPECT_TRUE(parseIcmLog(bad).empty()) << bad;
    EXPECT_EQ(parseIcmSchedule(bad).clock, 0) << bad;
  }
  // Records that are not records are dropped, the others kept.
  const auto mixed = parseIcmLog(R"([1, {"family":"push","dir":"ok","cls":3,"src":"partie"}, {"dir":"ok"}])");
  // The number is not an object and the last entry has no family.
  ASSERT_EQ(mixed.size(), 1u);
  EXPECT_EQ(mixed[0].family, "push");
}

TEST(IcmLeakSummary, LinesByFamilyAndDirectionLargestLossFirst) {
  // Three of the five count as mistakes, 0.6 + 1.5 + 3.0 = 5.1; the 0.04 stays below the limit.
  std::vector<IcmLogRecord> log = {rec("large", 0.6), rec("large", 1.5), rec("ok", 0), rec("serre", 0.04),
                                   rec("serre", 3.0)};
  log[1].trap = true;
  log[1].hand = "KJo";
  log[4].family = "open";
  log[4].src = "partie";
  const IcmLeakSummary all = icmLeakSummary(log, "");
  EXPECT_EQ(all.total, 5);
  EXPECT_EQ(all.errors, 3);
  EXPECT_NEAR(all.lossBB, 5.1, 1e-9);
  EXPECT_EQ(all.traps, 1);
  ASSERT_EQ(all.lines.size(), 2u);
  // The single "open" mistake costs 3.0, more than the 2.1 of the two "call" mistakes, so it leads
  // despite fewer errors.
  EXPECT_EQ(all.lines[0].family, "open");
  EXPECT_EQ(all.lines[1].dir, "large");
  EXPECT_EQ(all.lines[1].errors, 2);
  // All four "call" records count, including the correct one and the one with the small loss.
  EXPECT_EQ(all.lines[1].n, 4);
  EXPECT_EQ(all.lines[1].example.hand, "KJo");
  const IcmLeakSummary training = icmLeakSummary(log, "entrainement");
  // The "open" record comes from "partie" and is filtered out, which also removes its line.
  EXPECT_EQ(training.total, 4);
  EXPECT_EQ(training.lines.size(), 1u);
}

TEST(IcmDirection, FromWhatWasPlayed) {
  // The arguments are whether the player folded, whether ICM folds best, and whether the answer
  // was accepted; acceptance overrides the other two.
  EXPECT_EQ(icmDirection(false, true, true), "ok");
  EXPECT_EQ(icmDirection(false, true, false), "large");
  EXPECT_EQ(icmDirection(true, false, false), "serre");
  EXPECT_EQ(icmDirection(false, false, false), "action");
}

TEST(IcmCalculator, ReadsStacksAndPayouts) {
  struct Case {
    const char* stacks;
    const char* payouts;
    std::vector<double> wantStacks, wantPayouts;
    bool message;
  };
  // The third case drops 0, a negative and a word from the stacks but keeps 0 as a payout. The
  // last one reads "50,30" as the single payout 50.3.
  const Case cases[] = {
      {"10,5 8", "50,5 30", {10, 5, 8}, {50.5, 30}, false},
      {"12 8 15 10 20 6", "50 30 20", {12, 8, 15, 10, 20, 6}, {50, 30, 20}, false},
      {" 7;;9\t0 -3 abc 4.5 ", "40; 0 ;x 20", {7, 9, 4.5}, {40, 0, 20}, false},
      {"10", "50", {10}, {50}, true},
      {"1 2 3 4 5 6 7 8 9 10", "50", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {50}, true},
      {"10 10", "0 0", {10, 10}, {0, 0}, true},
      {"10 10", "50,30", {10, 10}, {50.30}, false},
  };
  for (const Case& c : cases) {
    const CalcInput in = readCalcInput(c.stacks, c.payouts);
    // The parsed lists are compared even for refused input, since a message does not clear them.
    EXPECT_EQ(in.stacks, c.wantStacks) << c.stacks;
    EXPECT_EQ(in.payouts, c.wantPayouts) << c.payouts;
    EXPECT_EQ(in.message.has_value(), c.message) << c.stacks << " / " << c.payouts;
  }
}

TEST(IcmCalculator, NamesCountBackFromTheButton) {
  using V = std::vector<std::string>;
  // Heads-up has no separate "BTN": the last two seats take the blind names first.
  EXPECT_EQ(calcPositionNames(2), (V{"SB", "BB"}));
  EXPECT_EQ(calcPositionNames(3), (V{"BTN", "SB", "BB"}));
  // Six seats follow the first of seven, which gives index 4 in the name table.
  EXPECT_EQ(calcPositionNames(7)[0], "MP");
  EXPECT_EQ(calcPositionNames(8)[0], "UTG+1");
  EXPECT_EQ(calcPositionNames(9), (V{"UTG", "UTG+1", "MP", "LJ", "HJ", "CO", "BTN", "SB", "BB"}));
}

}  // namespace
}  // namespace vaskel
