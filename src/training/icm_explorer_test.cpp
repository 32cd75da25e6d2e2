#include "training/icm_explorer.h"

#include <gtest/gtest.h>

#include "strategy/icm/icm_solution.h"

namespace vaskel {
namespace {

// Every decision node stored by both solutions, reached by a share that
// falls with the node id: more spots than the list keeps.
std::pair<IcmSolution, IcmSolution> everyNodeStored() {
  IcmSolution icm;
  icm.tree = *buildIcmTree({20, 20, 20, 20, 20, 20}, 1);
  const int n = static_cast<int>(icm.tree.nodes.size());
  for (int id = 0; id < n; ++id) {
    icm.strat[id] = std::vector<float>(icm.tree.nodes[id].actions.size() * 169, 0.5f);
    icm.reach[id] = id == 7 ? 0.0009f : 1.0f / static_cast<float>(id + 1) + 0.001f;
  }
  IcmSolution chip = icm;
  chip.strat.erase(5);  // not stored in chips: not a spot
  return {icm, chip};
}

TEST(IcmExplorer, SpotsAreTheNodesBothStoreAboveTheFloorByLevelThenReachCappedAt120) {
  auto [icm, chip] = everyNodeStored();
  ASSERT_GT(icm.tree.nodes.size(), kIcmSpotCap + 2);
  const std::vector<IcmSpot> spots = icmExplorerSpots(icm, chip);
  ASSERT_EQ(spots.size(), kIcmSpotCap);
  for (size_t k = 0; k < spots.size(); ++k) {
    EXPECT_NE(spots[k].node, 5);
    EXPECT_NE(spots[k].node, 7);  // below 0.001
    EXPECT_EQ(spots[k].level, icm.tree.nodes[spots[k].node].level);
    if (k > 0) {
      EXPECT_TRUE(spots[k - 1].level < spots[k].level ||
                  (spots[k - 1].level == spots[k].level && spots[k - 1].reach >= spots[k].reach))
          << k;
    }
  }
  EXPECT_EQ(spots[0].node, 0);  // the unopened pot, reached by every hand
}

TEST(IcmExplorer, AProfileKeepsItsSolverSeatWhileTheTableHasIt) {
  struct Case {
    int players;
    const char* wanted;
    const char* name;
  };
  for (const Case& c : {Case{3, "g2", "3_20_g2"}, Case{3, "g3", "3_20_eq"}, Case{4, "c3", "4_20_c3"}, Case{5, "c5", "5_20_eq"},
                        Case{6, "eq", "6_20_eq"}}) {
    auto p = parseIcmProfile(c.wanted);
    ASSERT_TRUE(p) << c.wanted;
    EXPECT_EQ(icmExplorerConfigName(c.players, 20, *p), c.name);
  }
  for (const char* bad : {"", "g", "x2", "g-1", "c123", "eqq"}) EXPECT_FALSE(parseIcmProfile(bad)) << bad;
}

}  // namespace
}  // namespace vaskel
