// Solves the 176 configurations of the preflop coach data (2..9 players x 11
// depths x 2 antes) on the solver tree with CFR+, each until every player's
// exploitability is at most the target, and writes data/preflop.bin (raw
// DEFLATE). Configurations run in parallel, one per thread; each solve is
// single-threaded and iteration-scheduled, so the file depends only on the
// code. Finished configurations are kept in a cache directory next to the
// executable (under build/) and skipped on a rerun.
//
//   vaskel-data-coach [--out FILE] [--threads N] [--cache DIR] [--target MBB]
//                     [--fresh] [--only 6_20_1]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/assets.h"
#include "core/equity.h"
#include "strategy/preflop/coach_data.h"
#include "strategy/preflop/preflop_solver.h"
#include "core/deflate.h"
#include "files.h"
#include "core/work_pool.h"

using namespace vaskel;
namespace fs = std::filesystem;

using vaskel::tools::readFile;
using vaskel::tools::writeFile;

namespace {

// Bump when the solver, its tree or the block encoding changes: cached blocks
// of another revision are solved again.
constexpr uint32_t kRevision = 1;
// The bytes reach the file in host order, so on a little-endian machine an entry opens with the
// letters V, K, C, B.
constexpr uint32_t kMagic = 0x42434b56;  // "VKCB"
constexpr int kCheckEvery = 100;          // iterations between exploitability checks
// At 100 iterations per check this allows 2000 checks. A configuration that reaches the cap is
// returned with done false, which stops main from writing the data file.
constexpr int kMaxIterations = 200000;

// An empty block marks a configuration with no result in this run. done is separate: a block can
// be present although the target was missed.
struct Outcome {
  bool done = false;
  bool cached = false;
  uint32_t iterations = 0;
  double seconds = 0;
  // One entry per player, in seat order, already multiplied by 1000.
  std::vector<double> exploitMbb;
  std::vector<uint8_t> block;
};

// The guard is needed because max_element on an empty range returns the end iterator, which must
// not be dereferenced.
double maxOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Appends the raw bytes of v without padding. The argument's type fixes the width, so a field
// changed here must change in loadCached too: o.iterations has to stay a uint32_t.
template <class T>
void put(std::vector<uint8_t>& out, T v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}
// Reads one field and moves pos past it. When too few bytes are left it returns false and changes
// neither pos nor v. It copies with memcpy because fields are not aligned: seconds, a double,
// starts at offset 20.
template <class T>
bool take(const std::vector<uint8_t>& in, size_t& pos, T* v) {
  if (pos + sizeof(T) > in.size()) return false;
  std::memcpy(v, in.data() + pos, sizeof(T));
  pos += sizeof(T);
  return true;
}


// Cache entry: magic, revision, target, iterations, seconds, exploit per
// player (f64), the block.
bool loadCached(const fs::path& file, const SolverTree& tree, double target, Outcome* out) {
  std::vector<uint8_t> in = readFile(file);
  size_t pos = 0;
  uint32_t magic = 0, rev = 0, iters = 0;
  double tgt = 0, secs = 0;
  if (!take(in, pos, &magic) || !take(in, pos, &rev) || !take(in, pos, &tgt) || !take(in, pos, &iters) ||
      !take(in, pos, &secs))
    return false;
  // The target is compared exactly, which works because it was stored bit for bit. An entry made
  // for 0.25 is refused when 0.5 is asked for, although it would meet it.
  if (magic != kMagic || rev != kRevision || tgt != target) return false;
  // The entry stores neither the player count nor the configuration, so the tree passed in must be
  // the one the file name stands for. With 6 players the block starts at 28 + 6 * 8 = 76.
  std::vector<double> ex(tree.n);
  for (double& e : ex)
    if (!take(in, pos, &e)) return false;
  // What remains must be exactly one block, so a truncated or overlong entry is refused. Nothing
  // is written to out before this point, and a failed load leaves it as it was.
  if (in.size() - pos != coachBlockSize(tree)) return false;
  out->iterations = iters;
  out->seconds = secs;
  out->exploitMbb = ex;
  out->block.assign(in.begin() + static_cast<long>(pos), in.end());
  out->cached = true;
  // An entry whose solve stopped at the iteration cap still loads and returns true, but with done
  // false; the caller must test both.
  out->done = maxOf(ex) <= target;
  return true;
}

// Writes the fields in the order loadCached takes them. Results that missed the target are stored
// as well.
bool storeCached(const fs::path& file, double target, const Outcome& o) {
  std::vector<uint8_t> out;
  put(out, kMagic);
  put(out, kRevision);
  put(out, target);
  put(out, o.iterations);
  put(out, o.seconds);
  for (double e : o.exploitMbb) put(out, e);
  out.insert(out.end(), o.block.begin(), o.block.end());
  return writeFile(file, out);
}

// Alternates a batch of iterations with an exploitability check until the worst player is within
// the target or the cap is reached. The block is encoded in both cases, so a miss can still be
// reported with its figures.
Outcome solve(const CoachConfig& c, double target) {
  const auto start = std::chrono::steady_clock::now();
  PreflopSolver solver = std::move(*PreflopSolver::create({c.players, c.depth, c.ante}));
  Outcome o;
  while (solver.iter() < kMaxIterations) {
    solver.run(kCheckEvery);
    std::vector<double> e = solver.exploitability();
    for (double& x : e) x *= 1000;
    o.exploitMbb = e;
    if (maxOf(e) <= target) break;
  }
  o.iterations = static_cast<uint32_t>(solver.iter());
  // Tested again because the loop can also end at the cap.
  o.done = maxOf(o.exploitMbb) <= target;
  o.block = encodeCoachBlock(solver, o.exploitMbb);
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return o;
}

void usage() {
  std::fprintf(stderr,
               "usage: vaskel-data-coach [--out FILE] [--threads N] [--cache DIR] [--target MBB] [--fresh] "
               "[--only N_S_A]\n");
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out = fs::path(dataDirectory()) / "preflop.bin";
  std::error_code ec;
  // The link names the running executable on Linux. If it cannot be resolved, the error code
  // overload yields an empty path and the cache becomes coach-cache under the working directory.
  fs::path cacheDir = fs::canonical("/proc/self/exe", ec).parent_path() / "coach-cache";
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  double target = 0.5;
  bool fresh = false;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    // True only if a value follows the flag, so a trailing --out with nothing after it ends in the
    // usage text and exit code 2.
    auto next = [&](const char* flag) { return !std::strcmp(argv[i], flag) && i + 1 < argc; };
    if (next("--out")) out = argv[++i];
    else if (next("--threads")) threads = std::max(1, std::atoi(argv[++i]));
    else if (next("--cache")) cacheDir = argv[++i];
    else if (next("--target")) target = std::atof(argv[++i]);
    else if (next("--only")) only = argv[++i];
    else if (!std::strcmp(argv[i], "--fresh")) fresh = true;
    else {
      usage();
      return 2;
    }
  }
  if (!hasEquityMatrix()) {
    std::fprintf(stderr, "the core carries no equity matrix: run ./vaskel data equity first\n");
    return 1;
  }
  fs::create_directories(cacheDir, ec);

