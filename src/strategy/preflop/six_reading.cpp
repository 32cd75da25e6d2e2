/*
 * Derives the figures and lists used to read a stored solution: blockers, range statistics, entry
 * thresholds, spot comparisons and memory sheets. Strategies are read as one block of kClassCount
 * frequencies per action, in the order of the node's action list, so an action index from one node
 * has no meaning in another. Small helpers walk the tree by following folds and return null when
 * the path ends, which lets callers chain them. Range figures weight each class by its combos.
 * Node pointers point into the solution's tree, so that solution must outlive them.
 */
#include "strategy/preflop/six_reading.h"

#include <algorithm>
#include <cmath>

#include "core/equity.h"
#include "strategy/preflop/six_names.h"
#include "strategy/preflop/six_spots.h"

namespace vaskel {

namespace {

constexpr const char* kRanks = "AKQJT98765432";  // grid order
constexpr double kAllCombos = 1326.0;

// 6 for a pair, 4 for a suited class and 12 for an offsuit one; together the classes make 1326.
int combos(int cls) { return handClass(cls).comboCount(); }

int foldIndex(const DecisionNode& d) {
  for (size_t a = 0; a < d.actions.size(); ++a)
    if (d.actions[a] == Action::Fold) return static_cast<int>(a);
  return -1;
}

// Only a strictly higher frequency replaces the current best, so on a tie the action listed first
// wins.
int mostFrequent(const float* st, const DecisionNode& d, int cls) {
  int best = 0;
  for (size_t a = 1; a < d.actions.size(); ++a)
    if (st[a * kClassCount + cls] > st[best * kClassCount + cls]) best = static_cast<int>(a);
  return best;
}

const DecisionNode* decisionChild(const PreflopTree& tree, const DecisionNode& d, int action) {
  // Accepts the -1 that foldIndex gives for a node without a fold, so its result can be passed in
  // unchecked.
  if (action < 0) return nullptr;
  const NodeRef& c = d.children[action];
  return c.terminal || c.index < 0 ? nullptr : &tree.nodes[c.index];
}

// From `d`, every player folds until `seat` is to act.
const DecisionNode* foldTo(const PreflopTree& tree, const DecisionNode* d, int seat) {
  while (d && d->p != seat) d = decisionChild(tree, *d, foldIndex(*d));
  // Null when the hand ends, or a node offers no fold, before the seat gets to act.
  return d;
}

}  // namespace

double blockedShare(int h, const Range& range) {
  const float* row = pairCountRow(h);
  double compatible = 0, total = 0;
  for (int u = 0; u < kClassCount; ++u) {
    compatible += range[u] * row[u];
    total += range[u] * combos(u);
  }
  if (total <= 0) return 0;
  // The row counts compatible pairs over all the combos of h, so dividing by combos(h) gives the
  // average for one held combo. With aces held against a range of only aces: 6 / 6 / 6 = 1/6
  // remains, so 5/6 is blocked.
  return 1 - compatible / combos(h) / total;
}

double averageBlockedShare(const Range& range) {
  double sum = 0;
  for (int h = 0; h < kClassCount; ++h) sum += blockedShare(h, range) * combos(h);
  return sum / kAllCombos;
}

// Pairs sit on the diagonal at r × 14, suited classes above it and offsuit ones below. For AKs
// (class 1) the kicker cannot rise, so the result is AQs (2), then AKo (13).
std::vector<int> neighbourClasses(int h) {
  int r = h / 13, c = h % 13;
  std::vector<int> out;
  if (r == c) {
    if (r > 0) out.push_back((r - 1) * 14);
    if (r < 12) out.push_back((r + 1) * 14);
    return out;
  }
  bool suited = c > r;
  int hi = suited ? r : c, lo = suited ? c : r;  // grid indices: smaller is higher
  auto cls = [&](int high, int low, bool s) { return s ? high * 13 + low : low * 13 + high; };
  // Stops the kicker one rank below the high card; otherwise the class would turn into a pair.
  if (lo - 1 > hi) out.push_back(cls(hi, lo - 1, suited));
  if (lo < 12) out.push_back(cls(hi, lo + 1, suited));
  out.push_back(cls(hi, lo, !suited));
  return out;
}

RangeStats rangeStats(const Range& range, const Range& reference) {
  RangeStats s;
  const std::vector<double>& eq = equityVsRandom();
  double eqSum = 0;
  for (int c = 0; c < kClassCount; ++c) {
    double w = range[c] * combos(c);
    if (w <= 0) continue;
    s.combos += w;
    eqSum += w * eq[c];
    const HandClass& hc = handClass(c);
    if (hc.pair) s.pairs += w;
    else if (hc.suited) s.suited += w;
    else s.offsuit += w;
  }
  s.width = s.combos / kAllCombos;
  // An empty range keeps its zeros instead of dividing by zero. An empty reference likewise leaves
  // equityVsRef at 0.
  if (s.combos > 0) {
    s.pairs /= s.combos;
    s.suited /= s.combos;
    s.offsuit /= s.combos;
    s.equityVsRandom = eqSum / s.combos;
    if (rangeWidth(reference) > 0) s.equityVsRef = rangeVsRange(range, reference);
  }
  return s;
}

Range topEquityRange(double share) {
  const std::vector<double>& eq = equityVsRandom();
  std::vector<int> order(kClassCount);
  for (int c = 0; c < kClassCount; ++c) order[c] = c;
  // A stable sort keeps classes of equal equity in grid order, so the same share gives the same
  // range.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return eq[a] > eq[b]; });
  Range r = emptyRange();
  double taken = 0;
  for (int c : order) {
    // The tolerance keeps rounding in the product from pulling in one class too many. A share of
    // 0.01 asks for 13.26 combos: AA and KK make 12, so QQ is added whole and the range ends at
    // 18.
    if (taken >= share * kAllCombos - 1e-9) break;
    r[c] = 1;
    taken += combos(c);
  }
  return r;
}

std::vector<EntryThreshold> entryThresholds(const Range& played, const Range& reach) {
  std::vector<EntryThreshold> fams;
  EntryThreshold pairs;
  pairs.family = "Pairs";
  for (int r = 0; r < 13; ++r) pairs.members.push_back(r * 14);
  fams.push_back(pairs);
  // Stops at the three, the last rank that still has a lower kicker; with the pairs this makes 25
  // families.
  for (int hi = 0; hi < 12; ++hi)
    for (bool suited : {true, false}) {
      EntryThreshold f;
      f.family = std::string(1, kRanks[hi]) + (suited ? "xs" : "xo");
      for (int lo = hi + 1; lo < 13; ++lo) f.members.push_back(suited ? hi * 13 + lo : lo * 13 + hi);
      fams.push_back(f);
    }
  std::vector<EntryThreshold> out;
  for (EntryThreshold& f : fams) {
    std::vector<bool> on;
    // The reach floor keeps a class that hardly arrives at the node from counting as played,
    // whatever its strategy there.
    for (int c : f.members) on.push_back(reach[c] > 0.01 && played[c] >= 0.5);
    int weakest = -1;
    for (size_t k = 0; k < on.size(); ++k)
      if (on[k]) weakest = static_cast<int>(k);
    // A family with no played class is left out of the result altogether.
    if (weakest < 0) continue;
    f.weakest = f.members[weakest];
    // Members run from strongest to weakest, so unplayed ones before the weakest are holes. If
    // AKs, AQs and ATs are played, the weakest is ATs (4) and AJs (3) is the gap.
    for (int k = 0; k < weakest; ++k)
      if (!on[k]) f.gaps.push_back(f.members[k]);
    f.all = std::all_of(on.begin(), on.end(), [](bool b) { return b; });
    out.push_back(std::move(f));
  }
  return out;
}

// Going from 6 to 5 players, "0f.1f.2r." loses its UTG fold and becomes "0f.1r.". The other way,
// "0f.1r." becomes "1f.2r." and gains a leading "0f.".
std::optional<std::string> translateNodeKey(const std::string& key, int from, int to) {
  std::string out;
  size_t i = 0;
  while (i < key.size()) {
    size_t end = key.find('.', i);
    if (end == std::string::npos) end = key.size();
    std::string seg = key.substr(i, end - i);
    i = end + 1;
    if (seg.size() < 2 || seg[0] < '0' || seg[0] > '9') return std::nullopt;
    std::string name = sixPositionName(from, seg[0] - '0');
    int seat = -1;
    for (int s = 0; s < to; ++s)
      if (sixPositionName(to, s) == name) seat = s;
    if (seat < 0) {
      // Dropping the fold of a position absent from the target table leaves the spot unchanged; a
      // call or raise by it would have no equivalent.
      if (seg[1] == 'f') continue;
      return std::nullopt;
    }
    out += static_cast<char>('0' + seat);
    out += seg.substr(1);
    out += '.';
  }
  // The positions only a larger table has are its first seats: they fold first.
  std::string folds;
  for (int s = 0; s < to - from; ++s) folds += std::string(1, static_cast<char>('0' + s)) + "f.";
  return folds + out;
}

Range playedShare(const PreflopSolution& sol, const DecisionNode& node) {
  Range r = fullRange();
  const float* st = sol.strategy(node.id);
  int f = foldIndex(node);
  // A node that is not stored, or has no fold, counts every class as fully played.
  if (!st || f < 0) return r;
  for (int c = 0; c < kClassCount; ++c) r[c] = 1.0f - st[f * kClassCount + c];
  return r;
}

SpotComparison compareSpots(const PreflopSolution& a, const DecisionNode& na, const PreflopSolution& b,
                            const DecisionNode& nb) {
  SpotComparison out;
  Range pa = playedShare(a, na), pb = playedShare(b, nb);
  Range ra = reachRange(a, na, na.p), rb = reachRange(b, nb, nb.p);
  const float* sa = a.strategy(na.id);
  const float* sb = b.strategy(nb.id);
  int fa = foldIndex(na), fb = foldIndex(nb);
  for (int c = 0; c < kClassCount; ++c) {
    out.playedA[c] = pa[c];
    out.playedB[c] = pb[c];
    out.delta[c] = pb[c] - pa[c];
    out.mainA[c] = sa ? mostFrequent(sa, na, c) : 0;
    out.mainB[c] = sb ? mostFrequent(sb, nb, c) : 0;
    out.widthA += ra[c] * pa[c] * combos(c) / kAllCombos;
    out.widthB += rb[c] * pb[c] * combos(c) / kAllCombos;
    SpotComparison::Row row{c, pa[c], pb[c], out.mainA[c], out.mainB[c]};
    double d = out.delta[c];
    // Each class enters at most one list: a shift of 0.25 or more in played share takes precedence
    // over a change of action. Actions are compared by kind, not index, since the two nodes may
    // list them differently.
    if (d >= 0.25) out.comingIn.push_back(row);
    else if (d <= -0.25) out.droppingOut.push_back(row);
    else if (na.actions[row.actionA] != nb.actions[row.actionB]) {
      // Skips classes whose main action is a fold on either side. A class played 0.55 here and
      // 0.45 there may flip to a fold, yet its shift of 0.10 is too small to list.
      bool folds = row.actionA == fa || row.actionB == fb;
      if (!folds && ra[c] > 0.005 && rb[c] > 0.005) out.changing.push_back(row);
    }
  }
  // Builds a descending comparator from a key, so the largest shifts come first and ties stay in
  // grid order.
  auto by = [&](auto key) {
    return [key](const SpotComparison::Row& x, const SpotComparison::Row& y) { return key(x) > key(y); };
  };
  std::stable_sort(out.comingIn.begin(), out.comingIn.end(), by([](const auto& r) { return r.b - r.a; }));
  std::stable_sort(out.droppingOut.begin(), out.droppingOut.end(), by([](const auto& r) { return r.a - r.b; }));
  return out;
}

std::vector<int> sheetSpots(const PreflopSolution& sol) {
  const PreflopTree& tree = sol.tree;
  std::vector<int> out;
  // Lets callers pass any walk result: null, unstored and already listed nodes are ignored, and
  // the order of first insertion is kept.
  auto keep = [&](const DecisionNode* d) {
    if (d && sol.stored(d->id) && std::find(out.begin(), out.end(), d->id) == out.end()) out.push_back(d->id);
  };
  if (tree.root.terminal || tree.nodes.empty()) return out;
  const DecisionNode* root = &tree.nodes[tree.root.index];
  int n = sol.n;
  for (int p = 0; p <= n - 2; ++p) keep(foldTo(tree, root, p));
  for (int l = 0; l <= n - 2; ++l) {
    const DecisionNode* open = foldTo(tree, root, l);
    if (!open || !sol.stored(open->id)) continue;
    int raise = mainRaise(sol, *open);
    if (raise < 0) continue;
    const DecisionNode* after = decisionChild(tree, *open, raise);
    // Starts from the node after the raise, so everyone between opener and d folds. Three players
    // give the pairs 0-1, 0-2 and 1-2.
    for (int d = l + 1; d < n && after; ++d) keep(foldTo(tree, after, d));
  }
  if (const DecisionNode* sb = foldTo(tree, root, n - 2)) {
    for (size_t a = 0; a < sb->actions.size(); ++a)
      if (sb->actions[a] == Action::Limp) {
        const DecisionNode* bb = decisionChild(tree, *sb, static_cast<int>(a));
        // The limp counts only if the big blind is really next to act.
        if (bb && bb->p == n - 1) keep(bb);
      }
  }
  return out;
}

Result<SheetScore> sheetScore(const PreflopSolution& sol, const DecisionNode& node,
                              const std::array<int, kClassCount>& painted) {
  const float* st = sol.strategy(node.id);
  if (!st) return makeError("nœud non stocké : " + node.key, "node not stored: " + node.key);
  int q = static_cast<int>(node.actions.size());
  Range reach = reachRange(sol, node, node.p);
  SheetScore out;
  double num = 0, den = 0;
  for (int c = 0; c < kClassCount; ++c) {
    int a = painted[c];
    // One invalid index rejects the whole sheet; no partial score is returned.
    if (a < 0 || a >= q) return makeError("action inconnue", "unknown action");
    double best = 0;
    for (int k = 0; k < q; ++k) best = std::max(best, static_cast<double>(st[k * kClassCount + c]));
    // Dividing by the highest frequency gives full marks for the solver's main action. Painting an
    // action played 0.3 when the best is 0.6 scores 0.5.
    out.f[c] = best > 0 ? st[a * kClassCount + c] / best : 1.0;
    out.weight[c] = combos(c) * reach[c];
    num += out.weight[c] * out.f[c];
    den += out.weight[c];
  }
  // When no class reaches the node there is nothing to weigh, and the score is 1.
  out.score = den > 0 ? num / den : 1.0;
  return out;
}

}  // namespace vaskel
