/*
 * Runs the ICM tab commands through the dispatcher, as text in and text out, and compares the
 * replies with values computed straight from the solutions. The log and schedule returned by one
 * command are fed to the next, which checks that the stored form survives the round trip. Several
 * tests replace the library index, and one also the asset requester; these are shared by the whole
 * process, so they are put back at the end of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "api/registry.h"
#include "core/assets.h"
#include "coach/icm_library_verdict.h"
#include "core/cards.h"
#include "core/format.h"
#include "icm/icm.h"
#include "icm/icm_format.h"
#include "strategy/icm/icm_library.h"

namespace vaskel::api {
namespace {

// Arguments and reply both pass through serialised text, so a value that does not survive dumping
// and parsing shows up here. The reply holds `ok` and, on success, `result`.
Json call(const std::string& cmd, const Json& args) { return Json::parse(dispatch(cmd, args.dump())); }

TEST(IcmTabCommands, AppendStartsAfreshOverUnreadableTextAndLeaksReadTheResult) {
  const Json mistake = {{"family", "call"}, {"dir", "large"}, {"trap", true}, {"cfgId", "6_20_eq"}, {"nodeId", "7"},
                        {"cls", 40},        {"t", 1000},      {"src", "partie"}, {"label", "ICM final table · BB"},
                        {"hand", "A9o"},    {"lossBB", 1.3}};
  // Without cfgId and nodeId the record can be logged but not scheduled, since no hand could be
  // found again from it.
  Json live = mistake;
  live.erase("cfgId");
  live.erase("nodeId");
  live["family"] = "push";
  // Both stored texts are broken on purpose, and the last entry, 7, is no record: the call must
  // succeed, start from empty and add two.
  Json r = call("icmtab.append", {{"log", "not json"}, {"srs", "{\"clock\":"}, {"records", {mistake, live, 7}}});
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  EXPECT_EQ(r["result"]["added"], 2);
  const Json log = Json::parse(r["result"]["log"].get<std::string>());
  const Json srs = Json::parse(r["result"]["srs"].get<std::string>());
  EXPECT_EQ(log.size(), 2u);
  // The clock counts both decisions, though only one of them became a review item.
  EXPECT_EQ(srs["clock"], 2);
  // The mistake was appended first, at clock 1, and comes back three decisions later: 1 + 3 = 4.
  // The clock stands at 2, so the leaks reply below counts one review and none due.
  EXPECT_EQ(srs["items"]["6_20_eq|7|40"]["due"], 4);

  Json leaks = call("icmtab.leaks", {{"log", r["result"]["log"]}, {"srs", r["result"]["srs"]}, {"source", "partie"}});
  ASSERT_TRUE(leaks["ok"].get<bool>()) << leaks.dump();
  EXPECT_EQ(leaks["result"]["total"], 2);
  EXPECT_EQ(leaks["result"]["errors"], 2);
  EXPECT_EQ(leaks["result"]["traps"], 2);
  EXPECT_EQ(leaks["result"]["reviews"], 1);
  EXPECT_EQ(leaks["result"]["due"].size(), 0u);
  EXPECT_FALSE(call("icmtab.leaks", {{"source", "x"}})["ok"].get<bool>());
}

TEST(IcmTabCommands, CalculatorSolvesReadableInputAndExplainsTheRest) {
  // Seven stacks in action order: index 0 is MP, 5 the small blind and 6 the big blind. The checks
  // below rely on these positions.
  Json r = call("icmtab.calc", {{"stacks", "12 8 15 10 20 6 9"}, {"payouts", "50 30 20"}, {"ante", "bb"}});
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  const Json& res = r["result"];
  EXPECT_TRUE(res["message"].is_null());
  EXPECT_EQ(res["names"][0], "MP");
  EXPECT_EQ(res["push"].size(), 7u);
  EXPECT_TRUE(res["push"][6].is_null());  // the big blind never shoves first
  EXPECT_GT(res["pushWidth"][5].get<double>(), res["pushWidth"][0].get<double>());  // SB wider than MP
  EXPECT_TRUE(res["call"][0][1].is_array());
  EXPECT_LE(res["iters"].get<int>(), 1000);

  // A single stack is unusable input, but the command itself succeeds: `ok` stays true, the
  // message explains, and no ranges are sent.
  Json bad = call("icmtab.calc", {{"stacks", "12"}, {"payouts", "50 30"}});
  ASSERT_TRUE(bad["ok"].get<bool>());
  EXPECT_EQ(bad["result"]["message"]["en"], "2 to 9 stacks, in BB, in preflop action order (first to act … SB, BB).");
  EXPECT_FALSE(bad["result"].contains("push"));
  // Two stacks are enough, so the complaint moves on to the payouts, which were read but are all
  // zero.
  Json none = call("icmtab.calc", {{"stacks", "12 9"}, {"payouts", "0;0"}});
  EXPECT_EQ(none["result"]["message"]["en"], "Enter at least one payout.");
}

TEST(IcmTabCommands, PracticeDrawsAQuestionAndGradesBothWaysIntoTheLog) {
  // With one four-player configuration in the index, the draw below can only come from 4_15_eq.
  setIcmIndex({"3_10_eq", "4_15_eq"}, "icm/");
  Json d = call("icmtab.draw", {{"srs", ""}, {"players", 4}, {"traps", true}, {"seed", 11}});
  ASSERT_TRUE(d["ok"].get<bool>()) << d.dump();
  const Json q = d["result"]["question"];
  ASSERT_TRUE(q.is_object()) << d.dump();
  EXPECT_EQ(q["cfgId"], "4_15_eq");
  EXPECT_EQ(q["seats"].size(), 4u);
  EXPECT_EQ(q["actions"].size(), q["icm"].size());
  // Asking for traps must give a hand whose best action differs between ICM and chips. The rest of
  // the test depends on it, because bestChip then serves as a certain wrong answer.
  EXPECT_NE(q["bestIcm"], q["bestChip"]);
  const std::string cls = q["className"];
  // The two cards shown must belong to the class that is graded.
  const Card a = q["cards"][0].get<int>(), b = q["cards"][1].get<int>();
  EXPECT_EQ(handClass(classOf(a, b)).name, cls);

  const Json base = {{"cfgId", q["cfgId"]}, {"node", q["node"]}, {"cls", q["cls"]}, {"t", 5}};
  Json wrong = base;
  // The best action in chips is the mistake a trap is built around, so it must be graded wrong and
  // flagged as a trap.
  wrong["chosen"] = q["bestChip"];
  wrong["log"] = "";
  wrong["srs"] = "";
  Json g = call("icmtab.grade", wrong);
  ASSERT_TRUE(g["ok"].get<bool>()) << g.dump();
  EXPECT_FALSE(g["result"]["answer"]["ok"].get<bool>()) << g.dump();
  EXPECT_TRUE(g["result"]["answer"]["trap"].get<bool>());
  const Json srs = Json::parse(g["result"]["srs"].get<std::string>());
  EXPECT_EQ(srs["clock"], 1);
  EXPECT_EQ(srs["items"].size(), 1u);

  Json right = base;
  // Continues from the texts of the first grading. The correct answer is logged too, which makes
  // two entries.
  right["chosen"] = q["bestIcm"];
  right["log"] = g["result"]["log"];
  right["srs"] = g["result"]["srs"];
  Json g2 = call("icmtab.grade", right);
  ASSERT_TRUE(g2["result"]["answer"]["ok"].get<bool>()) << g2.dump();
  EXPECT_EQ(Json::parse(g2["result"]["log"].get<std::string>()).size(), 2u);

  // Three other decisions later the missed hand comes back as a review.
  const Json other = {{"family", "push"}, {"dir", "ok"}};
  // Starts again from the schedule after the wrong answer, not the one after the correct answer.
  // There the clock is 1 and the hand is due at 4; three neutral records bring the clock to
  // exactly 4.
  Json r3 = call("icmtab.append", {{"log", ""}, {"srs", g["result"]["srs"]}, {"records", {other, other, other}}});
  // Another seed, no player filter and no trap filter: the hand can return only because due
  // reviews come before new questions.
  Json review = call("icmtab.draw", {{"srs", r3["result"]["srs"]}, {"players", 0}, {"traps", false}, {"seed", 2}});
  ASSERT_TRUE(review["result"]["question"].is_object());
  EXPECT_TRUE(review["result"]["question"]["review"].get<bool>());
  EXPECT_EQ(review["result"]["question"]["cls"], q["cls"]);

  Json bad = base;
  // Index 9 lies beyond the actions of the node, and grading must refuse it.
  bad["chosen"] = 9;
  EXPECT_FALSE(call("icmtab.grade", bad)["ok"].get<bool>());
  EXPECT_FALSE(call("icmtab.draw", {{"players", 8}})["ok"].get<bool>());
  resetIcmIndex();
}

// The explorer's spot list as the solutions define it: nodes both store with
// ICM reach >= 0.001, by level then reach descending, the first 120.
TEST(IcmTabCommands, ExplorerListsTheSpotsOfTheDefaultConfiguration) {
  resetIcmIndex();
  Json r = call("icmtab.explore", Json::object());
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  const Json& e = r["result"];
  EXPECT_EQ(e["status"], "ready");
  EXPECT_EQ(e["cfgId"], "6_20_eq");
  EXPECT_EQ(e["className"], "AA");
  ASSERT_EQ(e["seats"].size(), 6u);
  EXPECT_EQ(e["seats"][0]["name"], icmSeatName(6, 0).current());
  EXPECT_NEAR(e["seats"][0]["share"].get<double>(), e["seats"][5]["share"].get<double>(), 1e-9);  // equal stacks

  // The explore call above has already loaded both solutions, so they can be taken here without
  // waiting.
  auto icm = icmSolutionNow("6_20_eq", IcmMode::Icm);
  auto chip = icmSolutionNow("6_20_eq", IcmMode::Chip);
  ASSERT_TRUE(icm && chip);
  size_t eligible = 0, belowFloor = 0;
  // Counts the nodes stored by both solutions in two groups, split at the reach floor. The
  // expected list length is the first group, cut at 120.
  for (const auto& [node, reach] : icm->reach)
    if (icm->strategyOf(node) && chip->strategyOf(node)) (reach >= 0.001 ? eligible : belowFloor)++;
  const Json& spots = e["spots"];
  ASSERT_EQ(spots.size(), std::min<size_t>(eligible, 120));
  EXPECT_GT(belowFloor, 0u);  // the floor leaves stored nodes out
  std::set<int> listed;
  for (size_t k = 0; k < spots.size(); ++k) {
    const int node = spots[k]["node"];
    listed.insert(node);
    EXPECT_GE(spots[k]["reach"].get<double>(), 0.001);
    EXPECT_EQ(spots[k]["path"], describeIcmNode(icm->tree, icm->tree.nodes[node]).current());
    if (k == 0) continue;
    // Checks neighbouring pairs only, which is enough to prove the order of the whole list: a
    // lower level first, and within a level no rise in reach.
    const int prev = spots[k - 1]["node"];
    const int lp = icm->tree.nodes[prev].level, ln = icm->tree.nodes[node].level;
    EXPECT_TRUE(lp < ln || (lp == ln && spots[k - 1]["reach"].get<double>() >= spots[k]["reach"].get<double>())) << k;
  }
  // Nothing left out outranks the last spot listed.
  const Json& last = spots.back();
  const int lastLevel = icm->tree.nodes[last["node"].get<int>()].level;
  // Correct order alone would not show that the right 120 were kept. Each eligible node left out
  // must therefore rank no higher than the last one listed; with 120 or fewer eligible nodes there
  // is none to test.
  for (const auto& [node, reach] : icm->reach)
    if (!listed.count(node) && icm->strategyOf(node) && chip->strategyOf(node) && reach >= 0.001) {
      const int level = icm->tree.nodes[node].level;
      EXPECT_TRUE(level > lastLevel || (level == lastLevel && reach <= last["reach"].get<double>())) << node;
    }

  // The default spot is the first; a listed node is kept, an unlisted one is not.
  const Json& spot = e["spot"];
  EXPECT_EQ(spot["node"], spots[0]["node"]);
  // The strategy is one flat array with 169 classes per action, so three actions make 507 numbers.
  EXPECT_EQ(spot["icmStrat"].size(), spot["actions"].size() * 169);
  EXPECT_EQ(spot["reach"].size(), 169u);
  const double play = spot["playIcm"];
  EXPECT_GT(play, 0.0);
  EXPECT_LT(play, 1.0);
  EXPECT_EQ(e["exploit"]["icmIters"], icm->iters);
  EXPECT_EQ(e["exploit"]["chipIters"], chip->iters);
  EXPECT_NEAR(e["exploit"]["chip"].get<double>(), *std::max_element(chip->exploit.begin(), chip->exploit.end()), 1e-4);
  Json other = call("icmtab.explore", {{"node", spots[3]["node"]}, {"cls", "72o"}});
  EXPECT_EQ(other["result"]["spot"]["node"], spots[3]["node"]);
  EXPECT_EQ(other["result"]["className"], "72o");
  // Any stored node outside the list will do. One must exist, since the count below the floor was
  // found to be above zero.
  int unlisted = -1;
  for (const auto& [node, reach] : icm->reach)
    if (!listed.count(node)) unlisted = node;
  ASSERT_GE(unlisted, 0);
  EXPECT_EQ(call("icmtab.explore", {{"node", unlisted}})["result"]["spot"]["node"], spots[0]["node"]);
  resetIcmIndex();
}

TEST(IcmTabCommands, ExplorerProfilesSurviveOnlyWhileTheirSeatExists) {
  resetIcmIndex();
  struct Case {
    const char* profile;
    const char* cfgId;
    const char* kept;
  };
  // Six players: seat 2 is the CO, seat 3 the BTN; at three players seat 2 is the BB.
  for (const Case& c : {Case{"g2", "3_20_g2", "g2"}, Case{"g3", "3_20_eq", "eq"}, Case{"c0", "3_20_c0", "c0"}}) {
    // Each case gives the profile asked for, the configuration expected and the profile reported
    // back. Seat 3 does not exist among seats 0 to 2, so "g3" falls back to equal stacks, while
    // "g2" and "c0" are kept.
    Json r = call("icmtab.explore", {{"players", 3}, {"D", 20}, {"profile", c.profile}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_EQ(r["result"]["cfgId"], c.cfgId) << c.profile;
    EXPECT_EQ(r["result"]["profile"], c.kept) << c.profile;
  }
  const Json big = call("icmtab.explore", {{"players", 3}, {"profile", "g2"}})["result"];
  EXPECT_EQ(big["seats"][2]["name"], "BB");
  // The depth is left at its default of 20, and the "g" seat holds twice that.
  EXPECT_EQ(big["seats"][2]["stack"], 40);
  EXPECT_GT(big["seats"][2]["share"].get<double>(), big["seats"][0]["share"].get<double>());
  // One wrong argument at a time: too many players, a depth inside the bounds but not offered, an
  // unknown profile letter and an unreadable class.
  for (const Json& bad : {Json{{"players", 7}}, Json{{"D", 12}}, Json{{"profile", "x1"}}, Json{{"cls", "AKx"}}})
    EXPECT_FALSE(call("icmtab.explore", bad)["ok"].get<bool>()) << bad.dump();
  resetIcmIndex();
}

TEST(IcmTabCommands, ExplorerSaysWhatIsMissingAndWaitsForBothFiles) {
  setIcmIndex({"3_10_eq", "5_30_g3"}, "icm/");
  Json lib = call("icmtab.library", Json::object());
  EXPECT_EQ(lib["result"]["players"], Json({3, 5}));
  EXPECT_EQ(lib["result"]["depths"], Json({10, 30}));
  // 4_10_eq is a valid name but not in the index, so the reply describes the table without
  // offering spots.
  Json missing = call("icmtab.explore", {{"players", 4}, {"D", 10}})["result"];
  EXPECT_EQ(missing["status"], "missing");
  EXPECT_EQ(missing["configText"], icmConfigText(*parseIcmConfigName("4_10_eq")).current());
  EXPECT_EQ(missing["spots"].size(), 0u);
  EXPECT_EQ(missing["seats"].size(), 4u);  // the seats still read

  // The real files are fetched first, under their normal path, to be installed later under another
  // one at a moment the test chooses.
  AssetBytes ci = findAsset("icm/3_10_eq_i.bin"), cc = findAsset("icm/3_10_eq_c.bin");
  ASSERT_TRUE(ci && cc);
  std::vector<std::string> asked;
  // The callback holds a reference to the local `asked`, so it has to be removed before the test
  // ends.
  setAssetRequester([&](const std::string& path) { asked.push_back(path); });
  setDirectFileMode(false);
  // The new prefix gives paths that nothing has loaded yet. Without it the solutions could already
  // be in memory and "loading" would never be seen.
  setIcmIndex({"3_10_eq"}, "exploretest/");
  const Json args = {{"players", 3}, {"D", 10}};
  EXPECT_EQ(call("icmtab.explore", args)["result"]["status"], "loading");
  // One call must ask for both files. If it stopped at the first missing one, the page would wait
  // for them one after the other.
  EXPECT_EQ(asked, (std::vector<std::string>{"exploretest/3_10_eq_i.bin", "exploretest/3_10_eq_c.bin"}));
  installAsset("exploretest/3_10_eq_i.bin", *ci);
  // With only the ICM file present the explorer still has to wait.
  EXPECT_EQ(call("icmtab.explore", args)["result"]["status"], "loading");
  installAsset("exploretest/3_10_eq_c.bin", *cc);
  Json ready = call("icmtab.explore", args)["result"];
  EXPECT_EQ(ready["status"], "ready");
  EXPECT_GT(ready["spots"].size(), 0u);
  // Three explore calls led to two requests in all: a file already asked for is not asked for
  // again.
  EXPECT_EQ(asked.size(), 2u);
  setDirectFileMode(true);
  setAssetRequester({});
  resetIcmIndex();
  EXPECT_FALSE(call("icmtab.library", Json::object())["result"]["players"].empty());
}

// std::tolower takes an int that must fit an unsigned char, and a plain char may be negative for
// the bytes of accented letters, hence the cast.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(IcmTabCommands, CorrectionExplainsTheClassFromBothSolutions) {
  setIcmIndex({"3_10_eq", "4_15_eq"}, "icm/");
  const std::string cfgId = "4_15_eq";
  const IcmSolutionPtr icm = icmSolutionNow(cfgId, IcmMode::Icm);
  const IcmSolutionPtr chip = icmSolutionNow(cfgId, IcmMode::Chip);
  ASSERT_TRUE(icm && chip);
  const IcmTree& tree = icm->tree;

  // A node and class where the best actions differ, and a call of a
  // heads-up shove, from the solutions themselves.
  int diffNode = -1, diffCls = -1, callNode = -1, callCls = -1, shiftNode = -1, shiftCls = -1;
  // Searches the real solutions for examples instead of fixing node numbers, so the test keeps
  // working when the library is solved again. Each pair keeps the first match, because its node is
  // negative only until then.
  for (const auto& [id, strat] : icm->strat) {
    if (!chip->strat.count(id)) continue;
    for (int c = 0; c < kClassCount; ++c) {
      auto cmp = icmVsChip(*icm, *chip, id, c);
      // No comparison means the node is not usable in both solutions, so the remaining classes are
      // skipped.
      if (!cmp) break;
      if (diffNode < 0 && cmp->bestIcm != cmp->bestChip) diffNode = id, diffCls = c;
      // Same best action, but a frequency that moves by at least 10 points: the case with its own
      // sentence in the panel.
      if (shiftNode < 0 && cmp->bestIcm == cmp->bestChip && cmp->shift >= 0.1) shiftNode = id, shiftCls = c;
      const RequiredEquity need = requiredCallEquity(*icm, *chip, id, c);
      // Both equities must exist, which singles out nodes facing a shove that can be called, and
      // the ICM one must be higher so that the risk premium is positive.
      if (callNode < 0 && need.icm && need.chip && *need.icm > *need.chip) callNode = id, callCls = c;
    }
  }
  ASSERT_GE(diffNode, 0);
  ASSERT_GE(callNode, 0);
  ASSERT_GE(shiftNode, 0);

  const Json r = call("icmtab.correction", {{"cfgId", cfgId}, {"node", diffNode}, {"cls", diffCls}});
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  const Json& c = r["result"];
  const IcmVsChip cmp = *icmVsChip(*icm, *chip, diffNode, diffCls);
  const DecisionNode& d = tree.nodes[diffNode];
  const std::string name = handClass(diffCls).name;
  EXPECT_EQ(c["title"]["en"], name + " · " + icmSeatName(tree.n, d.p).en);
  EXPECT_EQ(c["compactTitle"]["fr"], "Correction · " + name + " · " + icmSeatName(tree.n, d.p).fr);
  ASSERT_EQ(c["rows"].size(), d.actions.size());
  EXPECT_EQ(c["bestIcm"], cmp.bestIcm);
  EXPECT_EQ(c["bestChip"], cmp.bestChip);
  for (size_t a = 0; a < d.actions.size(); ++a) {
    const Json& row = c["rows"][a];
    EXPECT_EQ(row["label"]["en"], icmActionLabel(d, static_cast<int>(a)).en);
    EXPECT_EQ(row["icm"]["fr"], pct(cmp.icm[a], Lang::Fr));
    EXPECT_EQ(row["icmEv"]["en"], poolPercent(cmp.icmEv[a], Lang::En));
    EXPECT_EQ(row["chip"]["en"], pct(cmp.chip[a], Lang::En));
    EXPECT_EQ(row["chipEv"]["fr"], oneDecimal(cmp.chipEv[a], Lang::Fr));
  }
  EXPECT_EQ(c["decision"]["en"], "ICM changes the decision: in chips " + lower(icmActionLabel(d, cmp.bestChip).en) +
                                     ", under ICM " + lower(icmActionLabel(d, cmp.bestIcm).en) + ".");
  const std::string note = c["evNote"]["en"];
  const std::string worth = "is worth " + poolPercent(chipValue(icm->cfg.stacks), Lang::En) + " of the prize pool here.";
  // Only the end of the note is compared. std::min keeps the start position from wrapping below
  // zero if the note is shorter than the expected ending; the comparison then fails instead of
  // substr throwing.
  EXPECT_EQ(note.substr(note.size() - std::min(note.size(), worth.size())), worth);

  const Json k = call("icmtab.correction", {{"cfgId", cfgId}, {"node", callNode}, {"cls", callCls}});
  ASSERT_TRUE(k["ok"].get<bool>()) << k.dump();
  // The equities are fractions and the premium is their difference in points: 0.40 in chips and
  // 0.45 under ICM make 5.0.
  const RequiredEquity need = requiredCallEquity(*icm, *chip, callNode, callCls);
  EXPECT_EQ(k["result"]["call"]["en"], "To call this shove: " + pct1(*need.chip, Lang::En) + " equity in chips, " +
                                           pct1(*need.icm, Lang::En) + " under ICM, a risk premium of " +
                                           oneDecimal((*need.icm - *need.chip) * 100, Lang::En) + " points.");
  // The open has no shove to call.
  const Json open = call("icmtab.correction", {{"cfgId", cfgId}, {"node", tree.root.index}, {"cls", 0}});
  EXPECT_TRUE(open["result"]["call"].is_null()) << open.dump();
  const Json shift = call("icmtab.correction", {{"cfgId", cfgId}, {"node", shiftNode}, {"cls", shiftCls}});
  // The sentence gives whole points, rounded half up: a shift of 0.125 is 12.5 and reads 13.
  const long points = static_cast<long>(roundHalfUp(icmVsChip(*icm, *chip, shiftNode, shiftCls)->shift * 100));
  EXPECT_EQ(shift["result"]["decision"]["fr"],
            "Même meilleure action, mais la fréquence change de " + std::to_string(points) + " points.");

  // A configuration outside the index, a node one past the end of the tree, and class 169 where
  // the last one is 168.
  for (const Json& bad : {Json{{"cfgId", "5_10_eq"}, {"node", 0}, {"cls", 0}},
                          Json{{"cfgId", cfgId}, {"node", static_cast<int>(tree.nodes.size())}, {"cls", 0}},
                          Json{{"cfgId", cfgId}, {"node", 0}, {"cls", 169}}})
    EXPECT_FALSE(call("icmtab.correction", bad)["ok"].get<bool>()) << bad.dump();

  // The configuration is in the index, but its files are not at this prefix, so the reply must be
  // a successful `loading` and not an error.
  setIcmIndex({"3_10_eq"}, "nowhere/");
  const Json loading = call("icmtab.correction", {{"cfgId", "3_10_eq"}, {"node", 0}, {"cls", 0}});
  ASSERT_TRUE(loading["ok"].get<bool>()) << loading.dump();
  EXPECT_TRUE(loading["result"]["loading"].get<bool>());
  resetIcmIndex();
}

}  // namespace
}  // namespace vaskel::api
