// Construction of the postflop solver: the boards of every street with their
// hand lists, the suit symmetries, the sorted showdown lists, the flop
// all-in equity matrix and the regret and strategy arrays.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/eval.h"
#include "strategy/postflop/postflop_solver.h"
#include "strategy/postflop/postflop_solver_scratch.h"

namespace vaskel {

namespace {

struct ComboCards {
  std::array<Card, kComboCount> a{}, b{};
  ComboCards() {
    int k = 0;
    for (int x = 0; x < kDeckSize; ++x)
      for (int y = x + 1; y < kDeckSize; ++y) a[k] = static_cast<Card>(x), b[k++] = static_cast<Card>(y);
  }
};
const ComboCards& comboCards() {
  static const ComboCards t;
  return t;
}

CardMask boardMask(const std::array<Card, 5>& cards, int count) {
  CardMask m = 0;
  for (int i = 0; i < count; ++i) m |= cardBit(cards[i]);
  return m;
}

int mappedCombo(int combo, const SuitPerm& perm) {
  const ComboCards& cc = comboCards();
  return comboIndex(mapCard(cc.a[combo], perm), mapCard(cc.b[combo], perm));
}

}  // namespace

Result<std::unique_ptr<PostflopSolver>> PostflopSolver::create(const PostflopSolverConfig& cfg) {
  const int street = cfg.tree.firstStreet;
  if (street < 0 || street > 2) return makeError("rue de départ invalide", "invalid first street");
  if (static_cast<int>(cfg.board.size()) != 3 + street)
    return makeError("le tableau doit avoir " + std::to_string(3 + street) + " cartes",
                     "the board must have " + std::to_string(3 + street) + " cards");
  CardMask seen = 0;
  for (Card c : cfg.board) {
    if (c >= kDeckSize || (seen & cardBit(c))) return makeError("tableau invalide", "invalid board");
    seen |= cardBit(c);
  }
  if (!(cfg.tree.pot > 0) || !(cfg.tree.stack >= 0) || !std::isfinite(cfg.tree.pot) || !std::isfinite(cfg.tree.stack))
    return makeError("pot ou tapis invalide", "invalid pot or stack");
  for (int p = 0; p < 2; ++p) {
    if (static_cast<int>(cfg.weights[p].size()) != kComboCount)
      return makeError("une range doit avoir 1326 poids", "a range needs 1326 weights");
    bool any = false;
    for (int k = 0; k < kComboCount; ++k) {
      float w = cfg.weights[p][k];
      if (!(w >= 0 && w <= 1)) return makeError("poids de range hors de [0, 1]", "range weight outside [0, 1]");
      const ComboCards& cc = comboCards();
      if (w > 0 && !(seen & (cardBit(cc.a[k]) | cardBit(cc.b[k])))) any = true;
    }
    if (!any) return makeError("range vide sur ce tableau", "empty range on this board");
  }
  return std::unique_ptr<PostflopSolver>(new PostflopSolver(cfg));
}

PostflopSolver::PostflopSolver(const PostflopSolverConfig& cfg) : cfg_(cfg), tree_(buildPostflopTree(cfg.tree)) {
  int threads = cfg.threads > 0 ? cfg.threads : WorkerPool::hardwareThreads();
  pool_ = std::make_unique<WorkerPool>(threads);
  setup();
}

PostflopSolver::~PostflopSolver() = default;

std::vector<SuitPerm> PostflopSolver::symmetries(const Board& b) const {
  std::vector<SuitPerm> out;
  const CardMask mask = boardMask(b.cards, b.count);
  for (int i : rangePerms_) {
    const SuitPerm& perm = suitPermutations()[i];
    CardMask m = 0;
    for (int k = 0; k < b.count; ++k) m |= cardBit(mapCard(b.cards[k], perm));
    if (m == mask) out.push_back(perm);
  }
  return out;
}

namespace {

// Pairs the lists: each hand's index in the other player's list.
template <class Lists>
void linkHands(Lists& hands) {
  std::array<int16_t, kComboCount> where;
  for (int p = 0; p < 2; ++p) {
    const int o = 1 - p;
    where.fill(-1);
    for (int i = 0; i < hands[o].size(); ++i) where[hands[o].combo(i)] = static_cast<int16_t>(i);
    hands[p].same.resize(hands[p].size());
    for (int i = 0; i < hands[p].size(); ++i) hands[p].same[i] = where[hands[p].combo(i)];
  }
}

}  // namespace

int PostflopSolver::addBoard(int parent, Card card) {
  Board nb;
  if (parent < 0) {
    nb.count = static_cast<int>(cfg_.board.size());
    for (int i = 0; i < nb.count; ++i) nb.cards[i] = cfg_.board[i];
    nb.street = cfg_.tree.firstStreet;
  } else {
    const Board& pb = boards_[parent];
    nb.cards = pb.cards;
    nb.count = pb.count + 1;
    nb.cards[pb.count] = card;
    nb.street = pb.street + 1;
    nb.parent = parent;
  }
  const CardMask mask = boardMask(nb.cards, nb.count);
  const ComboCards& cc = comboCards();
  // The lists are sized exactly before they are filled: thousands of boards
  // hold them for the whole solve, and grown lists would leave the slack of
  // their last doubling and the holes of the earlier ones.
  for (int p = 0; p < 2; ++p) {
    Hands& h = nb.hands[p];
    std::vector<uint16_t> from;
    if (parent < 0) {
      for (int k = 0; k < kComboCount; ++k)
        if (cfg_.weights[p][k] > 0 && !(mask & (cardBit(cc.a[k]) | cardBit(cc.b[k])))) from.push_back(static_cast<uint16_t>(k));
    } else {
      const Hands& ph = boards_[parent].hands[p];
      for (int i = 0; i < ph.size(); ++i)
        if (ph.c1[i] != card && ph.c2[i] != card) from.push_back(static_cast<uint16_t>(i));
    }
    const size_t n = from.size();
    h.c1.resize(n);
    h.c2.resize(n);
    h.fromParent.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
      const int combo = parent < 0 ? from[i] : boards_[parent].hands[p].combo(from[i]);
      h.c1[i] = cc.a[combo];
      h.c2[i] = cc.b[combo];
      if (parent >= 0) h.fromParent[i] = from[i];
    }
    // Only the first street's board keeps its weights as a list (the reach
    // a traversal starts from); the others look them up by combo.
    if (parent < 0) {
      h.weight.resize(n);
      for (size_t i = 0; i < n; ++i) h.weight[i] = cfg_.weights[p][h.combo(static_cast<int>(i))];
    }
  }
  linkHands(nb.hands);
  std::vector<float> met(nb.hands[0].size()), weight1(nb.hands[1].size());
  for (int i = 0; i < nb.hands[1].size(); ++i) weight1[i] = cfg_.weights[1][nb.hands[1].combo(i)];
  foldValues(nb.hands[0].c1.data(), nb.hands[0].c2.data(), nb.hands[0].same.data(), nb.hands[0].size(),
             nb.hands[1].c1.data(), nb.hands[1].c2.data(), weight1.data(), nb.hands[1].size(), 1.0f, met.data());
  for (int i = 0; i < nb.hands[0].size(); ++i)
    nb.pairs += static_cast<double>(cfg_.weights[0][nb.hands[0].combo(i)]) * met[i];
  nb.chanceScale = nb.count < 5 ? 1.0f / static_cast<float>(kDeckSize - nb.count - 4) : 0.0f;
  boards_.push_back(std::move(nb));
  return static_cast<int>(boards_.size()) - 1;
}

