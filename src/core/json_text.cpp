/*
 * Guards the JSON parser with a linear scan: parseJson measures the nesting with jsonDepth before
 * it builds any value, and returns a bilingual error when the text is too deep or malformed.
 */
#include "core/json_text.h"

#include <string>

namespace vaskel {

int jsonDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 64, the 65th nested opening returns 65 at once and the rest is not read.
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A closer at depth 0 is ignored, so malformed text cannot drive the count negative; the
      // parser rejects it afterwards.
      --depth;
    }
  }
  return deepest;
}

Result<nlohmann::json> parseJson(std::string_view text) {
  if (jsonDepth(text) > kMaxJsonDepth) {
    const std::string n = std::to_string(kMaxJsonDepth);
    return makeError("JSON refusé : plus de " + n + " niveaux imbriqués",
                     "JSON refused: nested more than " + n + " levels deep");
  }
  // With exceptions off, a syntax error comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return makeError("JSON invalide", "invalid JSON");
  return j;
}

bool FirstFailure::fail(const std::string& path, const std::string& whyFr, const std::string& whyEn) {
  if (!failed) {
    failed = true;
    fr = "« " + path + " » : " + whyFr;
    en = "\"" + path + "\": " + whyEn;
  }
  return false;
}

nlohmann::json cardsJson(std::span<const Card> cards) {
  nlohmann::json out = nlohmann::json::array();
  for (Card c : cards) out.push_back(static_cast<int>(c));
  return out;
}

}  // namespace vaskel
