/*
 * Builds the betting tree depth first into one vector, where nodes refer to each other by index.
 * decision() lists a player's actions and recurses into each, while close() ends a betting round
 * with a showdown or with a chance node leading to the next street. A node is appended before its
 * children, so a parent's index is lower than theirs and the root is node 0. Any append may move
 * the vector's storage, so no reference to a node is held across a recursive call.
 */
#include "strategy/postflop/postflop_tree.h"

#include <cassert>

namespace vaskel {

namespace {

// Tolerance in BB for comparing amounts that come out of repeated additions and products.
constexpr double kEps = 1e-6;

struct Builder {
  PostflopTree& tree;

  int add(int parent, int parentAction, PostflopNodeKind kind, int street, double base, std::array<double, 2> bet) {
    PostflopTreeNode n;
    n.kind = kind;
    n.street = static_cast<uint8_t>(street);
    n.parent = parent;
    n.parentAction = static_cast<uint8_t>(parentAction);
    n.base = base;
    n.bet = bet;
    n.invested = {base + bet[0], base + bet[1]};
    n.pot = tree.cfg.pot + 2 * base + bet[0] + bet[1];
    tree.nodes.push_back(n);
    return static_cast<int>(tree.nodes.size()) - 1;
  }

  // The street is level at `base` each: a river showdown, a called all-in, or the next card.
  int close(int parent, int parentAction, int street, double base) {
    if (tree.cfg.stack - base <= kEps || street == 2)
      return add(parent, parentAction, PostflopNodeKind::Showdown, street, base, {0, 0});
    int id = add(parent, parentAction, PostflopNodeKind::Chance, street, base, {0, 0});
    // Player 0 opens each new street with both street bets back at zero; earlier money is carried
    // in base.
    int next = decision(id, 0, street + 1, base, {0, 0}, 0);
    tree.nodes[id].children[0] = next;
    return id;
  }

  int decision(int parent, int parentAction, int street, double base, std::array<double, 2> bet, int actor) {
    int id = add(parent, parentAction, PostflopNodeKind::Decision, street, base, bet);
    const int opp = 1 - actor;
    const double behind = tree.cfg.stack - base;  // the most a player can have in on this street
    PostflopAction acts[3];
    double amounts[3];
    int q = 0;
    // Facing a bet, the only raise offered is all-in, and none is offered once the bet is already
    // all-in. This is what ends the recursion within a street.
    if (bet[opp] > bet[actor] + kEps) {
      acts[q] = PostflopAction::Fold, amounts[q++] = 0;
      // Amounts are a player's total for the street, not the chips added to the earlier bet.
      acts[q] = PostflopAction::Call, amounts[q++] = bet[opp];
      if (bet[opp] < behind - kEps) acts[q] = PostflopAction::AllIn, amounts[q++] = behind;
    } else {
      acts[q] = PostflopAction::Check, amounts[q++] = 0;
      const double size = tree.cfg.betFraction[street] * tree.nodes[id].pot;
      const double remaining = behind - bet[actor];
      // A sized bet is dropped when it would take too much of what remains. With a pot of 5.5 and
      // 18 behind, after a bet and call on flop and turn the river pot is about 21.4 with 10.1
      // behind; three quarters of the pot is 16, so check and all-in are left.
      if (size > 0 && size < remaining - kEps && size <= tree.cfg.allinThreshold * remaining + kEps)
        acts[q] = PostflopAction::Bet, amounts[q++] = size;
      if (remaining > kEps) acts[q] = PostflopAction::AllIn, amounts[q++] = behind;
    }
    {
      // The block ends this reference before the children are added.
      PostflopTreeNode& n = tree.nodes[id];
      n.player = static_cast<uint8_t>(actor);
      n.actionCount = static_cast<uint8_t>(q);
      for (int a = 0; a < q; ++a) {
        n.actions[a] = acts[a];
        n.amounts[a] = static_cast<float>(amounts[a]);
      }
    }
    for (int a = 0; a < q; ++a) {
      int child = -1;
      switch (acts[a]) {
        case PostflopAction::Fold: {
          child = add(id, a, PostflopNodeKind::Fold, street, base, bet);
          // A fold node records the player who folded, not the winner.
          tree.nodes[child].player = static_cast<uint8_t>(actor);
          break;
        }
        case PostflopAction::Check:
          // Player 0's check passes the turn to act to player 1; a check by player 1 ends the
          // round.
          child = actor == 0 ? decision(id, a, street, base, bet, 1) : close(id, a, street, base);
          break;
        case PostflopAction::Call:
          // The call matches the bet, so both players now have base plus that amount in.
          child = close(id, a, street, base + amounts[a]);
          break;
        case PostflopAction::Bet:
        case PostflopAction::AllIn: {
          std::array<double, 2> next = bet;
          next[actor] = amounts[a];
          child = decision(id, a, street, base, next, opp);
          break;
        }
      }
      tree.nodes[id].children[a] = child;
    }
    return id;
  }
};

}  // namespace

const char* postflopActionName(PostflopAction a) {
  switch (a) {
    case PostflopAction::Check: return "check";
    case PostflopAction::Call: return "call";
    case PostflopAction::Fold: return "fold";
    case PostflopAction::Bet: return "bet";
    case PostflopAction::AllIn: return "allin";
  }
  return "?";
}

PostflopTree buildPostflopTree(const PostflopTreeConfig& cfg) {
  assert(cfg.firstStreet >= 0 && cfg.firstStreet <= 2);
  PostflopTree tree;
  tree.cfg = cfg;
  Builder b{tree};
  // The root has no parent, marked by -1, and its parent action of 0 carries no meaning.
  b.decision(-1, 0, cfg.firstStreet, 0, {0, 0}, 0);
  return tree;
}

}  // namespace vaskel
