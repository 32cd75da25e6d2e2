// Reading helpers shared by the JSON readers of this folder (included only
// by its *_json.cpp files): the first failure keeps the path of the field at
// fault, in both languages.
#pragma once
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/json_text.h"
#include "core/result.h"

namespace vaskel::json_detail {

using Json = nlohmann::json;

// The typed reads share one pattern: look the field up, check its type and range, and write `out`
// only after the checks pass. A failed read or an absent optional field therefore leaves the
// caller's default untouched.
struct Reader : FirstFailure {
  using FirstFailure::fail;
  // Files an error built elsewhere under this path. The using line above keeps the base's overload
  // visible, which this one would otherwise hide.
  bool fail(const std::string& path, const Error& e) { return fail(path, e.text.fr, e.text.en); }

  // Present (and not null) field of an object.
  const Json* find(const Json& o, const char* key) {
    // A value that is not an object counts as having no fields, so need() reports the key as
    // missing rather than a wrong type.
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
  }
  const Json* need(const Json& o, const char* key, const std::string& path) {
    const Json* v = find(o, key);
    // The path is joined to the key with no separator, so a nested path must already end with its
    // own.
    if (!v) fail(path + key, "manquant", "missing");
    return v;
  }

  // Judged by value, not spelling: 3 and 3.0 both pass, 3.5 does not. Both bounds are inclusive,
  // and T must be able to hold them.
  template <class T>
  bool integer(const Json& o, const char* key, const std::string& path, int64_t lo, int64_t hi, T& out,
               bool required = true) {
    const Json* v = required ? need(o, key, path) : find(o, key);
    // need() has already recorded the failure for a required field; a missing optional one counts
    // as success.
    if (!v) return !required;
    if (!v->is_number()) return fail(path + key, "nombre entier attendu", "expected an integer");
    const double d = v->get<double>();
    if (!std::isfinite(d) || d != std::floor(d))
      return fail(path + key, "nombre entier attendu", "expected an integer");
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
      return fail(path + key, "hors limites", "out of bounds");
    // An integer is read again as int64_t because a double cannot hold every whole number beyond
    // 2^53.
    out = static_cast<T>(v->is_number_integer() ? v->get<int64_t>() : static_cast<int64_t>(d));
    return true;
  }
  bool number(const Json& o, const char* key, const std::string& path, double& out, bool required = true) {
    const Json* v = required ? need(o, key, path) : find(o, key);
    if (!v) return !required;
    if (!v->is_number() || !std::isfinite(v->get<double>()))
      return fail(path + key, "nombre attendu", "expected a number");
    out = v->get<double>();
    return true;
  }
  bool boolean(const Json& o, const char* key, const std::string& path, bool& out, bool required = true) {
    const Json* v = required ? need(o, key, path) : find(o, key);
    if (!v) return !required;
    if (!v->is_boolean()) return fail(path + key, "booléen attendu", "expected a boolean");
    out = v->get<bool>();
    return true;
  }
  bool string(const Json& o, const char* key, const std::string& path, std::string& out, bool required = true) {
    const Json* v = required ? need(o, key, path) : find(o, key);
    if (!v) return !required;
    if (!v->is_string()) return fail(path + key, "texte attendu", "expected a text");
    out = v->get<std::string>();
    return true;
  }
  const Json* list(const Json& o, const char* key, const std::string& path, size_t cap, bool required = true) {
    const Json* v = required ? need(o, key, path) : find(o, key);
    // Null means either a failure or an absent optional list; only the recorded failure tells them
    // apart.
    if (!v) return nullptr;
    if (!v->is_array()) {
      fail(path + key, "liste attendue", "expected a list");
      return nullptr;
    }
    if (v->size() > cap) {
      fail(path + key, "liste trop longue", "list too long");
      return nullptr;
    }
    return v;
  }
  bool object(const Json& v, const std::string& path) {
    return v.is_object() ? true : fail(path, "objet attendu", "expected an object");
  }
  Error error(const char* whatFr, const char* whatEn) const {
    return makeError(std::string(whatFr) + " : " + fr, std::string(whatEn) + ": " + en);
  }
};

// Replaces the contents of `out` once the list is accepted. A bad card stops the loop with the
// earlier cards already stored, so use `out` only when this returns true.
inline bool readCards(Reader& r, const Json& o, const char* key, const std::string& path, std::vector<Card>& out,
                      size_t cap) {
  const Json* v = r.list(o, key, path, cap);
  if (!v) return false;
  out.clear();
  for (const Json& c : *v) {
    // The type test must come first, since get() throws on a text. Unlike integer(), this refuses
    // 3.0.
    if (!c.is_number_integer() || c.get<int64_t>() < 0 || c.get<int64_t>() >= kDeckSize)
      return r.fail(path + key, "carte 0..51 attendue", "expected a card 0..51");
    out.push_back(static_cast<Card>(c.get<int>()));
  }
  return true;
}

}  // namespace vaskel::json_detail
