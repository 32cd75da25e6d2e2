/*
 * Steps one hand through a stored flop solution and reads the numbers found on the way. newLine
 * starts at the root, nodeAt looks the line's key up, play appends an action to that key and
 * dealCard appends a card; both return a changed copy and leave the line they were given as it
 * was. The key is the link to the solution, so it must grow exactly as the stored keys do. Once
 * play sets needCard a card has to be dealt before the next action, and once it sets end no action
 * is accepted. The remaining functions turn a node into figures for a hand or a range, a label or
 * a grade.
 */
#include "strategy/postflop/postflop_line.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "strategy/answer_grade.h"

namespace vaskel {

namespace {

// Tolerance for an empty stack: sums of floating-point amounts can miss the stack by a hair, so
// play does not compare with exactly zero.
constexpr double kNoChips = 0.000001;

double spotPot(const FlopSolution& s) { return s.spot ? s.spot->pot : s.meta.pot; }
double spotStack(const FlopSolution& s) { return s.spot ? s.spot->stack : s.meta.stack; }

// The closing slash keeps the card number apart from the action digits that follow: card 5 then
// action 1 gives "/5/1", whereas "/51" would read as card 51.
std::string cardSegment(Card c) {
  std::string seg(1, '/');
  seg += std::to_string(c);
  seg += '/';
  return seg;
}

// An amount rounded to 0.01, without trailing zeros, with the language's
// decimal separator (1.83 / 1,83; 18).
std::string amountText(double x, Lang lang) {
  // Rounding comes before the sign is chosen, so 1.8333 becomes 183 cents and -0.001 becomes 0
  // without a minus.
  long cents = std::lround(x * 100);
  std::string out = cents < 0 ? "-" : "";
  cents = std::labs(cents);
  out += std::to_string(cents / 100);
  long frac = cents % 100;
  if (frac) {
    out += lang == Lang::Fr ? ',' : '.';
    // The first decimal is written even when it is 0, so 105 cents gives 1.05; a second decimal of
    // 0 is dropped, so 150 gives 1.5.
    out += static_cast<char>('0' + frac / 10);
    if (frac % 10) out += static_cast<char>('0' + frac % 10);
  }
  return out;
}

}  // namespace

PostflopLine newLine(const FlopSolution& s) {
  PostflopLine line;
  line.board.assign(s.board.begin(), s.board.end());
  return line;
}

double potOf(const FlopSolution& s, const PostflopLine& line) {
  // After a bet of 1.8333 is called into 5.5, base is 1.8333, both bets are 0 and the pot is
  // 9.1667.
  return spotPot(s) + 2 * line.base + line.bet[0] + line.bet[1];
}

double stackBehind(const FlopSolution& s, const PostflopLine& line, int player) {
  return spotStack(s) - line.base - line.bet[player];
}

const PostflopNode* nodeAt(const FlopSolution& s, const PostflopLine& line) {
  if (line.end || line.needCard) return nullptr;
  return s.node(line.key);
}

Result<PostflopLine> play(const FlopSolution& s, const PostflopLine& line, const PostflopNode& node, int index) {
  if (line.end) return makeError("la main est terminée", "the hand is over");
  if (line.needCard) return makeError("une carte doit d’abord sortir", "a card must be dealt first");
  // An action takes a single character in the key, hence the limit of 9 on top of the node's own
  // count.
  if (index < 0 || index >= node.actionCount() || index > 9)
    return makeError("action absente de ce nœud", "no such action at this node");
  const int p = node.player;
  const PostflopAction act = node.actions[index];
  const double amount = node.amounts[index];
  PostflopLine next = line;
  next.history.push_back({p, index, static_cast<float>(amount), line.street});
  next.key += static_cast<char>('0' + index);
  if (act == PostflopAction::Fold) {
    // A fold returns before the bets are touched, so potOf still counts this street's chips as
    // they stood.
    next.end = PostflopLineEnd{"fold", 1 - p, false};
    return next;
  }
  // The amount is the player's total for the street, not the chips added now, so it replaces the
  // bet: a raise from 2 to 6 stores 6.
  next.bet[p] = amount;
  // Player 0 acts first, so his check leaves player 1 to act, while player 1's check or a call by
  // either ends the street. A bet or an all-in still has to be answered.
  const bool closes = act == PostflopAction::Call || (act == PostflopAction::Check && p == 1);
  if (!closes) return next;
  // The closing amount is the total both players have matched, so base takes it once. The bets
  // must return to zero here, or potOf and stackBehind would count the same chips twice.
  next.base += amount;
  next.bet = {0, 0};
  // A called 18 from a stack of 18 leaves nothing to bet: on the river (street 2) the hands are
  // shown, earlier the rest of the board runs out and no card is asked for.
  if (act == PostflopAction::Call && spotStack(s) - next.base <= kNoChips) {
    next.end = line.street == 2 ? PostflopLineEnd{"showdown", -1, true} : PostflopLineEnd{"runout", -1, false};
  } else if (line.street == 2) {
    next.end = PostflopLineEnd{"showdown", -1, false};
  } else {
    next.needCard = true;
  }
  return next;
}

Result<std::optional<PostflopLine>> dealCard(const FlopSolution& s, const PostflopLine& line, Card card) {
  if (!line.needCard) return makeError("aucune carte à sortir", "no card left to deal");
  if (card >= kDeckSize || std::find(line.board.begin(), line.board.end(), card) != line.board.end())
    return makeError("carte déjà sur le tableau ou invalide", "card already on the board or invalid");
  PostflopLine next = line;
  next.board.push_back(card);
  next.street = line.street + 1;
  next.needCard = false;
  // The key is completed before the lookup: "00" and card 5 give "00/5/", the key of the new
  // street's first node.
  next.key += cardSegment(card);
  if (!s.node(next.key)) return std::optional<PostflopLine>();
  return std::optional<PostflopLine>(std::move(next));
}

// Each card is probed through the key it would lead to, so the result depends on the key and the
// board; needCard is not consulted.
std::vector<Card> cardsAvailable(const FlopSolution& s, const PostflopLine& line) {
  std::vector<Card> out;
  for (int c = 0; c < kDeckSize; ++c) {
    const Card card = static_cast<Card>(c);
    if (std::find(line.board.begin(), line.board.end(), card) != line.board.end()) continue;
    if (s.node(line.key + cardSegment(card))) out.push_back(card);
  }
  return out;
}

std::optional<HandFigures> handFigures(const PostflopNode& node, Card a, Card b) {
  if (a >= kDeckSize || b >= kDeckSize || a == b) return std::nullopt;
  const int slot = node.slotOf(comboIndex(a, b));
  if (slot < 0) return std::nullopt;
  const int q = node.actionCount();
  HandFigures f;
  // Strategy and EV are stored hand after hand, q values each: with 3 actions, slot 1 takes
  // elements 3 to 5.
  f.freq.assign(node.strat.begin() + static_cast<long>(slot) * q, node.strat.begin() + static_cast<long>(slot + 1) * q);
  f.ev.assign(node.ev.begin() + static_cast<long>(slot) * q, node.ev.begin() + static_cast<long>(slot + 1) * q);
  f.reach = node.reach[slot];
  for (int i = 1; i < q; ++i)
    if (f.ev[i] > f.ev[f.best]) f.best = i;
  return f;
}

std::vector<double> aggregateStrategy(const PostflopNode& node, const std::vector<float>& weights) {
  const int q = node.actionCount();
  std::vector<double> out(q, 0.0);
  double total = 0;
  for (int h = 0; h < node.handCount(); ++h) {
    // A combo past the end of weights counts as zero.
    const double w = (node.combos[h] < weights.size() ? weights[node.combos[h]] : 0.0) * node.reach[h];
    total += w;
    for (int a = 0; a < q; ++a) out[a] += w * node.strat[static_cast<size_t>(h) * q + a];
  }
  // With no weight at all the zeros are returned undivided, so the result does not always sum to
  // 1.
  if (total > 0)
    for (double& x : out) x /= total;
  return out;
}

double nodeAccuracy(const PostflopNode& node, const std::vector<float>& weights) {
  const int q = node.actionCount();
  double total = 0, gap = 0;
  for (int h = 0; h < node.handCount(); ++h) {
    const double w = (node.combos[h] < weights.size() ? weights[node.combos[h]] : 0.0) * node.reach[h];
    if (w <= 0) continue;
    const float* strat = &node.strat[static_cast<size_t>(h) * q];
    const float* ev = &node.ev[static_cast<size_t>(h) * q];
    // With EVs 1.0 and 1.5 played 0.2 and 0.8, the mix is worth 1.4 and the hand adds a gap of 0.1
    // times its weight.
    double best = ev[0], mix = 0;
    for (int a = 0; a < q; ++a) {
      best = std::max(best, static_cast<double>(ev[a]));
      mix += static_cast<double>(strat[a]) * ev[a];
    }
    total += w;
    gap += w * (best - mix);
  }
  return total > 0 ? gap / total : 0;
}

// A call shows the chips still to add (amount less own bet), while an all-in or a raise shows the
// player's total for the street.
Text postflopActionLabel(const FlopSolution& s, const PostflopLine& line, const PostflopNode& node, int index) {
  if (index < 0 || index >= node.actionCount()) return Text{"?", "?"};
  const int p = node.player;
  const double amount = node.amounts[index];
  const double own = line.bet[p];
  auto both = [](const std::string& fr, const std::string& en) { return Text{fr, en}; };
  switch (node.actions[index]) {
    case PostflopAction::Check: return both("Check", "Check");
    case PostflopAction::Fold: return both("Fold", "Fold");
    case PostflopAction::Call:
      return both("Call " + amountText(amount - own, Lang::Fr) + " BB", "Call " + amountText(amount - own, Lang::En) + " BB");
    case PostflopAction::AllIn:
      return both("Tapis " + amountText(amount, Lang::Fr) + " BB", "All-in " + amountText(amount, Lang::En) + " BB");
    case PostflopAction::Bet:
      break;
  }
  if (line.bet[1 - p] > own)
    return both("Relance à " + amountText(amount, Lang::Fr) + " BB", "Raise to " + amountText(amount, Lang::En) + " BB");
  // The share is taken of the pot before the bet: 1.8333 into 5.5 gives 33.
  const long pct = std::lround(100 * (amount - own) / potOf(s, line));
  return both("Mise " + amountText(amount, Lang::Fr) + " BB (" + std::to_string(pct) + " % du pot)",
              "Bet " + amountText(amount, Lang::En) + " BB (" + std::to_string(pct) + "% pot)");
}

PostflopGrade gradePostflopAction(const HandFigures& f, int chosen) {
  // Precondition: chosen indexes both f.ev and f.freq, which have one entry per action.
  assert(chosen >= 0 && chosen < static_cast<int>(f.ev.size()));
  PostflopGrade g;
  g.chosen = chosen;
  g.best = f.best;
  g.evLoss = std::max(0.0, static_cast<double>(f.ev[f.best]) - f.ev[chosen]);
  const double freq = f.freq[chosen];
  // Both verdicts take the frequency as well as the loss, so an action the solution mixes in can
  // pass although its EV is lower.
  g.correct = answerCorrect(freq, g.evLoss);
  g.severity = answerSeverity(chosen == f.best, freq, g.evLoss);
  return g;
}

}  // namespace vaskel
