// Helpers shared by the engine's tests: tables from a list of stacks, scripted
// actions, and rigged cards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hand.h"

namespace vaskel::testing {

// One chair per stack; a stack of 0 leaves the chair empty. Ids "p0", "p1"...
inline HandInput table(const std::vector<Chips>& stacks, int button, Chips sb, Chips bb, Chips ante = 0,
                       AnteType anteType = AnteType::None) {
  HandInput in;
  in.handId = 7;
  in.button = button;
  in.sb = sb;
  in.bb = bb;
  in.ante = ante;
  in.anteType = anteType;
  for (size_t c = 0; c < stacks.size(); ++c) {
    if (stacks[c] == 0) {
      in.seats.emplace_back();
    } else {
      // Appended rather than concatenated: g++ 12 warns falsely on "literal" + std::string.
      std::string id = "p", name = "Player ";
      id += std::to_string(c);
      name += std::to_string(c);
      in.seats.push_back(SeatInput{id, name, stacks[c]});
    }
  }
  return in;
}

inline HandState start(const HandInput& in, double seed = 1) {
  Rng rng(seed);
  auto h = startHand(in, rng);
  EXPECT_TRUE(h.ok()) << (h.ok() ? "" : h.error().text.en);
  return std::move(h).value();
}

inline void act(HandState& h, ActionType type, std::optional<double> to = std::nullopt) {
  int chair = h.toAct;
  Status s = applyAction(h, Action{type, to});
  ASSERT_TRUE(s.ok()) << "chair " << chair << " " << actionName(type) << ": " << s.error().text.en;
}

inline std::vector<Card> cards(const char* text) { return *parseCards(text); }

// Gives the listed chairs these hole cards and makes the coming streets deal
// `board` (five cards; the ones already out must match). Other occupied chairs
// keep cards from the rest of the deck.
inline void rig(HandState& h, const std::vector<std::pair<int, const char*>>& holes, const char* board) {
  std::vector<Card> b = cards(board);
  CardMask used = 0;
  for (Card c : b) used |= cardBit(c);
  for (auto& [chair, text] : holes) {
    auto hc = cards(text);
    h.seat(chair).hole = {hc[0], hc[1]};
    used |= cardBit(hc[0]) | cardBit(hc[1]);
  }
  std::vector<Card> rest;
  for (int c = 0; c < kDeckSize; ++c)
    if (!(used & cardBit(static_cast<Card>(c)))) rest.push_back(static_cast<Card>(c));
  for (int c = 0; c < h.n; ++c) {
    if (!h.occupied(c)) continue;
    bool rigged = false;
    for (auto& hp : holes) rigged |= hp.first == c;
    if (rigged) continue;
    h.seat(c).hole = {rest.back(), *(rest.end() - 2)};
    rest.resize(rest.size() - 2);
  }
  // Deck dealt from the end: burn, flop, burn, turn, burn, river.
  std::vector<Card> tail;
  int out = static_cast<int>(h.board.size());
  if (out < 5) tail.push_back(b[4]), tail.push_back(rest.back()), rest.pop_back();
  if (out < 4) tail.push_back(b[3]), tail.push_back(rest.back()), rest.pop_back();
  if (out < 3) {
    tail.push_back(b[2]), tail.push_back(b[1]), tail.push_back(b[0]);
    tail.push_back(rest.back()), rest.pop_back();
  }
  size_t keep = h.deck.size() - tail.size();
  rest.resize(keep);
  h.deck = rest;
  for (Card c : tail) h.deck.push_back(c);
}

}  // namespace vaskel::testing
