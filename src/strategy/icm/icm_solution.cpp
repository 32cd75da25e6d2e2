/*
 * Turns configuration names such as "3_10_eq" into stacks and display text, and converts solved
 * trees to and from a binary image. parseIcmSolution rebuilds the game tree from the
 * configuration, inflates the bytes and hands both to readIcmImage, which matches the records
 * against that tree and then cross-checks the mode, and in chip mode the stacks, from the numbers
 * themselves. encodeIcmSolution writes the layout that readIcmImage reads, so field order, scales
 * and the 17-byte record head must change in both together.
 */
#include "strategy/icm/icm_solution.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>

#include <fmt/format.h>

#include "core/bytes.h"
#include "core/deflate.h"
#include "core/format.h"
#include "strategy/preflop/coach_data.h"
#include "strategy/preflop/jam_pot.h"
#include "strategy/icm/icm_solver.h"

namespace vaskel {

namespace {

// These two lists fix the order of icmIndexNames. A table of n has 1 + 2n profiles, so one depth
// gives 7 + 9 + 11 + 13 = 40 names and four depths give 160. A value added here must also be
// accepted by the pattern in parseIcmConfigName.
constexpr int kPlayers[] = {3, 4, 5, 6};
constexpr double kDepths[] = {10, 15, 20, 30};
constexpr size_t kMaxImageBytes = size_t{16} << 20;

Error incompatible(const std::string& id) {
  return makeError("solution ICM " + id + " : arbre incompatible", "ICM solution " + id + ": incompatible tree");
}

std::string stackText(double bb, Lang lang) { return formatNumber(bb, 1, 0, lang); }

}  // namespace

const char* icmProfileKindName(IcmProfileKind k) {
  switch (k) {
    case IcmProfileKind::Eq: return "eq";
    case IcmProfileKind::Big: return "big";
    case IcmProfileKind::Short: return "short";
  }
  return "eq";
}

const char* icmModeName(IcmMode m) { return m == IcmMode::Chip ? "c" : "i"; }

Result<IcmMode> parseIcmMode(const std::string& s) {
  if (s == "c") return IcmMode::Chip;
  if (s == "i") return IcmMode::Icm;
  return makeError("mode ICM inconnu : " + s + " (c ou i)", "unknown ICM mode: " + s + " (c or i)");
}

// The pattern settles players, depth and profile letter, and the stacks follow from them:
// "5_30_g3" gives 30, 30, 30, 60, 30 and "3_15_c0" gives 7.5, 15, 15.
Result<IcmConfig> parseIcmConfigName(const std::string& name) {
  static const std::regex pattern("^([3-6])_(10|15|20|30)_(eq|g[0-9]|c[0-9])$");
  std::smatch m;
  Error bad = makeError("configuration ICM inconnue : " + name, "unknown ICM configuration: " + name);
  // The length test comes first so that the regex is not run on long input; the longest valid
  // names have seven characters.
  if (name.size() > 16 || !std::regex_match(name, m, pattern)) return bad;
  IcmConfig cfg;
  cfg.id = name;
  cfg.n = std::stoi(m[1].str());
  cfg.D = std::stod(m[2].str());
  const std::string prof = m[3].str();
  cfg.stacks.assign(cfg.n, cfg.D);
  if (prof != "eq") {
    cfg.profile.seat = prof[1] - '0';
    // The pattern takes a seat digit without regard to n, so "3_10_g5" gets this far; it must be
    // refused before the seat indexes stacks.
    if (cfg.profile.seat >= cfg.n) return bad;
    cfg.profile.kind = prof[0] == 'g' ? IcmProfileKind::Big : IcmProfileKind::Short;
    cfg.stacks[cfg.profile.seat] = prof[0] == 'g' ? 2 * cfg.D : cfg.D / 2;
  }
  return cfg;
}

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid.
const std::vector<std::string>& icmIndexNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int n : kPlayers)
      for (double d : kDepths) {
        const int di = static_cast<int>(d);
        out.push_back(fmt::format("{}_{}_eq", n, di));
        for (int s = 0; s < n; ++s) out.push_back(fmt::format("{}_{}_g{}", n, di, s));
        for (int s = 0; s < n; ++s) out.push_back(fmt::format("{}_{}_c{}", n, di, s));
      }
    return out;
  }();
  return names;
}

