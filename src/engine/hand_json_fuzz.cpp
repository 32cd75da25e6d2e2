// libFuzzer target for the saved-hand reader: any text either is refused or
// gives a hand that writes back identically and plays to the end within the rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/hand_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vaskel;
  auto hand = handFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!hand) return 0;
  HandState h = std::move(hand).value();
  auto again = handFromText(handToText(h));
  if (!again || !(*again == h)) __builtin_trap();
  const Action plays[] = {{ActionType::Call, {}}, {ActionType::Raise, {}}, {ActionType::Check, {}},
                          {ActionType::Fold, {}}};
  for (int step = 0; !h.done; ++step) {
    if (step > 1000) __builtin_trap();  // a loaded hand must end
    HandState before = h;
    Status s = applyAction(h, plays[step % 4]);
    if (!s.ok()) {
      // Refused (a check facing a bet): nothing may have changed, and a call is always allowed.
      if (!(h == before) || !applyAction(h, plays[0]).ok()) __builtin_trap();
    }
    if (!validateHand(h).ok()) __builtin_trap();
  }
  return 0;
}
