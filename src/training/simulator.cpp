/*
 * Runs the preflop trainer's rules on top of stored solver solutions. Grading compares a chosen
 * action with the solver's frequencies and EVs, then lets the roll and the clock override the
 * verdict. Targeted questions filter and weight the stored nodes, then deal hands that fit each
 * seat's range at the node picked. The live table keeps no state between calls: it replays a hand
 * from its seed and the hero's past actions until the next hero decision or an ending. The review
 * schedule and the zero-mistakes counter are plain values that the caller owns and passes in after
 * an answer.
 */
#include "training/simulator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "core/rng.h"
#include "core/eval.h"
#include "core/format.h"
#include "core/text.h"
#include "strategy/answer_grade.h"

namespace vaskel {

const std::array<Tolerance, 3>& tolerances() {
  // Built once and kept for the life of the program, so the pointers handed out by toleranceById
  // stay valid.
  static const std::array<Tolerance, 3> list{{{"stricte", 0.2, 0.02}, {"normale", 0.1, 0.05}, {"souple", 0.05, 0.15}}};
  return list;
}

// Matches the exact id and returns null for an unknown one, so callers have to test the result
// before using it.
const Tolerance* toleranceById(std::string_view id) {
  for (const Tolerance& t : tolerances())
    if (t.id == id) return &t;
  return nullptr;
}

namespace {

int bestAction(const std::vector<double>& ev) {
  int best = 0;
  // The strict comparison keeps the earliest action on equal EVs.
  for (size_t a = 1; a < ev.size(); ++a)
    if (ev[a] > ev[best]) best = static_cast<int>(a);
  return best;
}

}  // namespace

// Grades in three passes whose order matters: frequency and EV loss first, then the roll, then the
// timeout, which has the last word. freq and ev must be non-empty and of equal length, and chosen
// must be a valid index into both.
SimGrade gradeDecision(const std::vector<double>& freq, const std::vector<double>& ev, int chosen,
                       const Tolerance& tol, int roll, bool timeout) {
  SimGrade g;
  g.chosen = chosen;
  g.best = bestAction(ev);
  g.timeout = timeout;
  g.evLoss = std::max(0.0, ev[g.best] - ev[chosen]);
  // Either test is enough. Under "normale", an action played 9 % of the time that loses 0.06 BB
  // fails both (0.1 and 0.05); under "souple" its frequency passes 0.05.
  g.correct = freq[chosen] >= tol.minFreq || g.evLoss < tol.maxLoss;
  // An action played at least half the time is perfect even if another has a higher EV, as with
  // frequencies 0.6/0.4 and EVs 0.5/0.7.
  if (chosen == g.best || freq[chosen] >= 0.5) g.severity = "parfait";
  else if (g.correct) g.severity = "correct";
  else g.severity = lossSeverity(g.evLoss);

  // banded sums the frequencies that reach the floor, so that the roll can share out 100 points
  // among those actions alone.
  int played = 0;
  double banded = 0;
  for (double f : freq)
    if (f >= kMixedFloor) ++played, banded += f;
  g.mixed = played >= 2;
  if (roll > 0 && g.mixed) {
    // Bands in button order, each frequency of at least the floor rescaled to 100.
    double edge = 0;
    for (size_t a = 0; a < freq.size(); ++a) {
      if (freq[a] < kMixedFloor) continue;
      // With frequencies 0.03, 0.37 and 0.60, banded is 0.97 and the edges fall at about 38.1 and
      // 100: a roll of 38 picks the second action, 39 the third.
      edge += 100 * freq[a] / banded;
      // Set before the edge is tested, so the last band still wins if rounding leaves its edge
      // slightly under 100.
      g.rngAction = static_cast<int>(a);
      if (roll <= edge + 1e-9) break;
    }
    // The rolled action becomes perfect whatever its EV loss. Another acceptable action drops to
    // an inaccuracy, and one that was already wrong keeps its severity.
    if (chosen == g.rngAction) {
      g.correct = true;
      g.severity = "parfait";
    } else if (g.correct) {
      g.correct = false;
      g.severity = "imprecision";
    }
  }
  // Running out of time removes any credit, including that of the roll, but does not soften a
  // worse severity.
  if (timeout) {
    g.correct = false;
    if (g.severity == "parfait" || g.severity == "correct") g.severity = "imprecision";
  }
  return g;
}

double recordedLoss(const SimGrade& g) {
  if (g.correct) return 0;
  // A miss can have an EV loss of 0, for example when the roll asked for the other of two equal
  // actions; the floor keeps it from being recorded as free.
  return std::max(g.evLoss, g.timeout ? 0.1 : 0.01);
}

int timeoutAction(const std::vector<Action>& actions) {
  // Two separate passes, so a check wins even when the fold is listed before it: fold, check,
  // raise gives index 1.
  for (size_t a = 0; a < actions.size(); ++a)
    if (actions[a] == Action::Check) return static_cast<int>(a);
  for (size_t a = 0; a < actions.size(); ++a)
    if (actions[a] == Action::Fold) return static_cast<int>(a);
  return 0;
}

int deadlineSeconds(int timer, std::string_view mode) {
  // A positive timer wins even in the exam; the exam's own limit applies only when the timer is
  // off.
  if (timer > 0) return timer;
  return mode == "examen" ? kExamSeconds : 0;
}

std::string gridShown(std::string_view gridMode, int streak, std::string_view mode, bool answered) {
  // Tested before the answered flag, so the exam keeps the grid hidden even after the answer.
  if (mode == "examen") return "hidden";
  if (answered || gridMode == "visible") return "full";
  if (gridMode == "partielle") return "partial";
  if (gridMode == "cachee") return "hidden";
  // Any other grid mode is treated as progressive: full for streaks 0 to 2, partial for 3 to 5,
  // hidden from 6.
  if (streak < 3) return "full";
  return streak < 6 ? "partial" : "hidden";
}

bool inHeroFamily(int heroCls, int cls) {
  const HandClass& h = handClass(heroCls);
  const HandClass& c = handClass(cls);
  // A hero's pair matches other pairs of any rank. Otherwise AKs matches A2s but neither AKo
  // (suitedness) nor KQs (high card).
  if (h.pair) return c.pair;
  return !c.pair && c.hi == h.hi && c.suited == h.suited;
}

// ---- targeted spots ---------------------------------------------------------

namespace {

// The combos of a class that share no card with the used mask; the result is empty when the class
// is fully blocked.
std::vector<Combo> freeCombos(int cls, CardMask used) {
  std::vector<Combo> out;
  for (const Combo& c : handClass(cls).combos)
    if ((c.mask() & used) == 0) out.push_back(c);
  return out;
}

// The stored spots of a solution, described once per loaded solution.
const std::vector<SpotDescription>& spotsOf(const SolutionPtr& sol) {
  static std::mutex guard;
  // Keyed by address, but the weak pointer is what proves an entry current: a new solution may be
  // allocated where a freed one stood. It also keeps the cache from holding solutions in memory.
  static std::map<const PreflopSolution*, std::pair<std::weak_ptr<const PreflopSolution>, std::vector<SpotDescription>>> cache;
  std::lock_guard lock(guard);
  auto it = cache.find(sol.get());
  if (it == cache.end() || it->second.first.expired()) {
    // Drops the expired entries before adding one. Entries of live solutions stay, and map nodes
    // do not move, so a reference returned earlier holds as long as its caller keeps the solution.
    for (auto k = cache.begin(); k != cache.end();) k = k->second.first.expired() ? cache.erase(k) : std::next(k);
    it = cache.insert_or_assign(sol.get(), std::make_pair(std::weak_ptr(sol), listSpotDescriptions(*sol))).first;
  }
  return it->second.second;
}

// An empty list means no filter, so it accepts any value.
bool listed(const std::vector<std::string>& list, const std::string& x) {
  return list.empty() || std::find(list.begin(), list.end(), x) != list.end();
}

}  // namespace

// Weights the hero's classes at the node, draws one, then deals the other seats in turn from their
// own ranges without reusing a card. A deal that leaves a seat with no possible hand is thrown
// away and started again from the hero's draw.
std::optional<SimQuestion> questionAt(const SolutionPtr& sol, int node, const std::string& focus, Rng& rng, int cls) {
  if (!sol || !sol->stored(node)) return std::nullopt;
  const DecisionNode& d = sol->tree.nodes[node];
  const int q = static_cast<int>(d.actions.size());
  const float* strat = sol->strategy(node);
  const float* ev = sol->evs(node);
  std::vector<Range> reach;
  for (int s = 0; s < sol->n; ++s) reach.push_back(reachRange(*sol, d, s));
  std::vector<double> heroW(kClassCount, 0);
  for (int c = 0; c < kClassCount; ++c) {
    if (cls >= 0 && c != cls) continue;
    // Combos times reach, so an offsuit class (12 combos) at reach 0.5 weighs the same as a pair
    // (6 combos) at full reach.
    double w = handClass(c).comboCount() * static_cast<double>(reach[d.p][c]);
    if (cls >= 0) w = std::max(w, 1e-9);  // a review keeps its class even where it no longer arrives
    if (focus == "hard" && w > 0) {
      std::vector<double> e;
      double top = 0;
      // Strategy and EV tables are laid out action by action, with one entry per class inside each
      // action.
      for (int a = 0; a < q; ++a) e.push_back(ev[a * kClassCount + c]), top = std::max(top, static_cast<double>(strat[a * kClassCount + c]));
      std::sort(e.rbegin(), e.rend());
      double gap = q > 1 ? e[0] - e[1] : 0;
      // A hand counts as hard when its two best EVs are less than 0.3 apart or no action reaches
      // 90 %. The others stay possible but rare: a weight of 12 becomes 0.72.
      if (!(gap < 0.3 || top < 0.9)) w *= 0.06;
    }
    heroW[c] = w;
  }
  for (int attempt = 0; attempt < 20; ++attempt) {
    int hc = drawPositiveWeighted(heroW, rng);
    // A negative draw means there is no positive weight. The weights do not change between tries,
    // so trying again would not help.
    if (hc < 0) return std::nullopt;
    SimQuestion out{sol, node, d.p, hc, std::vector<std::array<Card, 2>>(sol->n)};
    const auto& combos = handClass(hc).combos;
    const Combo& pick = combos[rng.integer(static_cast<int>(combos.size()))];
    out.hands[d.p] = {pick.a, pick.b};
    CardMask used = pick.mask();
    bool dealt = true;
    for (int s = 0; s < sol->n && dealt; ++s) {
      if (s == d.p) continue;
      std::vector<double> w(kClassCount, 0);
      // Counts only combos still free, so earlier cards shift the odds: once an ace is out, AA has
      // 3 combos left instead of 6.
      for (int c = 0; c < kClassCount; ++c)
        if (reach[s][c] > 0) w[c] = static_cast<double>(freeCombos(c, used).size()) * reach[s][c];
      int oc = drawPositiveWeighted(w, rng);
      if (oc < 0) {
        dealt = false;
        break;
      }
      // The class was drawn with a positive weight, so at least one combo is free here.
      std::vector<Combo> free = freeCombos(oc, used);
      const Combo& o = free[rng.integer(static_cast<int>(free.size()))];
      out.hands[s] = {o.a, o.b};
      used |= o.mask();
    }
    if (dealt) return out;
  }
  return std::nullopt;
}

Result<SimQuestion> targetedQuestion(const std::vector<SolutionPtr>& sols, const SpotCriteria& c, Rng& rng) {
  struct Candidate {
    // Points into the caller's vector, which outlives this call.
    const SolutionPtr* sol;
    int node;
  };
  std::vector<Candidate> cands;
  std::vector<double> weight;
  for (const SolutionPtr& sol : sols) {
    if (!sol) continue;
    for (const SpotDescription& d : spotsOf(sol)) {
      // A node key replaces the position and kind filters altogether; they are not consulted when
      // it is set.
      if (c.nodeKey ? d.key != *c.nodeKey : (!listed(c.positions, d.heroPos) || !listed(c.kinds, spotKind(d)))) continue;
      cands.push_back({&sol, d.node});
      // The square root softens the gap between common and rare spots: reaches 0.25 and 0.01 weigh
      // 0.5 and 0.1, a ratio of 5 and not 25.
      weight.push_back(std::sqrt(std::max(0.0, d.reach)));
    }
  }
  for (int attempt = 0; attempt < 50 && !cands.empty(); ++attempt) {
    int k = drawPositiveWeighted(weight, rng);
    // Matching spots whose reaches are all 0 are still served, with equal chances.
    if (k < 0) k = rng.integer(static_cast<int>(cands.size()));
    if (auto q = questionAt(*cands[k].sol, cands[k].node, c.focus, rng)) return std::move(*q);
  }
  return makeError("Aucun spot ne correspond à ces réglages.", "No spot matches these settings.");
}

// ---- live table -------------------------------------------------------------

namespace {

std::string seatName(const SimHand& h, int seat) {
  return seat == h.hero ? t("Toi", "You") : sixPositionName(h.sol->n, seat);
}

std::string bbText(double x) { return formatNumber(x, 1, 0, language()); }

std::string joinNames(const SimHand& h, const std::vector<int>& seats, const char* frJoin, const char* enJoin) {
  std::string out;
  for (size_t i = 0; i < seats.size(); ++i) {
    if (i > 0) out += i + 1 == seats.size() ? t(frJoin, enJoin) : ", ";
    out += seatName(h, seats[i]);
  }
  return out;
}

// The winners of one pot among its players, by their best seven cards.
std::vector<int> potWinners(const SimHand& h, const std::vector<int>& players) {
  // Expects the full five-card board to be dealt. Equal hand values share the pot, so the list can
  // hold several seats.
  std::vector<int> best;
  HandValue top = 0;
  for (int s : players) {
    std::vector<Card> seven(h.board);
    seven.push_back(h.hands[s][0]);
    seven.push_back(h.hands[s][1]);
    HandValue v = evaluateHand(seven);
    if (best.empty() || v > top) best = {s}, top = v;
    else if (v == top) best.push_back(s);
  }
  return best;
}

// Fills the closing fields for the three kinds of ending. It reads the recorded steps, so the
// folds of absent seats must be entered before it is called.
void finishAt(SimHand& h, const TerminalNode& term, std::vector<Card>& deck, size_t& next) {
  h.over = true;
  h.node = -1;
  h.pot = term.pot;
  const int n = h.sol->n;
  std::string text;
  if (term.kind == TermKind::Fold) {
    h.winners = {term.winner};
    // Stays true when no other seat did anything but fold, which separates a walk for the big
    // blind from a pot won after some action.
    bool quiet = true;
    for (const SimStep& s : h.steps)
      if (s.seat != h.hero && s.action != Action::Fold) quiet = false;
    if (term.winner == h.hero && h.hero == n - 1 && quiet)
      text = t("Tout le monde se couche : la BB gagne les blindes sans combat.",
               "Everyone folds: the BB wins the blinds without a fight.");
    else
      text = t(seatName(h, term.winner) + " remporte le pot de " + bbText(term.pot) + " bb.",
               seatName(h, term.winner) + " wins the pot of " + bbText(term.pot) + " bb.");
    if (h.heroFolded) h.shown = term.players;
  } else if (term.kind == TermKind::Flop) {
    h.shown = term.players;
    std::string k = std::to_string(term.players.size());
    std::string who = joinNames(h, term.players, " et ", " and ");
    text = t("Flop à " + k + " : " + who + ". L’entraînement s’arrête au préflop.",
             k + "-way flop: " + who + ". The drill stops at preflop.");
  } else {
    h.shown = term.players;
    // Continues from the position left by the deal, so the board cannot repeat a card held by any
    // seat: with six seats it uses deck positions 12 to 16.
    for (int i = 0; i < 5; ++i) h.board.push_back(deck[next++]);
    std::string result;
    for (size_t p = 0; p < term.pots.size(); ++p) {
      std::vector<int> win = potWinners(h, term.pots[p].players);
      if (p == 0) {
        // The first pot sets the winners and the main sentence. Later pots append their own text
        // and add only seats not yet in the list.
        h.winners = win;
        if (win.size() == 1) {
          std::vector<Card> seven(h.board);
          seven.push_back(h.hands[win[0]][0]);
          seven.push_back(h.hands[win[0]][1]);
          std::string hand = describeHand(evaluateHand(seven));
          result = t(seatName(h, win[0]) + " gagne avec " + hand, seatName(h, win[0]) + " wins with " + hand);
        } else {
          std::string who = joinNames(h, win, " et ", " and ");
          result = t("Partage entre " + who, "Split between " + who);
        }
        result += ".";
      } else {
        std::string who = win.size() == 1 ? seatName(h, win[0]) : t("partagé", "split");
        result += t(" Pot annexe (" + bbText(term.pots[p].amount) + " bb) : " + who + ".",
                    " Side pot (" + bbText(term.pots[p].amount) + " bb): " + who + ".");
        for (int s : win)
          if (std::find(h.winners.begin(), h.winners.end(), s) == h.winners.end()) h.winners.push_back(s);
      }
    }
    text = t("Tapis et abattage : ", "All-in and showdown: ") + result;
  }
  if (h.heroFolded) text = t("Tu t’es couché. ", "You folded. ") + text;
  h.end = text;
}

// Segments of a key, full stops dropped.
std::vector<std::string_view> segments(std::string_view key) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // A segment is stored when its closing stop is met, so "a.b." gives a and b while "a.b" gives
  // only a. The views point into the key, which must outlive them.
  for (size_t i = 0; i < key.size(); ++i)
    if (key[i] == '.') out.push_back(key.substr(start, i - start)), start = i + 1;
  return out;
}

void fold(SimHand& h, int seat, bool forced) {
  // Makes a second fold harmless: a seat that folded by itself is met again by the forced folds at
  // the end of the hand.
  if (h.folded[seat]) return;
  h.folded[seat] = true;
  h.steps.push_back({seat, Action::Fold, 0, forced});
}

}  // namespace

