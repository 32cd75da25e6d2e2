/*
 * Grows the whole preflop betting tree by recursion and records, at every leaf, the stacks each
 * outcome leaves. buildIcmTree posts the blinds and ante into a starting state and hands it to the
 * builder. There build finds the next seat to act, actionsFor lists its moves, and apply returns a
 * changed copy of the state for each move, so sibling branches cannot disturb one another. What
 * the branches share is the tree itself, whose node and terminal vectors keep growing during the
 * recursion.
 */
#include "strategy/icm/icm_tree.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "strategy/preflop/bet_seats.h"

namespace vaskel {

std::vector<double> finalStacks(const std::vector<double>& start, const std::vector<double>& bets, double antePosted,
                                int anteSeat, const std::vector<int>& order) {
  const int n = static_cast<int>(start.size());
  std::vector<double> taken(n, 0.0);  // of each contribution, already won
  std::vector<double> out(n);
  for (int i = 0; i < n; ++i) out[i] = start[i] - bets[i] - (i == anteSeat ? antePosted : 0.0);
  bool first = true;
  for (int w : order) {
    // Folded seats are included, so their chips are won too. With bets 4, 10, 10 and order 0, 1,
    // 2, seat 0 takes 4 from each (12, plus the ante), seat 1 takes the remaining 6 + 6, and seat
    // 2 gets nothing.
    for (int j = 0; j < n; ++j) {
      double part = std::max(0.0, std::min(bets[j], bets[w]) - taken[j]);
      taken[j] += part;
      out[w] += part;
    }
    if (first) out[w] += antePosted;
    first = false;
  }
  // Chips no winner could match return to their owner: if a bet of 4 is the sole winner against
  // two bets of 10, each loser gets 6 back. This keeps the chip total constant.
  for (int j = 0; j < n; ++j) out[j] += bets[j] - taken[j];
  return out;
}

namespace {

// Betting state at one decision. `to` is the bet to match, `level` counts the raises, `last` is
// the latest raiser and `minInc` the smallest increase that counts as a full raise. `entered`
// means chips put in by choice, so a posted blind does not set it.
struct IcmState {
  std::array<double, kMaxSeats> bet{};
  std::array<bool, kMaxSeats> folded{}, entered{}, needs{}, acted{}, callOnly{};
  double to = 1;
  int level = 0;
  int last = -1;
  double minInc = 1;
};

std::vector<std::vector<int>> permutations(int k) {
  std::vector<int> p(k);
  // next_permutation stops after the last order in lexicographic sequence, so it yields all k!
  // orders only from an ascending start.
  for (int i = 0; i < k; ++i) p[i] = i;
  std::vector<std::vector<int>> out;
  do out.push_back(p);
  while (std::next_permutation(p.begin(), p.end()));
  return out;
}

class IcmBuilder {
 public:
  explicit IcmBuilder(IcmTree& tree) : t_(tree), n_(tree.n) {
    // Copied once here, so the tree's n, stacks and antePosted must be set before the builder is
    // constructed.
    betStack_ = tree.stacks;
    betStack_[n_ - 1] -= tree.antePosted;
  }

  NodeRef build(const IcmState& st, int after, const std::string& key) {
    IcmState s = st;
    int m = nextActor(s, after);
    // From level 3 on, seats that have not entered are folded without a node or a key segment,
    // which keeps cold entries out of the tree.
    while (m >= 0 && !s.entered[m] && s.level >= 3) {
      s.folded[m] = true;
      s.needs[m] = false;
      m = nextActor(s, m);
    }
    if (m < 0 || liveCount(s) == 1) return terminal(s);

    bool capped = false;
    const bet_seats::Menu menu = actionsFor(s, m, &capped);
    const std::vector<Action>& acts = menu.actions;
    const std::vector<double>& sizes = menu.sizes;
    // A forced move gets no node, but its segment still goes into the key. This happens when a
    // short stack cannot call because of the way limit and has only the fold left.
    if (acts.size() == 1) return build(apply(s, m, acts[0], sizes[0]), m, key + keySegment(m, acts[0], 0, false));

    const int id = static_cast<int>(t_.nodes.size());
    {
      DecisionNode node;
      node.id = id;
      node.p = m;
      node.key = key;
      node.level = s.level;
      node.actions = acts;
      node.sizes = sizes;
      node.capped = capped;
      t_.nodes.push_back(std::move(node));
      t_.byKey.emplace(key, id);
    }
    std::vector<NodeRef> children;
    for (size_t i = 0; i < acts.size(); ++i)
      children.push_back(build(apply(s, m, acts[i], sizes[i]), m, key + keySegment(m, acts[i], 0, false)));
    // The children are stored by index because the recursive calls append to the same vector and
    // may move it; a reference to the node taken earlier could dangle.
    t_.nodes[id].children = std::move(children);
    return NodeRef{false, id};
  }

