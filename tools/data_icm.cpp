// Solves the ICM solution library: the 160 configurations of icm/index.json,
// each on buildIcmTree with CFR+ twice, for chips ("c") and for ICM equity
// with the reference payouts ("i"), until every seat's exploitability is at
// most the target (c: mbb per hand; i: the same converted with chipValue, in
// millionths of the pool) or the iteration cap. Writes data/icm/index.json and
// data/icm/{name}_{c,i}.bin (raw DEFLATE). Files run in parallel, one per
// thread, each solve single-threaded on a fixed check schedule, so the bytes
// depend only on the code. Finished files are skipped on a rerun; a per-file
// table (iterations, exploitability, stored nodes, seconds) is kept next to
// the executable and printed at the end.
//
// Three-way showdowns need the finishing-order table, computed over random
// boards on the first run and cached next to the executable (not shipped).
//
//   vaskel-data-icm [--out DIR] [--threads N] [--target MBB] [--samples K]
//                   [--max-iters N] [--only 3_10_eq] [--list]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/assets.h"
#include "core/deflate.h"
#include "core/equity.h"
#include "icm/icm.h"
#include "files.h"
#include "progress.h"
#include "core/work_pool.h"
#include "strategy/icm/icm_solution.h"
#include "strategy/icm/icm_solver.h"
#include "strategy/icm/three_way_orders.h"

using namespace vaskel;
namespace fs = std::filesystem;

using vaskel::tools::readFile;
using vaskel::tools::writeFile;
using vaskel::tools::writeText;

namespace {

constexpr int kCheckEvery = 100;

struct Job {
  IcmConfig cfg;
  IcmMode mode;
  std::string file;  // name_mode
  double cost = 0;
};

struct Row {
  bool present = false;
  uint32_t iters = 0;
  std::vector<double> exploit;
  double target = 0;
  size_t stored = 0, nodes = 0;
  double seconds = -1;
};


double targetFor(const IcmConfig& cfg, IcmMode mode, double mbb) {
  return mode == IcmMode::Chip ? mbb : mbb * chipValue(cfg.stacks);
}

double maxOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

Row rowOf(const IcmSolution& s, double target) {
  Row r;
  r.present = true;
  r.iters = s.iters;
  r.exploit.assign(s.exploit.begin(), s.exploit.end());
  r.target = target;
  r.stored = s.strat.size();
  r.nodes = s.tree.nodes.size();
  return r;
}

// Seconds per file from earlier runs: "name seconds" lines.
std::map<std::string, double> readTimes(const fs::path& p) {
  std::map<std::string, double> out;
  std::ifstream in(p);
  std::string name;
  double secs;
  while (in >> name >> secs) out[name] = secs;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out = fs::path(dataDirectory()) / "icm";
  std::error_code ec;
  const fs::path exeDir = fs::canonical("/proc/self/exe", ec).parent_path();
  fs::path tablePath = exeDir / "icm-three-way.bin";
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  double targetMbb = 0.05;
  int samples = 4000;
  int maxIters = 30000;
  std::string only;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    auto next = [&](const char* flag) { return !std::strcmp(argv[i], flag) && i + 1 < argc; };
    if (next("--out")) out = argv[++i];
    else if (next("--threads")) threads = std::max(1, std::atoi(argv[++i]));
    else if (next("--target")) targetMbb = std::atof(argv[++i]);
    else if (next("--samples")) samples = std::max(1, std::atoi(argv[++i]));
    else if (next("--max-iters")) maxIters = std::max(kCheckEvery, std::atoi(argv[++i]));
    else if (next("--only")) only = argv[++i];
    else if (!std::strcmp(argv[i], "--list")) list = true;
    else {
      std::fprintf(stderr,
                   "usage: vaskel-data-icm [--out DIR] [--threads N] [--target MBB] [--samples K] [--max-iters N] "
                   "[--only NAME] [--list]\n");
      return 2;
    }
  }
  if (!hasEquityMatrix()) {
    std::fprintf(stderr, "the core carries no equity matrix: run ./vaskel data equity first\n");
    return 1;
  }
  fs::create_directories(out, ec);
  {
    std::string index = "[";
    const auto& names = icmIndexNames();
    for (size_t k = 0; k < names.size(); ++k) index += (k ? ",\"" : "\"") + names[k] + "\"";
    index += "]\n";
    writeText(out / "index.json", index);
  }
  const fs::path timesPath = exeDir / "icm-times.txt";
  std::map<std::string, double> times = readTimes(timesPath);

  // Every file, in index order; those already written are read back for the table.
  std::vector<Job> jobs;
  std::vector<Row> rows;
  std::vector<size_t> todo;
  for (const std::string& name : icmIndexNames()) {
    const IcmConfig cfg = *parseIcmConfigName(name);
    for (IcmMode mode : {IcmMode::Chip, IcmMode::Icm}) {
      Job j{cfg, mode, name + "_" + icmModeName(mode), 0};
      const IcmTree tree = *buildIcmTree(cfg.stacks, cfg.ante);
      size_t actions = 0;
      for (const DecisionNode& d : tree.nodes) actions += d.actions.size();
      j.cost = static_cast<double>(actions) * (1 + cfg.D / 15.0) * (mode == IcmMode::Icm ? 1.2 : 1.0);
      Row row;
      const double target = targetFor(cfg, mode, targetMbb);
      const std::vector<uint8_t> bytes = readFile(out / (j.file + ".bin"));
      if (!bytes.empty()) {
        auto sol = parseIcmSolution(cfg, mode, bytes);
        if (sol) {
          row = rowOf(*sol, target);
          if (auto t = times.find(j.file); t != times.end()) row.seconds = t->second;
        }
      }
      const bool wanted = only.empty() || only == name || only == j.file;
      if (!row.present && wanted && !list) todo.push_back(jobs.size());
      jobs.push_back(j);
      rows.push_back(row);
    }
  }

