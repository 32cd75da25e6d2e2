#include <gtest/gtest.h>

#include "api/registry.h"

namespace vaskel::api {
namespace {

Json ok(const std::string& cmd, const Json& args) {
  Json r = Json::parse(dispatch(cmd, args.dump()));
  EXPECT_TRUE(r["ok"].get<bool>()) << cmd << ": " << r.dump();
  return r["result"];
}

// A hero at 8 big blinds who folds every hand: the push/fold chart judges
// him, the demanding coach freezes play on a clear mistake, and the review
// shows that decision with its grade and pill.
TEST(CoachViewCommands, TheReviewFollowsAShortStackedFolder) {
  const Json cfg = {{"fieldSize", 300},
                    {"structure", "hyper"},
                    {"seed", 21},
                    {"stage", {{"id", "scenario"}, {"remaining", 9}, {"avgBB", 8}, {"hero", "random"},
                               {"tableBB", {8, 8, 8, 8, 8, 8, 8, 8, 8}}}}};
  const Json settings = {{"pace", "turbo"}, {"coach", {{"level", "exigeant"}, {"thresholdBB", 0.5}, {"enabled", true}}}};
  const int h = ok("tournament.create", {{"cfg", cfg}, {"settings", settings}})["handle"];
  Json before = ok("coach.review", {{"handle", h}});
  EXPECT_TRUE(before["last"].is_null());
  EXPECT_TRUE(before["byKind"].empty());
  EXPECT_TRUE(before["freeze"].is_null());

  double now = 1;
  Json review;
  for (int i = 0; i < 40000 && review.is_null(); ++i) {
    ok("tournament.tick", {{"handle", h}, {"now", now += 50}});
    Json view = ok("tournament.view", {{"handle", h}, {"now", now}});
    if (!view["freeze"].is_null()) review = ok("coach.review", {{"handle", h}});
    else if (!view["legal"].is_null()) ok("tournament.heroAct", {{"handle", h}, {"action", {{"type", "fold"}}}});
  }
  ASSERT_FALSE(review.is_null()) << "no freeze";
  const Json& f = review["freeze"];
  // Nine left at one table: the final table's ICM coach judges, here the live
  // push/fold equilibrium of the table.
  EXPECT_EQ(f["kind"], "icmLive");
  EXPECT_GE(f["evLossBB"].get<double>(), 0.5);
  EXPECT_EQ(f["grade"]["colour"], f["severity"] == "grave" ? "#D9534F" : "#E39A48");
  EXPECT_FALSE(f.contains("math"));
  ASSERT_FALSE(review["mistakes"].empty());
  EXPECT_EQ(review["worst"]["evLossBB"], review["mistakes"][0]["evLossBB"]);
  bool listed = false;
  for (const Json& k : review["byKind"]) listed |= k["kind"] == f["kind"];
  EXPECT_TRUE(listed);
  EXPECT_EQ(review["mistakes"][0]["badge"]["text"]["en"].get<std::string>().rfind("✗ −", 0), 0u);
  EXPECT_GE(review["exact"].get<int>(), 1);

  // Once the hand is over, its record carries the same pill on that verdict.
  // The hero's own action may end the hand (a fold from the small blind), so
  // its record can already be kept when the freeze shows: the hand is found
  // by its id, never taken as the newest record.
  ok("tournament.dismissFreeze", {{"handle", h}});
  auto recordOf = [&](const Json& id) {
    const Json recent = ok("tournament.records", {{"handle", h}, {"last", 3}});
    for (const Json& r : recent["records"])
      if (r["id"] == id) return r;
    return Json();
  };
  Json record = recordOf(f["handId"]);
  for (int i = 0; i < 40000 && record.is_null(); ++i) {
    ok("tournament.tick", {{"handle", h}, {"now", now += 50}});
    Json view = ok("tournament.view", {{"handle", h}, {"now", now}});
    if (!view["freeze"].is_null()) ok("tournament.dismissFreeze", {{"handle", h}});
    else if (!view["legal"].is_null()) ok("tournament.heroAct", {{"handle", h}, {"action", {{"type", "fold"}}}});
    record = recordOf(f["handId"]);
  }
  ASSERT_FALSE(record.is_null()) << "the frozen hand was never recorded";
  Json shown;
  for (const Json& hv : record["verdicts"])
    if (hv["v"]["taken"] == f["taken"] && hv["v"]["evLossBB"] == f["evLossBB"]) shown = hv["v"];
  ASSERT_FALSE(shown.is_null()) << "the frozen decision is not in its hand's record";
  EXPECT_EQ(shown["badge"], f["badge"]);
  EXPECT_EQ(shown["kind"], f["kind"]);

  Json bad = Json::parse(dispatch("coach.review", R"({"handle": 999999})"));
  EXPECT_FALSE(bad["ok"].get<bool>());
}

}  // namespace
}  // namespace vaskel::api
