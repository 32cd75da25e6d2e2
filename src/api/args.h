// Reading command arguments with bilingual errors that name the field.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "api/registry.h"
#include "core/cards.h"
#include "core/json_text.h"
#include "core/rng.h"

namespace vaskel::api {

Error argError(const std::string& field, const std::string& whyFr, const std::string& whyEn);

Result<const Json*> argField(const Json& args, const char* field);  // present field
Result<std::string> argString(const Json& args, const char* field);
Result<double> argNumber(const Json& args, const char* field);
Result<double> argNumber(const Json& args, const char* field, double fallback);
Result<int> argInt(const Json& args, const char* field, int lo, int hi);
Result<int> argInt(const Json& args, const char* field, int lo, int hi, int fallback);
Result<bool> argBool(const Json& args, const char* field, bool fallback);

// Cards as text ("As Kd") or a list of texts or card numbers.
Result<std::vector<Card>> argCards(const Json& args, const char* field, bool optional = false);
Result<Combo> argCombo(const Json& args, const char* field);
// The same from a value already at hand (an item of a list); errors name `field`.
Result<std::vector<Card>> cardsFromJson(const Json& value, const std::string& field);
Result<Combo> comboFromJson(const Json& value, const std::string& field);
// A class name ("AKs") or index.
Result<int> argClass(const Json& args, const char* field);
// A range text ("QQ+, AKs") or 169 weights.
Result<Range> argRange(const Json& args, const char* field);
Result<Range> rangeFromJson(const Json& value, const std::string& field);
// A range with at least one hand: an equity against no hand means nothing.
Result<Range> argNonEmptyRange(const Json& args, const char* field);
// An action {type, to?} under `field`; errors name "field.type" and "field.to".
struct ActionArg {
  std::string type;
  std::optional<double> to;
};
Result<ActionArg> argActionFields(const Json& args, const char* field);
// "equity" (default) or "playability".
Result<const Order*> argOrder(const Json& args, const char* field);

// A generator from "state" {a, b, c, d} when given, else from "seed" (default 0).
Result<Rng> argRng(const Json& args);
Json stateJson(const RngState& s);
Json rangeJson(const Range& range);
Json errorJson(const Error& e);

// Shorthand for the adapters: evaluate a Result, return its error on failure.
#define VASKEL_TRY(var, expr)              \
  auto var##_result = (expr);              \
  if (!var##_result) return var##_result.error(); \
  auto& var = *var##_result

}  // namespace vaskel::api
