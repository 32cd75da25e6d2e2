/*
 * Expands the preflop betting game into decision nodes and terminals. buildPreflopTree posts the
 * blinds, then Builder recursively finds the next seat to act, lists its options and applies each
 * to a copy of the betting state until the round closes. A closed round becomes a terminal, with
 * uncalled chips returned and the rest split into side pots when two or more players remain. Nodes
 * and terminals live in vectors of the tree and are referenced by index, and the key strings
 * record the path of actions.
 */
#include "strategy/preflop/preflop_tree.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "strategy/preflop/bet_seats.h"

namespace vaskel {

const char* actionName(Action a) {
  switch (a) {
    case Action::Fold: return "fold";
    case Action::Check: return "check";
    case Action::Limp: return "limp";
    case Action::Call: return "call";
    case Action::Raise: return "raise";
    case Action::Allin: return "allin";
  }
  return "?";
}

char actionLetter(Action a) {
  static const char letters[] = "fklcrj";
  // The string is indexed by the enum's numeric value, so it must keep the order in which Action
  // declares its members.
  return letters[static_cast<int>(a)];
}

const char* termKindName(TermKind k) {
  switch (k) {
    case TermKind::Fold: return "fold";
    case TermKind::Showdown: return "sd";
    case TermKind::Flop: return "pf";
  }
  return "?";
}

// Returns null for an unknown key; otherwise the pointer stays valid only as long as the nodes
// vector is not resized.
const DecisionNode* PreflopTree::find(std::string_view key) const {
  auto it = byKey.find(std::string(key));
  return it == byKey.end() ? nullptr : &nodes[it->second];
}

// A higher number acts later. With six players the blinds, seats 4 and 5, get 0 and 1, and seats 0
// to 3 get 2 to 5; heads-up, seat 0 posts the small blind and acts last.
int postflopOrder(int n, int seat) {
  if (n == 2) return seat == 0 ? 1 : 0;
  if (seat == n - 2) return 0;
  if (seat == n - 1) return 1;
  return 2 + seat;
}

// Nearest half with ties going up, so 7.25 becomes 7.5. The small term keeps a tie that falls just
// short in floating point from rounding down.
double roundHalf(double x) { return std::floor(x * 2 + 0.5 + 1e-9) / 2; }

double singleOpen(int n, double depth) {
  if (n == 2 || depth <= 25) return 2;
  return depth <= 50 ? 2.2 : 2.3;
}

double singleSbOpen(int n) { return n == 2 ? 2 : 3; }

// Seat 2 raising to 2.5 gives "2r2,5." in a multi-size tree and "2r." otherwise, where a menu
// holds at most one sized raise. The seat is a single character, which needs numbers from 0 to 9.
std::string keySegment(int seat, Action action, double size, bool multi) {
  std::string s;
  s += static_cast<char>('0' + seat);
  s += actionLetter(action);
  if (multi && action == Action::Raise) {
    std::string num = fmt::format("{}", std::round(size * 100) / 100);
    std::replace(num.begin(), num.end(), '.', ',');
    s += num;
  }
  s += '.';
  return s;
}

// With live bets 10, 10 and 4 and no ante, the main pot is 12 for all three and the side pot 12
// for the first two.
SidePotResult sidePots(const std::vector<double>& bets, const std::vector<bool>& folded, double ante) {
  const int n = static_cast<int>(bets.size());
  SidePotResult out;
  out.capped = bets;
  for (int i = 0; i < n; ++i) {
    if (folded[i]) continue;
    // The highest other bet counts folded seats too. A live bet of 10 against a live 4 and a
    // folded 1 is capped at 4, and the other 6 go back.
    double other = 0;
    for (int j = 0; j < n; ++j)
      if (j != i) other = std::max(other, bets[j]);
    out.capped[i] = std::min(bets[i], other);
  }
  std::vector<double> levels;
  for (int i = 0; i < n; ++i)
    if (!folded[i]) levels.push_back(out.capped[i]);
  std::sort(levels.begin(), levels.end());
  double prev = 0;
  for (double level : levels) {
    // Equal levels, and a level of zero, add no new layer.
    if (level <= prev + kChipEps) continue;
    SidePot pot;
    for (int i = 0; i < n; ++i) {
      // Each seat pays the part of its bet lying between prev and level. Folded seats pay as well
      // but are not listed as players.
      pot.amount += std::max(0.0, std::min(out.capped[i], level) - prev);
      if (!folded[i] && out.capped[i] >= level - kChipEps) pot.players.push_back(i);
    }
    // The ante goes to the main pot alone.
    if (out.pots.empty()) pot.amount += ante;
    out.pots.push_back(std::move(pot));
    prev = level;
  }
  if (out.pots.empty()) {
    // Nobody live has chips in: the ante alone is contested.
    SidePot pot;
    pot.amount = ante;
    for (int i = 0; i < n; ++i)
      if (!folded[i]) pot.players.push_back(i);
    out.pots.push_back(std::move(pot));
  }
  return out;
}

namespace {

// Betting state of one path through the tree.
struct BetState {
  // Total chips each seat has put in, blinds included.
  std::array<double, kMaxSeats> bet{};
  // Posting a blind does not set entered. needs marks seats that still owe an action, and canRaise
  // those for whom raising is open; they are separate because a short all-in demands an answer
  // without reopening the raising.
  std::array<bool, kMaxSeats> folded{}, entered{}, needs{}, canRaise{};
  // Bet to match, starting at the big blind.
  double to = 1;
  // Raise count: 0 while unopened or limped, 1 after an open, 3 after a four-bet.
  int level = 0;
  int last = -1;
  // Smallest increase that counts as a full raise.
  double minInc = 1;
};

using bet_seats::Menu;

class Builder {
 public:
  Builder(PreflopTree& tree) : t_(tree), n_(tree.n) {}

