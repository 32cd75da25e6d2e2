/*
 * Sends JSON text through dispatch and checks the parsed replies of the ICM library commands. One
 * test installs an index, walks through the commands with the config 3_10_eq, then tries bad
 * arguments and resets the index.
 */
#include <gtest/gtest.h>

#include "api/registry.h"
#include "strategy/icm/icm_library.h"

namespace vaskel::api {
namespace {

Json call(const std::string& cmd, const std::string& args) { return Json::parse(dispatch(cmd, args)); }

TEST(IcmLibCommands, ConfigsSolutionClosestAndVsChip) {
  // Must come before the first command, since the lookups below expect 3_10_eq to be ready.
  setIcmIndex(icmIndexNames());
  Json configs = call("icm.configs", "{}");
  ASSERT_TRUE(configs["ok"].get<bool>());
  ASSERT_EQ(configs["result"]["configs"].size(), 160u);
  EXPECT_EQ(configs["result"]["configs"][0]["id"], "3_10_eq");

  Json sol = call("icm.solution", R"({"name":"3_10_eq","mode":"c","node":"0j."})");
  ASSERT_TRUE(sol["ok"].get<bool>()) << sol.dump();
  EXPECT_EQ(sol["result"]["status"], "ready");
  EXPECT_EQ(sol["result"]["nodeCount"], 24);
  EXPECT_EQ(sol["result"]["nodes"][0]["labels"][2], "Tapis 10");
  // Two actions at this node, with 169 classes each, make 338 values.
  EXPECT_EQ(sol["result"]["node"]["strat"].size(), 2u * 169u);

  Json closest = call("icm.closest", R"({"stacks":[12,10,9]})");
  ASSERT_TRUE(closest["ok"].get<bool>());
  EXPECT_EQ(closest["result"]["cfg"]["id"], "3_10_eq");
  EXPECT_FALSE(closest["result"]["exact"].get<bool>());
  // Two stacks match no config, yet the call succeeds with null.
  EXPECT_TRUE(call("icm.closest", R"({"stacks":[12,10]})")["result"].is_null());

  Json vs = call("icm.vsChip", R"({"name":"3_10_eq","node":0,"cls":"A2o"})");
  ASSERT_TRUE(vs["ok"].get<bool>()) << vs.dump();
  EXPECT_EQ(vs["result"]["result"]["icm"].size(), 3u);

  // Rejected in turn: an unknown mode, an unknown config name, and a node key absent from the
  // tree.
  EXPECT_FALSE(call("icm.solution", R"({"name":"3_10_eq","mode":"x"})")["ok"].get<bool>());
  EXPECT_FALSE(call("icm.solution", R"({"name":"9_10_eq","mode":"c"})")["ok"].get<bool>());
  EXPECT_FALSE(call("icm.vsChip", R"({"name":"3_10_eq","node":"9z.","cls":"AA"})")["ok"].get<bool>());
  resetIcmIndex();
}

}  // namespace
}  // namespace vaskel::api
