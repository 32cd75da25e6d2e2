// What every coach makes of one hero decision: the verdict record, the grade
// scale, the interruption rule, the coach settings and the per-kind summary.
// Losses are big blinds, rounded to 0.01 by the coach that made them.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

namespace vaskel {

struct MathSection {
  Text title;
  std::vector<Text> lines;
};

// What the ICM decision log keeps of an ICM verdict.
struct IcmMeta {
  std::string family;  // "open", "call", "vsRaise", "vs3bet" (library); "push", "call" (live)
  std::string dir;     // "ok", "large", "serre", "action"
  bool trap = false;
  std::string cfgId, nodeId;  // library verdicts only
  int cls = -1;
};

// Prize equity in money of the taken and the best action, when the ICM coach
// priced a chip verdict.
struct IcmMoney {
  double takenUSD = 0, bestUSD = 0;
};

// A call of a shove at a final table, kept for the collection of ICM spots:
// stacks in BB (stack + bet), money values from the hero's ICM equity.
struct IcmSpot {
  int64_t handId = 0;
  std::string hand;
  std::vector<std::string> names;
  std::vector<double> stacksBB, payouts;
  int hero = -1, villain = -1;  // indexes into names
  double eq = 0;
  Text eqRange;
  double fold = 0, win = 0, lose = 0;
  double chipNeed = 0;
  std::string took;  // "fold" or "call"
  // The final verdict's source, best action and loss.
  std::string coachSource;
  Text coachBest;
  double coachLossBB = 0;
};

struct Verdict {
  int64_t handId = 0;
  int street = 0;
  int at = -1;  // index of the hand event the verdict belongs to (set by the tournament)
  std::string kind;
  Text label;
  bool exact = false;
  std::string source;
  std::vector<Text> details;
  std::string hand;  // class name, "AKo"
  Text taken, best, bestFreqs;
  double evLossBB = 0;
  double evLossChips = 0;
  std::string severity = "ok";  // "ok", "petite", "moyenne", "grave"
  bool interrupt = false;
  bool close = false;
  bool evaluated = false;
  Text reason;
  std::vector<MathSection> math;
  std::string pos;
  int nPlayers = 0;
  int cls = -1;
  std::string cat;  // family taken: "fold", "passive", "raise", "allin"
  double effBB = 0;
  std::array<double, 4> solverFreqs{};  // fold, passive, raise, allin
  std::string passiveName;
  double raiseToBB = 0;
  std::optional<double> evFold, evPassive, evRaise, evAllin;
  std::optional<IcmMeta> icmMeta;
  std::optional<IcmMoney> icm;
  std::optional<IcmSpot> icmSpot;
};

struct CoachSettings {
  bool enabled = true;
  std::string level = "intermediaire";  // "debutant", "intermediaire", "exigeant"
  double thresholdBB = 1;
  bool operator==(const CoachSettings&) const = default;
};
// 2, 1 and 0.5 BB; an unknown level reads as "intermediaire".
double levelThreshold(const std::string& level);
CoachSettings coachSettingsFor(const std::string& level, bool enabled = true);

// "ok" below 0.05, "petite" below 0.5, "moyenne" below 1.5, else "grave".
const char* severity(double lossBB);
Text severityLabel(const std::string& grade);
const char* severityColour(const std::string& grade);
bool shouldInterrupt(const CoachSettings& s, bool close, double lossBB);

// The kind's label ("Push/fold", "Défense BB" / "BB defense", ...); an unknown
// kind shows its id.
Text kindLabel(const std::string& kind);

struct KindSummary {
  std::string kind;
  Text label;
  int n = 0;
  int ok = 0;
  double evLost = 0;
  const Verdict* worst = nullptr;
};
// Evaluated verdicts only, grouped by kind, most decisions first.
std::vector<KindSummary> summarizeByKind(const std::vector<Verdict>& verdicts);

struct Badge {
  Text text;
  std::string colour;  // empty for the plain pill
};
Badge verdictBadge(const Verdict& v);

}  // namespace vaskel