  std::vector<Outcome> outcomes(kCoachConfigs);
  std::vector<SolverTree> trees;
  std::vector<int> todo;
  // A relative weight, used for the solving order and the ETA. The depth factor is 2 at 25 BB and
  // 3 at 50 BB.
  std::vector<double> cost(kCoachConfigs);
  for (int i = 0; i < kCoachConfigs; ++i) {
    const CoachConfig c = coachConfigAt(i);
    // Built even for configurations that are skipped below, so that trees[i] and cost[i] stay
    // aligned with the configuration index.
    trees.push_back(std::move(*buildSolverTree(c.players, c.depth, c.ante)));
    // One iteration walks every action; deeper stacks need more iterations.
    cost[i] = trees[i].actionCount() * (1 + c.depth / 25.0);
    // Configurations left out by --only keep an empty outcome, cached or not. Such a run therefore
    // fills the cache but ends before the data file is written.
    if (!only.empty() && coachConfigName(c) != only) continue;
    const fs::path file = cacheDir / (coachConfigName(c) + ".blk");
    if (!fresh && loadCached(file, trees[i], target, &outcomes[i]) && outcomes[i].done) continue;
    // Drops what loadCached may have filled in from an entry that missed the target.
    outcomes[i] = Outcome{};
    todo.push_back(i);
  }
  // Costliest first: a long solve begun last would keep one thread busy after the others had run
  // out of work.
  std::sort(todo.begin(), todo.end(), [&](int a, int b) { return cost[a] > cost[b]; });
  double totalWork = 0;
  for (int i : todo) totalWork += cost[i];
  std::fprintf(stderr, "coach data: %zu of %d configurations to solve (target %.2f mbb/hand), %d threads, cache %s\n",
               todo.size(), kCoachConfigs, target, threads, cacheDir.c_str());

