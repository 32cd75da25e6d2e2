// Postflop table training: a hand of the solved BTN-vs-BB spot dealt from the
// exact flop ranges, played from the flop to where the stored data stops
// against an opponent drawing its actions at the solver's frequencies, every
// hero decision graded against the solution.
//
// Cards are kept in the stored board's suits; `display` maps them to the
// suits shown on screen (play is identical under any suit permutation).
// Amounts are in BB.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "core/rng.h"
#include "strategy/postflop/postflop_library.h"
#include "strategy/postflop/postflop_line.h"
#include "strategy/postflop/postflop_suits.h"

namespace vaskel {

struct PostflopDrillStep {
  PostflopLine line;  // the state in which the step was taken
  int player = 0;
  bool hero = false;
  int chosen = 0;
  std::optional<HandFigures> advice;  // the hero's; none when the hand does not reach the node
  std::optional<PostflopGrade> grade;
  double oppFreq = 0;  // the opponent's frequency of the drawn action
};

struct PostflopDrillOver {
  std::string reason;  // "fin", "non-embarque" or "hors-equilibre"
  std::string text;
};

struct PostflopDrillHand {
  std::shared_ptr<const FlopSolution> solution;
  std::shared_ptr<const FlopRanges> ranges;
  int heroSide = 0;  // 0 the out-of-position player (BB), 1 the button
  std::array<Card, 2> hero{}, opp{};
  PostflopLine line;
  std::vector<PostflopDrillStep> steps;
  SuitPerm display{0, 1, 2, 3};
  std::optional<PostflopDrillOver> over;
  Rng rng;
};

// Weight of each of the 1326 combos for the hero: its starting weight times
// the opponent weight left compatible with it (W - U(a) - U(b) + w(x)), 0 for
// a combo touching `dead`.
std::vector<double> heroComboWeights(const std::vector<float>& hero, const std::vector<float>& opp, CardMask dead);

// Index into `flops` drawn in proportion to the suit-isomorphic counts among
// those whose class is in `classes` (all when empty); -1 when none matches.
int drawPostflopFlop(const std::vector<PostflopFlopEntry>& flops, const std::vector<std::string>& classes, Rng& rng);

// Deals a hand (`side` 0, 1, or -1 for either with probability 1/2) and
// advances it to the hero's first decision. An error when a range leaves no
// hand on this board.
Result<PostflopDrillHand> dealPostflopHand(std::shared_ptr<const FlopSolution> solution,
                                           std::shared_ptr<const FlopRanges> ranges, int side, Rng rng);

// Plays the opponent and the cards until the hero acts or the hand is over.
void advancePostflopHand(PostflopDrillHand& hand);

// The hero's decision at the current node: the grade (none without advice),
// then the hand advances. An error when the hero is not to act.
Result<std::optional<PostflopGrade>> answerPostflopHand(PostflopDrillHand& hand, int action);

// The node where the hero acts now; null when the hand is over.
const PostflopNode* heroNode(const PostflopDrillHand& hand);

// ---- texts (current language) ---------------------------------------------

// "K♦", "10♠": a card as shown.
std::string shownCard(Card c);
std::string positionName(const PostflopDrillHand& hand, int player);
// "Flop : BB check · toi mise 1.8 · Turn K♦ : …" up to (not including) step `upTo`.
std::string postflopSituation(const PostflopDrillHand& hand, size_t upTo);
// The question while the hero acts at `line` (a state of this hand).
std::string postflopQuestion(const PostflopDrillHand& hand, const PostflopLine& line);
// "Check", "Mise 1,8", "Tapis" … the seat's last action on the street of `upTo`.
std::string seatLastAction(const PostflopDrillHand& hand, size_t upTo, int player);

// Per class (169): over the node's combos of the class, reach-weighted shares
// of bets/raises/all-ins and of checks/calls, and the class's weight here
// relative to its starting weight; -1 shares for a class absent here.
struct ClassShares {
  std::array<double, 169> aggressive{}, passive{}, weightHere{};
};
ClassShares classSharesAt(const PostflopNode& node, const std::vector<float>& start, CardMask board);

}  // namespace vaskel
