// Adapters for a running tournament. The page holds an integer handle; the
// tournament itself lives here, in C++, until tournament.destroy.
#include <chrono>
#include <map>
#include <memory>

#include "api/args.h"
#include "api/tournament_handles.h"
#include "coach/verdict_json.h"
#include "engine/hand_json.h"
#include "tournament/autoplay.h"
#include "tournament/config_json.h"
#include "tournament/review.h"
#include "tournament/structure_json.h"
#include "tournament/tournament_json.h"

namespace vaskel::api {

namespace {

// A tournament stays in memory until it is destroyed, so this bounds what a page that forgets to
// do so can pile up.
constexpr size_t kMaxHandles = 64;

// The one owner of the open tournaments, shared by the handlers below and argTournament. It is
// built on first use, and the pointers it gives out hold until their entry is erased.
std::map<int, std::unique_ptr<Tournament>>& handles() {
  static std::map<int, std::unique_ptr<Tournament>> table;
  return table;
}

// Takes the tournament by value and moves it into the table. The limit is checked before a number
// is used, so a refusal consumes none and the tournament passed in is dropped. Numbers start at 1
// and are not reused after destroy, so a stale handle gets an error instead of someone else's
// tournament.
Result<int> addHandle(Tournament t) {
  auto& table = handles();
  if (table.size() >= kMaxHandles) return makeError("trop de tournois ouverts", "too many open tournaments");
  static int next = 1;
  const int id = next++;
  table.emplace(id, std::make_unique<Tournament>(std::move(t)));
  return id;
}

}  // namespace

// Finds the tournament for "handle" and lends it out: the table keeps ownership. The pointer is
// good for the current command, but must not be kept, as tournament.destroy frees what it points
// to.
Result<Tournament*> argTournament(const Json& args) {
  VASKEL_TRY(id, argInt(args, "handle", 1, 1 << 30));
  auto it = handles().find(id);
  if (it == handles().end())
    return argError("handle", "aucun tournoi ouvert sous ce numéro", "no open tournament with this handle");
  return it->second.get();
}

namespace {

Json textJson(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }

// Turns the change flags into names. Several can be set at once, and they come out in the order of
// this table: the hand and chat bits together give ["hand", "chat"], and no bits give an empty
// list.
Json changedJson(uint32_t flags) {
  static const std::pair<uint32_t, const char*> names[] = {
      {kChangedTable, "table"}, {kChangedHand, "hand"},         {kChangedChat, "chat"},
      {kChangedLevel, "level"}, {kChangedHeroTurn, "heroTurn"}, {kChangedFreeze, "freeze"},
      {kChangedPhase, "phase"}, {kChangedSettings, "settings"}, {kChangedBot, "bot"}};
  Json out = Json::array();
  for (auto [bit, name] : names)
    if (flags & bit) out.push_back(name);
  return out;
}

// Checks the form of a move, not whether the rules allow it at this point; that is left to
// heroAct. An absent amount stays absent, so fold, check and call need none.
Result<Action> argAction(const Json& args) {
  VASKEL_TRY(a, argActionFields(args, "action"));
  auto type = actionFromName(a.type);
  if (!type)
    return argError("action.type", "fold, check, call, bet ou raise attendu",
                    "expected fold, check, call, bet or raise");
  // The bound keeps the amount within the range of chip counts; zero is accepted here.
  if (a.to && (*a.to < 0 || *a.to > static_cast<double>(kMaxChips)))
    return argError("action.to", "montant positif attendu", "expected a positive amount");
  return Action{*type, a.to};
}

// The hand as the table shows it: no deck, and the other players' cards
// only once they were shown.
Json tableHandJson(const HandState& h) {
  Json j = handToJson(h);
  // The deck holds the cards still to come, so sending it would let the page know them.
  j.erase("deck");
  std::vector<bool> shown(h.n, false);
  // Seats outside the hand are skipped, since the number is used to index shown.
  for (const Event& e : h.events)
    if (e.kind == EventKind::Show && e.seat >= 0 && e.seat < h.n) shown[e.seat] = true;
  // The hero is recognised by the id "hero". Other players who have not shown get an empty "hole"
  // list in place of their cards, so the field still exists for the page.
  for (int c = 0; c < h.n; ++c)
    if (h.occupied(c) && h.seat(c).id != "hero" && !shown[c]) j["seats"][c]["hole"] = Json::array();
  return j;
}

// What a frame or an action leaves for the page: finished hands, console
// lines and entries of the ICM decision log.
void drainInto(Tournament& tour, Json& out) {
  // "handDone" is set even when it is empty, while "console" and "icmLog" appear just when they
  // have entries. The page has to allow for both.
  Json done = Json::array();
  for (const HandRecord& rec : tour.takeFinishedHands()) done.push_back(handRecordToJson(rec));
  out["handDone"] = std::move(done);
  std::vector<std::string> console = tour.takeConsole();
  if (!console.empty()) out["console"] = console;
  Json icm = Json::array();
  for (const Tournament::JudgedDecision& d : tour.takeJudgedDecisions()) {
    Json v = verdictToJson(d.verdict);
    // Decisions judged without ICM data have nothing to log and are passed over.
    if (!v.contains("icmMeta") || !v["icmMeta"].is_object()) continue;
    Json entry = v["icmMeta"];
    entry["t"] = d.wallMs;
    entry["src"] = "partie";
    entry["label"] = d.verdict.label;
    entry["hand"] = d.verdict.hand;
    // A close decision is logged with no loss: one with an evLossBB of 0.3 counts as 0 when close
    // is set.
    entry["lossBB"] = d.verdict.close ? 0.0 : d.verdict.evLossBB;
    icm.push_back(std::move(entry));
  }
  if (!icm.empty()) out["icmLog"] = std::move(icm);
}

// One shape for both the list of tournament.paces and the "pace" field of a view.
Json paceJson(const PaceInfo& p) {
  return Json{{"id", p.id},          {"label", textJson(p.label)}, {"hint", textJson(p.hint)},
              {"clock", p.clock},    {"think", p.think},           {"end", p.end},
              {"startMs", p.startMs}};
}

Json feltsJson(const TournamentState& s) {
  Json felts = Json::object();
  // JSON object keys are strings, so table 3 is stored under "3".
  for (const auto& [table, felt] : s.felts) felts[std::to_string(table)] = felt;
  return felts;
}

// Builds the full picture the page draws, reading the tournament without changing it. It takes no
// pending changes, so a view between two ticks does not hide anything from the next one. The time
// passed in serves the hero's clock alone; the other times come from the tournament.
Json viewJson(const Tournament& t, double now) {
  const TournamentState& s = t.state();
  Json seats = Json::array();
  for (int c = 0; c < static_cast<int>(s.seats.size()); ++c) {
    const auto& seat = s.seats[c];
    if (!seat) {
      // An empty chair is sent as null instead of being left out, so the index in the list remains
      // the chair number used by "button", "heroSeat" and "thinking".
      seats.push_back(nullptr);
      continue;
    }
    // "hero" is the same id tableHandJson looks for. It replaces the persona id, which is used
    // below to look up the other players' statistics.
    const std::string id = seat->hero ? "hero" : seat->persona.id;
    Json o{{"name", seat->persona.name},
           {"id", id},
           {"country", seat->persona.country},
           {"tier", seat->persona.tier},
           {"stack", t.stackOf(c)},
           {"hero", seat->hero}};
    // The hero's statistics have a place of their own, the others are found by persona id. A
    // player with no entry yet gets null, not zeros.
    const ObsStats* obs = seat->hero ? &s.heroObs : nullptr;
    if (!seat->hero)
      if (auto it = s.obs.find(id); it != s.obs.end()) obs = &it->second;
    o["stats"] = obs ? obsToJson(*obs) : Json(nullptr);
    auto range = t.rangeOf(c);
    o["rangeWidth"] = range ? Json(rangeWidth(*range)) : Json(nullptr);
    seats.push_back(std::move(o));
  }
  Json legal = nullptr;
  // "legal" remains null unless it is the hero's turn. The condition also guards the reading of
  // *s.hand, so heroToAct() has to imply a hand in progress.
  if (t.heroToAct())
    if (auto l = legalActions(*s.hand))
      legal = Json{{"canFold", l->canFold}, {"canCheck", l->canCheck}, {"toCall", l->toCall}, {"canRaise", l->canRaise},
                   {"minTo", l->minTo},     {"maxTo", l->maxTo},       {"isBet", l->isBet}};
  Json heroClock = nullptr;
  // A deadline of 0 means no clock is running for the hero, and "heroClock" is null.
  if (t.heroDeadline() > 0) {
    const double left = t.heroDeadline() - now;
    // Once the deadline has passed, the overrun comes out of the time bank. With a deadline of
    // 20000 and a bank of 30000, at 18000 the window is 2000 and the bank untouched; at 21500 the
    // window is 0 and the bank 28500. Neither drops below 0.
    heroClock = Json{{"startedAt", t.heroTurnStart()},
                     {"deadline", t.heroDeadline()},
                     {"windowMs", std::max(0.0, left)},
                     {"bankMs", left >= 0 ? s.timebankMs : std::max(0.0, s.timebankMs + left)}};
  }
  Json chat = Json::array();
  for (const ChatLine& c : s.chat) chat.push_back(Json{{"who", c.who}, {"text", c.text}});
  auto ft = t.finalTablePayouts();
  // "key" joins the tournament number and the seed, such as "7:12", so two tournaments with the
  // same seed can still be told apart by their number.
  Json out{{"phase", phaseName(s.phase)},
           {"key", std::to_string(s.tournamentId) + ":" + std::to_string(s.cfg.seed)},
           {"name", s.cfg.name},
           {"heroName", s.heroName},
           {"tournamentId", s.tournamentId},
           {"handNo", s.handNo},
           {"tableNo", s.tableNo},
           {"button", s.button},
           {"level", levelToJson(t.level())},
           {"nextLevel", levelToJson(levelAt(s.cfg, s.levelIdx + 1))},
           {"levelMs", t.levelMs()},
           {"clockMs", s.clockMs},
           {"timeToNextLevel", t.timeToNextLevel()},
           {"realTimeToNextLevel", t.realTimeToNextLevel()},
           {"remaining", t.remaining()},
           {"fieldSize", s.cfg.fieldSize},
           {"paidPlaces", t.paidPlaces()},
           {"payouts", s.payouts},
           {"finalTablePayouts", ft ? Json(*ft) : Json(nullptr)},
           {"totalChips", t.totalChips()},
           {"avgStack", t.avgStack()},
           {"heroSeat", t.heroSeat()},
           {"heroPlace", t.heroPlace()},
           {"icmPressure", t.icmPressure()},
           {"seats", std::move(seats)},
           {"hand", s.hand ? tableHandJson(*s.hand) : Json(nullptr)},
           {"legal", std::move(legal)},
           {"heroClock", std::move(heroClock)},
           {"timebankMs", s.timebankMs},
           {"thinking", t.pendingBot() ? Json(t.pendingBot()->seat) : Json(nullptr)},
           {"freeze", t.freeze() ? verdictToJson(*t.freeze()) : Json(nullptr)},
           {"paused", t.paused()},
           {"chat", std::move(chat)},
           {"settings", settingsToJson(s.settings)},
           {"pace", paceJson(t.pace())},
           {"quality", qualityJson(s.quality)},
           {"luck", luckJson(s.luck)},
           {"records", s.records.size()},
           {"felts", feltsJson(s)},
           {"resultSaved", s.resultSaved},
           {"goal", goalJudgementJson(s)}};
  // These three are left out until they have a value, unlike the fields above that are sent as
  // null.
  if (s.finishPlace) out["finishPlace"] = *s.finishPlace;
  if (s.prize) out["prize"] = *s.prize;
  if (s.lastMove) out["lastMove"] = *s.lastMove;
  return out;
}

Result<SettingsPatch> argSettings(const Json& args) {
  // No settings gives an empty patch, which asks for no change.
  if (!args.contains("settings")) return SettingsPatch{};
  return settingsPatchFromJson(args["settings"]);
}

Result<TournamentConfig> argConfig(const Json& args) {
  if (!args.is_object())
    return makeError("les arguments doivent être un objet JSON", "arguments must be a JSON object");
  // Null and absent both mean the default configuration. Arguments that are no object were refused
  // above, since contains() would report "cfg" as absent for them.
  if (!args.contains("cfg") || args["cfg"].is_null()) return defaultConfig();
  return configFromJson(args["cfg"]);
}

}  // namespace

void registerTournamentEngineCommands(Registry& r) {
  r.add("tournament.paces", [](const Json&) -> Result<Json> {
    Json list = Json::array();
    for (const PaceInfo& p : paceTable()) list.push_back(paceJson(p));
    return Json{{"paces", list}};
  });

  // {cfg, heroName, settings, now (ms since 1970, for startedAt)} → {handle, view}.
  r.add("tournament.create", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cfg, argConfig(args));
    // The name used when heroName is absent, picked by t() from the French and English forms.
    std::string hero = t("Héros", "Hero");
    if (args.contains("heroName")) {
      VASKEL_TRY(name, argString(args, "heroName"));
      hero = name;
    }
    VASKEL_TRY(settings, argSettings(args));
    VASKEL_TRY(now, argNumber(args, "now", 0));
    VASKEL_TRY(tour, Tournament::create(cfg, hero, settings, now));
    // The view has to be built before the next line moves the tournament away. Time 0 is passed
    // because no tick has given a display time yet.
    Json view = viewJson(tour, 0);
    VASKEL_TRY(handle, addHandle(std::move(tour)));
    return Json{{"handle", handle}, {"view", std::move(view)}};
  });

  // The table a configuration starts with (the setup screens' preview): the
  // same view as after tournament.create, without keeping a tournament.
  r.add("tournament.preview", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cfg, argConfig(args));
    std::string hero = t("Héros", "Hero");
    if (args.contains("heroName")) {
      VASKEL_TRY(name, argString(args, "heroName"));
      hero = name;
    }
    // The tournament is a local that ends with this call. It takes no handle, so a preview still
    // works when the table of open tournaments is full.
    VASKEL_TRY(tour, Tournament::create(cfg, hero, SettingsPatch{}, 0));
    return viewJson(tour, 0);
  });

  // Called every display frame: cheap unless something was due.
  r.add("tournament.tick", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    VASKEL_TRY(now, argNumber(args, "now"));
    // Infinity and NaN are refused along with negative times, before they can reach the
    // tournament's clocks.
    if (!std::isfinite(now) || now < 0) return argError("now", "temps positif attendu", "expected a positive time");
    if (args.contains("wall")) {
      VASKEL_TRY(wall, argNumber(args, "wall"));
      // Set before tick(), so whatever this frame records can carry the new wall time.
      tour->setWallClock(wall);
    }
    tour->tick(now);
    // Collected after tick(), so the reply covers what this very frame did. The braces evaluate
    // their items from left to right.
    Json out{{"changed", changedJson(tour->takeChanges())},
             {"changeCount", tour->changeCount()},
             {"wantsSave", tour->takeWantsSave()},
             {"phase", phaseName(tour->state().phase)}};
    drainInto(*tour, out);
    return out;
  });

  r.add("tournament.heroAct", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    VASKEL_TRY(action, argAction(args));
    // A move counts as accepted if it changed something: the counter is compared before and after
    // heroAct. A move that leaves it as it was gives "accepted": false, without an error.
    const uint64_t before = tour->changeCount();
    tour->heroAct(action);
    Json out{{"accepted", tour->changeCount() != before},
             {"changed", changedJson(tour->takeChanges())},
             {"wantsSave", tour->takeWantsSave()}};
    drainInto(*tour, out);
    return out;
  });

  r.add("tournament.view", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    // Without "now" the hero's clock is worked out for the last display time the tournament knows.
    VASKEL_TRY(now, argNumber(args, "now", tour->lastReal()));
    return viewJson(*tour, now);
  });

  // The last finished hands (for the history and the review), oldest first.
  r.add("tournament.records", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    VASKEL_TRY(last, argInt(args, "last", 1, static_cast<int>(kMaxRecords), static_cast<int>(kMaxRecords)));
    const auto& recs = tour->state().records;
    Json list = Json::array();
    // Skips to the newest records: with 120 kept and last 50, it starts at 70. The comparison
    // comes before the subtraction because sizes are unsigned, and 20 - 50 would wrap to a huge
    // index.
    for (size_t i = recs.size() > static_cast<size_t>(last) ? recs.size() - last : 0; i < recs.size(); ++i) {
      Json rec = handRecordToJson(recs[i]);
      // Each verdict with the coach's pill, as the history shows it.
      for (size_t k = 0; k < recs[i].verdicts.size(); ++k) {
        // The badge is added by position, so handRecordToJson must write the verdicts in the order
        // the record holds them.
        const Badge b = verdictBadge(recs[i].verdicts[k].v);
        rec["verdicts"][k]["v"]["badge"] = Json{{"text", textToJson(b.text)}, {"colour", b.colour}};
      }
      list.push_back(std::move(rec));
    }
    // These are all the verdicts kept by the tournament; "last" limits the records alone.
    Json verdicts = Json::array();
    for (const VerdictRecord& v : tour->state().verdicts) verdicts.push_back(verdictToJson(v));
    return Json{{"records", std::move(list)}, {"verdicts", std::move(verdicts)}};
  });

  // The estimated range of a seat in the hand in progress (169 weights) or null.
  r.add("tournament.range", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    VASKEL_TRY(seat, argInt(args, "seat", 0, kMaxChairs - 1));
    // Null covers the seats for which the tournament has no estimate.
    auto range = tour->rangeOf(seat);
    return Json{{"range", range ? rangeJson(*range) : Json(nullptr)}};
  });

  r.add("tournament.serialize", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    // This is the text tournament.deserialize takes back.
    return Json{{"text", serialize(*tour)}};
  });

  // {text, now (optional: the display-clock time that stands for the
  // instant of the save; else the first tick's)} → {handle, view}.
  r.add("tournament.deserialize", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(text, argString(args, "text"));
    // Text that cannot be read ends the command here, before any handle is used.
    VASKEL_TRY(tour, deserialize(text));
    double now = 0;
    if (args.contains("now")) {
      VASKEL_TRY(at, argNumber(args, "now"));
      if (!std::isfinite(at) || at < 0) return argError("now", "temps positif attendu", "expected a positive time");
      // Must come before the view is built, which then uses the same time, so the hero's remaining
      // time matches the resumed clock.
      tour.resumeAt(at);
      now = at;
    }
    Json view = viewJson(tour, now);
    // As in tournament.create, the view is finished before the tournament is moved. Each load gets
    // a new handle and leaves the tournaments already open as they are.
    VASKEL_TRY(handle, addHandle(std::move(tour)));
    return Json{{"handle", handle}, {"view", std::move(view)}};
  });

  r.add("tournament.destroy", [](const Json& args) -> Result<Json> {
    // Reads the number directly instead of through argTournament: an unknown or already destroyed
    // handle is then answered with "destroyed": false and not with an error, so repeating the call
    // does no harm.
    VASKEL_TRY(id, argInt(args, "handle", 1, 1 << 30));
    return Json{{"destroyed", handles().erase(id) > 0}};
  });

  r.add("tournament.dismissFreeze", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    tour->dismissFreeze();
    return Json{{"changed", changedJson(tour->takeChanges())}};
  });

  r.add("tournament.setPaused", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    // A call without "paused" pauses; resuming takes an explicit false.
    VASKEL_TRY(paused, argBool(args, "paused", true));
    tour->setPaused(paused);
    // Read back from the tournament, so the page sees the state that resulted and not just its own
    // request.
    return Json{{"paused", tour->paused()}};
  });

  r.add("tournament.setSettings", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    VASKEL_TRY(patch, argSettings(args));
    // Called for its effect and its error: refused settings end the command here. The value itself
    // is not needed.
    VASKEL_TRY(done, tour->setSettings(patch));
    (void)done;
    // Returns the complete settings after the patch, so the page need not merge them itself.
    return Json{{"settings", settingsToJson(tour->state().settings)}, {"wantsSave", tour->takeWantsSave()}};
  });

  r.add("tournament.setFelt", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    VASKEL_TRY(table, argInt(args, "tableNo", 1, 1000000));
    VASKEL_TRY(felt, argString(args, "felt"));
    // Stored by table number and returned in the "felts" of a view.
    tour->setFelt(table, felt);
    return Json{{"wantsSave", tour->takeWantsSave()}};
  });

  r.add("tournament.markResultSaved", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    tour->markResultSaved();
    return Json{{"resultSaved", true}, {"wantsSave", tour->takeWantsSave()}};
  });

  // A whole tournament on a simulated clock, the hero following the
  // reference strategy: {cfg, seed (overrides cfg.seed), hero: "reference",
  // frameMs, maxHands, records} → finish, hands played, time taken; with
  // records true, every finished hand of the hero's table, oldest first (each
  // record's `text` is its hand history).
  r.add("tournament.simulate", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cfg, argConfig(args));
    if (args.contains("seed")) {
      VASKEL_TRY(seed, argInt(args, "seed", 0, kMaxSeed));
      // Replaced before the tournament is created, and the hero's generator below is seeded from
      // it as well.
      cfg.seed = seed;
    }
    // Without "hero" a small object holding the default is read instead, so one argString call and
    // the test below cover both cases.
    VASKEL_TRY(hero, argString(args.contains("hero") ? args : Json{{"hero", "reference"}}, "hero"));
    if (hero != "reference") return argError("hero", "seul « reference » est connu", "only \"reference\" is known");
    VASKEL_TRY(frameMs, argNumber(args, "frameMs", 100));
    // Stated as the accepted range and negated, so NaN fails as well.
    if (!(frameMs >= 1 && frameMs <= 1000)) return argError("frameMs", "de 1 à 1000 ms", "from 1 to 1000 ms");
    VASKEL_TRY(maxHands, argInt(args, "maxHands", 1, 10000000, 1000000));
    SettingsPatch settings;
    settings.pace = "turbo";
    if (args.contains("settings")) {
      VASKEL_TRY(given, argSettings(args));
      // Given settings replace the whole patch, so "turbo" no longer applies unless they name it.
      settings = given;
    }
    VASKEL_TRY(withRecords, argBool(args, "records", false));
    VASKEL_TRY(tour, Tournament::create(cfg, t("Héros", "Hero"), settings, 0));
    Json records = Json::array();
    // Gathers each hand as it ends. The callback holds a reference to the local list, so it must
    // not be called once this command has returned.
    if (withRecords) tour.onHandDone = [&](const HandRecord& rec) { records.push_back(handRecordToJson(rec)); };
    // The hero draws from a generator of his own, so his choices do not use up numbers from the
    // tournament's. It follows from the seed, 12 giving 13, which keeps a run repeatable.
    Rng heroRng(static_cast<double>(cfg.seed) + 1);
    // Times the play alone: creating the tournament is done, and building the reply comes after.
    const auto start = std::chrono::steady_clock::now();
    AutoplayResult res = autoplay(tour, heroRng, 1, frameMs, maxHands);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const TournamentState& s = tour.state();
    // "simulatedMs" is time on the tournament's clock, "elapsedMs" real time. 500 hands in 250 ms
    // give 2000 hands per second, and the test on ms avoids a division by zero.
    Json out{{"phase", phaseName(s.phase)},
             {"finished", res.finished},
             {"hands", res.hands},
             {"ticks", res.ticks},
             {"simulatedMs", res.simulatedMs},
             {"elapsedMs", ms},
             {"handsPerSecond", ms > 0 ? res.hands * 1000.0 / ms : 0},
             {"remaining", tour.remaining()},
             {"level", s.levelIdx + 1},
             {"quality",
              {{"decisions", s.quality.decisions},
               {"correct", s.quality.correct},
               {"evLost", s.quality.evLost},
               {"errors", s.quality.errors}}},
             {"luck", {{"allins", s.luck.allins}, {"evChips", s.luck.evChips}, {"actualChips", s.luck.actualChips}}},
             {"saveBytes", serialize(tour).size()}};
    if (s.finishPlace) out["finishPlace"] = *s.finishPlace;
    if (s.prize) out["prize"] = *s.prize;
    // Left out unless asked for: a long run can have a great many hands.
    if (withRecords) out["records"] = std::move(records);
    return out;
  });
}

}  // namespace vaskel::api