void PostflopSolver::addNextCards(int b) {
  const std::vector<SuitPerm> group = symmetries(boards_[b]);
  const CardMask mask = boardMask(boards_[b].cards, boards_[b].count);
  std::array<int, kDeckSize> repOf;
  repOf.fill(-1);
  for (int c = 0; c < kDeckSize; ++c) {
    if (mask & cardBit(static_cast<Card>(c))) continue;
    Card rep = static_cast<Card>(c);
    for (const SuitPerm& g : group) rep = std::min(rep, mapCard(static_cast<Card>(c), g));
    if (rep == c) {
      int child = addBoard(b, rep);
      repOf[c] = static_cast<int>(boards_[b].reps.size());
      boards_[b].reps.push_back(Rep{child, {NextCard{rep, 0, {}}}});
      if (boards_[child].street < 2) addNextCards(child);
      continue;
    }
    // A permutation of the group taking the representative to c; the
    // parent's hand lists are closed under it.
    int permIndex = -1;
    for (int i = 0; i < 24 && permIndex < 0; ++i) {
      const SuitPerm& perm = suitPermutations()[i];
      if (mapCard(rep, perm) != c) continue;
      for (const SuitPerm& g : group)
        if (g == perm) permIndex = i;
    }
    boards_[b].reps[repOf[rep]].cards.push_back(NextCard{static_cast<Card>(c), static_cast<uint8_t>(permIndex), {}});
  }
}

