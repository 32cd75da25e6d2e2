// JSON of the two index files.
#include <nlohmann/json.hpp>

#include "core/json_text.h"
#include "strategy/preflop/six_library.h"

namespace vaskel {

namespace {
using Json = nlohmann::json;

Error badIndex(const std::string& file, const std::string& whyFr, const std::string& whyEn) {
  return makeError(file + " illisible : " + whyFr, file + " unreadable: " + whyEn);
}

// The shipped indexes list a few hundred entries; a longer list is a damaged
// file, refused before its entries are read.
constexpr size_t kMaxIndexEntries = 4096;
// Longer names are no configuration (the longest shipped one has 26 characters).
constexpr size_t kMaxNameLength = 120;

// Yields either exactly n numbers or an empty vector, so a caller can test for empty instead of
// checking lengths. Elements that are not numbers are dropped before the count: with n = 3, [0.1,
// "x", 0.2] keeps two values and comes back empty.
std::vector<double> numbers(const Json& j, size_t n) {
  std::vector<double> out;
  if (!j.is_array()) return out;
  for (const Json& v : j)
    if (v.is_number()) out.push_back(v.get<double>());
  if (out.size() != n) out.clear();
  return out;
}
}  // namespace

// Only a fault of the whole text is an error: bad JSON, no array, too many entries. Single
// elements that are not strings or are too long are dropped silently, and the rest keep their
// order.
Result<std::vector<std::string>> parseSixIndex(const std::string& text) {
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_array()) return badIndex("six/index.json", "tableau JSON attendu", "JSON array expected");
  const Json& j = *parsed;
  if (j.size() > kMaxIndexEntries) return badIndex("six/index.json", "trop d’entrées", "too many entries");
  std::vector<std::string> out;
  for (const Json& v : j)
    if (v.is_string() && v.get_ref<const std::string&>().size() <= kMaxNameLength) out.push_back(v.get<std::string>());
  return out;
}

// Fails like parseSixIndex for the text as a whole, but an entry with bad figures is skipped so
// the others stay usable.
Result<std::vector<ExploitEntry>> parseExploitIndex(const std::string& text) {
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_array())
    return badIndex("six/x/index.json", "tableau JSON attendu", "JSON array expected");
  const Json& j = *parsed;
  if (j.size() > kMaxIndexEntries) return badIndex("six/x/index.json", "trop d’entrées", "too many entries");
  std::vector<ExploitEntry> out;
  for (const Json& v : j) {
    if (!v.is_object()) continue;
    ExploitEntry e;
    // The contains checks must come first: operator[] on a const JSON object requires the key to
    // exist.
    if (!v.contains("id") || !v["id"].is_string() || !v.contains("n") || !v["n"].is_number_integer()) continue;
    e.id = v["id"].get<std::string>();
    e.n = v["n"].get<int>();
    if (e.n < 2 || e.n > kMaxSeats) continue;
    // The defaults decide what a missing key means: S = 0 and V = -1 fail the range check below
    // and drop the entry, while A = 0 passes as a valid value.
    e.S = v.value("S", 0.0);
    e.A = v.value("A", 0);
    e.V = v.value("V", -1);
    auto prof = lockProfileFromId(v.value("prof", std::string()));
    if (!prof || e.V < 0 || e.V >= e.n || !(e.S > 0) || (e.A != 0 && e.A != 1)) continue;
    // The file name comes from the id: only the id of these very figures is read.
    if (e.id != exploitId(e.n, e.S, e.A, e.V, *prof)) continue;
    e.prof = *prof;
    // These lists are optional. A missing key gives a null value, which numbers turns into an
    // empty vector, and the entry is still kept.
    e.gto = numbers(v.value("gto", Json()), e.n);
    e.x = numbers(v.value("x", Json()), e.n);
    e.risk = numbers(v.value("risk", Json()), e.n);
    e.exploit = v.value("exploit", 0.0);
    out.push_back(std::move(e));
  }
  return out;
}

std::string sixIndexJson(const std::vector<std::string>& names) { return Json(names).dump() + "\n"; }

// Writes the keys parseExploitIndex reads, with the profile as its text id. The two must change
// together, or written entries would be skipped on reading.
std::string exploitIndexJson(const std::vector<ExploitEntry>& entries) {
  Json out = Json::array();
  for (const ExploitEntry& e : entries)
    out.push_back(Json{{"id", e.id},
                       {"n", e.n},
                       {"S", e.S},
                       {"A", e.A},
                       {"V", e.V},
                       {"prof", lockProfileId(e.prof)},
                       {"gto", e.gto},
                       {"x", e.x},
                       {"risk", e.risk},
                       {"exploit", e.exploit}});
  return out.dump() + "\n";
}

}  // namespace vaskel
