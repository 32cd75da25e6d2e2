/*
 * Checks the trainer at two levels: the pure rules (grading, deadlines, grid, review, run counter)
 * against hand-worked tables, and the dealing, live play and commands against a stored six-seat
 * solution. The fixture resets the shared solution library around each of its tests, so none
 * depends on what another loaded. Random parts use fixed seeds, and the live-hand test relies on
 * replaying them to walk a hand to its end.
 */
#include "training/simulator.h"

#include <gtest/gtest.h>

#include "api/command_testing.h"
#include "core/eval.h"
#include "strategy/preflop/six_library.h"

namespace vaskel {
namespace {

using api::Json;
using api::testing::call;
using api::testing::ok;

// One hand: per action its frequency and EV for the hero's class.
struct GradeCase {
  // An id that toleranceById must know, since the loop dereferences its result without a check.
  const char* tol;
  // Parallel lists: entry i of both describes the same action, and chosen indexes them.
  std::vector<double> freq, ev;
  int chosen, roll;
  bool timeout;
  bool correct;
  const char* severity;
  double loss;  // the recorded loss
};

TEST(SimulatorGrade, ToleranceRollAndTimeoutTable) {
  const std::vector<GradeCase> cases{
      // 9 % of the time, 0.06 BB lost: wrong when normal, right when lenient.
      {"normale", {0.91, 0.09}, {1.0, 0.94}, 1, 0, false, false, "imprecision", 0.06},
      {"souple", {0.91, 0.09}, {1.0, 0.94}, 1, 0, false, true, "correct", 0},
      {"stricte", {0.85, 0.15}, {1.0, 0.99}, 1, 0, false, true, "correct", 0},    // loss under 0.02
      {"stricte", {0.85, 0.15}, {1.0, 0.97}, 1, 0, false, false, "imprecision", 0.03},
      {"normale", {0.6, 0.4}, {0.5, 0.7}, 0, 0, false, true, "parfait", 0},        // played 60 %
      {"normale", {1.0, 0.0}, {0.0, -0.6}, 1, 0, false, false, "erreur", 0.6},
      {"normale", {1.0, 0.0}, {0.0, -2.0}, 1, 0, false, false, "grosse erreur", 2.0},
      {"normale", {0.0, 1.0}, {-0.005, 0.0}, 0, 0, false, true, "correct", 0},    // tiny loss is right
      {"normale", {0.0, 1.0}, {-0.045, 0.0}, 0, 0, false, true, "correct", 0},
      // The roll on a mixed hand (bands 0..40 fold, 40..100 call).
      {"normale", {0.4, 0.6}, {0.0, 0.0}, 0, 30, false, true, "parfait", 0},
      {"normale", {0.4, 0.6}, {0.0, 0.0}, 1, 30, false, false, "imprecision", 0.01},
      {"normale", {0.4, 0.6}, {0.0, 0.0}, 1, 41, false, true, "parfait", 0},
      // Not a mixed hand (the 3 % gets no band): graded as without the roll.
      {"normale", {0.97, 0.03}, {0.0, -0.02}, 1, 99, false, true, "correct", 0},
      // Out of time: never right, at best an inaccuracy, at least 0.1 BB.
      {"normale", {0.0, 1.0}, {-1.0, 0.0}, 1, 0, true, false, "imprecision", 0.1},
      {"normale", {1.0, 0.0}, {0.0, -0.4}, 1, 0, true, false, "erreur", 0.4},
  };
  for (const GradeCase& c : cases) {
    SimGrade g = gradeDecision(c.freq, c.ev, c.chosen, *toleranceById(c.tol), c.roll, c.timeout);
    // Names the failing row, since the checks below share the same source lines for the whole
    // table.
    SCOPED_TRACE(testing::Message() << c.tol << " chosen " << c.chosen << " roll " << c.roll);
    EXPECT_EQ(g.correct, c.correct);
    EXPECT_EQ(g.severity, c.severity);
    // Compares the recorded loss and not the raw EV loss, so right answers expect 0 and misses
    // include the minimum charge.
    EXPECT_NEAR(recordedLoss(g), c.loss, 1e-9);
  }
  EXPECT_EQ(toleranceById("laxiste"), nullptr);
}

TEST(SimulatorGrade, TimeoutPlaysCheckElseFoldAndTheExamHasTwelveSeconds) {
  // The check wins although the fold comes first in the list; the last case has neither and falls
  // back on index 0.
  EXPECT_EQ(timeoutAction({Action::Fold, Action::Check, Action::Raise}), 1);
  EXPECT_EQ(timeoutAction({Action::Call, Action::Fold, Action::Allin}), 1);
  EXPECT_EQ(timeoutAction({Action::Call, Action::Allin}), 0);
  struct {
    int timer;
    const char* mode;
    int seconds;
  } cases[]{{0, "spots", 0}, {0, "examen", 12}, {7, "examen", 7}, {20, "table", 20}, {0, "zero", 0}};
  // The row with timer 7 in "examen" shows that a set timer overrides the exam's twelve seconds.
  for (const auto& c : cases) EXPECT_EQ(deadlineSeconds(c.timer, c.mode), c.seconds) << c.mode << " " << c.timer;
}

// The progressive rows sit on both sides of each threshold (2 and 3, 5 and 6). The last two rows
// show that the exam hides the grid even after the answer, in spite of the visible setting.
TEST(SimulatorGrid, ModesAndTheProgressiveSteps) {
  struct {
    const char* grid;
    int streak;
    const char* mode;
    bool answered;
    const char* shown;
  } cases[]{
      {"visible", 9, "spots", false, "full"},      {"partielle", 0, "spots", false, "partial"},
      {"cachee", 0, "table", false, "hidden"},     {"cachee", 0, "table", true, "full"},
      {"progressive", 0, "spots", false, "full"},  {"progressive", 2, "spots", false, "full"},
      {"progressive", 3, "spots", false, "partial"}, {"progressive", 5, "spots", false, "partial"},
      {"progressive", 6, "spots", false, "hidden"}, {"visible", 0, "examen", false, "hidden"},
      {"visible", 0, "examen", true, "hidden"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gridShown(c.grid, c.streak, c.mode, c.answered), c.shown) << c.grid << " " << c.streak << " " << c.mode;
  // The family of a pair is every pair; of AKs the suited aces.
  const int aa = classByName("AA"), kk = classByName("22"), aks = classByName("AKs"), a2s = classByName("A2s");
  // The variable kk holds the class 22: the highest and lowest pairs still belong to one family.
  EXPECT_TRUE(inHeroFamily(aa, kk));
  EXPECT_FALSE(inHeroFamily(aa, aks));
  EXPECT_TRUE(inHeroFamily(aks, a2s));
  // The same two ranks fail on suitedness alone; the next check fails on the high card alone.
  EXPECT_FALSE(inHeroFamily(aks, classByName("AKo")));
  EXPECT_FALSE(inHeroFamily(aks, classByName("KQs")));
}

TEST(SimulatorReview, MissesComeBackUntilFiveRightAnswers) {
  ReviewSchedule s;
  // Positional initialisation, so the values follow the field order of ReviewItem: box and due are
  // the two zeros before the label.
  ReviewItem spot{6, 20, 1, "0r.", classByName("A5s"), 0, 0, "UTG", ""};
  reviewAfter(s, "h", spot, true);  // right without an item: nothing
  EXPECT_TRUE(s.items.empty());
  reviewAfter(s, "h", spot, false);
  ASSERT_EQ(s.items.count("h"), 1u);
  // The clock has already advanced when the due value is set, so the gap is counted from the
  // updated clock.
  EXPECT_EQ(s.items["h"].due, s.clock + 3);
  // The first gap, 3, was checked after the miss; these are the gaps of boxes 1 to 4.
  const int gaps[]{8, 20, 50, 120};
  for (int g : gaps) {
    reviewAfter(s, "h", spot, true);
    ASSERT_EQ(s.items.count("h"), 1u);
    EXPECT_EQ(s.items["h"].due, s.clock + g);
  }
  // The fifth right answer goes past the last box and removes the item.
  reviewAfter(s, "h", spot, true);
  EXPECT_TRUE(s.items.empty());
  // One right answer without an item, one miss and five right answers: the clock counts all 7.
  EXPECT_EQ(s.clock, 7);
  reviewAfter(s, "h", spot, false);
  reviewAfter(s, "h", spot, true);
  reviewAfter(s, "h", spot, false);  // a miss puts it back in the first box
  EXPECT_EQ(s.items["h"].box, 0);
}

TEST(SimulatorZero, FiftyInARowEarnsTheBadgeAndRestarts) {
  // Starts two short of the target, so the second right answer completes the run. best must keep
  // 50 although count returns to 0.
  ZeroRun z{48, 48};
  EXPECT_FALSE(zeroAfter(z, true));
  EXPECT_TRUE(zeroAfter(z, true));
  EXPECT_EQ(z.count, 0);
  EXPECT_EQ(z.best, 50);
  EXPECT_FALSE(zeroAfter(z, true));
  EXPECT_FALSE(zeroAfter(z, false));
  EXPECT_EQ(z.count, 0);
  EXPECT_EQ(z.best, 50);
}

// The shipped 6_20_1 solution, read in direct file mode.
class SimulatorSolution : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the index is set so that nothing loaded by another test remains. The
    // index has to be in place before the solution is requested by name.
    resetSixLibrary();
    setSolutionIndex({"6_20_1", "6_11_1", "m-6_11_1"});
    sol = solutionNow("6_20_1");
    ASSERT_TRUE(sol);
  }
  // Clears the library again so that the index set here does not leak into later tests.
  void TearDown() override { resetSixLibrary(); }
  SolutionPtr sol;
};

TEST_F(SimulatorSolution, TargetedSpotsDealHandsTheLineAllows) {
  Rng rng(7);
  SpotCriteria c;
  c.positions = {"BB"};
  c.kinds = {"vsOpen"};
  // Repeats the draw because one deal could satisfy the card and range checks by luck; the
  // generator carries on, so the iterations use different draws.
  for (int i = 0; i < 40; ++i) {
    auto q = targetedQuestion({sol}, c, rng);
    ASSERT_TRUE(q.ok());
    const DecisionNode& d = sol->tree.nodes[q.value().node];
    SpotDescription spot = describeNode(*sol, d);
    EXPECT_EQ(spot.heroPos, "BB");
    EXPECT_EQ(spotKind(spot), "vsOpen");
    // Every card once; every seat holds a class its line allows.
    CardMask used = 0;
    for (int s = 0; s < sol->n; ++s) {
      const auto& h = q.value().hands[s];
      EXPECT_EQ(used & (cardBit(h[0]) | cardBit(h[1])), 0u);
      used |= cardBit(h[0]) | cardBit(h[1]);
      // A positive reach at the seat's class means the dealt hand could have played the line up to
      // this node.
      EXPECT_GT(reachRange(*sol, d, s)[classOf(h[0], h[1])], 0.0f) << "seat " << s;
    }
    // The class stored in the question must be that of the two cards the hero was given.
    EXPECT_EQ(classOf(q.value().hands[q.value().hero][0], q.value().hands[q.value().hero][1]), q.value().cls);
  }
  // A pair of filters that no spot satisfies, to reach the error path and not an empty question.
  c.kinds = {"limp"};
  c.positions = {"UTG"};
  auto none = targetedQuestion({sol}, c, rng);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().text.en, "No spot matches these settings.");
}

