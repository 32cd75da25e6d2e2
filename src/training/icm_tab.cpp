/*
 * Reads the decision log and review schedule from JSON text, applies each new decision to both,
 * and sums the mistakes into leak lines; it also parses the calculator's stacks and payouts.
 * Nothing is kept between calls: the caller owns the log and schedule, passes them in and stores
 * the JSON that comes out. Time in the schedule is a count of appended decisions, so due values
 * only mean something next to the clock saved with them. Readers drop or default malformed
 * entries, so one bad entry need not cost the rest.
 */
#include "training/icm_tab.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/json_text.h"

namespace vaskel {

namespace {

// A missing key and a value of another type both read as empty, so callers only test for
// emptiness.
std::string str(const Json& j, const char* k) {
  auto it = j.find(k);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
double num(const Json& j, const char* k) {
  auto it = j.find(k);
  return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
}

// A whole piece read as a finite number; none otherwise.
std::optional<double> readNumber(const std::string& piece) {
  if (piece.empty()) return std::nullopt;
  // strtod reports a range error only by setting errno and does not clear it on success, so an
  // older error would otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(piece.c_str(), &end);
  // The end check refuses trailing text such as "4.5x", and isfinite refuses "inf" and "nan",
  // which strtod accepts.
  if (errno != 0 || end != piece.c_str() + piece.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A run of separators gives no empty pieces: "7;;9" splits into "7" and "9".
std::vector<std::string> splitAt(std::string_view text, std::string_view separators) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  // The last piece has no separator after it and must be added here.
  if (!cur.empty()) out.push_back(cur);
  return out;
}

constexpr std::string_view kSpace = " \t\r\n\v\f";

}  // namespace

std::optional<IcmLogRecord> icmLogRecordFrom(const Json& j) {
  if (!j.is_object() || str(j, "family").empty()) return std::nullopt;
  IcmLogRecord r;
  r.family = str(j, "family");
  r.dir = str(j, "dir");
  // A record without a direction counts as correct, so it cannot become a mistake.
  if (r.dir.empty()) r.dir = "ok";
  r.trap = j.value("trap", false) == true;
  r.cfgId = str(j, "cfgId");
  auto node = j.find("nodeId");
  // Node ids may be stored as integers or strings; both become text, so that 3 and "3" give the
  // same review key.
  if (node != j.end() && node->is_number_integer()) r.nodeId = std::to_string(node->get<long>());
  else r.nodeId = str(j, "nodeId");
  r.cls = static_cast<int>(num(j, "cls"));
  // Hand classes run from 0 to 168, the 169 starting hands.
  if (r.cls < 0 || r.cls > 168) return std::nullopt;
  r.t = num(j, "t");
  r.src = str(j, "src");
  r.label = str(j, "label");
  r.hand = str(j, "hand");
  // A negative loss is raised to 0, so it cannot reduce the totals of the leak summary.
  r.lossBB = std::max(0.0, num(j, "lossBB"));
  return r;
}

Json icmLogRecordJson(const IcmLogRecord& r) {
  Json j{{"family", r.family}, {"dir", r.dir},     {"trap", r.trap},   {"cls", r.cls},      {"t", r.t},
         {"src", r.src},       {"label", r.label}, {"hand", r.hand},   {"lossBB", r.lossBB}};
  // Empty ids are left out; reading a missing key gives an empty string again, so the record
  // survives the round trip.
  if (!r.cfgId.empty()) j["cfgId"] = r.cfgId;
  if (!r.nodeId.empty()) j["nodeId"] = r.nodeId;
  return j;
}

std::vector<IcmLogRecord> parseIcmLog(std::string_view text) {
  std::vector<IcmLogRecord> out;
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_array()) return out;
  for (const Json& j : *parsed)
    if (auto r = icmLogRecordFrom(j)) out.push_back(std::move(*r));
  // New records are appended at the end, so the oldest are the ones cut from the front.
  if (out.size() > kIcmLogCap) out.erase(out.begin(), out.end() - kIcmLogCap);
  return out;
}

IcmSchedule parseIcmSchedule(std::string_view text) {
  IcmSchedule s;
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_object()) return s;
  const Json& j = *parsed;
  s.clock = std::max(0L, static_cast<long>(num(j, "clock")));
  auto items = j.find("items");
  if (items == j.end() || !items->is_object()) return s;
  for (const auto& [key, v] : items->items()) {
    if (!v.is_object()) continue;
    // The values are given by position and must follow the field order of IcmReviewItem.
    IcmReviewItem it{str(v, "cfgId"), str(v, "nodeId"), static_cast<int>(num(v, "cls")),
                     static_cast<int>(num(v, "box")), static_cast<long>(num(v, "due")), str(v, "label")};
    // The box later indexes kIcmReviewInterval, so a value outside 0 to 4 must not get in.
    if (it.cfgId.empty() || it.box < 0 || it.box >= kIcmReviewBoxes || it.cls < 0 || it.cls > 168) continue;
    s.items[key] = it;
  }
  return s;
}

Json icmScheduleJson(const IcmSchedule& s) {
  // An explicit object makes an empty schedule write {} and not null, which the reader would not
  // take as items.
  Json items = Json::object();
  for (const auto& [key, it] : s.items)
    items[key] = Json{{"cfgId", it.cfgId}, {"nodeId", it.nodeId}, {"cls", it.cls},
                      {"box", it.box},     {"due", it.due},       {"label", it.label}};
  return Json{{"clock", s.clock}, {"items", items}};
}

// For example "6_20_eq|3|12". Stored schedules use these keys, so another format would no longer
// find their items.
std::string icmReviewKey(const std::string& cfgId, const std::string& nodeId, int cls) {
  return cfgId + "|" + nodeId + "|" + std::to_string(cls);
}

void appendIcmDecision(std::vector<IcmLogRecord>& log, IcmSchedule& schedule, const IcmLogRecord& record) {
  log.push_back(record);
  if (log.size() > kIcmLogCap) log.erase(log.begin(), log.end() - kIcmLogCap);
  // The clock moves before any due value is computed. A mistake logged at clock 0 makes it 1 and
  // is due at 1 + 3 = 4, after three more decisions.
  schedule.clock += 1;
  if (record.cfgId.empty() || record.nodeId.empty()) return;
  const std::string key = icmReviewKey(record.cfgId, record.nodeId, record.cls);
  if (record.mistake()) {
    // Replaces an existing item too, so a mistake sends a hand back to box 0 from wherever it was.
    schedule.items[key] = IcmReviewItem{record.cfgId,     record.nodeId, record.cls, 0,
                                        schedule.clock + kIcmReviewInterval[0],
                                        record.label + " · " + record.hand};
    return;
  }
  // An accepted answer only promotes a hand already under review; it does not start one. The hand
  // need not be due to move up.
  auto it = schedule.items.find(key);
  if (it == schedule.items.end()) return;
  const int box = it->second.box + 1;
  // Leaving box 4, the last one, ends the review. Testing before the lookup also keeps the
  // interval index in range.
  if (box >= kIcmReviewBoxes) {
    schedule.items.erase(it);
    return;
  }
  it->second.box = box;
  it->second.due = schedule.clock + kIcmReviewInterval[box];
}

std::vector<IcmReviewItem> dueIcmReviews(const IcmSchedule& schedule) {
  std::vector<IcmReviewItem> out;
  for (const auto& [key, it] : schedule.items)
    if (it.due <= schedule.clock) out.push_back(it);
  // The map yields items in key order and the sort is stable, so items due at the same clock keep
  // that order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
  return out;
}

// Continuing where ICM folds gives "large" and folding where it continues gives "serre". A wrong
// choice with no such fold mismatch, such as calling where raising is best, gives "action".
std::string icmDirection(bool heroFolded, bool icmBestFolds, bool correct) {
  if (correct) return "ok";
  if (!heroFolded && icmBestFolds) return "large";
  if (heroFolded && !icmBestFolds) return "serre";
  return "action";
}

IcmLeakSummary icmLeakSummary(const std::vector<IcmLogRecord>& records, const std::string& source) {
  IcmLeakSummary s;
  std::map<std::string, int> perFamily;
  // These point into `records`, which stays unchanged during the call. The first pass must finish
  // before lines are made, because each line takes its family's full count.
  std::vector<const IcmLogRecord*> kept;
  for (const IcmLogRecord& r : records)
    if (source.empty() || r.src == source) {
      kept.push_back(&r);
      perFamily[r.family] += 1;
    }
  s.total = static_cast<int>(kept.size());
  for (const IcmLogRecord* r : kept) {
    if (!r->mistake()) continue;
    auto line = std::find_if(s.lines.begin(), s.lines.end(),
                             [&](const IcmLeakLine& l) { return l.family == r->family && l.dir == r->dir; });
    if (line == s.lines.end()) {
      // The counters start at 0 because the shared additions below also count this first record.
      // The count taken from perFamily includes correct answers, so errors / n can serve as an
      // error rate.
      s.lines.push_back(IcmLeakLine{r->family, r->dir, 0, perFamily[r->family], 0, 0, *r});
      // push_back may move the vector's storage, so the iterator is taken again.
      line = s.lines.end() - 1;
    } else if (r->lossBB > line->example.lossBB) {
      line->example = *r;
    }
    line->errors += 1;
    line->lossBB += r->lossBB;
    if (r->trap) line->traps += 1;
  }
  std::stable_sort(s.lines.begin(), s.lines.end(),
                   [](const IcmLeakLine& a, const IcmLeakLine& b) { return a.lossBB > b.lossBB; });
  // Totals are built from the lines, so losses too small to be mistakes are left out of them.
  for (const IcmLeakLine& l : s.lines) {
    s.errors += l.errors;
    s.lossBB += l.lossBB;
    s.traps += l.traps;
  }
  return s;
}

std::vector<double> parseCalcStacks(std::string_view text) {
  std::vector<double> out;
  // The comma separates here: "10,5 8" gives 10, 5 and 8.
  for (const std::string& piece : splitAt(text, std::string(kSpace) + ";,"))
    if (auto v = readNumber(piece); v && *v > 0) out.push_back(*v);
  return out;
}

std::vector<double> parseCalcPayouts(std::string_view text) {
  std::vector<double> out;
  for (std::string piece : splitAt(text, std::string(kSpace) + ";")) {
    // "50,5 30" gives 50.5 and 30. A piece such as "50,30,20" becomes "50.30.20", is not a whole
    // number and is dropped.
    std::replace(piece.begin(), piece.end(), ',', '.');
    if (auto v = readNumber(piece); v && *v >= 0) out.push_back(*v);
  }
  return out;
}

// With 9 players the first seat has 8 after it and takes index 6, "UTG"; the button has 2 after it
// and takes index 0. Seats beyond the table's reach are also "UTG", and a count of 0 or less gives
// an empty list.
std::vector<std::string> calcPositionNames(int n) {
  static const char* const kBeforeBlinds[] = {"BTN", "CO", "HJ", "LJ", "MP", "UTG+1", "UTG"};
  std::vector<std::string> names(std::max(0, n));
  for (int i = 0; i < n; ++i) {
    const int back = n - 1 - i;  // seats after this one
    if (back == 0) names[i] = "BB";
    else if (back == 1) names[i] = "SB";
    else names[i] = back - 2 < 7 ? kBeforeBlinds[back - 2] : "UTG";
  }
  return names;
}

// The stacks are checked first, so only one message is given at a time. Parsed values and names
// are filled in even when there is a message, so callers must look at the message before using
// them.
CalcInput readCalcInput(std::string_view stacks, std::string_view payouts) {
  CalcInput in;
  in.stacks = parseCalcStacks(stacks);
  in.payouts = parseCalcPayouts(payouts);
  if (in.stacks.size() < 2 || in.stacks.size() > 9) {
    in.message = Text{"2 à 9 tapis, en BB, dans l’ordre de parole préflop (premier à parler … SB, BB).",
                      "2 to 9 stacks, in BB, in preflop action order (first to act … SB, BB)."};
  } else if (std::none_of(in.payouts.begin(), in.payouts.end(), [](double p) { return p > 0; })) {
    // Payouts of 0 are kept by the parser, so this covers both an empty list and one made only of
    // zeros.
    in.message = Text{"Indique au moins un paiement.", "Enter at least one payout."};
  }
  in.names = calcPositionNames(static_cast<int>(in.stacks.size()));
  return in;
}

}  // namespace vaskel