// A river board keeps each player's hands in ascending strength order (ties
// by combo), so the showdown sweep reads and writes every per-hand array in
// index order. Only the board's own lists change: deals map hands through
// fromParent, and nothing hangs below a river board.
void PostflopSolver::sortShowdown(Board& b) const {
  HandKey key;
  for (int i = 0; i < b.count; ++i) key = key.plus(b.cards[i]);
  std::array<std::vector<ShowdownEntry>, 2> entries;
  for (int p = 0; p < 2; ++p) {
    Hands& h = b.hands[p];
    const int n = h.size();
    std::vector<std::pair<uint32_t, int>> order(n);
    for (int i = 0; i < n; ++i) order[i] = {evaluateKey(key.plus(h.c1[i]).plus(h.c2[i])), i};
    std::sort(order.begin(), order.end(), [&](const auto& x, const auto& y) {
      return x.first != y.first ? x.first < y.first : h.combo(x.second) < h.combo(y.second);
    });
    // Reordered in place: the lists keep their blocks.
    auto reorder = [&](auto& list) {
      auto old = list;
      for (int i = 0; i < n; ++i) list[i] = old[order[i].second];
    };
    reorder(h.c1);
    reorder(h.c2);
    reorder(h.fromParent);
    if (!h.weight.empty()) reorder(h.weight);
    entries[p].reserve(n);
    for (int i = 0; i < n; ++i) entries[p].push_back({order[i].first, static_cast<uint16_t>(i), h.c1[i], h.c2[i]});
  }
  for (int p = 0; p < 2; ++p)
    b.plan[p] = showdownPlan(entries[p].data(), static_cast<int>(entries[p].size()), entries[1 - p].data(),
                             static_cast<int>(entries[1 - p].size()));
  linkHands(b.hands);
}