  std::mutex mutex;
  double doneWork = 0;
  size_t doneCount = 0;
  const auto start = std::chrono::steady_clock::now();
  // Solving and storing run outside the lock, each task on its own cache file; the lock covers the
  // shared outcomes, the counters and the progress line.
  WorkPool(threads).run(static_cast<int>(todo.size()), [&](size_t k) {
    const int i = todo[k];
    const CoachConfig c = coachConfigAt(i);
    Outcome o = solve(c, target);
    // A failed store is only reported, since the result still reaches outcomes and can go into the
    // data file.
    if (!storeCached(cacheDir / (coachConfigName(c) + ".blk"), target, o))
      std::fprintf(stderr, "\ncannot write the cache entry of %s\n", coachConfigName(c).c_str());
    std::lock_guard<std::mutex> lock(mutex);
    outcomes[i] = std::move(o);
    doneWork += cost[i];
    ++doneCount;
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Assumes work goes on at the average rate so far: 30 of 120 units done in 60 s gives 60 * 90
    // / 30 = 180 s left.
    const double eta = doneWork > 0 ? t * (totalWork - doneWork) / doneWork : 0;
    std::fprintf(stderr, "\rcoach data: %zu/%zu configurations (%.1f%% of the work), %.1fs elapsed, ETA %.1fs   ",
                 doneCount, todo.size(), 100.0 * doneWork / totalWork, t, eta);
    std::fflush(stderr);
  });
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!todo.empty()) std::fprintf(stderr, "\n");

  // The table, in index order.
  std::printf("%-8s %8s %9s  %s\n", "config", "iters", "time s", "exploitability per player, mbb/hand");
  bool complete = true;
  struct Worst {
    double mbb;
    int index, seat;
  };
  std::vector<Worst> worst;
  double cpu = 0;
  for (int i = 0; i < kCoachConfigs; ++i) {
    const Outcome& o = outcomes[i];
    const std::string name = coachConfigName(coachConfigAt(i));
    if (o.block.empty()) {
      std::printf("%-8s %8s\n", name.c_str(), "-");
      complete = false;
      continue;
    }
    // Cached entries add the time of their original solve, so this sum can exceed what the current
    // run spent.
    cpu += o.seconds;
    std::printf("%-8s %8u %9.2f ", name.c_str(), o.iterations, o.seconds);
    for (size_t s = 0; s < o.exploitMbb.size(); ++s) {
      std::printf(" %.3f", o.exploitMbb[s]);
      worst.push_back({o.exploitMbb[s], i, static_cast<int>(s)});
    }
    std::printf("%s%s\n", o.cached ? "  (cached)" : "", o.done ? "" : "  TARGET MISSED");
    complete = complete && o.done;
  }
  std::sort(worst.begin(), worst.end(), [](const Worst& a, const Worst& b) { return a.mbb > b.mbb; });
  std::printf("worst:");
  for (size_t k = 0; k < std::min<size_t>(3, worst.size()); ++k)
    std::printf("  %s seat %d %.4f mbb", coachConfigName(coachConfigAt(worst[k].index)).c_str(), worst[k].seat,
                worst[k].mbb);
  std::printf("\nsolved %zu configurations in %.1f s wall on %d threads (%.1f s of solving in all)\n", todo.size(), wall,
              threads, cpu);
  // Returning before the write keeps the previous data file whole. Finished configurations that
  // were stored are picked up from the cache by the next run.
  if (!complete) {
    std::fprintf(stderr, "not every configuration is solved to the target: %s left unchanged\n", out.c_str());
    return 1;
  }

  std::vector<std::vector<uint8_t>> blocks;
  // Blocks are placed by configuration index, not in the order they were solved. They are moved
  // out, so outcomes holds no usable blocks afterwards.
  for (Outcome& o : outcomes) blocks.push_back(std::move(o.block));
  std::vector<uint8_t> image = coachImage(blocks);
  std::vector<uint8_t> packed = *deflateRaw(image.data(), image.size(), 9);
  if (!writeFile(out, packed)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("wrote %s: %zu bytes (%zu inflated)\n", out.c_str(), packed.size(), image.size());
  return 0;
}
