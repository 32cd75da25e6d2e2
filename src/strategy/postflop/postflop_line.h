// Walking a hand through a flop solution: the line state, its moves, and the
// figures the coach and the postflop training read at a node.
//
// Amounts are in BB. `base` is what each player put in on earlier postflop
// streets (the same for both); `bet` is this street's bet of each player.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/result.h"
#include "core/text.h"
#include "strategy/postflop/postflop_solution.h"

namespace vaskel {

struct PostflopLineEnd {
  std::string kind;  // "fold", "showdown" or "runout"
  int winner = -1;   // fold: the player who did not fold
  bool allin = false;  // showdown: reached by a called all-in
};

struct PostflopLineStep {
  int p = 0;
  int act = 0;  // action index at the node
  float amount = 0;
  int street = 0;
};

struct PostflopLine {
  std::string key;
  int street = 0;
  double base = 0;
  std::array<double, 2> bet{};
  std::vector<Card> board;
  std::optional<PostflopLineEnd> end;
  bool needCard = false;
  std::vector<PostflopLineStep> history;
};

PostflopLine newLine(const FlopSolution& s);
double potOf(const FlopSolution& s, const PostflopLine& line);
double stackBehind(const FlopSolution& s, const PostflopLine& line, int player);
// The node of the line's key; none when the hand has ended, waits for a card
// or the key is not stored.
const PostflopNode* nodeAt(const FlopSolution& s, const PostflopLine& line);
// The line after the node's player takes action `index`.
Result<PostflopLine> play(const FlopSolution& s, const PostflopLine& line, const PostflopNode& node, int index);
// Deals the next street's card: an error when the line does not wait for one,
// none when the solution does not store that card.
Result<std::optional<PostflopLine>> dealCard(const FlopSolution& s, const PostflopLine& line, Card card);
// The cards off the board whose continuation is stored, ascending.
std::vector<Card> cardsAvailable(const FlopSolution& s, const PostflopLine& line);

struct HandFigures {
  std::vector<float> freq;
  std::vector<float> ev;
  int best = 0;  // largest EV, first on ties
  float reach = 0;
};
// Figures of a two-card hand (stored board's suits) at the node; none when absent.
std::optional<HandFigures> handFigures(const PostflopNode& node, Card a, Card b);

// Per action: sum of weight x reach x probability over the hands present,
// divided by the sum of weight x reach (weights per combo index, 1326).
std::vector<double> aggregateStrategy(const PostflopNode& node, const std::vector<float>& weights);
// Weighted mean of (max EV - EV of the strategy's mix), weights x reach; 0 when empty.
double nodeAccuracy(const PostflopNode& node, const std::vector<float>& weights);

// "Check", "Fold", "Call 1.83 BB", "All-in 18 BB", "Raise to 18 BB",
// "Bet 1.83 BB (33% pot)" and their French forms.
Text postflopActionLabel(const FlopSolution& s, const PostflopLine& line, const PostflopNode& node, int index);

struct PostflopGrade {
  int chosen = 0;
  int best = 0;
  double evLoss = 0;
  bool correct = false;
  std::string severity;  // "parfait", "correct", "imprecision", "erreur", "grosse erreur"
};
PostflopGrade gradePostflopAction(const HandFigures& figures, int chosen);

}  // namespace vaskel
