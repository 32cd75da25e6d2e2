// Solves the six library (data/six/*.bin, data/six/index.json): every name of
// the shipped list on its buildPreflopTree tree with the multiway CFR+
// solver, until each player's exploitability is at most the target (plain
// and two-size trees) or the iteration budget is spent (q- and u- trees).
// Files are written raw DEFLATE, storing the nodes reached with probability
// at least 1e-5.
//
// Resumable: a file already in data/six/ that parses and meets its target is
// kept. Deterministic: the iteration schedule is fixed and a solve's result
// does not depend on its thread count. Files run in parallel (--jobs), each
// solve on --threads-per-job threads. The three-way equity table, and the
// four-way one when a q- tree is to be solved, are computed once into a cache
// next to the executable (under build/).
//
//   vaskel-data-six [--jobs J] [--threads-per-job T] [--target MBB] [--only A,B]
//                   [--max-iters N] [--check-every N] [--fresh] [--list]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/assets.h"
#include "core/deflate.h"
#include "core/equity.h"
#include "files.h"
#include "progress.h"
#include "core/work_pool.h"
#include "strategy/preflop/multiway_solver.h"
#include "strategy/preflop/six_library.h"
#include "strategy/preflop/six_names.h"
#include "strategy/preflop/four_way_equity.h"
#include "strategy/preflop/three_way_equity.h"

using namespace vaskel;
namespace fs = std::filesystem;

using vaskel::tools::readFile;
using vaskel::tools::writeFile;
using vaskel::tools::writeText;

