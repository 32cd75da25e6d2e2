/*
 * Finds the stored solution that fits a live hand, replays the hand's actions through its tree and
 * copies the hero's figures into a SolverAdvice. spotAdvice drives this: it measures depths, tries
 * the six library through sixAdvice, and otherwise snaps to the coach data. Both paths share
 * replay, which either reaches the hero's node or gives a reason, and newAdvice, which fills the
 * common fields. coverageOf and coverageIssue then judge how far the real hand lies from the
 * solution. handSolutionNames, requestSolutions and solutionsSettled serve to load solutions ahead
 * of the decisions, and a mutex guards the rebuild of the uneven-stack list.
 */
#include "strategy/preflop/spot_match.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>

#include "core/format.h"

namespace vaskel {

namespace {

// Runs the builder once per language, so numbers inside the sentence are formatted for each.
Text both(const std::function<std::string(Lang)>& build) { return {build(Lang::Fr), build(Lang::En)}; }
Text same(const std::string& s) { return {s, s}; }

bool isRaise(Action a) { return a == Action::Raise || a == Action::Allin; }

// Chips already put in count, so the depth does not shrink as the seat bets: a stack of 1850 with
// 150 in at a big blind of 100 is 20 BB.
double depthOf(const SeatView& s, double bb) { return (s.stack + s.total) / bb; }

// Solver seat of every chair (-1 off the order).
std::vector<int> seatIndex(const LiveHand& hand, const std::vector<int>& order) {
  std::vector<int> out(hand.table.seats.size(), -1);
  // Inverts the order: with five chairs and the order 3, 4, 0 the result is 2, -1, -1, 0, 1.
  for (size_t i = 0; i < order.size(); ++i) out[order[i]] = static_cast<int>(i);
  return out;
}

// Depths per solver seat, each capped at the largest of the others.
std::vector<double> cappedDepths(std::vector<double> d) {
  std::vector<double> out(d.size());
  for (size_t i = 0; i < d.size(); ++i) {
    // Chips that no opponent can match never come into play, so 40, 20, 10 becomes 20, 20, 10.
    // Without this, two tables that play alike could look far apart.
    double other = 0;
    for (size_t j = 0; j < d.size(); ++j)
      if (j != i) other = std::max(other, d[j]);
    out[i] = std::min(d[i], other);
  }
  return out;
}

std::vector<double> seatDepths(const LiveHand& hand, const std::vector<int>& order) {
  std::vector<double> d;
  for (int c : order) d.push_back(depthOf(*hand.table.seats[c], hand.table.bb));
  return d;
}

double maxDeviation(const std::vector<double>& live, const std::vector<double>& solved) {
  // The worst seat decides. Live 20, 10 against solved 20, 11 gives ln 1.1, about 0.095, although
  // the first seat fits exactly.
  double dev = 0;
  for (size_t i = 0; i < live.size() && i < solved.size(); ++i) dev = std::max(dev, logDistance(live[i], solved[i]));
  return dev;
}

// Uneven-stack configurations of the index for (players, ante) with their
// deviation from the live stacks, within the pick tolerance, closest first
// (index order on equal deviation).
struct UnevenConfig {
  std::string id;
  int n = 0, A = 0;
  std::vector<double> capped;  // the configuration's stacks, capped
};
// The index's uneven-stack configurations, parsed once per installed index.
const std::vector<UnevenConfig>& unevenConfigs() {
  static std::mutex mutex;
  static uint64_t version = 0;
  static std::vector<UnevenConfig> configs;
  std::lock_guard<std::mutex> lock(mutex);
  const uint64_t now = solutionIndexVersion();
  // Parsing and capping are repeated only when the index version has changed since the last build.
  if (now != version) {
    configs.clear();
    // Stacks are capped here exactly as the live ones are in unevenWithin, so the two lists
    // compare like with like.
    for (const IndexedConfig& c : configsFor())
      if (!c.cfg.stacks.empty()) configs.push_back({c.id, c.cfg.n, c.cfg.A, cappedDepths(c.cfg.stacks)});
    version = now;
  }
  return configs;
}

std::vector<std::pair<std::string, double>> unevenWithin(const LiveHand& hand, const std::vector<int>& order,
                                                         int players, int ante) {
  std::vector<std::pair<std::string, double>> out;
  const std::vector<double> live = cappedDepths(seatDepths(hand, order));
  for (const UnevenConfig& c : unevenConfigs()) {
    // The length check matters because maxDeviation stops at the shorter list and would overlook
    // the seats left over.
    if (c.A != ante || c.n != players || static_cast<int>(c.capped.size()) != players) continue;
    double dev = maxDeviation(live, c.capped);
    if (dev <= kUnevenPickTolerance) out.emplace_back(c.id, dev);
  }
  // A stable sort keeps index order between equal deviations, which makes the pick repeatable.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return out;
}

std::vector<std::string> namesFor(int players, double grid, int ante) {
  SolutionConfig multi = plainConfig(players, grid, ante);
  multi.multi = true;
  // In order of preference: the two-size solution, the plain one, then the plain one with the
  // opposite ante. `ante` has to be 0 or 1 for 1 - ante to be a valid flag.
  return {configName(multi), plainConfigName(players, grid, ante), plainConfigName(players, grid, 1 - ante)};
}

// Outcome of a replay: `node` is set on success and `reason` on failure. The three villain fields
// are filled together and describe the last raise by someone other than the hero, or stay -1 when
// there was none.
struct Replay {
  int node = -1;
  std::optional<Text> reason;
  int villainSeat = -1;
  int villainNode = -1;
  int villainIndex = -1;
};

enum class Library : uint8_t { Six, Coach };

// Walks the street-0 actions from the root. `stored` says whether the six
// solution holds a node (always true for the coach data).
Replay replay(const LiveHand& hand, const std::vector<int>& order, int heroSolverSeat, NodeRef root,
              const std::vector<DecisionNode>& nodes, const std::function<bool(int)>& stored, double grid,
              Library lib) {
  Replay r;
  const std::vector<int> seatOf = seatIndex(hand, order);
  const double bb = hand.table.bb;
  NodeRef cur = root;
  const bool six = lib == Library::Six;
  for (const LiveAction& a : hand.actions) {
    // Tested before each action, so a hand that goes on after the tree has closed is reported
    // instead of indexing past it.
    if (cur.terminal || cur.index < 0) {
      r.reason = Text{"fin de l’arbre", "end of the tree"};
      return r;
    }
    const DecisionNode& node = nodes[cur.index];
    if (six && !stored(node.id)) {
      r.reason = Text{"hors équilibre", "off equilibrium"};
      return r;
    }
    const int s = a.seat >= 0 && a.seat < static_cast<int>(seatOf.size()) ? seatOf[a.seat] : -1;
    if (s != node.p) {
      // The tree skips seats it has already dropped. In the coach data, once a seat re-raises,
      // play goes straight back to the opener, so the folds of the seats in between have no node
      // and are passed over; any other move from such a seat leaves the tree.
      if (a.move == LiveMove::Fold) continue;
      r.reason = six ? Text{"hors de l’arbre", "outside the tree"} : same("multiway");
      return r;
    }
    // Sizes need not be exact here: the closest tree action is taken, and sizeNote measures the
    // gap to the hero's call afterwards.
    const int idx = matchAction(node, a.move, a.to / bb, a.allIn, grid);
    if (idx < 0) {
      const std::string name = liveMoveName(a.move);
      const auto has = [&](Action x) { return std::find(node.actions.begin(), node.actions.end(), x) != node.actions.end(); };
      // A flat call where the tree lets nobody flat (the coach data: only the
      // big blind calls an open) makes the pot multiway.
      if (!six && a.move == LiveMove::Call && !has(Action::Call) && !has(Action::Check) && !has(Action::Limp))
        r.reason = same("multiway");
      else if (six)
        r.reason = Text{"action " + name + " hors de l’arbre", "action " + name + " outside the tree"};
      else
        r.reason = same("action " + name);
      return r;
    }
    // Later raises overwrite earlier ones, so the villain ends up as the hero's most recent
    // aggressor.
    if (isRaise(node.actions[idx]) && s != heroSolverSeat) {
      r.villainSeat = s;
      r.villainNode = node.id;
      r.villainIndex = idx;
    }
    cur = node.children[idx];
  }
  // Having consumed every action is not enough: the tree must now be waiting for the hero,
  // otherwise the figures would belong to another seat.
  if (cur.terminal || cur.index < 0 || nodes[cur.index].p != heroSolverSeat) {
    r.reason = six ? Text{"hors de l’arbre", "outside the tree"} : same("multiway");
    return r;
  }
  // The loop checks a node only when an action is taken from it, so the final one needs its own
  // check.
  if (six && !stored(cur.index)) {
    r.reason = Text{"hors équilibre", "off equilibrium"};
    return r;
  }
  r.node = cur.index;
  return r;
}

// The size note and gap: the last street-0 raise or bet against the size of
// the hero node's call.
void sizeNote(const LiveHand& hand, const DecisionNode& node, SolverAdvice& adv) {
  const LiveAction* last = nullptr;
  for (const LiveAction& a : hand.actions)
    if (a.move == LiveMove::Raise || a.move == LiveMove::Bet) last = &a;
  // An all-in is no chosen size, so it gets neither gap nor note.
  if (!last || last->allIn) return;
  int call = -1;
  for (size_t i = 0; i < node.actions.size(); ++i)
    if (node.actions[i] == Action::Call) call = static_cast<int>(i);
  // Without a call to compare with, sizeGap stays empty and coverageIssue skips the size test.
  if (call < 0 || node.sizes[call] <= 0) return;
  const double raise = last->to / hand.table.bb, size = node.sizes[call];
  // Relative to the solved size: a raise to 2.8 against 2.5 gives 0.12 and only records the gap,
  // while a raise to 3 gives 0.2 and adds the sentence.
  adv.sizeGap = std::fabs(raise / size - 1);
  if (*adv.sizeGap > kSizeTolerance)
    adv.sizeNote = both([&](Lang l) {
      return l == Lang::Fr ? "Relance réelle à " + oneDecimal(raise, l) + " BB, solution calculée pour " +
                                 oneDecimal(size, l) + " BB."
                           : "Actual raise to " + oneDecimal(raise, l) + " BB, solution computed for " +
                                 oneDecimal(size, l) + " BB.";
    });
}

// The advice's spot and node, and the size note against the node's call.
std::shared_ptr<SolverAdvice> newAdvice(const LiveHand& hand, const DecisionNode& node, int n, double S, double ante,
                                        double realS, double realAnte, int hero, const std::vector<int>& order) {
  // Frequencies, values, ranges and villain fields are left for the caller, since the two
  // libraries store them differently.
  auto adv = std::make_shared<SolverAdvice>();
  adv->n = n;
  adv->S = S;
  adv->ante = ante;
  adv->realS = realS;
  adv->realAnte = realAnte;
  adv->heroSeat = hero;
  adv->order = order;
  adv->node = node.id;
  adv->nodeKey = node.key;
  for (Action a : node.actions) adv->actions.push_back(actionName(a));
  adv->sizes = node.sizes;
  adv->seatRole = seatRole(n, node.p);
  sizeNote(hand, node, *adv);
  return adv;
}

}  // namespace

const char* liveMoveName(LiveMove m) {
  switch (m) {
    case LiveMove::Fold: return "fold";
    case LiveMove::Check: return "check";
    case LiveMove::Call: return "call";
    case LiveMove::Bet: return "bet";
    case LiveMove::Raise: return "raise";
  }
  return "?";
}

int SolverAdvice::actionIndex(const std::string& a) const {
  for (size_t i = 0; i < actions.size(); ++i)
    if (actions[i] == a) return static_cast<int>(i);
  return -1;
}

// spotAdvice sets one of the two pointers, depending on the library that answered; with neither
// the name is empty.
std::string solutionName(const SolverAdvice& a) {
  if (a.six) return a.six->id;
  if (a.coach) return coachConfigName(a.coach->cfg);
  return "";
}

// Distances are ratios, so 11 against 10 and 10 against 11 both give about 0.095. The floor keeps
// the logarithm finite for a depth of zero; `reference` must be positive.
double logDistance(double real, double reference) { return std::fabs(std::log(std::max(0.000001, real) / reference)); }

double nearestSolutionDepth(double depth) {
  // The tie rule depends on kSixDepths being in ascending order.
  double best = kSixDepths[0];
  for (double g : kSixDepths)
    if (std::fabs(depth - g) < std::fabs(depth - best)) best = g;  // strict: the smaller wins a tie
  return best;
}

std::vector<int> solverSeatOrder(const LiveHand& hand) { return preflopOrder(hand.table); }

std::string seatRole(int n, int seat) {
  if (n == 2) return seat == 0 ? "SB" : "BB";
  if (seat == n - 2) return "SB";
  if (seat == n - 1) return "BB";
  static const char* kFromButton[] = {"BTN", "CO", "HJ", "LJ", "MP", "UTG+1", "UTG"};
  // Counts back from the button: with 6 players seat 3 gives 0, "BTN", and seat 0 gives 3, "LJ".
  // Seats further back than the table reaches are "UTG".
  const int k = n - 3 - seat;
  return k >= 0 && k < 7 ? kFromButton[k] : "UTG";
}

LiveDepths liveDepths(const LiveHand& hand, int heroSeat) {
  LiveDepths d;
  const TableView& t = hand.table;
  // Folded players still count here, since the solution is chosen by the number dealt in; only the
  // depths below leave them out.
  d.players = static_cast<int>(occupiedSeats(t).size());
  d.hero = depthOf(*t.seats[heroSeat], t.bb);
  for (int c : occupiedSeats(t)) {
    if (c == heroSeat || t.seats[c]->folded) continue;
    d.largestOther = std::max(d.largestOther, depthOf(*t.seats[c], t.bb));
  }
  // A hero with 40 BB facing live stacks of 25 and 15 plays for 25. If all the others have folded
  // this is 0.
  d.effective = std::min(d.hero, d.largestOther);
  d.ante = t.deadAntes / t.bb;
  return d;
}

int matchAction(const DecisionNode& node, LiveMove live, double raiseTo, bool allIn, double gridDepth) {
  auto find = [&](Action a) {
    for (size_t i = 0; i < node.actions.size(); ++i)
      if (node.actions[i] == a) return static_cast<int>(i);
    return -1;
  };
  switch (live) {
    case LiveMove::Fold: return find(Action::Fold);
    case LiveMove::Check: return find(Action::Check);
    case LiveMove::Call: {
      const int limp = find(Action::Limp);
      // A call to about 1 BB is a limp wherever the node offers one; the extra 0.01 absorbs
      // rounding in the division by the big blind.
      if (limp >= 0 && raiseTo <= 1.01) return limp;
      const int call = find(Action::Call);
      // Where there is nothing to call in the tree, a live call is read as a check.
      return call >= 0 ? call : find(Action::Check);
    }
    case LiveMove::Bet:
    case LiveMove::Raise: {
      // A raise to 60% of the grid depth or more is treated as all-in even with chips behind: 12
      // BB or more on a 20 BB grid.
      if (allIn || raiseTo >= 0.6 * gridDepth) return find(Action::Allin);
      int best = -1;
      double gap = 0;
      for (size_t i = 0; i < node.actions.size(); ++i) {
        if (node.actions[i] != Action::Raise || node.sizes[i] <= 0) continue;
        // Closeness is by ratio, not by difference: with sizes 2 and 5, a raise to 3.4 goes to 5
        // (0.39 against 0.53) although 2 is nearer in chips. On a tie the earlier action stays.
        const double g = std::fabs(std::log(std::max(0.000001, raiseTo) / node.sizes[i]));
        if (best < 0 || g < gap) {
          best = static_cast<int>(i);
          gap = g;
        }
      }
      return best;
    }
  }
  return -1;
}

NodeFigures nodeFigures(const PreflopSolution& sol, const DecisionNode& node, int cls) {
  NodeFigures f;
  const float* st = sol.strategy(node.id);
  const float* ev = sol.evs(node.id);
  // An empty result means the node has no strategy or no values, so callers must not index it
  // unchecked.
  if (!st || !ev) return f;
  const size_t q = node.actions.size();
  for (size_t a = 0; a < q; ++a) {
    // Rows are per action and columns per class, so the hero's figures lie kClassCount entries
    // apart.
    f.freq.push_back(st[a * kClassCount + cls]);
    f.ev.push_back(ev[a * kClassCount + cls]);
    Range r;
    std::array<float, kClassCount> e;
    for (int c = 0; c < kClassCount; ++c) {
      r[c] = st[a * kClassCount + c];
      e[c] = ev[a * kClassCount + c];
    }
    f.range.push_back(r);
    f.evAll.push_back(e);
  }
  return f;
}

std::vector<std::string> sixCandidates(const LiveHand& hand, const std::vector<int>& order, int players,
                                       double gridDepth, int ante) {
  std::vector<std::string> out;
  // Same order of preference as pickSixSolution, so what is loaded ahead matches what will be
  // asked for.
  for (auto& [id, dev] : unevenWithin(hand, order, players, ante)) out.push_back(id);
  for (const std::string& name : namesFor(players, gridDepth, ante))
    if (inIndex(name)) out.push_back(name);
  return out;
}

std::optional<PickedSix> pickSixSolution(const LiveHand& hand, const std::vector<int>& order, int players,
                                         double gridDepth, int ante) {
  auto uneven = unevenWithin(hand, order, players, ante);
  // Only the closest uneven configuration is tried; if it is not available now, the choice falls
  // to the even-stack names instead of a worse uneven fit.
  if (!uneven.empty())
    if (SolutionPtr sol = solutionNow(uneven.front().first)) return PickedSix{sol, uneven.front().second};
  for (const std::string& name : namesFor(players, gridDepth, ante))
    if (SolutionPtr sol = solutionNow(name)) return PickedSix{sol, std::nullopt};
  return std::nullopt;
}

SixAdviceResult sixAdvice(const LiveHand& hand, int heroSeat, int heroClass, double eff, double anteBB) {
  SixAdviceResult out;
  const std::vector<int> order = solverSeatOrder(hand);
  const int players = static_cast<int>(order.size());
  const double grid = nearestSolutionDepth(eff);
  // Six-library antes are either 0 or 1 BB in total. A live ante of 0.4 looks for 0 first, and the
  // remaining gap of 0.4 later exceeds kAnteTolerance.
  const int ante = anteBB >= 0.5 ? 1 : 0;
  auto picked = pickSixSolution(hand, order, players, grid, ante);
  // Leaving both fields empty tells spotAdvice that no solution was available, as opposed to
  // `off`, where one was found but the hand left its tree.
  if (!picked) return out;
  const PreflopSolution& sol = *picked->solution;
  const std::vector<int> seatOf = seatIndex(hand, order);
  const int hero = seatOf[heroSeat];
  Replay r = replay(hand, order, hero, sol.tree.root, sol.tree.nodes, [&](int id) { return sol.stored(id); }, grid,
                    Library::Six);
  if (r.reason) {
    out.off = r.reason;
    return out;
  }
  const DecisionNode& node = sol.tree.nodes[r.node];
  auto adv = newAdvice(hand, node, players, sol.S, sol.A, eff, anteBB, hero, order);
  adv->six = picked->solution;
  if (!sol.cfg.stacks.empty()) {
    adv->uneven = true;
    Text head = both([&](Lang l) {
      std::string list;
      for (size_t i = 0; i < sol.cfg.stacks.size(); ++i) {
        if (i) list += " · ";
        list += seatRole(players, static_cast<int>(i)) + " " + oneDecimal(sol.cfg.stacks[i], l);
      }
      return (l == Lang::Fr ? "Solution à tapis inégaux : " : "Solution with uneven stacks: ") + list + " BB.";
    });
    // The stacks come first and the size remark follows in the same note, so neither replaces the
    // other.
    if (adv->sizeNote) {
      head.fr += " " + adv->sizeNote->fr;
      head.en += " " + adv->sizeNote->en;
    }
    adv->sizeNote = head;
  }
  NodeFigures f = nodeFigures(sol, node, heroClass);
  adv->freq = std::move(f.freq);
  adv->ev = std::move(f.ev);
  adv->range = std::move(f.range);
  adv->evAll = std::move(f.evAll);
  // Of the per-entry exploitability figures the worst is reported.
  for (float x : sol.exploit) adv->exploitMbb = std::max(adv->exploitMbb, static_cast<double>(x));
  // Measured against the solution actually picked, which may be the one with the opposite ante.
  adv->anteGap = std::fabs(anteBB - sol.A);
  adv->depthDev = picked->deviation ? *picked->deviation : logDistance(eff, grid);
  if (r.villainSeat >= 0) {
    const DecisionNode& vn = sol.tree.nodes[r.villainNode];
    const float* st = sol.strategy(vn.id);
    adv->villainSeat = r.villainSeat;
    adv->villainChair = order[r.villainSeat];
    adv->villainAction = actionName(vn.actions[r.villainIndex]);
    if (st) {
      Range v;
      // This is the row for the raise alone: how often each class makes it at that node, not
      // weighted by how the villain got there.
      for (int c = 0; c < kClassCount; ++c) v[c] = st[r.villainIndex * kClassCount + c];
      adv->villainRange = v;
    }
  }
  out.advice = adv;
  return out;
}

SpotAdviceResult spotAdvice(const LiveHand& hand, int heroSeat, int heroClass) {
  SpotAdviceResult out;
  if (!hand.preflop) {
    out.offTree = same("postflop");
    return out;
  }
  const LiveDepths d = liveDepths(hand, heroSeat);
  if (d.players < 2 || d.players > 9) {
    out.offTree = same("format");
    return out;
  }
  const bool sixFormat = d.players <= 6 && hasSolutions();
  // Below 9.5 BB only a full six-library answer is accepted. If the hand has left that tree its
  // reason is dropped, and the spot is reported as push-or-fold.
  if (d.effective < 9.5 && sixFormat) {
    SixAdviceResult six = sixAdvice(hand, heroSeat, heroClass, d.effective, d.ante);
    if (six.advice) {
      out.advice = six.advice;
      return out;
    }
  }
  if (d.effective < 9.5) {
    out.offTree = same("pushfold");
    return out;
  }
  if (sixFormat) {
    SixAdviceResult six = sixAdvice(hand, heroSeat, heroClass, d.effective, d.ante);
    if (six.advice) {
      out.advice = six.advice;
      return out;
    }
    // A hand that left the six tree stops here with that reason; the coach data is consulted only
    // when no six solution could be picked.
    if (six.off) {
      out.offTree = six.off;
      return out;
    }
  }
  // Depth and ante are snapped to the nearest solved values; the distances kept in depthDev and
  // anteGap let coverageIssue reject a poor fit.
  const double grid = nearestCoachDepth(d.effective);
  const double ante = nearestCoachAnte(d.ante);
  auto cs = coachSolution(d.players, grid, ante);
  if (!cs) {
    out.offTree = Text{"données", "data"};
    return out;
  }
  const std::vector<int> order = solverSeatOrder(hand);
  const int hero = seatIndex(hand, order)[heroSeat];
  Replay r = replay(hand, order, hero, cs->tree.root, cs->tree.nodes, [](int) { return true; }, grid, Library::Coach);
  if (r.reason) {
    out.offTree = r.reason;
    return out;
  }
  const DecisionNode& node = cs->tree.nodes[r.node];
  auto adv = newAdvice(hand, node, d.players, grid, ante, d.effective, d.ante, hero, order);
  adv->coach = cs;
  CoachFigures f = coachNodeFigures(*cs, node, heroClass);
  adv->freq = f.freq;
  adv->ev = f.ev;
  for (size_t a = 0; a < f.range.size(); ++a) {
    Range rg;
    std::array<float, kClassCount> e;
    for (int c = 0; c < kClassCount; ++c) {
      // The stored figures are narrowed to float so both libraries fill the same Range type.
      rg[c] = static_cast<float>(f.range[a][c]);
      e[c] = static_cast<float>(f.evAll[a][c]);
    }
    adv->range.push_back(rg);
    adv->evAll.push_back(e);
  }
  for (float x : cs->exploit) adv->exploitMbb = std::max(adv->exploitMbb, static_cast<double>(x));
  adv->anteGap = std::fabs(d.ante - ante);
  adv->depthDev = logDistance(d.effective, grid);
  if (r.villainSeat >= 0) {
    const DecisionNode& vn = cs->tree.nodes[r.villainNode];
    CoachFigures vf = coachNodeFigures(*cs, vn, heroClass);
    adv->villainSeat = r.villainSeat;
    adv->villainChair = order[r.villainSeat];
    adv->villainAction = actionName(vn.actions[r.villainIndex]);
    Range v;
    for (int c = 0; c < kClassCount; ++c) v[c] = static_cast<float>(vf.range[r.villainIndex][c]);
    adv->villainRange = v;
  }
  out.advice = adv;
  return out;
}

CoverageFigures coverageOf(const SolverAdvice& a) {
  return CoverageFigures{a.depthDev, a.realS, a.S, a.anteGap, a.realAnte, a.ante, a.sizeGap, a.uneven};
}

std::optional<Text> coverageIssue(const CoverageFigures& f) {
  // Turns the log distance back into a percentage: 0.1823 reads as 20%.
  const double gap = std::exp(f.depthDev) - 1;
  // Depth is judged first, and ante and size matter only within it. Against a 20 BB solution 22 BB
  // passes, while 18 BB fails, because 20 / 18 is already 11% away.
  if (f.depthDev <= kDepthTolerance) {
    if (f.anteGap > kAnteTolerance)
      return both([&](Lang l) {
        return l == Lang::Fr ? "ante réelle " + oneDecimal(f.realAnte, l) + " BB, solution calculée avec " +
                                   oneDecimal(f.ante, l) + " BB"
                             : "actual ante " + oneDecimal(f.realAnte, l) + " BB, solution computed with " +
                                   oneDecimal(f.ante, l) + " BB";
      });
    if (f.sizeGap && *f.sizeGap > kSizeTolerance)
      return both([&](Lang l) {
        return l == Lang::Fr ? "taille de relance à " + pct(*f.sizeGap, l) + " de celle de l'arbre (tolérance 15 %)"
                             : "raise size " + pct(*f.sizeGap, l) + " away from the tree's (tolerance 15%)";
      });
    return std::nullopt;
  }
  // With uneven stacks no single effective depth explains the gap, so only the percentage is
  // quoted.
  if (f.uneven)
    return both([&](Lang l) {
      return l == Lang::Fr ? "tapis réels trop éloignés de la solution calculée (écart " + pct(gap, l) +
                                 ", tolérance 10 %)"
                           : "actual stacks too far from the computed solution (gap " + pct(gap, l) +
                                 ", tolerance 10%)";
    });
  return both([&](Lang l) {
    return l == Lang::Fr ? "tapis effectif " + oneDecimal(f.realS, l) + " BB, solution calculée pour " +
                               oneDecimal(f.S, l) + " BB (écart " + pct(gap, l) + ", tolérance 10 %)"
                         : "effective stack " + oneDecimal(f.realS, l) + " BB, solution computed for " +
                               oneDecimal(f.S, l) + " BB (gap " + pct(gap, l) + ", tolerance 10%)";
  });
}

std::vector<ShoveCallerRange> shoveCallers(const SolverAdvice& adv) {
  std::vector<ShoveCallerRange> out;
  const int allin = adv.actionIndex("allin");
  if (allin < 0) return out;
  const std::vector<DecisionNode>* nodes = nullptr;
  std::function<bool(int)> stored;
  std::shared_ptr<const CoachSolution> cs = adv.coach;
  if (adv.six) {
    nodes = &adv.six->tree.nodes;
    stored = [&](int id) { return adv.six->stored(id); };
  } else {
    // An advice without its coach pointer has the solution fetched again from its own players,
    // depth and ante; `cs` then keeps the tree alive for the walk below.
    if (!cs) cs = coachSolution(adv.n, adv.S, adv.ante);
    if (!cs) return out;
    nodes = &cs->tree.nodes;
    stored = [](int) { return true; };
  }
  // Starts at whoever faces the hero's all-in. If a button shove gives both blinds a decision, the
  // small blind is listed first, then its fold leads to the big blind, and that fold closes the
  // hand.
  NodeRef cur = (*nodes)[adv.node].children[allin];
  while (!cur.terminal && cur.index >= 0 && stored(cur.index)) {
    const DecisionNode& node = (*nodes)[cur.index];
    int call = -1, fold = -1;
    for (size_t i = 0; i < node.actions.size(); ++i) {
      if (node.actions[i] == Action::Call) call = static_cast<int>(i);
      if (node.actions[i] == Action::Fold) fold = static_cast<int>(i);
    }
    // A node lacking either action is not an answer to a shove, so the walk ends there.
    if (call < 0 || fold < 0) break;
    Range r;
    if (adv.six) {
      const float* st = adv.six->strategy(node.id);
      for (int c = 0; c < kClassCount; ++c) r[c] = st[call * kClassCount + c];
    } else {
      CoachFigures f = coachNodeFigures(*cs, node, 0);
      for (int c = 0; c < kClassCount; ++c) r[c] = static_cast<float>(f.range[call][c]);
    }
    out.push_back({node.p, r});
    // Following the fold makes each range conditional on all the earlier seats having passed.
    cur = node.children[fold];
  }
  return out;
}

std::vector<std::string> handSolutionNames(const LiveHand& hand) {
  std::vector<std::string> out;
  const TableView& t = hand.table;
  const std::vector<int> order = solverSeatOrder(hand);
  const int players = static_cast<int>(order.size());
  if (players < 2 || players > 6 || !hasSolutions()) return out;
  // The same 0.5 BB cut as in sixAdvice; if the two differed, the names loaded would not be the
  // ones looked up.
  const int ante = t.deadAntes / t.bb >= 0.5 ? 1 : 0;
  const std::vector<double> d = seatDepths(hand, order);
  // A decision's effective stack is min(own depth, largest depth of those
  // still in): always the smaller depth of some pair of seats.
  std::vector<double> grids;
  for (size_t i = 0; i < d.size(); ++i)
    for (size_t j = i + 1; j < d.size(); ++j) {
      // Depths of 40, 25 and 15 give pair minimums of 25, 15 and 15, so at most two grid points to
      // cover.
      const double g = nearestSolutionDepth(std::min(d[i], d[j]));
      if (std::find(grids.begin(), grids.end(), g) == grids.end()) grids.push_back(g);
    }
  for (double g : grids)
    for (const std::string& name : sixCandidates(hand, order, players, g, ante))
      if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  return out;
}

void requestSolutions(const std::vector<std::string>& names) {
  // The returned pointer is dropped; the call is made for the load it starts.
  for (const std::string& name : names) solutionNow(name);
}

bool solutionsSettled(const std::vector<std::string>& names) {
  // One pending name is enough to answer false, and an empty list counts as settled. A true result
  // does not mean the solutions exist, since a failed load also settles.
  for (const std::string& name : names)
    if (solutionPending(name)) return false;
  return true;
}

}  // namespace vaskel
