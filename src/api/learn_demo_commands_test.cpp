/*
 * Checks the learn.demo reply in its normal form, for rejected lesson arguments and when the
 * solver data is absent. The last case swaps the process-wide coach data and has to put it back.
 */
#include <gtest/gtest.h>

#include "api/command_testing.h"
#include "strategy/preflop/coach_data.h"
#include "training/learn_demos.h"

namespace vaskel::api {
namespace {

using testing::call;
using testing::ok;

TEST(LearnDemoCommands, CommandReturnsBlocksAndFiguresAndRejectsUnknownLessons) {
  const Json r = ok("learn.demo", {{"lesson", "1-1"}});
  EXPECT_DOUBLE_EQ(r["figures"]["needed"].get<double>(), 0.25);
  ASSERT_FALSE(r["blocks"].empty());
  EXPECT_TRUE(r["blocks"][0]["title"].contains("fr"));
  EXPECT_TRUE(r["blocks"][0]["lines"][0].contains("en"));
  EXPECT_FALSE(r.contains("missing") || r.contains("error"));
  // An unknown id, a number in place of text and a missing argument must each fail.
  for (const Json& bad : {Json{{"lesson", "9-9"}}, Json{{"lesson", 3}}, Json::object()})
    EXPECT_FALSE(call("learn.demo", bad)["ok"].get<bool>()) << bad.dump();
  EXPECT_EQ(unavailableBlock({"x", "boom"}).lines[0].en,
            "The calculation could not be done (boom). The lesson shows no number rather than making one up.");
}

TEST(LearnDemoCommands, MissingSolverDataComesBackAsItsBlock) {
  setCoachData({});
  const Json r = ok("learn.demo", {{"lesson", "2-1"}});
  EXPECT_EQ(r["missing"], "solver");
  EXPECT_EQ(r["blocks"][0]["title"]["en"], "Solver data missing");
  EXPECT_TRUE(r["figures"].empty());
  // Lesson 1-1 still works with the data emptied, so only lessons that need solver figures report
  // it missing.
  EXPECT_FALSE(ok("learn.demo", {{"lesson", "1-1"}}).contains("missing"));
  // Without this, tests that run later in the same process would still see the emptied data.
  resetCoachData();
}

}  // namespace
}  // namespace vaskel::api