  // Here after is the seat that acted last and key the path so far. States are copied at each
  // step, so sibling branches cannot affect one another.
  NodeRef build(const BetState& st, int after, const std::string& key) {
    int m = nextActor(st, after);
    BetState s = st;
    // Seats that have not entered fold to a four-bet or more without getting a node or a key
    // segment. A seat whose cap the bet already reaches is kept and goes through actionsFor.
    while (m >= 0 && !s.entered[m] && s.level >= 3 && s.to < cap(s, m) - kChipEps) {
      s.folded[m] = true;
      s.needs[m] = false;
      m = nextActor(s, m);
    }
    if (m < 0 || liveCount(s) == 1) return terminal(s);

    Menu menu = actionsFor(s, m);
    // A forced action creates no node, but its segment still enters the key.
    if (menu.actions.size() == 1) {
      BetState c = apply(s, m, menu.actions[0], menu.sizes[0]);
      return build(c, m, key + keySegment(m, menu.actions[0], menu.sizes[0], t_.opts.multi));
    }

    // The id is taken before the recursion, so a parent always precedes its children in the
    // vector.
    const int id = static_cast<int>(t_.nodes.size());
    {
      DecisionNode node;
      node.id = id;
      node.p = m;
      node.key = key;
      node.level = s.level;
      node.actions = menu.actions;
      node.sizes = menu.sizes;
      // Must be copied before the children are built, as their actionsFor calls overwrite the
      // flag.
      node.capped = capped_;
      t_.nodes.push_back(std::move(node));
      t_.byKey.emplace(key, id);
    }
    std::vector<NodeRef> children;
    for (size_t i = 0; i < menu.actions.size(); ++i) {
      BetState c = apply(s, m, menu.actions[i], menu.sizes[i]);
      children.push_back(build(c, m, key + keySegment(m, menu.actions[i], menu.sizes[i], t_.opts.multi)));
    }
    // Accessed by index because the recursion appends to nodes and may reallocate it, which would
    // leave a reference dangling.
    t_.nodes[id].children = std::move(children);
    return NodeRef{false, id};
  }

 private:
  PreflopTree& t_;
  int n_;
  bool capped_ = false;  // set by actionsFor for the node it describes

  double stack(int s) const { return t_.stacks[s]; }
  bool allIn(const BetState& st, int s) const { return bet_seats::allIn(st, t_.stacks, s); }
  int liveCount(const BetState& st) const { return bet_seats::liveCount(st, n_); }
  int nextActor(const BetState& st, int after) const { return bet_seats::nextActor(st, t_.stacks, n_, after); }
  double cap(const BetState& st, int m) const { return bet_seats::cap(st, t_.stacks, n_, m); }

  bool inPosition(int a, int b) const { return postflopOrder(n_, a) > postflopOrder(n_, b); }

