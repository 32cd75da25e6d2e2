// Adapters for the tournament structure and the simulated field (the setup
// screens preview a tournament with these).
#include "api/args.h"
#include "tournament/config_json.h"
#include "tournament/field.h"
#include "tournament/stage.h"
#include "tournament/structure.h"
#include "tournament/structure_json.h"

namespace vaskel::api {

namespace {

Json textJson(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }

// "cfg" laid over the default configuration; absent means the default.
Result<TournamentConfig> argConfig(const Json& args) {
  // Needed before contains(), which answers false for anything but an object: a list sent as
  // arguments would otherwise pass for an absent "cfg" and get the default configuration.
  if (!args.is_object()) return makeError("les arguments doivent être un objet JSON", "arguments must be a JSON object");
  if (!args.contains("cfg") || args["cfg"].is_null()) return defaultConfig();
  return configFromJson(args["cfg"]);
}

// Without paidPlaces the choice is left to payoutTable, and the reply gives the number of prizes
// it returned. The pool is simply players times buy-in: 300 players at 10 make 3000.
Json payoutJson(int fieldSize, double buyin, std::optional<int> paidPlaces) {
  std::optional<double> p;
  if (paidPlaces) p = *paidPlaces;
  std::vector<double> prizes = payoutTable(fieldSize, buyin, p);
  return Json{{"paidPlaces", prizes.size()}, {"prizePool", fieldSize * buyin}, {"payouts", prizes}};
}

}  // namespace

void registerTournamentCommands(Registry& r) {
  // Levels up to the top of the ladder, starting stack and prizes of a configuration.
  r.add("tournament.structure", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cfg, argConfig(args));
    Json levels = Json::array();
    // Both ends are included, so a ladder whose top index is 20 lists 21 levels.
    for (int e = 0, top = topLevelIndex(cfg); e <= top; ++e) levels.push_back(levelToJson(levelAt(cfg, e)));
    // The prize fields form the base object, and the structure's own fields are added to it.
    Json out = payoutJson(cfg.fieldSize, cfg.buyin, cfg.paidPlaces);
    out["cfg"] = configToJson(cfg);
    out["startingStack"] = startingStack(cfg);
    out["levelMinutes"] = cfg.levelMinutes;
    out["levels"] = std::move(levels);
    return out;
  });

  r.add("tournament.level", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cfg, argConfig(args));
    // The index is not held to topLevelIndex: a request for level 100 of the default configuration
    // is answered too.
    VASKEL_TRY(idx, argInt(args, "levelIdx", 0, 1000000));
    return levelToJson(levelAt(cfg, idx));
  });

  r.add("tournament.payouts", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(fieldSize, argInt(args, "fieldSize", kMinField, kMaxField));
    VASKEL_TRY(buyin, argNumber(args, "buyin", 10));
    if (buyin < 0 || buyin > 1e6) return argError("buyin", "montant de 0 à 1000000 attendu", "expected an amount from 0 to 1000000");
    std::optional<int> paid;
    // Null means the same as absent, letting payoutTable decide. A given number cannot exceed the
    // field size, which is why that is read first.
    if (args.contains("paidPlaces") && !args["paidPlaces"].is_null()) {
      VASKEL_TRY(p, argInt(args, "paidPlaces", 1, fieldSize));
      paid = p;
    }
    return payoutJson(fieldSize, buyin, paid);
  });

  // The stage table with the custom form's suggestions for a field.
  r.add("tournament.stages", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(fieldSize, argInt(args, "fieldSize", kMinField, kMaxField, 300));
    VASKEL_TRY(seats, argInt(args, "seatsPerTable", 6, 9, 9));
    // The default depends on the field size, so a field of 300 with no paidPlaces uses
    // autoPaidPlaces(300).
    VASKEL_TRY(paid, argInt(args, "paidPlaces", 1, fieldSize, autoPaidPlaces(fieldSize)));
    Json list = Json::array();
    for (const StageInfo& s : stageTable()) {
      // Labels and hints are fixed by the table, but remaining and avgBB are worked out for this
      // field, paid places and table size.
      StagePreset p = stagePreset(s.id, fieldSize, paid, seats);
      list.push_back({{"id", s.id}, {"label", textJson(s.label)}, {"hint", textJson(s.hint)},
                      {"remaining", p.remaining}, {"avgBB", p.avgBB}});
    }
    return Json{{"stages", list}};
  });

  // A later-stage start drawn from the tournament's own generator (seeded with
  // cfg.seed) unless a generator "state" is given.
  r.add("tournament.stageStart", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cfg, argConfig(args));
    // Seeded even when a state is about to replace it, so both cases go on with the same generator
    // object.
    Rng rng(cfg.seed);
    if (args.contains("state")) {
      VASKEL_TRY(given, argRng(args));
      rng = given;
    }
    // This draws from rng, so the "state" returned below is the one after the draw. Sending it
    // back continues the sequence instead of repeating it.
    VASKEL_TRY(st, stageStart(cfg, rng));
    // The hero's table and the rest of the field are kept apart: 9 at the table and 70 elsewhere
    // make 79 players.
    int players = static_cast<int>(st.table.size() + st.field.size());
    // For avgBB the total is cast to double before dividing, otherwise integer division would drop
    // the fraction.
    return Json{{"levelIdx", st.levelIdx},
                {"level", levelToJson(levelAt(cfg, st.levelIdx))},
                {"bb", st.bb},
                {"table", st.table},
                {"seats", spreadSeats(static_cast<int>(st.table.size()), cfg.seatsPerTable)},
                {"field", st.field},
                {"remaining", players},
                {"totalChips", st.totalChips},
                {"avgBB", static_cast<double>(st.totalChips) / players / st.bb},
                {"heroRank", st.heroRank},
                {"state", stateJson(rng.state())}};
  });

  // A few simulated hands over a field: given as "field" {stacks, skill}, or
  // drawn as newField("count", "stack") from the generator first. The level
  // is "level" when given, else levelAt(cfg, "levelIdx").
  r.add("field.simulate", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cfg, argConfig(args));
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(hands, argInt(args, "hands", 1, 10000, 1));
    // Table size can differ from the configuration for this run, which accepts 2 to 10 seats.
    VASKEL_TRY(seats, argInt(args, "seatsPerTable", 2, 10, cfg.seatsPerTable));
    VASKEL_TRY(withField, argBool(args, "withField", false));
    Level level;
    if (args.contains("level") && !args["level"].is_null()) {
      VASKEL_TRY(l, levelFromJson(args["level"]));
      level = l;
    } else {
      VASKEL_TRY(idx, argInt(args, "levelIdx", 0, 1000000, 0));
      level = levelAt(cfg, idx);
    }
    Field field;
    if (args.contains("field") && !args["field"].is_null()) {
      VASKEL_TRY(f, fieldFromJson(args["field"]));
      field = std::move(f);
    } else {
      // Reached just when no field was sent; a given field brings its own stacks, and count and
      // stack are then ignored.
      VASKEL_TRY(count, argInt(args, "count", 0, kMaxField, cfg.fieldSize));
      VASKEL_TRY(stack, argNumber(args, "stack", static_cast<double>(startingStack(cfg))));
      // Comparing with floor() rejects fractions, and NaN as well since it differs from itself.
      // The cast to Chips below relies on a whole number in range.
      if (stack < 1 || stack > 1e9 || stack != std::floor(stack))
        return argError("stack", "nombre entier de jetons positif attendu", "expected a positive whole number of chips");
      // The field is drawn with the same rng that plays the hands, so one seed reproduces both.
      // Drawing in another order would change the results for a seed.
      field = newField(count, static_cast<Chips>(stack), rng);
    }
    // Counted before the first hand, so totalChips is what the field started with.
    const Chips chips = fieldChips(field);
    // One scratch object serves the whole loop instead of a new one for each hand.
    FieldScratch scratch;
    Json perHand = Json::array();
    for (int h = 0; h < hands; ++h) {
      int out = simulateField(field, level, seats, rng, scratch);
      // Size is read after the hand, so remaining already leaves out the players counted in
      // eliminated.
      perHand.push_back({{"eliminated", out}, {"remaining", field.size()}});
    }
    // Starts at 0, which is also the answer for an empty field, as count may be 0.
    Chips biggest = 0;
    for (Chips s : field.stacks) biggest = std::max(biggest, s);
    Json result{{"level", levelToJson(level)}, {"hands", perHand},     {"remaining", field.size()},
                {"totalChips", chips},         {"biggest", biggest}, {"state", stateJson(rng.state())}};
    // The full field holds a stack and a skill per player, so it is sent on request alone.
    if (withField) result["field"] = fieldToJson(field);
    return result;
  });
}

}  // namespace vaskel::api
