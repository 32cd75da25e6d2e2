/*
 * Finds the solved postflop spot that a live hand's preflop actions lead to. Spots are first
 * narrowed by player count and the ante structure is checked; then the hand is replayed through
 * each candidate's preflop tree until one matches. The trees are kept in a cache shared by all
 * calls, since the same few tables come back. When nothing matches, the result carries a bilingual
 * reason, and a raise size absent from the tree is reported in preference to the general "line not
 * solved" text.
 */
#include "coach/postflop_spot_for.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

#include "core/format.h"
#include "strategy/preflop/preflop_tree.h"

namespace vaskel {

namespace {

constexpr double kRaiseMatch = 0.000001;  // BB: a preflop raise matches the tree's size exactly

Text both(const std::function<std::string(Lang)>& build) { return {build(Lang::Fr), build(Lang::En)}; }
std::string bbText(double x, Lang l) { return formatNumber(x, 2, 0, l); }

// The plain preflop tree of a spot's table, built once per (n, S, A).
std::shared_ptr<const PreflopTree> plainTree(int n, double S, int A) {
  // The lock is held while a tree is built, so two threads can't build the same one, but a slow
  // build also holds up lookups of other trees. A failed build is stored as a null pointer and not
  // retried. S is compared exactly as a double.
  static std::mutex mutex;
  static std::map<std::tuple<int, double, int>, std::shared_ptr<const PreflopTree>> trees;
  std::lock_guard<std::mutex> lock(mutex);
  auto key = std::make_tuple(n, S, A);
  auto it = trees.find(key);
  if (it != trees.end()) return it->second;
  std::shared_ptr<const PreflopTree> tree;
  if (auto built = buildPreflopTree(n, S, A)) tree = std::make_shared<const PreflopTree>(std::move(*built));
  trees[key] = tree;
  return tree;
}

// Returns the index of the first matching action, or -1; the index also addresses the node's sizes
// and children.
int findAction(const DecisionNode& node, Action a) {
  for (size_t i = 0; i < node.actions.size(); ++i)
    if (node.actions[i] == a) return static_cast<int>(i);
  return -1;
}

std::string joinSizes(const std::vector<double>& sizes, Lang l) {
  std::string out;
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (i) out += " / ";
    out += bbText(sizes[i], l);
  }
  return out;
}

// At most one field is set: raiseReason when the replay stopped at a raise size the tree lacks,
// match when it reached the spot. Both stay empty for any other mismatch.
struct Replay {
  std::optional<PostflopSpotMatch> match;
  std::optional<Text> raiseReason;
};

// Replays the street-0 actions through the spot's plain tree.
Replay replaySpot(const LiveHand& h, const PostflopSpot& spot, const std::vector<int>& order) {
  Replay out;
  auto tree = plainTree(spot.n, spot.S, spot.A);
  if (!tree) return out;
  const double bb = h.table.bb;
  const int chairs = static_cast<int>(h.table.seats.size());
  std::vector<int> solverSeat(chairs, -1);
  // Inverts the preflop order: order maps a solver player to a chair, solverSeat a chair to a
  // solver player. Chairs that are not in the order keep -1 and so can't equal a node's player.
  for (size_t k = 0; k < order.size(); ++k) solverSeat[order[k]] = static_cast<int>(k);
  NodeRef at = tree->root;
  std::string key;
  for (const LiveAction& e : h.actions) {
    if (at.terminal || e.seat < 0 || e.seat >= chairs) return out;
    const DecisionNode& node = tree->nodes[at.index];
    if (solverSeat[e.seat] != node.p) return out;
    int idx = -1;
    if (e.move == LiveMove::Fold) {
      idx = findAction(node, Action::Fold);
    } else if (e.move == LiveMove::Check) {
      idx = findAction(node, Action::Check);
    } else if (e.move == LiveMove::Call) {
      // With no raise yet, the second-to-last player's call is a limp in the tree; other calls use
      // Call.
      idx = findAction(node, node.level == 0 && node.p == spot.n - 2 ? Action::Limp : Action::Call);
    } else if (e.allIn) {
      idx = findAction(node, Action::Allin);
    } else {
      // The tree's sizes are in BB, so the chip amount is converted first: a raise to 250 at a big
      // blind of 100 looks for 2.5.
      const double to = e.to / bb;
      std::vector<double> sizes;
      for (size_t i = 0; i < node.actions.size(); ++i) {
        if (node.actions[i] != Action::Raise) continue;
        sizes.push_back(node.sizes[i]);
        if (std::fabs(node.sizes[i] - to) <= kRaiseMatch) idx = static_cast<int>(i);
      }
      if (idx < 0 && !sizes.empty() && !out.raiseReason)
        out.raiseReason = both([&](Lang l) {
          return l == Lang::Fr ? "relance à " + bbText(to, l) + " BB : l’arbre préflop relance à " + joinSizes(sizes, l) + " BB"
                               : "raise to " + bbText(to, l) + " BB: the preflop tree raises to " + joinSizes(sizes, l) + " BB";
        });
    }
    if (idx < 0) return out;
    key += keySegment(node.p, node.actions[idx], node.sizes[idx], false);
    at = node.children[idx];
  }
  if (!at.terminal) return out;
  const TerminalNode& term = tree->terms[at.index];
  if (term.kind != TermKind::Flop || term.players.size() != 2 || term.ip < 0) return out;
  const DecisionNode* decider = tree->find(spot.key);
  if (!decider) return out;
  const Action last = spot.last == "check" ? Action::Check : Action::Call;
  // Reaching a heads-up flop is not enough, since several lines do. The whole path must equal the
  // spot's key plus the closing check or call of the player who decides there.
  if (key != spot.key + keySegment(decider->p, last, 0, false)) return out;
  const int oop = term.players[0] == term.ip ? term.players[1] : term.players[0];
  if (term.ip >= static_cast<int>(order.size()) || oop >= static_cast<int>(order.size())) return out;
  out.match = PostflopSpotMatch{&spot, order[oop], order[term.ip]};
  return out;
}

}  // namespace

