/*
 * Adds up decisions, errors and BB lost per kind, from the log or from past results, then compares
 * the kinds by average loss. The map in tournamentForLeak does two jobs: it decides which kinds
 * may win and names the tournament returned, so a kind added there becomes eligible. The winner's
 * totals then fill the reason in both languages.
 */
#include "tournament/recommend.h"

#include <cmath>

#include "coach/verdict.h"
#include "core/format.h"

namespace vaskel {

// Several kinds may share an entry. An unknown kind gives an empty string, which
// recommendTournament treats as not eligible.
std::string tournamentForLeak(const std::string& kind) {
  static const std::pair<const char*, const char*> kMap[] = {
      {"bbDefend", "obj-bbdef"}, {"huBb", "sc-hu-behind"},   {"huSb", "sc-hu-behind"},    {"open", "obj-open"},
      {"sbOpen", "obj-open"},    {"vsOpen", "obj-vsopen"},   {"vs3bet", "obj-vsopen"},    {"pushfold", "obj-pushfold"},
      {"callShove", "obj-pushfold"}, {"icm", "tf-6"},
  };
  for (auto [k, id] : kMap)
    if (kind == k) return id;
  return {};
}

namespace {

struct Tally {
  std::string kind;
  int n = 0, errors = 0;
  double evLost = 0;
};

// Finds the kind's tally or appends an empty one. Appending can move the vector's contents, so
// finish with the reference before the next call.
Tally& tallyOf(std::vector<Tally>& all, const std::string& kind) {
  for (Tally& t : all)
    if (t.kind == kind) return t;
  all.push_back({kind});
  return all.back();
}

}  // namespace

Recommendation recommendTournament(const std::vector<LeakSample>& log,
                                   const std::vector<std::vector<KindTally>>& results, double now) {
  std::vector<Tally> tallies;
  // Decided before the date filter: a log holding only old decisions still counts as the source
  // and leads to "none", not to the results.
  const bool fromLog = !log.empty();
  if (fromLog) {
    for (const LeakSample& d : log) {
      if (d.t < now - kRecommendWindowMs) continue;
      // A smaller or close loss still raises n but adds nothing to evLost, so it lowers the kind's
      // average.
      const bool error = d.loss >= 0.05 && !d.close;
      auto add = [&](const std::string& kind) {
        Tally& t = tallyOf(tallies, kind);
        ++t.n;
        if (error) {
          ++t.errors;
          t.evLost += d.loss;
        }
      };
      add(d.kind);
      // Ten callShove and six pushfold decisions fall short separately, but if all are ICM-graded
      // they make 16 under "icm", enough to qualify.
      if (d.icm) add("icm");
    }
  } else {
    for (size_t r = 0; r < results.size() && r < 20; ++r)
      for (const KindTally& k : results[r]) {
        Tally& t = tallyOf(tallies, k.kind);
        t.n += k.n;
        t.errors += k.n - k.ok;
        t.evLost += k.evLost;
      }
  }
  const Tally* best = nullptr;
  for (const Tally& t : tallies) {
    // The minimum count also keeps the divisions by n below away from zero.
    if (t.n < kRecommendMinDecisions || t.errors < 1 || tournamentForLeak(t.kind).empty()) continue;
    // 1 BB lost over 20 decisions is 0.05 and loses to 6 BB over 30, which is 0.2. On a tie the
    // kind met first stays.
    if (!best || t.evLost / t.n > best->evLost / best->n) best = &t;
  }
  if (!best) {
    const std::string m = std::to_string(kRecommendMinDecisions);
    return {"tf-6", "none",
            {"Pas encore assez de décisions jugées par type de spot (" + m +
                 " au moins) pour viser une fuite. Une table finale à 6 couvre opens, défenses et tapis en ICM.",
             "Not enough graded decisions per spot type yet (at least " + m +
                 ") to target a leak. A 6-handed final table covers opens, defenses and ICM shoves."}};
  }
  // "icm" is a tally made here from a flag, so it gets its own label instead of going through
  // kindLabel.
  const Text label = best->kind == "icm" ? Text{"Décisions ICM", "ICM decisions"} : kindLabel(best->kind);
  // 6 errors in 30 decisions give 20. Starting from 100.0 keeps the division out of integers.
  const double e = roundHalfUp(100.0 * best->errors / best->n);
  const double x = best->evLost / best->n;
  auto reason = [&](Lang lang) {
    const bool en = lang == Lang::En;
    const std::string src = fromLog ? (en ? " (leak report, last 30 days)" : " (rapport de fuites, 30 derniers jours)")
                                    : (en ? " (your last 20 tournaments)" : " (tes 20 derniers tournois)");
    const std::string n = std::to_string(best->n);
    const std::string ex = formatNumber(x, 2, 0, lang);
    if (en)
      return label.en + ": " + whole(e, lang) + "% mistakes over " + n + " decisions, " + ex + " BB lost per decision" +
             src + ". It is your most expensive leak right now.";
    return label.fr + " : " + whole(e, lang) + " % d’erreurs sur " + n + " décisions, " + ex +
           " BB perdues par décision" + src + ". C’est ta fuite la plus chère en ce moment.";
  };
  return {tournamentForLeak(best->kind), fromLog ? "log" : "results", {reason(Lang::Fr), reason(Lang::En)}};
}

}  // namespace vaskel