// Replays the whole hand on each call. The generator is used first for the shuffle and then once
// per decision of another seat, so appending a hero action leaves everything before it unchanged.
// Adding or reordering draws would change the hand a seed gives.
Result<SimHand> playLive(const SolutionPtr& sol, int hero, uint32_t seed, const std::vector<int>& heroActions) {
  if (!sol) return makeError("solution absente", "no solution");
  const PreflopTree& tree = sol->tree;
  const int n = sol->n;
  if (hero < 0 || hero >= n) return makeError("siège du héros hors de la table", "hero seat outside the table");
  Rng rng(static_cast<double>(seed));
  std::vector<Card> deck(52);
  for (int c = 0; c < 52; ++c) deck[c] = static_cast<Card>(c);
  rng.shuffle(deck);
  size_t next = 0;
  SimHand h;
  h.sol = sol;
  h.hero = hero;
  h.hands.resize(n);
  for (int s = 0; s < n; ++s) h.hands[s] = {deck[next], deck[next + 1]}, next += 2;
  h.bets.assign(n, 0);
  h.folded.assign(n, false);
  // The blinds are live bets by seat; the ante is kept out of bets and added to the pot
  // separately.
  h.bets[n - 2] = 0.5;
  h.bets[n - 1] = 1;
  size_t heroTurn = 0;
  NodeRef at = tree.root;
  while (true) {
    if (at.terminal) {
      const TerminalNode& term = tree.terms[at.index];
      // Seats missing from the terminal's players never got a recorded fold of their own, or
      // already have one, which fold() ignores.
      for (int s = 0; s < n; ++s)
        if (std::find(term.players.begin(), term.players.end(), s) == term.players.end()) fold(h, s, true);
      finishAt(h, term, deck, next);
      return h;
    }
    const DecisionNode& d = tree.nodes[at.index];
    if (!sol->stored(d.id)) {
      h.over = true;
      h.node = -1;
      h.end = t("Ton action sort de la stratégie d’équilibre : le solveur ne dit pas comment les autres réagiraient. Main suivante.",
                "Your action leaves the equilibrium strategy: the solver does not say how the others would react. Next hand.");
      if (h.heroFolded) h.end = t("Tu t’es couché. ", "You folded. ") + h.end;
      for (double b : h.bets) h.pot += b;
      h.pot += tree.ante;
      return h;
    }
    const int q = static_cast<int>(d.actions.size());
    int a;
    if (d.p == hero) {
      // The supplied actions are used up: the hand stops with node set and over still false. The
      // caller appends its choice and calls again to go on.
      if (heroTurn == heroActions.size()) {
        h.node = d.id;
        for (double b : h.bets) h.pot += b;
        h.pot += tree.ante;
        return h;
      }
      a = heroActions[heroTurn++];
      if (a < 0 || a >= q) return makeError("action hors du nœud", "action outside the node");
    } else {
      int cls = classOf(h.hands[d.p][0], h.hands[d.p][1]);
      std::vector<double> w(q);
      for (int k = 0; k < q; ++k) w[k] = sol->strategy(d.id)[k * kClassCount + cls];
      a = drawPositiveWeighted(w, rng);
      // No positive frequency for this class at this node: fall back on the first action.
      if (a < 0) a = 0;
    }
    if (d.actions[a] == Action::Fold) {
      fold(h, d.p, false);
      if (d.p == hero) h.heroFolded = true;
    } else {
      // Sizes are totals reached and not increments, hence the assignment: a big blind raising to
      // 3 has a bet of 3, not 4.
      if (d.actions[a] != Action::Check) h.bets[d.p] = d.sizes[a];
      h.steps.push_back({d.p, d.actions[a], d.actions[a] == Action::Check ? 0 : d.sizes[a], false});
    }
    at = d.children[a];
    if (!at.terminal) {
      // Seats the child's key folds on the way (players the tree does not ask).
      auto parent = segments(d.key), child = segments(tree.nodes[at.index].key);
      // Starts one past the parent's length to skip the action just played, already recorded
      // above. With 2 parent and 5 child segments, indexes 3 and 4 are examined.
      for (size_t i = parent.size() + 1; i < child.size(); ++i)
        if (auto step = parseKeySegment(child[i]); step && step->a == Action::Fold) fold(h, step->p, true);
    }
  }
}

