/*
 * Runs the tree.build, solver.solve and coach.figures commands through dispatchJson and checks the
 * JSON reply: "ok", then "result" or an "error" with its English text. One test pins exact tree
 * sizes and the wording of refusals; the other checks the solver's early stop and the coach's
 * snapping to its grids. The calls share no state set up here, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "api/registry.h"

namespace vaskel::api {
namespace {

Json call(const std::string& cmd, const Json& args) { return dispatchJson(cmd, args); }

TEST(SolverCommands, TreeBuild) {
  Json six = call("tree.build", {{"n", 6}, {"S", 20}, {"ante", 1}, {"full", false}, {"key", "0r.1c.2c."}});
  ASSERT_TRUE(six["ok"].get<bool>()) << six.dump();
  EXPECT_EQ(six["result"]["nodeCount"], 806);
  EXPECT_EQ(six["result"]["termCount"], 909);
  EXPECT_EQ(six["result"]["cappedCount"], 36);
  EXPECT_EQ(six["result"]["node"]["actions"], Json({"fold", "allin"}));
  EXPECT_FALSE(six["result"].contains("nodes"));

  Json hu = call("tree.build", {{"kind", "solver"}, {"n", 2}, {"S", 10}});
  ASSERT_TRUE(hu["ok"].get<bool>());
  ASSERT_EQ(hu["result"]["nodes"].size(), 8u);
  EXPECT_EQ(hu["result"]["nodes"][0]["key"], "F0");
  EXPECT_EQ(hu["result"]["terms"][0]["kind"], "fold");

  Json icm = call("tree.build", {{"kind", "icm"}, {"stacks", {10, 10, 10}}, {"ante", 1}});
  ASSERT_TRUE(icm["ok"].get<bool>());
  EXPECT_EQ(icm["result"]["nodeCount"], 24);

  struct Bad {
    Json args;
    const char* inEnglish;
  };
  // The cases compare a fragment, not the whole message, so wording around it may change freely.
  for (const Bad& b : {Bad{{{"kind", "icm"}, {"stacks", {30, 30}}, {"ante", 1}}, "at least 3 players"},
                       Bad{{{"n", 6}, {"S", 40}, {"ante", 1}, {"stacks", {40, 40}}}, "one stack per player"},
                       Bad{{{"n", 8}, {"S", 40}, {"multi", true}}, "tree too large"},
                       Bad{{{"n", 8}, {"S", 100}}, "too large to list"},
                       Bad{{{"n", 6}, {"S", 20}, {"key", "9z."}}, "unknown node: 9z."}}) {
    Json e = call("tree.build", b.args);
    // ASSERT rather than EXPECT: a call that succeeds has no error text for the next line to read.
    ASSERT_FALSE(e["ok"].get<bool>()) << b.args.dump();
    EXPECT_NE(e["error"]["en"].get<std::string>().find(b.inEnglish), std::string::npos) << e.dump();
  }
}

TEST(SolverCommands, SolveAndCoachFigures) {
  Json s = call("solver.solve", {{"n", 2}, {"S", 10}, {"iterations", 3000}, {"target", 1}});
  ASSERT_TRUE(s["ok"].get<bool>()) << s.dump();
  EXPECT_LT(s["result"]["iterations"].get<int>(), 3000);  // stopped on the target
  for (const Json& e : s["result"]["exploit"]) EXPECT_LE(e.get<double>(), 1);
  // Two players with no ante play a zero-sum game, so the two values cancel up to rounding.
  EXPECT_NEAR(s["result"]["values"][0].get<double>() + s["result"]["values"][1].get<double>(), 0, 1e-5);
  EXPECT_EQ(s["result"]["nodes"][0]["strategy"].size(), 4u);
  Json big = call("solver.solve", {{"n", 9}, {"S", 100}, {"iterations", 20000}});
  EXPECT_FALSE(big["ok"].get<bool>());

  // With snap, depth 22 and ante 0.7 are answered from the grid point 20 and 1.
  Json f = call("coach.figures", {{"players", 6}, {"depth", 22}, {"ante", 0.7}, {"snap", true}, {"key", "F3"}, {"class", "AA"}});
  ASSERT_TRUE(f["ok"].get<bool>()) << f.dump();
  EXPECT_EQ(f["result"]["depth"], 20);
  EXPECT_EQ(f["result"]["ante"], 1);
  EXPECT_EQ(f["result"]["actions"], Json({"fold", "raise", "allin"}));
  EXPECT_EQ(f["result"]["freq"][0], 0);
  EXPECT_EQ(f["result"]["range"].size(), 3u);
  // The same depth without snap is refused, and the missing ante is reported as 0.
  Json off = call("coach.figures", {{"players", 6}, {"depth", 22}, {"key", "F3"}});
  ASSERT_FALSE(off["ok"].get<bool>());
  EXPECT_EQ(off["error"]["en"], "configuration outside the coach grids: 6 players, 22 BB, ante 0");
  // Depth 20 is on the grid, so the key is what fails here.
  Json unknown = call("coach.figures", {{"players", 6}, {"depth", 20}, {"key", "F9"}});
  EXPECT_EQ(unknown["error"]["en"], "unknown node: F9");
}

}  // namespace
}  // namespace vaskel::api
