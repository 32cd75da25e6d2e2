#include "strategy/preflop/preflop_tree.h"

#include <gtest/gtest.h>

#include <map>

#include "strategy/preflop/solver_tree.h"
#include "strategy/preflop/tree_test_support.h"

namespace vaskel {
namespace {

int cappedCount(const PreflopTree& t) {
  int c = 0;
  for (const DecisionNode& d : t.nodes) c += d.capped;
  return c;
}

PreflopTree tree(int n, double S, double ante, TreeOptions o = {}) {
  auto t = buildPreflopTree(n, S, ante, o);
  EXPECT_TRUE(t.ok());
  return *t;
}

TEST(PreflopTree, HeadsUpTenBigBlinds) {
  PreflopTree t = tree(2, 10, 1);
  std::vector<std::string> keys;
  for (const DecisionNode& d : t.nodes) keys.push_back(d.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"", "0l.", "0l.1r.", "0l.1r.0j.", "0l.1j.", "0r.", "0r.1j.", "0j."}));
  EXPECT_EQ(menu(t, ""), "fold, limp 1, raise 2, allin 10");
  // The 3-bet to 8 is not below 0.4 x 10.
  EXPECT_EQ(menu(t, "0r."), "fold, call 2, allin 10");
  for (const DecisionNode& d : t.nodes) {
    EXPECT_EQ(d.id, &d - t.nodes.data());
    for (const NodeRef& c : d.children) {
      if (!c.terminal) {
        EXPECT_GT(c.index, d.id);
      }
    }
  }
  // Heads-up the small blind acts last after the flop.
  for (const TerminalNode& term : t.terms) {
    if (term.kind == TermKind::Fold) {
      EXPECT_EQ(term.ip, -1);
      EXPECT_EQ(term.players.size(), 1u);
    } else {
      EXPECT_EQ(term.ip, 0);
    }
  }
}

TEST(PreflopTree, SixHandedShapes) {
  PreflopTree t = tree(6, 20, 1);
  EXPECT_EQ(t.nodes.size(), 806u);
  EXPECT_EQ(t.terms.size(), 909u);
  EXPECT_EQ(cappedCount(t), 36);
  EXPECT_EQ(menu(t, ""), "fold, raise 2, allin 20");
  // A third player may still call; the fourth only folds or shoves, capped.
  EXPECT_EQ(menu(t, "0r.1c."), "fold, call 2, allin 20");
  EXPECT_EQ(menu(t, "0r.1c.2c."), "fold, allin 20");
  EXPECT_TRUE(t.find("0r.1c.2c.")->capped);
  EXPECT_FALSE(t.find("0r.1c.")->capped);

  TreeOptions two;
  two.multi = true;
  PreflopTree m = tree(6, 20, 1, two);
  EXPECT_EQ(m.nodes.size(), 2493u);
  EXPECT_EQ(menu(m, ""), "fold, raise 2, raise 2.5, allin 20");
  EXPECT_EQ(menu(m, "0f.1f.2f.3f."), "fold, limp 1, raise 2.5, raise 3, allin 20");
  EXPECT_NE(m.find("0f.1f.2f.3r2,5."), nullptr);

  PreflopTree deep = tree(6, 100, 0);
  EXPECT_EQ(menu(deep, "0r."), "fold, call 2.3, raise 7, allin 100");
  // A cold player facing a 3-bet may call or shove, never 4-bet.
  EXPECT_EQ(deep.find("0r.1r.")->level, 2);
  EXPECT_EQ(menu(deep, "0r.1r."), "fold, call 7, allin 100");
  EXPECT_EQ(menu(deep, "0r.1r.2f.3f.4f.5f."), "fold, call 7, raise 15.5, allin 100");
}

TEST(PreflopTree, UnevenStacksFollowTheActorsCap) {
  TreeOptions o;
  o.stacks = {40, 40, 20, 40, 40, 40};
  PreflopTree t = tree(6, 40, 1, o);
  EXPECT_EQ(menu(t, ""), "fold, raise 2.2, allin 40");
  EXPECT_EQ(menu(t, "0f.1f."), "fold, raise 2, allin 20");
  EXPECT_EQ(menu(t, "0f.1f.2r.3f.4f."), "fold, call 2, allin 20");
  EXPECT_EQ(menu(t, "0f.1f.2r."), "fold, call 2, raise 6, allin 40");

  o.stacks = {40, 40};
  auto bad = buildPreflopTree(6, 40, 1, o);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().text.fr, "un tapis par joueur");
  EXPECT_EQ(bad.error().text.en, "one stack per player");
}

TEST(PreflopTree, ShortAllInFirstInReopensOnlyAsALevelOne) {
  TreeOptions o;
  o.stacks = {1.5, 20, 20};
  PreflopTree t = tree(3, 20, 0, o);
  EXPECT_EQ(menu(t, ""), "fold, allin 1.5");
  EXPECT_EQ(t.find("0j.")->level, 1);
  EXPECT_EQ(menu(t, "0j."), "fold, call 1.5, raise 6, allin 20");
  EXPECT_EQ(menu(t, "0j.1f."), "fold, call 1.5");
}

