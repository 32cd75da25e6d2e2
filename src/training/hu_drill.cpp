/*
 * Turns stored heads-up solutions into quiz questions. A depth-first walk of the decision tree
 * multiplies each seat's range by its strategy, and nodes that both seats still reach often enough
 * become spots, cached per depth and ante. A draw picks a spot, then a hand class by its reach,
 * then two concrete cards, and huQuestionOf attaches the solver figures for that class. Grading
 * and the table view then work from those figures and the action history, without going back to
 * the tree.
 */
#include "training/hu_drill.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "core/format.h"
#include "core/text.h"
#include "strategy/answer_grade.h"
#include "strategy/preflop/coach_data.h"

namespace vaskel {

namespace {

constexpr double kMinShare = 0.003;  // of 1326 combos, for a node to be drilled
constexpr double kMinReach = 0.01;   // a class's reach to be dealt

// Weights each class by its number of combos, since a pair has 6, a suited hand 4 and an offsuit
// hand 12. A full range gives (13 × 6 + 78 × 4 + 78 × 12) / 1326 = 1.
double comboShare(const Range& reach) {
  double sum = 0;
  for (int c = 0; c < kClassCount; ++c) sum += reach[c] * handClass(c).comboCount();
  return sum / kComboCount;
}

// One cache entry. Holding the shared pointer keeps the solution alive for as long as its spots
// are cached.
struct SpotSet {
  std::shared_ptr<const CoachSolution> solution;
  std::vector<HuSpot> spots;
};

// Visits the tree in preorder, so a parent's spot comes before those of its children and the
// root's comes first. reach and history are shared by the whole recursion: each level changes them
// for one child and must restore them before trying the next. A node under the threshold is not
// stored, but its children are still visited.
void walk(const CoachSolution& sol, int nodeId, std::array<Range, 2>& reach, std::vector<HuMove>& history,
          std::vector<HuSpot>& out) {
  const DecisionNode& node = sol.tree.nodes[nodeId];
  const int actor = node.p;
  // Both shares are tested: a spot needs a hero hand to deal and an opponent range that really
  // gets there.
  const double x = comboShare(reach[actor]), w = comboShare(reach[1 - actor]);
  if (x >= kMinShare && w >= kMinShare) {
    HuSpot s;
    s.depth = sol.cfg.depth;
    s.ante = sol.cfg.ante;
    s.node = nodeId;
    s.family = std::string(huFamilyOf(history.size()));
    s.history = history;
    s.reach = reach[actor];
    s.heroPct = x;
    s.villainPct = w;
    out.push_back(std::move(s));
  }
  // Only range is read here, and it covers every class per action, so the class argument of 0 has
  // no bearing on the walk.
  const CoachFigures fig = coachNodeFigures(sol, node, 0);
  for (size_t a = 0; a < node.actions.size(); ++a) {
    const NodeRef& child = node.children[a];
    if (child.terminal) continue;
    // Each child must start from the parent's reach, not from what a sibling left behind. A class
    // at 0.8 that raises 25% of the time enters the raise branch at 0.2 and is back at 0.8 for the
    // next action.
    const Range saved = reach[actor];
    for (int c = 0; c < kClassCount; ++c) reach[actor][c] = static_cast<float>(saved[c] * fig.range[a][c]);
    // The level is taken from the node before the action, so an opening raise is recorded with
    // level 0.
    history.push_back({actor, node.actions[a], node.sizes[a], node.level});
    walk(sol, child.index, reach, history, out);
    history.pop_back();
    reach[actor] = saved;
  }
}

std::string bb1(double x) { return oneDecimal(x, language()); }

// Level 1 gives "3-bet" and level 2 "4-bet". Callers word level 0 separately, as a plain raise.
std::string betName(int level) { return std::to_string(level + 2) + "-bet"; }

// The seat's last action under it at the table.
std::string shortAction(const HuMove& m) {
  switch (m.action) {
    case Action::Fold: return "Fold";
    case Action::Check: return "Check";
    case Action::Limp: return "Limp";
    case Action::Call: return "Call";
    case Action::Allin: return t("Tapis", "All-in");
    case Action::Raise:
      return m.level == 0 ? t("Relance ", "Raise ") + bb1(m.size) : betName(m.level) + " " + bb1(m.size);
  }
  return "";
}

std::string historyText(const HuMove& m) {
  const std::string who = m.player == 0 ? "SB " : "BB ";
  switch (m.action) {
    case Action::Fold: return who + "fold";
    case Action::Check: return who + "check";
    case Action::Limp: return who + t("limpe (complète à 1 BB)", "limps (completes to 1 BB)");
    case Action::Call: return who + t("paye", "calls");
    case Action::Allin: return who + t("tapis (", "shoves (") + bb1(m.size) + " BB)";
    case Action::Raise:
      if (m.level == 0) return who + t("relance à ", "raises to ") + bb1(m.size) + " BB";
      // The English text glues "s to" onto the bet name, so a level 1 raise by the big blind reads
      // "BB 3-bets to" and then the size.
      return who + betName(m.level) + t(" à ", "s to ") + bb1(m.size) + " BB";
  }
  return who;
}

std::string buttonText(Action a, double size, int level) {
  switch (a) {
    case Action::Fold: return "Fold";
    case Action::Check: return "Check";
    case Action::Limp: return "Limp";
    case Action::Call: return "Call";
    case Action::Allin: return t("Tapis (", "All-in (") + bb1(size) + " BB)";
    case Action::Raise:
      if (level == 0) return t("Relance à ", "Raise to ") + bb1(size) + " BB";
      return betName(level) + t(" à ", " to ") + bb1(size) + " BB";
  }
  return "";
}

}  // namespace

// Clamping to 3 puts every longer history in the last family, so five prior actions still give
// "deep".
std::string_view huFamilyOf(size_t actionsBefore) { return kHuFamilies[std::min<size_t>(actionsBefore, 3)]; }

std::string huFamilyLabel(std::string_view f) {
  if (f == "sbOpen") return t("SB premier à parler", "SB first to act");
  if (f == "bbDefend") return t("BB face à la SB", "BB vs the SB");
  if (f == "sbVsReraise") return t("SB face à la relance de la BB", "SB vs the BB raise");
  return t("4-bet et tapis", "4-bets and shoves");
}

// The lock is held while the tree is walked, so concurrent callers cannot build the same entry
// twice. The returned reference stays valid after the lock is released because map nodes do not
// move and entries are never erased. Keys are compared as exact doubles.
const std::vector<HuSpot>& huSpots(double depth, double ante) {
  static std::mutex guard;
  static std::map<std::pair<double, double>, SpotSet> cache;
  static const std::vector<HuSpot> none;
  std::lock_guard<std::mutex> lock(guard);
  auto found = cache.find({depth, ante});
  if (found != cache.end()) return found->second.spots;
  auto sol = coachSolution(2, depth, ante);
  if (!sol) return none;  // not cached: the data may arrive later
  SpotSet set;
  set.solution = sol;
  if (!sol->tree.root.terminal) {
    std::array<Range, 2> reach = {fullRange(), fullRange()};
    std::vector<HuMove> history;
    walk(*sol, sol->tree.root.index, reach, history, set.spots);
  }
  return cache.emplace(std::make_pair(depth, ante), std::move(set)).first->second.spots;
}

// The bounds are strict, so a gap of exactly 0.1 already gets 4 and a gap of exactly 1 gets 0.4.
// Close decisions are thus dealt up to twenty times as readily as clear ones of equal reach.
double hardMultiplier(double gap) {
  if (gap < 0.1) return 8;
  if (gap < 0.4) return 4;
  if (gap < 1) return 1.5;
  return 0.4;
}

// Looks the solution up again from the spot's depth and ante, then checks the node and class
// before indexing. freq and ev are for the given class, while range and evAll cover all classes.
// The cards are stored as given and not compared with the class.
std::optional<HuQuestion> huQuestionOf(const HuSpot& spot, int cls, const std::vector<Card>& cards) {
  auto sol = coachSolution(2, spot.depth, spot.ante);
  if (!sol || spot.node < 0 || spot.node >= static_cast<int>(sol->tree.nodes.size()) || cls < 0 || cls >= kClassCount)
    return std::nullopt;
  const DecisionNode& node = sol->tree.nodes[spot.node];
  CoachFigures fig = coachNodeFigures(*sol, node, cls);
  HuQuestion q;
  q.spot = spot;
  q.cls = cls;
  q.cards = cards;
  q.actions = node.actions;
  q.sizes = node.sizes;
  q.level = node.level;
  q.freq = std::move(fig.freq);
  q.ev = std::move(fig.ev);
  q.range = std::move(fig.range);
  q.evAll = std::move(fig.evAll);
  return q;
}

std::optional<HuQuestion> drawHuQuestion(Rng& rng, const HuOptions& o) {
  std::vector<double> depths;
  if (o.stack == "all") depths.assign(kCoachDepths.begin(), kCoachDepths.end());
  else
    for (double d : kCoachDepths)
      if (o.stack == std::to_string(static_cast<int>(d))) depths.push_back(d);
  if (depths.empty()) return std::nullopt;
  // Any value other than "bb" or "both" means no ante.
  const std::vector<double> antes = o.ante == "bb" ? std::vector<double>{1} : o.ante == "both" ? std::vector<double>{0, 1}
                                                                                                : std::vector<double>{0};
  // Going through the known ids drops unknown names and duplicates from the options. If nothing is
  // left, the draw falls back to the first decision of the small blind.
  std::vector<std::string> families;
  for (std::string_view f : kHuFamilies)
    if (std::find(o.families.begin(), o.families.end(), f) != o.families.end()) families.emplace_back(f);
  if (families.empty()) families.push_back("sbOpen");

  // A try fails when the picked depth and ante have no matching spot or no class with weight.
  // Depth and ante are redrawn on the next one.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const double depth = rng.pick(depths), ante = rng.pick(antes);
    const std::vector<HuSpot>& all = huSpots(depth, ante);
    std::vector<const HuSpot*> kept;
    std::vector<double> weight;
    double total = 0;
    for (const HuSpot& s : all)
      if (std::find(families.begin(), families.end(), s.family) != families.end()) {
        kept.push_back(&s);
        // The geometric mean of the two shares softens the preference for common spots: shares of
        // 0.5 and 0.02 give 0.1, not 0.01.
        weight.push_back(std::sqrt(s.heroPct * s.villainPct));
        total += weight.back();
      }
    if (kept.empty() || !(total > 0)) continue;
    double at = rng.next() * total;
    // Subtracts weights until the remainder falls inside one. With weights 0.3 and 0.1, a draw of
    // 0.35 leaves 0.05 after the first and selects the second. The bound on k keeps rounding from
    // running past the last spot.
    size_t k = 0;
    while (k + 1 < kept.size() && at >= weight[k]) at -= weight[k++];
    const HuSpot& spot = *kept[k];
    // Fetched for class 0 without cards because only evAll, which holds every class, is needed to
    // weight the deal.
    auto figures = huQuestionOf(spot, 0, {});
    if (!figures) continue;
    std::array<double, kClassCount> cw{};
    double sum = 0;
    for (int c = 0; c < kClassCount; ++c) {
      if (spot.reach[c] < kMinReach) continue;
      double w = spot.reach[c] * handClass(c).comboCount();
      if (o.focus == "hard") {
        // Tracks the two highest EVs in one pass. EVs of 0.2, 0.9 and 0.6 end with 0.9 and 0.6, a
        // gap of 0.3, so the weight is multiplied by 4.
        double best = -1e300, second = -1e300;
        for (const auto& evs : figures->evAll) {
          const double v = evs[c];
          if (v > best) second = best, best = v;
          else if (v > second) second = v;
        }
        w *= hardMultiplier(figures->evAll.size() < 2 ? 99 : best - second);
      }
      cw[c] = w;
      sum += w;
    }
    if (!(sum > 0)) continue;
    // The same subtracting walk as for the spot, passing over classes whose weight is zero.
    double pick = rng.next() * sum;
    int cls = 0;
    while (cls < kClassCount - 1 && (cw[cls] == 0 || pick >= cw[cls])) pick -= cw[cls++];
    const HandClass& hc = handClass(cls);
    // Combos within the class are equally likely, as reach and EV are held per class and not per
    // suit.
    const Combo& combo = hc.combos[rng.integer(hc.comboCount())];
    std::vector<Card> cards = {combo.a, combo.b};
    if (rng.chance(0.5)) std::swap(cards[0], cards[1]);
    // Asked again with the dealt class, so that freq and ev describe this hand and not class 0.
    return huQuestionOf(spot, cls, cards);
  }
  return std::nullopt;
}

