/*
 * Turns the key of a tree node back into the path that leads to it, and derives labels, spot
 * kinds, ranges and raise choices from it. walkKey replays the key from the root; describe
 * condenses the resulting steps into a SpotDescription, which spotKind then classifies, while
 * reachRange multiplies the strategy rows the path went through. A strategy holds one row of
 * kClassCount entries per action, so the action index times kClassCount finds a row.
 */
#include "strategy/preflop/six_spots.h"

#include <cmath>

#include <fmt/format.h>

#include "core/format.h"
#include "strategy/preflop/six_names.h"

namespace vaskel {

KeyWalk walkKey(const PreflopTree& tree, const DecisionNode& node) {
  KeyWalk w;
  NodeRef at = tree.root;
  const std::string& key = node.key;
  size_t start = 0;
  while (start < key.size()) {
    size_t end = key.find('.', start);
    if (end == std::string::npos) end = key.size();
    const std::string_view piece(key.data() + start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    auto seg = parseKeySegment(piece);
    if (!seg) break;  // keys come from the tree builder; a bad one ends the walk
    // Past a terminal there is no decision left to match, so any further segments are recorded as
    // forced.
    const DecisionNode* d = at.terminal ? nullptr : &tree.nodes[at.index];
    int pick = -1;
    if (d && d->p == seg->p) {
      // A segment without a size takes the first action of its kind; with a size, the 1e-6 margin
      // absorbs the rounding of the number read from the key.
      for (size_t i = 0; i < d->actions.size() && pick < 0; ++i)
        if (d->actions[i] == seg->a && (!seg->size || std::fabs(d->sizes[i] - *seg->size) < 1e-6))
          pick = static_cast<int>(i);
    }
    // `at` does not move here, so the next segment is tried against the same decision. Only steps
    // and stepNode grow, which is why nodes and choice cannot be indexed by step.
    if (pick < 0) {
      w.steps.push_back({seg->p, seg->a, seg->size.value_or(0)});
      w.stepNode.push_back(-1);
      continue;
    }
    w.steps.push_back({seg->p, seg->a, d->sizes[pick]});
    w.stepNode.push_back(d->id);
    w.nodes.push_back(d->id);
    w.choice.push_back(pick);
    at = d->children[pick];
  }
  return w;
}

namespace {

SpotDescription describe(const PreflopTree& tree, const DecisionNode& node, double reach) {
  SpotDescription out;
  out.node = node.id;
  out.key = node.key;
  out.hero = node.p;
  out.heroPos = sixPositionName(tree.n, node.p);
  const Lang lang = language();
  std::vector<std::string> texts;
  bool afterLimp = false;
  for (const WalkStep& s : walkKey(tree, node).steps) {
    const std::string pos = sixPositionName(tree.n, s.p);
    if (s.p == out.hero) out.heroActed = true;
    const std::string size = formatNumber(s.size, 1, 0, lang);
    switch (s.a) {
      case Action::Fold: break;
      case Action::Limp:
        out.limper = s.p;
        afterLimp = true;
        texts.push_back(pos + " limp");
        break;
      case Action::Check: texts.push_back(pos + " check"); break;
      case Action::Call:
        if (s.p != out.hero) out.callers.push_back(s.p);
        texts.push_back(pos + " call");
        break;
      case Action::Raise:
      case Action::Allin: {
        ++out.raises;
        out.lastRaiser = s.p;
        // Earlier callers answered a smaller bet and have to act again, so the list restarts at
        // each raise.
        out.callers.clear();
        // Overwritten by each raise, so the last one decides; a call after a jam leaves it set.
        out.facingJam = s.a == Action::Allin;
        std::string text;
        if (out.raises == 1) {
          out.opener = s.p;
          out.openSize = s.size;
          out.openJam = s.a == Action::Allin;
        }
        // The first raise counts as the second bet, hence raises + 1: the second raise prints as
        // "3-bet". An SB limp raised to 4 by the BB reads "SB limp · BB iso 4 → SB".
        if (s.a == Action::Allin) text = t("tapis", "all-in");
        else if (out.raises == 1 && afterLimp) text = "iso " + size;
        else if (out.raises == 1) text = t("relance ", "raise ") + size;
        else text = fmt::format("{}-bet {}", out.raises + 1, size);
        texts.push_back(pos + " " + text);
        break;
      }
    }
  }
  // Folds add no text, so a path made only of folds lands here too.
  if (texts.empty()) {
    out.label = out.heroPos + t(" : personne n’a relancé", ": nobody has raised");
  } else {
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i) out.label += " · ";
      out.label += texts[i];
    }
    out.label += " → " + out.heroPos;
  }
  out.reach = reach;
  return out;
}

}  // namespace

