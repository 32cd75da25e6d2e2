// strategy/postflop/: the heads-up postflop spot and tree, this solver with
// its showdown sweeps and suit isomorphism, the flop build, the solution
// file format and its JSON, the postflop library, and the line state of a
// hand being played through a solution. Includes core/ and
// strategy/preflop/ (its ranges come from the six library) only.
//
// Heads-up postflop solver: Discounted CFR (Brown & Sandholm, "Solving
// Imperfect-Information Games via Discounted Regret Minimization", AAAI 2019)
// with alpha 3, beta 0, gamma 4 and alternating updates, over every turn and
// river card, all 1,326 hands and exact showdowns (no card abstraction).
//
// Vector form: a traversal carries the opponent's reach of every hand and
// returns the counterfactual value of every hand of the traverser. Each
// board has its own hand lists (the hands in range that it does not block),
// so a node's arrays hold only the hands that can be there. A street is
// traversed in three passes: the opponent's reaches down to its leaves, the
// leaves, the values back up. River showdowns cost O(n): a river board's
// hand lists are kept in strength order, and one sweep serves all the
// street's showdowns at once (one lane each; the opponent's folds ride along
// while it stays 8 lanes wide), with card removal exact by
// inclusion-exclusion over the two blocking cards. Called all-ins on the flop
// and turn are valued with the board's exact equity matrix over every runout. Turn and river cards that a
// suit permutation fixing the board and both ranges maps onto each other are
// solved once (suit isomorphism). The deals of the first two streets run
// their cards on all worker threads. Regrets are held as 16-bit levels with
// one scale per node and board, which cuts the memory each iteration streams
// through. Strategy sums are 16-bit codes of a small floating-point format
// under one power-of-two scale per node and board (postflop_sums.h), or on
// request floats: a hand that rarely reaches a node holds a tiny share of
// its row's largest sum, and a code keeps it with the same relative precision
// as the largest, where fixed-point levels of the row would round its
// contributions away.
//
// Values are in BB, "share of the pot won minus chips put in after the first
// street", so the two players' values add up to the starting pot.
#pragma once
#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/cards.h"
#include "core/result.h"
#include "core/zeroed_memory.h"
#include "strategy/postflop/postflop_showdown.h"
#include "strategy/postflop/postflop_solution.h"
#include "strategy/postflop/postflop_suits.h"
#include "strategy/postflop/postflop_tree.h"
#include "core/worker_pool.h"

namespace vaskel {

struct PostflopSolverConfig {
  PostflopTreeConfig tree;
  std::vector<Card> board;                    // 3, 4 or 5 cards: the first street's board
  std::array<std::vector<float>, 2> weights;  // 1326 weights per player by combo index: OOP, IP
  int threads = 0;                            // 0: every core
  bool suitIsomorphism = true;
  // Strategy sums as 16-bit codes (postflop_sums.h) instead of floats: a
  // third less memory for the solver's arrays. Each update rounds a sum to
  // one of the two codes around it at random, so the rounding errors cancel
  // over DCFR's averaging window: solved flops come out with the
  // exploitability and, within a step of the stored strategy bytes, the
  // strategies of float sums.
  bool compactSums = true;
};

// What to keep of a solved flop: the nodes on the first street's board, on
// the given turns and on the given (turn, river) pairs.
//
// A node's line reach is how often the player who does not act there plays
// to it (his range on that board, weighed against the acting player's whole
// range, card removal included): the chance that an acting player who steers
// there, whatever he holds, finds the opponent there. The first street keeps
// every node the solver visits (those the opponent reaches at all); a later
// street keeps a node whose line reach is at least minLineReach, and every
// node on the way to a kept one, so that a line can be walked to it. At a
// stored node only the hands the acting player brings there at least
// minReach of the time are kept.
struct PostflopExtractRequest {
  std::vector<Card> turns;
  std::vector<std::pair<Card, Card>> rivers;
  double minLineReach = 0;
  double minReach = 0;
};

// A row of 16-bit regrets stands for level * regret; regretMax is the
// largest magnitude the row holds. A row of strategy-sum codes is relative
// to the power of two `sum` (0 while the row is empty); sumMax is the largest
// sum it holds.
struct RowScale {
  float regret = 0, regretMax = 0;
  float sum = 0, sumMax = 0;
};
constexpr float kRegretLevels = 32000;  // int16 levels in [-32000, 32000]

class PostflopSolver {
 public:
  static Result<std::unique_ptr<PostflopSolver>> create(const PostflopSolverConfig& cfg);
  ~PostflopSolver();

  // k more iterations (none after endTraining()).
  void run(int k);
  // Frees what only training reads (the regrets, as much memory as the
  // strategy sums or more) before the values and the extraction, which read
  // the average strategies alone.
  void endTraining();
  bool training() const { return !trained_; }
  int iterations() const { return iter_; }
  // Each player's value (BB per deal) when both play their average strategies.
  std::array<double, 2> values();
  // Half the sum of what each player's best response to the other's average
  // strategy gains: BB per deal (divide by the pot for a share of it).
  double exploitability();
  // The stored nodes of the solution under the average strategies, in the
  // board's own suit frame (keys as in flop files), parents before children.
  std::vector<PostflopNode> extract(const PostflopExtractRequest& req);