PostflopSpotResult postflopSpotForLive(const LiveHand& h) {
  PostflopSpotResult out;
  const int n = static_cast<int>(occupiedSeats(h.table).size());
  std::vector<const PostflopSpot*> candidates;
  std::set<int> counts;
  for (const PostflopSpot& s : postflopSpots()) {
    counts.insert(s.n);
    if (s.n == n) candidates.push_back(&s);
  }
  if (candidates.empty()) {
    std::string list;
    for (int c : counts) list += (list.empty() ? "" : ", ") + std::to_string(c);
    out.reason = {"table à " + std::to_string(n) + " joueurs : le postflop n’est résolu qu’en " + list + " joueurs",
                  std::to_string(n) + "-handed table: postflop is only solved for " + list + " players"};
    return out;
  }
  // Checked before any replay, because a different ante changes the pot and so makes the solved
  // spots unsuitable even if the actions agree.
  if (h.anteType != "bb" || std::fabs(h.ante - h.table.bb) > 1e-9) {
    out.reason = {"structure d’ante différente : les spots résolus sont avec une big blind ante de 1 BB",
                  "different ante structure: the solved spots use a big blind ante of 1 BB"};
    return out;
  }
  const std::vector<int> order = preflopOrder(h.table);
  std::optional<Text> raiseReason;
  for (const PostflopSpot* s : candidates) {
    Replay r = replaySpot(h, *s, order);
    if (r.match) {
      out.match = r.match;
      return out;
    }
    // Keeps the first candidate's raise reason; later candidates may still produce a match, so the
    // loop goes on.
    if (!raiseReason) raiseReason = r.raiseReason;
  }
  if (raiseReason) {
    out.reason = *raiseReason;
    return out;
  }
  std::string fr, en;
  for (const PostflopSpot& s : postflopSpots()) {
    fr += (fr.empty() ? "" : ", ") + s.label.fr;
    en += (en.empty() ? "" : ", ") + s.label.en;
  }
  out.reason = {"ligne préflop non résolue (spots postflop couverts : " + fr + ")",
                "preflop line not solved (covered postflop spots: " + en + ")"};
  return out;
}

}  // namespace vaskel
