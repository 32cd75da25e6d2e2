// The final-table ICM tab's own records: the ICM decision log (every decision
// judged under ICM, from tournaments and from the practice), the spaced-review
// schedule built on it, the leak summary read from the log, and the input
// rules of the live push/fold calculator.
//
// The page stores the log and the schedule as JSON texts; these functions
// read them (unreadable text reads as empty) and return what is to be written.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include "core/text.h"

namespace vaskel {

using Json = nlohmann::json;

constexpr size_t kIcmLogCap = 3000;
constexpr int kIcmReviewBoxes = 5;
// Judged decisions until an item of each box is due again; box 5 is learned.
constexpr int kIcmReviewInterval[kIcmReviewBoxes] = {3, 8, 20, 50, 120};
// A logged decision below this loss (BB) does not count as a mistake.
constexpr double kIcmMistakeBB = 0.05;

struct IcmLogRecord {
  std::string family;  // "open" "push" "call" "vsRaise" "vs3bet" "other"
  std::string dir;     // "ok" "large" "serre" "action"
  bool trap = false;
  std::string cfgId, nodeId;  // empty for live push/fold verdicts
  int cls = 0;
  double t = 0;     // ms since the epoch
  std::string src;  // "partie" or "entrainement"
  std::string label, hand;
  double lossBB = 0;
  bool mistake() const { return dir != "ok" && lossBB >= kIcmMistakeBB; }
};

struct IcmReviewItem {
  std::string cfgId, nodeId;
  int cls = 0;
  int box = 0;
  long due = 0;
  std::string label;
};

struct IcmSchedule {
  long clock = 0;  // ICM decisions appended so far
  std::map<std::string, IcmReviewItem> items;  // by "{cfgId}|{nodeId}|{cls}"
};

std::vector<IcmLogRecord> parseIcmLog(std::string_view text);
IcmSchedule parseIcmSchedule(std::string_view text);
// A record from its JSON form; none when it is not an object with a family.
std::optional<IcmLogRecord> icmLogRecordFrom(const Json& j);
Json icmLogRecordJson(const IcmLogRecord& r);
Json icmScheduleJson(const IcmSchedule& s);

std::string icmReviewKey(const std::string& cfgId, const std::string& nodeId, int cls);
// Appends to the log (keeping the last 3000) and advances the schedule.
void appendIcmDecision(std::vector<IcmLogRecord>& log, IcmSchedule& schedule, const IcmLogRecord& record);
// Items due at the schedule's clock, earliest due first.
std::vector<IcmReviewItem> dueIcmReviews(const IcmSchedule& schedule);

std::string icmDirection(bool heroFolded, bool icmBestFolds, bool correct);

struct IcmLeakLine {
  std::string family, dir;
  int errors = 0;
  int n = 0;  // records of the family
  double lossBB = 0;
  int traps = 0;
  IcmLogRecord example;  // the largest loss, first met on ties
};
struct IcmLeakSummary {
  int total = 0, errors = 0, traps = 0;
  double lossBB = 0;
  std::vector<IcmLeakLine> lines;  // largest loss first
};
// `source` empty: every record.
IcmLeakSummary icmLeakSummary(const std::vector<IcmLogRecord>& records, const std::string& source);

// Calculator input. Stacks split at runs of white space, semicolons and
// commas, keeping numbers above 0; payouts split at white space and
// semicolons only, a comma being the decimal point, keeping numbers >= 0.
std::vector<double> parseCalcStacks(std::string_view text);
std::vector<double> parseCalcPayouts(std::string_view text);
// Position names counted back from the button, players in action order.
std::vector<std::string> calcPositionNames(int n);

struct CalcInput {
  std::vector<double> stacks, payouts;
  std::vector<std::string> names;
  std::optional<Text> message;  // why the input cannot be used
};
CalcInput readCalcInput(std::string_view stacks, std::string_view payouts);

}  // namespace vaskel
