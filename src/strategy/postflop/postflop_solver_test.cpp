#include "strategy/postflop/postflop_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/equity.h"
#include "core/eval.h"
#include "strategy/postflop/postflop_spot.h"
#include "strategy/postflop/postflop_test_support.h"

namespace vaskel {
namespace {

std::vector<Card> cards(const char* text) { return *parseCards(text); }

std::vector<float> weightsOf(const char* rangeText) { return comboWeightsOf(*parseRange(rangeText)); }

// A turn game on a monotone board, solved on two threads.
PostflopSolverConfig monotoneTurnGame() {
  PostflopSolverConfig cfg;
  cfg.tree.pot = 6;
  cfg.tree.stack = 14;
  cfg.tree.firstStreet = 1;
  cfg.board = cards("Ks 8s 4s 2s");
  cfg.weights = {weightsOf("77+, A2s+, K9s+, QTs+, AJo+, KQo"), weightsOf("TT+, AQs+, AKo, 65s, 54s")};
  cfg.threads = 2;
  return cfg;
}

const PostflopTreeNode& child(const PostflopTree& t, const PostflopTreeNode& n, int a) {
  return t.nodes[n.children[a]];
}

TEST(PostflopTree, SpotSizesAllInRuleAndStreets) {
  PostflopTree t = buildPostflopTree(postflopTreeConfig(*findPostflopSpot("6_20_1_btn_bb")));
  const PostflopTreeNode& root = t.nodes[0];
  ASSERT_EQ(root.actionCount, 3);
  EXPECT_EQ(root.actions[0], PostflopAction::Check);
  EXPECT_EQ(root.actions[1], PostflopAction::Bet);
  EXPECT_NEAR(root.amounts[1], 5.5 / 3, 1e-5);
  EXPECT_EQ(root.actions[2], PostflopAction::AllIn);
  EXPECT_FLOAT_EQ(root.amounts[2], 18);
  // Facing the bet: fold, call, all-in (every raise is the all-in).
  const PostflopTreeNode& facing = child(t, root, 1);
  ASSERT_EQ(facing.actionCount, 3);
  EXPECT_EQ(facing.actions[0], PostflopAction::Fold);
  EXPECT_EQ(facing.actions[1], PostflopAction::Call);
  EXPECT_NEAR(facing.amounts[1], 5.5 / 3, 1e-5);
  EXPECT_EQ(facing.actions[2], PostflopAction::AllIn);
  // Facing the all-in: fold or call, and the call runs the board out.
  const PostflopTreeNode& shove = child(t, facing, 2);
  ASSERT_EQ(shove.actionCount, 2);
  EXPECT_EQ(child(t, shove, 1).kind, PostflopNodeKind::Showdown);
  EXPECT_EQ(child(t, shove, 1).street, 0);
  // OOP's check leaves the street open; IP's check closes it.
  const PostflopTreeNode& afterCheck = child(t, root, 0);
  EXPECT_EQ(afterCheck.kind, PostflopNodeKind::Decision);
  EXPECT_EQ(afterCheck.player, 1);
  const PostflopTreeNode& turnDeal = child(t, afterCheck, 0);
  ASSERT_EQ(turnDeal.kind, PostflopNodeKind::Chance);
  const PostflopTreeNode& turn = t.nodes[turnDeal.children[0]];
  EXPECT_EQ(turn.street, 1);
  EXPECT_NEAR(turn.amounts[1], 5.5 * 2 / 3, 1e-5);
  // After bet-call on flop and turn the river bet (3/4 of 21.39 into 10.06
  // behind) commits more than 67%: only the all-in is left.
  const PostflopTreeNode& turnAfterCall = t.nodes[child(t, facing, 1).children[0]];
  EXPECT_NEAR(turnAfterCall.pot, 5.5 + 2 * 5.5 / 3, 1e-9);
  EXPECT_NEAR(turnAfterCall.amounts[1], (5.5 + 2 * 5.5 / 3) * 2 / 3, 1e-5);
  const PostflopTreeNode& river = t.nodes[child(t, child(t, turnAfterCall, 1), 1).children[0]];
  ASSERT_EQ(river.street, 2);
  ASSERT_EQ(river.actionCount, 2);
  EXPECT_EQ(river.actions[1], PostflopAction::AllIn);
  EXPECT_NEAR(river.amounts[1], 18 - 5.5 / 3 - (5.5 + 2 * 5.5 / 3) * 2 / 3, 1e-5);
}

TEST(PostflopShowdown, SweepsMatchPairwiseSums) {
  const std::vector<Card> board = cards("Kc 9d 5h 2s 2c");
  CardMask dead = 0;
  for (Card c : board) dead |= cardBit(c);
  Rng rng(7);
  std::vector<ShowdownEntry> lists[2];
  for (int p = 0; p < 2; ++p)
    for (int a = 0; a < 52; ++a)
      for (int b = a + 1; b < 52; ++b) {
        if ((dead & (cardBit(a) | cardBit(b))) || !rng.chance(0.3)) continue;
        Card h[7] = {board[0], board[1], board[2], board[3], board[4], static_cast<Card>(a), static_cast<Card>(b)};
        lists[p].push_back({evaluateHand(h, 7), static_cast<uint16_t>(lists[p].size()), static_cast<uint8_t>(a),
                            static_cast<uint8_t>(b)});
      }
  std::vector<float> reach(lists[1].size());
  for (float& r : reach) r = static_cast<float>(rng.next());
  std::vector<int16_t> same(lists[0].size(), -1);
  for (size_t i = 0; i < lists[0].size(); ++i)
    for (size_t j = 0; j < lists[1].size(); ++j)
      if (lists[0][i].c1 == lists[1][j].c1 && lists[0][i].c2 == lists[1][j].c2) same[i] = static_cast<int16_t>(j);
  std::vector<float> want(lists[0].size(), 0.0f);
  const float pot = 12, inv = 3.5f;
  for (size_t i = 0; i < lists[0].size(); ++i)
    for (size_t j = 0; j < lists[1].size(); ++j) {
      const ShowdownEntry &x = lists[0][i], &y = lists[1][j];
      if (x.c1 == y.c1 || x.c1 == y.c2 || x.c2 == y.c1 || x.c2 == y.c2) continue;
      float share = x.strength > y.strength ? 1.0f : x.strength == y.strength ? 0.5f : 0.0f;
      want[i] += reach[j] * (pot * share - inv);
    }
  std::vector<float> folds(lists[0].size());
  std::vector<uint8_t> u1[2], u2[2];
  for (int p = 0; p < 2; ++p)
    for (const ShowdownEntry& e : lists[p]) u1[p].push_back(e.c1), u2[p].push_back(e.c2);
  foldValues(u1[0].data(), u2[0].data(), same.data(), static_cast<int>(lists[0].size()), u1[1].data(), u2[1].data(),
             reach.data(), static_cast<int>(reach.size()), -inv, folds.data());
  for (int p = 0; p < 2; ++p)
    std::sort(lists[p].begin(), lists[p].end(),
              [](const ShowdownEntry& x, const ShowdownEntry& y) { return x.strength < y.strength; });
  std::vector<float> got(want.size(), 0.0f);
  addShowdownValues(lists[0].data(), static_cast<int>(lists[0].size()), lists[1].data(),
                    static_cast<int>(lists[1].size()), reach.data(), same.data(), pot, inv, 1.0f, got.data());
  // Three terminals in one batched sweep: the same values as one at a time.
  std::vector<float> reach2(reach.size()), reach3(reach.size(), 0.0f);
  for (size_t j = 0; j < reach.size(); ++j) reach2[j] = reach[j] * (j % 3 ? 0.5f : 0.0f);
  reach3[5] = 1;
  const float* reaches[3] = {reach.data(), reach2.data(), reach3.data()};
  const float pots[3] = {pot, 41.5f, 7}, invs[3] = {inv, 18, 1};
  TerminalLanes lanes;
  std::vector<float> outs[3], mets[3];
  for (int k = 0; k < 3; ++k) {
    outs[k].assign(want.size(), 0.0f);
    mets[k].assign(want.size(), 0.0f);
    lanes.reach[k] = reaches[k];
    lanes.pot[k] = pots[k];
    lanes.invested[k] = invs[k];
    lanes.out[k] = outs[k].data();
    lanes.met[k] = mets[k].data();
  }
  lanes.count = 3;
  std::vector<float> work((lists[1].size() + 2 * lists[0].size()) * kLanes);
  const int n0 = static_cast<int>(lists[0].size()), n1 = static_cast<int>(lists[1].size());
  addShowdownBatch(lists[0].data(), n0, n0, lists[1].data(), n1, n1, same.data(), lanes, 1.0f, work.data());
  // Sorted lists that leave hands out (as a river card blocks them on a turn
  // runout) keep the index space of the full lists.
  std::vector<ShowdownEntry> part[2];
  for (int p = 0; p < 2; ++p)
    for (const ShowdownEntry& e : lists[p])
      if (e.idx % 5 != 1) part[p].push_back(e);
  std::vector<float> partOut(want.size(), 0.0f), partOne(want.size(), 0.0f);
  TerminalLanes one1;
  one1.count = 1;
  one1.reach[0] = reach2.data();
  one1.pot[0] = 41.5f;
  one1.invested[0] = 18;
  one1.out[0] = partOut.data();
  addShowdownBatch(part[0].data(), static_cast<int>(part[0].size()), n0, part[1].data(),
                   static_cast<int>(part[1].size()), n1, same.data(), one1, 0.5f, work.data());
  addShowdownValues(part[0].data(), static_cast<int>(part[0].size()), part[1].data(), static_cast<int>(part[1].size()),
                    reach2.data(), same.data(), 41.5f, 18, 0.5f, partOne.data());
  for (size_t i = 0; i < want.size(); ++i) ASSERT_NEAR(partOut[i], partOne[i], 2e-3) << i;
  TerminalLanes foldLanes = lanes;  // payoffs in `pot`
  std::vector<float> foldOuts[3];
  for (int k = 0; k < 3; ++k) {
    foldOuts[k].assign(want.size(), 0.0f);
    foldLanes.out[k] = foldOuts[k].data();
  }
  foldBatch(u1[0].data(), u2[0].data(), same.data(), n0, u1[1].data(), u2[1].data(), n1, foldLanes, work.data());
  for (int k = 0; k < 3; ++k) {
    std::vector<float> one(want.size(), 0.0f), fold(want.size());
    addShowdownValues(lists[0].data(), static_cast<int>(lists[0].size()), lists[1].data(),
                      static_cast<int>(lists[1].size()), reaches[k], same.data(), pots[k], invs[k], 1.0f, one.data());
    foldValues(u1[0].data(), u2[0].data(), same.data(), static_cast<int>(lists[0].size()), u1[1].data(), u2[1].data(),
               reaches[k], static_cast<int>(reach.size()), 1.0f, fold.data());
    for (size_t i = 0; i < one.size(); ++i) {
      ASSERT_NEAR(outs[k][i], one[i], 2e-3) << k;
      ASSERT_NEAR(mets[k][i], fold[i], 1e-3) << k;
      ASSERT_NEAR(foldOuts[k][i], pots[k] * fold[i], 2e-2) << k;
    }
  }
  // Ten lanes (two vectors' worth), the last three folds riding the sweep
  // (pot 0, invested minus the payoff): each lane as if alone.
  {
    constexpr int kWide = 10;
    std::vector<std::vector<float>> wideReach(kWide, reach), wideOut(kWide, std::vector<float>(want.size(), 7.0f));
    TerminalLanes wide;
    wide.count = kWide;
    for (int k = 0; k < kWide; ++k) {
      for (size_t j = 0; j < reach.size(); ++j) wideReach[k][j] *= static_cast<float>((j + k) % 4) / 3;
      wide.reach[k] = wideReach[k].data();
      const bool fold = k >= 7;
      wide.pot[k] = fold ? 0.0f : 5.5f + 3 * k;
      wide.invested[k] = fold ? -(2.0f - k) : 1.5f * k;
      wide.out[k] = wideOut[k].data();
    }
    addShowdownBatch(lists[0].data(), n0, n0, lists[1].data(), n1, n1, same.data(), wide, 1.0f, work.data());
    for (int k = 0; k < kWide; ++k) {
      std::vector<float> one(want.size(), 0.0f);
      if (k >= 7)
        foldValues(u1[0].data(), u2[0].data(), same.data(), n0, u1[1].data(), u2[1].data(), wideReach[k].data(), n1,
                   2.0f - k, one.data());
      else
        addShowdownValues(lists[0].data(), n0, lists[1].data(), n1, wideReach[k].data(), same.data(), wide.pot[k],
                          wide.invested[k], 1.0f, one.data());
      for (size_t i = 0; i < one.size(); ++i) ASSERT_NEAR(wideOut[k][i], one[i], 2e-2) << k << " " << i;
    }
    // The same lanes with both lists renumbered in strength order, through
    // the branch-free sweep of a precomputed plan.
    const testing::StrengthOrdered o = testing::strengthOrdered(lists, same);
    std::vector<std::vector<float>> orderedReach(kWide, std::vector<float>(n1)), orderedOut(kWide, std::vector<float>(n0));
    TerminalLanes byPlan = wide;
    for (int k = 0; k < kWide; ++k) {
      for (int j = 0; j < n1; ++j) orderedReach[k][o.newIdx[1][j]] = wideReach[k][j];
      byPlan.reach[k] = orderedReach[k].data();
      byPlan.out[k] = orderedOut[k].data();
    }
    const auto plan = showdownPlan(o.list[0].data(), n0, o.list[1].data(), n1);
    std::vector<float> planWork((4 * n1 + 2 * n0 + 2) * kLanes);
    riverShowdowns(plan.data(), o.c1[0].data(), o.c2[0].data(), n0, o.c1[1].data(), o.c2[1].data(), n1, o.same.data(),
                   byPlan, planWork.data());
    for (int k = 0; k < kWide; ++k)
      for (int i = 0; i < n0; ++i) ASSERT_NEAR(orderedOut[k][o.newIdx[0][i]], wideOut[k][i], 2e-3) << k << " " << i;
  }
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_NEAR(got[i], want[i], 2e-3) << i;
    float met = 0;
    for (size_t j = 0; j < lists[1].size(); ++j) {
      const ShowdownEntry &x = lists[0][std::find_if(lists[0].begin(), lists[0].end(),
                                                      [&](const ShowdownEntry& e) { return e.idx == i; }) -
                                         lists[0].begin()],
                          &y = lists[1][j];
      if (!(x.c1 == y.c1 || x.c1 == y.c2 || x.c2 == y.c1 || x.c2 == y.c2)) met += reach[y.idx];
    }
    ASSERT_NEAR(folds[i], -inv * met, 2e-3) << i;
  }
}

// With no chips behind, both players check down: the value is the pot times
// the exact equity, through the flop equity matrix, the turn's river sweeps
// and the river showdown alike.
TEST(PostflopSolver, CheckedDownValuesAreExactEquities) {
  const struct { const char* board; int street; } cases[] = {
      {"Qs Jh 2d", 0}, {"Qs Jh 2d 7c", 1}, {"Qs Jh 2d 7c Ts", 2}};
  for (const auto& c : cases) {
    PostflopSolverConfig cfg;
    cfg.tree.pot = 8;
    cfg.tree.stack = 0;
    cfg.tree.firstStreet = c.street;
    cfg.board = cards(c.board);
    cfg.weights = {std::vector<float>(kComboCount, 0.0f), std::vector<float>(kComboCount, 0.0f)};
    cfg.weights[0][comboIndex(*parseCard("Ah"), *parseCard("Kd"))] = 1;
    cfg.weights[1][comboIndex(*parseCard("9c"), *parseCard("9d"))] = 1;
    cfg.threads = 2;
    auto solver = PostflopSolver::create(cfg);
    ASSERT_TRUE(solver.ok()) << solver.error().message();
    (*solver)->run(2);
    Rng rng(1);
    std::vector<double> eq = equityExact({{*parseCard("Ah"), *parseCard("Kd")}, {*parseCard("9c"), *parseCard("9d")}},
                                         cfg.board, rng);
    auto v = (*solver)->values();
    EXPECT_NEAR(v[0], 8 * eq[0], 1e-4) << c.board;
    EXPECT_NEAR(v[1], 8 * eq[1], 1e-4) << c.board;
    EXPECT_NEAR((*solver)->exploitability(), 0, 1e-5);
  }
}

// The river of a polarised range against a bluff-catcher. IP holds the nuts
// (KK, 3 combos, kings full) or air (43, 16 combos) against OOP's QQ (two
// pair); the 3/4-pot bet of a pot of 10 into 7.5 behind is the all-in. At
// equilibrium OOP checks, IP bets all his KK and bluffs so that OOP is
// indifferent: bluffs / bets = 7.5 / (10 + 2 * 7.5) = 0.3, that is 9/7 combos
// of 43, a share of 0.0804 of them; OOP calls 10 / 17.5 = 0.5714 of the time.
TEST(PostflopSolver, RiverPolarisedAgainstBluffCatcherMatchesTheory) {
  PostflopSolverConfig cfg;
  cfg.tree.pot = 10;
  cfg.tree.stack = 7.5;
  cfg.tree.firstStreet = 2;
  cfg.board = cards("Kc 9d 5h 2s 2c");
  cfg.weights = {weightsOf("QQ"), weightsOf("KK, 43")};
  cfg.threads = 1;
  auto made = PostflopSolver::create(cfg);
  ASSERT_TRUE(made.ok());
  PostflopSolver& solver = **made;
  solver.run(3000);
  EXPECT_LT(solver.exploitability() / solver.pot(), 2e-4);
  std::vector<PostflopNode> nodes = solver.extract({});
  auto find = [&](const std::string& key) -> const PostflopNode& {
    for (const PostflopNode& n : nodes)
      if (n.key == key) return n;
    static PostflopNode none;
    ADD_FAILURE() << "no node " << key;
    return none;
  };
  const PostflopNode& root = find("");
  ASSERT_EQ(root.actionCount(), 2);
  for (int h = 0; h < root.handCount(); ++h) EXPECT_GT(root.strat[h * 2 + 0], 0.99);  // check
  const PostflopNode& ip = find("0");
  double bluff = 0, bluffs = 0;
  for (int h = 0; h < ip.handCount(); ++h) {
    const auto [a, b] = comboCardsOf(ip.combos[h]);
    if (rankOf(a) == 11 && rankOf(b) == 11) {
      EXPECT_GT(ip.strat[h * 2 + 1], 0.99) << "KK bets";
    } else {
      bluff += ip.strat[h * 2 + 1];
      bluffs += 1;
    }
  }
  ASSERT_EQ(bluffs, 16);
  EXPECT_NEAR(bluff / bluffs, 9.0 / 7 / 16, 0.01);
  const PostflopNode& call = find("01");
  double called = 0;
  for (int h = 0; h < call.handCount(); ++h) called += call.strat[h * 2 + 1];
  EXPECT_NEAR(called / call.handCount(), 10 / 17.5, 0.02);
  // Calling is worth exactly folding (0) for the bluff-catcher; OOP's value:
  // against 43 the pot, against KK losing 7.5 when calling.
  for (int h = 0; h < call.handCount(); ++h) EXPECT_NEAR(call.ev[h * 2 + 1], call.ev[h * 2 + 0], 0.05);
  auto v = solver.values();
  EXPECT_NEAR(v[0], (16 * 10.0 - 3 * 7.5 * 10 / 17.5) / 19, 0.02);
  EXPECT_NEAR(v[0] + v[1], 10, 1e-3);
}

TEST(PostflopSolver, ExploitabilityOfTheAverageFalls) {
  PostflopSolverConfig cfg = monotoneTurnGame();
  auto made = PostflopSolver::create(cfg);
  ASSERT_TRUE(made.ok());
  PostflopSolver& solver = **made;
  double last = 1e9;
  for (int k : {5, 20, 80, 320}) {
    solver.run(k - solver.iterations());
    double e = solver.exploitability();
    EXPECT_GE(e, -1e-6);
    EXPECT_LT(e, last) << "after " << k << " iterations";
    last = e;
  }
  EXPECT_LT(last / solver.pot(), 0.003);
}

// Strategy sums as 16-bit codes against floats on a solved turn game: the
// training is the same (sums do not feed back into it), so the difference is
// the codes' rounding alone. Hands that rarely reach a node are checked too:
// their sums are a tiny share of the row's largest, and a fixed-point row
// would have rounded them to nothing.
TEST(PostflopSolver, CompactSumsReproduceTheAverageStrategy) {
  PostflopSolverConfig cfg = monotoneTurnGame();
  std::unique_ptr<PostflopSolver> solvers[2];
  for (int compact = 0; compact < 2; ++compact) {
    cfg.compactSums = compact == 1;
    auto made = PostflopSolver::create(cfg);
    ASSERT_TRUE(made.ok());
    solvers[compact] = std::move(*made);
    solvers[compact]->run(300);
  }
  EXPECT_LT(solvers[1]->memoryBytes(), solvers[0]->memoryBytes());
  const double e0 = solvers[0]->exploitability(), e1 = solvers[1]->exploitability();
  // Within 5% of the floats' exploitability (measured: 0.00273 against
  // 0.00267 BB, 2.5% above).
  EXPECT_LT(e1, 1.05 * e0);
  const std::vector<PostflopNode> a = solvers[0]->extract({}), b = solvers[1]->extract({});
  ASSERT_EQ(a.size(), b.size());
  // Hands whose reach the codes take to 0 (below 2^-32 of the row's largest
  // sum) are dropped from a node: they must be negligible in the floats.
  double largest = 0, largestRare = 0, droppedReach = 0;
  int rare = 0;
  for (size_t n = 0; n < a.size(); ++n) {
    ASSERT_EQ(a[n].key, b[n].key);
    const int q = a[n].actionCount();
    std::map<uint16_t, int> inB;
    for (int h = 0; h < b[n].handCount(); ++h) inB[b[n].combos[h]] = h;
    for (int h = 0; h < a[n].handCount(); ++h) {
      auto it = inB.find(a[n].combos[h]);
      if (it == inB.end()) {
        droppedReach = std::max(droppedReach, static_cast<double>(a[n].reach[h]));
        continue;
      }
      for (int k = 0; k < q; ++k) {
        const double d = std::abs(a[n].strat[h * q + k] - b[n].strat[it->second * q + k]);
        largest = std::max(largest, d);
        if (a[n].reach[h] < 1e-3) {
          largestRare = std::max(largestRare, d);
          rare += k == 0;
        }
      }
    }
  }
  // Every hand within one step of the stored strategy bytes (1/255; measured
  // 0.0025, and 0.0006 for the 88 hands below 1e-3 reach).
  EXPECT_LT(droppedReach, 1e-6);
  EXPECT_LT(largest, 1.0 / 255);
  EXPECT_GT(rare, 0);
  EXPECT_LT(largestRare, 1.0 / 255);
}

// Solving each suit-isomorphic card once gives the values of solving them
// all, and the thread count does not change a single bit. (Runs are compared
// after two iterations: regret matching jumps when a regret crosses zero, so
// rounding differences later send equally valid runs on slightly different
// paths to the same equilibrium.)
TEST(PostflopSolver, IsomorphismAndThreadsKeepTheResult) {
  PostflopSolverConfig cfg;
  cfg.tree.pot = 5.5;
  cfg.tree.stack = 18;
  cfg.board = cards("Ts 7s 3s");
  cfg.weights = {weightsOf("99+, ATs+, KJs+, AQo+"), weightsOf("TT+, AJs+, KQs, AKo, 76s")};
  std::array<double, 2> values[3];
  double expl[3];
  const struct { bool iso; int threads; } runs[] = {{true, 1}, {true, 4}, {false, 3}};
  for (int i = 0; i < 3; ++i) {
    cfg.suitIsomorphism = runs[i].iso;
    cfg.threads = runs[i].threads;
    auto made = PostflopSolver::create(cfg);
    ASSERT_TRUE(made.ok());
    (*made)->run(2);
    values[i] = (*made)->values();
    expl[i] = (*made)->exploitability();
    if (i == 0) {
      EXPECT_LT((*made)->boardCounts()[1], 49);
    }
    if (i == 2) {
      EXPECT_EQ((*made)->boardCounts()[1], 49);
    }
  }
  EXPECT_EQ(values[0][0], values[1][0]);
  EXPECT_EQ(expl[0], expl[1]);
  EXPECT_NEAR(values[0][0], values[2][0], 1e-4);
  EXPECT_NEAR(values[0][1], values[2][1], 1e-4);
  EXPECT_NEAR(expl[0], expl[2], 1e-4);
}

// A kept turn that the isomorphism solves through another card is stored
// under its own card, with its hands renamed: the same nodes and figures as
// when every turn is solved on its own.
TEST(PostflopSolver, ExtractedIsomorphicTurnsMatchDirectSolves) {
  PostflopSolverConfig cfg;
  cfg.tree.pot = 5.5;
  cfg.tree.stack = 18;
  cfg.board = cards("Ts 7s 3s");
  cfg.weights = {weightsOf("99+, ATs+, KJs+, AQo+"), weightsOf("TT+, AJs+, KQs, AKo, 76s")};
  cfg.threads = 2;
  PostflopExtractRequest req;
  req.turns = {*parseCard("2h"), *parseCard("2c"), *parseCard("Ad")};
  req.rivers = {{*parseCard("2c"), *parseCard("Kd")}, {*parseCard("2c"), *parseCard("9s")}};
  std::vector<PostflopNode> out[2];
  for (int i = 0; i < 2; ++i) {
    cfg.suitIsomorphism = i == 0;
    auto made = PostflopSolver::create(cfg);
    ASSERT_TRUE(made.ok());
    (*made)->run(2);
    out[i] = (*made)->extract(req);
  }
  ASSERT_EQ(out[0].size(), out[1].size());
  int rivers = 0;
  for (size_t k = 0; k < out[0].size(); ++k) {
    const PostflopNode &a = out[0][k], &b = out[1][k];
    ASSERT_EQ(a.key, b.key);
    ASSERT_EQ(a.combos, b.combos) << a.key;
    EXPECT_NEAR(a.prob, b.prob, 1e-4) << a.key;
    for (size_t j = 0; j < a.strat.size(); ++j) {
      ASSERT_NEAR(a.strat[j], b.strat[j], 2e-3) << a.key;
      ASSERT_NEAR(a.ev[j], b.ev[j], 2e-3) << a.key;
    }
    rivers += a.street == 2;
  }
  EXPECT_GT(rivers, 0);
}


// The node that a stored key's decision follows: one action back, past the
// card dealt before it when it starts a street.
std::string parentKey(std::string key) {
  if (!key.empty() && key.back() == '/') key.erase(key.rfind('/', key.size() - 2));
  key.pop_back();
  return key;
}

// The keeping rule on the spot's tree: the whole flop whatever the floor,
// later streets by the line reach of the player who does not act, with the
// way to every kept node stored too, and a flop check-check always followed
// by its turns.
TEST(PostflopSolver, ExtractKeepsTheWholeFlopAndTheLinesAHeroCanReach) {
  PostflopSolverConfig cfg;
  cfg.tree = postflopTreeConfig(*findPostflopSpot("6_20_1_btn_bb"));
  cfg.board = cards("As Js 6s");
  cfg.weights = {weightsOf("QQ, 99, AK, KQs, 87s, 65s"), weightsOf("TT+, AQs+, KJs, T9s, AKo")};
  cfg.threads = 2;
  auto made = PostflopSolver::create(cfg);
  ASSERT_TRUE(made.ok());
  PostflopSolver& solver = **made;
  solver.run(30);

  std::vector<std::string> flopKeys;
  const auto& tree = solver.tree().nodes;
  for (size_t n = 0; n < tree.size(); ++n) {
    if (tree[n].kind != PostflopNodeKind::Decision || tree[n].street != 0) continue;
    std::string key;
    for (int at = static_cast<int>(n); tree[at].parent >= 0; at = tree[at].parent)
      key.insert(key.begin(), static_cast<char>('0' + tree[at].parentAction));
    flopKeys.push_back(key);
  }
  ASSERT_EQ(flopKeys.size(), 8u);  // check/bet/all-in, each answered, and the raise to all-in answered

  PostflopExtractRequest req;
  req.turns = {*parseCard("2h"), *parseCard("Kd"), *parseCard("9s")};
  req.rivers = {{*parseCard("Kd"), *parseCard("3c")}};
  const struct {
    double floor;
    bool laterStreets;
  } cases[] = {{0, true}, {1e-3, true}, {2, false}};
  std::map<std::string, const PostflopNode*> all;
  std::vector<PostflopNode> kept[3];
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(cases[c].floor);
    req.minLineReach = cases[c].floor;
    kept[c] = solver.extract(req);
    std::map<std::string, const PostflopNode*> byKey;
    for (const PostflopNode& n : kept[c]) {
      if (!n.key.empty()) {
        EXPECT_TRUE(byKey.count(parentKey(n.key))) << n.key << " stored without its parent";
      }
      byKey[n.key] = &n;
    }
    for (const std::string& k : flopKeys) EXPECT_TRUE(byKey.count(k)) << "flop node " << k;
    int later = 0;
    for (const PostflopNode& n : kept[c]) later += n.street > 0;
    EXPECT_EQ(later > 0, cases[c].laterStreets);
    if (!cases[c].laterStreets) continue;
    for (Card t : req.turns) {
      const std::string turn = "00/" + std::to_string(t) + "/";
      EXPECT_TRUE(byKey.count(turn) && byKey.count(turn + "0")) << "check-check then turn " << cardText(t);
    }
    if (c == 0) all = byKey;
    for (const auto& [key, node] : byKey) EXPECT_TRUE(all.count(key)) << key << " kept above the floor only";
  }
  // Lines the equilibrium almost never plays are kept: the old 1% rule
  // dropped them with everything under them.
  int rare[3] = {};
  for (const PostflopNode& n : kept[1])
    if (n.prob < 0.01) ++rare[n.street];
  EXPECT_GT(rare[0], 0);
  EXPECT_GT(rare[1], 0);
  EXPECT_LT(kept[1].size(), kept[0].size());
}

}  // namespace
}  // namespace vaskel
