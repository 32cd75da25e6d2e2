// Parsing JSON text from outside (command arguments, saves, data files) with
// a nesting limit: the value types of nlohmann/json copy, compare and print
// recursively, so a value nested thousands of levels deep would overflow the
// stack (natively) or throw out of core.wasm. Every outside text goes through
// parseJson, and no value it returns is deeper than kMaxJsonDepth.
#pragma once
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "core/cards.h"
#include "core/result.h"

namespace vaskel {

// Objects and arrays opened inside one another, the outermost counting as 1.
inline constexpr int kMaxJsonDepth = 64;

// Deepest nesting of `text`, counted up to `limit + 1` (brackets inside
// strings are not counted). Linear, no allocation.
int jsonDepth(std::string_view text, int limit = kMaxJsonDepth);

// The value of `text`, or an error saying why it is refused: not JSON, or
// nested deeper than kMaxJsonDepth.
Result<nlohmann::json> parseJson(std::string_view text);

// The first failure met while reading a JSON value, with the path of the
// field at fault, in both languages; later failures are dropped. The readers
// of saved values build their field rules on it.
struct FirstFailure {
  bool failed = false;
  std::string fr, en;

  // Always false, so that a rule can `return fail(...)`.
  bool fail(const std::string& path, const std::string& whyFr, const std::string& whyEn);
};

// Cards as JSON: the list of their numbers (rank * 4 + suit), in order.
nlohmann::json cardsJson(std::span<const Card> cards);

}  // namespace vaskel
