/*
 * Reads precomputed preflop solutions from one packed image, and writes that same format. A lookup
 * turns players, depth and ante into a block index, has the shared store parse the image header
 * once, rebuilds the spot's tree and decodes the block against it; the result is cached. The block
 * stores no tree, so the writer and the reader must build the same nodes and actions in the same
 * order. encodeCoachBlock() and coachImage() are the writing side, and any layout change there
 * must be matched in decode() and coachBlockSize(). The store's mutex guards the parsed state,
 * while asset requests go out after it is released.
 */
#include "strategy/preflop/coach_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "core/bytes.h"
#include "core/assets.h"
#include "strategy/preflop/preflop_solver.h"
#include "core/deflate.h"

namespace vaskel {

namespace {

constexpr const char* kAssetPath = "preflop.bin";
constexpr size_t kMaxImageBytes = size_t{64} << 20;  // the real image is 18 MB
constexpr size_t kNodeFixedBytes = 2 * kClassCount;  // the best-EV row

void diagnostic(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// A well-formed inflated image: its header accounts for every byte.
bool looksInflated(const std::vector<uint8_t>& b) {
  if (b.size() < 8) return false;
  const uint64_t n = readU32(b.data());
  const uint64_t header = 4 + 4 * (n + 1);
  if (header > b.size()) return false;
  // The first offset must be 0 and the last must end exactly at the file's end. With 2 blocks the
  // header takes 16 bytes and the last offset sits at byte 12; if it reads 100, the file must have
  // 116 bytes. The order of the offsets between them is checked in ensureHeader().
  return readU32(b.data() + 4) == 0 && readU32(b.data() + 4 * (n + 1)) + header == b.size();
}

// Everything but the mutex is read and written with the mutex held; ensureHeader() and forget()
// expect the caller to have locked it.
struct CoachStore {
  std::mutex mutex;
  bool installed = false;
  std::shared_ptr<const std::vector<uint8_t>> bytes;  // as installed
  bool parsed = false;
  std::shared_ptr<const std::vector<uint8_t>> image;  // inflated; null when empty
  std::vector<uint32_t> offsets;                      // N + 1
  size_t dataStart = 0;
  std::map<int, std::shared_ptr<const CoachSolution>> cache;
  std::map<int, Error> failures;
  bool listening = false;

  // Drops what was derived from the source but keeps the source itself and the listener
  // registration. The next lookup parses again.
  void forget() {
    parsed = false;
    image.reset();
    offsets.clear();
    dataStart = 0;
    cache.clear();
    failures.clear();
  }

  size_t dataSize() const { return offsets.empty() ? 0 : offsets.back(); }

  // Returns true when the page should be asked for the file.
  bool ensureHeader() {
    if (parsed) return false;
    // Set before the work, so a missing or unreadable file is also remembered: it is reported once
    // and not tried again until forget() runs.
    parsed = true;
    if (!listening) {
      listening = true;
      addAssetListener([this](const std::string& path) {
        if (path != kAssetPath) return;
        std::lock_guard<std::mutex> lock(mutex);
        // Installed bytes take precedence over the asset, so its arrival matters only when none
        // are installed.
        if (!installed) forget();
      });
    }
    std::shared_ptr<const std::vector<uint8_t>> src = installed ? bytes : findAsset(kAssetPath);
    if (!src) {
      diagnostic("preflop.bin introuvable : le coach ne jugera que le push/fold");
      // Only a missing file can lead to a request; an unreadable one returns false below, since it
      // has already been found.
      return !installed && !directFileMode();
    }
    if (looksInflated(*src)) {
      // Already inflated bytes are shared, not copied.
      image = src;
    } else {
      auto inflated = inflateRaw(src->data(), src->size(), kMaxImageBytes);
      if (!inflated) {
        diagnostic("preflop.bin illisible : " + inflated.error().text.fr);
        return false;
      }
      if (!looksInflated(*inflated)) {
        diagnostic("preflop.bin illisible : en-tête incohérent");
        return false;
      }
      image = std::make_shared<const std::vector<uint8_t>>(std::move(*inflated));
    }
    const uint32_t n = readU32(image->data());
    dataStart = 4 + 4 * (size_t{n} + 1);
    offsets.resize(size_t{n} + 1);
    for (size_t i = 0; i <= n; ++i) offsets[i] = readU32(image->data() + 4 + 4 * i);
    // Together with the end check in looksInflated(), rising offsets keep every block inside the
    // image and stop the size subtraction in coachSolutionChecked() from wrapping around. Equal
    // neighbours pass: they describe an empty block.
    for (size_t i = 0; i < n; ++i) {
      if (offsets[i] > offsets[i + 1]) {
        diagnostic("preflop.bin illisible : décalages décroissants");
        image.reset();
        offsets.clear();
        return false;
      }
    }
    return false;
  }
};

CoachStore& store() {
  static CoachStore* s = new CoachStore();  // never destroyed: asset listeners hold it
  return *s;
}

Error noData() { return makeError("données du coach absentes (preflop.bin)", "coach data missing (preflop.bin)"); }

// Walks the block with a bare pointer and no bounds checks, so the caller must have compared its
// size with coachBlockSize() first. Per node come q x 169 strategy bytes, 169 two-byte best EVs
// and q x 169 shortfall bytes; one float per seat closes the block. The strategy is left in place
// and pointed to, which is why the solution keeps the image.
std::shared_ptr<const CoachSolution> decode(const CoachStore& st, int index, SolverTree tree, const CoachConfig& cfg) {
  auto sol = std::make_shared<CoachSolution>();
  sol->cfg = cfg;
  sol->image = st.image;
  const uint8_t* p = st.image->data() + st.dataStart + st.offsets[index];
  sol->strat.resize(tree.nodes.size());
  sol->ev.resize(tree.nodes.size());
  for (const DecisionNode& d : tree.nodes) {
    const size_t q = d.actions.size();
    sol->strat[d.id] = p;
    p += q * kClassCount;
    const uint8_t* best = p;
    p += kNodeFixedBytes;
    const uint8_t* shortfall = p;
    p += q * kClassCount;
    std::vector<float>& ev = sol->ev[d.id];
    ev.resize(q * kClassCount);
    for (int c = 0; c < kClassCount; ++c) {
      // Low byte first, then read as signed: bytes 0x9C 0xFF make -100, an EV of -1.00. A best of
      // 250 with a shortfall of 3 gives 2.50 - 0.15 = 2.35.
      const int16_t b = static_cast<int16_t>(uint16_t(best[2 * c]) | uint16_t(best[2 * c + 1]) << 8);
      for (size_t a = 0; a < q; ++a)
        ev[a * kClassCount + c] = static_cast<float>(b / 100.0 - shortfall[a * kClassCount + c] * 0.05);
    }
  }
  for (int s = 0; s < cfg.players; ++s) {
    sol->exploit.push_back(readF32(p + 4 * s));
  }
  // Moved last, because the loop above still reads the tree's nodes.
  sol->tree = std::move(tree);
  return sol;
}

}  // namespace

// Matches grid values exactly; callers with other figures round first, for example with
// nearestCoachDepth(). The ante varies fastest, then the depth: with D depths, slots 1, 2 and 1
// give 2 x (D + 2) + 1. The result is also the block's position in the image, so reordering a grid
// breaks existing images.
int coachConfigIndex(int players, double depth, double ante) {
  int pi = -1, di = -1, ai = -1;
  for (size_t i = 0; i < kCoachPlayers.size(); ++i)
    if (kCoachPlayers[i] == players) pi = static_cast<int>(i);
  for (size_t i = 0; i < kCoachDepths.size(); ++i)
    if (kCoachDepths[i] == depth) di = static_cast<int>(i);
  for (size_t i = 0; i < kCoachAntes.size(); ++i)
    if (kCoachAntes[i] == ante) ai = static_cast<int>(i);
  if (pi < 0 || di < 0 || ai < 0) return -1;
  return (pi * static_cast<int>(kCoachDepths.size()) + di) * 2 + ai;
}

// Undoes coachConfigIndex() by peeling off the ante, then the depth. The index is not checked and
// must come from the grids' range.
CoachConfig coachConfigAt(int index) {
  const int ai = index % 2;
  const int di = (index / 2) % static_cast<int>(kCoachDepths.size());
  const int pi = index / 2 / static_cast<int>(kCoachDepths.size());
  return {kCoachPlayers[pi], kCoachDepths[di], kCoachAntes[ai]};
}

std::string coachConfigName(const CoachConfig& c) { return fmt::format("{}_{}_{}", c.players, c.depth, c.ante); }

size_t coachBlockSize(const SolverTree& tree) {
  size_t size = 4 * static_cast<size_t>(tree.n);
  // One strategy byte and one shortfall byte per action, plus two bytes of best EV, for every
  // class: a node with 3 actions takes 2 x 169 x 4 = 1352 bytes.
  for (const DecisionNode& d : tree.nodes) size += 2 * kClassCount * (d.actions.size() + 1);
  return size;
}

// Parsing waits for the next lookup. Solutions handed out earlier remain usable, as they hold
// their own image.
void setCoachData(std::vector<uint8_t> bytes) {
  CoachStore& st = store();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.forget();
  st.installed = true;
  st.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// Returns to the asset as the source, looked up afresh at the next call.
void resetCoachData() {
  CoachStore& st = store();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.forget();
  st.installed = false;
  st.bytes.reset();
}

// True means a readable header and a nonempty data part; a single block can still fail its size
// check later.
bool hasCoachData() {
  CoachStore& st = store();
  bool request;
  bool has;
  {
    std::lock_guard<std::mutex> lock(st.mutex);
    request = st.ensureHeader();
    has = st.image && st.dataSize() > 0;
  }
  // Sent outside the lock because the asset listener takes the same mutex, which a thread cannot
  // lock twice.
  if (request) requestAsset(kAssetPath);
  return has;
}

Result<std::shared_ptr<const CoachSolution>> coachSolutionChecked(int players, double depth, double ante) {
  const int index = coachConfigIndex(players, depth, ante);
  if (index < 0)
    return makeError(fmt::format("configuration hors des grilles du coach : {} joueurs, {} BB, ante {}", players, depth, ante),
                     fmt::format("configuration outside the coach grids: {} players, {} BB, ante {}", players, depth, ante));
  CoachStore& st = store();
  bool request;
  Result<std::shared_ptr<const CoachSolution>> out = noData();
  {
    std::lock_guard<std::mutex> lock(st.mutex);
    request = st.ensureHeader();
    if (!st.image || st.dataSize() == 0) {
      out = noData();
    } else if (index + 1 >= static_cast<int>(st.offsets.size())) {
      out = noData();
    } else if (auto hit = st.cache.find(index); hit != st.cache.end()) {
      out = hit->second;
    } else if (auto failed = st.failures.find(index); failed != st.failures.end()) {
      out = failed->second;
    } else {
      const CoachConfig cfg{players, depth, ante};
      auto tree = buildSolverTree(players, depth, ante);
      const size_t have = st.offsets[index + 1] - st.offsets[index];
      // The size is the one test that the stored block belongs to this tree, and decode() relies
      // on it to stay within the block.
      if (!tree.ok() || have != coachBlockSize(*tree)) {
        const std::string name = coachConfigName(cfg);
        Error e = makeError("preflop.bin : le bloc " + name + " ne correspond pas à l’arbre",
                            "preflop.bin: block " + name + " does not match the tree");
        diagnostic(e.text.fr);
        // Remembered so that later calls get the same error without rebuilding the tree or
        // printing the line again.
        st.failures.emplace(index, e);
        out = e;
      } else {
        auto sol = decode(st, index, std::move(*tree), cfg);
        // Decoding happens under the lock, so a second caller for the same spot waits and then
        // finds the cached solution.
        st.cache.emplace(index, sol);
        out = sol;
      }
    }
  }
  if (request) requestAsset(kAssetPath);
  return out;
}

std::shared_ptr<const CoachSolution> coachSolution(int players, double depth, double ante) {
  auto r = coachSolutionChecked(players, depth, ante);
  return r.ok() ? *r : nullptr;
}

// The strict comparison gives a depth halfway between two grid values to the one listed first.
double nearestCoachDepth(double depth) {
  double best = kCoachDepths[0];
  for (double d : kCoachDepths)
    if (std::fabs(d - depth) < std::fabs(best - depth)) best = d;
  return best;
}

// An ante of 0.6 goes to 1; exactly 0.5 is a tie and goes to 0.
double nearestCoachAnte(double ante) { return std::fabs(ante - 1) < std::fabs(ante) ? 1 : 0; }

CoachFigures coachNodeFigures(const CoachSolution& solution, const DecisionNode& node, int cls) {
  const size_t q = node.actions.size();
  const uint8_t* bytes = solution.strat[node.id];
  const std::vector<float>& ev = solution.ev[node.id];
  CoachFigures out;
  out.range.assign(q, std::vector<double>(kClassCount, 0.0));
  out.evAll.assign(q, std::vector<double>(kClassCount, 0.0));
  for (int c = 0; c < kClassCount; ++c) {
    int sum = 0;
    for (size_t a = 0; a < q; ++a) sum += bytes[a * kClassCount + c];
    for (size_t a = 0; a < q; ++a) {
      // Dividing by the class's own byte total makes the shares independent of the number of steps
      // used when encoding: bytes 15 and 5 give 0.75 and 0.25. A class with no bytes set gets
      // zeros, not a uniform mix.
      out.range[a][c] = sum > 0 ? bytes[a * kClassCount + c] / double(sum) : 0.0;
      out.evAll[a][c] = ev[a * kClassCount + c];
    }
  }
  for (size_t a = 0; a < q; ++a) {
    out.freq.push_back(out.range[a][cls]);
    out.ev.push_back(out.evAll[a][cls]);
  }
  return out;
}

// Rounds down, then hands the missing steps to the largest remainders, so that shares summing to 1
// still total `steps`. For 0.5, 0.33 and 0.17 in 20 steps, the floors 10, 6 and 3 leave one step,
// which goes to the 0.6 remainder: 10, 7, 3. `steps` must fit in a byte.
std::vector<uint8_t> quantiseLargestRemainder(const std::vector<double>& probs, int steps) {
  const size_t q = probs.size();
  std::vector<uint8_t> out(q, 0);
  std::vector<double> frac(q);
  int total = 0;
  for (size_t a = 0; a < q; ++a) {
    const double x = std::clamp(probs[a], 0.0, 1.0) * steps;
    // The small margin keeps a product just under a whole number from losing a step: 0.29 x 100
    // comes out slightly below 29 in doubles.
    const int whole = static_cast<int>(std::floor(x + 1e-9));
    out[a] = static_cast<uint8_t>(whole);
    frac[a] = x - whole;
    total += whole;
  }
  while (total < steps) {
    size_t pick = 0;
    for (size_t a = 1; a < q; ++a)
      if (frac[a] > frac[pick]) pick = a;
    ++out[pick];
    // Puts the action behind those not yet served, so no action gets a second extra step before
    // the others have had one.
    frac[pick] = -1;
    ++total;
  }
  return out;
}

std::vector<uint8_t> encodeCoachBlock(PreflopSolver& solver, const std::vector<double>& exploitMbb) {
  // Fills the action values that evs() returns below; they must belong to the same averages as the
  // strategy written.
  solver.evaluate();
  const SolverTree& tree = solver.tree();
  std::vector<uint8_t> out;
  out.reserve(coachBlockSize(tree));
  std::vector<double> sigma;
  std::vector<double> probs;
  for (const DecisionNode& d : tree.nodes) {
    const size_t q = d.actions.size();
    sigma.assign(q * kClassCount, 0.0);
    solver.avgStrategy(d.id, sigma.data());
    std::vector<uint8_t> strat(q * kClassCount), shortfall(q * kClassCount);
    std::vector<int16_t> best(kClassCount);
    const std::vector<float>& ev = solver.evs(d.id);
    for (int c = 0; c < kClassCount; ++c) {
      probs.assign(q, 0.0);
      for (size_t a = 0; a < q; ++a) probs[a] = sigma[a * kClassCount + c];
      std::vector<uint8_t> qz = quantiseTwentieths(probs);
      size_t top = 0;
      for (size_t a = 0; a < q; ++a) {
        strat[a * kClassCount + c] = qz[a];
        if (ev[a * kClassCount + c] > ev[top * kClassCount + c]) top = a;
      }
      const double hundredths = std::clamp(std::round(ev[top * kClassCount + c] * 100.0), -32768.0, 32767.0);
      best[c] = static_cast<int16_t>(hundredths);
      // Shortfalls are measured from the rounded best, the value the reader will start from, so
      // the two rounding errors do not add up.
      const double bestEv = hundredths / 100;
      for (size_t a = 0; a < q; ++a) {
        if (a == top) continue;
        const double steps = std::round((bestEv - ev[a * kClassCount + c]) / 0.05);
        // At least 1, so that a zero marks the top action alone, even when another ties with it.
        // The cap of 255 means anything more than 12.75 below the best is stored as 12.75 below.
        shortfall[a * kClassCount + c] = static_cast<uint8_t>(std::clamp(steps, 1.0, 255.0));
      }
    }
    out.insert(out.end(), strat.begin(), strat.end());
    for (int16_t b : best) {
      out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(b) & 0xFF));
      out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(b) >> 8));
    }
    out.insert(out.end(), shortfall.begin(), shortfall.end());
  }
  for (int s = 0; s < tree.n; ++s) {
    // A seat without a figure is written as 0, which keeps the block at the size coachBlockSize()
    // expects.
    putF32(out, s < static_cast<int>(exploitMbb.size()) ? static_cast<float>(exploitMbb[s]) : 0.0f);
  }
  return out;
}

// Blocks must come in coachConfigIndex() order, since the reader finds them by position. Blocks of
// 10 and 6 bytes give the header 2, 0, 10, 16, followed by the data. Offsets are 32-bit, so the
// blocks together must stay under 4 GiB.
std::vector<uint8_t> coachImage(const std::vector<std::vector<uint8_t>>& blocks) {
  std::vector<uint8_t> out;
  size_t total = 0;
  for (const auto& b : blocks) total += b.size();
  out.reserve(4 + 4 * (blocks.size() + 1) + total);
  putU32(out, static_cast<uint32_t>(blocks.size()));
  uint32_t off = 0;
  putU32(out, off);
  for (const auto& b : blocks) {
    off += static_cast<uint32_t>(b.size());
    putU32(out, off);
  }
  for (const auto& b : blocks) out.insert(out.end(), b.begin(), b.end());
  return out;
}

}  // namespace vaskel
