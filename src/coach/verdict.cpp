/*
 * Turns a loss in big blinds into a grade, and the grade into labels, colours and the decision to
 * interrupt. The player's level moves the interruption threshold but not the grades. The summary
 * and the badge work from finished verdicts, and both treat a loss below 0.05 as no mistake.
 */
#include "coach/verdict.h"

#include <algorithm>

#include "core/format.h"

namespace vaskel {

double levelThreshold(const std::string& level) {
  if (level == "debutant") return 2;
  if (level == "exigeant") return 0.5;
  return 1;
}

CoachSettings coachSettingsFor(const std::string& level, bool enabled) {
  CoachSettings s;
  s.enabled = enabled;
  s.level = level == "debutant" || level == "exigeant" ? level : "intermediaire";
  // The raw level can be passed here: an unknown one gives 1, the threshold of the "intermediaire"
  // it was replaced by.
  s.thresholdBB = levelThreshold(level);
  return s;
}

const char* severity(double loss) {
  if (loss < 0.05) return "ok";
  if (loss < 0.5) return "petite";
  if (loss < 1.5) return "moyenne";
  return "grave";
}

Text severityLabel(const std::string& g) {
  if (g == "petite") return {"Petite erreur", "Small mistake"};
  if (g == "moyenne") return {"Erreur moyenne", "Medium mistake"};
  if (g == "grave") return {"Grosse erreur", "Big mistake"};
  return {"Bonne décision", "Good decision"};
}

const char* severityColour(const std::string& g) {
  if (g == "petite") return "#C9A23C";
  if (g == "moyenne") return "#E39A48";
  if (g == "grave") return "#D9534F";
  return "#3C8D5A";
}

// A loss of 0.6 interrupts at "exigeant" (0.5), while 1.8 at "debutant" (2) does not, although it
// is graded "grave". The last test matters when the threshold is set below 0.05.
bool shouldInterrupt(const CoachSettings& s, bool close, double loss) {
  return s.enabled && !close && loss >= s.thresholdBB && std::string(severity(loss)) != "ok";
}

Text kindLabel(const std::string& kind) {
  static const std::pair<const char*, Text> kLabels[] = {
      {"pushfold", {"Push/fold", "Push/fold"}},
      {"open", {"Opens", "Opens"}},
      {"sbOpen", {"Small blind", "Small blind"}},
      {"bbDefend", {"Défense BB", "BB defense"}},
      {"vsOpen", {"Face à un open", "Facing an open"}},
      {"callShove", {"Face à un tapis", "Facing a shove"}},
      {"vs3bet", {"Face à un 3-bet", "Facing a 3-bet"}},
      {"limped", {"Pots limpés", "Limped pots"}},
      {"huSb", {"Tête-à-tête : SB", "Heads-up: SB"}},
      {"huBb", {"Tête-à-tête : BB", "Heads-up: BB"}},
      {"other", {"4-bets et plus", "4-bets and more"}},
      {"postflop", {"Postflop (solveur)", "Postflop (solver)"}},
      {"icm", {"Table finale ICM", "ICM final table"}},
      {"icmLive", {"Push/fold ICM", "ICM push/fold"}},
  };
  for (const auto& [k, t] : kLabels)
    if (kind == k) return t;
  return {kind, kind};
}

// Each `worst` points into `verdicts`, so the caller must keep that vector alive and unchanged
// while using the summaries.
std::vector<KindSummary> summarizeByKind(const std::vector<Verdict>& verdicts) {
  std::vector<KindSummary> out;
  for (const Verdict& v : verdicts) {
    if (!v.evaluated) continue;
    auto it = std::find_if(out.begin(), out.end(), [&](const KindSummary& s) { return s.kind == v.kind; });
    if (it == out.end()) {
      out.push_back({v.kind, kindLabel(v.kind), 0, 0, 0, nullptr});
      // push_back may reallocate, so the iterator is taken afresh.
      it = out.end() - 1;
    }
    ++it->n;
    // A close decision counts as ok and adds nothing to evLost, yet it can still become `worst`
    // below.
    if (v.evLossBB < 0.05 || v.close) ++it->ok;
    else it->evLost += v.evLossBB;
    if (!it->worst || v.evLossBB > it->worst->evLossBB) it->worst = &v;
  }
  // Stable, so kinds with equal counts stay in order of first appearance.
  std::stable_sort(out.begin(), out.end(), [](const KindSummary& a, const KindSummary& b) { return a.n > b.n; });
  return out;
}

Badge verdictBadge(const Verdict& v) {
  if (!v.evaluated) return {{"hors couverture", "outside coverage"}, ""};
  if (v.evLossBB < 0.05) return {{"✓ bien joué", "✓ well played"}, severityColour("ok")};
  std::string fr = oneDecimal(v.evLossBB, Lang::Fr), en = oneDecimal(v.evLossBB, Lang::En);
  if (v.close) return {{"≈ serré −" + fr, "≈ close −" + en}, severityColour("petite")};
  // A severity of "ok" beside a loss of 0.05 or more would colour the cross green, so it is shown
  // as "petite".
  std::string grade = v.severity == "ok" ? "petite" : v.severity;
  return {{"✗ −" + fr + " bb", "✗ −" + en + " bb"}, severityColour(grade)};
}

}  // namespace vaskel
