// Solves the postflop library: the 40 flops of the BTN-vs-BB spot, each to
// the target exploitability, and writes data/postflop/6_20_1_btn_bb/{flop}.bin
// (raw DEFLATE) and data/postflop/index.json. A file keeps the whole flop
// and, on its kept turns and rivers, every line the player not acting reaches
// at least 0.1% of the time (FlopSolveOptions), so that a player who strays
// from the equilibrium still finds his decisions stored. The flop ranges come from the spot's preflop
// solution; without it nothing is solved.
//
// Resumable: a flop whose file exists and whose entry is in the index is
// kept as it is; the index is rewritten after every flop. Deterministic: the
// flops, the kept cards and the solves depend on nothing but the ranges.
//
//   vaskel-data-postflop [--threads N] [--target PCT] [--max-iters N] [--compact-sums]
//
// --compact-sums keeps the solver's strategy sums as 16-bit codes (a third
// less memory); VASKEL_DATA_DIR=DIR writes the set under DIR instead, for
// comparing a run with the shipped files.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/assets.h"
#include "core/deflate.h"
#include "files.h"
#include "progress.h"
#include "strategy/postflop/postflop_build.h"
#include "strategy/postflop/postflop_file.h"
#include "strategy/postflop/postflop_json.h"
#include "strategy/postflop/postflop_preflop.h"
#include "strategy/postflop/postflop_suits.h"

using namespace vaskel;
namespace fs = std::filesystem;

namespace {

double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  FlopSolveOptions opt;
  for (int i = 1; i < argc; ++i) {
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!std::strcmp(argv[i], "--threads") && v) opt.threads = std::atoi(v), ++i;
    else if (!std::strcmp(argv[i], "--target") && v) opt.targetPct = std::atof(v), ++i;
    else if (!std::strcmp(argv[i], "--max-iters") && v) opt.maxIterations = std::atoi(v), ++i;
    else if (!std::strcmp(argv[i], "--compact-sums")) opt.compactSums = true;
    else {
      std::fprintf(stderr, "usage: vaskel-data-postflop [--threads N] [--target PCT] [--max-iters N] [--compact-sums]\n");
      return 2;
    }
  }
  const PostflopSpot& spot = *findPostflopSpot("6_20_1_btn_bb");
  auto ranges = spotRangesFromPreflop(spot);
  if (!ranges) {
    std::fprintf(stderr, "postflop: %s\n", ranges.error().text.en.c_str());
    return 1;
  }

  const fs::path root = fs::path(dataDirectory()) / "postflop";
  const fs::path indexPath = root / "index.json";
  PostflopIndex index;
  if (std::ifstream in(indexPath); in) {
    std::stringstream text;
    text << in.rdbuf();
    if (auto old = postflopIndexFromJson(text.str())) index.flops = old->flops;
  }
  PostflopSpotEntry entry;
  entry.id = spot.id;
  entry.pot = spot.pot;
  entry.stack = spot.stack;
  entry.w = ranges->w;
  entry.preflopExploit = ranges->preflopExploit;
  entry.preflopIters = ranges->preflopIters;
  index.spots = {entry};

  const std::vector<std::array<Card, 3>> flops = libraryFlops();
  std::map<std::string, PostflopFlopEntry> done;
  for (const PostflopFlopEntry& f : index.flops)
    if (f.spot == spot.id && fs::exists(root / spot.id / (f.flop + ".bin"))) done[f.flop] = f;

  struct Row {
    std::string flop, cls;
    long iters;
    double exploit, value, seconds, arraysMB;  // the flop's solver arrays
    int nodes;
    size_t bytes;
    bool fresh;
  };
  std::vector<Row> rows;
  tools::Progress progress("postflop library");
  int finished = 0;
  for (const auto& cards : flops) {
    const std::string name = flopName(cards);
    const fs::path file = root / spot.id / (name + ".bin");
    if (done.count(name)) {
      const PostflopFlopEntry& f = done[name];
      rows.push_back({name, f.cls, f.iters, f.exploit, f.valueOOP, 0, 0, f.nodes,
                      static_cast<size_t>(fs::file_size(file)), false});
      progress.update(++finished, static_cast<long>(flops.size()));
      continue;
    }
    opt.progress = [&](int iters, double pct, double s) {
      std::fprintf(stderr, "\r%s: %d iterations, %.3f%% of the pot, %.0f s   ", name.c_str(), iters, pct, s);
      std::fflush(stderr);
    };
    auto solved = solveFlop(spot, cards, ranges->w, opt);
    std::fprintf(stderr, "\n");
    if (!solved) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), solved.error().text.en.c_str());
      return 1;
    }
    auto bytes = writeFlopFile(solved->solution);
    auto packed = bytes ? deflateRaw(bytes->data(), bytes->size(), 9) : Result<std::vector<uint8_t>>(bytes.error());
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!packed || !tools::writeFile(file, *packed)) {
      std::fprintf(stderr, "%s: cannot write %s\n", name.c_str(), file.c_str());
      return 1;
    }
    const PostflopFlopEntry& meta = solved->solution.meta;
    done[name] = meta;
    index.flops.clear();
    for (const auto& f : flops)
      if (done.count(flopName(f))) index.flops.push_back(done[flopName(f)]);
    const std::string json = postflopIndexToJson(index).dump();
    if (!tools::writeText(indexPath, json)) {
      std::fprintf(stderr, "cannot write %s\n", indexPath.c_str());
      return 1;
    }
    rows.push_back({name, meta.cls, meta.iters, meta.exploit, meta.valueOOP, solved->seconds,
                    static_cast<double>(solved->solverBytes) / 1048576.0, meta.nodes, packed->size(), true});
    progress.update(++finished, static_cast<long>(flops.size()));
  }

  std::printf("%-8s %-24s %6s %8s %9s %6s %8s %8s %9s\n", "flop", "class", "iters", "exploit%", "valueOOP", "nodes",
              "seconds", "arrayMB", "KB");
  double total = 0;
  for (const Row& r : rows) {
    total += r.seconds;
    std::printf("%-8s %-24s %6ld %8.3f %9.4f %6d %8.1f %8.0f %9.1f%s\n", r.flop.c_str(), r.cls.c_str(), r.iters,
                r.exploit, r.value, r.nodes, r.seconds, r.arraysMB, r.bytes / 1024.0, r.fresh ? "" : "  (kept)");
  }
  std::printf("%zu flops, %.1f s solving in this run, peak resident memory %.0f MB\n", rows.size(), total,
              peakMegabytes());
  return 0;
}
