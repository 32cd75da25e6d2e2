/*
 * Checks that a hand survives saving to JSON and loading back unchanged, that damaged JSON is
 * refused, and that the input of a new hand is read correctly. Hands are built and played with the
 * start, table and act helpers, turned into JSON, then either loaded straight back and compared
 * whole or edited first so that a rule breaks. The expected English fragments tie each refusal to
 * its cause; many of them are worded by validateHand, not by the JSON reader.
 */
#include "engine/hand_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/testing.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;
using A = ActionType;
using Json = nlohmann::json;

// A finished hand with every kind of event: antes, blinds, deal, actions,
// an uncalled bet, streets, shows and two pots.
HandState finishedHand() {
  // After the ante of 10, chair 3 has 390 left, the button 50 and the small blind 990, so each
  // raise below is exactly all-in. The small blind gets 600 back, leaving a main pot of 4 x (10 +
  // 50) = 240 and a side pot of 2 x 340 + 50 = 730.
  HandState h = start(table({60, 1000, 1000, 400}, 0, 50, 100, 10, AnteType::Classic));
  act(h, A::Raise, 390);  // chair 3 all-in
  act(h, A::Call);        // button all-in short
  act(h, A::Raise, 990);  // SB all-in over the top
  act(h, A::Fold);        // BB
  return h;
}

TEST(HandJson, RoundTripKeepsEveryField) {
  HandState done = finishedHand();
  ASSERT_TRUE(done.done);
  ASSERT_GE(done.pots.size(), 2u);
  Json j = handToJson(done);
  EXPECT_EQ(j["anteType"], "classic");
  EXPECT_EQ(j["events"][0]["kind"], "ante");
  EXPECT_TRUE(j["seats"][0].contains("startStack"));
  auto back = handFromJson(j);
  ASSERT_TRUE(back.ok()) << back.error().text.en;
  EXPECT_EQ(*back, done);

  // A live hand, saved and restored mid-street, continues exactly.
  HandState live = start(table({0, 2000, 2000, 2000}, 1, 50, 100, 100, AnteType::BigBlind), 3);
  // Chair 0 is empty, so the button, chair 1, opens. Two calls bring the flop and the small blind
  // checks, which leaves the save point in the middle of a betting round with a player still to
  // act.
  act(live, A::Raise, 250);
  act(live, A::Call);
  act(live, A::Call);
  act(live, A::Check);
  auto copy = handFromText(handToText(live));
  ASSERT_TRUE(copy.ok()) << copy.error().text.en;
  EXPECT_EQ(*copy, live);
  // Both copies receive the same actions. The turn and river can only agree if the remaining deck
  // was restored in the same order.
  for (HandState* h : {&live, &*copy}) {
    act(*h, A::Bet, 300);
    while (!h->done) act(*h, A::Call);
  }
  EXPECT_EQ(*copy, live);
}

TEST(HandJson, RefusesBrokenHandsWholesale) {
  HandState live = start(table({1000, 1000, 1000}, 0, 50, 100));
  act(live, A::Call);
  const Json good = handToJson(live);
  ASSERT_TRUE(handFromJson(good).ok());

  // Each edit starts from a valid preflop hand of three players, and inEnglish is a fragment of
  // the message expected. The first check to fail decides it: emptying chair 1 also removes two
  // known cards, so 46 deck cards against the 48 due for two players are reported before the
  // missing player to act.
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    const char* inEnglish;
  } cases[] = {
      {"missing deck", [](Json& j) { j.erase("deck"); }, "\"deck\": missing"},
      {"negative stack", [](Json& j) { j["seats"][1]["stack"] = -5; }, "\"seats[1].stack\": negative"},
      {"text amount", [](Json& j) { j["currentBet"] = "100"; }, "\"currentBet\": expected an integer"},
      {"fractional amount", [](Json& j) { j["sb"] = 50.5; }, "\"sb\": expected an integer"},
      {"duplicated card", [](Json& j) { j["deck"][0] = j["seats"][0]["hole"][0]; }, "duplicated card"},
      {"card out of range", [](Json& j) { j["board"] = {52, 1, 2}; }, "\"board[0]\": out of range"},
      {"card missing", [](Json& j) { j["deck"].erase(j["deck"].size() - 1); }, "number of cards in the deck"},
      {"three hole cards", [](Json& j) { j["seats"][2]["hole"].push_back(5); }, "list too long"},
      {"one hole card", [](Json& j) { j["seats"][2]["hole"].erase(1); }, "expected two cards"},
      {"board without street", [](Json& j) { j["street"] = 1; }, "street and board"},
      {"chips from nowhere", [](Json& j) { j["seats"][0]["stack"] = 5000; }, "chips unaccounted for"},
      {"nobody to act", [](Json& j) { j["toAct"] = -1; }, "player to act"},
      {"empty chair to act", [](Json& j) { j["seats"][1] = nullptr; }, "number of cards in the deck"},
      {"chairs and seats differ", [](Json& j) { j["n"] = 4; }, "one entry per chair"},
      {"unknown ante type", [](Json& j) { j["anteType"] = "big"; }, "\"anteType\""},
      {"unknown event", [](Json& j) { j["events"][0]["kind"] = "boom"; }, "unknown event kind"},
      {"event seat", [](Json& j) { j["events"][0]["seat"] = 8; }, "event chair"},
      {"not an object", [](Json& j) { j = Json::array(); }, "expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that one edit can't cause the next refusal.
    Json j = good;
    c.edit(j);
    auto r = handFromJson(j);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().text.en.find(c.inEnglish), std::string::npos) << r.error().text.en;
    EXPECT_FALSE(r.error().text.fr.empty());
    EXPECT_NE(r.error().text.fr, r.error().text.en);
  }
  auto text = handFromText("{\"handId\": 1,");
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error().text.en, "unreadable hand: invalid JSON");
}

TEST(HandJson, InputOfANewHand) {
  Json j = Json::parse(R"({"handId": 4, "button": 1, "sb": 5, "bb": 10, "ante": 2, "anteType": "bb",
                           "seats": [{"id": "hero", "name": "Moi", "stack": 500}, null, {"id": "b1", "stack": 300}]})");
  auto in = handInputFromJson(j);
  ASSERT_TRUE(in.ok()) << in.error().text.en;
  EXPECT_EQ(in->handId, 4);
  EXPECT_EQ(in->anteType, AnteType::BigBlind);
  ASSERT_EQ(in->seats.size(), 3u);
  EXPECT_FALSE(in->seats[1]);
  // The third seat gives no name, so its id stands in for it.
  EXPECT_EQ(in->seats[2]->name, "b1");
  j["seats"][0]["stack"] = -1;
  EXPECT_NE(handInputFromJson(j).error().text.en.find("negative"), std::string::npos);
}

}  // namespace
}  // namespace vaskel
