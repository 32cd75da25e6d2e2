// The learning path's question generators: one exercise per notion, every
// figure from the engine (equity matrix, push/fold equilibrium, ICM, stored
// preflop solutions), with its explanation blocks and the source of its
// numbers. Amounts are big blinds; ICM amounts are dollars of a $100 pool.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cards.h"
#include "core/rng.h"
#include "training/learn_explain.h"

namespace vaskel {

struct LearnTableRow {
  Text label;
  double freq = 0;  // solver frequency of the action for the hand, 0..1
  double ev = 0;    // BB, relative to the stack at the start of the hand
};

struct LearnQuestion {
  std::string notion;
  Text context, ask;
  std::vector<Text> choices;
  std::vector<int> correct;  // every acceptable choice
  int best = 0;
  std::vector<ExplainBlock> demo;
  Text source;
  std::vector<Card> cards;  // the hero's two cards, or none
  std::string hand;         // their class name, or empty
  std::vector<LearnTableRow> table;  // solver questions: one row per choice
};

// True for the notions drawn from the stored preflop solutions.
bool needsSolverData(std::string_view notion);

// One run of the notion's generator; none for an unknown notion or missing data.
std::optional<LearnQuestion> generateQuestion(Rng& rng, std::string_view notion);
// The first question of up to 4 runs of the generator.
std::optional<LearnQuestion> makeQuestion(Rng& rng, std::string_view notion);
// `count` questions per (notion, count) entry through makeQuestion, failures
// skipped, the whole list shuffled with the generator.
std::vector<LearnQuestion> drawExam(Rng& rng, const std::vector<std::pair<std::string, int>>& entries);

// ---- common rules, public for their tests --------------------------------------------

// Weight of a push/fold class: combos × 6 when |EV| < 0.3 s, × 3 below s,
// × 1 below 2.5 s, else × 0.25 (s = 0.5 for shoves, 0.6 for calls).
double pushFoldWeight(int cls, double ev, double s);
// A class drawn by those weights, and one of its combos in random order.
int drawPushFoldClass(Rng& rng, const std::array<double, kClassCount>& ev, double s);
std::vector<Card> dealClass(Rng& rng, int cls);

// Choices of a shove (call) question: [0] the action, [1] fold.
struct ChoiceAnswer {
  std::vector<int> correct;
  int best = 0;
};
ChoiceAnswer pushFoldAnswer(double ev);

// Four-choice number answers: the right value then the candidates in order;
// a candidate is kept when its text is new, the value above 0 and below the cap.
struct NumberChoices {
  std::vector<double> values;      // shuffled; values[i] is written texts[i]
  std::vector<std::string> texts;
  int correct = 0;
};
template <class Format>
NumberChoices numberChoices(Rng& rng, double answer, const std::vector<double>& candidates, double cap, Format format) {
  std::vector<std::pair<double, std::string>> kept = {{answer, format(answer)}};
  for (double c : candidates) {
    if (kept.size() >= 4) break;
    if (!(c > 0) || !(c < cap)) continue;
    std::string text = format(c);
    bool seen = false;
    for (const auto& k : kept) seen = seen || k.second == text;
    if (!seen) kept.emplace_back(c, std::move(text));
  }
  std::vector<int> order(kept.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  rng.shuffle(order);
  NumberChoices out;
  for (size_t i = 0; i < order.size(); ++i) {
    out.values.push_back(kept[order[i]].first);
    out.texts.push_back(kept[order[i]].second);
    if (order[i] == 0) out.correct = static_cast<int>(i);
  }
  return out;
}

// Acceptable solver answers: every action played at least 10% of the time by
// the class or whose EV is within 0.05 BB of the best; best = highest EV,
// first on ties.
ChoiceAnswer solverAnswer(const std::vector<double>& freq, const std::vector<double>& ev);
// Weight multiplier of a solver class by the gap (BB) between its best and
// second-best action EV: 6 below 0.15, 3 below 0.5, 1 below 1.5, else 0.3.
double solverGapMultiplier(double gap);

// The solver question of one spot (no spot drawing); none when the class has
// no reach there.
std::optional<LearnQuestion> solverQuestionAt(Rng& rng, const std::string& notion, const SolverSpot& spot);

}  // namespace vaskel