SpotDescription describeNode(const PreflopTree& tree, const DecisionNode& node) { return describe(tree, node, 0); }

SpotDescription describeNode(const PreflopSolution& sol, const DecisionNode& node) {
  return describe(sol.tree, node, sol.stored(node.id) ? sol.reach[node.id] : 0);
}

std::string spotKind(const SpotDescription& d) {
  // The order of the tests matters: a limped pot stays "limp" through one raise, but with two
  // raises it falls through to "vs3bet". Three or more raises all give "vs4bet".
  if (d.facingJam) return "vsJam";
  if (d.limper >= 0 && d.raises <= 1) return "limp";
  if (d.raises == 0) return "open";
  if (d.raises == 1) return d.callers.empty() ? "vsOpen" : "callers";
  return d.raises == 2 ? "vs3bet" : "vs4bet";
}

std::vector<SpotDescription> listSpotDescriptions(const PreflopSolution& sol) {
  std::vector<SpotDescription> out;
  for (const DecisionNode& d : sol.tree.nodes)
    if (sol.stored(d.id)) out.push_back(describeNode(sol, d));
  return out;
}

Range reachRange(const PreflopSolution& sol, const DecisionNode& node, int seat) {
  Range r = fullRange();
  const KeyWalk w = walkKey(sol.tree, node);
  for (size_t i = 0; i < w.nodes.size(); ++i) {
    const DecisionNode& d = sol.tree.nodes[w.nodes[i]];
    if (d.p != seat || !sol.stored(d.id)) continue;
    // This is the row of the action taken on the path. A class that raised with 0.5 and later
    // called with 0.4 ends up scaled by 0.2.
    const float* st = sol.strategy(d.id) + w.choice[i] * kClassCount;
    for (int c = 0; c < kClassCount; ++c) r[c] *= st[c];
  }
  return r;
}

std::string childKey(const PreflopSolution& sol, const DecisionNode& node, int action) {
  return node.key + keySegment(node.p, node.actions[action], node.sizes[action], sol.tree.opts.multi);
}

int mainRaise(const PreflopSolution& sol, const DecisionNode& node) {
  const float* st = sol.strategy(node.id);
  if (!st) return -1;
  int best = -1, allin = -1;
  // Starting below zero lets a raise that is never played still win over the all-in.
  double bestFreq = -1;
  for (size_t a = 0; a < node.actions.size(); ++a) {
    if (node.actions[a] == Action::Allin) allin = static_cast<int>(a);
    if (node.actions[a] != Action::Raise) continue;
    double f = 0;
    // Classes are weighted by their number of combos, so an offsuit hand (12) counts three times a
    // suited one (4). The reach of the node plays no part.
    for (int c = 0; c < kClassCount; ++c) f += st[a * kClassCount + c] * handClass(c).comboCount();
    if (f > bestFreq) {
      bestFreq = f;
      best = static_cast<int>(a);
    }
  }
  return best >= 0 ? best : allin;
}

double cappedReach(const PreflopSolution& sol) {
  double sum = 0;
  for (const DecisionNode& d : sol.tree.nodes)
    if (d.capped && sol.stored(d.id)) sum += sol.reach[d.id];
  return sum;
}

}  // namespace vaskel
