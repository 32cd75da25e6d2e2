/*
 * Supplies the inputs of a postflop solve: the spot table, the tree settings made from one of its
 * rows, and weight vectors indexed by combo. comboCardsOf fixes the combo numbering and
 * comboWeightsOf fills its vector through it, so the two agree by construction. The rest names
 * flop textures: flopTextureClass makes a French text, textureClassLabel translates it, and the
 * keys of textureClassCounts have to match it byte for byte.
 */
#include "strategy/postflop/postflop_spot.h"

#include <algorithm>

#include "core/equity.h"

namespace vaskel {

const std::vector<PostflopSpot>& postflopSpots() {
  static const std::vector<PostflopSpot> spots = {
      {"6_20_1_btn_bb", 6, 20, 1, "0f.1f.2f.3r.4f.", "call",
       Text{"BTN ouvre, BB paye (6-max, 20 BB, ante BB)", "BTN opens, BB calls (6-max, 20 BB, BB ante)"}, "BB", "BTN",
       5.5, 18},
  };
  return spots;
}

const PostflopSpot* findPostflopSpot(std::string_view id) {
  // The pointer goes into the static table, so it stays valid after the call; an unknown id gives
  // null.
  for (const PostflopSpot& s : postflopSpots())
    if (s.id == id) return &s;
  return nullptr;
}

PostflopTreeConfig postflopTreeConfig(const PostflopSpot& spot) {
  PostflopTreeConfig cfg;
  cfg.pot = spot.pot;
  cfg.stack = spot.stack;
  cfg.firstStreet = 0;
  // One fraction of the pot per street, flop first: on a 5.5 BB pot the flop bet is about 1.83 BB.
  cfg.betFraction = {1.0 / 3, 2.0 / 3, 0.75};
  cfg.allinThreshold = 0.67;
  return cfg;
}

std::array<Card, 2> comboCardsOf(int combo) {
  static const std::array<std::array<Card, 2>, kComboCount> table = [] {
    std::array<std::array<Card, 2>, kComboCount> t{};
    int k = 0;
    // With a < b each pair appears once: combo 0 is cards {0, 1}, combo 50 is {0, 51} and combo 51
    // is {1, 2}. Changing this order renumbers every weight vector.
    for (int a = 0; a < kDeckSize; ++a)
      for (int b = a + 1; b < kDeckSize; ++b) t[k++] = {static_cast<Card>(a), static_cast<Card>(b)};
    return t;
  }();
  return table[combo];
}

std::vector<float> comboWeightsOf(const Range& range) {
  std::vector<float> w(kComboCount);
  for (int k = 0; k < kComboCount; ++k) {
    const auto [a, b] = comboCardsOf(k);
    w[k] = range[classOf(a, b)];
  }
  return w;
}

std::array<std::vector<float>, 2> measurementFlopRanges() {
  const Order& order = playabilityOrder();
  return {comboWeightsOf(bandOfOrder(order, 0.05, 0.85)), comboWeightsOf(topOfOrder(order, 0.45))};
}

std::string flopTextureClass(const std::array<Card, 3>& flop) {
  int r[3] = {rankOf(flop[0]), rankOf(flop[1]), rankOf(flop[2])};
  // Descending order puts equal ranks side by side, so comparing the ends is enough to detect
  // three of a kind.
  std::sort(r, r + 3, [](int a, int b) { return a > b; });
  if (r[0] == r[2]) return "brelan";
  if (r[0] == r[1] || r[1] == r[2]) {
    const int pair = r[1];  // the middle rank is always one of the pair
    if (pair >= 8) return "pairé haut";    // T and above
    if (pair >= 5) return "pairé moyen";   // 7 to 9
    return "pairé bas";
  }
  const int s0 = suitOf(flop[0]), s1 = suitOf(flop[1]), s2 = suitOf(flop[2]);
  if (s0 == s1 && s1 == s2) return "monocolore";
  const bool rainbow = s0 != s1 && s1 != s2 && s0 != s2;
  std::string high;
  if (r[0] == 12) high = "A-high";
  else if (r[0] == 11) high = "K-high";
  else if (r[0] >= 9) high = "Q/J-high";
  else if (r[0] >= 6) high = "T-8";
  else high = "bas";
  // Three suits alike have returned above, so a flop that is not rainbow has exactly two cards of
  // one suit. 9c 8d 2s has ranks 7, 6, 0 and gives "T-8 arc-en-ciel".
  return high + (rainbow ? " arc-en-ciel" : " deux couleurs");
}

std::string textureClassLabel(const std::string& cls, Lang lang) {
  if (lang == Lang::Fr) return cls;
  if (cls == "brelan") return "trips";
  std::string out = cls;
  auto replace = [&](const std::string& from, const std::string& to) {
    size_t at = out.find(from);
    if (at != std::string::npos) out.replace(at, from.size(), to);
  };
  replace("arc-en-ciel", "rainbow");
  replace("deux couleurs", "two-tone");
  replace("monocolore", "monotone");
  replace("pairé haut", "high paired");
  replace("pairé moyen", "middle paired");
  replace("pairé bas", "low paired");
  // Matched only at the start and with its space: "bas two-tone" becomes "low two-tone".
  if (out.rfind("bas ", 0) == 0) out.replace(0, 4, "low ");
  return out;
}

const std::vector<std::pair<std::string, int>>& textureClassCounts() {
  // The counts add up to 40, the size of the flop library.
  static const std::vector<std::pair<std::string, int>> counts = {
      {"A-high arc-en-ciel", 4}, {"K-high arc-en-ciel", 3},    {"Q/J-high arc-en-ciel", 4},
      {"T-8 arc-en-ciel", 4},    {"bas arc-en-ciel", 2},       {"A-high deux couleurs", 2},
      {"K-high deux couleurs", 2}, {"Q/J-high deux couleurs", 2}, {"T-8 deux couleurs", 2},
      {"bas deux couleurs", 2},  {"monocolore", 4},            {"pairé haut", 3},
      {"pairé moyen", 1},        {"pairé bas", 4},             {"brelan", 1},
  };
  return counts;
}

}  // namespace vaskel
