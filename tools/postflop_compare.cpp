// Compares two postflop libraries flop by flop: iterations and
// exploitability from each index, and per stored node the largest difference
// of a hand's strategy (over the hands both files keep there), reported as
// the largest over the flop's nodes and their median. Nodes kept by only one
// file are counted.
//
// Then how much of the tree each library stores: for every flop, the file's
// size as shipped (deflated), its nodes, the flop decisions stored out of the
// tree's, the kept turns reachable after a flop check-check, and the decision
// nodes of the tree on the kept boards that are not stored; a table of the
// same per texture group (rainbow, two-tone, monotone, paired, with trips);
// and the lines B still lacks, counted over its flops by their actions.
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
#include "strategy/postflop/postflop_tree.h"

using namespace vaskel;
namespace fs = std::filesystem;

namespace {

// Pairs the flops that both indexes list under the same spot and name, decodes the two solution
// files of each pair and measures them against each other, then measures each file against the
// decision tree of one fixed spot. Every pair leaves one row, with its exploitabilities and a
// coverage record for each side, and the later tables are computed from those rows alone. Lines
// missing from B are tallied along the way in one map shared by all flops. Results go to stdout
// and errors to stderr; an unreadable index or flop file ends the run with status 1.
Result<PostflopIndex> readIndex(const fs::path& dir) {
  const std::string text = tools::readText(dir / "postflop" / "index.json");
  // readText gives an empty string for a file it can't open, so a missing index and an empty one
  // end in the same error.
  if (text.empty()) return Error{{"index introuvable", "no index"}};
  return postflopIndexFromJson(text);
}

// A file that can't be opened reaches the decoder as zero bytes, since readFile reports no error
// of its own.
Result<FlopSolution> readFlop(const fs::path& dir, const PostflopFlopEntry& f) {
  return decodeFlopAsset(tools::readFile(dir / "postflop" / f.spot / (f.flop + ".bin")));
}

// The largest |strategy difference| at one node over the hands both keep.
double nodeDifference(const PostflopNode& a, const PostflopNode& b) {
  const int q = a.actionCount();
  // With different action counts the columns can't be matched, so the node counts as 1, a full
  // shift of a hand's strategy.
  if (b.actionCount() != q) return 1;
  // Maps a combo to its row in b, because the two files may keep different hands and the same
  // combo can sit at different rows. If no combo is shared, the result is 0.
  std::map<uint16_t, int> inB;
  for (int h = 0; h < b.handCount(); ++h) inB[b.combos[h]] = h;
  double largest = 0;
  for (int h = 0; h < a.handCount(); ++h) {
    auto it = inB.find(a.combos[h]);
    if (it == inB.end()) continue;
    // Strategies lie row by row, q values to a hand: with q = 3, action 1 of hand 4 is at 4 * 3 +
    // 1 = 13.
    for (int k = 0; k < q; ++k)
      largest = std::max(largest, static_cast<double>(std::abs(a.strat[h * q + k] - b.strat[it->second * q + k])));
  }
  return largest;
}


// The decision nodes of the spot's tree on a flop's kept boards: key, street
// and the line's actions with the cards left out ("x b c / x").
struct TreeKey {
  std::string key, line;
  int street;
};

// Walks the tree depth first, building the key and the readable line side by side. Keys must be
// spelled exactly as the stored nodes spell theirs, or the lookup in coverageOf counts the node as
// missing. An action adds its index as one digit and a card adds "/card/": two first actions, then
// card 17, give "00/17/".
std::vector<TreeKey> keptTreeKeys(const PostflopFlopEntry& f) {
  // Static, so the tree is built on the first call and reused for every later flop and for both
  // libraries.
  static const PostflopTree tree = buildPostflopTree(postflopTreeConfig(*findPostflopSpot("6_20_1_btn_bb")));
  std::vector<TreeKey> out;
  auto walk = [&](auto&& self, int n, const std::string& key, const std::string& line, int turn) -> void {
    const PostflopTreeNode& node = tree.nodes[n];
    if (node.kind == PostflopNodeKind::Chance) {
      std::vector<int> cards;
      // Leaving the flop, the cards are the kept turns; later, only the rivers paired with the
      // turn already dealt on this path.
      if (node.street == 0) cards = f.turns;
      else
        for (const auto& [t, r] : f.rivers)
          if (t == turn) cards.push_back(r);
      // One child stands for all cards, so the same subtree is walked once per kept card and only
      // the key tells the boards apart. The turn card is remembered here for the river step; it is
      // -1 until then.
      for (int c : cards)
        self(self, node.children[0], key + "/" + std::to_string(c) + "/", line + " /", node.street == 0 ? c : turn);
      return;
    }
    // Nodes that are neither chance nor decision end the path, as no strategy is looked up for
    // them.
    if (node.kind != PostflopNodeKind::Decision) return;
    out.push_back({key, line.empty() ? "(root)" : line.substr(1), node.street});
    // Indexed by the action's enum value, so the order must follow that enum.
    static const char* letters[] = {"x", "c", "f", "b", "a"};
    for (int a = 0; a < node.actionCount; ++a)
      self(self, node.children[a], key + static_cast<char>('0' + a),
           line + " " + letters[static_cast<int>(node.actions[a])], turn);
  };
  walk(walk, 0, "", "", -1);
  return out;
}

struct Coverage {
  double kb = 0;
  int nodes = 0, flopStored = 0, flopTree = 0, checkedTurns = 0;
  // Decisions not stored, indexed by street: flop, turn, river.
  std::array<int, 3> missing{};
};

Coverage coverageOf(const fs::path& dir, const PostflopFlopEntry& f, const FlopSolution& s,
                    std::map<std::string, int>* missingLines) {
  Coverage c;
  c.kb = static_cast<double>(fs::file_size(dir / "postflop" / f.spot / (f.flop + ".bin"))) / 1024.0;
  c.nodes = static_cast<int>(s.nodes.size());
  for (const TreeKey& k : keptTreeKeys(f)) {
    const bool stored = s.node(k.key) != nullptr;
    if (k.street == 0) ++c.flopTree, c.flopStored += stored;
    if (!stored) {
      ++c.missing[k.street];
      // The line has no cards in it, so one line missing on three kept turns of a flop adds 3.
      if (missingLines) ++(*missingLines)[k.line];
    }
  }
  // "00" is the first action taken twice, which is check-check only while check comes first in
  // both nodes' action lists.
  for (int t : f.turns) c.checkedTurns += s.node("00/" + std::to_string(t) + "/") != nullptr;
  return c;
}

// Looks for the French class names of the index. The first match wins, and any class naming none
// of the three suit patterns falls to "paired".
std::string textureGroup(const std::string& cls) {
  if (cls.find("arc-en-ciel") != std::string::npos) return "rainbow";
  if (cls.find("deux couleurs") != std::string::npos) return "two-tone";
  if (cls.find("monocolore") != std::string::npos) return "monotone";
  return "paired";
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
  // Keyed by spot and flop together; flops found in only one index are left out of the comparison.
  for (const PostflopFlopEntry& f : ib->flops) inB[f.spot + "/" + f.flop] = f;
  std::printf("%-8s %7s %7s %9s %9s %6s %6s %9s %9s\n", "flop", "itersA", "itersB", "exploitA%", "exploitB%", "nodes",
              "unique", "maxDiff", "medianDiff");
  int worse = 0, flops = 0;
  double largestAll = 0;
  struct Row {
    std::string flop, group;
    double exploitA, exploitB;
    Coverage a, b;
  };
  std::vector<Row> rows;
  std::map<std::string, int> missingLines;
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
    // The loop above counted A's unmatched nodes; this adds B's, so the column covers both sides.
    for (const PostflopNode& n : sb->nodes) unique += sa->node(n.key) ? 0 : 1;
    std::sort(diffs.begin(), diffs.end());
    const double largest = diffs.empty() ? 0 : diffs.back();
    // For an even count this is the upper of the two middle values: of 4 differences, the third
    // smallest.
    const double median = diffs.empty() ? 0 : diffs[diffs.size() / 2];
    largestAll = std::max(largestAll, largest);
    worse += fb.exploit > fa.exploit ? 1 : 0;
    ++flops;
    std::printf("%-8s %7ld %7ld %9.3f %9.3f %6zu %6d %9.4f %9.4f\n", fa.flop.c_str(), fa.iters, fb.iters, fa.exploit,
                fb.exploit, diffs.size(), unique, largest, median);
    // Only B's call gets the map, so A's gaps show in its own counts but not in the list of lines.
    rows.push_back({fa.flop, textureGroup(fa.cls), fa.exploit, fb.exploit, coverageOf(argv[1], fa, *sa, nullptr),
                    coverageOf(argv[2], fb, *sb, &missingLines)});
  }
  std::printf("%d flops compared; B's exploitability above A's on %d; largest strategy difference %.4f\n\n", flops,
              worse, largestAll);

