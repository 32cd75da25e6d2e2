#include "tournament/recommend.h"

#include <gtest/gtest.h>

namespace vaskel {
namespace {

constexpr double kNow = 1.8e12;
constexpr double kDay = 86400000;

// `n` decisions of a kind, `errors` of them wrong by `loss` BB each.
void add(std::vector<LeakSample>& log, const char* kind, int n, int errors, double loss, double age = kDay,
         bool icm = false) {
  for (int i = 0; i < n; ++i) log.push_back({kind, i < errors ? loss : 0.0, false, icm, kNow - age});
}

TEST(Recommend, PicksTheCostliestLeakPerDecision) {
  struct Case {
    const char* name;
    std::vector<LeakSample> log;
    const char* id;
    const char* source;
  };
  std::vector<Case> cases;
  {
    std::vector<LeakSample> log;  // 14 opens cannot count, 20 facing an open can
    add(log, "open", 14, 10, 3.0);
    add(log, "vsOpen", 20, 2, 0.5);
    cases.push_back({"14 opens, 20 vsOpen", log, "obj-vsopen", "log"});
  }
  {
    std::vector<LeakSample> log;
    add(log, "vsOpen", 20, 2, 0.5);   // 0.05 BB per decision
    add(log, "bbDefend", 30, 6, 1.0);  // 0.2
    add(log, "huSb", 15, 3, 0.8);      // 0.16
    cases.push_back({"largest loss per decision", log, "obj-bbdef", "log"});
  }
  {
    std::vector<LeakSample> log;
    add(log, "open", 40, 0, 0.0);       // no error: no candidate
    add(log, "limped", 40, 20, 2.0);    // no catalogue entry for it
    add(log, "bbDefend", 40, 20, 2.0, 31 * kDay);  // too old
    cases.push_back({"nothing to target", log, "tf-6", "none"});
  }
  {
    std::vector<LeakSample> log;  // ICM-graded decisions count again under "icm"
    add(log, "callShove", 10, 5, 2.0, kDay, true);
    add(log, "pushfold", 6, 2, 2.0, kDay, true);
    cases.push_back({"icm", log, "tf-6", "log"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recommendation r = recommendTournament(c.log, {}, kNow);
    EXPECT_EQ(r.entryId, c.id);
    EXPECT_EQ(r.source, c.source);
  }
}

TEST(Recommend, ReasonTextsAndTheResultsFallback) {
  std::vector<LeakSample> log;
  add(log, "bbDefend", 30, 6, 1.0);
  Recommendation r = recommendTournament(log, {}, kNow);
  EXPECT_EQ(r.reason.en,
            "BB defense: 20% mistakes over 30 decisions, 0.2 BB lost per decision (leak report, last 30 days). It is "
            "your most expensive leak right now.");
  EXPECT_EQ(r.reason.fr,
            "Défense BB : 20 % d’erreurs sur 30 décisions, 0,2 BB perdues par décision (rapport de fuites, 30 derniers "
            "jours). C’est ta fuite la plus chère en ce moment.");

  // An empty log: the kind lines of the 20 newest results; the 21st is not read.
  std::vector<std::vector<KindTally>> results(21, std::vector<KindTally>{{"open", 1, 1, 0}});
  results[0] = {{"open", 10, 7, 1.3}};
  results[20] = {{"vsOpen", 500, 0, 900}};
  r = recommendTournament({}, results, kNow);
  EXPECT_EQ(r.entryId, "obj-open");
  EXPECT_EQ(r.source, "results");
  EXPECT_EQ(r.reason.en,
            "Opens: 10% mistakes over 29 decisions, 0.04 BB lost per decision (your last 20 tournaments). It is your "
            "most expensive leak right now.");
  r = recommendTournament({}, {}, kNow);
  EXPECT_EQ(r.entryId, "tf-6");
  EXPECT_EQ(r.reason.en.rfind("Not enough graded decisions per spot type yet (at least 15)", 0), 0u);
}

}  // namespace
}  // namespace vaskel