void PostflopSolver::buildEquity(Board& B, bool parallel) {
  const int H0 = B.hands[0].size(), H1 = B.hands[1].size();
  const CardMask mask = boardMask(B.cards, B.count);
  // Every way to complete the board: two cards after a flop, one after a turn.
  std::vector<std::pair<Card, Card>> runouts;
  for (int t = 0; t < kDeckSize; ++t) {
    if (mask & cardBit(static_cast<Card>(t))) continue;
    if (B.count == 4) {
      runouts.emplace_back(static_cast<Card>(t), kNoCard);
      continue;
    }
    for (int r = t + 1; r < kDeckSize; ++r)
      if (!(mask & cardBit(static_cast<Card>(r)))) runouts.emplace_back(static_cast<Card>(t), static_cast<Card>(r));
  }
  const int nRun = static_cast<int>(runouts.size());
  // Strengths of every hand on every runout; a blocked hand gets a value no
  // hand reaches (never greater, never equal).
  constexpr uint32_t kBlocked = 0xFFFFFFFFu;
  std::vector<uint32_t> s0(static_cast<size_t>(nRun) * H0), s1(static_cast<size_t>(nRun) * H1);
  auto strengths = [&](int i, int) {
    HandKey key;
    for (int c = 0; c < B.count; ++c) key = key.plus(B.cards[c]);
    CardMask run = cardBit(runouts[i].first);
    key = key.plus(runouts[i].first);
    if (runouts[i].second != kNoCard) {
      key = key.plus(runouts[i].second);
      run |= cardBit(runouts[i].second);
    }
    for (int p = 0; p < 2; ++p) {
      const Hands& h = B.hands[p];
      uint32_t* s = (p == 0 ? s0.data() + static_cast<size_t>(i) * H0 : s1.data() + static_cast<size_t>(i) * H1);
      for (int k = 0; k < h.size(); ++k)
        s[k] = (run & (cardBit(h.c1[k]) | cardBit(h.c2[k]))) ? kBlocked : evaluateKey(key.plus(h.c1[k]).plus(h.c2[k]));
    }
  };
  // Runouts that can come for two given hands (four more cards dead).
  const int left = kDeckSize - B.count - 4;
  const int perPair = B.count == 4 ? left : left * (left - 1) / 2;
  B.equityScale = 1.0f / static_cast<float>(2 * perPair);
  const size_t cells = static_cast<size_t>(H0) * H1;
  if (B.count == 4) B.equity8.assign(cells, 0);
  else B.equity16.assign(cells, 0);
  auto rows = [&](int h, int) {
    // Counted in floats (exact: at most 1,980; a float row cannot alias the
    // strengths, so the loop vectorises), stored narrow.
    std::vector<float> count(H1, 0.0f);
    for (int i = 0; i < nRun; ++i) {
      const uint32_t mine = s0[static_cast<size_t>(i) * H0 + h];
      if (mine == kBlocked) continue;
      const uint32_t* theirs = s1.data() + static_cast<size_t>(i) * H1;
      for (int o = 0; o < H1; ++o) count[o] += mine > theirs[o] ? 2.0f : (mine == theirs[o] ? 1.0f : 0.0f);
    }
    const CardMask hm = cardBit(B.hands[0].c1[h]) | cardBit(B.hands[0].c2[h]);
    for (int o = 0; o < H1; ++o)
      if (hm & (cardBit(B.hands[1].c1[o]) | cardBit(B.hands[1].c2[o]))) count[o] = 0.0f;
    const size_t at = static_cast<size_t>(h) * H1;
    for (int o = 0; o < H1; ++o) {
      if (B.count == 4) B.equity8[at + o] = static_cast<uint8_t>(count[o]);
      else B.equity16[at + o] = static_cast<uint16_t>(count[o]);
    }
  };
  if (parallel) {
    pool_->parallelFor(nRun, strengths);
    pool_->parallelFor(H0, rows);
  } else {
    for (int i = 0; i < nRun; ++i) strengths(i, 0);
    for (int h = 0; h < H0; ++h) rows(h, 0);
  }
}

