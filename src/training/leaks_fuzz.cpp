// libFuzzer target for the stored decision log and leak hands: any text reads
// as a list (empty where it cannot be read) whose written form reads back to
// the same text, agrees with the general JSON reader, and the report and the
// append run on it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/json_text.h"
#include "training/leaks.h"
#include "training/leaks_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vaskel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<DecisionRecord> log = parseDecisionLog(text);
  const std::string stored = decisionLogText(log);
  if (decisionLogText(parseDecisionLog(stored)) != stored) __builtin_trap();
  // What the scanner keeps is what the general reader keeps.
  if (auto j = parseJson(text); j && j->is_array()) {
    size_t kept = 0;
    for (const nlohmann::json& e : *j) kept += decisionFrom(e).has_value();
    if (kept != log.size()) __builtin_trap();
  }
  std::vector<LeakHand> hands = parseLeakHands(text);
  LeakReportInput in;
  in.log = log;
  in.hands = hands;
  in.now = 1'798'200'000'000;
  in.tzOffsetMin = 60;
  leakReport(in);
  for (const DecisionRecord& r : log) leakReplay(r, static_cast<int>(size % 4), nullptr, 60);
  appendHandDecisions(log, hands, "t:1", nlohmann::json{{"id", 1}, {"verdicts", nlohmann::json::array()}}, 0);
  if (log.size() > kDecisionLogCap || hands.size() > kLeakHandsCap) __builtin_trap();
  return 0;
}
