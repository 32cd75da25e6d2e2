// Fuzzes the configuration reader (a configuration is part of every saved
// tournament): whatever it accepts must survive a round trip, and a later
// stage it accepts must build, keep its player count and its chip total
// through simulated hands.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/json_text.h"
#include "tournament/config_json.h"
#include "tournament/field.h"
#include "tournament/stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vaskel;
  auto j = parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!j) return 0;
  auto cfg = configFromJson(*j);
  if (!cfg) return 0;
  auto back = configFromJson(configToJson(*cfg));
  if (!back || !(*back == *cfg)) __builtin_trap();
  if (!laterStage(*cfg)) return 0;
  Rng rng(cfg->seed);
  auto st = stageStart(*cfg, rng);
  if (!st) __builtin_trap();
  const Stage& s = *cfg->stage;
  size_t players = st->table.size() + st->field.size();
  if (st->table.empty() || st->table.size() > static_cast<size_t>(cfg->seatsPerTable) || players < 2) __builtin_trap();
  if (s.tableBB.empty() && players != static_cast<size_t>(std::max(2.0, std::min<double>(cfg->fieldSize, roundHalfUp(s.remaining)))))
    __builtin_trap();
  Field field = fieldFromStacks(st->field, *cfg, rng);
  Chips total = fieldChips(field);
  for (int h = 0; h < 3; ++h) simulateField(field, levelAt(*cfg, st->levelIdx), cfg->seatsPerTable, rng);
  if (fieldChips(field) != total) __builtin_trap();
  return 0;
}