namespace {

// An equity table from its cache file, or computed and cached when the file
// is missing or stale (a few minutes on every core).
template <class Table, class Compute>
Table cachedTable(const fs::path& path, const char* what, int samples, const char* cell,
                  Result<Table> (*load)(const std::string&), Compute compute,
                  Status (*save)(const Table&, const std::string&)) {
  auto table = load(path.string());
  if (table) return std::move(*table);
  std::fprintf(stderr, "%s: computing it (%d samples per %s)\n", table.error().text.en.c_str(), samples, cell);
  tools::Progress progress(what);
  Table t = compute(samples, [&](long d, long n) { progress.update(d, n); });
  if (Status ok = save(t, path.string()); !ok) std::fprintf(stderr, "%s\n", ok.error().text.en.c_str());
  return t;
}

struct Job {
  std::string name;
  SolutionConfig cfg;
  int priority = 0;
  size_t nodes = 0;
};

struct Outcome {
  bool solved = false;  // written or kept this run
  bool kept = false;    // an existing file met the target
  bool met = false;
  uint32_t iterations = 0;
  std::vector<float> exploit;
  int stored = 0;
  double seconds = 0;
  size_t inflated = 0, deflated = 0;
  std::string error;
};

double maxOf(const std::vector<float>& v) { return v.empty() ? 1e9 : *std::max_element(v.begin(), v.end()); }


// Order of work: 6_20_1 (the postflop library needs its ranges), then six
// and two players at 10 to 40 BB, then the other plain and two-size trees,
// then the uneven and four-way ones.
int priorityOf(const SolutionConfig& c) {
  if (!c.multi && c.maxWay == 3 && c.stacks.empty() && c.n == 6 && c.S == 20 && c.A == 1) return 0;
  const bool core = (c.n == 6 || c.n == 2) && c.S >= 10 && c.S <= 40;
  if (c.maxWay == 4) return 6;
  if (!c.stacks.empty()) return 5;
  if (core) return c.multi ? 2 : 1;
  return c.multi ? 4 : 3;
}

bool needsTarget(const SolutionConfig& c) { return c.maxWay == 3 && c.stacks.empty(); }

// A finished file: parses against its tree and (where a target applies) meets it.
bool finished(const Job& j, const fs::path& file, double target, Outcome* out) {
  std::vector<uint8_t> bytes = readFile(file);
  if (bytes.empty()) return false;
  auto sol = parseSolution(j.cfg, bytes);
  if (!sol) return false;
  out->iterations = sol->iters;
  out->exploit = sol->exploit;
  out->stored = sol->storedCount();
  out->deflated = bytes.size();
  out->inflated = solutionImage(*sol).size();
  out->met = maxOf(sol->exploit) <= target;
  if (needsTarget(j.cfg) && !out->met) return false;
  out->kept = out->solved = true;
  return true;
}

Outcome solve(const Job& j, int threads, double target, int maxIters, int checkEvery, const fs::path& file,
              const std::function<void(int, double)>& onCheck) {
  const auto start = std::chrono::steady_clock::now();
  Outcome o;
  auto tree = solutionTree(j.cfg);
  if (!tree) {
    o.error = tree.error().text.en;
    return o;
  }
  auto solver = MultiwaySolver::create(std::move(*tree), threads);
  if (!solver) {
    o.error = solver.error().text.en;
    return o;
  }
  MultiwaySolver& s = **solver;
  const MultiwayEvaluation e = solveToTarget(s, target, maxIters, checkEvery, {}, onCheck);
  std::vector<float> mbb;
  for (double x : e.exploitability()) mbb.push_back(static_cast<float>(x * 1000));
  PreflopSolution sol = s.solution(j.cfg, e);
  std::vector<uint8_t> image = solutionImage(sol);
  std::vector<uint8_t> packed = *deflateRaw(image.data(), image.size(), 9);
  if (!writeFile(file, packed)) {
    o.error = "cannot write " + file.string();
    return o;
  }
  o.solved = true;
  o.met = maxOf(mbb) <= target;
  o.iterations = sol.iters;
  o.exploit = sol.exploit;
  o.stored = static_cast<int>(image.size() > 0 ? parseSolutionImage(j.cfg, image.data(), image.size())->storedCount() : 0);
  o.inflated = image.size();
  o.deflated = packed.size();
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return o;
}

void usage() {
  std::fprintf(stderr,
               "usage: vaskel-data-six [--jobs J] [--threads-per-job T] [--target MBB] [--only A,B] [--max-iters N] "
               "[--check-every N] [--fresh] [--list]\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  int jobs = 0, perJob = 0;
  double target = 1.0;
  int maxIters = 20000, checkEvery = 50;
  bool fresh = false, list = false;
  std::set<std::string> only;
  fs::path outDir = fs::path(dataDirectory()) / "six";
  std::error_code ec;
  const fs::path cacheDir = fs::canonical("/proc/self/exe", ec).parent_path() / "six-cache";
  for (int i = 1; i < argc; ++i) {
    auto next = [&](const char* flag) { return !std::strcmp(argv[i], flag) && i + 1 < argc; };
    if (next("--jobs")) jobs = std::max(1, std::atoi(argv[++i]));
    else if (next("--threads-per-job")) perJob = std::max(1, std::atoi(argv[++i]));
    else if (next("--target")) target = std::atof(argv[++i]);
    else if (next("--max-iters")) maxIters = std::max(1, std::atoi(argv[++i]));
    else if (next("--check-every")) checkEvery = std::max(1, std::atoi(argv[++i]));
    else if (next("--out")) outDir = argv[++i];
    else if (next("--only")) {
      std::string s = argv[++i];
      size_t start = 0;
      while (start <= s.size()) {
        size_t end = s.find(',', start);
        if (end == std::string::npos) end = s.size();
        if (end > start) only.insert(s.substr(start, end - start));
        start = end + 1;
      }
    } else if (!std::strcmp(argv[i], "--fresh")) fresh = true;
    else if (!std::strcmp(argv[i], "--list")) list = true;
    else {
      usage();
      return 2;
    }
  }
  if (!hasEquityMatrix()) {
    std::fprintf(stderr, "the core carries no equity matrix: run ./vaskel data equity first\n");
    return 1;
  }

  std::vector<Job> all;
  for (const std::string& name : shippedSixNames()) {
    Job j;
    j.name = name;
    j.cfg = *parseConfigName(name);
    j.priority = priorityOf(j.cfg);
    j.nodes = solutionTree(j.cfg)->nodes.size();
    all.push_back(std::move(j));
  }
  // Within a priority, bigger trees first keeps the parallel jobs busy to the end.
  std::stable_sort(all.begin(), all.end(), [](const Job& a, const Job& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.nodes > b.nodes;
  });
  if (list) {
    for (const Job& j : all) std::printf("%d %-30s %zu nodes\n", j.priority, j.name.c_str(), j.nodes);
    return 0;
  }

  fs::create_directories(outDir, ec);
  fs::create_directories(cacheDir, ec);
  setThreeWayTable(std::make_shared<const ThreeWayTable>(
      cachedTable(cacheDir / "equity3.bin", "three-way equities", kThreeWaySamples, "triplet", loadThreeWayTable,
                  [&](int samples, const std::function<void(long, long)>& report) {
                    return computeThreeWayTable(cores, samples, report);
                  },
                  saveThreeWayTable)));

  std::vector<Outcome> outcomes(all.size());
  std::vector<size_t> todo;
  bool fourWay = false;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!only.empty() && !only.count(all[i].name)) continue;
    if (!fresh && finished(all[i], outDir / (all[i].name + ".bin"), target, &outcomes[i])) continue;
    outcomes[i] = Outcome{};
    todo.push_back(i);
    fourWay = fourWay || all[i].cfg.maxWay == 4;
  }
  if (fourWay)
    setFourWayTable(std::make_shared<const FourWayTable>(
        cachedTable(cacheDir / "equity4.bin", "four-way equities", kFourWaySamples, "quadruplet", loadFourWayTable,
                    [&](int samples, const std::function<void(long, long)>& report) {
                      return computeFourWayTable(cores, samples, report);
                    },
                    saveFourWayTable)));
  if (jobs <= 0) jobs = todo.size() == 1 ? 1 : std::max(1, cores / 3);
  if (perJob <= 0) perJob = std::max(1, cores / jobs);
  double totalWork = 0;
  for (size_t i : todo) totalWork += static_cast<double>(all[i].nodes);
  std::fprintf(stderr, "six: %zu of %zu files to solve (target %.2f mbb/hand), %d jobs x %d threads, into %s\n",
               todo.size(), all.size(), target, jobs, perJob, outDir.c_str());

