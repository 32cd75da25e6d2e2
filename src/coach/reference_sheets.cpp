/*
 * Reads stored solutions and push/fold charts into plain tables. A big blind defence is found by
 * building a node key and handing it to rangeSheet, which copies the node's actions and takes
 * their frequencies from coachNodeFigures. The width table comes from the charts alone and needs
 * no solution.
 */
#include "coach/reference_sheets.h"

#include "strategy/pushfold/pushfold_chart.h"

namespace vaskel {

std::optional<RangeSheet> rangeSheet(const CoachSolution& solution, const std::string& key) {
  const DecisionNode* node = solution.node(key);
  if (!node) return std::nullopt;
  CoachFigures f = coachNodeFigures(solution, *node, 0);
  RangeSheet r;
  r.key = key;
  r.seat = node->p;
  r.level = node->level;
  r.actions = node->actions;
  r.sizes = node->sizes;
  r.range = std::move(f.range);
  // The player's first decision of the hand: every class still has its full
  // weight, so the range's shares are the combo-weighted frequencies.
  r.total.assign(r.actions.size(), 0.0);
  for (size_t a = 0; a < r.actions.size(); ++a) {
    double combos = 0;
    // A class weighs its number of combos: 6 for a pair, 4 suited, 12 offsuit. Raising only aces,
    // always, would give 6/1326, about 0.0045.
    for (int c = 0; c < kClassCount; ++c) combos += r.range[a][c] * handClass(c).comboCount();
    r.total[a] = combos / 1326.0;
  }
  return r;
}

std::optional<RangeSheet> bigBlindDefense(const CoachSolution& solution, int opener) {
  const int bb = solution.cfg.players - 1;
  if (opener < 0 || opener >= bb) return std::nullopt;
  // Six-handed with opener 2, the keys tried are "F2r|5", then "F2j|5".
  const std::string base = "F" + std::to_string(opener);
  if (auto r = rangeSheet(solution, base + "r|" + std::to_string(bb))) return r;
  return rangeSheet(solution, base + "j|" + std::to_string(bb));
}

std::vector<std::vector<double>> pushWidthTable(double ante) {
  std::vector<std::vector<double>> rows;
  for (int position : kSheetPushPositions) {
    std::vector<double> row;
    for (double stack : kSheetPushStacks) row.push_back(rangeWidth(pushChart(stack, position, 9, ante)));
    rows.push_back(std::move(row));
  }
  std::vector<double> headsUp;
  for (double stack : kSheetPushStacks) headsUp.push_back(rangeWidth(pushChart(stack, 0, 2, ante)));
  rows.push_back(std::move(headsUp));
  return rows;
}

}  // namespace vaskel
