// Fuzzes the parsers of outside input: card texts, range texts, and command
// arguments through dispatch. Input: first byte picks the command, the rest is
// the JSON argument text (or the raw text for the two text parsers).
#include <cstddef>
#include <cstdint>
#include <string>

#include "api/registry.h"
#include "core/cards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kCommands[] = {"eval", "range.parse", "range.top", "range.band", "class.of",
                                          "equity.vsRange", "equity.callEv", "rng.next", "range.percentile",
                                          "equity.rangeVsRange"};
  constexpr int kCount = sizeof kCommands / sizeof kCommands[0];
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  int pick = data[0] % (kCount + 2);
  if (pick == kCount) {
    auto cards = vaskel::parseCards(text);
    if (cards) {
      auto again = vaskel::parseCards(vaskel::cardsText(*cards));
      if (!again || *again != *cards) __builtin_trap();
    }
  } else if (pick == kCount + 1) {
    auto range = vaskel::parseRange(text);
    if (range) {
      auto again = vaskel::parseRange(vaskel::rangeText(*range));
      if (!again) __builtin_trap();
    }
  } else {
    std::string out = vaskel::api::dispatch(kCommands[pick], text);
    if (out.rfind("{\"", 0) != 0) __builtin_trap();
  }
  return 0;
}
