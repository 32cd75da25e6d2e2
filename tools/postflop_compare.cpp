// Compares two postflop libraries flop by flop: iterations and
// exploitability from each index, and per stored node the largest difference
// of a hand's strategy (over the hands both files keep there), reported as
// the largest over the flop's nodes and their median. Nodes kept by only one
// file are counted.
//
//   vaskel-postflop-compare DIR_A DIR_B      (each holding postflop/index.json)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "files.h"
#include "strategy/postflop/postflop_file.h"
#include "strategy/postflop/postflop_json.h"

using namespace vaskel;
namespace fs = std::filesystem;

namespace {

Result<PostflopIndex> readIndex(const fs::path& dir) {
  const std::string text = tools::readText(dir / "postflop" / "index.json");
  if (text.empty()) return Error{{"index introuvable", "no index"}};
  return postflopIndexFromJson(text);
}

Result<FlopSolution> readFlop(const fs::path& dir, const PostflopFlopEntry& f) {
  return decodeFlopAsset(tools::readFile(dir / "postflop" / f.spot / (f.flop + ".bin")));
}

// The largest |strategy difference| at one node over the hands both keep.
double nodeDifference(const PostflopNode& a, const PostflopNode& b) {
  const int q = a.actionCount();
  if (b.actionCount() != q) return 1;
  std::map<uint16_t, int> inB;
  for (int h = 0; h < b.handCount(); ++h) inB[b.combos[h]] = h;
  double largest = 0;
  for (int h = 0; h < a.handCount(); ++h) {
    auto it = inB.find(a.combos[h]);
    if (it == inB.end()) continue;
    for (int k = 0; k < q; ++k)
      largest = std::max(largest, static_cast<double>(std::abs(a.strat[h * q + k] - b.strat[it->second * q + k])));
  }
  return largest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vaskel-postflop-compare DIR_A DIR_B\n");
    return 2;
  }
  auto ia = readIndex(argv[1]), ib = readIndex(argv[2]);
  if (!ia || !ib) {
    std::fprintf(stderr, "cannot read %s\n", !ia ? argv[1] : argv[2]);
    return 1;
  }
  std::map<std::string, PostflopFlopEntry> inB;
  for (const PostflopFlopEntry& f : ib->flops) inB[f.spot + "/" + f.flop] = f;
  std::printf("%-8s %7s %7s %9s %9s %6s %6s %9s %9s\n", "flop", "itersA", "itersB", "exploitA%", "exploitB%", "nodes",
              "unique", "maxDiff", "medianDiff");
  int worse = 0, flops = 0;
  double largestAll = 0;
  for (const PostflopFlopEntry& fa : ia->flops) {
    auto it = inB.find(fa.spot + "/" + fa.flop);
    if (it == inB.end()) continue;
    const PostflopFlopEntry& fb = it->second;
    auto sa = readFlop(argv[1], fa), sb = readFlop(argv[2], fb);
    if (!sa || !sb) {
      std::fprintf(stderr, "%s: cannot read a file\n", fa.flop.c_str());
      return 1;
    }
    std::vector<double> diffs;
    int unique = 0;
    for (const PostflopNode& n : sa->nodes) {
      const PostflopNode* m = sb->node(n.key);
      if (!m) {
        ++unique;
        continue;
      }
      diffs.push_back(nodeDifference(n, *m));
    }
    for (const PostflopNode& n : sb->nodes) unique += sa->node(n.key) ? 0 : 1;
    std::sort(diffs.begin(), diffs.end());
    const double largest = diffs.empty() ? 0 : diffs.back();
    const double median = diffs.empty() ? 0 : diffs[diffs.size() / 2];
    largestAll = std::max(largestAll, largest);
    worse += fb.exploit > fa.exploit ? 1 : 0;
    ++flops;
    std::printf("%-8s %7ld %7ld %9.3f %9.3f %6zu %6d %9.4f %9.4f\n", fa.flop.c_str(), fa.iters, fb.iters, fa.exploit,
                fb.exploit, diffs.size(), unique, largest, median);
  }
  std::printf("%d flops compared; B's exploitability above A's on %d; largest strategy difference %.4f\n", flops,
              worse, largestAll);
  return 0;
}
