/*
 * Converts the configuration's enums to and from their text ids and decides whether a
 * configuration is acceptable. validateConfig goes through the tournament-wide fields, then passes
 * the stage to validateStage, which measures it against the seat count and field size already
 * checked. Both stop at the first bad field. Stage ids are resolved through stageInfo, so an
 * unknown one is treated as "debut".
 */
#include "tournament/config.h"

#include <cmath>

#include "bots/persona.h"
#include "tournament/stage.h"

namespace vaskel {

namespace {

// The field name is the same in both languages, with a dotted path such as "stage.avgBB" for stage
// fields, so callers can look for it in either text.
Error bad(const std::string& field, const std::string& fr, const std::string& en) {
  return makeError("configuration : champ « " + field + " » : " + fr,
                   "configuration: field \"" + field + "\": " + en);
}

// The position of the name is the enum value: "turbo" sits at index 1, which is Structure::Turbo.
// The match is exact, and an unknown id gives nullopt.
template <class E, size_t N>
std::optional<E> parseId(std::string_view id, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (id == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

// These three lists must keep the order of their enums in config.h, since they are indexed by enum
// value one way and searched the other.
const char* const kStructures[] = {"standard", "turbo", "hyper"};
const char* const kAntes[] = {"bb", "classic", "none"};
const char* const kHeroStacks[] = {"short", "medium", "big", "leader", "random"};

// Both bounds are included, and NaN or an infinity is refused.
bool finiteIn(double x, double lo, double hi) { return std::isfinite(x) && x >= lo && x <= hi; }

}  // namespace

const char* structureId(Structure s) { return kStructures[static_cast<int>(s)]; }
const char* anteId(AnteRule a) { return kAntes[static_cast<int>(a)]; }
const char* heroStackId(HeroStack h) { return kHeroStacks[static_cast<int>(h)]; }
std::optional<Structure> parseStructure(std::string_view id) { return parseId<Structure>(id, kStructures); }
std::optional<AnteRule> parseAnte(std::string_view id) { return parseId<AnteRule>(id, kAntes); }
std::optional<HeroStack> parseHeroStack(std::string_view id) { return parseId<HeroStack>(id, kHeroStacks); }

TournamentConfig defaultConfig() {
  // Only the name is set here; the other defaults are the member initialisers in config.h, so
  // changing one changes what a missing JSON field means.
  TournamentConfig c;
  c.name = t("MTT d’entraînement", "Training MTT");
  return c;
}

// An unknown id reads as "debut", a start from the first hand.
bool laterStage(const TournamentConfig& cfg) {
  return cfg.stage && std::string_view(stageInfo(cfg.stage->id).id) != "debut";
}

Status validateStage(const Stage& s, const TournamentConfig& cfg) {
  // The stage's numbers are not checked for a start from the first hand; a default Stage has
  // remaining = 0, which the next test would refuse.
  if (std::string_view(stageInfo(s.id).id) == "debut") return okStatus();
  if (!finiteIn(s.remaining, 1, 1e6))
    return bad("stage.remaining", "nombre de joueurs restants attendu (1 ou plus)",
               "expected a number of players left (1 or more)");
  if (!finiteIn(s.avgBB, 0, kMaxStageBB))
    return bad("stage.avgBB", "tapis moyen en BB attendu, de 0 à 10000",
               "expected an average stack in BB, from 0 to 10000");
  if (!s.tableBB.empty()) {
    // The smaller limit wins: with 6 seats and 300 entrants 7 stacks are refused, and with 2
    // entrants so are 3.
    int n = static_cast<int>(s.tableBB.size());
    if (n < 2 || n > cfg.seatsPerTable || n > cfg.fieldSize)
      return bad("stage.tableBB", "de 2 tapis à autant que de places à la table (et de joueurs inscrits)",
                 "from 2 stacks up to the seats of a table (and the entrants)");
    for (double x : s.tableBB)
      if (!std::isfinite(x) || x <= 0 || x > kMaxStageBB)
        return bad("stage.tableBB", "chaque tapis doit être un nombre de BB positif, au plus 10000",
                   "every stack must be a positive number of BB, at most 10000");
  }
  // With no tableBB, any tableArch entry is refused, so an override that empties the stacks must
  // empty the styles too.
  if (s.tableArch.size() > s.tableBB.size())
    return bad("stage.tableArch", "plus de styles que de tapis dans « tableBB »",
               "more styles than stacks in \"tableBB\"");
  for (const std::string& style : s.tableArch)
    if (!style.empty() && !findStyle(style))
      return bad("stage.tableArch", "style inconnu : " + style, "unknown style: " + style);
  return okStatus();
}

Status validateConfig(const TournamentConfig& c) {
  if (c.fieldSize < kMinField || c.fieldSize > kMaxField)
    return bad("fieldSize", "entier de 2 à 3000 attendu", "expected an integer from 2 to 3000");
  if (!finiteIn(c.buyin, 0, 1e6))
    return bad("buyin", "montant de 0 à 1000000 attendu", "expected an amount from 0 to 1000000");
  if (c.startBB < 1 || c.startBB > kMaxStartBB)
    return bad("startBB", "entier de 1 à 10000 attendu", "expected an integer from 1 to 10000");
  // Zero is excluded here, which is why finiteIn, with its inclusive bounds, is not used.
  if (!std::isfinite(c.levelMinutes) || c.levelMinutes <= 0 || c.levelMinutes > 1440)
    return bad("levelMinutes", "durée positive attendue, au plus 1440 minutes",
               "expected a positive length, at most 1440 minutes");
  if (c.anteFromLevel && (*c.anteFromLevel < 1 || *c.anteFromLevel > 1000))
    return bad("anteFromLevel", "niveau de 1 à 1000 attendu (ou rien : jamais d’ante)",
               "expected a level from 1 to 1000 (or nothing: never an ante)");
  if (c.seatsPerTable != 9 && c.seatsPerTable != 6)
    return bad("seatsPerTable", "9 ou 6 attendu", "expected 9 or 6");
  if (c.seed < 0 || c.seed > kMaxSeed)
    return bad("seed", "entier de 0 à 999999999 attendu", "expected an integer from 0 to 999999999");
  if (c.paidPlaces && (*c.paidPlaces < 1 || *c.paidPlaces > kMaxField))
    return bad("paidPlaces", "entier de 1 à 3000 attendu", "expected an integer from 1 to 3000");
  // This depends on two fields, so lowering fieldSize to 50 over a base that pays 80 places fails
  // here although each number is in range.
  if (c.paidPlaces && *c.paidPlaces > c.fieldSize)
    return bad("paidPlaces", "au plus le nombre d’inscrits", "at most the number of entrants");
  if (c.opponents && !findMix(*c.opponents))
    return bad("opponents", "table inconnue : " + *c.opponents, "unknown table mix: " + *c.opponents);
  // The stage comes last because its table limit relies on seatsPerTable and fieldSize being
  // valid.
  if (c.stage) return validateStage(*c.stage, c);
  return okStatus();
}

}  // namespace vaskel
