// libFuzzer target for the saved-game reader: any text is either refused or
// gives a tournament that writes back identically and plays on within the
// rules (chips conserved, a valid state after every frame) to a save that
// loads again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tournament/tournament_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vaskel;
  auto t = deserialize(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!t) return 0;
  const std::string text = serialize(*t);
  auto again = deserialize(text);
  if (!again || serialize(*again) != text) __builtin_trap();
  double now = 1;
  for (int frame = 0; frame < 200 && t->state().phase == Phase::Playing; ++frame) {
    t->tick(now += 250);
    if (t->heroToAct()) t->heroAct(Action{frame % 3 ? ActionType::Call : ActionType::Fold, std::nullopt});
    if (!validateState(t->state()).ok()) __builtin_trap();
  }
  // What play wrote reads back: the next autosave never locks the game out.
  if (!deserialize(serialize(*t))) __builtin_trap();
  return 0;
}