TEST(PreflopTree, TerminalsAndSidePots) {
  TreeOptions o;
  o.stacks = {5, 20, 20};
  PreflopTree t = tree(3, 20, 1, o);
  // Seat 0 shoves 5, the SB shoves 20, the BB calls: a main pot of three and a
  // side pot between the blinds, valued at showdown.
  const DecisionNode* bb = t.find("0j.1j.");
  ASSERT_NE(bb, nullptr);
  const TerminalNode& sd = t.terms[bb->children[1].index];
  EXPECT_EQ(sd.kind, TermKind::Showdown);
  ASSERT_EQ(sd.pots.size(), 2u);
  EXPECT_DOUBLE_EQ(sd.pots[0].amount, 16);
  EXPECT_EQ(sd.pots[0].players, (std::vector<int>{0, 1, 2}));
  EXPECT_DOUBLE_EQ(sd.pots[1].amount, 30);
  EXPECT_EQ(sd.pots[1].players, (std::vector<int>{1, 2}));
  EXPECT_DOUBLE_EQ(sd.pot, 46);
  EXPECT_EQ(sd.ip, 0);

  // An uncalled part goes back: the bigger bet is capped at the other live bet.
  SidePotResult sp = sidePots({10, 3, 0.5}, {false, false, true}, 1);
  EXPECT_EQ(sp.capped, (std::vector<double>{3, 3, 0.5}));
  ASSERT_EQ(sp.pots.size(), 1u);
  EXPECT_DOUBLE_EQ(sp.pots[0].amount, 7.5);

  // A flop terminal: spr = second-largest remaining stack / pot.
  PreflopTree plain = tree(6, 20, 1);
  const DecisionNode* bbVsOpen = plain.find("0f.1f.2f.3r.4f.");
  ASSERT_NE(bbVsOpen, nullptr);
  const TerminalNode& pf = plain.terms[bbVsOpen->children[1].index];
  EXPECT_EQ(pf.kind, TermKind::Flop);
  EXPECT_DOUBLE_EQ(pf.pot, 5.5);
  EXPECT_DOUBLE_EQ(pf.spr, 18 / 5.5);
  EXPECT_EQ(pf.ip, 3);
}

TEST(PreflopTree, PostflopOrderAndKeys) {
  EXPECT_EQ(postflopOrder(2, 0), 1);
  EXPECT_EQ(postflopOrder(2, 1), 0);
  EXPECT_EQ(postflopOrder(6, 4), 0);
  EXPECT_EQ(postflopOrder(6, 5), 1);
  EXPECT_EQ(postflopOrder(6, 3), 5);
  EXPECT_EQ(keySegment(3, Action::Raise, 2.5, true), "3r2,5.");
  EXPECT_EQ(keySegment(3, Action::Raise, 2.5, false), "3r.");
  EXPECT_EQ(keySegment(0, Action::Allin, 20, true), "0j.");
  EXPECT_EQ(roundHalf(6.9), 7);
  EXPECT_EQ(roundHalf(6.75), 7);
  EXPECT_EQ(roundHalf(15.4), 15.5);
}

TEST(SolverTree, ShapesKeysAndTerminals) {
  struct Case {
    int n;
    double S;
    size_t nodes;
  };
  for (Case c : {Case{6, 10, 54}, Case{9, 100, 266}, Case{2, 10, 8}}) {
    SolverTree t = *buildSolverTree(c.n, c.S, 0);
    EXPECT_EQ(t.nodes.size(), c.nodes) << c.n << " " << c.S;
  }
  SolverTree hu = *buildSolverTree(2, 10, 1);
  EXPECT_EQ(menu(hu, "F0"), "fold, limp 1, raise 2, allin 10");
  EXPECT_EQ(menu(hu, "L"), "check 1, raise 3, allin 10");
  EXPECT_EQ(menu(hu, "F0r|1"), "fold, call 2, allin 10");

  SolverTree deep = *buildSolverTree(9, 100, 1);
  EXPECT_EQ(menu(deep, "F0"), "fold, raise 2.3, allin 100");
  EXPECT_EQ(menu(deep, "F0r|1"), "fold, raise 7, allin 100");  // only the BB flats
  EXPECT_EQ(menu(deep, "F0r|7"), "fold, raise 9, allin 100");  // the SB is out of position
  EXPECT_EQ(menu(deep, "F0r|8"), "fold, call 2.3, raise 9, allin 100");
  EXPECT_EQ(menu(deep, "F0r|1-r"), "fold, call 7, raise 15.5, allin 100");
  EXPECT_EQ(menu(deep, "F0r|1-r-r"), "fold, call 15.5, allin 100");
  EXPECT_EQ(menu(deep, "F7"), "fold, limp 1, raise 3, allin 100");
  EXPECT_EQ(menu(deep, "F7r|8"), "fold, call 3, raise 9, allin 100");
  EXPECT_EQ(menu(deep, "L"), "check 1, raise 3.5, allin 100");
  EXPECT_EQ(menu(deep, "L-r"), "fold, call 3.5, raise 7.5, allin 100");

  // After UTG's open, the BB's call sees a flop with the opener in position;
  // the dead small blind and the ante are in the pot.
  const DecisionNode* bb = deep.find("F0r|8");
  const SolverTerminal& flop = deep.terms[bb->children[1].index];
  EXPECT_EQ(flop.kind, TermKind::Flop);
  EXPECT_EQ(flop.a, 8);
  EXPECT_EQ(flop.b, 0);
  EXPECT_EQ(flop.ip, 0);
  EXPECT_DOUBLE_EQ(flop.pot, 2.3 * 2 + 0.5 + 1);
  // Everybody folding to the opener: he wins blinds and ante.
  const SolverTerminal& walk = deep.terms[deep.find("F0r|8")->children[0].index];
  EXPECT_EQ(walk.kind, TermKind::Fold);
  EXPECT_EQ(walk.winner, 0);
}

}  // namespace
}  // namespace vaskel
