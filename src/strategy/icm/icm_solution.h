// The ICM solution library's configurations and files: final tables of 3 to 6
// players at a base depth D (BB) with every stack at D ("eq"), one seat at
// 2 x D ("g" + seat) or at D / 2 ("c" + seat), a big blind ante of 1 BB;
// each solved on buildIcmTree for chips ("c") and for ICM equity with the
// reference payouts ("i").
//
// File: raw DEFLATE; inflated, little-endian:
//   u32 R | u32 iterations | n f32 exploit | n f32 values |
//   R records { u32 node id | u8 q | f32 reach | f32 gap mean | f32 gap max |
//               q x 169 u8 strategy (action-major, /200) |
//               q x 169 i16 EV (x 0.005) }
// Units: "c" BB (exploit mbb per hand); "i" thousandths of the prize pool
// (exploit millionths of the pool per hand). Only nodes reached with
// probability at least 1e-5 are stored.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/result.h"
#include "core/text.h"
#include "strategy/icm/icm_tree.h"

namespace vaskel {

class IcmSolver;

constexpr double kIcmAnte = 1;
constexpr double kIcmStoreReach = 1e-5;

enum class IcmProfileKind : uint8_t { Eq, Big, Short };
const char* icmProfileKindName(IcmProfileKind k);  // "eq", "big", "short"

struct IcmProfile {
  IcmProfileKind kind = IcmProfileKind::Eq;
  int seat = -1;  // -1 for "eq"
};

struct IcmConfig {
  std::string id;  // "5_30_g3"
  int n = 0;
  double D = 0;
  IcmProfile profile;
  std::vector<double> stacks;  // per solver seat, BB
  double ante = kIcmAnte;
};

// "5_30_g3" -> five players, seat 3 at 60 BB, the others 30. Players 3..6,
// depth 10, 15, 20 or 30, seat below n.
Result<IcmConfig> parseIcmConfigName(const std::string& name);
// The 160 names of icm/index.json: for each n and D, "eq", g0..g(n-1), c0..c(n-1).
const std::vector<std::string>& icmIndexNames();

// Solver seat names: 6 UTG HJ CO BTN SB BB, 5 from HJ, 4 from CO, 3 from BTN;
// other sizes "J{k}" / "P{k}" (k = seat + 1).
Text icmSeatName(int n, int seat);
Text icmProfileText(const IcmConfig& cfg);
Text icmConfigText(const IcmConfig& cfg);

enum class IcmMode : uint8_t { Chip, Icm };
const char* icmModeName(IcmMode m);  // "c", "i"
Result<IcmMode> parseIcmMode(const std::string& s);

struct IcmGap {
  double mean = 0;
  double max = 0;
};

struct IcmSolution {
  IcmConfig cfg;
  IcmMode mode = IcmMode::Chip;
  IcmTree tree;
  uint32_t iters = 0;
  std::vector<float> exploit;  // per seat
  std::vector<float> values;   // per seat
  // By node id, stored nodes only; q x 169 action-major.
  std::map<int, std::vector<float>> strat;
  std::map<int, std::vector<float>> ev;
  std::map<int, IcmGap> gap;
  std::map<int, float> reach;

  const std::vector<float>* strategyOf(int node) const {
    auto it = strat.find(node);
    return it == strat.end() ? nullptr : &it->second;
  }
};

// Parses a file (raw DEFLATE, or already inflated) of `name` in `mode`.
Result<IcmSolution> parseIcmSolution(const IcmConfig& cfg, IcmMode mode, const std::vector<uint8_t>& bytes);
// Reads the inflated image; fails on anything but an exact fit.
Result<IcmSolution> readIcmImage(const IcmConfig& cfg, IcmMode mode, IcmTree tree, const uint8_t* data,
                                 size_t size);

// The inflated image of a solved configuration: average strategies, the EVs,
// reaches and gaps of a fresh evaluate(), the exploitability per seat (mbb or
// millionths of the pool); nodes below kIcmStoreReach are left out.
std::vector<uint8_t> encodeIcmSolution(IcmSolver& solver, const std::vector<double>& exploit);

}  // namespace vaskel
