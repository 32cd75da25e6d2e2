/*
 * Turns JSON arguments into checked values for the API, or into an error that names the field in
 * French and English. Most readers start from argField, which finds the field, and then check type
 * and range before converting. Cards, combos and ranges also have a FromJson form, which the arg
 * form calls, so a value found elsewhere gets the same checks. The last functions go the other way
 * and write generator state and ranges as JSON.
 */
#include "api/args.h"

#include <cmath>

#include "core/equity.h"

namespace vaskel::api {

Error argError(const std::string& field, const std::string& whyFr, const std::string& whyEn) {
  return makeError("argument « " + field + " » : " + whyFr, "argument \"" + field + "\": " + whyEn);
}

Json errorJson(const Error& e) {
  return Json{{"message", e.message()}, {"fr", e.text.fr}, {"en", e.text.en}};
}

// The result points into args and is valid only while args lives unchanged. An explicit null
// counts as missing, the same as an absent field.
Result<const Json*> argField(const Json& args, const char* field) {
  if (!args.is_object()) return makeError("les arguments doivent être un objet JSON", "arguments must be a JSON object");
  auto it = args.find(field);
  if (it == args.end() || it->is_null()) return argError(field, "manquant", "missing");
  return &*it;
}

Result<std::string> argString(const Json& args, const char* field) {
  VASKEL_TRY(v, argField(args, field));
  if (!v->is_string()) return argError(field, "texte attendu", "expected a string");
  return v->get<std::string>();
}

Result<double> argNumber(const Json& args, const char* field) {
  VASKEL_TRY(v, argField(args, field));
  if (!v->is_number()) return argError(field, "nombre attendu", "expected a number");
  double d = v->get<double>();
  if (!std::isfinite(d)) return argError(field, "nombre fini attendu", "expected a finite number");
  return d;
}

Result<double> argNumber(const Json& args, const char* field, double fallback) {
  // The fallback covers only an absent or null field. A value of the wrong type is still an error,
  // and so are arguments that are not an object, since those go on to argField. The contains test
  // comes first because operator[] on a const object needs the key to exist.
  if (args.is_object() && (!args.contains(field) || args[field].is_null())) return fallback;
  return argNumber(args, field);
}

Result<int> argInt(const Json& args, const char* field, int lo, int hi) {
  VASKEL_TRY(d, argNumber(args, field));
  // Whole numbers written as decimals pass: 3.0 becomes 3, while 3.5 is refused.
  if (d != std::floor(d)) return argError(field, "entier attendu", "expected an integer");
  // The bounds are checked on the double, because converting one that does not fit an int is
  // undefined. Both ends are included.
  if (d < lo || d > hi)
    return argError(field, "hors de l’intervalle " + std::to_string(lo) + ".." + std::to_string(hi),
                    "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
  return static_cast<int>(d);
}

Result<int> argInt(const Json& args, const char* field, int lo, int hi, int fallback) {
  // The fallback is returned as it is, without a check against lo and hi, so a caller can use a
  // value outside the range to mean "not given".
  if (args.is_object() && (!args.contains(field) || args[field].is_null())) return fallback;
  return argInt(args, field, lo, hi);
}

Result<bool> argBool(const Json& args, const char* field, bool fallback) {
  if (args.is_object() && (!args.contains(field) || args[field].is_null())) return fallback;
  VASKEL_TRY(v, argField(args, field));
  if (!v->is_boolean()) return argError(field, "booléen attendu", "expected true or false");
  return v->get<bool>();
}

Result<std::vector<Card>> argCards(const Json& args, const char* field, bool optional) {
  if (optional && args.is_object() && (!args.contains(field) || args[field].is_null())) return std::vector<Card>{};
  VASKEL_TRY(v, argField(args, field));
  return cardsFromJson(*v, field);
}

// Takes either one text for all the cards or a list that may mix numbers and texts. An empty list
// is accepted and gives no cards; callers that need a certain count check it themselves, as
// comboFromJson does.
Result<std::vector<Card>> cardsFromJson(const Json& value, const std::string& field) {
  if (value.is_string()) {
    auto cards = parseCards(value.get<std::string>());
    if (!cards) return argError(field, cards.error().text.fr, cards.error().text.en);
    return cards;
  }
  if (!value.is_array()) return argError(field, "cartes attendues (texte ou liste)", "expected cards (text or list)");
  std::vector<Card> out;
  CardMask seen = 0;
  for (const Json& item : value) {
    Card c;
    // The range is tested at 64 bits before narrowing, so a large number cannot wrap into a valid
    // card. A decimal such as 12.0 is not an integer here and is refused, unlike in argInt.
    if (item.is_number_integer() && item.get<int64_t>() >= 0 && item.get<int64_t>() < 52) {
      c = static_cast<Card>(item.get<int>());
    } else if (item.is_string()) {
      auto r = parseCard(item.get<std::string>());
      if (!r) return argError(field, r.error().text.fr, r.error().text.en);
      c = *r;
    } else {
      return argError(field, "carte attendue (texte ou 0..51)", "expected a card (text or 0..51)");
    }
    // The check works on the converted card, so the same card given once as a number and once as
    // text is still caught.
    if (seen & cardBit(c)) return argError(field, "carte en double : " + cardText(c), "card given twice: " + cardText(c));
    seen |= cardBit(c);
    out.push_back(c);
  }
  return out;
}

Result<Combo> argCombo(const Json& args, const char* field) {
  VASKEL_TRY(v, argField(args, field));
  return comboFromJson(*v, field);
}

Result<Combo> comboFromJson(const Json& value, const std::string& field) {
  VASKEL_TRY(cards, cardsFromJson(value, field));
  // In a list, a repeated card has already been refused by this point, so two entries here are two
  // different cards.
  if (cards.size() != 2) return argError(field, "deux cartes attendues", "expected two cards");
  return Combo{cards[0], cards[1]};
}

Result<int> argClass(const Json& args, const char* field) {
  VASKEL_TRY(v, argField(args, field));
  if (v->is_number_integer()) {
    int64_t i = v->get<int64_t>();
    // Checked as int64_t before the cast to int, so that an oversized index is refused instead of
    // being cut down to a valid one.
    if (i < 0 || i >= kClassCount) return argError(field, "indice de classe hors de 0..168", "class index out of 0..168");
    return static_cast<int>(i);
  }
  if (!v->is_string()) return argError(field, "classe attendue (AKs, 0..168)", "expected a class (AKs, 0..168)");
  auto r = parseClass(v->get<std::string>());
  if (!r) return argError(field, r.error().text.fr, r.error().text.en);
  return *r;
}

Result<Range> rangeFromJson(const Json& value, const std::string& field) {
  if (value.is_string()) {
    auto r = parseRange(value.get<std::string>());
    if (!r) return argError(field, r.error().text.fr, r.error().text.en);
    return r;
  }
  // An array of another length skips this branch and gets the general error at the end, not one
  // about a single weight.
  if (value.is_array() && value.size() == kClassCount) {
    Range out;
    for (int i = 0; i < kClassCount; ++i) {
      if (!value[i].is_number()) return argError(field, "169 poids numériques attendus", "expected 169 numeric weights");
      double w = value[i].get<double>();
      // Written as a negated test so that NaN, for which both comparisons are false, is refused as
      // well.
      if (!(w >= 0 && w <= 1)) return argError(field, "poids hors de [0, 1]", "weight outside [0, 1]");
      out[i] = static_cast<float>(w);
    }
    return out;
  }
  return argError(field, "range attendue (texte « QQ+, AKs » ou 169 poids)",
                  "expected a range (text \"QQ+, AKs\" or 169 weights)");
}

Result<Range> argRange(const Json& args, const char* field) {
  VASKEL_TRY(v, argField(args, field));
  return rangeFromJson(*v, field);
}

// Separates "no hand at all" from a valid range: 169 zero weights pass argRange but fail here, and
// a single weight above 0 is enough.
Result<Range> argNonEmptyRange(const Json& args, const char* field) {
  VASKEL_TRY(range, argRange(args, field));
  for (float w : range)
    if (w > 0) return range;
  return argError(field, "range vide (aucune main)", "empty range (no hand)");
}

Result<ActionArg> argActionFields(const Json& args, const char* field) {
  VASKEL_TRY(a, argField(args, field));
  const std::string f = field;
  if (!a->is_object()) return argError(f, "objet {type, to} attendu", "expected an object {type, to}");
  ActionArg out;
  auto type = a->find("type");
  // Errors name the inner field with a dot, such as "action.type" for a field called "action".
  // Only the JSON type is checked here; whether the action's name is a known one is left to the
  // caller.
  if (type == a->end() || !type->is_string()) return argError(f + ".type", "texte attendu", "expected a string");
  out.type = type->get<std::string>();
  auto to = a->find("to");
  // An absent or null "to" is no error: out.to keeps its initial value.
  if (to != a->end() && !to->is_null()) {
    if (!to->is_number() || !std::isfinite(to->get<double>()))
      return argError(f + ".to", "nombre fini attendu", "expected a finite number");
    out.to = to->get<double>();
  }
  return out;
}

// The result points at the order object that equityOrder or playabilityOrder refers to; the caller
// does not own it. An absent or null field means equity.
Result<const Order*> argOrder(const Json& args, const char* field) {
  if (args.is_object() && (!args.contains(field) || args[field].is_null())) return &equityOrder();
  VASKEL_TRY(name, argString(args, field));
  if (name == "equity") return &equityOrder();
  if (name == "playability") return &playabilityOrder();
  return argError(field, "« equity » ou « playability » attendu", "expected \"equity\" or \"playability\"");
}

Result<Rng> argRng(const Json& args) {
  // A state takes precedence over a seed, which is then not even read. A malformed state is an
  // error and does not fall back to the seed; with neither given, the seed is 0.
  if (args.is_object() && args.contains("state") && !args["state"].is_null()) {
    const Json& s = args["state"];
    RngState st;
    const char* keys[4] = {"a", "b", "c", "d"};
    uint32_t* dst[4] = {&st.a, &st.b, &st.c, &st.d};
    for (int i = 0; i < 4; ++i) {
      // The order matters: the value must be an object, then have the key, before the key is read.
      // Negative and decimal numbers fail the unsigned test, and 4294967295 is the largest value
      // accepted.
      if (!s.is_object() || !s.contains(keys[i]) || !s[keys[i]].is_number_unsigned() ||
          s[keys[i]].get<uint64_t>() > 0xFFFFFFFFull)
        return argError("state", "objet {a, b, c, d} d’entiers 32 bits attendu", "expected {a, b, c, d} of 32-bit integers");
      *dst[i] = static_cast<uint32_t>(s[keys[i]].get<uint64_t>());
    }
    return Rng(st);
  }
  VASKEL_TRY(seed, argNumber(args, "seed", 0));
  return Rng(seed);
}

// Writes the same four keys that argRng reads under "state", so a caller can send the result back
// to continue the sequence.
Json stateJson(const RngState& s) { return Json{{"a", s.a}, {"b", s.b}, {"c", s.c}, {"d", s.d}}; }

Json rangeJson(const Range& range) {
  Json w = Json::array();
  // Rounding to six decimals removes the noise of widening a float: 0.1f is about 0.1000000015 as
  // a double and is written as 0.1.
  for (float x : range) w.push_back(std::round(x * 1e6) / 1e6);
  return w;
}

}  // namespace vaskel::api
