// A solved flop as the program reads it: every stored node of the flop, the
// kept turns and rivers, each node with the figures of the hands present.
//
// Node keys: the root is the empty key; each action appends its index as one
// digit; each dealt card appends "/" + card number + "/" (card numbers in the
// stored board's suit frame). Player 0 is out of position (the BB), 1 in
// position (the BTN). Amounts are in BB.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/cards.h"
#include "strategy/postflop/postflop_spot.h"
#include "strategy/postflop/postflop_tree.h"

namespace vaskel {

struct PostflopNode {
  std::string key;
  uint8_t player = 0;  // 0 OOP, 1 IP
  uint8_t street = 0;  // 0 flop, 1 turn, 2 river
  std::vector<PostflopAction> actions;
  std::vector<float> amounts;  // the street bet each action reaches; 0 for check and fold
  float prob = 0;              // probability that play reaches the node, given its board
  // The acting player's hands present at the node, by ascending combo index;
  // the figures of hand i are at i (reach) and i * q + a (strat, ev).
  std::vector<uint16_t> combos;
  std::vector<float> reach;  // 0..1, the player's own probability of playing the hand to here
  std::vector<float> strat;  // per action, summing to 1
  std::vector<float> ev;     // per action, BB: share of the pot won minus chips put in after the flop

  int actionCount() const { return static_cast<int>(actions.size()); }
  int handCount() const { return static_cast<int>(combos.size()); }
  // Position of a combo among the hands present, -1 when absent.
  int slotOf(int combo) const;
};

struct FlopSolution {
  PostflopFlopEntry meta;  // the index entry (empty when the file was read on its own)
  const PostflopSpot* spot = nullptr;
  std::array<Card, 3> board{};  // the stored, canonical flop
  std::array<std::vector<uint16_t>, 2> hands;  // each player's hands, ascending combo indexes
  std::vector<PostflopNode> nodes;              // file order
  std::unordered_map<std::string, int> byKey;
  std::set<Card> turns;
  std::set<std::string> rivers;  // "{turn}_{river}"

  const PostflopNode* node(const std::string& key) const;
  // Fills byKey, turns and rivers from the nodes' keys.
  void index();
};

}  // namespace vaskel