void PostflopSolver::setup() {
  // Decision nodes by street.
  streetIndex_.assign(tree_.nodes.size(), -1);
  for (size_t n = 0; n < tree_.nodes.size(); ++n) {
    const PostflopTreeNode& node = tree_.nodes[n];
    if (node.kind == PostflopNodeKind::Decision) streetIndex_[n] = streetNodes_[node.street]++;
  }
  buildPlans();

  // Suit permutations under which both ranges are unchanged.
  for (int i = 0; i < 24; ++i) {
    if (i > 0 && !cfg_.suitIsomorphism) break;
    bool fixes = true;
    for (int p = 0; p < 2 && fixes; ++p)
      for (int k = 0; k < kComboCount && fixes; ++k)
        fixes = cfg_.weights[p][k] == cfg_.weights[p][mappedCombo(k, suitPermutations()[i])];
    if (fixes) rangePerms_.push_back(i);
  }

  // Boards, depth first: every board's arrays are contiguous, children after it.
  const int first = cfg_.tree.firstStreet;
  size_t maxBoards = 1;
  if (first <= 1) maxBoards += static_cast<size_t>(kDeckSize - cfg_.board.size());
  if (first == 0) maxBoards += static_cast<size_t>(kDeckSize - 3) * (kDeckSize - 4);
  boards_.reserve(maxBoards);
  addBoard(-1, kNoCard);
  if (first < 2) addNextCards(0);

  size_t total = 0, rows = 0;
  for (Board& B : boards_) {
    B.offset.assign(streetNodes_[B.street], 0);
    B.firstRow = rows;
    rows += static_cast<size_t>(streetNodes_[B.street]);
    for (size_t n = 0; n < tree_.nodes.size(); ++n) {
      const PostflopTreeNode& node = tree_.nodes[n];
      if (node.kind != PostflopNodeKind::Decision || node.street != B.street) continue;
      B.offset[streetIndex_[n]] = total;
      total += static_cast<size_t>(node.actionCount) * B.hands[node.player].size();
    }
  }
  regret_.reset(total);
  if (!cfg_.compactSums) floatSums_.reset(total);
  else sums_.reset(total);
  scale_.assign(rows, RowScale{});

  // River boards sort their hands for showdowns; flop and turn boards with
  // all-ins get their equity matrices (the flop's alone is large: its
  // runouts run on the pool, the turns each on one thread).
  bool turnAllin = false, flopAllin = false;
  for (const PostflopTreeNode& node : tree_.nodes)
    if (node.kind == PostflopNodeKind::Showdown && node.street < 2) (node.street == 0 ? flopAllin : turnAllin) = true;
  pool_->parallelFor(static_cast<int>(boards_.size()), [&](int b, int) {
    Board& B = boards_[b];
    if (B.count == 5) sortShowdown(B);
    if (B.count == 4 && turnAllin) buildEquity(B, false);
  });
  if (flopAllin && boards_[0].count == 3) buildEquity(boards_[0], true);

  // Deal values are gathered from each representative's child list (in its
  // final order, river lists being sorted above) through one map per card.
  for (Board& B : boards_)
    for (Rep& rep : B.reps) {
      const Board& C = boards_[rep.board];
      for (int p = 0; p < 2; ++p) {
        std::vector<int16_t> toChild(B.hands[p].size(), -1);
        for (int j = 0; j < C.hands[p].size(); ++j) toChild[C.hands[p].fromParent[j]] = static_cast<int16_t>(j);
        std::array<int16_t, kComboCount> where;
        where.fill(-1);
        for (int i = 0; i < B.hands[p].size(); ++i) where[B.hands[p].combo(i)] = static_cast<int16_t>(i);
        for (NextCard& nc : rep.cards) {
          if (nc.perm == 0) {
            nc.child[p] = toChild;
          } else {
            // The parent's lists are closed under the permutation.
            const SuitPerm inv = inversePerm(suitPermutations()[nc.perm]);
            nc.child[p].resize(B.hands[p].size());
            for (int h = 0; h < B.hands[p].size(); ++h)
              nc.child[p][h] = toChild[where[mappedCombo(B.hands[p].combo(h), inv)]];
          }
        }
      }
    }

  // Deal tasks: each deal leaf of a street times its cards' representatives.
  auto dealTasks = [&](int plan, int board) {
    size_t n = 0;
    for (size_t i = plans_[plan].decisions; i < plans_[plan].items.size(); ++i)
      if (tree_.nodes[plans_[plan].items[i]].kind == PostflopNodeKind::Chance) n += boards_[board].reps.size();
    return n;
  };
  size_t secondDeals = 0;
  for (const Rep& r : boards_[0].reps)
    for (size_t n = 0; n < tree_.nodes.size(); ++n)
      if (planAt_[n] >= 0 && tree_.nodes[n].street == boards_[r.board].street)
        secondDeals = std::max(secondDeals, dealTasks(planAt_[n], r.board));
  ScratchLayout layout;
  for (const StreetPlan& plan : plans_) {
    layout.items = std::max(layout.items, static_cast<int>(plan.items.size()));
    layout.decisions = std::max(layout.decisions, plan.decisions);
  }
  int longest = 0;
  for (const Board& B : boards_) longest = std::max({longest, B.hands[0].size(), B.hands[1].size()});
  layout.stride = scratchStride(longest);
  // Street levels: the first street's and one per street after it.
  const int levels = 3 - cfg_.tree.firstStreet;
  for (int w = 0; w < pool_->size(); ++w)
    scratch_.push_back(std::make_unique<Scratch>(layout, levels, static_cast<int>(secondDeals)));
  dealOut_.assign(dealTasks(planAt_[0], 0) * layout.stride, 0.0f);
}

