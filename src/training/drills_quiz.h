// The postflop maths quiz: questions on stack-to-pot ratio, defence
// frequencies, the price of bluffs, combo counting and draw odds, each drawn
// at random from a few parameters, answered exactly (formula or card-by-card
// counting) and corrected step by step.
//
// Pots, bets and stacks are in big blinds. A "%" answer is a percentage
// (44.4 for 44.4%), its tolerance in points.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "core/rng.h"

namespace vaskel {

// Topic ids, in display order.
inline constexpr std::array<std::string_view, 5> kQuizFamilies = {"spr", "mdf", "bluff", "combos", "tirage"};

struct QuizQuestion {
  std::string family;  // one of kQuizFamilies
  std::string topic;   // short sub-label shown after the family's label
  std::string prompt;
  std::vector<std::string> context;
  std::vector<Card> board;  // may be empty
  std::vector<Card> hero;   // may be empty
  std::string kind;         // "number" or "choice"
  std::string unit;         // "", "%", "BB" or "combos"
  double answer = 0;        // the number, or the index of the right choice
  double tol = 0;           // same unit as the answer
  std::vector<std::string> choices;
  std::vector<std::string> steps;
  std::string takeaway;
};

// Bet sizes, as fractions of the pot: 1/4, 1/3, 1/2, 2/3, 3/4, 1, 1.5, 2.
inline constexpr int kQuizBetSizes = 8;
struct QuizBet {
  double bet;         // BB, a multiple of 0.5, at least 1
  std::string label;  // "half pot"; prefixed with "≈ " when rounding moved the bet
};
QuizBet quizBet(double pot, int size);  // size 0..kQuizBetSizes-1
QuizBet drawQuizBet(double pot, Rng& rng);

// One question of a topic picked uniformly among `families` (all five when
// none is given; unknown ids are ignored).
QuizQuestion quizQuestion(Rng& rng, const std::vector<std::string>& families);
QuizQuestion quizQuestionOf(Rng& rng, std::string_view family);

// A typed answer: white space, "%", "bb" and "combo"/"combos" (any case)
// removed, a decimal comma read as a point; nullopt when nothing is left or
// what is left is no number.
std::optional<double> parseQuizAnswer(std::string_view text);

enum class QuizVerdict { Right, Close, Wrong };
const char* verdictName(QuizVerdict v);  // "right", "close", "wrong"

struct QuizGrade {
  QuizVerdict verdict;
  std::string expected;  // "44.4%", "3.5 BB", "12 combos", or the right choice
  std::string given;     // the typed number in the same form; the picked choice
  std::string tol;       // "1%" when the tolerance is above 0, else empty
};
// A number is right within the tolerance (plus 1e-9); close when wrong but
// within max(3 × tol, 3 for "%", else 1).
QuizGrade gradeQuizNumber(const QuizQuestion& q, double given);
QuizGrade gradeQuizChoice(const QuizQuestion& q, int choice);
// The answer as the correction writes it: rounded to 0.1 (an integer for
// exact combo counts), with its unit.
std::string quizValueText(double value, const std::string& unit, bool exactCount);

}  // namespace vaskel