 private:
  IcmTree& t_;
  int n_;
  std::vector<double> betStack_;  // stacks for betting: the big blind's ante taken off

  bool allIn(const IcmState& st, int s) const { return bet_seats::allIn(st, betStack_, s); }
  int liveCount(const IcmState& st) const { return bet_seats::liveCount(st, n_); }
  int nextActor(const IcmState& st, int after) const { return bet_seats::nextActor(st, betStack_, n_, after); }
  double cap(const IcmState& st, int m) const { return bet_seats::cap(st, betStack_, n_, m); }

  bet_seats::Menu actionsFor(const IcmState& st, int m, bool* capped) const {
    const double c = cap(st, m);
    int in = 0;
    bool otherNotAllIn = false;
    for (int i = 0; i < n_; ++i) {
      if (i == m || st.folded[i]) continue;
      if (st.entered[i] || std::fabs(st.bet[i] - st.to) < kChipEps || allIn(st, i)) ++in;
      if (!allIn(st, i)) otherNotAllIn = true;
    }
    // `in` leaves out the seat to act: with two others in it may call as the third, with three it
    // may not.
    const bool mayCall = in + 1 <= 3;
    const bool mayRaise = !st.callOnly[m] && c > st.to + kChipEps && otherNotAllIn;
    *capped = !mayCall && st.level >= 1;
    bet_seats::Menu menu;
    auto raise = [&](double size) {
      // Sizes from 40% of the cap upwards are left out, leaving the all-in to stand for them. With
      // a cap of 30 a raise to 6 is kept, but the next one, 6 x 2.2 = 13.2, is over 12 and
      // disappears.
      if (mayRaise && size > st.to + kChipEps && size < 0.4 * c - kChipEps && size < c - kChipEps)
        menu.add(Action::Raise, size);
    };
    auto allin = [&] {
      if (mayRaise) menu.add(Action::Allin, c);
    };
    const bool lastAllIn = st.last >= 0 && allIn(st, st.last);

    if (betStack_[m] <= st.to + kChipEps) {
      menu.add(Action::Fold, 0);
      if (mayCall) menu.add(Action::Call, betStack_[m]);
    } else if (st.level == 0 && m == n_ - 1) {
      menu.add(Action::Check, st.to);
      raise(3.5);
      allin();
    } else if (st.level == 0 && m == n_ - 2) {
      menu.add(Action::Fold, 0);
      if (mayCall) menu.add(Action::Limp, st.to);
      raise(3);
      allin();
    } else if (st.level == 0) {
      menu.add(Action::Fold, 0);
      raise(singleOpen(n_, c));
      allin();
    } else {
      menu.add(Action::Fold, 0);
      if (mayCall) menu.add(Action::Call, std::min(st.to, betStack_[m]));
      if (st.level == 1 && !lastAllIn) {
        int callers = 0;
        for (int i = 0; i < n_; ++i)
          if (i != m && i != st.last && !st.folded[i] && st.entered[i] && std::fabs(st.bet[i] - st.to) < kChipEps)
            ++callers;
        const bool ip = postflopOrder(n_, m) > postflopOrder(n_, st.last);
        // Facing a raise to 2 with one caller, this gives 2 x (3 + 1) = 8 in position and 2 x (4 +
        // 1) = 10 out of position.
        raise(roundHalf(st.to * ((ip ? 3 : 4) + callers)));
      } else if (st.level == 2 && !lastAllIn && st.entered[m]) {
        raise(roundHalf(st.to * 2.2));
      }
      allin();
    }
    return menu;
  }

