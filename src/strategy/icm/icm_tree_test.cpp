#include "strategy/icm/icm_tree.h"

#include <gtest/gtest.h>

#include "strategy/preflop/tree_test_support.h"

namespace vaskel {
namespace {

TEST(IcmTree, ExamplesAndFinalStacks) {
  auto two = buildIcmTree({30, 30}, 1);
  ASSERT_FALSE(two.ok());
  EXPECT_EQ(two.error().text.en, "ICM tree: at least 3 players (heads-up, ICM is linear: chip-EV solutions apply)");

  IcmTree t = *buildIcmTree({10, 10, 10}, 1);
  EXPECT_EQ(t.nodes.size(), 24u);
  EXPECT_EQ(menu(t, ""), "fold, raise 2, allin 10");
  EXPECT_EQ(menu(t, "0f."), "fold, limp 1, raise 3, allin 9");
  // Keys never carry a size: every segment is seat, letter, full stop.
  for (const DecisionNode& d : t.nodes) {
    ASSERT_EQ(d.key.size() % 3, 0u) << d.key;
    for (size_t i = 2; i < d.key.size(); i += 3) EXPECT_EQ(d.key[i], '.') << d.key;
  }

  // Every outcome hands out exactly the chips on the table.
  for (const IcmTerminal& term : t.terms) {
    const size_t outcomes = term.kind == TermKind::Fold ? 1 : term.kind == TermKind::Flop ? term.players.size()
                                                                                         : (term.players.size() == 2 ? 2 : 6);
    EXPECT_EQ(term.finals.size(), outcomes);
    for (const auto& f : term.finals) EXPECT_NEAR(f[0] + f[1] + f[2], 30, 1e-9);
  }
  // Three all-in for 10, 10 and 9 (the BB posted its ante): the BB winning
  // takes 28, the remaining 2 go to the next best hand.
  EXPECT_EQ(finalStacks({10, 10, 10}, {10, 10, 9}, 1, 2, {2, 0, 1}), (std::vector<double>{2, 0, 28}));
  EXPECT_EQ(finalStacks({10, 10, 10}, {0, 0.5, 1}, 1, 2, {2}), (std::vector<double>{10, 9.5, 10.5}));
}

}  // namespace
}  // namespace vaskel
