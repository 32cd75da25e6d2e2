// The save reader accepts exactly what the writer can write back: any save
// it loads, mutated or not, writes back to a text it loads again, identically,
// and still does so after play goes on from it.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "tournament/autoplay.h"
#include "tournament/tournament_json.h"

namespace vaskel {
namespace {

using Json = nlohmann::json;

// Every value of the save, containers included, by JSON pointer, grouped by
// field (list indexes left out) so that each field is as likely to change,
// however many records repeat it.
using Paths = std::map<std::string, std::vector<Json::json_pointer>>;

void collectPaths(const Json& j, const Json::json_pointer& at, const std::string& field, Paths& out) {
  out[field].push_back(at);
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) collectPaths(it.value(), at / it.key(), field + "/" + it.key(), out);
  else if (j.is_array())
    for (size_t i = 0; i < j.size(); ++i) collectPaths(j[i], at / i, field + "/*", out);
}

// Values a tampered or damaged save may hold in place of any field.
const std::vector<Json>& replacements() {
  static const std::vector<Json> values = {
      0, -1, 1, 2, 0.5, 255, 1e300, -1e300, 9007199254740992.0 /* 2^53 */, 2147483648.0, 4294967296.0,
      "", "x", nullptr, true, Json::array(), Json::object(), Json::array({255, 255}), Json::array({0})};
  return values;
}

// One random change: a field replaced, removed, or a list cut or grown.
Json mutate(const Json& good, const std::vector<const std::vector<Json::json_pointer>*>& fields, Rng& rng) {
  Json j = good;
  const auto& paths = *fields[rng.integer(static_cast<int>(fields.size()))];
  const Json::json_pointer& at = paths[rng.integer(static_cast<int>(paths.size()))];
  Json& target = j[at];
  switch (rng.integer(5)) {
    case 0:
      if (target.is_array() && !target.empty()) {
        target.erase(target.size() - 1);
        break;
      }
      [[fallthrough]];
    case 1:
      if (target.is_array() && !target.empty()) {
        const Json copy = target[rng.integer(static_cast<int>(target.size()))];
        target.push_back(copy);
        break;
      }
      [[fallthrough]];
    case 2:
      if (j[at.parent_pointer()].is_object()) {
        j[at.parent_pointer()].erase(at.back());
        break;
      }
      [[fallthrough]];
    default: {
      const auto& values = replacements();
      target = values[rng.integer(static_cast<int>(values.size()))];
    }
  }
  return j;
}

// The text `t` writes, which must load and write back the same text.
::testing::AssertionResult writesBackAndReloads(Tournament& t, const std::string& what) {
  const std::string text = serialize(t);
  auto again = deserialize(text);
  if (!again) return ::testing::AssertionFailure() << what << ": its save is refused: " << again.error().text.en;
  if (serialize(*again) != text) return ::testing::AssertionFailure() << what << ": its save does not write back the same";
  return ::testing::AssertionSuccess();
}

// The save of a hyper-turbo of `fieldSize` played `hands` hands in, with
// records, verdicts, chat and a bot's pending decision to change.
Json playedSave(int fieldSize, int seed, int hands) {
  TournamentConfig cfg = defaultConfig();
  cfg.fieldSize = fieldSize;
  cfg.structure = Structure::Hyper;
  cfg.seed = seed;
  auto created = Tournament::create(cfg, "Hero", SettingsPatch{}, 1.7e12);
  EXPECT_TRUE(created.ok());
  Rng heroRng(seed);
  autoplay(*created, heroRng, 1, 100, hands);
  // On to a bot's decision in flight, so that the save carries its timers too.
  const double start = created->lastReal();
  for (double now = start; !created->pendingBot() && now < start + 60000;) created->tick(now += 50);
  return Json::parse(serialize(*created));
}

TEST(TournamentSave, WhatLoadsWritesBackAndLoadsAgainAfterPlay) {
  const Json good = playedSave(27, 5, 12);
  auto t = deserialize(good.dump());
  ASSERT_TRUE(t.ok());
  ASSERT_TRUE(writesBackAndReloads(*t, "the unmutated game"));
  Paths paths;
  collectPaths(good, Json::json_pointer(), "", paths);
  std::vector<const std::vector<Json::json_pointer>*> fields;
  for (const auto& [field, at] : paths)
    if (!field.empty()) fields.push_back(&at);

  Rng rng(17);
  int loaded = 0;
  for (int round = 0; round < 1200; ++round) {
    const Json mutated = mutate(good, fields, rng);
    auto game = deserialize(mutated.dump());
    if (!game) continue;
    ++loaded;
    const std::string what = "after a change at round " + std::to_string(round);
    ASSERT_TRUE(writesBackAndReloads(*game, what));
    // Play goes on a few hands, as the page would before its next autosave.
    Rng playRng(round);
    double now = 1;
    for (int frame = 0; frame < 300 && game->state().phase == Phase::Playing; ++frame) {
      game->tick(now += 250);
      if (auto a = referenceHeroAction(*game, playRng)) game->heroAct(*a);
    }
    ASSERT_TRUE(writesBackAndReloads(*game, what + " and play"));
  }
  // The mutations must also leave games that load, or the property says nothing.
  EXPECT_GT(loaded, 100);
}

// A field that cannot be read refuses the whole save, optional lists too: a
// game never loads with a part of it silently dropped.
TEST(TournamentSave, AnUnreadableFieldRefusesTheWholeSave) {
  const Json good = playedSave(18, 9, 6);
  ASSERT_TRUE(deserialize(good.dump()).ok());
  ASSERT_FALSE(good["records"].empty());

  const std::string longText(1, 'x');
  const struct {
    const char* pointer;
    Json value;
  } cases[] = {
      {"/verdicts", "x"},
      {"/verdicts", Json::array({1})},
      {"/chat", Json(std::vector<Json>(61, Json{{"who", "a"}, {"text", "b"}}))},
      {"/chat", Json::object()},
      {"/hh", Json::array({1, 2})},
      {"/hh", Json(std::vector<std::string>(301, longText))},
      {"/ranges", 5},
      {"/records", Json::object()},
      {"/records/0/seats/0/hole", Json::array({3})},
      {"/records/0/seats/0/hole", Json::array()},
      {"/handFlags", "vpip"},
      {"/clockMs", 1e300},
      {"/handNo", 9007199254740992.0},
  };
  for (const auto& c : cases) {
    Json j = good;
    j[Json::json_pointer(c.pointer)] = c.value;
    auto got = deserialize(j.dump());
    EXPECT_FALSE(got.ok()) << c.pointer << " = " << c.value.dump().substr(0, 40);
  }
}

}  // namespace
}  // namespace vaskel