Text icmSeatName(int n, int seat) {
  static const char* const k6[] = {"UTG", "HJ", "CO", "BTN", "SB", "BB"};
  if (n >= 3 && n <= 6 && seat >= 0 && seat < n) {
    // Smaller tables drop names from the front: with n = 4, seat 0 reads k6[2], CO, and seat 3
    // reads k6[5], BB.
    const std::string s = k6[seat + 6 - n];
    return {s, s};
  }
  return {fmt::format("J{}", seat + 1), fmt::format("P{}", seat + 1)};
}

Text icmProfileText(const IcmConfig& cfg) {
  if (cfg.profile.kind == IcmProfileKind::Eq) return {"tapis égaux", "equal stacks"};
  const Text seat = icmSeatName(cfg.n, cfg.profile.seat);
  if (cfg.profile.kind == IcmProfileKind::Big) return {"gros tapis au " + seat.fr, "big stack in the " + seat.en};
  return {"petit tapis au " + seat.fr, "short stack in the " + seat.en};
}

Text icmConfigText(const IcmConfig& cfg) {
  const Text prof = icmProfileText(cfg);
  std::string fr, en;
  for (int s = 0; s < cfg.n; ++s) {
    const Text seat = icmSeatName(cfg.n, s);
    // A stack list shorter than n prints 0 for the absent seats instead of reading past its end.
    const double st = s < static_cast<int>(cfg.stacks.size()) ? cfg.stacks[s] : 0;
    if (s) {
      fr += " · ";
      en += " · ";
    }
    fr += seat.fr + " " + stackText(st, Lang::Fr);
    en += seat.en + " " + stackText(st, Lang::En);
  }
  return {fmt::format("{} joueurs, {} : {} BB", cfg.n, prof.fr, fr),
          fmt::format("{} players, {}: {} BB", cfg.n, prof.en, en)};
}