TEST_F(SimulatorSolution, LiveHandsReplayFromTheSeedAndEnd) {
  int ended = 0, asked = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    // The remainder moves the hero around the table: over 60 seeds each of the six seats is played
    // ten times.
    const int hero = static_cast<int>(seed % 6);
    auto first = playLive(sol, hero, seed, {});
    ASSERT_TRUE(first.ok());
    auto again = playLive(sol, hero, seed, {});
    EXPECT_EQ(first.value().steps.size(), again.value().steps.size());
    // Equal arguments must give equal cards as well as the same number of steps.
    EXPECT_EQ(first.value().hands, again.value().hands);
    std::vector<int> acts;
    SimHand h = first.value();
    while (!h.over) {
      ++asked;
      ASSERT_GE(h.node, 0);
      EXPECT_EQ(sol->tree.nodes[h.node].p, hero);
      // Any legal index would move the hand on; the timeout rule gives one without a random draw
      // and makes the hero fold often.
      acts.push_back(timeoutAction(sol->tree.nodes[h.node].actions));
      // Passes the full action list from the start of the hand, since playLive replays and does
      // not resume.
      auto next = playLive(sol, hero, seed, acts);
      ASSERT_TRUE(next.ok());
      h = next.value();
    }
    ++ended;
    EXPECT_FALSE(h.end.empty());
    // The French prefix must open the closing text, whatever ending follows it.
    if (h.heroFolded) {
      EXPECT_EQ(h.end.rfind("Tu t’es couché. ", 0), 0u) << h.end;
    }
    // Board cards are dealt only at an all-in showdown, so their presence implies the full five
    // and the matching text.
    if (!h.board.empty()) {
      EXPECT_EQ(h.board.size(), 5u);
      EXPECT_NE(h.end.find("Tapis et abattage"), std::string::npos);
    }
  }
  EXPECT_EQ(ended, 60);
  // Keeps the loop honest: without enough hero decisions the checks inside it would hardly run.
  EXPECT_GT(asked, 30);
}

