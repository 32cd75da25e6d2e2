/*
 * Groups recent decisions by notion, condenses each group into spot lines and, when a line passes
 * both thresholds, rewrites that notion's card inside the given progress record. The reason and
 * leakNote stored on the card are what the home page later shows.
 */
#include "training/learn_flags.h"

#include <algorithm>
#include <map>

#include "core/format.h"
#include "training/learn_catalogue.h"

namespace vaskel {

namespace {

// The band labels are capitalised ASCII words ("Heads-up", "3 to 6 players").
std::string lowerFirst(std::string s) {
  // Only an ASCII capital changes: "Heads-up" becomes "heads-up", while "3 to 6 players" and an
  // empty label come back as they are.
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

}  // namespace

Text leakNoteText(const SpotLine& line) {
  const std::string errors = std::to_string(line.errors);
  return {"En jeu sur 7 jours : " + line.kindLabel.fr + " " + line.pos + " (" + lowerFirst(line.bandText.fr) + "), " +
              errors + " erreur" + plural(line.errors, Lang::Fr) + ", \u2212" + oneDecimal(line.evLost, Lang::Fr) +
              " BB",
          "Live play over the last 7 days: " + line.kindLabel.en + " " + line.pos + " (" +
              lowerFirst(line.bandText.en) + "), " + errors + " mistake" + plural(line.errors, Lang::En) +
              ", \u2212" + oneDecimal(line.evLost, Lang::En) + " BB"};
}

std::vector<std::string> flagLeakNotions(LearnProgress& p, const std::vector<DecisionRecord>& decisions, int64_t now) {
  std::map<std::string, std::vector<const DecisionRecord*>> byNotion;
  for (const DecisionRecord& d : decisions) {
    // Both ends of the window count; a decision stamped after now is dropped.
    if (d.t < static_cast<double>(now - kLearnLeakWindowMs) || d.t > static_cast<double>(now)) continue;
    const std::string notion = leakNotion(d.kind, d.n);
    if (!notion.empty()) byNotion[notion].push_back(&d);
  }
  std::vector<std::string> flagged;
  // Walking the catalogue instead of the map gives the result its order and passes over ids the
  // catalogue lacks.
  for (const LearnNotion& notion : learnNotions()) {
    auto found = byNotion.find(notion.id);
    if (found == byNotion.end()) continue;
    auto card = p.srs.find(notion.id);
    double last = 0;
    if (card != p.srs.end()) {
      // The card's last answer time is not changed by flagging, so this test keeps the same
      // mistakes from flagging a card again while it is still due.
      if (card->second.reason == "fuite" && card->second.due <= now) continue;
      last = static_cast<double>(card->second.last);
    }
    std::vector<const DecisionRecord*> fresh;
    for (const DecisionRecord* d : found->second)
      if (d->t > last) fresh.push_back(d);
    const std::vector<SpotLine> lines = spotLines(fresh);
    auto line = std::find_if(lines.begin(), lines.end(), [](const SpotLine& l) {
      // The 1e-9 margin lets a sum rounded to just under 1 BB still count.
      return l.errors >= kLearnLeakMinErrors && l.evLost >= kLearnLeakMinLossBB - 1e-9;
    });
    if (line == lines.end()) continue;
    if (card == p.srs.end()) card = p.srs.emplace(notion.id, newLearnCard(now)).first;
    LearnCard& c = card->second;
    // Both minimums only pull forward: an overdue card keeps its earlier date, box 4 drops to 1
    // and box 0 stays 0.
    c.due = std::min(c.due, now);
    c.box = std::min(c.box, 1);
    c.reason = "fuite";
    c.leakNote = leakNoteText(*line);
    flagged.push_back(notion.id);
  }
  return flagged;
}

}  // namespace vaskel
