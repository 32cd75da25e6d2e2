// The postflop solver's hot paths and one whole flop solve, with the
// measurement ranges (the BTN's 45% opening range against the BB's 80%
// calling band of the playability order; the shipped data uses the preflop
// solution's ranges). Run with ./vaskel bench postflop.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>

#include "core/assets.h"
#include "core/deflate.h"
#include "core/eval.h"
#include "core/rng.h"
#include "strategy/postflop/postflop_build.h"
#include "strategy/postflop/postflop_file.h"
#include "strategy/postflop/postflop_showdown.h"
#include "strategy/postflop/postflop_solver.h"
#include "strategy/postflop/postflop_test_support.h"
#include "core/worker_pool.h"

namespace vaskel {
namespace {

// Both measurement ranges on the river As Js 6s Kd 2c, sorted by strength.
struct RiverLists {
  // The array index is the player. This list ends up in strength order, while the lists below stay
  // in combo order; the second field of each entry is the hand's position in those lists and links
  // the two.
  std::vector<ShowdownEntry> sorted[2];
  // For each hand, in combo order, the position of the same two cards in the other player's list,
  // or -1 when that player does not hold them.
  std::vector<int16_t> same[2];
  std::vector<uint8_t> c1[2], c2[2];
  std::vector<float> reach[2];
  RiverLists() {
    auto w = measurementFlopRanges();
    Card board[5] = {*parseCard("As"), *parseCard("Js"), *parseCard("6s"), *parseCard("Kd"), *parseCard("2c")};
    CardMask dead = 0;
    for (Card c : board) dead |= cardBit(c);
    std::vector<int> where[2];
    // A fixed seed gives the same reaches on each run, so timings stay comparable.
    Rng rng(3);
    for (int p = 0; p < 2; ++p) {
      where[p].assign(kComboCount, -1);
      for (int k = 0; k < kComboCount; ++k) {
        auto [a, b] = comboCardsOf(k);
        // Hands outside the range or sharing a card with the board are skipped, and their entry in
        // where stays -1.
        if (w[p][k] <= 0 || (dead & (cardBit(a) | cardBit(b)))) continue;
        Card h[7] = {board[0], board[1], board[2], board[3], board[4], a, b};
        where[p][k] = static_cast<int>(sorted[p].size());
        // The size before the push is the hand's own position, recorded now because sorting will
        // move the entry.
        sorted[p].push_back({evaluateHand(h, 7), static_cast<uint16_t>(sorted[p].size()), a, b});
        c1[p].push_back(a);
        c2[p].push_back(b);
        reach[p].push_back(static_cast<float>(rng.next()));
      }
    }
    // This needs a second loop: same looks up the other player's positions, which are complete
    // only once both lists are built.
    for (int p = 0; p < 2; ++p) {
      // Filled before the sort, so same follows combo order like c1, c2 and reach. If player 0's
      // hand 4 is player 1's hand 9, same[0][4] is 9.
      for (const ShowdownEntry& e : sorted[p]) same[p].push_back(static_cast<int16_t>(where[1 - p][comboIndex(e.c1, e.c2)]));
      std::sort(sorted[p].begin(), sorted[p].end(),
                [](const ShowdownEntry& x, const ShowdownEntry& y) { return x.strength < y.strength; });
    }
  }
};

void showdown(benchmark::State& state) {
  // Static, because the library may call this function several times while it chooses an iteration
  // count; the lists are then built only once.
  static const RiverLists L;
  std::vector<float> out(L.sorted[0].size());
  for (auto _ : state) {
    // Values player 0's hands against player 1's reaches. Both lists go in sorted by strength,
    // whereas reach and same are in combo order.
    addShowdownValues(L.sorted[0].data(), static_cast<int>(L.sorted[0].size()), L.sorted[1].data(),
                      static_cast<int>(L.sorted[1].size()), L.reach[1].data(), L.same[0].data(), 10, 3, 1, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  // One pass counts the hands of both lists: 500 and 900 hands make 1400 items.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(L.sorted[0].size() + L.sorted[1].size()));
}
BENCHMARK(showdown)->Name("postflop/showdown/river")->Unit(benchmark::kMicrosecond);

// The seven showdowns of a river street (one bet size) in one batched sweep.
void showdownBatch(benchmark::State& state) {
  static const RiverLists L;
  const int n = static_cast<int>(L.sorted[0].size());
  // Each lane gets its own reach and output vectors. lanes stores raw pointers into them, so they
  // must not be resized after the loop below.
  std::vector<std::vector<float>> reach(7, L.reach[1]), out(7, std::vector<float>(n));
  TerminalLanes lanes;
  lanes.count = 7;
  for (int k = 0; k < 7; ++k) {
    // The factor cycles through 0, 0.5 and 1, shifted by one hand per lane: hands 0, 1 and 2 get
    // 0, 0.5, 1 in lane 0 and 0.5, 1, 0 in lane 1. The lanes therefore differ and about a third of
    // the reaches are zero.
    for (size_t j = 0; j < reach[k].size(); ++j) reach[k][j] *= static_cast<float>((j + k) % 3) / 2;
    lanes.reach[k] = reach[k].data();
    // Pots run from 5.5 in lane 0 to 35.5 in lane 6, and the invested amounts from 0 to 12.
    lanes.pot[k] = 5.5f + 5 * k;
    lanes.invested[k] = 2.0f * k;
    lanes.out[k] = out[k].data();
  }
  // Scratch space, allocated once outside the timed loop: kLanes floats for each opposing hand and
  // twice that for each of player 0's hands.
  std::vector<float> work((L.sorted[1].size() + 2 * L.sorted[0].size()) * kLanes);
  for (auto _ : state) {
    addShowdownBatch(L.sorted[0].data(), n, n, L.sorted[1].data(), static_cast<int>(L.sorted[1].size()),
                     static_cast<int>(L.sorted[1].size()), L.same[0].data(), lanes, 1, work.data());
    benchmark::DoNotOptimize(out[0].data());
  }
  state.SetItemsProcessed(state.iterations() * 7 * static_cast<long>(L.sorted[0].size() + L.sorted[1].size()));
}
BENCHMARK(showdownBatch)->Name("postflop/showdown/river-7-terminals")->Unit(benchmark::kMicrosecond);

// A whole river street as the solver evaluates it: lists renumbered in
// strength order, seven showdowns and three folds in one planned sweep.
void showdownPlanned(benchmark::State& state) {
  static const RiverLists L;
  const int n0 = static_cast<int>(L.sorted[0].size()), n1 = static_cast<int>(L.sorted[1].size());
  const testing::StrengthOrdered o = testing::strengthOrdered(L.sorted, L.same[0]);
  // The plan depends on the two hand lists and not on the reaches, so one plan serves all ten
  // lanes and its cost is not timed.
  const auto plan = showdownPlan(o.list[0].data(), n0, o.list[1].data(), n1);
  std::vector<std::vector<float>> reach(10, std::vector<float>(n1)), out(10, std::vector<float>(n0));
  TerminalLanes lanes;
  lanes.count = 10;
  for (int k = 0; k < 10; ++k) {
    // newIdx turns the old position j into the renumbered one. The factor still uses the old j, so
    // lanes 0 to 6 give each hand the same reach as in the seven-lane benchmark.
    for (int j = 0; j < n1; ++j) reach[k][o.newIdx[1][j]] = L.reach[1][j] * static_cast<float>((j + k) % 3) / 2;
    lanes.reach[k] = reach[k].data();
    // Lanes 0 to 6 repeat the showdown pots of the batch above; lanes 7 to 9 are the folds, given
    // as a pot of 0 with -3 invested.
    lanes.pot[k] = k < 7 ? 5.5f + 5 * k : 0.0f;
    lanes.invested[k] = k < 7 ? 2.0f * k : -3.0f;
    lanes.out[k] = out[k].data();
  }
  std::vector<float> work((4 * n1 + 2 * n0 + 2) * kLanes);
  for (auto _ : state) {
    riverShowdowns(plan.data(), o.c1[0].data(), o.c2[0].data(), n0, o.c1[1].data(), o.c2[1].data(), n1, o.same.data(),
                   lanes, work.data());
    benchmark::DoNotOptimize(out[0].data());
  }
  // Ten lanes over both lists, so the item rate compares directly with the other showdown
  // benchmarks.
  state.SetItemsProcessed(state.iterations() * 10 * static_cast<long>(n0 + n1));
}
BENCHMARK(showdownPlanned)->Name("postflop/showdown/river-10-lanes-planned")->Unit(benchmark::kMicrosecond);

void fold(benchmark::State& state) {
  static const RiverLists L;
  std::vector<float> out(L.sorted[0].size());
  for (auto _ : state) {
    // A fold needs no strength, so the lists are passed in combo order, which same and reach
    // already follow.
    foldValues(L.c1[0].data(), L.c2[0].data(), L.same[0].data(), static_cast<int>(L.c1[0].size()), L.c1[1].data(),
               L.c2[1].data(), L.reach[1].data(), static_cast<int>(L.c1[1].size()), 2.5f, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(L.c1[0].size() + L.c1[1].size()));
}
BENCHMARK(fold)->Name("postflop/fold/river")->Unit(benchmark::kMicrosecond);

// Everything but the flop, the thread count and the form of the sums is fixed, so differences
// between the iteration benchmarks come from those three.
PostflopSolverConfig flopConfig(const char* flop, int threads, bool compactSums = false) {
  PostflopSolverConfig cfg;
  cfg.compactSums = compactSums;
  cfg.tree = postflopTreeConfig(*findPostflopSpot("6_20_1_btn_bb"));
  cfg.board = *parseCards(flop);
  cfg.weights = measurementFlopRanges();
  cfg.threads = threads;
  return cfg;
}

// One DCFR iteration (both players' traversals) on a monotone and a rainbow
// flop, with float or 16-bit strategy sums.
void iteration(benchmark::State& state, const char* flop, bool compactSums) {
  const int threads = static_cast<int>(state.range(0));
  auto made = PostflopSolver::create(flopConfig(flop, threads, compactSums));
  std::unique_ptr<PostflopSolver> solver = std::move(made.value());
  // Three untimed iterations move the solver past its starting state before measuring.
  solver->run(3);
  for (auto _ : state) solver->run(1);
  // Dividing by 1048576 gives binary megabytes.
  state.counters["solverMB"] = static_cast<double>(solver->memoryBytes()) / 1048576.0;
  state.counters["riverBoards"] = solver->boardCounts()[2];
}
// Both name and flop must be string literals, since the benchmark name is built by joining
// adjacent literals: "iteration" and "Ks7h2d" give postflop/iteration/Ks7h2d. Each use registers a
// run with one thread and one with the hardware thread count.
#define VASKEL_ITERATION(flop, name, compact)  \
  BENCHMARK_CAPTURE(iteration, name, flop, compact) \
      ->Name("postflop/" name "/" flop)           \
      ->Arg(1)                                    \
      ->Arg(WorkerPool::hardwareThreads())        \
      ->ArgName("threads")                        \
      ->Unit(benchmark::kMillisecond)             \
      ->UseRealTime()
VASKEL_ITERATION("AsJs6s", "iteration", false);
VASKEL_ITERATION("Ks7h2d", "iteration", false);
// The same two flops again with compact sums, so solverMB and the time can be set against the
// float runs.
VASKEL_ITERATION("AsJs6s", "iteration-compact-sums", true);
VASKEL_ITERATION("Ks7h2d", "iteration-compact-sums", true);
#undef VASKEL_ITERATION

// The whole flop to 0.3% of the pot, stored as the data tool stores it.
void solveToTarget(benchmark::State& state, const char* flop) {
  // Only the thread count is changed; the target of 0.3% and the limit of 1000 iterations are the
  // option defaults.
  FlopSolveOptions opt;
  opt.threads = static_cast<int>(state.range(0));
  const PostflopSpot& spot = *findPostflopSpot("6_20_1_btn_bb");
  auto cards = *parseCards(flop);
  for (auto _ : state) {
    auto solved = solveFlop(spot, {cards[0], cards[1], cards[2]}, measurementFlopRanges(), opt);
    auto bytes = writeFlopFile(solved->solution);
    // Extraction, writing and compression all fall inside the timed loop, so the reported time is
    // longer than solveSeconds, which stops before extraction.
    auto packed = deflateRaw(bytes->data(), bytes->size(), 9);
    rusage u{};
    // On Linux ru_maxrss is in kilobytes, hence the division by 1024 below. It is the peak of the
    // whole process, so a larger benchmark run earlier in the same process shows up here too.
    getrusage(RUSAGE_SELF, &u);
    state.counters["iterations"] = static_cast<double>(solved->solution.meta.iters);
    state.counters["exploitPct"] = solved->solution.meta.exploit;
    state.counters["solveSeconds"] = solved->seconds;
    state.counters["peakRssMB"] = u.ru_maxrss / 1024.0;
    state.counters["nodes"] = solved->solution.meta.nodes;
    state.counters["inflatedKB"] = static_cast<double>(bytes->size()) / 1024.0;
    state.counters["deflatedKB"] = static_cast<double>(packed->size()) / 1024.0;
  }
}
// A single iteration is forced because one pass is already a complete solve.
BENCHMARK_CAPTURE(solveToTarget, AsJs6s, "AsJs6s")
    ->Name("postflop/solve/AsJs6s")
    ->Arg(1)
    ->Arg(WorkerPool::hardwareThreads())
    ->ArgName("threads")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(solveToTarget, Ks7h2d, "Ks7h2d")
    ->Name("postflop/solve/Ks7h2d")
    ->Arg(WorkerPool::hardwareThreads())
    ->ArgName("threads")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// Reading a shipped flop file as the library does when a hand reaches the
// flop: inflating it and decoding every node into its hand maps.
void decodeShipped(benchmark::State& state, const char* flop) {
  // Fetched once before the loop, so the timing covers decoding and not the lookup.
  AssetBytes bytes = findAsset(std::string("postflop/6_20_1_btn_bb/") + flop + ".bin");
  if (!bytes) {
    state.SkipWithError("no shipped flop file");
    return;
  }
  size_t nodes = 0;
  for (auto _ : state) {
    auto s = decodeFlopAsset(*bytes);
    // A failed decode shows as a node count of 0 instead of stopping the benchmark.
    nodes = s ? s->nodes.size() : 0;
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  // The size as stored, before any inflating.
  state.counters["KB"] = static_cast<double>(bytes->size()) / 1024.0;
}
BENCHMARK_CAPTURE(decodeShipped, AsJs6s, "AsJs6s")->Name("postflop/decode/AsJs6s")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeShipped, As5h4d, "As5h4d")->Name("postflop/decode/As5h4d")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaskel
