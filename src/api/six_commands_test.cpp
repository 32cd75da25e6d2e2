/*
 * Drives the six commands through dispatchJson in one long test: the index first, then a whole
 * solution, one node of it, the failing requests and the exploit listing. The library keeps its
 * state between dispatches, so the test resets it, installs a two-name index before the first
 * command, and resets it again at the end. Later steps rely on that index.
 */
#include <gtest/gtest.h>

#include "api/registry.h"
#include "strategy/preflop/six_library.h"

namespace vaskel::api {
namespace {

// Reads the shipped data/six/6_20_1.bin in direct file mode.
TEST(SixCommands, IndexSolutionAndNode) {
  resetSixLibrary();
  setSolutionIndex({"6_20_1", "m-6_11_1"});
  Json index = dispatchJson("six.index", Json::object());
  ASSERT_TRUE(index["ok"].get<bool>()) << index.dump();
  EXPECT_EQ(index["result"]["names"].size(), 2u);
  EXPECT_EQ(index["result"]["plain"].size(), 1u);
  // Entries follow the order of the names given above, and the m- form has to parse as multi.
  EXPECT_EQ(index["result"]["configs"][1]["cfg"]["multi"], true);

  Json all = dispatchJson("six.solution", {{"name", "6_20_1"}});
  ASSERT_TRUE(all["ok"].get<bool>()) << all.dump();
  EXPECT_EQ(all["result"]["nodes"], 806);
  EXPECT_EQ(all["result"]["spots"].size(), all["result"]["stored"].get<size_t>());
  for (const Json& e : all["result"]["exploit"]) EXPECT_LE(e.get<double>(), 1.0);

  // Seats 0 to 2 fold, seat 3 raises and seat 4 folds, which leaves the big blind facing an open.
  Json bb = dispatchJson("six.solution", {{"name", "6_20_1"}, {"key", "0f.1f.2f.3r.4f."}});
  ASSERT_TRUE(bb["ok"].get<bool>()) << bb.dump();
  const Json& r = bb["result"];
  EXPECT_EQ(r["stored"], true);
  ASSERT_EQ(r["actions"].size(), 3u);
  EXPECT_EQ(r["actions"][1]["action"], "call");
  EXPECT_EQ(r["actions"][1]["freq"].size(), 169u);
  EXPECT_EQ(r["ranges"].size(), 6u);
  EXPECT_EQ(r["spot"]["heroPos"], "BB");
  EXPECT_EQ(r["spot"]["kind"], "vsOpen");  // the kind the simulator draws spots by
  // One class's frequencies, summed over the actions, must make a full strategy; the tolerance
  // covers float storage.
  double aa = 0;
  for (const Json& a : r["actions"]) aa += a["freq"][0].get<double>();
  EXPECT_NEAR(aa, 1.0, 1e-6);

  // A two-size name is in this index but not on disk: logged, cached as none.
  ::testing::internal::CaptureStderr();
  Json missing = dispatchJson("six.solution", {{"name", "m-6_11_1"}});
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("solution m-6_11_1"), std::string::npos);
  EXPECT_EQ(missing["error"]["en"], "solution unavailable: m-6_11_1");

  // The first name is refused by the index check before a load; the second finds its solution but
  // no such node.
  for (const Json& bad : {Json{{"name", "2_10_1"}}, Json{{"name", "6_20_1"}, {"key", "9z."}}}) {
    Json e = dispatchJson("six.solution", bad);
    EXPECT_FALSE(e["ok"].get<bool>()) << bad.dump();
  }
  Json x = dispatchJson("six.exploit", {{"n", 2}, {"S", 20}});
  ASSERT_TRUE(x["ok"].get<bool>()) << x.dump();
  resetSixLibrary();
}

}  // namespace
}  // namespace vaskel::api
