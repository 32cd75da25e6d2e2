// The leak report over the decision log: the period's figures, the final
// table's ICM summary, the weekly review, the tables by spot, position and
// stack depth, the costliest mistakes, and the replay of one mistake. Every
// text is built here in both languages, ready to show. The JSON shapes are
// documented with the commands (src/api/leaks_commands.cpp).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "training/icm_tab.h"
#include "training/learn_progress.h"
#include "training/leaks.h"

namespace vaskel {

constexpr double kDayMs = 86400000.0;
constexpr size_t kReportMistakes = 12;
constexpr size_t kReviewWeeks = 8;
constexpr int kTrendMinDecisions = 8;
constexpr size_t kTrendRows = 6;

// Local time: `tzOffsetMin` minutes ahead of UTC (the page's
// -Date.getTimezoneOffset()). Start of the local day and of the local week
// (Monday) holding `t`, as ms since the epoch.
double localMidnight(double t, int tzOffsetMin);
double weekStart(double t, int tzOffsetMin);
// "21 déc." / "Dec 21" and "21 décembre" / "December 21" of the local date.
Text shortDate(double t, int tzOffsetMin);
Text dayMonth(double t, int tzOffsetMin);

struct LeakReportInput {
  std::vector<DecisionRecord> log;
  std::vector<LeakHand> hands;
  std::vector<IcmLogRecord> icmLog;
  std::vector<LearnActivity> activity;  // the learning path's, oldest first
  int periodDays = 30;   // 0: everything
  double now = 0;
  int tzOffsetMin = 0;
};
nlohmann::json leakReport(const LeakReportInput& in);

// The replay of one decision: the prompt, the buttons, and with a chosen
// category (-1: none yet) its grading. `hand` is the kept hand record or null.
nlohmann::json leakReplay(const DecisionRecord& r, int cat, const nlohmann::json& hand, int tzOffsetMin);

}  // namespace vaskel