  std::printf("%-8s %-9s %8s %8s %6s %6s %7s %7s %6s %6s %16s\n", "flop", "group", "KB A", "KB B", "nodesA", "nodesB",
              "flopA", "flopB", "xxA", "xxB", "missing B f/t/r");
  for (const Row& r : rows)
    std::printf("%-8s %-9s %8.1f %8.1f %6d %6d %3d/%-3d %3d/%-3d %4d/%zu %4d/%zu %6d/%d/%d\n", r.flop.c_str(),
                r.group.c_str(), r.a.kb, r.b.kb, r.a.nodes, r.b.nodes, r.a.flopStored, r.a.flopTree, r.b.flopStored,
                r.b.flopTree, r.a.checkedTurns, static_cast<size_t>(kTurnsKept), r.b.checkedTurns,
                static_cast<size_t>(kTurnsKept), r.b.missing[0], r.b.missing[1], r.b.missing[2]);

  std::printf("\n%-9s %5s %9s %9s %9s %9s %8s %8s %10s %10s %10s %10s %13s\n", "group", "flops", "meanKB A",
              "meanKB B", "maxKB A", "maxKB B", "nodes A", "nodes B", "expl A", "expl B", "maxExpl A", "maxExpl B",
              "flop incompl.");
  const char* groups[] = {"rainbow", "two-tone", "monotone", "paired", "all"};
  for (const char* g : groups) {
    int n = 0, nodesA = 0, nodesB = 0, incompleteA = 0, incompleteB = 0;
    double kbA = 0, kbB = 0, maxA = 0, maxB = 0, exA = 0, exB = 0, maxExA = 0, maxExB = 0;
    for (const Row& r : rows) {
      // "all" takes every row, so each flop counts once in its group and once more in the last
      // line.
      if (std::string(g) != "all" && r.group != g) continue;
      ++n;
      kbA += r.a.kb, kbB += r.b.kb;
      maxA = std::max(maxA, r.a.kb), maxB = std::max(maxB, r.b.kb);
      nodesA += r.a.nodes, nodesB += r.b.nodes;
      exA += r.exploitA, exB += r.exploitB;
      maxExA = std::max(maxExA, r.exploitA), maxExB = std::max(maxExB, r.exploitB);
      // A flop adds at most 1, whether it lacks a flop decision, a checked turn or both.
      incompleteA += r.a.flopStored < r.a.flopTree || r.a.checkedTurns < kTurnsKept;
      incompleteB += r.b.flopStored < r.b.flopTree || r.b.checkedTurns < kTurnsKept;
    }
    // An empty group prints no line, which also keeps the means below from dividing by zero.
    if (!n) continue;
    std::printf("%-9s %5d %9.1f %9.1f %9.1f %9.1f %8d %8d %9.3f%% %9.3f%% %9.3f%% %9.3f%% %6d -> %-4d\n", g, n, kbA / n,
                kbB / n, maxA, maxB, nodesA, nodesB, exA / n, exB / n, maxExA, maxExB, incompleteA, incompleteB);
  }
  // Sums over the compared flops, in KB until the division by 1024 at printing.
  double totalA = 0, totalB = 0;
  for (const Row& r : rows) totalA += r.a.kb, totalB += r.b.kb;
  std::printf("whole library as shipped (deflated): A %.2f MB, B %.2f MB\n", totalA / 1024, totalB / 1024);
  std::printf("(flop incompl.: flops lacking a flop decision or a turn after a flop check-check)\n");

  std::vector<std::pair<int, std::string>> lacking;
  for (const auto& [line, count] : missingLines) lacking.emplace_back(count, line);
  // Sorting through reverse iterators puts the highest counts first.
  std::sort(lacking.rbegin(), lacking.rend());
  std::printf("\nlines B does not store, by actions (x check, b bet, c call, f fold, a all-in; / a card), over its flops:\n");
  for (size_t i = 0; i < lacking.size() && i < 40; ++i)
    std::printf("%6d  %s\n", lacking[i].first, lacking[i].second.c_str());
  if (lacking.size() > 40) std::printf("  ... and %zu more lines\n", lacking.size() - 40);
  return 0;
}
