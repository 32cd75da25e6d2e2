/*
 * Checks goal judging on hand-built tournament states, without playing a hand. Small builders make
 * verdicts and wrap them in a state with a goal, a phase and an optional finish; judgeGoal then
 * has to return the expected counts and outcome. The tables pair cases that differ in one respect,
 * such as the prize, the place or one more decision, so a failure points at a single rule.
 */
#include "tournament/goal.h"

#include <gtest/gtest.h>

namespace vaskel {
namespace {

VerdictRecord verdict(const char* kind, double loss, bool close = false, bool icm = false, bool evaluated = true) {
  VerdictRecord v;
  v.kind = kind;
  v.evLossBB = loss;
  v.close = close;
  v.evaluated = evaluated;
  // Only the presence of the icmMeta key matters to the judge, not what it contains.
  if (icm) v.extraJson = R"({"icmMeta":{"n":6}})";
  return v;
}

// `good` correct and `bad` wrong decisions of one kind.
std::vector<VerdictRecord> decisions(const char* kind, int good, int bad, bool icm = false) {
  std::vector<VerdictRecord> out;
  // Correct decisions alternate between the two ways of being correct: even ones lose 0.7 BB but
  // are close, odd ones lose nothing and are not close. Dropping either rule would lower the ok
  // count.
  for (int i = 0; i < good; ++i) out.push_back(verdict(kind, i % 2 ? 0.0 : 0.7, i % 2 == 0, icm));
  for (int i = 0; i < bad; ++i) out.push_back(verdict(kind, 1.2, false, icm));
  return out;
}

// A place or prize of 0 leaves the optional field unset, as for a player still in or finishing
// unpaid. The field of 500 is what the climb test falls back on.
TournamentState state(const char* goal, std::vector<VerdictRecord> vs, Phase phase, int place = 0, double prize = 0) {
  TournamentState s;
  s.cfg = defaultConfig();
  s.cfg.fieldSize = 500;
  s.cfg.objective = goal;
  s.verdicts = std::move(vs);
  s.phase = phase;
  if (place > 0) s.finishPlace = place;
  if (prize > 0) s.prize = prize;
  return s;
}

TEST(Goal, JudgesCountedDecisionsAndTheFinish) {
  auto plus = [](std::vector<VerdictRecord> a, const std::vector<VerdictRecord>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    TournamentState s;
    int n, ok;
    std::optional<bool> done;
  };
  // In the first case 8 + 1 + 3 decisions count and 11 are correct, about 92%; the nine wrong
  // opens would sink it if kinds were ignored. In the ICM case 8 of 9 pass, whereas counting the
  // five plain push/folds would give 8 of 14.
  const Case cases[] = {
      // Only the goal's kinds count; close verdicts are correct; unevaluated ones never count.
      {"bbdef met", state("bbdef", plus(plus(decisions("bbDefend", 8, 1), decisions("huBb", 3, 0)),
                                        plus(decisions("open", 0, 9), {verdict("bbDefend", 3, false, false, false)})),
                          Phase::Busted, 200),
       12, 11, true},
      {"bbdef short of decisions", state("bbdef", decisions("bbDefend", 11, 0), Phase::Busted, 200), 11, 11, false},
      {"open below 85%", state("open", decisions("sbOpen", 17, 3), Phase::Busted, 40), 20, 17, true},
      {"open at 80%", state("open", decisions("open", 16, 4), Phase::Busted, 40), 20, 16, false},
      // Undecided while the tournament is played, even with the decisions met.
      {"playing", state("pushfold", decisions("pushfold", 20, 0), Phase::Playing), 20, 20, std::nullopt},
      {"icm counts ICM verdicts only",
       state("icm", plus(decisions("callShove", 8, 1, true), decisions("pushfold", 0, 5)), Phase::Busted, 4), 9, 8, true},
      {"bubble in the money", state("bubble", decisions("open", 5, 1), Phase::Busted, 60, 25), 6, 5, true},
      {"bubble out of the money", state("bubble", decisions("open", 5, 1), Phase::Busted, 90), 6, 5, false},
      {"top3 third", state("top3", decisions("open", 5, 0), Phase::Busted, 3, 100), 5, 5, true},
      {"top3 fourth", state("top3", decisions("open", 5, 0), Phase::Busted, 4, 80), 5, 5, false},
      {"hu won with 7 decisions", state("hu", decisions("huSb", 7, 0), Phase::Won, 1, 3000), 7, 7, false},
      {"hu won with 8 decisions", state("hu", decisions("huSb", 8, 0), Phase::Won, 1, 3000), 8, 8, true},
      {"hu second", state("hu", decisions("huSb", 8, 0), Phase::Busted, 2, 1500), 8, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto j = judgeGoal(c.s);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->n, c.n);
    EXPECT_EQ(j->ok, c.ok);
    // Compares optionals, so an undecided goal does not match a failed one.
    EXPECT_EQ(j->done, c.done);
  }
}

TEST(Goal, ClimbComparesWithTheStartingRankElseThePlayersLeftElseTheField) {
  struct Case {
    std::optional<int> startRank;
    int startRemaining, place;
    bool done;
  };
  // Five correct decisions out of five meet the other thresholds, leaving the place to decide. The
  // row with rank 3, nine left and place 3 shows that the rank takes priority: measured against
  // nine, it would succeed.
  const Case cases[] = {
      {9, 9, 8, true},      {9, 9, 9, false},    {3, 9, 3, false},    {3, 9, 2, true},
      {std::nullopt, 62, 61, true}, {std::nullopt, 62, 62, false},
      {std::nullopt, 0, 499, true}, {std::nullopt, 0, 500, false},  // from the first hand: the field of 500
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    TournamentState s = state("climb", decisions("open", 5, 0), Phase::Busted, c.place);
    s.startRank = c.startRank;
    s.startRemaining = c.startRemaining;
    EXPECT_EQ(judgeGoal(s)->done, c.done);
  }
}

TEST(Goal, ProgressTextAndNoGoal) {
  setLanguage(Lang::En);
  EXPECT_EQ(judgeGoal(state("bbdef", {}, Phase::Playing))->progress.en,
            "0/12 decisions · no graded decision (target 85%)");
  auto j = judgeGoal(state("bbdef", decisions("bbDefend", 2, 1), Phase::Playing));
  EXPECT_EQ(j->progress.en, "3/12 decisions · 67% correct (target 85%)");
  EXPECT_EQ(j->progress.fr, "3/12 décisions · 67 % correctes (objectif 85 %)");
  // An unknown goal id gives no judgement, just like the objective removed below, rather than a
  // failed one.
  EXPECT_FALSE(judgeGoal(state("nope", {}, Phase::Busted)));
  TournamentState none = state("bbdef", {}, Phase::Busted);
  none.cfg.objective.reset();
  EXPECT_FALSE(judgeGoal(none));
  setLanguage(Lang::Fr);
}

}  // namespace
}  // namespace vaskel
