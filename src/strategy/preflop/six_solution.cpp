/*
 * Converts solutions between memory and their file image. Reading first decides whether the bytes
 * are already inflated, inflates them if not, then rebuilds the tree from the configuration and
 * checks the records against it as they are laid on. Two further checks compare the content with
 * the ante and depth of the configuration asked for. Writing goes the other way and rounds
 * strategies to 200ths and EVs to 0.005 BB, so a round trip is close but not exact. Failures come
 * back as a Result with French and English text.
 */
#include "strategy/preflop/six_solution.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "core/bytes.h"
#include "core/deflate.h"
#include "strategy/preflop/jam_pot.h"

namespace vaskel {

namespace {

constexpr size_t kMaxImage = size_t{64} << 20;  // the largest real image is well under 1 MB
// Node id 4, action count 1, reach 4, gap mean 4 and gap max 4 bytes.
constexpr size_t kRecordFixed = 17;

// Each action and class takes one strategy byte and two EV bytes. With four actions a record is 17
// + 3 × 169 × 4 = 2045 bytes.
size_t recordSize(size_t q) { return kRecordFixed + 3 * kClassCount * q; }

// An inflated image whose records account for every byte exactly.
bool looksInflated(const uint8_t* b, size_t size, int n) {
  const size_t header = 8 + 8 * static_cast<size_t>(n);
  if (size < header) return false;
  const uint64_t records = readU32(b);
  size_t pos = header;
  for (uint64_t r = 0; r < records; ++r) {
    // Must come before the action count at pos + 4 is read. A huge record count does no harm to
    // the loop: pos grows by at least 17 each time and soon passes the size.
    if (pos + kRecordFixed > size) return false;
    pos += recordSize(b[pos + 4]);
    if (pos > size) return false;
  }
  return pos == size;
}

Error mismatch(const std::string& id) {
  return makeError(fmt::format("solution {} : ne correspond pas à l’arbre", id),
                   fmt::format("solution {}: does not match the tree", id));
}
Error otherConfiguration(const std::string& id, const char* whatFr, const char* whatEn) {
  return makeError(fmt::format("solution {} : le fichier est celui d’une autre configuration ({})", id, whatFr),
                   fmt::format("solution {}: the file holds another configuration ({})", id, whatEn));
}
Error truncated(const std::string& id) {
  return makeError(fmt::format("solution {} : fichier tronqué", id), fmt::format("solution {}: truncated file", id));
}

}  // namespace

int PreflopSolution::storedCount() const {
  int c = 0;
  for (const auto& s : strat) c += !s.empty();
  return c;
}

Result<PreflopSolution> parseSolutionImage(const SolutionConfig& cfg, const uint8_t* b, size_t size) {
  const std::string id = configName(cfg);
  auto tree = solutionTree(cfg);
  if (!tree)
    return makeError(fmt::format("solution {} : {}", id, tree.error().text.fr),
                     fmt::format("solution {}: {}", id, tree.error().text.en));
  PreflopSolution sol;
  sol.n = cfg.n;
  sol.S = cfg.S;
  sol.A = cfg.A;
  sol.cfg = cfg;
  sol.id = id;
  sol.tree = std::move(*tree);
  const int n = cfg.n;
  const size_t nodes = sol.tree.nodes.size();
  const size_t header = 8 + 8 * static_cast<size_t>(n);
  if (size < header) return truncated(id);
  const uint32_t records = readU32(b);
  sol.iters = readU32(b + 4);
  // With two seats the exploit floats are at offsets 8 and 12 and the values at 16 and 20.
  for (int s = 0; s < n; ++s) sol.exploit.push_back(readF32(b + 8 + 4 * s));
  for (int s = 0; s < n; ++s) sol.values.push_back(readF32(b + 8 + 4 * n + 4 * s));
  if (records > nodes) return mismatch(id);
  // Chips only move between the seats, so their values (BB) add up to the
  // dead ante: about 1 with a big blind ante, 0 without. A file of the other
  // ante under this name is refused; the player count shows in the layout.
  double valueSum = 0;
  for (float v : sol.values) valueSum += v;
  // Written as a negated "less than" so that a NaN sum is refused too. With an ante of 1 a sum of
  // 0.995 passes, while a sum near 0 is a whole blind off.
  if (!(std::fabs(valueSum - cfg.A) < 0.5)) return otherConfiguration(id, "ante", "ante");
  // Sized for the whole tree; a node without a record keeps an empty vector, which is what
  // stored() tests.
  sol.strat.resize(nodes);
  sol.ev.resize(nodes);
  sol.gap.resize(nodes);
  sol.reach.assign(nodes, 0.0f);
  size_t pos = header;
  // Signed and wider than the id, so that node 0 passes the first comparison.
  int64_t previous = -1;
  for (uint32_t r = 0; r < records; ++r) {
    if (pos + kRecordFixed > size) return truncated(id);
    const uint32_t node = readU32(b + pos);
    const size_t q = b[pos + 4];
    // The range test comes first because the second half indexes the tree with the id.
    if (node >= nodes || sol.tree.nodes[node].actions.size() != q) return mismatch(id);
    // Ids must strictly increase, which also rules out two records for one node.
    if (static_cast<int64_t>(node) <= previous) return mismatch(id);
    previous = node;
    if (pos + recordSize(q) > size) return truncated(id);
    sol.reach[node] = readF32(b + pos + 5);
    sol.gap[node] = NodeGap{readF32(b + pos + 9), readF32(b + pos + 13)};
    const uint8_t* w = b + pos + kRecordFixed;
    const uint8_t* e = w + q * kClassCount;
    std::vector<float>& st = sol.strat[node];
    std::vector<float>& ev = sol.ev[node];
    st.resize(q * kClassCount);
    ev.resize(q * kClassCount);
    for (int c = 0; c < kClassCount; ++c) {
      unsigned sum = 0;
      // Dividing by the actual sum makes the class add up to 1 even if its bytes do not total 200:
      // bytes 150 and 50 give 0.75 and 0.25.
      for (size_t a = 0; a < q; ++a) sum += w[a * kClassCount + c];
      for (size_t a = 0; a < q; ++a)
        st[a * kClassCount + c] = sum ? w[a * kClassCount + c] / static_cast<float>(sum) : 1.0f / q;
    }
    for (size_t i = 0; i < q * kClassCount; ++i) {
      // Low byte first; the cast restores the sign. Bytes 0x38 0xFF make 0xFF38, which is -200, or
      // -1.0 BB.
      const int16_t v = static_cast<int16_t>(uint16_t(e[2 * i]) | uint16_t(e[2 * i + 1]) << 8);
      ev[i] = static_cast<float>(v * 0.005);
    }
    pos += recordSize(q);
  }
  if (pos != size) return mismatch(id);
  // The depth shows in the pot of a called all-in (per-seat stacks aside).
  if (auto line = blindJamLine(sol.tree.nodes, n); line && cfg.stacks.empty()) {
    // Either node may be absent from the file, in which case its vector is empty and the depth is
    // not checked.
    const std::vector<float>& jam = sol.strat[line->sbNode];
    const std::vector<float>& call = sol.ev[line->bbNode];
    if (!jam.empty() && !call.empty() &&
        !jamPotAgrees(*line, jam.data() + line->jam * kClassCount, call.data() + line->call * kClassCount, cfg.A))
      return otherConfiguration(id, "profondeur", "depth");
  }
  return sol;
}

Result<PreflopSolution> parseSolution(const SolutionConfig& cfg, const uint8_t* bytes, size_t size) {
  // Raw DEFLATE has no signature, so the test is whether the record lengths add up exactly. The
  // seat count is checked first because the header size depends on it.
  if (cfg.n >= 2 && cfg.n <= kMaxSeats && looksInflated(bytes, size, cfg.n)) return parseSolutionImage(cfg, bytes, size);
  auto image = inflateRaw(bytes, size, kMaxImage);
  if (!image) {
    const std::string id = configName(cfg);
    return makeError(fmt::format("solution {} : {}", id, image.error().text.fr),
                     fmt::format("solution {}: {}", id, image.error().text.en));
  }
  return parseSolutionImage(cfg, image->data(), image->size());
}

void quantiseStrategy(const float* probs, int q, uint8_t* out) {
  // The scratch arrays here and in solutionImage hold 16 entries, so q must not exceed 16.
  double frac[16];
  int total = 0;
  for (int a = 0; a < q; ++a) {
    const double x = std::clamp(static_cast<double>(probs[a]), 0.0, 1.0) * 200;
    // The small term keeps a product just under a whole number from losing a full unit.
    const int whole = static_cast<int>(std::floor(x + 1e-9));
    out[a] = static_cast<uint8_t>(whole);
    frac[a] = x - whole;
    total += whole;
  }
  // Hands the missing units to the largest remainders, lower action first on a tie. Three thirds
  // give 66 each with 2 left over, so the bytes become 67, 67 and 66.
  while (total < 200) {
    int pick = 0;
    for (int a = 1; a < q; ++a)
      if (frac[a] > frac[pick]) pick = a;
    // Every action has had its extra unit, so the total may stay under 200. An all-zero row ends
    // with 1 in each byte, which reads back as uniform.
    if (frac[pick] < 0) break;
    ++out[pick];
    frac[pick] = -1;
    ++total;
  }
}

int16_t quantiseEv(double bb) {
  // Clamped before the cast, which could not represent a larger value. The range is -163.84 to
  // 163.835 BB.
  return static_cast<int16_t>(std::clamp(std::round(bb / 0.005), -32768.0, 32767.0));
}

std::vector<uint8_t> solutionImage(const PreflopSolution& sol) {
  // Collected first because the record count leads the file. Ascending order is what the reader
  // demands.
  std::vector<int> keep;
  for (size_t i = 0; i < sol.tree.nodes.size(); ++i)
    if (sol.stored(static_cast<int>(i)) && sol.reach[i] >= kStoreReach) keep.push_back(static_cast<int>(i));
  std::vector<uint8_t> out;
  putU32(out, static_cast<uint32_t>(keep.size()));
  putU32(out, sol.iters);
  // A missing entry is written as 0, so the header keeps its fixed length of 8 + 8n bytes.
  for (int s = 0; s < sol.n; ++s) putF32(out, s < static_cast<int>(sol.exploit.size()) ? sol.exploit[s] : 0.0f);
  for (int s = 0; s < sol.n; ++s) putF32(out, s < static_cast<int>(sol.values.size()) ? sol.values[s] : 0.0f);
  float probs[16];
  uint8_t bytes[16];
  for (int id : keep) {
    const DecisionNode& d = sol.tree.nodes[id];
    const int q = static_cast<int>(d.actions.size());
    putU32(out, static_cast<uint32_t>(id));
    out.push_back(static_cast<uint8_t>(q));
    putF32(out, sol.reach[id]);
    putF32(out, sol.gap[id].mean);
    putF32(out, sol.gap[id].max);
    // Kept as an offset, not a pointer, because the vector may reallocate. The block is reserved
    // whole, since the loop goes class by class while the bytes are laid out action by action.
    const size_t start = out.size();
    out.resize(start + q * kClassCount);
    for (int c = 0; c < kClassCount; ++c) {
      for (int a = 0; a < q; ++a) probs[a] = sol.strat[id][a * kClassCount + c];
      quantiseStrategy(probs, q, bytes);
      for (int a = 0; a < q; ++a) out[start + a * kClassCount + c] = bytes[a];
    }
    for (int i = 0; i < q * kClassCount; ++i) {
      const uint16_t v = static_cast<uint16_t>(quantiseEv(sol.ev[id][i]));
      out.push_back(static_cast<uint8_t>(v & 0xFF));
      out.push_back(static_cast<uint8_t>(v >> 8));
    }
  }
  return out;
}

}  // namespace vaskel