// Expects freq and ev in the same action order. best starts at 0 and moves only on a strictly
// higher EV, so the first of several tied actions wins.
HuGrade gradeHu(const std::vector<double>& freq, const std::vector<double>& ev, int chosen) {
  HuGrade g;
  g.chosen = chosen;
  for (size_t a = 1; a < ev.size(); ++a)
    if (ev[a] > ev[g.best]) g.best = static_cast<int>(a);
  for (size_t a = 0; a < ev.size(); ++a)
    if (ev[a] == ev[g.best]) g.bests.push_back(static_cast<int>(a));
  // An index outside the lists counts as never played, with an EV of -1e9, so it grades as an
  // enormous loss without reading out of bounds.
  const double f = chosen >= 0 && chosen < static_cast<int>(freq.size()) ? freq[chosen] : 0;
  const double chosenEv = chosen >= 0 && chosen < static_cast<int>(ev.size()) ? ev[chosen] : -1e9;
  g.evLoss = ev.empty() ? 0 : std::max(0.0, ev[g.best] - chosenEv);
  g.correct = answerCorrect(f, g.evLoss);
  g.severity = answerSeverity(chosen == g.best, f, g.evLoss);
  return g;
}

std::string severityLabel(std::string_view s) {
  if (s == "parfait") return t("Parfait", "Perfect");
  if (s == "correct") return t("Correct (stratégie mixte)", "Correct (mixed strategy)");
  if (s == "imprecision") return t("Imprécision", "Inaccuracy");
  if (s == "erreur") return t("Erreur", "Mistake");
  return t("Grosse erreur", "Big mistake");
}

