/*
 * Holds the list of ready-made tournaments and turns a chosen one into a playable configuration.
 * Entries are built once as JSON fragments: late starts share one helper and full tournaments
 * another, and some scenarios then overwrite single fields. catalogConfig adds the name, id and
 * objective to a copy of the fragment, parses it and applies the player's overrides on top. The
 * last functions derive player count, average depth and colour for display from a configuration or
 * a stage id.
 */
#include "tournament/catalog.h"

#include <numeric>

#include "tournament/config_json.h"

namespace vaskel {

using Json = nlohmann::json;

// The ids here are the values that the entries in buildCatalog carry as their third item, so
// renaming one means changing those entries too. Entries are also added there in this same family
// order.
const std::vector<CatalogFamily>& catalogFamilies() {
  static const std::vector<CatalogFamily> kFamilies = {
      {"tf",
       {"Tables finales", "Final tables"},
       {"Tu arrives directement en table finale, tapis inégaux, ICM actif.",
        "You start directly at the final table, uneven stacks, ICM in play."},
       "#E5484D"},
      {"objectif",
       {"Tournois à objectif", "Goal tournaments"},
       {"Un point de jeu précis, jugé en fin de tournoi.", "One specific skill, judged at the end of the tournament."},
       "#5B9BD5"},
      {"scenario",
       {"Scénarios difficiles", "Tough scenarios"},
       {"Des situations posées exprès, là où on perd le plus d’argent.",
        "Situations set up on purpose, where the most money is lost."},
       "#3FB871"},
      {"stade",
       {"Départ en cours de tournoi", "Late start"},
       {"Milieu, approche de la bulle, bulle, dans l’argent.",
        "Middle stage, approaching the bubble, bubble, in the money."},
       "#E39A48"},
      {"classique",
       {"Tournois complets", "Full tournaments"},
       {"Du premier niveau à la victoire.", "From the first level to the win."},
       "#D9B26A"},
  };
  return kFamilies;
}

// The ids match the six full tournaments at the end of buildCatalog, and the texts repeat their
// numbers by hand. A change to field, depth or level length there must be made here as well.
const std::vector<QuickPreset>& quickPresets() {
  static const std::vector<QuickPreset> kQuick = {
      {"daily", {"300 joueurs · 100 bb · niveaux 8 min", "300 players · 100 bb · 8-min levels"}},
      {"turbo", {"300 joueurs · 75 bb · niveaux 5 min", "300 players · 75 bb · 5-min levels"}},
      {"hyper", {"180 joueurs · 50 bb · niveaux 3 min", "180 players · 50 bb · 3-min levels"}},
      {"big", {"3 000 joueurs · 100 bb · niveaux 8 min", "3,000 players · 100 bb · 8-min levels"}},
      {"sng", {"1 table · 75 bb · niveaux 4 min", "1 table · 75 bb · 4-min levels"}},
      {"hu", {"2 joueurs · 50 bb · niveaux 3 min", "2 players · 50 bb · 3-min levels"}},
  };
  return kQuick;
}

namespace {

// Fields shared by every entry that starts later than the first hand.
Json lateStart(int field, double buyin, double lvl, const char* structure, int seats, Json stage) {
  // The start depth of 100 BB and antes from level 1 are fixed for every late start; an entry that
  // needs another depth overwrites startBB afterwards, as the 3-handed bubble does with 50.
  return Json{{"fieldSize", field},     {"buyin", buyin},  {"levelMinutes", lvl}, {"structure", structure},
              {"seatsPerTable", seats}, {"antes", "bb"},   {"anteFromLevel", 1},  {"startBB", 100},
              {"stage", std::move(stage)}};
}

Json stage(const char* id, double remaining, double avgBB, const char* hero) {
  return Json{{"id", id}, {"remaining", remaining}, {"avgBB", avgBB}, {"hero", hero}};
}

// Items are positional: id, label, family, optional objective, a number from 1 to 3, the
// description and the JSON configuration. Ids must stay unique, because the lookup stops at the
// first match.
std::vector<CatalogEntry> buildCatalog() {
  std::vector<CatalogEntry> out;
  const Text ftWorks7{"Les premiers paliers de la table finale : qui doit se battre, qui doit attendre, les tapis courts qui sautent.",
                      "The first pay jumps of the final table: who should fight, who should wait, short stacks busting."};
  const Text ftWorks4{"La table finale réduite : chaque élimination vaut cher, les gros tapis mettent la pression.",
                      "The short-handed final table: every elimination is worth a lot, the big stacks apply pressure."};
  const Text ftWorks3{"Le podium : tapis ou fold sous forte pression ICM, chaque erreur coûte des centaines de dollars.",
                      "The podium: shove or fold under heavy ICM pressure, every mistake costs hundreds of dollars."};
  for (int n = 9; n >= 3; --n) {
    // Gives 25 BB for 9 and 8 players, 22 for 7 and 6, and 20 for 5 down to 3.
    const double avg = n >= 8 ? 25 : n >= 6 ? 22 : 20;
    const std::string num = std::to_string(n);
    // The other choices switch at different sizes: the text changes below 7 and again below 4, and
    // the table has 9 seats from 7 players up, otherwise 6. So tf-6 gets the short-handed text, 22
    // BB and a 6-seat table.
    out.push_back({"tf-" + num,
                   {"Table finale à " + num, num + "-handed final table"},
                   "tf",
                   "icm",
                   n <= 3 ? 3 : 2,
                   n >= 7 ? ftWorks7 : n >= 4 ? ftWorks4 : ftWorks3,
                   lateStart(500, 20, 6, "turbo", n >= 7 ? 9 : 6, stage("tf", n, avg, "random"))});
  }
  // Kept out of the loop because heads-up has its own objective and text, and an average of 25 BB
  // where the loop's last step uses 20.
  out.push_back({"tf-2",
                 {"Table finale · tête-à-tête", "Final table · heads-up"},
                 "tf",
                 "hu",
                 3,
                 {"Le tête-à-tête final : les deux dernières places, l’écart de prix le plus grand du tournoi.",
                  "The final heads-up: the last two places, the biggest pay jump of the tournament."},
                 lateStart(500, 20, 6, "turbo", 6, stage("tf", 2, 25, "random"))});

  // Takes the configuration by value, so it changes and returns its own copy and can wrap a
  // lateStart call directly.
  auto withOpp = [](Json cfg, const char* opp) {
    cfg["opponents"] = opp;
    return cfg;
  };
  // In this goal and the next two, the average depth given to stage repeats the depth in the
  // label: 25, 30 and 40 BB. The two must be changed together.
  out.push_back({"obj-bbdef",
                 {"Défense de BB à 25 BB", "BB defense at 25 BB"},
                 "objectif",
                 "bbdef",
                 2,
                 {"Défendre ta grosse blinde à 25 BB contre des voleurs agressifs : call, 3-bet tapis ou fold, au solveur.",
                  "Defend your big blind at 25 BB against aggressive stealers: call, 3-bet shove or fold, by the solver."},
                 withOpp(lateStart(300, 10, 8, "standard", 9, stage("milieu", 150, 25, "medium")), "agressive")});
  out.push_back({"obj-open",
                 {"Voler les blindes à 30 BB", "Stealing the blinds at 30 BB"},
                 "objectif",
                 "open",
                 1,
                 {"Ouvrir la bonne largeur par position face à une table serrée qui défend trop peu.",
                  "Open the right width by position against a tight table that defends too little."},
                 withOpp(lateStart(300, 10, 8, "standard", 9, stage("milieu", 140, 30, "medium")), "serree")});
  out.push_back({"obj-vsopen",
                 {"Face aux relances à 40 BB", "Facing raises at 40 BB"},
                 "objectif",
                 "vsopen",
                 2,
                 {"Répondre aux opens et aux 3-bets d’une table large et agressive : défendre sans payer trop.",
                  "Respond to opens and 3-bets from a loose-aggressive table: defend without calling too much."},
                 withOpp(lateStart(300, 10, 8, "standard", 9, stage("milieu", 180, 40, "medium")), "agressive")});
  // An average of 11 BB keeps the stacks in line with the label's limit of 12. No opponents are
  // set, unlike in the three goals above.
  out.push_back({"obj-pushfold",
                 {"Push/fold sous 12 BB", "Push/fold under 12 BB"},
                 "objectif",
                 "pushfold",
                 1,
                 {"Tapis ou fold avec un tapis court, et payer les tapis des autres au bon moment (Nash).",
                  "Shove or fold with a short stack, and call other players' shoves at the right time (Nash)."},
                 lateStart(300, 10, 5, "turbo", 9, stage("milieu", 120, 11, "medium"))});
  // The 20 BB is the average of the remaining field, not the 8 to 10 BB promised in the text; the
  // hero setting "short" is what asks for a small stack.
  out.push_back({"obj-bubble-short",
                 {"Bulle à tapis court", "Short-stacked on the bubble"},
                 "objectif",
                 "bubble",
                 3,
                 {"Survivre à la bulle avec 8 à 10 BB : choisir ses tapis, laisser les autres sauter, ne pas mourir en blindes.",
                  "Survive the bubble with 8 to 10 BB: pick your shoves, let the others bust, don't blind out."},
                 lateStart(500, 10, 6, "standard", 9, stage("bulle", 80, 20, "short"))});

  // A scenario fixes each stack in tableBB. Its length must equal the remaining count passed to
  // stage, here 3, because playersAtStart trusts the list over that count.
  Json bubble3 = lateStart(6, 20, 5, "turbo", 6, stage("scenario", 3, 15, "medium"));
  bubble3["stage"]["tableBB"] = {15, 15, 15};
  bubble3["startBB"] = 50;
  // States the two paid places that the text promises; with three players left, the next one out
  // gets nothing.
  bubble3["paidPlaces"] = 2;
  out.push_back({"sc-bubble3",
                 {"Bulle à 3, tapis égaux", "3-handed bubble, equal stacks"},
                 "scenario",
                 "bubble",
                 3,
                 {"3 joueurs, 2 payés, 15 BB chacun : la pression ICM maximale, où le fold vaut souvent plus que le tapis.",
                  "3 players, 2 paid, 15 BB each: maximum ICM pressure, where folding is often worth more than shoving."},
                 bubble3});
  Json bigright = withOpp(lateStart(300, 20, 6, "turbo", 6, stage("scenario", 6, 25, "short")), "mixte");
  // The hero's stack comes first, 12 BB as in the text, and the 59 BB leader comes last, which
  // puts him just before the hero around the table. The sum is 150 over 6 players, matching the 25
  // BB average above.
  bigright["stage"]["tableBB"] = {12, 24, 18, 22, 15, 59};
  // Runs parallel to tableBB, so the one filled entry belongs to the 59 BB stack; moving that
  // stack means moving this entry too.
  bigright["stage"]["tableArch"] = {"", "", "", "", "", "lag"};
  out.push_back({"sc-bigright",
                 {"Gros tapis juste à ta droite", "Big stack right on your right"},
                 "scenario",
                 "icm",
                 3,
                 {"Table finale à 6, toi à 12 BB, le chip leader (profil large agressif) parle juste avant toi et ouvre beaucoup : quand resteal, quand payer, quand attendre.",
                  "6-handed final table, you have 12 BB, the chip leader (loose-aggressive profile) acts right before you and opens a lot: when to resteal, when to call, when to wait."},
                 bigright});
  Json behind = withOpp(lateStart(300, 20, 5, "turbo", 6, stage("scenario", 2, 20, "short")), "gto");
  // 10 of 40 BB is the 25% of the chips named in the text, and the average is the 20 BB given
  // above.
  behind["stage"]["tableBB"] = {10, 30};
  out.push_back({"sc-hu-behind",
                 {"Tête-à-tête mené 1 contre 3", "Heads-up trailing 1 to 3"},
                 "scenario",
                 "hu",
                 3,
                 {"Tête-à-tête final avec 25 % des jetons : remonter sans se mettre à tapis n’importe comment.",
                  "Final heads-up with 25% of the chips: come back without shoving recklessly."},
                 behind});
  Json ftbubble = lateStart(9, 20, 5, "turbo", 9, stage("scenario", 4, 17, "medium"));
  // Adds up to 68 BB over 4 players, the 17 BB average given to stage. The hero's 16 lies between
  // the leader's 34 and the short stacks of 7 and 11.
  ftbubble["stage"]["tableBB"] = {16, 34, 7, 11};
  ftbubble["startBB"] = 75;
  out.push_back({"sc-ftbubble",
                 {"Bulle de table finale", "Final table bubble"},
                 "scenario",
                 "bubble",
                 3,
                 {"Sit & Go 9 joueurs, 4 restants, 3 payés, toi au milieu : laisser le court sauter, ne pas donner de jetons au leader.",
                  "9-player Sit & Go, 4 left, 3 paid, you in the middle: let the short stack bust, don't give chips to the leader."},
                 ftbubble});
  // Uses the same bubble point as st-bulle, 79 players left of 500, but fixes the hero as the
  // leader instead of leaving his stack to chance.
  out.push_back({"sc-leader-bubble",
                 {"Chip leader à la bulle", "Chip leader on the bubble"},
                 "scenario",
                 "open",
                 2,
                 {"Gros tapis à la bulle d’un MTT : ouvrir large contre les tapis moyens qui ne peuvent pas payer.",
                  "Big stack on an MTT bubble: open wide against the medium stacks who cannot afford to call."},
                 lateStart(500, 10, 6, "standard", 9, stage("bulle", 79, 22, "leader"))});
  // Has the same configuration as tf-9 except for the hero's stack, which is "short" here and
  // "random" there.
  out.push_back({"sc-ft-short",
                 {"Le plus court de la table finale", "Shortest stack at the final table"},
                 "scenario",
                 "climb",
                 3,
                 {"Table finale à 9 avec le plus petit tapis : choisir le bon tapis pour remonter des places.",
                  "9-handed final table with the smallest stack: pick the right shove to climb the pay ladder."},
                 lateStart(500, 20, 6, "turbo", 9, stage("tf", 9, 25, "short"))});
  // The four late starts share field, buy-in, level length, structure and seats. Only the stage
  // differs, and the players left fall from 200 to 95, 79 and 62, so these counts should keep that
  // order.
  out.push_back({"st-milieu",
                 {"Milieu de MTT", "Mid-stage MTT"},
                 "stade",
                 std::nullopt,
                 2,
                 {"Le cœur du tournoi : opens, 3-bets et défenses à 30-40 BB, les antes qui rendent le vol rentable.",
                  "The heart of the tournament: opens, 3-bets and defenses at 30-40 BB, with antes that make stealing profitable."},
                 lateStart(500, 10, 6, "standard", 9, stage("milieu", 200, 35, "medium"))});
  out.push_back({"st-approche",
                 {"Approche de la bulle", "Approaching the bubble"},
                 "stade",
                 std::nullopt,
                 2,
                 {"Les tables avant l’argent : les tapis moyens se resserrent, les gros volent.",
                  "The tables before the money: medium stacks tighten up, big stacks steal."},
                 lateStart(500, 10, 6, "standard", 9, stage("approche", 95, 25, "medium"))});
  out.push_back({"st-bulle",
                 {"Bulle de MTT", "MTT bubble"},
                 "stade",
                 "bubble",
                 2,
                 {"La bulle : qui peut attaquer, qui doit se protéger, selon son tapis.",
                  "The bubble: who can attack, who must protect themselves, depending on their stack."},
                 lateStart(500, 10, 6, "standard", 9, stage("bulle", 79, 20, "random"))});
  out.push_back({"st-itm",
                 {"Dans l’argent", "In the money"},
                 "stade",
                 "climb",
                 2,
                 {"Juste après la bulle : les tapis courts sautent, les paliers montent vite.",
                  "Right after the bubble: short stacks bust, pay jumps climb fast."},
                 lateStart(500, 10, 6, "standard", 9, stage("itm", 62, 22, "random"))});

  const Text whole{"Le tournoi entier, du premier niveau à la table finale.",
                   "The whole tournament, from the first level to the final table."};
  // Builds a tournament that starts at its first hand: no stage is written and no objective is
  // set. It appends to out directly, so the order of the calls below is the order of the entries.
  auto preset = [&](const char* id, Text label, int field, double buyin, int startBB, double lvl, const char* structure,
                    const char* antes, std::optional<int> anteFrom, int seats, Text works) {
    Json cfg{{"fieldSize", field},    {"buyin", buyin}, {"startBB", startBB},   {"levelMinutes", lvl},
             {"structure", structure}, {"antes", antes}, {"seatsPerTable", seats}};
    // Without a value the key is left out, and the configuration parser decides from which level
    // antes are paid.
    if (anteFrom) cfg["anteFromLevel"] = *anteFrom;
    out.push_back({id, std::move(label), "classique", std::nullopt, 1, std::move(works), std::move(cfg)});
  };
  preset("daily", {"Daily 10 $", "Daily $10"}, 300, 10, 100, 8, "standard", "bb", std::nullopt, 9, whole);
  preset("turbo", {"Turbo 20 $", "Turbo $20"}, 300, 20, 75, 5, "turbo", "bb", std::nullopt, 9, whole);
  // The only full tournament that names an ante level; its antes start at level 1.
  preset("hyper", {"Hyper 6-max", "Hyper 6-max"}, 180, 10, 50, 3, "hyper", "bb", 1, 6, whole);
  preset("big", {"Gros field 3 000", "Big field 3,000"}, 3000, 5, 100, 8, "standard", "bb", std::nullopt, 9, whole);
  preset("sng", {"Sit & Go 9", "Sit & Go 9"}, 9, 10, 75, 4, "turbo", "bb", std::nullopt, 9,
         {"Une table, du début à la bulle et au podium : le Sit & Go complet.",
          "One table, from the start to the bubble and the podium: the full Sit & Go."});
  // The only entry played without antes.
  preset("hu", {"Tête-à-tête", "Heads-up"}, 2, 10, 50, 3, "turbo", "none", std::nullopt, 6,
         {"Le tête-à-tête de bout en bout : SB, BB, profondeurs qui baissent.",
          "Heads-up from start to finish: SB, BB, shrinking stack depths."});
  return out;
}

}  // namespace

// Built on the first call and not changed afterwards, so references and pointers into the list
// stay valid while the program runs.
const std::vector<CatalogEntry>& catalogEntries() {
  static const std::vector<CatalogEntry> kEntries = buildCatalog();
  return kEntries;
}

// Returns a pointer into the static list that the caller must not free, or null for an unknown id.
const CatalogEntry* findCatalogEntry(std::string_view id) {
  for (const CatalogEntry& e : catalogEntries())
    if (e.id == id) return &e;
  return nullptr;
}

Result<TournamentConfig> catalogConfig(const CatalogEntry& entry, const Json& overrides) {
  // An empty object is accepted and means no changes; null or an array is refused.
  if (!overrides.is_object())
    return makeError("les réglages doivent être un objet JSON", "overrides must be a JSON object");
  // Works on a copy, so the shared entry stays as built.
  Json j = entry.cfg;
  // The label is resolved in the language current at this call, so the name stored in the
  // configuration does not follow a later change of language.
  j["name"] = entry.label.current();
  j["catalogId"] = entry.id;
  if (entry.objective) j["objective"] = *entry.objective;
  Result<TournamentConfig> base = configFromJson(j);
  if (!base) return base;
  // Parsing in two steps lets the overrides start from the finished entry: {"startBB": 40} on
  // "daily" is read with the entry's own settings as the base instead of 100 BB being merged in by
  // hand.
  return configFromJson(overrides, *base);
}

// A tournament from the first hand has its whole field. For a later start, listed stacks win over
// the remaining count: sc-bigright gives 6 from its list, while st-bulle, which has none, gives
// 79. The stage is read only after laterStage has said yes.
int playersAtStart(const TournamentConfig& cfg) {
  if (!laterStage(cfg)) return cfg.fieldSize;
  const Stage& st = *cfg.stage;
  return st.tableBB.empty() ? static_cast<int>(st.remaining) : static_cast<int>(st.tableBB.size());
}

// Follows the same choice as playersAtStart, so count and depth describe the same players. For
// sc-hu-behind the stacks 10 and 30 give 40 / 2 = 20 BB.
double averageDepth(const TournamentConfig& cfg) {
  if (!laterStage(cfg)) return cfg.startBB;
  const Stage& st = *cfg.stage;
  // Returning here for an empty list also keeps the division below from dividing by zero.
  if (st.tableBB.empty()) return st.avgBB;
  // The start value 0.0 makes the sum a double; a plain 0 would cut each partial sum to an
  // integer.
  return std::accumulate(st.tableBB.begin(), st.tableBB.end(), 0.0) / static_cast<double>(st.tableBB.size());
}

// Several colours repeat those in catalogFamilies: "tf" and "scenario" match their own families,
// "bulle" and "approche" the late starts, and "milieu" the goal tournaments. An unknown stage
// gives an empty string, not null, so the result can be used as text without a check.
const char* stageColour(std::string_view stage) {
  if (stage == "tf") return "#E5484D";
  if (stage == "scenario") return "#3FB871";
  if (stage == "bulle" || stage == "approche") return "#E39A48";
  if (stage == "itm") return "#C7A04E";
  if (stage == "milieu") return "#5B9BD5";
  return "";
}

}  // namespace vaskel