TEST_F(SimulatorSolution, CommandsGradeFromTheStoredSolution) {
  // The two-sizes name is in the index but its file is not there: it says so.
  ::testing::internal::CaptureStderr();
  Json sols = ok("sim.solutions", {{"formats", {6}}, {"antes", {1}}, {"multi", true}});
  ::testing::internal::GetCapturedStderr();
  // The names cover what the filters select, while loaded and missing split them by whether the
  // solution could be read.
  EXPECT_EQ(sols["names"], Json({"6_20_1", "m-6_11_1"}));
  EXPECT_EQ(sols["loaded"], Json({"6_20_1"}));
  EXPECT_EQ(sols["missing"], Json({"m-6_11_1"}));
  Json q = ok("sim.question", {{"names", {"6_20_1"}}, {"positions", {"BB"}}, {"kinds", {"vsOpen"}}, {"seed", 3}});
  // Seat 5 is the last of six, which is the big blind.
  ASSERT_EQ(q["hero"], 5);
  int best = 0;
  // Finds the highest EV with the first kept on ties, as the grader does, so the choice sent must
  // be graded perfect.
  for (size_t a = 0; a < q["actions"].size(); ++a)
    if (q["actions"][a]["ev"].get<double>() > q["actions"][best]["ev"].get<double>()) best = static_cast<int>(a);
  Json g = ok("sim.grade", {{"name", "6_20_1"}, {"key", q["key"]}, {"cls", q["clsName"]}, {"chosen", best}, {"tol", "normale"}});
  EXPECT_EQ(g["severity"], "parfait");
  EXPECT_EQ(g["loss"], 0);
  Json late = ok("sim.grade", {{"name", "6_20_1"}, {"key", q["key"]}, {"cls", q["clsName"]}, {"timeout", true}});
  EXPECT_EQ(late["chosen"], 0);  // facing an open: the fold
  // At least 0.1 because a timeout is never right and its recorded loss has that floor.
  EXPECT_GE(late["loss"].get<double>(), 0.1);
  // An unknown tolerance must make the command fail and not fall back on a default.
  EXPECT_FALSE(call("sim.grade", {{"name", "6_20_1"}, {"key", q["key"]}, {"cls", "AA"}, {"chosen", 0}, {"tol", "x"}})["ok"]);
  // A review whose node no longer exists gives no question.
  EXPECT_TRUE(ok("sim.question", {{"review", {{"n", 6}, {"S", 20}, {"A", 1}, {"key", "9x."}, {"cls", 3}}}}).is_null());
  // A review serves its own hand class at its node.
  Json again = ok("sim.question", {{"review", {{"n", 6}, {"S", 20}, {"A", 1}, {"key", q["key"]}, {"cls", "KTo"}}}, {"seed", 9}});
  // The forced class must come back as asked, even if its reach at the node is tiny, because a
  // review gives it a minimum weight.
  EXPECT_EQ(again["clsName"], "KTo");
  EXPECT_EQ(again["key"], q["key"]);
}

