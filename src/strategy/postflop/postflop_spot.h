// The solved postflop spots (built into the program) and the records of the
// postflop index (postflop/index.json).
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cards.h"
#include "core/text.h"
#include "strategy/postflop/postflop_tree.h"

namespace vaskel {

struct PostflopSpot {
  std::string id;    // "6_20_1_btn_bb"
  int n = 0;         // players at the table
  double S = 0;      // stack depth, BB
  int A = 0;         // 1: big blind ante of 1 BB
  std::string key;   // preflop node key (solver seats) where the line's last decision is taken
  std::string last;  // that decision's action ending the preflop line
  Text label;
  std::string oopName, ipName;
  double pot = 0;    // BB at the flop
  double stack = 0;  // BB behind at the flop, effective
};

// The spot table, one row per solved preflop line.
const std::vector<PostflopSpot>& postflopSpots();
const PostflopSpot* findPostflopSpot(std::string_view id);
// The tree every flop of the spot is solved with.
PostflopTreeConfig postflopTreeConfig(const PostflopSpot& spot);
// Kept in each flop file: the whole flop, this many turns, this many rivers per kept turn.
constexpr int kTurnsKept = 8;
constexpr int kRiversKept = 2;

struct PostflopSpotEntry {
  std::string id;
  double pot = 0;
  double stack = 0;
  std::array<std::vector<float>, 2> w;  // OOP and IP flop ranges, 1326 weights by combo index
  std::array<double, 2> preflopExploit{};  // mbb per hand, OOP then IP
  long preflopIters = 0;
};

struct PostflopFlopEntry {
  std::string spot;
  std::string flop;   // canonical name, "AsJs6s"
  std::string cls;    // texture class, French text
  long iters = 0;
  double exploit = 0;  // % of the pot
  double pot = 0;
  double stack = 0;
  double valueOOP = 0;  // BB
  int nodes = 0;
  std::vector<int> turns;                   // card numbers
  std::vector<std::pair<int, int>> rivers;  // [turn, river]
};

struct PostflopIndex {
  std::vector<PostflopSpotEntry> spots;
  std::vector<PostflopFlopEntry> flops;
};

// ---- combos ------------------------------------------------------------------

// The two cards of a combo index (lower card number first).
std::array<Card, 2> comboCardsOf(int combo);
// A range's weights spread over its classes' combos, by combo index.
std::vector<float> comboWeightsOf(const Range& range);
// Plausible flop ranges of the spot derived from the core's playability order
// (the BTN's 45% opening range, the BB calling the 80% of hands below its top
// 5%), for measurements and tests only: the shipped data takes its ranges
// from the preflop solution.
std::array<std::vector<float>, 2> measurementFlopRanges();

// ---- texture classes ----------------------------------------------------------

// The index's French class text of a flop: "A-high arc-en-ciel", "pairé bas",
// "monocolore", "brelan", ...
std::string flopTextureClass(const std::array<Card, 3>& flop);
// The class text in the current language (English replaces the French words).
std::string textureClassLabel(const std::string& cls, Lang lang);
// Every class with the number of flops the library holds of it, in display order.
const std::vector<std::pair<std::string, int>>& textureClassCounts();

}  // namespace vaskel