  std::shared_ptr<const ThreeWayOrderTable> table;
  if (!todo.empty()) {
    tools::Progress tp("three-way finishing orders");
    auto t = ThreeWayOrderTable::loadOrCompute(tablePath.string(), samples, threads,
                                               [&](long d, long total) { tp.update(d, total); });
    if (!t) {
      std::fprintf(stderr, "%s\n", t.error().text.en.c_str());
      return 1;
    }
    table = *t;
  }

  double totalWork = 0;
  for (size_t k : todo) totalWork += jobs[k].cost;
  std::fprintf(stderr, "icm data: %zu of %zu files to solve (target %.3f mbb/hand), %d threads, out %s\n",
               todo.size(), jobs.size(), targetMbb, threads, out.c_str());
  // Largest first, so the last files to finish are small.
  std::sort(todo.begin(), todo.end(), [&](size_t a, size_t b) { return jobs[a].cost > jobs[b].cost; });
  std::mutex mutex;
  double doneWork = 0;
  size_t doneCount = 0;
  const auto start = std::chrono::steady_clock::now();
  WorkPool(threads).run(static_cast<int>(todo.size()), [&](size_t k) {
    const Job& job = jobs[todo[k]];
    const auto t0 = std::chrono::steady_clock::now();
    const ValueMode vm = job.mode == IcmMode::Chip ? ValueMode::Chip : ValueMode::Icm;
    IcmSolver solver(*buildIcmTree(job.cfg.stacks, job.cfg.ante), vm, firstReferencePayouts(job.cfg.n), table);
    const double target = targetFor(job.cfg, job.mode, targetMbb);
    std::vector<double> ex;
    while (solver.iter() < maxIters) {
      solver.run(kCheckEvery);
      ex = solver.exploitability();
      for (double& x : ex) x *= 1000;
      if (maxOf(ex) <= target) break;
    }
    const std::vector<uint8_t> image = encodeIcmSolution(solver, ex);
    const std::vector<uint8_t> packed = *deflateRaw(image.data(), image.size(), 9);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::lock_guard<std::mutex> lock(mutex);
    if (!writeFile(out / (job.file + ".bin"), packed)) {
      std::fprintf(stderr, "\ncannot write %s\n", job.file.c_str());
    } else {
      auto sol = parseIcmSolution(job.cfg, job.mode, packed);
      if (sol) {
        rows[todo[k]] = rowOf(*sol, target);
        rows[todo[k]].seconds = secs;
      }
      std::ofstream(timesPath, std::ios::app) << job.file << " " << secs << "\n";
    }
    doneWork += job.cost;
    ++doneCount;
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double eta = doneWork > 0 ? t * (totalWork - doneWork) / doneWork : 0;
    std::fprintf(stderr, "\ricm data: %zu/%zu files (%.1f%% of the work), %.0fs elapsed, ETA %.0fs, last %s %.0fs   ",
                 doneCount, todo.size(), 100.0 * doneWork / std::max(1.0, totalWork), t, eta, job.file.c_str(),
                 secs);
    std::fflush(stderr);
  });
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!todo.empty()) std::fprintf(stderr, "\n");

  std::printf("%-12s %7s %8s %12s %7s %8s  %s\n", "file", "iters", "time s", "stored/nodes", "target", "worst",
              "exploitability per seat (c: mbb/hand, i: millionths of the pool)");
  size_t present = 0, missed = 0;
  double worstRatio = 0;
  std::string worstFile;
  double cpu = 0;
  for (size_t k = 0; k < jobs.size(); ++k) {
    const Row& r = rows[k];
    if (!r.present) {
      std::printf("%-12s %7s\n", jobs[k].file.c_str(), "-");
      continue;
    }
    ++present;
    if (r.seconds > 0) cpu += r.seconds;
    const double w = maxOf(r.exploit);
    std::printf("%-12s %7u %8.1f %5zu/%-6zu %7.4f %8.4f ", jobs[k].file.c_str(), r.iters, r.seconds, r.stored, r.nodes,
                r.target, w);
    for (double e : r.exploit) std::printf(" %.4f", e);
    if (w > r.target) {
      std::printf("  TARGET MISSED");
      ++missed;
    }
    std::printf("\n");
    if (w / r.target > worstRatio) {
      worstRatio = w / r.target;
      worstFile = jobs[k].file;
    }
  }
  std::printf("%zu of %zu files present, %zu above target; worst %s at %.2f of its target\n", present, jobs.size(),
              missed, worstFile.c_str(), worstRatio);
  std::printf("this run: %zu files in %.0f s wall on %d threads; %.0f s of solving recorded over all present files\n",
              todo.size(), wall, threads, cpu);
  return present == jobs.size() ? 0 : 1;
}