// ---- review schedule and zero-mistakes run ----------------------------------

void reviewAfter(ReviewSchedule& s, const std::string& handKey, const ReviewItem& spot, bool correct) {
  // The clock counts answers, including right ones on hands that have no item, so due values are
  // distances in decisions. A first miss at clock 0 moves it to 1 and is due at 4.
  s.clock += 1;
  auto it = s.items.find(handKey);
  if (!correct) {
    ReviewItem item = spot;
    item.box = 0;
    item.due = s.clock + kReviewGaps[0];
    s.items[handKey] = item;
    return;
  }
  if (it == s.items.end()) return;
  ReviewItem& item = it->second;
  item.box += 1;
  // The first right answer after a miss moves to box 1, due 8 answers later; the fifth in a row
  // goes past the last gap and removes the item.
  if (item.box >= static_cast<int>(kReviewGaps.size())) {
    s.items.erase(it);
    return;
  }
  item.due = s.clock + kReviewGaps[item.box];
}

std::vector<std::string> dueItems(const ReviewSchedule& s) {
  std::vector<std::pair<int64_t, std::string>> due;
  for (const auto& [key, item] : s.items)
    if (item.due <= s.clock) due.emplace_back(item.due, key);
  // Pairs compare by due value first and then by key, which gives a stable order for equal due
  // values.
  std::sort(due.begin(), due.end());
  std::vector<std::string> out;
  for (auto& d : due) out.push_back(std::move(d.second));
  return out;
}

bool zeroAfter(ZeroRun& z, bool correct) {
  z.count = correct ? z.count + 1 : 0;
  // Updated before the reset below, so a completed run leaves its full length in best.
  z.best = std::max(z.best, z.count);
  if (z.count < kZeroTarget) return false;
  z.count = 0;
  return true;
}

}  // namespace vaskel
