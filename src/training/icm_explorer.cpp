/*
 * Converts profile names to stored configuration names and lists the spots of a solution pair
 * worth showing. Parsing knows nothing of the table size; icmProfileAt checks the seat against the
 * player count before a configuration name is built. Spots are filtered, sorted and only then
 * capped.
 */
#include "training/icm_explorer.h"

#include <algorithm>
#include <cctype>

#include "strategy/icm/icm_solution.h"

namespace vaskel {

std::optional<IcmProfile> parseIcmProfile(const std::string& text) {
  if (text == "eq") return IcmProfile{};
  if (text.size() < 2 || (text[0] != 'g' && text[0] != 'c')) return std::nullopt;
  int seat = 0;
  // At most two digits: "g12" gives seat 12, while "c123" is refused at its third digit, which
  // also bounds the number.
  for (size_t i = 1; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i])) || i > 2) return std::nullopt;
    seat = seat * 10 + (text[i] - '0');
  }
  return IcmProfile{text[0] == 'g' ? IcmProfileKind::Big : IcmProfileKind::Short, seat};
}

std::string icmProfileName(const IcmProfile& p) {
  if (p.kind == IcmProfileKind::Eq || p.seat < 0) return "eq";
  return (p.kind == IcmProfileKind::Big ? "g" : "c") + std::to_string(p.seat);
}

IcmProfile icmProfileAt(int players, const IcmProfile& wanted) {
  if (wanted.kind == IcmProfileKind::Eq || wanted.seat < 0 || wanted.seat >= players) return IcmProfile{};
  return wanted;
}

std::string icmExplorerConfigName(int players, int D, const IcmProfile& wanted) {
  return std::to_string(players) + "_" + std::to_string(D) + "_" + icmProfileName(icmProfileAt(players, wanted));
}

std::vector<IcmSpot> icmExplorerSpots(const IcmSolution& icm, const IcmSolution& chip) {
  std::vector<IcmSpot> spots;
  for (const auto& [node, reach] : icm.reach) {
    if (reach < kIcmSpotReachFloor || !icm.strategyOf(node) || !chip.strategyOf(node)) continue;
    if (node < 0 || node >= static_cast<int>(icm.tree.nodes.size())) continue;
    spots.push_back({node, reach, icm.tree.nodes[node].level});
  }
  // The cap below cuts this order, so deeper levels go first; the node id makes equal reaches come
  // out the same way each time.
  std::sort(spots.begin(), spots.end(), [](const IcmSpot& a, const IcmSpot& b) {
    if (a.level != b.level) return a.level < b.level;
    if (a.reach != b.reach) return a.reach > b.reach;
    return a.node < b.node;
  });
  if (spots.size() > kIcmSpotCap) spots.resize(kIcmSpotCap);
  return spots;
}

}  // namespace vaskel