TEST(SimulatorCommands, UnreadableScheduleItemsAreDroppedAlone) {
  // Three items, of which one is a plain string and one has an impossible class: each must be
  // dropped without losing the valid one.
  Json srs = {{"clock", 4},
              {"items", {{"good", {{"n", 6}, {"S", 20}, {"A", 1}, {"key", "0r."}, {"cls", 3}, {"box", 1}, {"due", 2}}},
                         {"bad", "???"},
                         {"worse", {{"n", 6}, {"cls", 400}}}}}};
  Json r = ok("sim.due", {{"srs", srs}});
  EXPECT_EQ(r["srs"]["items"].size(), 1u);
  // The surviving item is due at 2 and the clock stands at 4, so it is overdue and listed.
  EXPECT_EQ(r["due"], Json({"good"}));
  Json after = ok("sim.after", {{"srs", "not a schedule"}, {"handKey", "k"}, {"correct", false}, {"item", {{"n", 6}, {"cls", 1}}}});
  EXPECT_EQ(after["srs"]["clock"], 1);
  // An unreadable schedule is replaced by an empty one: the miss moves the clock from 0 to 1 and
  // the first gap of 3 makes the item due at 4.
  EXPECT_EQ(after["srs"]["items"]["k"]["due"], 4);
}

TEST(SimulatorCommands, ReportTablesAndWorstMistakes) {
  Json recs = Json::array();
  // The key is built from the position, so records with the same position share a spot.
  auto rec = [](const char* pos, const char* kind, double S, const char* cls, bool ok, double loss) {
    return Json{{"n", 6}, {"S", S}, {"A", 1}, {"key", std::string(pos) + "k"}, {"pos", pos}, {"kind", kind}, {"label", pos},
                {"cls", cls}, {"ok", ok}, {"loss", loss}};
  };
  recs.push_back(rec("BB", "vsOpen", 20, "A5s", false, 0.4));
  recs.push_back(rec("BB", "vsOpen", 20, "A5s", false, 0.3));  // same hand: listed once
  recs.push_back(rec("UTG", "open", 10, "KTo", false, 0.9));
  recs.push_back(rec("UTG", "open", 10, "AA", true, 0));
  Json r = ok("sim.report", {{"records", recs}});
  EXPECT_EQ(r["n"], 4);
  EXPECT_EQ(r["ok"], 1);
  // 0.4 + 0.3 + 0.9 + 0: the right answer counts among the records but adds no loss.
  EXPECT_NEAR(r["loss"].get<double>(), 1.6, 1e-9);
  EXPECT_EQ(r["byPosition"][0]["key"], "UTG");
  EXPECT_EQ(r["byKind"][0]["key"], "open");  // by loss: 0.9 against 0.7
  EXPECT_EQ(r["byDepth"][0]["key"], 10);
  // Three misses but two entries, since both A5s records are the same hand at the same spot.
  ASSERT_EQ(r["worst"].size(), 2u);
  EXPECT_EQ(r["worst"][0]["cls"], "KTo");
  // UTG leads with a loss of 0.9 against 0.7, and its count of 2 includes the right answer with
  // AA.
  EXPECT_EQ(r["spots"][0]["n"], 2);
  EXPECT_EQ(r["spots"][0]["spot"]["label"], "UTG");
}

}  // namespace
}  // namespace vaskel