  const PostflopTree& tree() const { return tree_; }
  double pot() const { return tree_.cfg.pot; }
  // Bytes held by the solver's arrays (regrets, strategy sums, boards, matrix).
  size_t memoryBytes() const;
  int threads() const { return pool_->size(); }
  // Boards solved on each street (after the isomorphism).
  std::array<int, 3> boardCounts() const;

 private:
  struct Hands {
    std::vector<uint8_t> c1, c2;
    std::vector<int16_t> same;        // index of the same combo in the other player's list, -1
    std::vector<uint16_t> fromParent;  // index in the previous street's list
    std::vector<float> weight;         // range weight; the first street's board only (others: by combo)
    int size() const { return static_cast<int>(c1.size()); }
    // The combo index of hand i (kept as its cards only: thousands of boards
    // hold these lists for the whole solve).
    int combo(int i) const { return comboIndex(c1[i], c2[i]); }
  };
  struct NextCard {
    Card card;
    uint8_t perm;  // suit permutation taking the representative's card to this one (0: itself)
    // Per hand of the parent board: the index of perm^-1(hand) in the
    // representative's child board, -1 when this card blocks the hand.
    std::array<std::vector<int16_t>, 2> child;
  };
  struct Rep {
    int board;
    std::vector<NextCard> cards;  // the representative first
  };
  struct Board {
    std::array<Card, 5> cards{};
    int count = 0;
    int street = 0;
    int parent = -1;
    std::array<Hands, 2> hands;
    std::vector<Rep> reps;                            // next street
    std::array<std::vector<ShowdownPlanEntry>, 2> plan;  // five-card boards: each traverser's showdowns
    // Flop and turn boards with all-ins: OOP's share of the pot against each
    // IP hand over every runout, OOP hand x IP hand (0 for hands sharing a
    // card), exactly, as half-points (2 per runout won, 1 per tie) times
    // equityScale: 16 bits on the flop (at most 1,980), 8 on the turn (88).
    std::vector<uint16_t> equity16;
    std::vector<uint8_t> equity8;
    float equityScale = 0;
    std::vector<size_t> offset;                        // per decision node of the street
    size_t firstRow = 0;                               // its nodes' scales, by street index
    float chanceScale = 0;                             // 1 / cards the next deal can bring
    double pairs = 0;                                  // range-weighted count of compatible hand pairs
  };
  enum class Mode { Train, Best, Eval, Extract };
  struct Scratch;
  struct Record {
    std::vector<float> reach, strat, ev;  // strat and ev action-major
    double prob = 0;
    double lineReach = 0;  // PostflopExtractRequest
  };

  explicit PostflopSolver(const PostflopSolverConfig& cfg);
  void setup();
  int addBoard(int parent, Card card);
  void addNextCards(int b);
  void sortShowdown(Board& b) const;
  void buildEquity(Board& B, bool parallel);
  std::vector<SuitPerm> symmetries(const Board& b) const;

  // One street of the tree from its first node: every decision node before
  // its children, then the leaves (terminals and deals).
  struct StreetPlan {
    std::vector<int> items;  // tree nodes: the decisions, then the leaves
    int decisions = 0;
    std::vector<std::array<int, 3>> child;  // per decision: the items its actions lead to
  };
  // oppMax: the largest of oppReach (training scales the strategy sums by it).
  template <Mode M>
  void street(int plan, int b, int p, const float* oppReach, float oppMax, const float* ownReach, float* cfv,
              int worker, int level);
  void allinValues(const Board& B, int p, const TerminalLanes& lanes, float* work) const;
  // The average strategy of the row at `off` (A actions, H hands) into sigma.
  void average(size_t off, int A, int H, float* const* sigma, float* norm) const;
  void buildPlans();
  template <Mode M>
  double traverse(int p);  // value of player p at the root, BB per deal

  // Appends the stored nodes of the subtree of n (parents first); false when
  // it stores none.
  bool emit(int n, int b, const SuitPerm& toRep, Card realTurn, const std::string& key,
            const PostflopExtractRequest& req, std::vector<PostflopNode>& out);
  static uint64_t recordKey(int node, int board) { return (static_cast<uint64_t>(node) << 32) | static_cast<uint32_t>(board); }

  PostflopSolverConfig cfg_;
  PostflopTree tree_;
  std::vector<int> rangePerms_;   // suit permutations fixing both ranges
  std::vector<int> streetIndex_;  // decision node -> index among its street's decision nodes
  std::array<int, 3> streetNodes_{};
  std::vector<Board> boards_;
  ZeroedArray<int16_t> regret_;  // per board and decision node: actions x hands, action-major
  ZeroedArray<float> floatSums_;  // strategy sums, same layout as the regrets
  ZeroedArray<uint16_t> sums_;     // or coded (postflop_sums.h), with PostflopSolverConfig::compactSums
  std::vector<RowScale> scale_;  // per board and decision node
  std::unique_ptr<WorkerPool> pool_;
  std::vector<std::unique_ptr<Scratch>> scratch_;
  std::vector<StreetPlan> plans_;
  std::vector<int> planAt_;    // tree node -> the plan it starts, -1
  std::vector<float> dealOut_;  // the first street's deals: each card's values, one scratch slot apart
  std::unordered_map<uint64_t, Record> records_;
  int iter_ = 0;
  bool trained_ = false;  // endTraining() was called
  float posScale_ = 0, negScale_ = 0, avgScale_ = 0;  // this iteration's discounts
};

}  // namespace vaskel