// Returns string literals, so the pointer stays valid indefinitely. The two accepted grades share
// one colour.
const char* severityColour(std::string_view s) {
  if (s == "parfait" || s == "correct") return "#9FD3A8";
  if (s == "imprecision") return "#EBCB8E";
  if (s == "erreur") return "#F0B26E";
  return "#E6A0A0";
}

// Replays the history to rebuild the bets in front of each seat, then derives pot, price and texts
// from them.
HuView huView(const HuQuestion& q) {
  HuView v;
  const double S = q.spot.depth;
  // The blinds are the starting bets, so an empty history shows 0.5 against 1.
  std::array<double, 2> bet = {0.5, 1};
  std::array<std::string, 2> last;
  std::string situation;
  for (const HuMove& m : q.spot.history) {
    // A move's size is the total the bet reaches, so it replaces the earlier amount. After a raise
    // to 2.5 and a re-raise to 8, the bets are 2.5 and 8, with 5.5 to call and a pot of 10.5
    // before any ante.
    if (m.action != Action::Fold && m.action != Action::Check) bet[m.player] = m.size;
    last[m.player] = shortAction(m);
    if (!situation.empty()) situation += " · ";
    situation += historyText(m);
  }
  // Turns alternate, so the seat to act is the one that did not move last.
  const int actor = q.spot.history.empty() ? 0 : 1 - q.spot.history.back().player;
  for (int p = 0; p < 2; ++p) {
    HuSeatView s;
    s.position = p == 0 ? "SB" : "BB";
    s.bet = bet[p];
    // The ante is not taken off the stack shown. It is added to the pot and mentioned in the big
    // blind's note.
    s.stack = S - bet[p];
    s.actor = p == actor;
    s.action = s.actor ? "" : last[p];
    if (p == 1 && q.spot.ante > 0)
      s.note = t("ante ", "ante ") + bb1(q.spot.ante) + t(" BB au pot", " BB in the pot");
    v.seats.push_back(s);
  }
  v.pot = bet[0] + bet[1] + q.spot.ante;
  // Facing a limp, both bets are 1, so nothing is due and the question leaves out the call amount.
  v.toCall = std::max(0.0, bet[1 - actor] - bet[actor]);
  v.eyebrow = t("Ranges tête-à-tête · ", "Heads-up ranges · ") + huFamilyLabel(q.spot.family) + " · " + bb1(S) +
              t(" BB effectifs · ", " BB effective · ") +
              (q.spot.ante > 0 ? std::string("big blind ante") : std::string(t("sans ante", "no ante")));
  if (situation.empty()) situation = t("Personne n’a parlé : la SB (bouton) parle en premier.", "No one has acted: the SB (button) acts first.");
  v.situation = situation + t(" · l’adversaire arrive ici avec ", " · the opponent gets here with ") +
                oneDecimal(q.spot.villainPct * 100, language()) + percentSign(language()) + t(" de ses mains", " of their hands");
  std::string who = actor == 0 ? t("SB (bouton)", "SB (button)") : "BB";
  std::string call;
  if (v.toCall > 0) call = ", " + bb1(v.toCall) + t(" BB à payer", " BB to call");
  v.question = t("Tu es ", "You are ") + who + t(" avec ", " with ") + handClass(q.cls).name + call + t(". Que fais-tu ?", ". What do you do?");
  // Buttons keep the order of the actions, so a button's index also selects its entry in freq and
  // ev.
  for (size_t a = 0; a < q.actions.size(); ++a) v.buttons.push_back(buttonText(q.actions[a], q.sizes[a], q.level));
  return v;
}

}  // namespace vaskel
