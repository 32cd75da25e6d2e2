/*
 * Builds one reproducible postflop hand and the coach inputs that go with it. solvedSpotSample
 * starts a hand, overwrites the hole cards and the deck with chosen ones, then plays the preflop
 * line through applyAction; the other two functions take that hand and describe chair 5, the big
 * blind.
 */
#include "coach/coach_samples.h"

#include <algorithm>
#include <cassert>

namespace vaskel {

HandState solvedSpotSample() {
  HandInput in;
  in.handId = 1;
  in.button = 3;
  in.sb = 50;
  in.bb = 100;
  in.ante = 100;
  in.anteType = AnteType::BigBlind;
  // Chair 5 gets 2100 because it posts the ante of 100, which leaves it 2000 like the others.
  for (int c = 0; c < 6; ++c) in.seats.push_back(SeatInput{"p" + std::to_string(c), "Player " + std::to_string(c), c == 5 ? 2100 : 2000});
  Rng rng(1);
  HandState h = *startHand(in, rng);
  const std::vector<Card> btn = *parseCards("As Qs"), bb = *parseCards("Tc 9c"), flop = *parseCards("Ks 7s 6s");
  CardMask used = 0;
  for (const auto* cs : {&btn, &bb, &flop})
    for (Card c : *cs) used |= cardBit(c);
  // The 45 cards not named above; the other chairs, the burn and the deck draw from them, so no
  // card appears twice.
  std::vector<Card> rest;
  for (int c = 0; c < kDeckSize; ++c)
    if (!(used & cardBit(static_cast<Card>(c)))) rest.push_back(static_cast<Card>(c));
  h.seat(3).hole = {btn[0], btn[1]};
  h.seat(5).hole = {bb[0], bb[1]};
  for (int c : {0, 1, 2, 4}) {
    h.seat(c).hole = {rest.back(), rest[rest.size() - 2]};
    rest.resize(rest.size() - 2);
  }
  // Dealt from the end: a burn card, then the flop.
  const Card burn = rest.back();
  rest.pop_back();
  h.deck = rest;
  for (Card c : {flop[2], flop[1], flop[0], burn}) h.deck.push_back(c);
  // In acting order: chairs 0 to 2, the button 3, the small blind 4, the big blind 5.
  const Action line[] = {{ActionType::Fold, std::nullopt}, {ActionType::Fold, std::nullopt},
                         {ActionType::Fold, std::nullopt}, {ActionType::Raise, 200.0},
                         {ActionType::Fold, std::nullopt}, {ActionType::Call, std::nullopt}};
  for (const Action& a : line) {
    [[maybe_unused]] Status ok = applyAction(h, a);
    assert(ok);
  }
  return h;
}

HeroFigures solvedSpotFigures(const HandState& sample) {
  HeroFigures f = heroFigures(sample, 5, {}, false);
  f.equity = 0.42;
  f.trials = kFiguresTrialsPostflop;
  return f;
}

MathsInput solvedSpotMaths(const HandState& sample, const HeroFigures& figures) {
  MathsInput in;
  // The request points at the caller's hand and figures, so both must outlive it.
  in.hand = &sample;
  in.hero = 5;
  in.figures = &figures;
  in.rangeNote = true;
  return in;
}

}  // namespace vaskel