  // The order of the branches matters: a stack too short to raise is handled first, then unopened
  // pots, then seats that may only call or fold, and last the sized raises by level.
  Menu actionsFor(const BetState& st, int m) {
    const bool multi = t_.opts.multi;
    const bool hu = n_ == 2;
    const double c = cap(st, m);
    int in = 0;
    bool allInSituation = st.to >= c - kChipEps;
    for (int i = 0; i < n_; ++i) {
      if (st.folded[i]) continue;
      if (allIn(st, i)) allInSituation = true;
      // Counts opponents who have matched the bet or are all-in; a call by m would make in + 1
      // players.
      if (i != m && (std::fabs(st.bet[i] - st.to) < kChipEps || allIn(st, i))) ++in;
    }
    // An all-in lowers the limit to three. With maxWay 4 and three opponents in, a call is allowed
    // normally but dropped once one of them is all-in.
    const int limit = allInSituation ? std::min(3, t_.opts.maxWay) : t_.opts.maxWay;
    const bool mayCall = in + 1 <= limit;
    const bool notEntered = !st.entered[m];
    const bool coldAtFourBet = notEntered && st.level >= 3;
    // Marks a call withheld by the player limit, not one withheld because the seat is cold against
    // a four-bet.
    capped_ = !mayCall && st.level >= 1 && !coldAtFourBet;

    const bool rounded = st.level == 1 || st.level == 2;
    Menu menu;
    auto raise = [&](double size) {
      // Only three-bets and four-bets are rounded; opens such as 2.2 or 2.3 keep their exact size.
      if (rounded) size = roundHalf(size);
      // A sized raise must exceed the current bet and stay under 40% of the cap. With a cap of 20,
      // 7.5 is kept and 8 is dropped.
      if (size > st.to + kChipEps && size < 0.4 * c - kChipEps) menu.add(Action::Raise, size);
    };
    auto allin = [&] {
      if (c > st.to + kChipEps && st.canRaise[m]) menu.add(Action::Allin, c);
    };
    auto raises = [&](const std::vector<double>& sizes) {
      for (double s : sizes) raise(s);
    };

    if (stack(m) <= st.to + kChipEps) {
      menu.add(Action::Fold, 0);
      if (mayCall && !coldAtFourBet) menu.add(Action::Call, stack(m));
    } else if (st.level == 0 && m == n_ - 1) {
      menu.add(Action::Check, st.to);
      if (multi) raises(hu ? std::vector<double>{3, 4} : std::vector<double>{3.5, 5});
      else raise(hu && c <= 40 ? 3 : 3.5);
      allin();
    } else if (st.level == 0 && m == n_ - 2) {
      menu.add(Action::Fold, 0);
      menu.add(Action::Limp, 1);
      if (multi) raises(hu ? openSizes(c) : (c <= 25 ? std::vector<double>{2.5, 3} : std::vector<double>{2.5, 3.5}));
      else raise(singleSbOpen(n_));
      allin();
    } else if (st.level == 0) {
      menu.add(Action::Fold, 0);
      if (multi) raises(openSizes(c));
      else raise(singleOpen(n_, c));
      allin();
    } else if (st.to >= c - kChipEps || !st.canRaise[m]) {
      // Reached when the bet already meets the cap, or when a short all-in left this seat's
      // raising closed.
      menu.add(Action::Fold, 0);
      if (mayCall && !coldAtFourBet) menu.add(Action::Call, std::min(st.to, stack(m)));
    } else if (st.level == 1) {
      menu.add(Action::Fold, 0);
      if (mayCall) menu.add(Action::Call, st.to);
      // Callers of the open, not counting the raiser or a blind that has not entered. Each adds
      // one to the multiplier: in position, an open of 2.3 with one caller gives 2.3 x 4 = 9.2,
      // rounded to 9.
      int callers = 0;
      for (int i = 0; i < n_; ++i)
        if (i != m && i != st.last && !st.folded[i] && st.entered[i] && std::fabs(st.bet[i] - st.to) < kChipEps)
          ++callers;
      const bool ip = inPosition(m, st.last);
      std::vector<double> mult = multi ? (ip ? std::vector<double>{2.5, 3.5} : std::vector<double>{3.5, 4.5})
                                       : std::vector<double>{ip ? 3.0 : 4.0};
      for (double k : mult) raise(st.to * (k + callers));
      allin();
    } else if (st.level == 2) {
      menu.add(Action::Fold, 0);
      if (mayCall) menu.add(Action::Call, st.to);
      // Only seats already in the pot get a sized four-bet; cold seats choose between folding,
      // calling and moving all-in.
      if (st.entered[m]) {
        for (double k : multi ? std::vector<double>{2.2, 2.7} : std::vector<double>{2.2}) raise(st.to * k);
      }
      allin();
    } else {
      // Above a three-bet there is no sized raise. No coldAtFourBet test is needed here, as build
      // has folded such seats or the call-or-fold branch has taken them.
      menu.add(Action::Fold, 0);
      if (mayCall) menu.add(Action::Call, st.to);
      allin();
    }
    return menu;
  }

  std::vector<double> openSizes(double depth) const {
    if (n_ == 2) return depth <= 25 ? std::vector<double>{2, 2.5} : std::vector<double>{2, 3};
    if (depth <= 25) return {2, 2.5};
    if (depth <= 50) return {2.2, 3};
    return {2.3, 3};
  }

