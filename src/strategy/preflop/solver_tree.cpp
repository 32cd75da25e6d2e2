/*
 * Builds the whole equal-stack tree by depth-first recursion, from the first seat to act down to
 * the big blind. firstIn walks the unopened pot, respond walks the seats behind an opener, and
 * reraised, lastRaise and answerJam play out the duel that remains. Each decision is appended to
 * the tree before its children, so a parent's id is lower than theirs, and each line closes in a
 * fold, flop or showdown terminal carrying its own copy of the bets.
 */
#include "strategy/preflop/solver_tree.h"

#include <cmath>

#include <fmt/format.h>

namespace vaskel {

const DecisionNode* SolverTree::find(std::string_view key) const {
  // The map is keyed by std::string, so the view is copied for the lookup. The returned pointer
  // refers into `nodes` and lasts only while that vector is unchanged.
  auto it = byKey.find(std::string(key));
  return it == byKey.end() ? nullptr : &nodes[it->second];
}

int SolverTree::actionCount() const {
  int q = 0;
  for (const DecisionNode& d : nodes) q += static_cast<int>(d.actions.size());
  return q;
}

int inPositionSeat(int n, int a, int b) {
  // Heads-up the small blind has the button and acts last after the flop, whichever seats are
  // passed.
  if (n == 2) return 0;
  return postflopOrder(n, a) > postflopOrder(n, b) ? a : b;
}

namespace {

class SolverBuilder {
 public:
  explicit SolverBuilder(SolverTree& t) : t_(t), n_(t.n), S_(t.S), sb_(t.n - 2), bb_(t.n - 1) {}

  NodeRef firstIn(int seat, std::vector<double> bets) {
    // Everyone folded to the big blind, who wins the posted blinds without a decision.
    if (seat == bb_) return fold(bets, bb_);
    std::string key(1, 'F');
    key += std::to_string(seat);
    Node node = open(seat, key, 0);
    // The small blind has one opponent left: its fold ends the hand at once, and it alone may
    // limp.
    if (seat == sb_) {
      node.add(Action::Fold, 0, fold(bets, bb_));
      {
        std::vector<double> b = bets;
        b[sb_] = 1;
        node.add(Action::Limp, 1, limped(b));
      }
      const double o = singleSbOpen(n_);
      if (usable(o)) node.add(Action::Raise, o, respond(seat, bb_, with(bets, seat, o), o, key + "r|", false));
      node.add(Action::Allin, S_, respond(seat, bb_, with(bets, seat, S_), S_, key + "j|", true));
    } else {
      node.add(Action::Fold, 0, firstIn(seat + 1, bets));
      const double o = singleOpen(n_, S_);
      if (usable(o)) node.add(Action::Raise, o, respond(seat, seat + 1, with(bets, seat, o), o, key + "r|", false));
      node.add(Action::Allin, S_, respond(seat, seat + 1, with(bets, seat, S_), S_, key + "j|", true));
    }
    return node.done();
  }

 private:
  SolverTree& t_;
  const int n_;
  const double S_;
  const int sb_, bb_;

  // A decision node under construction: created before its children so ids
  // follow creation order with parents first.
  struct Node {
    SolverTree* t;
    int id;
    void add(Action a, double size, NodeRef child) {
      // Looked up by id each time: building the child may have grown `nodes` and moved its
      // elements, so a reference kept from before would dangle.
      DecisionNode& d = t->nodes[id];
      d.actions.push_back(a);
      d.sizes.push_back(size);
      d.children.push_back(child);
    }
    NodeRef done() const { return NodeRef{false, id}; }
  };

  Node open(int seat, const std::string& key, int level) {
    DecisionNode d;
    d.id = static_cast<int>(t_.nodes.size());
    d.p = seat;
    d.key = key;
    d.level = level;
    t_.nodes.push_back(std::move(d));
    t_.byKey.emplace(key, t_.nodes.back().id);
    return Node{&t_, t_.nodes.back().id};
  }

  // A raise of 40% of the stack or more is left out, leaving the all-in to stand for it: at S = 20
  // a raise to 7 stays and one to 9 goes.
  bool usable(double size) const { return size < 0.4 * S_ - kChipEps; }

  static std::vector<double> with(std::vector<double> bets, int seat, double amount) {
    bets[seat] = amount;
    return bets;
  }

  double potOf(const std::vector<double>& bets) const {
    // The ante is added once, as a total for the table. A 2 BB open called by the big blind gives
    // 2 + 0.5 + 2 = 4.5 plus the ante.
    double pot = t_.ante;
    for (double b : bets) pot += b;
    return pot;
  }

  NodeRef push(SolverTerminal term) {
    term.id = static_cast<int>(t_.terms.size());
    t_.terms.push_back(std::move(term));
    return NodeRef{true, static_cast<int>(t_.terms.size()) - 1};
  }

  NodeRef fold(const std::vector<double>& bets, int winner) {
    SolverTerminal term;
    term.kind = TermKind::Fold;
    term.bet = bets;
    term.pot = potOf(bets);
    term.winner = winner;
    return push(std::move(term));
  }