  // The index lists the files present, so the library never asks for a missing one.
  std::mutex mutex;
  auto writeIndex = [&] {
    std::vector<std::string> names;
    for (const std::string& name : shippedSixNames())
      if (fs::exists(outDir / (name + ".bin"))) names.push_back(name);
    const std::string text = sixIndexJson(names);
    writeText(outDir / "index.json", text);
  };
  writeIndex();

  double doneWork = 0;
  size_t doneCount = 0;
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  WorkPool(jobs).run(static_cast<int>(todo.size()), [&](size_t k) {
    const Job& j = all[todo[k]];
    auto onCheck = [&](int iters, double worst) {
      std::lock_guard<std::mutex> lock(mutex);
      const double t = elapsed();
      const double eta = doneWork > 0 ? t * (totalWork - doneWork) / doneWork : 0;
      std::fprintf(stderr, "six: %zu/%zu files, %s at %d iterations, worst %.3f mbb; %.0fs elapsed, ETA %.0fs\n",
                   doneCount, todo.size(), j.name.c_str(), iters, worst, t, eta);
    };
    Outcome o = solve(j, perJob, target, needsTarget(j.cfg) ? maxIters : std::min(maxIters, 4000), checkEvery,
                      outDir / (j.name + ".bin"), onCheck);
    std::lock_guard<std::mutex> lock(mutex);
    if (!o.error.empty()) std::fprintf(stderr, "six: %s failed: %s\n", j.name.c_str(), o.error.c_str());
    std::printf("%-28s %6u it %8.1fs %5d nodes %8zu B inflated, exploit", j.name.c_str(), o.iterations, o.seconds,
                o.stored, o.inflated);
    for (float x : o.exploit) std::printf(" %.3f", x);
    std::printf("%s\n", o.met || !needsTarget(j.cfg) ? "" : "  TARGET MISSED");
    std::fflush(stdout);
    outcomes[todo[k]] = std::move(o);
    doneWork += static_cast<double>(j.nodes);
    ++doneCount;
    writeIndex();
  });

  // The table of every file of the set.
  std::printf("\n%-28s %7s %9s %6s %9s %8s  %s\n", "file", "iters", "time s", "nodes", "inflated", "deflated",
              "exploitability per seat, mbb/hand");
  size_t inflated = 0, deflated = 0, present = 0;
  bool complete = true;
  for (size_t i = 0; i < all.size(); ++i) {
    const Outcome& o = outcomes[i];
    if (!o.solved) {
      complete = false;
      continue;
    }
    ++present;
    inflated += o.inflated;
    deflated += o.deflated;
    std::printf("%-28s %7u %9.1f %6d %9zu %8zu ", all[i].name.c_str(), o.iterations, o.seconds, o.stored, o.inflated,
                o.deflated);
    for (float x : o.exploit) std::printf(" %.3f", x);
    std::printf("%s%s\n", o.kept ? "  (kept)" : "", o.met || !needsTarget(all[i].cfg) ? "" : "  TARGET MISSED");
  }
  std::printf("%zu of %zu files present: %zu bytes inflated, %zu deflated; this run %.1f s wall\n", present, all.size(),
              inflated, deflated, elapsed());
  return complete ? 0 : 1;
}
