#include "coach/icm_library_verdict.h"

#include <gtest/gtest.h>

#include "icm/icm.h"

namespace vaskel::testing {
// A final table as the matcher reads it, dealt by the hand engine (in the
// preflop coach's test): stacks in BB, 100 chips a BB, big blind ante 1 BB,
// chair 0 on the button; `script` is played first ("r2.5" raise to 2.5 BB,
// "f" fold, "c" call), then `hole` goes to the chair to act (`hero`).
LiveHand icmFinalTable(const std::vector<double>& stacksBB, const std::string& script, const char* hole, int* hero);
}  // namespace vaskel::testing

namespace vaskel {
namespace {

using testing::icmFinalTable;

// The library's own payout shape, in money.
std::vector<double> referenceMoney(int n) {
  std::vector<double> out;
  for (double p : firstReferencePayouts(n)) out.push_back(p * 1000);
  return out;
}

TEST(IcmLibraryCoach, MatchesOrSaysWhyNot) {
  struct Case {
    const char* what;
    std::vector<double> stacks;
    std::string script;
    std::vector<double> payouts;  // empty: the reference shape
    std::string reason;           // empty: the library judges
  };
  const std::vector<Case> cases = {
      {"three equal stacks", {10, 10, 10}, "", {}, ""},
      {"10% off on one seat is accepted", {11, 10, 10}, "", {}, ""},
      {"11% off is refused", {11.1, 10, 10}, "", {},
       "no ICM solution computed for these stacks (the closest, 3 players, equal stacks: BTN 10 · SB 10 · BB 10 BB, "
       "is off by 11% on one stack; tolerance 10%)"},
      {"heads-up", {30, 30}, "", {600, 400}, "heads-up: ICM is linear, the chip-EV solution applies"},
      {"seven players", {20, 20, 20, 20, 20, 20, 20}, "", {30, 20, 15, 12, 10, 8, 5}, "more than 6 players at the table"},
      {"a bubble", {10, 10, 10, 10}, "", {50, 30, 20, 0},
       "not all remaining players are paid (bubble): outside the computed ICM grid"},
      {"an open to 2.5 BB where the tree opens to 2", {20, 20, 20, 20}, "r2.5", {},
       "actual raise to 2.5 BB, ICM solution computed for 2 BB"},
      {"winner takes most", {10, 10, 10}, "", {70, 20, 10},
       "this tournament's payouts differ from the ICM solution's (max gap 18 points of the remaining prize pool share)"},
      {"a fold before the hero is followed", {10, 10, 10, 10}, "f", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int hero = -1;
    const LiveHand h = icmFinalTable(c.stacks, c.script, "As 5d", &hero);
    const std::vector<double> pay = c.payouts.empty() ? referenceMoney(static_cast<int>(c.stacks.size())) : c.payouts;
    IcmLibraryMatchResult m = icmLibraryMatch(h, hero, pay);
    if (c.reason.empty()) {
      ASSERT_TRUE(m.match) << m.reason.en;
      continue;
    }
    EXPECT_FALSE(m.match);
    EXPECT_EQ(m.reason.en, c.reason);
  }
}

// The library's own figures pick the hands: a call of a shove that chips
// like and ICM does not, and a mixed opening action whose loss is capped.
TEST(IcmLibraryCoach, TrapAndCap) {
  CoachSettings coach;
  int hero = -1;
  const LiveHand facing = icmFinalTable({10, 10, 10}, "r10 f", "As 5d", &hero);
  IcmLibraryMatchResult m = icmLibraryMatch(facing, hero, referenceMoney(3));
  ASSERT_TRUE(m.match) << m.reason.en;
  const DecisionNode& node = m.match->icm->tree.nodes[m.match->node];
  ASSERT_EQ(node.actions.size(), 2u);
  ASSERT_EQ(node.actions[1], Action::Call);
  int trapCls = -1;
  for (int c = 0; c < kClassCount && trapCls < 0; ++c) {
    auto vs = icmVsChip(*m.match->icm, *m.match->chip, m.match->node, c);
    ASSERT_TRUE(vs);
    const double lossBB = (vs->icmEv[0] - vs->icmEv[1]) / chipValue(m.match->closest.cfg.stacks);
    if (vs->bestChip == 1 && vs->bestIcm == 0 && vs->icm[1] < 0.2 && lossBB >= 0.1) trapCls = c;
  }
  ASSERT_GE(trapCls, 0);
  IcmVerdictResult trap = icmLibraryVerdict(*m.match, trapCls, "passive", {"Call 9 BB", "Call 9 BB"}, 100, coach);
  ASSERT_TRUE(trap.verdict);
  EXPECT_EQ(trap.verdict->reason.en.rfind("ICM trap: call 9 BB is the best action in chips, but at this final table "
                                          "ICM prefers fold. Gap: ",
                                          0),
            0u)
      << trap.verdict->reason.en;
  EXPECT_TRUE(trap.verdict->icmMeta->trap);
  EXPECT_EQ(trap.verdict->icmMeta->dir, "large");
  EXPECT_EQ(trap.verdict->icmMeta->family, "call");
  EXPECT_FALSE(trap.verdict->close);

  const LiveHand open = icmFinalTable({10, 10, 10, 10}, "", "As 5d", &hero);
  m = icmLibraryMatch(open, hero, referenceMoney(4));
  ASSERT_TRUE(m.match) << m.reason.en;
  const DecisionNode& root = m.match->icm->tree.nodes[m.match->node];
  int mixedCls = -1, mixedAction = -1;
  for (int c = 0; c < kClassCount && mixedCls < 0; ++c) {
    auto vs = icmVsChip(*m.match->icm, *m.match->chip, m.match->node, c);
    ASSERT_TRUE(vs);
    for (int a = 0; a < static_cast<int>(root.actions.size()) && mixedCls < 0; ++a)
      if (a != vs->bestIcm && vs->icm[a] >= 0.2 && vs->icmEv[vs->bestIcm] > vs->icmEv[a]) {
        mixedCls = c;
        mixedAction = a;
      }
  }
  ASSERT_GE(mixedCls, 0);
  const char* family = root.actions[mixedAction] == Action::Fold    ? "fold"
                       : root.actions[mixedAction] == Action::Allin ? "allin"
                       : root.actions[mixedAction] == Action::Raise ? "raise"
                                                                    : "passive";
  IcmVerdictResult mixed = icmLibraryVerdict(*m.match, mixedCls, family, {"x", "x"}, 100, coach);
  ASSERT_TRUE(mixed.verdict);
  EXPECT_LE(mixed.verdict->evLossBB, 0.04);
  EXPECT_TRUE(mixed.verdict->close);
  EXPECT_EQ(mixed.verdict->severity, "ok");
  EXPECT_EQ(mixed.verdict->reason.en, "Good decision under ICM.");
  EXPECT_EQ(mixed.verdict->icmMeta->dir, "ok");
}

// Facing a shove in the big blind: the call ends in a two-player showdown,
// and ICM asks for more equity than chips do.
TEST(IcmLibraryCoach, RequiredEquityToCallAShove) {
  int hero = -1;
  const LiveHand h = icmFinalTable({10, 10, 10}, "r10 f", "Kh Td", &hero);
  IcmLibraryMatchResult m = icmLibraryMatch(h, hero, referenceMoney(3));
  ASSERT_TRUE(m.match) << m.reason.en;
  const int kto = classByName("KTo");
  RequiredEquity need = requiredCallEquity(*m.match->icm, *m.match->chip, m.match->node, kto);
  ASSERT_TRUE(need.chip && need.icm);
  EXPECT_GT(*need.chip, 0.25);
  EXPECT_LT(*need.chip, 0.5);
  EXPECT_GT(*need.icm, *need.chip);
  EXPECT_EQ(icmNodeFamily(m.match->icm->tree, m.match->icm->tree.nodes[m.match->node]), "call");
}

}  // namespace
}  // namespace vaskel
