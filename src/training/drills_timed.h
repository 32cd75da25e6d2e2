// Timed drills: short questions on the everyday numbers of poker (pot odds,
// implied odds, counting outs, outs to equity, combos and blockers, preflop
// equity against a hand or a range), each with a time limit. A right answer
// scores more the faster it comes.
//
// Amounts are in big blinds; "pct" answers are percentages (19.6 for 19.6%),
// their tolerance in points.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "core/rng.h"
#include "engine/outs.h"

namespace vaskel {

// Kind ids, in display order.
inline constexpr std::array<std::string_view, 6> kTimedKinds = {"potOdds", "implied", "outs",
                                                                "outsPct", "combos",  "eqRange"};

struct TimedQuestion {
  std::string kind;  // one of kTimedKinds
  std::string title;
  std::vector<Card> hole;   // may be empty
  std::vector<Card> board;  // may be empty
  int heroCls = -1;         // equity kind: the hero's class
  int villainCls = -1;      // hand versus hand: the opponent's class
  bool hasRange = false;    // equity against a range: `range` holds it
  Range range{};
  std::string prompt;
  std::vector<std::string> context;
  double answer = 0;
  std::string unit;  // "pct", "ratio", "bb" or "count"
  double tol = 0;
  int limitMs = 0;
  std::vector<std::string> solution;
  std::string note;  // may be empty
};

// A drawing hand: the hero holds at most a pair, the board (3 or 4 cards)
// has no two cards of a rank, and the hero has a draw to a straight or
// better. Up to 5000 deals; then the fixed flush draw of `fallbackDraw`.
struct DrawDeal {
  std::array<Card, 2> hole;
  std::vector<Card> board;
  Outs outs;
};
DrawDeal dealDraw(Rng& rng, int boardCards);
DrawDeal fallbackDraw();  // A♠ Q♠ on J♠ 4♠ 6♥

// One question of a kind picked uniformly among `kinds` (pot odds when none
// is known).
TimedQuestion timedQuestion(Rng& rng, const std::vector<std::string>& kinds);
TimedQuestion timedQuestionOf(Rng& rng, std::string_view kind);

// White space, the first "%" and a trailing ":1" removed, a decimal comma
// read as a point; nullopt when nothing is left or it is no number.
std::optional<double> parseTimedAnswer(std::string_view text);

struct TimedGrade {
  bool ok;      // finite and within the tolerance (plus 1e-9)
  bool onTime;  // ms <= limit
  int points;   // 0 when wrong; 50..100 in time, faster scores more; 25 late
};
TimedGrade gradeTimed(const TimedQuestion& q, double value, double ms);

// "19.6%" ("pct"), "3.25:1" ("ratio"), "4.5 BB" ("bb"), "9" ("count").
std::string timedValueText(double value, const std::string& unit);

}  // namespace vaskel