  // Returns the state after the action and leaves st unchanged, so build can apply every option to
  // the same starting point.
  BetState apply(const BetState& st, int m, Action a, double size) const {
    BetState s = st;
    s.needs[m] = false;
    s.canRaise[m] = false;
    switch (a) {
      case Action::Fold: s.folded[m] = true; break;
      case Action::Check: break;
      case Action::Call:
      case Action::Limp:
        // A stack below the bet calls for all it has.
        s.bet[m] = std::min(st.to, stack(m));
        s.entered[m] = true;
        break;
      case Action::Raise:
      case Action::Allin: {
        double amount = std::min(stack(m), size);
        double inc = amount - st.to;
        s.bet[m] = amount;
        s.entered[m] = true;
        s.last = m;
        // A full raise reopens the betting for every other live seat. From a bet of 1, a raise to
        // 2.5 sets minInc to 1.5, so the next full raise must reach 4.
        if (inc >= st.minInc - kChipEps) {
          s.minInc = inc;
          s.level = st.level + 1;
          for (int i = 0; i < n_; ++i)
            if (i != m && !s.folded[i]) s.needs[i] = s.canRaise[i] = true;
        } else {
          // A short all-in counts as an open only in an unraised pot, and minInc stays put. At a
          // bet of 10 with minInc 7, an all-in to 14 makes the seats below 14 act again, but those
          // that have already acted may not raise.
          if (s.level == 0) s.level = 1;
          for (int i = 0; i < n_; ++i)
            if (i != m && !s.folded[i] && s.bet[i] < amount - kChipEps) s.needs[i] = true;
        }
        // Menus offer raises and all-ins only above the old bet, so this value never falls.
        s.to = amount;
        break;
      }
    }
    return s;
  }

  NodeRef terminal(const BetState& st) {
    TerminalNode term;
    term.id = static_cast<int>(t_.terms.size());
    std::vector<double> bets(st.bet.begin(), st.bet.begin() + n_);
    std::vector<bool> folded(st.folded.begin(), st.folded.begin() + n_);
    for (int i = 0; i < n_; ++i)
      if (!st.folded[i]) term.players.push_back(i);
    if (term.players.size() == 1) {
      term.kind = TermKind::Fold;
      // Bets are not capped here: the winner's uncalled chips sit in both its bet and the pot, and
      // cancel when its bet is subtracted.
      term.bet = bets;
      term.winner = term.players[0];
      term.pot = t_.ante;
      for (double b : bets) term.pot += b;
      term.pots.push_back(SidePot{term.pot, term.players});
    } else {
      SidePotResult sp = sidePots(bets, folded, t_.ante);
      term.bet = sp.capped;
      term.pots = sp.pots;
      // The total must be complete before roundEnd, which takes it as an argument.
      for (const SidePot& p : sp.pots) term.pot += p.amount;
      const bet_seats::RoundEnd end = bet_seats::roundEnd(st, t_.stacks, n_, term.players, sp.capped, term.pot);
      term.ip = end.ip;
      term.kind = end.showdown ? TermKind::Showdown : TermKind::Flop;
      term.spr = end.spr;
    }
    t_.terms.push_back(std::move(term));
    return NodeRef{true, static_cast<int>(t_.terms.size()) - 1};
  }
};

}  // namespace

Result<PreflopTree> buildPreflopTree(int n, double S, double ante, const TreeOptions& opts) {
  if (n < 2 || n > kMaxSeats)
    return makeError(fmt::format("arbre préflop : de 2 à {} joueurs", kMaxSeats),
                     fmt::format("preflop tree: 2 to {} players", kMaxSeats));
  if (!opts.stacks.empty() && static_cast<int>(opts.stacks.size()) != n)
    return makeError("un tapis par joueur", "one stack per player");
  PreflopTree tree;
  tree.n = n;
  tree.S = S;
  tree.ante = ante;
  tree.opts = opts;
  // Stacks must be set before the blinds are posted, since a short stack posts only what it has.
  tree.stacks = opts.stacks.empty() ? std::vector<double>(n, S) : opts.stacks;

  BetState st;
  st.bet[n - 2] = std::min(0.5, tree.stacks[n - 2]);
  st.bet[n - 1] = std::min(1.0, tree.stacks[n - 1]);
  for (int i = 0; i < n; ++i) st.needs[i] = st.canRaise[i] = true;
  Builder builder(tree);
  // Passing the big blind as the last seat to act starts the search for the first decision after
  // it.
  tree.root = builder.build(st, n - 1, "");
  return tree;
}

}  // namespace vaskel
