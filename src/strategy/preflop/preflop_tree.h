// Preflop game trees: the node and terminal records shared by the three tree
// builders, the multiway tree of the six library (buildPreflopTree), seat
// order after the flop and side pots.
//
// Amounts are in big blinds. A seat's bet is the total it has put in this
// hand; a raise size is the total "raise to". Seats are solver seats: 0 acts
// first preflop, n-2 is the small blind, n-1 the big blind (heads-up 0 is the
// small blind). Seat numbers are single digits in keys, so n <= 10.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/result.h"

namespace vaskel {

constexpr int kMaxSeats = 10;
constexpr double kChipEps = 1e-9;  // amounts closer than this are equal

enum class Action : uint8_t { Fold, Check, Limp, Call, Raise, Allin };
const char* actionName(Action a);  // "fold", "check", "limp", "call", "raise", "allin"
char actionLetter(Action a);       // f k l c r j

// A child of a decision node: another decision node or a terminal, by index.
struct NodeRef {
  bool terminal = false;
  int index = -1;
};

struct DecisionNode {
  int id = 0;       // index in the tree's node list; parents come before children
  int p = 0;        // seat to act
  std::string key;  // node key: the key segments of every action before it
  int level = 0;    // 0 unopened, 1 facing a raise, 2 a 3-bet, 3+ a 4-bet and beyond
  std::vector<Action> actions;
  std::vector<double> sizes;  // 0 for fold, else the amount the action reaches
  std::vector<NodeRef> children;
  bool capped = false;  // the way limit removed the call
};

enum class TermKind : uint8_t { Fold, Showdown, Flop };
const char* termKindName(TermKind k);  // "fold", "sd", "pf"

struct SidePot {
  double amount = 0;
  std::vector<int> players;
};

struct TerminalNode {
  int id = 0;
  TermKind kind = TermKind::Fold;
  std::vector<double> bet;  // per seat, uncalled chips taken back
  double pot = 0;           // ante included
  int winner = -1;          // fold only
  std::vector<int> players;  // seats still in
  int ip = -1;               // remaining seat last to act after the flop; -1 for fold
  double spr = 0;            // "pf": second-largest remaining stack / pot
  std::vector<SidePot> pots;
};

struct TreeOptions {
  bool multi = false;          // two raise sizes per raise decision
  int maxWay = 3;              // players who may see a flop (3 per all-in pot at most)
  std::vector<double> stacks;  // per seat; empty = S for everybody
};

struct PreflopTree {
  int n = 0;
  double S = 0;
  double ante = 0;
  TreeOptions opts;
  std::vector<double> stacks;
  NodeRef root;
  std::vector<DecisionNode> nodes;
  std::vector<TerminalNode> terms;
  std::unordered_map<std::string, int> byKey;  // key -> node id

  const DecisionNode* find(std::string_view key) const;
};

// Order of play after the flop: heads-up the small blind 1 and the big blind
// 0; otherwise SB 0, BB 1 and seat s 2 + s. Higher acts later (in position).
int postflopOrder(int n, int seat);

struct SidePotResult {
  std::vector<double> capped;  // each live bet capped at the largest other bet
  std::vector<SidePot> pots;   // ascending levels; the first also holds the ante
};
SidePotResult sidePots(const std::vector<double>& bets, const std::vector<bool>& folded, double ante);

// Key segment of one action: seat digit, action letter, the size (comma for the
// decimal point) only for a raise in a two-size tree, then a full stop.
std::string keySegment(int seat, Action action, double size, bool multi);

// Rounds to the nearest 0.5, halves upward.
double roundHalf(double x);

// One-size open of a seat whose effective cap is `depth`; SB open separately.
double singleOpen(int n, double depth);
double singleSbOpen(int n);

Result<PreflopTree> buildPreflopTree(int n, double S, double ante, const TreeOptions& opts = {});

}  // namespace vaskel
