/*
 * Exercises the session one line at a time and as a stream. The first test plays a tournament
 * through JSON requests alone, passing the handle it was given to each later request, and compares
 * a saved copy with its source. The second feeds a fixed block of lines and checks the number of
 * failures, the order of the answers and the echoed ids.
 */
#include "api/session.h"

#include <gtest/gtest.h>

#include <sstream>

#include "api/registry.h"

namespace vaskel::api {
namespace {

Json ask(const Json& request) { return Json::parse(sessionAnswer(request.dump())); }

// Expects success without stopping the test: on a failed answer the failure is recorded and null
// is returned, since [] on a non-const object inserts a missing key.
Json result(const Json& request) {
  Json a = ask(request);
  EXPECT_TRUE(a["ok"].get<bool>()) << request.dump() << " → " << a.dump();
  return a["result"];
}

// One process, one session: a tournament created, played to the hero's turn,
// acted on, saved and loaded again, by its handles.
TEST(Session, DrivesATournamentByItsHandles) {
  Json created = result({{"cmd", "tournament.create"},
                         {"args", {{"cfg", {{"fieldSize", 9}, {"seed", 5}}}, {"settings", {{"pace", "turbo"}}}}}});
  const int handle = created["handle"];
  double now = 1;
  Json view;
  // The test supplies the time itself, 50 more per tick. The bound turns a hero's turn that never
  // comes into a failure instead of an endless loop.
  for (int i = 0; i < 20000; ++i) {
    result({{"cmd", "tournament.tick"}, {"args", {{"handle", handle}, {"now", now += 50}}}});
    view = result({{"cmd", "tournament.view"}, {"args", {{"handle", handle}}}});
    if (!view["legal"].is_null()) break;
  }
  ASSERT_FALSE(view["legal"].is_null()) << "the hero's turn never came";
  // Counted before the fold, so the copy loaded later must hold exactly one event more.
  const size_t events = view["hand"]["events"].size();
  Json acted = result({{"cmd", "tournament.heroAct"}, {"args", {{"handle", handle}, {"action", {{"type", "fold"}}}}}});
  EXPECT_TRUE(acted["accepted"].get<bool>());

  const std::string text = result({{"cmd", "tournament.serialize"}, {"args", {{"handle", handle}}}})["text"];
  Json loaded = result({{"cmd", "tournament.deserialize"}, {"args", {{"text", text}, {"now", now}}}});
  const int copy = loaded["handle"];
  EXPECT_NE(copy, handle);
  EXPECT_EQ(loaded["view"]["hand"]["events"].size(), events + 1);
  // Both go on the same way, frame for frame.
  for (int i = 0; i < 200; ++i) {
    now += 50;
    for (int h : {handle, copy}) result({{"cmd", "tournament.tick"}, {"args", {{"handle", h}, {"now", now}}}});
  }
  auto viewOf = [&](int h) { return result({{"cmd", "tournament.view"}, {"args", {{"handle", h}}}})["hand"]; };
  EXPECT_EQ(viewOf(copy), viewOf(handle));

  result({{"cmd", "tournament.destroy"}, {"args", {{"handle", copy}}}});
  // Uses ask, not result, because a destroyed handle must be answered with an error.
  Json gone = ask({{"cmd", "tournament.view"}, {"args", {{"handle", copy}}}});
  EXPECT_FALSE(gone["ok"].get<bool>());
  result({{"cmd", "tournament.destroy"}, {"args", {{"handle", handle}}}});
}

// Eight lines go in and two are blank, so six answers come out. Four fail: the broken JSON, the
// array, the request without a command and the unknown command.
TEST(Session, OneAnswerPerRequestLine) {
  std::istringstream in(
      "{\"cmd\":\"eval\",\"args\":{\"cards\":\"As Ks Qs Js Ts\"},\"id\":1}\n"
      "\n"
      "   \n"
      "{not json\n"
      "[1,2]\n"
      "{\"args\":{},\"id\":\"x\"}\n"
      "{\"cmd\":\"nope\",\"id\":[2]}\n"
      "{\"cmd\":\"commands\"}");  // the last line without a newline
  std::ostringstream out;
  EXPECT_EQ(runSession(in, out), 4);
  std::istringstream answers(out.str());
  std::vector<Json> got;
  for (std::string line; std::getline(answers, line);) got.push_back(Json::parse(line));
  ASSERT_EQ(got.size(), 6u);
  struct Expect {
    bool ok;
    Json id;
    const char* inEnglish;
  } want[] = {
      {true, 1, ""},
      {false, nullptr, "one JSON object per line"},
      {false, nullptr, "one JSON object per line"},
      {false, "x", "without \"cmd\""},
      {false, Json::array({2}), "unknown command"},
      {true, nullptr, ""},
  };
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i]["ok"].get<bool>(), want[i].ok) << got[i].dump();
    // value() gives null when the answer has no "id", which matches the nullptr entries.
    EXPECT_EQ(got[i].value("id", Json()), want[i].id) << got[i].dump();
    if (!want[i].ok) {
      EXPECT_NE(got[i]["error"]["en"].get<std::string>().find(want[i].inEnglish), std::string::npos) << got[i].dump();
    }
  }
  EXPECT_EQ(got[0]["result"]["en"], "Royal flush");
}

}  // namespace
}  // namespace vaskel::api
