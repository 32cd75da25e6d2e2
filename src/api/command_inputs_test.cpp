// Commands check their inputs: each bad input gets a clear error that names
// the field at fault, or the right answer where one exists.
#include <gtest/gtest.h>

#include <functional>

#include "api/registry.h"

namespace vaskel::api {
namespace {

// Goes through the registry's dispatch, so the cases see the same ok, result and error envelope as
// a real caller.
Json call(const std::string& cmd, const Json& args) { return dispatchJson(cmd, args); }

// A three-handed hand, the button (chair 0) to act facing the big blind.
Json liveHand() {
  Json start = call("hand.start", Json::parse(R"({"seed": 1, "handId": 3, "button": 0, "sb": 50, "bb": 100,
      "seats": [{"id": "hero", "name": "Moi", "stack": 2000}, {"id": "b", "stack": 2000}, {"id": "c", "stack": 2000}]})"));
  // EXPECT and not ASSERT: googletest's fatal assertions return without a value, which a function
  // returning Json does not allow.
  EXPECT_TRUE(start["ok"].get<bool>()) << start.dump();
  return start["result"]["hand"];
}

// Runs a table of calls, each expected either to succeed or to fail with an English error
// containing a given fragment. Most fragments include the quoted field name, which is how the test
// proves that the error points at the right argument.
TEST(CommandInputs, BadInputsAreRefusedNamingTheField) {
  const Json hand = liveHand();
  // The chair cases below depend on this: chair 1 is valid but out of turn, while chair 5 is
  // outside 0 to 2.
  ASSERT_EQ(hand["toAct"], 0);
  // Starts from a legal fold and lets each case override or add keys, so a refusal can only come
  // from the keys it passes.
  auto verdict = [&](Json extra) {
    Json args{{"hand", hand}, {"action", {{"type", "fold"}}}};
    for (auto& [k, v] : extra.items()) args[k] = v;
    return args;
  };
  // Changes one value deep inside a copy of the valid hand, addressed by a JSON pointer such as
  // /seats/1/id; the shared hand stays intact for the other cases.
  auto handWith = [&](const char* pointer, Json value) {
    Json h = hand;
    h[Json::json_pointer(pointer)] = value;
    return Json{{"hand", h}};
  };
  // A well-formed list of 169 weights that holds no hand, so it gets past the shape check and must
  // be refused as an empty range.
  const Json zeros(std::vector<double>(169, 0.0));
  // The expected field shows which layer refuses: a raise to "big" fails while being read and
  // names "action.to", whereas a raise to -1 is a proper number that the engine rejects, naming
  // "action".
  const struct {
    const char* cmd;
    Json args;
    const char* error;  // part of the English error; null: the call succeeds
    std::function<void(const Json&)> check;
  } cases[] = {
      {"coach.preflopVerdict", verdict({}), nullptr, nullptr},
      {"coach.preflopVerdict", verdict({{"chair", 5}}), "\"chair\"", nullptr},
      {"coach.preflopVerdict", verdict({{"chair", 1}}), "\"chair\": it is not this chair's turn", nullptr},
      {"coach.preflopVerdict", verdict({{"action", {{"type", "check"}}}}), "\"action\": Cannot check", nullptr},
      {"coach.preflopVerdict", verdict({{"action", {{"type", "raise"}, {"to", -1}}}}), "\"action\"", nullptr},
      {"coach.preflopVerdict", verdict({{"action", {{"type", "raise"}, {"to", 0.5}}}}), "\"action\"", nullptr},
      {"coach.preflopVerdict", verdict({{"action", {{"type", "raise"}, {"to", "big"}}}}), "\"action.to\"", nullptr},
      {"coach.preflopVerdict", verdict({{"level", "zz"}}), "\"level\"", nullptr},
      {"coach.preflopVerdict", verdict({{"thresholdBB", -1}}), "\"thresholdBB\"", nullptr},
      {"hand.act", {{"hand", hand}, {"action", {{"type", 5}}}}, "\"action.type\"", nullptr},
      {"hand.legal", handWith("/currentBet", 1e12), "current bet", nullptr},
      {"hand.legal", handWith("/seats/1/id", "hero"), "player id used twice", nullptr},
      {"hand.start",
       Json::parse(R"({"button": 0, "sb": 50, "bb": 100, "seats": [{"id": "a", "stack": 2000}, {"id": "a", "stack": 2000}]})"),
       "twice", nullptr},
      {"pushfold.chart", {{"stack", -5}, {"position", 0}}, "\"stack\"", nullptr},
      {"pushfold.chart", {{"stack", 10}, {"position", 99}, {"players", 2}}, "\"position\"", nullptr},
      {"pushfold.chart", {{"stack", 10}, {"position", 0}, {"players", 2}}, nullptr, nullptr},
      {"pushfold.pushEv", {{"class", "AA"}, {"stack", 1.7e308}, {"position", 0}, {"push", "22+"}}, "\"stack\"", nullptr},
      {"pushfold.pushEv", {{"class", "AA"}, {"spot", {{"stack", 1.7e308}, {"callerPosts", {1}}, {"dead", 1.5}}}, {"push", "22+"}},
       "1,000,000 BB", nullptr},
      {"icm.equity", {{"stacks", {1e308, 1e308}}, {"payouts", {50, 30}}}, nullptr,
       [](const Json& r) {
         // The two stacks add up to 2e308, beyond the largest double, so a plain sum would be
         // infinite. Equal stacks must still share the 50 + 30 evenly, 40 each.
         EXPECT_NEAR(r["equities"][0].get<double>(), 40, 1e-9);
         EXPECT_NEAR(r["equities"][1].get<double>(), 40, 1e-9);
       }},
      {"eval", {{"cards", "As Ks Qs Js Ts 9s 8s 7s"}}, "\"cards\"", nullptr},
      {"equity.vsRange", {{"class", "AKs"}, {"range", zeros}}, "\"range\": empty range", nullptr},
      {"equity.rangeVsRange", {{"a", "QQ+"}, {"b", ""}}, "\"b\"", nullptr},
      {"equity.callEv", {{"class", "AKs"}, {"range", "QQ+"}, {"pot", 10}, {"toCall", -1}}, "\"toCall\"", nullptr},
      {"equity.monteCarlo", {{"hero", "As Ks"}, {"ranges", {"QQ+", zeros}}}, "\"ranges[1]\"", nullptr},
      {"tournament.payouts", {{"fieldSize", 10}, {"paidPlaces", 20}}, "\"paidPlaces\"", nullptr},
  };
  for (const auto& c : cases) {
    const Json out = call(c.cmd, c.args);
    // The dump is cut to 120 characters because many cases carry a whole hand or 169 weights.
    const std::string what = std::string(c.cmd) + " " + c.args.dump().substr(0, 120);
    if (!c.error) {
      ASSERT_TRUE(out["ok"].get<bool>()) << what << "\n" << out.dump().substr(0, 300);
      if (c.check) c.check(out["result"]);
      continue;
    }
    // ASSERT stops here if a bad input is accepted, since the error texts read below would not be
    // there.
    ASSERT_FALSE(out["ok"].get<bool>()) << what << "\n" << out.dump().substr(0, 300);
    EXPECT_NE(out["error"]["en"].get<std::string>().find(c.error), std::string::npos)
        << what << "\n" << out["error"]["en"];
    EXPECT_FALSE(out["error"]["fr"].get<std::string>().empty()) << what;
  }
}

}  // namespace
}  // namespace vaskel::api