Result<IcmSolution> readIcmImage(const IcmConfig& cfg, IcmMode mode, IcmTree tree, const uint8_t* data,
                                 size_t size) {
  Error broken = makeError("solution ICM " + cfg.id + "_" + icmModeName(mode) + " : fichier tronqué",
                           "ICM solution " + cfg.id + "_" + icmModeName(mode) + ": truncated file");
  const int n = tree.n;
  // Two u32 and two arrays of n f32, so 32 bytes for three players. Once this size is met, the
  // header reads below stay inside the buffer.
  const size_t header = 8 + 8 * static_cast<size_t>(n);
  if (size < header) return broken;
  IcmSolution sol;
  sol.cfg = cfg;
  sol.mode = mode;
  const uint32_t records = readU32(data);
  sol.iters = readU32(data + 4);
  // A node may have one record at most, so a count above the number of nodes cannot belong to this
  // tree.
  if (records > tree.nodes.size()) return incompatible(cfg.id);
  for (int s = 0; s < n; ++s) sol.exploit.push_back(readF32(data + 8 + 4 * s));
  for (int s = 0; s < n; ++s) sol.values.push_back(readF32(data + 8 + 4 * n + 4 * s));
  size_t pos = header;
  for (uint32_t r = 0; r < records; ++r) {
    // pos stays at or below size throughout, so the unsigned subtraction cannot wrap. The 17 bytes
    // are the id (4), q (1) and three floats (12).
    if (size - pos < 17) return broken;
    const uint32_t id = readU32(data + pos);
    const size_t q = data[pos + 4];
    // The range test must stand before the lookup by id. The action count ties the record to this
    // tree, and a repeated id is refused because emplace would silently keep the first record.
    if (id >= tree.nodes.size() || tree.nodes[id].actions.size() != q || sol.strat.count(static_cast<int>(id)))
      return incompatible(cfg.id);
    const float reach = readF32(data + pos + 5);
    const IcmGap gap{readF32(data + pos + 9), readF32(data + pos + 13)};
    pos += 17;
    // A cell takes one strategy byte and two EV bytes: with q = 3 there are 507 cells and 1521
    // bytes, all checked before the vectors are filled.
    const size_t cells = q * kClassCount;
    if (size - pos < 3 * cells) return broken;
    std::vector<float> strat(cells), ev(cells);
    // Bytes of a class add up to 199..201; read as they stand.
    for (size_t i = 0; i < cells; ++i) strat[i] = static_cast<float>(data[pos + i] / 200.0);
    pos += cells;
    for (size_t i = 0; i < cells; ++i) {
      // The low byte comes first, and the cast to int16_t restores the sign: bytes 38 FF (hex)
      // make FF38, which is -200 and so an EV of -1.
      const int16_t v = static_cast<int16_t>(uint16_t(data[pos + 2 * i]) | uint16_t(data[pos + 2 * i + 1]) << 8);
      ev[i] = static_cast<float>(v * 0.005);
    }
    pos += 2 * cells;
    const int key = static_cast<int>(id);
    sol.strat.emplace(key, std::move(strat));
    sol.ev.emplace(key, std::move(ev));
    sol.gap.emplace(key, gap);
    sol.reach.emplace(key, reach);
  }
  // Bytes left after the last record also fail, so the image must end exactly where its record
  // count says.
  if (pos != size) return broken;
  // The mode shows in the first decision: folding it costs no chip (the big
  // blind posts the ante), so every class's chip EV of that fold is exactly 0,
  // while under ICM the folder's equity still moves with the others' hand.
  const auto root = sol.ev.find(0);
  // The mode test needs the EVs of node 0, so an image without that record is refused even if its
  // other records fit.
  if (root == sol.ev.end() || tree.nodes.empty()) return incompatible(cfg.id);
  const std::vector<Action>& first = tree.nodes[0].actions;
  const auto fold = std::find(first.begin(), first.end(), Action::Fold);
  if (fold != first.end()) {
    // EVs are stored action by action, so the fold's 169 values start at its index among the
    // actions times 169.
    const float* ev = root->second.data() + (fold - first.begin()) * kClassCount;
    const bool costless = std::all_of(ev, ev + kClassCount, [](float x) { return x == 0; });
    // The comparison works both ways: a chip file needs an all-zero fold row, and an ICM file
    // needs at least one value that is not zero.
    if (costless != (mode == IcmMode::Chip))
      return makeError("solution ICM " + cfg.id + "_" + icmModeName(mode) + " : le fichier est celui de l’autre mode",
                       "ICM solution " + cfg.id + "_" + icmModeName(mode) + ": the file holds the other mode");
  }
  // In chips the depth shows in the pot of a called all-in, as in the six-max files.
  if (mode == IcmMode::Chip)
    if (auto line = blindJamLine(tree.nodes, n)) {
      // The pot test needs both the jam's strategy and the call's EVs; when either node was left
      // out of the file, it is skipped.
      auto jam = sol.strat.find(line->sbNode);
      auto call = sol.ev.find(line->bbNode);
      if (jam != sol.strat.end() && call != sol.ev.end() &&
          !jamPotAgrees(*line, jam->second.data() + line->jam * kClassCount,
                        call->second.data() + line->call * kClassCount, tree.antePosted))
        return makeError("solution ICM " + cfg.id + "_c : le fichier est celui d’une autre configuration (tapis)",
                         "ICM solution " + cfg.id + "_c: the file holds another configuration (stacks)");
    }
  // The tree is moved last because the checks above still read its nodes.
  sol.tree = std::move(tree);
  return sol;
}