size_t PostflopSolver::memoryBytes() const {
  size_t bytes = regret_.size() * sizeof(int16_t) + sums_.size() * sizeof(uint16_t) + floatSums_.size() * sizeof(float) +
                 scale_.capacity() * sizeof(RowScale);
  for (const Board& B : boards_) {
    bytes += sizeof(Board) + B.offset.capacity() * sizeof(size_t) + B.equity16.capacity() * 2 + B.equity8.capacity();
    for (int p = 0; p < 2; ++p) {
      const Hands& h = B.hands[p];
      bytes += h.c1.capacity() + h.c2.capacity() + h.same.capacity() * 2 +
               h.fromParent.capacity() * 2 + h.weight.capacity() * 4;
      bytes += B.plan[p].capacity() * sizeof(ShowdownPlanEntry);
    }
    for (const Rep& r : B.reps)
      for (const NextCard& nc : r.cards)
        bytes += (nc.child[0].capacity() + nc.child[1].capacity()) * 2;
  }
  for (const auto& s : scratch_) bytes += s->bytes();
  bytes += dealOut_.capacity() * sizeof(float);
  return bytes;
}

void PostflopSolver::buildPlans() {
  planAt_.assign(tree_.nodes.size(), -1);
  std::vector<int> starts{0};
  for (size_t n = 0; n < tree_.nodes.size(); ++n)
    if (tree_.nodes[n].kind == PostflopNodeKind::Chance) starts.push_back(tree_.nodes[n].children[0]);
  for (int start : starts) {
    StreetPlan plan;
    std::vector<int> leaves;
    std::vector<int> todo{start};
    // Breadth first: a decision comes before its children.
    for (size_t k = 0; k < todo.size(); ++k) {
      const PostflopTreeNode& node = tree_.nodes[todo[k]];
      plan.items.push_back(todo[k]);
      for (int a = 0; a < node.actionCount; ++a) {
        const int c = node.children[a];
        if (tree_.nodes[c].kind == PostflopNodeKind::Decision) todo.push_back(c);
        else leaves.push_back(c);
      }
    }
    plan.decisions = static_cast<int>(plan.items.size());
    plan.items.insert(plan.items.end(), leaves.begin(), leaves.end());
    assert(plan.decisions <= kMaxDecisions && plan.items.size() <= static_cast<size_t>(kMaxItems));
    std::vector<int> itemOf(tree_.nodes.size(), -1);
    for (size_t i = 0; i < plan.items.size(); ++i) itemOf[plan.items[i]] = static_cast<int>(i);
    for (int d = 0; d < plan.decisions; ++d) {
      std::array<int, 3> ch{-1, -1, -1};
      const PostflopTreeNode& node = tree_.nodes[plan.items[d]];
      for (int a = 0; a < node.actionCount; ++a) ch[a] = itemOf[node.children[a]];
      plan.child.push_back(ch);
    }
    planAt_[start] = static_cast<int>(plans_.size());
    plans_.push_back(std::move(plan));
  }
}

std::array<int, 3> PostflopSolver::boardCounts() const {
  std::array<int, 3> n{};
  for (const Board& B : boards_) ++n[B.street];
  return n;
}

}  // namespace vaskel
