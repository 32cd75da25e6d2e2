/*
 * Runs a training hand as a state machine around one PostflopDrillHand. Dealing draws both hands
 * from the flop ranges, then advancing deals cards and plays the opponent until the hero must act
 * or `over` is set; answering records the hero's step and advances again. Both record a step only
 * after the move succeeded, with the line as it stood before the move, and the text functions
 * replay those steps to describe the hand. All randomness after the deal comes from the generator
 * stored in the hand, so a seed fixes the whole course. Play uses the stored suits; `display` is
 * applied only when a card is written out.
 */
#include "training/postflop_drill.h"

#include <algorithm>
#include <cctype>

#include "core/rng.h"
#include "core/cards.h"
#include "core/eval.h"
#include "core/format.h"
#include "core/text.h"

namespace vaskel {

namespace {

// Bound on the loop of advancePostflopHand, where one pass deals one card or plays one opponent
// action.
constexpr int kMaxSteps = 64;

CardMask boardMask(const std::vector<Card>& board) {
  CardMask m = 0;
  for (Card c : board) m |= cardBit(c);
  return m;
}

// Folds are told apart by the winner: if the hero's side won, the opponent folded. An all-in flag
// without a runout still gives the runout text, and what remains is a showdown.
std::string endText(const PostflopDrillHand& hand, const PostflopLineEnd& end) {
  if (end.kind == "fold")
    return end.winner == hand.heroSide ? t("L’adversaire se couche.", "The opponent folds.") : t("Tu te couches.", "You fold.");
  if (end.kind == "runout" || end.allin)
    return t("Tapis payé : les cartes restantes sont distribuées.", "All-in called: the remaining cards are dealt.");
  return t("Abattage.", "Showdown.");
}

// Setting `over` is what ends a hand: the advance loop tests it and heroNode then returns null, so
// no further answer is accepted.
void stop(PostflopDrillHand& hand, const char* reason, std::string text) {
  hand.over = PostflopDrillOver{reason, std::move(text)};
}

std::string bb(double x) { return oneDecimal(x, language()); }

}  // namespace

std::vector<double> heroComboWeights(const std::vector<float>& hero, const std::vector<float>& opp, CardMask dead) {
  // Both vectors start at zero, so combos skipped for a dead card keep weight 0 and indices stay
  // equal to combo numbers.
  std::vector<double> w(kComboCount, 0.0), out(kComboCount, 0.0);
  // Opponent weight per card, summed over the combos holding it. With these sums, blocked weight
  // is found in constant time per hero combo instead of comparing every pair of combos.
  std::array<double, kDeckSize> touching{};
  double total = 0;
  for (int x = 0; x < kComboCount; ++x) {
    const auto [a, b] = comboCardsOf(x);
    if ((cardBit(a) | cardBit(b)) & dead) continue;
    w[x] = opp[x];
    total += w[x];
    touching[a] += w[x];
    touching[b] += w[x];
  }
  // A second pass is needed because the sums must be complete. Opponent combos sharing a card with
  // x are removed through both cards, which takes x itself away twice, so w[x] is added back once.
  // With AsAh and KsKh at weight 1 each, a hero AsAh gets 2 - 1 - 1 + 1 = 1, and AsKs gets 2 - 1 -
  // 1 + 0 = 0.
  for (int x = 0; x < kComboCount; ++x) {
    const auto [a, b] = comboCardsOf(x);
    if ((cardBit(a) | cardBit(b)) & dead) continue;
    // Clamped: float sums may leave a tiny negative for a hand with no partner.
    out[x] = hero[x] * std::max(0.0, total - touching[a] - touching[b] + w[x]);
  }
  return out;
}

int drawPostflopFlop(const std::vector<PostflopFlopEntry>& flops, const std::vector<std::string>& classes, Rng& rng) {
  // One weight per entry, including the rejected ones, so the drawn index is valid in `flops`
  // without translation. Entries of another class, or whose text does not parse to three cards,
  // stay at 0 and cannot be drawn.
  std::vector<double> weights(flops.size(), 0.0);
  for (size_t i = 0; i < flops.size(); ++i) {
    const PostflopFlopEntry& f = flops[i];
    if (!classes.empty() && std::find(classes.begin(), classes.end(), f.cls) == classes.end()) continue;
    auto cards = parseCards(f.flop);
    if (!cards || cards->size() != 3) continue;
    // A stored flop stands for all its suit variants. A one-suit flop counts 4 and a three-suit
    // flop without a pair 24, so between those two the first comes up 4 times in 28.
    weights[i] = suitIsomorphicCount({(*cards)[0], (*cards)[1], (*cards)[2]});
  }
  return drawPositiveWeighted(weights, rng);
}

Result<PostflopDrillHand> dealPostflopHand(std::shared_ptr<const FlopSolution> solution,
                                           std::shared_ptr<const FlopRanges> ranges, int side, Rng rng) {
  PostflopDrillHand hand;
  // A side other than 0 or 1 costs one draw from the generator, so the same seed gives a different
  // sequence when the side is fixed.
  hand.heroSide = side == 0 || side == 1 ? side : (rng.next() < 0.5 ? 0 : 1);
  const int h = hand.heroSide, o = 1 - h;
  hand.line = newLine(*solution);
  const CardMask board = boardMask(hand.line.board);
  // The hero is drawn first, with weights that already count the compatible opponent hands, and
  // the opponent second among the hands left. Together this draws each non-overlapping pair in
  // proportion to the product of its two range weights; using the hero's plain range weight would
  // favour hands that block much of the opponent's range.
  const int heroCombo = drawPositiveWeighted(heroComboWeights((*ranges)[h], (*ranges)[o], board), rng);
  if (heroCombo < 0) return makeError("aucune main jouable sur ce flop", "no playable hand on this flop");
  const auto heroCards = comboCardsOf(heroCombo);
  // The hero's cards join the board as dead cards, so the opponent's hand can share none of them.
  const CardMask dead = board | cardBit(heroCards[0]) | cardBit(heroCards[1]);
  std::vector<double> oppWeights(kComboCount, 0.0);
  for (int x = 0; x < kComboCount; ++x) {
    const auto [a, b] = comboCardsOf(x);
    if (!((cardBit(a) | cardBit(b)) & dead)) oppWeights[x] = (*ranges)[o][x];
  }
  const int oppCombo = drawPositiveWeighted(oppWeights, rng);
  if (oppCombo < 0) return makeError("aucune main adverse compatible", "no compatible opponent hand");
  hand.hero = comboCardsOf(heroCombo);
  hand.opp = comboCardsOf(oppCombo);
  // Fisher-Yates shuffle of the four suits: position i swaps with one of 0 to i, which makes the
  // permutations equally likely.
  for (int i = 3; i > 0; --i) std::swap(hand.display[i], hand.display[rng.integer(i + 1)]);
  // Moved only now because the line and the weights above still read through both pointers;
  // advancePostflopHand needs them in the hand.
  hand.solution = std::move(solution);
  hand.ranges = std::move(ranges);
  // Copied after the last local draw, so later cards and opponent actions continue the sequence
  // instead of repeating numbers used for the deal.
  hand.rng = rng;
  advancePostflopHand(hand);
  return hand;
}

void advancePostflopHand(PostflopDrillHand& hand) {
  const FlopSolution& s = *hand.solution;
  for (int step = 0; step < kMaxSteps && !hand.over; ++step) {
    // The end is tested before a card or a node is looked for, since a finished line needs
    // neither.
    if (hand.line.end) return stop(hand, "fin", endText(hand, *hand.line.end));
    if (hand.line.needCard) {
      std::vector<Card> cards;
      // Candidates are the next cards the solution offers for this line, less the four hole cards.
      // The opponent's are excluded too, although the hero does not see them.
      for (Card c : cardsAvailable(s, hand.line))
        if (c != hand.hero[0] && c != hand.hero[1] && c != hand.opp[0] && c != hand.opp[1]) cards.push_back(c);
      if (cards.empty())
        return stop(hand, "non-embarque",
                    t("Aucune carte suivante embarquée pour ces mains : le coup s’arrête ici.",
                      "No next card is bundled for these hands: the hand stops here."));
      auto dealt = dealCard(s, hand.line, cards[hand.rng.integer(static_cast<int>(cards.size()))]);
      // An error and an empty result both stop the hand; past this test the double dereference is
      // valid.
      if (!dealt || !*dealt) return stop(hand, "non-embarque", t("Suite non embarquée.", "Next street not bundled."));
      hand.line = **dealt;
      continue;
    }
    const PostflopNode* node = nodeAt(s, hand.line);
    if (!node)
      return stop(hand, "hors-equilibre",
                  t("À l’équilibre, cette ligne n’arrive (presque) jamais : le solveur n’a pas de réponse fiable ici, le coup s’arrête donc.",
                    "At equilibrium this line (almost) never happens: the solver has no reliable answer here, so the hand stops."));
    // Leaving with `over` unset is the signal that the hero is to act.
    if (node->player == hand.heroSide) return;
    auto advice = handFigures(*node, hand.opp[0], hand.opp[1]);
    if (!advice)
      return stop(hand, "hors-equilibre",
                  t("À l’équilibre, l’adversaire n’arrive jamais ici avec cette main.",
                    "At equilibrium, the opponent never gets here with this hand."));
    // The action is drawn from the frequencies of the opponent's actual hand, not of its whole
    // range. When no frequency is positive the draw gives -1 and the best action is taken instead.
    int a = drawPositiveWeighted(advice->freq, hand.rng);
    if (a < 0) a = advice->best;
    PostflopDrillStep st;
    st.line = hand.line;
    st.player = node->player;
    st.chosen = a;
    st.oppFreq = advice->freq[a];
    auto next = play(s, hand.line, *node, a);
    if (!next) return stop(hand, "non-embarque", t("Suite non embarquée.", "Next street not bundled."));
    hand.steps.push_back(std::move(st));
    hand.line = *next;
  }
}

const PostflopNode* heroNode(const PostflopDrillHand& hand) {
  if (hand.over) return nullptr;
  const PostflopNode* node = nodeAt(*hand.solution, hand.line);
  // The pointer leads into the solution, which the hand's shared pointer keeps alive.
  return node && node->player == hand.heroSide ? node : nullptr;
}

Result<std::optional<PostflopGrade>> answerPostflopHand(PostflopDrillHand& hand, int action) {
  // Both checks come before any change, so a refused answer leaves the hand as it was.
  const PostflopNode* node = heroNode(hand);
  if (!node) return makeError("ce n’est pas à toi de jouer", "it is not your turn to act");
  if (action < 0 || action >= node->actionCount()) return makeError("action inconnue à ce nœud", "no such action at this node");
  PostflopDrillStep st;
  st.line = hand.line;
  st.player = hand.heroSide;
  st.hero = true;
  st.chosen = action;
  st.advice = handFigures(*node, hand.hero[0], hand.hero[1]);
  // Without figures for the hero's hand the action is still played, and the caller receives a
  // success holding an empty grade.
  if (st.advice) st.grade = gradePostflopAction(*st.advice, action);
  auto next = play(*hand.solution, hand.line, *node, action);
  if (!next) return next.error();
  // Taken before the step is moved into the history.
  std::optional<PostflopGrade> grade = st.grade;
  hand.steps.push_back(std::move(st));
  hand.line = *next;
  advancePostflopHand(hand);
  return grade;
}

// ---- texts ---------------------------------------------------------------------

std::string shownCard(Card c) {
  static const char* const suits[4] = {"♠", "♥", "♦", "♣"};
  const int r = rankOf(c);
  // Rank 8 is the ten, the one rank written with two characters.
  return (r == 8 ? std::string("10") : std::string(1, kRankChars[r])) + suits[suitOf(c)];
}

std::string positionName(const PostflopDrillHand& hand, int player) {
  const PostflopSpot* spot = hand.solution->spot;
  if (spot) return player == 0 ? spot->oopName : spot->ipName;
  return player == 0 ? "BB" : "BTN";
}

namespace {

std::string actionWord(const PostflopDrillHand& hand, const PostflopLine& line, int player, int act) {
  const PostflopNode* node = nodeAt(*hand.solution, line);
  if (!node || act < 0 || act >= node->actionCount()) return "";
  (void)player;
  switch (node->actions[act]) {
    case PostflopAction::Check: return "check";
    case PostflopAction::Call: return "call";
    case PostflopAction::Fold: return "fold";
    case PostflopAction::AllIn: return t("tapis (", "all-in (") + bb(node->amounts[act]) + ")";
    case PostflopAction::Bet: return t("mise ", "bet ") + bb(node->amounts[act]);
  }
  return "";
}

}  // namespace

std::string postflopSituation(const PostflopDrillHand& hand, size_t upTo) {
  // An `upTo` past the last step means the present state, so passing steps.size() tells the whole
  // hand so far.
  const PostflopLine& at = upTo < hand.steps.size() ? hand.steps[upTo].line : hand.line;
  const int lastStreet = at.street;
  std::string out;
  for (int street = 0; street <= lastStreet; ++street) {
    // The turn is board[3] and the river board[4], so street 1 needs four cards and street 2 five.
    if (street > 0 && static_cast<int>(at.board.size()) < 3 + street) break;
    std::string seg = street == 0 ? "Flop" : (street == 1 ? "Turn " : "River ") + shownCard(mapCard(at.board[2 + street], hand.display));
    std::string acts;
    for (size_t i = 0; i < upTo && i < hand.steps.size(); ++i) {
      const PostflopDrillStep& st = hand.steps[i];
      if (st.line.street != street) continue;
      if (!acts.empty()) acts += " · ";
      acts += (st.hero ? std::string(t("toi", "you")) : positionName(hand, st.player)) + " " +
              actionWord(hand, st.line, st.player, st.chosen);
    }
    if (!acts.empty()) seg += std::string(t(" : ", ": ")) + acts;
    if (!out.empty()) out += " · ";
    out += seg;
  }
  return out;
}

std::string seatLastAction(const PostflopDrillHand& hand, size_t upTo, int player) {
  const PostflopLine& at = upTo < hand.steps.size() ? hand.steps[upTo].line : hand.line;
  // Walks back from the latest step before `upTo` and stops at the first one from another street,
  // so a seat that has not yet acted on this street gets an empty text. Decrementing inside the
  // condition keeps the unsigned index from wrapping at 0.
  for (size_t i = std::min(upTo, hand.steps.size()); i-- > 0;) {
    const PostflopDrillStep& st = hand.steps[i];
    if (st.line.street != at.street) break;
    if (st.player != player) continue;
    const PostflopNode* node = nodeAt(*hand.solution, st.line);
    if (!node) return "";
    switch (node->actions[st.chosen]) {
      case PostflopAction::Check: return "Check";
      case PostflopAction::Call: return "Call";
      case PostflopAction::Fold: return "Fold";
      case PostflopAction::AllIn: return t("Tapis", "All-in");
      case PostflopAction::Bet: return t("Mise ", "Bet ") + bb(node->amounts[st.chosen]);
    }
  }
  return "";
}

std::string postflopQuestion(const PostflopDrillHand& hand, const PostflopLine& line) {
  const int h = hand.heroSide;
  std::vector<Card> cards(line.board);
  cards.push_back(hand.hero[0]);
  cards.push_back(hand.hero[1]);
  std::string made = describeHand(evaluateHand(cards), language());
  // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
  // of accented letters can be.
  for (char& ch : made) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::string cls = handClass(classOf(hand.hero[0], hand.hero[1])).name;
  const double toCall = line.bet[1 - h] - line.bet[h];
  std::string q = t("Tu es ", "You are ") + positionName(hand, h) + " (" +
                  (h == 0 ? t("hors de position", "out of position") : t("en position", "in position")) + ") " +
                  t("avec ", "with ") + cls + ", " + made;
  // Differences up to 0.005 BB are taken as rounding noise, so no amount to call is shown.
  if (toCall > 0.005) q += ", " + bb(toCall) + t(" BB à payer", " BB to call");
  q += t(". Que fais-tu ?", ". What do you do?");
  return q;
}

ClassShares classSharesAt(const PostflopNode& node, const std::vector<float>& start, CardMask board) {
  ClassShares out;
  std::array<double, 169> startW{}, here{}, aggr{}, pass{};
  for (int x = 0; x < kComboCount; ++x) {
    const auto [a, b] = comboCardsOf(x);
    if ((cardBit(a) | cardBit(b)) & board) continue;
    // Starting weight counts only combos the board leaves possible, so blocked combos do not lower
    // weightHere.
    startW[classOf(a, b)] += start[x];
  }
  const int q = node.actionCount();
  for (int i = 0; i < node.handCount(); ++i) {
    const auto [a, b] = comboCardsOf(node.combos[i]);
    const int cls = classOf(a, b);
    const double w = start[node.combos[i]] * node.reach[i];
    here[cls] += w;
    for (int k = 0; k < q; ++k) {
      // `strat` holds one row of q frequencies per hand. Folds enter neither sum, so the two
      // shares add up to 1 minus the fold share.
      const double p = w * node.strat[i * q + k];
      const PostflopAction act = node.actions[k];
      if (act == PostflopAction::Bet || act == PostflopAction::AllIn) aggr[cls] += p;
      else if (act == PostflopAction::Check || act == PostflopAction::Call) pass[cls] += p;
    }
  }
  for (int c = 0; c < 169; ++c) {
    // Dividing by the class weight gives a weighted mean. Two combos weighing 1 and 0.5 that bet
    // 20% and 80% give (0.2 + 0.4) / 1.5 = 0.4, not 0.5. The -1 keeps an absent class distinct
    // from one that never bets.
    const bool present = here[c] > 0;
    out.aggressive[c] = present ? aggr[c] / here[c] : -1;
    out.passive[c] = present ? pass[c] / here[c] : -1;
    out.weightHere[c] = startW[c] > 0 ? here[c] / startW[c] : 0;
  }
  return out;
}

}  // namespace vaskel