  NodeRef duel(const std::vector<double>& bets, TermKind kind, int caller, int raiser) {
    SolverTerminal term;
    term.kind = kind;
    term.bet = bets;
    term.pot = potOf(bets);
    term.a = caller;
    term.b = raiser;
    term.ip = inPositionSeat(n_, caller, raiser);
    return push(std::move(term));
  }

  // Seat x answers the open of seat p (size o, or an all-in when jam).
  NodeRef respond(int p, int x, const std::vector<double>& bets, double o, const std::string& prefix, bool jam) {
    // The last seat has folded too, so the opener takes the pot.
    if (x > bb_) return fold(bets, p);
    const std::string key = prefix + std::to_string(x);
    Node node = open(x, key, 1);
    node.add(Action::Fold, 0, respond(p, x + 1, bets, o, prefix, jam));
    // Against an all-in open the choice is fold or call, and a call goes straight to showdown
    // without asking the seats behind x.
    if (jam) {
      node.add(Action::Call, S_, duel(with(bets, x, S_), TermKind::Showdown, x, p));
      return node.done();
    }
    if (x == bb_) node.add(Action::Call, o, duel(with(bets, x, o), TermKind::Flop, x, p));
    const bool ip = inPositionSeat(n_, x, p) == x;
    // An open to 2.5 is raised to 7.5 in position, and to 10 out of position or 8.75 heads-up,
    // before rounding. The seats behind x get no decision afterwards; play returns to p.
    const double three = roundHalf(o * (ip ? 3 : (n_ == 2 ? 3.5 : 4)));
    if (usable(three)) node.add(Action::Raise, three, reraised(p, x, with(bets, x, three), three, key + "-r", 2));
    node.add(Action::Allin, S_, answerJam(p, x, with(bets, x, S_), key + "-j", 2));
    return node.done();
  }

  // Seat p faces seat x's raise to `size`; a further raise goes to 2.2 times it
  // and is answered by fold, call or all-in only.
  NodeRef reraised(int p, int x, const std::vector<double>& bets, double size, const std::string& key, int level) {
    Node node = open(p, key, level);
    node.add(Action::Fold, 0, fold(bets, x));
    node.add(Action::Call, size, duel(with(bets, p, size), TermKind::Flop, p, x));
    const double four = roundHalf(size * 2.2);
    // Raising again is limited to level 2, which bounds the recursion; lastRaise then offers no
    // sized raise.
    if (level == 2 && usable(four)) node.add(Action::Raise, four, lastRaise(x, p, with(bets, p, four), four, key + "-r"));
    node.add(Action::Allin, S_, answerJam(x, p, with(bets, p, S_), key + "-j", level + 1));
    return node.done();
  }

  NodeRef lastRaise(int x, int p, const std::vector<double>& bets, double size, const std::string& key) {
    Node node = open(x, key, 3);
    node.add(Action::Fold, 0, fold(bets, p));
    node.add(Action::Call, size, duel(with(bets, x, size), TermKind::Flop, x, p));
    node.add(Action::Allin, S_, answerJam(p, x, with(bets, x, S_), key + "-j", 4));
    return node.done();
  }

  // Seat x faces seat j's all-in.
  NodeRef answerJam(int x, int j, const std::vector<double>& bets, const std::string& key, int level) {
    Node node = open(x, key, level);
    node.add(Action::Fold, 0, fold(bets, j));
    node.add(Action::Call, S_, duel(with(bets, x, S_), TermKind::Showdown, x, j));
    return node.done();
  }

  NodeRef limped(const std::vector<double>& bets) {
    Node node = open(bb_, "L", 0);
    // Both blinds have 1 BB in, so checking needs no change to the bets.
    node.add(Action::Check, 1, duel(bets, TermKind::Flop, bb_, sb_));
    const double iso = n_ == 2 && S_ <= 40 ? 3 : 3.5;
    if (usable(iso)) node.add(Action::Raise, iso, reraised(sb_, bb_, with(bets, bb_, iso), iso, "L-r", 2));
    node.add(Action::Allin, S_, answerJam(sb_, bb_, with(bets, bb_, S_), "L-j", 2));
    return node.done();
  }
};

}  // namespace

Result<SolverTree> buildSolverTree(int n, double S, double ante) {
  if (n < 2 || n > kMaxSeats)
    return makeError(fmt::format("arbre du solveur : de 2 à {} joueurs", kMaxSeats),
                     fmt::format("solver tree: 2 to {} players", kMaxSeats));
  // The negated comparisons also reject NaN, which would pass a plain `S <= 1` test.
  if (!(S > 1) || !(ante >= 0) || !std::isfinite(S) || !std::isfinite(ante))
    return makeError("arbre du solveur : tapis supérieur à 1 BB et ante positive attendus",
                     "solver tree: a stack above 1 BB and a non-negative ante are expected");
  SolverTree t;
  t.n = n;
  t.S = S;
  t.ante = ante;
  std::vector<double> bets(n, 0.0);
  bets[n - 2] = 0.5;
  bets[n - 1] = 1;
  SolverBuilder b(t);
  // The builder writes into `t` through a reference, so the tree is complete once this call
  // returns the root.
  t.root = b.firstIn(0, bets);
  return t;
}

}  // namespace vaskel
