/*
 * Runs the leak commands through the registry and checks what the page would receive. Stored texts
 * are chained as the page does it: the log and hands returned by leaks.append are fed to the next
 * append and then to leaks.report. The replay test builds its decision record directly instead.
 * The last test sends the same stored texts by two routes, inside the JSON arguments and beside
 * them in RawTexts, and requires equal answers.
 */
#include <gtest/gtest.h>

#include "api/command_testing.h"
#include "api/raw_texts.h"
#include "training/leaks.h"

namespace vaskel::api {
namespace {

using testing::ok;

// 2026-12-21 00:00 UTC, a Monday.
constexpr double kMonday = 1797811200000.0;

// The four frequencies are in the order fold, passive, raise, all-in. The tid and hid given here
// form the hand key "a:1|3" that the replay test uses.
DecisionRecord replayCase(std::array<double, 4> f) {
  DecisionRecord r;
  r.t = kMonday;
  r.tid = "a:1";
  r.hid = 3;
  r.kind = "vsOpen";
  r.pos = "CO";
  r.n = 6;
  r.hand = "Q9o";
  r.cat = "fold";
  r.loss = 1;
  r.best = "Call";
  r.f = f;
  return r;
}

TEST(LeakReplay, CommandBuildsPromptTableAndFindsTheKeptHand) {
  DecisionRecord r = replayCase({0.5, 0.15, 0.35, 0});
  // Passive has the highest EV, 0.5, so fold shows 0.48 − 0.5 = −0.02 BB. Raise has no EV and
  // shows a dash. All-in has neither an EV nor any frequency and gets no row.
  r.ev = std::array<std::optional<double>, 4>{0.48, 0.5, std::nullopt, std::nullopt};
  r.eff = 22.46;
  r.taken = "Fold";
  r.bestFreqs = "call 15%";
  // The key has to equal the one built from the record's tid and hid, or the replay returns a null
  // hand.
  const Json hands = Json::array({Json{{"key", "a:1|3"}, {"loss", 1}, {"rec", Json{{"id", 3}}}}});
  Json out = ok("leaks.replay", {{"record", decisionJson(r)}, {"hands", hands.dump()}});
  EXPECT_EQ(out["prompt"]["en"], "Your turn: you are CO with Q9o, 22.5 BB effective. What do you play?");
  EXPECT_EQ(out["hand"]["id"], 3);
  // The verdict fields belong to the reply only when a cat is sent.
  EXPECT_FALSE(out.contains("right"));
  // No hands are sent this time, so the hand comes back null while the verdict still works.
  out = ok("leaks.replay", {{"record", decisionJson(r)}, {"cat", "raise"}});
  EXPECT_TRUE(out["hand"].is_null());
  EXPECT_TRUE(out["right"].get<bool>());  // the solver raises 35%
  EXPECT_EQ(out["verdict"]["en"], "Good choice this time.");
  ASSERT_EQ(out["rows"].size(), 3u);
  EXPECT_EQ(out["rows"][0]["evGap"]["en"], "−0.02 BB");
  EXPECT_EQ(out["rows"][1]["evGap"]["en"], "best");
  EXPECT_EQ(out["rows"][1]["markers"][0]["en"], "reference");
  EXPECT_EQ(out["rows"][2]["evGap"]["en"], "—");
  EXPECT_EQ(out["rows"][2]["markers"][0]["en"], "your choice");
  EXPECT_EQ(out["rows"][0]["markers"][0]["en"], "played in the game");
  EXPECT_EQ(out["summary"]["en"], "In the game you played Fold; the reference: Call (call 15%).");
  r.f = {0.1, 0.9, 0, 0};  // folding 10%, and no EV for a fold
  r.ev.reset();
  out = ok("leaks.replay", {{"record", decisionJson(r)}, {"cat", "fold"}});
  // With no EVs left the frequencies decide: a fold played 10% of the time is not accepted, though
  // the raise at 35% was.
  EXPECT_EQ(out["verdict"]["fr"], "Pas encore : la référence joue call.");
  EXPECT_FALSE(testing::call("leaks.replay", {{"record", 3}})["ok"].get<bool>());
  EXPECT_FALSE(testing::call("leaks.replay", {{"record", decisionJson(r)}, {"cat", "jam"}})["ok"].get<bool>());
}

TEST(LeakCommands, AppendAndReportThroughTheStoredTexts) {
  Json v{{"evaluated", true}, {"evLossBB", 0.8}, {"kind", "pushfold"}, {"hand", "T8s"}, {"pos", "SB"},
         {"nPlayers", 2}, {"cls", 60}, {"cat", "fold"}, {"effBB", 9}, {"solverFreqs", {0, 0, 0, 1}},
         {"best", "Tapis"}, {"taken", "Fold"}};
  // The extra braces make verdicts a list holding one object with at and v.
  Json rec{{"id", 4}, {"verdicts", {{{"at", 6}, {"v", v}}}}, {"text", "x"}};
  // A log that cannot be read counts as empty, so the append still succeeds and adds the decision.
  Json a = ok("leaks.append", {{"log", "not json"}, {"hands", ""}, {"tkey", "t:9"}, {"record", rec}, {"t", kMonday}});
  EXPECT_EQ(a["added"], 1);
  // The same tournament key and hand id are recognised although t differs: nothing is added and
  // the log text stays identical.
  Json b = ok("leaks.append", {{"log", a["log"]}, {"hands", a["hands"]}, {"tkey", "t:9"}, {"record", rec}, {"t", 1.0}});
  EXPECT_EQ(b["added"], 0);
  EXPECT_EQ(b["log"], a["log"]);
  // The icmLog and learn texts are broken JSON on purpose; the report must still be built from the
  // log. The decision is one second old, well inside the 7 days.
  Json rep = ok("leaks.report", {{"log", b["log"]}, {"hands", b["hands"]}, {"icmLog", "[bad"}, {"learn", "{"},
                                 {"period", 7}, {"now", kMonday + 1000}, {"tzOffsetMin", 60}});
  EXPECT_EQ(rep["figures"]["decisions"], 1);
  EXPECT_TRUE(rep["mistakes"][0]["replayable"].get<bool>());
  // Two players give the band "Heads-up", even with 9 BB effective.
  EXPECT_EQ(rep["spots"][0]["band"]["en"], "Heads-up");
  // 14 lies within the 0 to 30 range of the argument, so it is the separate test for 0, 7 or 30
  // that refuses it.
  EXPECT_FALSE(testing::call("leaks.report", {{"period", 14}, {"now", 0}})["ok"].get<bool>());
  EXPECT_FALSE(testing::call("leaks.append", {{"tkey", "t"}, {"record", "x"}, {"t", 0}})["ok"].get<bool>());
}

// The stored texts give the same answers whether they come raw or as JSON
// strings, and a caller taking raw texts gets the reply's texts back raw.
TEST(LeakCommands, RawTextsAnswerAsTheJsonStrings) {
  Json v{{"evaluated", true}, {"evLossBB", 1.5}, {"kind", "pushfold"}, {"hand", "T8s"}, {"pos", "SB"},
         {"nPlayers", 2}, {"cls", 60}, {"cat", "fold"}, {"effBB", 9}, {"solverFreqs", {0, 0, 0, 1}},
         {"best", "Tapis"}, {"taken", "Fold"}};
  // A tournament key with quotes, backslashes and non-ASCII text ends up,
  // escaped, in both stored texts.
  const std::string tkey = "t:\"é\\\\n\"ü€🂡";
  Json rec{{"id", 4}, {"verdicts", {{{"at", 6}, {"v", v}}}}, {"text", "« x » \"q\" \\"}};
  const Json appendArgs{{"tkey", tkey}, {"record", rec}, {"t", kMonday}};
  Json first = ok("leaks.append", appendArgs);
  const std::string log = first["log"], hands = first["hands"];
  // Makes sure that the log really holds an escaped backslash; without one the comparisons below
  // would not exercise escaping.
  ASSERT_NE(log.find("\\\\"), std::string::npos);

  // Takes args by value, so the shared argument objects stay free of texts and can serve the raw
  // call too.
  auto withJson = [](Json args, const std::vector<std::pair<const char*, std::string>>& texts) {
    for (const auto& [k, t] : texts) args[k] = t;
    return args;
  };
  auto rawCall = [](const char* cmd, const Json& args, const std::vector<std::pair<const char*, std::string>>& texts,
                    RawTexts& raw) {
    // The same RawTexts is used for several calls, and a text left from the previous one would
    // otherwise be sent again.
    raw.in.clear();
    for (const auto& [k, t] : texts) raw.in[k] = t;
    return Json::parse(dispatchWithTexts(cmd, args.dump(), raw));
  };

  // A new hand id is needed, as a repeat of hand 4 would add nothing.
  Json rec2 = rec;
  rec2["id"] = 5;
  const Json more{{"tkey", tkey}, {"record", rec2}, {"t", kMonday + 60000}};
  const std::vector<std::pair<const char*, std::string>> stored{{"log", log}, {"hands", hands}};
  RawTexts raw;
  Json viaJson = testing::call("leaks.append", withJson(more, stored));
  Json viaRaw = rawCall("leaks.append", more, stored, raw);
  ASSERT_TRUE(viaRaw["ok"].get<bool>());
  EXPECT_FALSE(viaRaw["result"].contains("log"));  // given back beside the reply
  EXPECT_EQ(viaRaw["result"]["added"], 1);
  // The raw text must equal the JSON string after decoding, byte for byte.
  EXPECT_EQ(raw.out.at("log"), viaJson["result"]["log"].get<std::string>());
  EXPECT_EQ(raw.out.at("hands"), viaJson["result"]["hands"].get<std::string>());

  const Json reportArgs{{"period", 0}, {"now", kMonday + 120000}, {"tzOffsetMin", 60}};
  // The strings are copied out of raw.out, so they survive the next call that reuses raw. The
  // icmLog text lacks its closing bracket, while learn is valid JSON whose value is a single
  // backslash.
  const std::vector<std::pair<const char*, std::string>> grown{{"log", raw.out.at("log")},
                                                               {"hands", raw.out.at("hands")},
                                                               {"icmLog", "[\"\\u00e9\""},
                                                               {"learn", "{\"a\":\"\\\\\"}"}};
  Json reportJson = testing::call("leaks.report", withJson(reportArgs, grown));
  Json reportRaw = rawCall("leaks.report", reportArgs, grown, raw);
  EXPECT_EQ(reportRaw, reportJson);
  // The append before this left log and hands in raw.out; a report returns no stored texts, so
  // none may remain.
  EXPECT_TRUE(raw.out.empty());
  // One decision from hand 4 and one from hand 5.
  EXPECT_EQ(reportRaw["result"]["figures"]["decisions"], 2);

  // A raw text wins over a JSON string of the same name.
  Json shadowed = rawCall("leaks.report", withJson(reportArgs, {{"log", "[]"}}), grown, raw);
  // If the JSON string "[]" had been used, the log would be empty and the report would differ.
  EXPECT_EQ(shadowed, reportJson);

  const Json flagArgs{{"now", kMonday + 120000}};
  // learn.flagLeaks reads the same log under the name decisions; grown[0] is that log. No progress
  // is sent, so it starts from a fresh record.
  Json flagJson = testing::call("learn.flagLeaks", withJson(flagArgs, {{"decisions", grown[0].second}}));
  Json flagRaw = rawCall("learn.flagLeaks", flagArgs, {{"decisions", grown[0].second}}, raw);
  EXPECT_EQ(flagRaw, flagJson);
  ASSERT_TRUE(flagRaw["ok"].get<bool>());
  // This command returns its progress text inside the reply, so nothing is handed back beside it.
  EXPECT_TRUE(raw.out.empty());
}

}  // namespace
}  // namespace vaskel::api