  IcmState apply(const IcmState& st, int m, Action a, double size) const {
    IcmState s = st;
    s.needs[m] = false;
    s.acted[m] = true;
    switch (a) {
      case Action::Fold: s.folded[m] = true; break;
      case Action::Check: break;
      case Action::Call:
      case Action::Limp:
        s.bet[m] = std::min(st.to, betStack_[m]);
        s.entered[m] = true;
        break;
      case Action::Raise:
      case Action::Allin: {
        double amount = std::min(betStack_[m], size);
        double inc = amount - st.to;
        s.bet[m] = amount;
        s.entered[m] = true;
        s.last = m;
        // A full raise reopens the betting for everyone still in. After a raise from 2 to 6,
        // minInc is 4, so an all-in for 8 adds only 2 and takes the other branch: seats that have
        // already acted must respond but may no longer raise, and minInc stays 4.
        if (inc >= st.minInc - kChipEps) {
          s.minInc = inc;
          s.level = st.level + 1;
          for (int i = 0; i < n_; ++i) {
            s.callOnly[i] = false;
            if (i != m && !s.folded[i]) s.needs[i] = true;
          }
        } else {
          if (s.level == 0) s.level = 1;
          for (int i = 0; i < n_; ++i) {
            if (i == m || s.folded[i] || allIn(s, i) || s.bet[i] >= amount - kChipEps) continue;
            s.needs[i] = true;
            if (s.acted[i]) s.callOnly[i] = true;
          }
        }
        s.to = std::max(st.to, amount);
        break;
      }
    }
    return s;
  }

  NodeRef terminal(const IcmState& st) {
    IcmTerminal term;
    term.id = static_cast<int>(t_.terms.size());
    std::vector<double> bets(st.bet.begin(), st.bet.begin() + n_);
    std::vector<bool> folded(st.folded.begin(), st.folded.begin() + n_);
    for (int i = 0; i < n_; ++i)
      if (!st.folded[i]) term.players.push_back(i);
    const int bb = n_ - 1;
    if (term.players.size() == 1) {
      term.kind = TermKind::Fold;
      term.bet = bets;
      term.pot = t_.antePosted;
      for (double b : bets) term.pot += b;
      term.finals.push_back(finalStacks(t_.stacks, bets, t_.antePosted, bb, term.players));
    } else {
      SidePotResult sp = sidePots(bets, folded, t_.antePosted);
      term.bet = sp.capped;
      for (const SidePot& p : sp.pots) term.pot += p.amount;
      const bet_seats::RoundEnd end = bet_seats::roundEnd(st, betStack_, n_, term.players, sp.capped, term.pot);
      term.ip = end.ip;
      const int k = static_cast<int>(term.players.size());
      if (end.showdown) {
        term.kind = TermKind::Showdown;
        for (const std::vector<int>& perm : permutations(k)) {
          std::vector<int> order;
          for (int pos : perm) order.push_back(term.players[pos]);
          term.orders.push_back(perm);
          // The uncapped bets are passed on purpose, since finalStacks itself returns the
          // unmatched part.
          term.finals.push_back(finalStacks(t_.stacks, bets, t_.antePosted, bb, order));
        }
      } else {
        term.kind = TermKind::Flop;
        term.spr = end.spr;
        for (int w : term.players) term.finals.push_back(finalStacks(t_.stacks, bets, t_.antePosted, bb, {w}));
      }
    }
    t_.terms.push_back(std::move(term));
    return NodeRef{true, static_cast<int>(t_.terms.size()) - 1};
  }
};

}  // namespace

Result<IcmTree> buildIcmTree(const std::vector<double>& stacks, double ante) {
  const int n = static_cast<int>(stacks.size());
  if (n < 3)
    return makeError(
        "arbre ICM : au moins 3 joueurs (à deux, l’ICM est linéaire : les solutions en jetons s’appliquent)",
        "ICM tree: at least 3 players (heads-up, ICM is linear: chip-EV solutions apply)");
  if (n > kMaxSeats)
    return makeError(fmt::format("arbre ICM : au plus {} joueurs", kMaxSeats),
                     fmt::format("ICM tree: at most {} players", kMaxSeats));
  IcmTree tree;
  tree.n = n;
  tree.stacks = stacks;
  tree.ante = ante;
  tree.antePosted = std::max(0.0, std::min(ante, stacks[n - 1]));
  IcmBuilder builder(tree);
  const double bbStack = stacks[n - 1] - tree.antePosted;
  IcmState st;
  st.bet[n - 2] = std::max(0.0, std::min(0.5, stacks[n - 2]));
  // The blind comes out of what the ante left: a stack of 1.5 with an ante of 1 posts only 0.5,
  // while the others still have 1 to match.
  st.bet[n - 1] = std::max(0.0, std::min(1.0, bbStack));
  for (int i = 0; i < n; ++i) st.needs[i] = true;
  // Starting after the last seat makes seat 0 the first to be considered.
  tree.root = builder.build(st, n - 1, "");
  return tree;
}

}  // namespace vaskel
