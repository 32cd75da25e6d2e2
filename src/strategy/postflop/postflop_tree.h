// The betting tree of a heads-up postflop spot with one bet size per street.
//
// Amounts are in big blinds. Player 0 is out of position (acts first on every
// street), player 1 in position. A street's bet of a player is what he has put
// in on that street; `base` is what each player put in on earlier postflop
// streets (always equal for both, streets close level). Every raise is an
// all-in, and a bet that would commit more than `allinThreshold` of the
// remaining stack becomes the all-in.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vaskel {

// Codes as stored in flop files.
enum class PostflopAction : uint8_t { Check = 0, Call = 1, Fold = 2, Bet = 3, AllIn = 4 };
const char* postflopActionName(PostflopAction a);  // "check", "call", "fold", "bet", "allin"

struct PostflopTreeConfig {
  double pot = 5.5;    // BB in the middle when the first street starts
  double stack = 18;   // BB behind each player (effective) at that moment
  int firstStreet = 0;  // 0 flop, 1 turn, 2 river
  std::array<double, 3> betFraction{1.0 / 3, 2.0 / 3, 0.75};  // of the pot, per street
  double allinThreshold = 0.67;
};

enum class PostflopNodeKind : uint8_t {
  Decision,
  Chance,    // the street closed with chips behind: the next card comes
  Fold,      // `player` folded
  Showdown,  // river showdown, or an all-in called before the river (the board runs out)
};

struct PostflopTreeNode {
  PostflopNodeKind kind = PostflopNodeKind::Decision;
  uint8_t player = 0;  // Decision: who acts; Fold: who folded
  uint8_t street = 0;  // 0 flop, 1 turn, 2 river
  uint8_t actionCount = 0;
  std::array<PostflopAction, 3> actions{};
  std::array<float, 3> amounts{};  // the street bet each action reaches; 0 for check and fold
  std::array<int32_t, 3> children{-1, -1, -1};  // Chance: children[0] is the next street's first node
  int32_t parent = -1;
  uint8_t parentAction = 0;  // index of the action of `parent` that leads here
  double pot = 0;            // spot pot + 2 * base + both street bets
  std::array<double, 2> invested{};  // postflop chips of each player so far, this street included
  std::array<double, 2> bet{};       // this street's bets
  double base = 0;
};

struct PostflopTree {
  PostflopTreeConfig cfg;
  std::vector<PostflopTreeNode> nodes;  // nodes[0] is the root; a node comes before its children
};

PostflopTree buildPostflopTree(const PostflopTreeConfig& cfg);

}  // namespace vaskel