Result<IcmSolution> parseIcmSolution(const IcmConfig& cfg, IcmMode mode, const std::vector<uint8_t>& bytes) {
  auto tree = buildIcmTree(cfg.stacks, cfg.ante);
  if (!tree) return tree.error();
  auto inflated = inflateRaw(bytes.data(), bytes.size(), kMaxImageBytes);
  if (!inflated) {
    // The page installs files already inflated.
    auto direct = readIcmImage(cfg, mode, *tree, bytes.data(), bytes.size());
    // If the bytes fit neither form, the inflate error is the one reported, not that of the direct
    // read. Bytes that do inflate are not tried again as a plain image.
    if (direct) return direct;
    return makeError("solution ICM " + cfg.id + " : " + inflated.error().text.fr,
                     "ICM solution " + cfg.id + ": " + inflated.error().text.en);
  }
  return readIcmImage(cfg, mode, std::move(*tree), inflated->data(), inflated->size());
}

std::vector<uint8_t> encodeIcmSolution(IcmSolver& solver, const std::vector<double>& exploit) {
  // The evaluation must run before the reaches, gaps and EVs below are read, since it refreshes
  // them.
  const std::vector<double> values = solver.evaluate();
  const IcmTree& tree = solver.tree();
  std::vector<uint8_t> out;
  // The ids are gathered first because the record count precedes the records.
  std::vector<int> stored;
  for (const DecisionNode& d : tree.nodes)
    if (solver.reach(d.id) >= kIcmStoreReach) stored.push_back(d.id);
  putU32(out, static_cast<uint32_t>(stored.size()));
  putU32(out, static_cast<uint32_t>(solver.iter()));
  for (int s = 0; s < tree.n; ++s) putF32(out, s < static_cast<int>(exploit.size()) ? exploit[s] : 0.0);
  for (int s = 0; s < tree.n; ++s) putF32(out, values[s]);
  std::vector<double> sigma, probs;
  for (int id : stored) {
    const DecisionNode& d = tree.nodes[id];
    const size_t q = d.actions.size();
    putU32(out, static_cast<uint32_t>(id));
    out.push_back(static_cast<uint8_t>(q));
    putF32(out, solver.reach(id));
    putF32(out, solver.gapMean(id));
    putF32(out, solver.gapMax(id));
    sigma.assign(q * kClassCount, 0.0);
    solver.avgStrategy(id, sigma.data());
    std::vector<uint8_t> strat(q * kClassCount);
    for (int c = 0; c < kClassCount; ++c) {
      probs.assign(q, 0.0);
      for (size_t a = 0; a < q; ++a) probs[a] = sigma[a * kClassCount + c];
      // Rounding is done over the actions of one class together, so that its bytes keep a total of
      // 200: three equal actions become 67, 67 and 66 in some order. Rounding each alone would
      // give 201.
      const std::vector<uint8_t> qz = quantiseLargestRemainder(probs, 200);
      for (size_t a = 0; a < q; ++a) strat[a * kClassCount + c] = qz[a];
    }
    out.insert(out.end(), strat.begin(), strat.end());
    const std::vector<float>& ev = solver.evs(id);
    for (size_t i = 0; i < q * kClassCount; ++i) {
      // Steps of 0.005 in 16 bits span -163.84 to 163.835, and larger EVs are held at those ends.
      // An EV of 1.2345 becomes 247 and reads back as 1.235.
      const double units = std::clamp(std::round(ev[i] / 0.005), -32768.0, 32767.0);
      // Going through int16_t keeps the sign in two's complement; the unsigned copy then splits
      // into bytes by plain shifts.
      const uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(units));
      out.push_back(static_cast<uint8_t>(v & 0xFF));
      out.push_back(static_cast<uint8_t>(v >> 8));
    }
  }
  return out;
}

}  // namespace vaskel
