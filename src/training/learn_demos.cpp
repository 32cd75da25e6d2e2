#include "training/learn_demos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "coach/seat_names.h"
#include "core/equity.h"
#include "core/format.h"
#include "icm/icm.h"
#include "strategy/pushfold/pushfold.h"
#include "strategy/pushfold/pushfold_chart.h"

namespace vaskel {

namespace {

// A failure with a message in both languages.
struct DemoFailure : std::runtime_error {
  Text text;
  explicit DemoFailure(Text t) : std::runtime_error(t.en), text(std::move(t)) {}
};

// Thrown when a stored preflop solution is not loaded.
struct SolverMissing {};

template <class F>
Text both(F f) {
  return Text{f(Lang::Fr), f(Lang::En)};
}
const char* tr(Lang l, const char* fr, const char* en) { return l == Lang::En ? en : fr; }
std::string bb1(double x, Lang l) { return oneDecimal(x, l) + " BB"; }
const char* colon(Lang l) { return l == Lang::En ? ": " : " : "; }

int cls(const char* name) {
  const int c = classByName(name);
  if (c < 0) throw DemoFailure({std::string("classe inconnue : ") + name, std::string("unknown class: ") + name});
  return c;
}

void needMatrix() {
  if (!hasEquityMatrix())
    throw DemoFailure({"la matrice d’équités n’est pas chargée", "the equity matrix is not loaded"});
}

std::shared_ptr<const CoachSolution> solution(int players, double depth, double ante) {
  auto s = coachSolution(players, depth, ante);
  if (!s) throw SolverMissing{};
  return s;
}

// A seat name as it appears in figure names ("UTG+1" → "UTG1").
std::string figSeat(int players, int seat) {
  std::string s = demoSeatName(players, seat);
  s.erase(std::remove(s.begin(), s.end(), '+'), s.end());
  return s;
}

// Share of the 1326 combos a range holds.
double comboShare(const Range& r) { return rangeWidth(r); }

class Builder {
 public:
  LessonDemo demo;

  void block(Text title) { demo.blocks.push_back({std::move(title), {}}); }
  void line(Text text) { demo.blocks.back().lines.push_back(std::move(text)); }
  template <class F>
  void line(F f) {
    line(both(f));
  }
  void append(DemoBlock b) { demo.blocks.push_back(std::move(b)); }
  double fig(const std::string& name, double value) {
    if (!std::isfinite(value))
      throw DemoFailure({"valeur non finie pour " + name, "non-finite value for " + name});
    demo.figures.emplace_back(name, value);
    return value;
  }
};

// Action names used in figure names: "fold", "check", "limp", "call", "raise", "allin".
std::string actionKey(Action a) { return actionName(a); }

const SolverNodeView viewOf(const CoachSolution& sol, const std::string& key) {
  auto v = solverNodeView(sol, key);
  if (!v)
    throw DemoFailure({"nœud absent de la solution : " + key, "node missing from the solution: " + key});
  return *v;
}

double shareOf(const SolverNodeView& v, Action a) {
  double s = 0;
  for (size_t i = 0; i < v.node->actions.size(); ++i)
    if (v.node->actions[i] == a) s += v.share[i];
  return s;
}

double playedShare(const SolverNodeView& v) { return 1 - shareOf(v, Action::Fold); }

// Figures of every action's share, "{prefix}_{action}", and the line of the split.
void splitFigures(Builder& b, const std::string& prefix, const SolverNodeView& v) {
  for (size_t i = 0; i < v.node->actions.size(); ++i) b.fig(prefix + "_" + actionKey(v.node->actions[i]), v.share[i]);
}

std::string depthText(double S, Lang l) { return whole(S, l) + " BB"; }

// ---- the lessons ---------------------------------------------------------------

void lesson11(Builder& b) {
  const double pot = 10, bet = 5;
  b.fig("pot", pot);
  b.fig("bet", bet);
  b.fig("finalPot", pot + 2 * bet);
  b.fig("needed", bet / (pot + 2 * bet));
  b.block({"Repères : taille de mise → équité requise", "Benchmarks: bet size → required equity"});
  struct Size {
    const char* name;
    const char* fr;
    const char* en;
    double x;
  };
  static const Size sizes[] = {{"quarter", "1/4 du pot", "1/4 pot", 0.25},  {"third", "1/3 du pot", "1/3 pot", 1.0 / 3},
                               {"half", "1/2 pot", "1/2 pot", 0.5},         {"twoThirds", "2/3 du pot", "2/3 pot", 2.0 / 3},
                               {"threeQuarters", "3/4 du pot", "3/4 pot", 0.75}, {"potSize", "pot", "pot", 1},
                               {"oneHalf", "1,5 pot", "1.5 pot", 1.5},      {"twice", "2 pots", "2 pots", 2}};
  for (const Size& s : sizes) {
    const double need = b.fig(std::string("bench_") + s.name, s.x / (1 + 2 * s.x));
    b.line([&](Lang l) { return std::string(tr(l, s.fr, s.en)) + " → " + pct1(need, l); });
  }
}

void lesson12(Builder& b) {
  needMatrix();
  b.block({"Main contre main (matrice d’équités)", "Hand against hand (equity matrix)"});
  const std::array<std::array<const char*, 3>, 4> pairs = {
      {{"AKo", "QQ", "akoQq"}, {"AKo", "22", "ako22"}, {"AKo", "AQo", "akoAqo"}, {"KJo", "76s", "kjo76s"}}};
  for (const auto& p : pairs) {
    const double e = b.fig(p[2], matrixEquity(cls(p[0]), cls(p[1])));
    b.line([&](Lang l) { return std::string(p[0]) + tr(l, " contre ", " vs ") + p[1] + colon(l) + pct1(e, l); });
  }
  b.block({"Contre la range de tapis de la SB (Nash, tête-à-tête)", "Against the SB's shoving range (Nash, heads-up)"});
  for (double S : {15.0, 8.0}) {
    const Range push = pushChart(S, 0, 2, 0);
    const std::string tag = std::to_string(static_cast<int>(S));
    const double w = b.fig("width" + tag, comboShare(push));
    const double k9 = b.fig("k9o" + tag, equityVsRange(cls("K9o"), push));
    const double a2 = b.fig("a2o" + tag, equityVsRange(cls("A2o"), push));
    b.line([&](Lang l) {
      return std::string(tr(l, "À ", "At ")) + depthText(S, l) + tr(l, " la SB pousse ", " the SB shoves ") + pct(w, l) +
             tr(l, " des mains : K9o a ", " of hands: K9o has ") + pct1(k9, l) + tr(l, ", A2o ", ", A2o ") + pct1(a2, l);
    });
  }
  // The call of Q8o at 10 BB against the Nash shove: to call S - 1 for a pot of 2S.
  const double S = 10;
  const Range push = pushChart(S, 0, 2, 0);
  const double eq = b.fig("q8oEquity", equityVsRange(cls("Q8o"), push));
  b.fig("q8oWidth", comboShare(push));
  b.fig("q8oToCall", S - 1);
  b.fig("q8oFinalPot", 2 * S);
  b.fig("q8oNeeded", (S - 1) / (2 * S));
  b.fig("q8oEv", eq * 2 * S - (S - 1));
}

void lesson13(Builder& b) {
  b.block({"Largeur du tapis de Nash de la SB (tête-à-tête, sans ante)", "SB Nash shoving width (heads-up, no ante)"});
  for (double S : {4.0, 6.0, 8.0, 10.0, 12.0, 15.0}) {
    const double w = b.fig("width" + std::to_string(static_cast<int>(S)), comboShare(pushChart(S, 0, 2, 0)));
    b.line([&](Lang l) { return depthText(S, l) + " → " + pct(w, l) + tr(l, " des mains", " of hands"); });
  }
  const double S = 8;
  const PushFoldSpot spot = pushFoldSpot(S, 0, 2, 0);
  const Range push = pushChart(S, 0, 2, 0);
  const std::vector<Range> calls = bestResponseCalls(spot, push);
  const int k4 = cls("K4o");
  // EV = P(fold) x dead money + P(call) x (equity x 2S - (S - 0.5)).
  const double pCall = callShare(k4, calls[0]);
  const double eq = equityVsRange(k4, calls[0]);
  b.fig("k4oCallWidth", comboShare(calls[0]));
  b.fig("k4oCallChance", pCall);
  b.fig("k4oFoldChance", 1 - pCall);
  b.fig("k4oDead", spot.dead);
  b.fig("k4oCallEquity", eq);
  b.fig("k4oCallBranch", eq * 2 * S - (S - spot.pusherPost));
  b.fig("k4oEv", pushEv(k4, spot, calls));
}

void lesson14(Builder& b) {
  {
    auto sol = solution(2, 25, 0);
    const SolverNodeView v = viewOf(*sol, "F0r|1");
    const double raise = v.bets[0];
    b.block({"Le prix du call de la BB à 25 BB", "The price of the BB's call at 25 BB"});
    b.fig("raiseTo", raise);
    b.fig("pot", v.pot);
    b.fig("toCall", v.toCall);
    const double need = b.fig("needed", v.toCall / (v.pot + v.toCall));
    b.line([&](Lang l) { return std::string(tr(l, "La SB relance à ", "The SB raises to ")) + bb1(raise, l); });
    b.line([&](Lang l) {
      return std::string(tr(l, "Pot : ", "Pot: ")) + bb1(v.pot, l) + tr(l, " · à payer : ", " · to call: ") + bb1(v.toCall, l);
    });
    b.line([&](Lang l) {
      return std::string(tr(l, "Équité requise : ", "Required equity: ")) + bb1(v.toCall, l) + " ÷ (" + bb1(v.pot, l) +
             " + " + bb1(v.toCall, l) + ") = " + pct1(need, l);
    });
  }
  b.block({"Ce que fait le solveur (BB face à la relance)", "What the solver does (BB facing the raise)"});
  for (double S : {15.0, 25.0, 40.0}) {
    auto sol = solution(2, S, 0);
    const SolverNodeView v = viewOf(*sol, "F0r|1");
    const std::string tag = "bb" + std::to_string(static_cast<int>(S));
    splitFigures(b, tag, v);
    b.fig(tag + "_defend", playedShare(v));
    const Text split = actionSplit(v);
    b.line([&](Lang l) { return depthText(S, l) + colon(l) + (l == Lang::En ? split.en : split.fr); });
  }
}

// One split per depth of a heads-up node; figures "{prefix}{depth}_{action}".
void huSplits(Builder& b, const std::string& key, const std::string& prefix, std::initializer_list<double> depths,
              Text title) {
  b.block(std::move(title));
  for (double S : depths) {
    auto sol = solution(2, S, 0);
    const SolverNodeView v = viewOf(*sol, key);
    const std::string tag = prefix + std::to_string(static_cast<int>(S));
    splitFigures(b, tag, v);
    const Text split = actionSplit(v);
    b.line([&](Lang l) { return depthText(S, l) + colon(l) + (l == Lang::En ? split.en : split.fr); });
  }
}

void lesson21(Builder& b) {
  huSplits(b, "F0", "sb", {15, 25, 50, 100},
           {"La SB premier à parler (tête-à-tête, sans ante)", "The SB first to act (heads-up, no ante)"});
}

void lesson22(Builder& b) {
  huSplits(b, "L", "bb", {20, 50, 100}, {"La BB après le limp (tête-à-tête, sans ante)", "The BB after the limp (heads-up, no ante)"});
}

void lesson23(Builder& b) {
  solution(2, 40, 0);
  for (double S : {25.0, 50.0, 100.0}) {
    auto sol = solution(2, S, 0);
    const SolverNodeView v = viewOf(*sol, "F0r|1-r");
    const std::string tag = "sb" + std::to_string(static_cast<int>(S));
    const double open = v.bets[0], three = v.bets[1];
    b.block(both([&](Lang l) { return std::string(tr(l, "Face au 3-bet à ", "Facing the 3-bet at ")) + depthText(S, l); }));
    b.fig(tag + "_open", open);
    b.fig(tag + "_threeBet", three);
    b.fig(tag + "_pot", v.pot);
    b.fig(tag + "_toCall", v.toCall);
    const double need = b.fig(tag + "_needed", v.toCall / (v.pot + v.toCall));
    splitFigures(b, tag, v);
    b.fig(tag + "_reach", comboShare(v.reach));
    b.line([&](Lang l) {
      return std::string(tr(l, "La SB relance à ", "The SB raises to ")) + bb1(open, l) +
             tr(l, ", la BB 3-bet à ", ", the BB 3-bets to ") + bb1(three, l) + ".";
    });
    b.line([&](Lang l) {
      return std::string(tr(l, "Pot : ", "Pot: ")) + bb1(v.pot, l) + tr(l, " · à payer : ", " · to call: ") +
             bb1(v.toCall, l) + tr(l, " · équité requise brute : ", " · raw required equity: ") + pct1(need, l);
    });
    const Text split = actionSplit(v);
    b.line([&](Lang l) { return std::string(tr(l, "Solveur : ", "Solver: ")) + (l == Lang::En ? split.en : split.fr); });
  }
}

void lesson31(Builder& b) {
  const int n = 6;
  const double S = 40;
  auto withAnte = solution(n, S, 1);
  auto noAnte = solution(n, S, 0);
  b.block({"Premier à parler à 6 joueurs, 40 BB : part des mains jouées", "First in six-handed at 40 BB: share of hands played"});
  for (int p = 0; p <= 4; ++p) {
    const std::string key = "F" + std::to_string(p);
    const SolverNodeView a = viewOf(*withAnte, key), z = viewOf(*noAnte, key);
    const std::string name = demoSeatName(n, p), tag = "open" + figSeat(n, p);
    const double pa = b.fig(tag + "_ante", playedShare(a));
    const double pz = b.fig(tag + "_noAnte", playedShare(z));
    splitFigures(b, tag, a);
    const Text split = actionSplit(a);
    b.line([&](Lang l) {
      return name + colon(l) + pct(pa, l) + tr(l, " avec ante, ", " with the ante, ") + pct(pz, l) +
             tr(l, " sans · avec ante : ", " without · with the ante: ") + (l == Lang::En ? split.en : split.fr);
    });
  }
}

void lesson32(Builder& b) {
  needMatrix();
  const int n = 6;
  const double S = 40, ante = 1;
  auto sol = solution(n, S, ante);
  const int k9 = cls("K9o");
  b.block({"La BB à 6 joueurs, 40 BB, ante 1 BB, selon l’ouvreur", "The BB six-handed, 40 BB, 1 BB ante, by opener"});
  for (int e = 0; e <= 4; ++e) {
    const SolverNodeView open = viewOf(*sol, "F" + std::to_string(e));
    Range raise = emptyRange();
    const CoachFigures f = coachNodeFigures(*sol, *open.node, 0);
    for (size_t a = 0; a < open.node->actions.size(); ++a)
      if (open.node->actions[a] == Action::Raise)
        for (int c = 0; c < kClassCount; ++c) raise[c] += static_cast<float>(f.range[a][c]);
    const SolverNodeView v = viewOf(*sol, "F" + std::to_string(e) + "r|" + std::to_string(n - 1));
    const std::string name = demoSeatName(n, e), tag = "vs" + figSeat(n, e);
    const double width = b.fig(tag + "_openWidth", comboShare(raise));
    const double eq = b.fig(tag + "_k9o", equityVsRange(k9, raise));
    const double defend = b.fig(tag + "_defend", playedShare(v));
    splitFigures(b, tag, v);
    const Text split = actionSplit(v);
    b.line([&](Lang l) {
      return name + tr(l, " ouvre ", " opens ") + pct(width, l) + tr(l, " · K9o contre cette range : ", " · K9o against that range: ") +
             pct1(eq, l) + tr(l, " · la BB défend ", " · the BB defends ") + pct(defend, l) + " (" +
             (l == Lang::En ? split.en : split.fr) + ")";
    });
  }
}

void lesson33(Builder& b) {
  b.block({"Tapis de Nash à 10 BB, table de 9 : sans ante → ante 1 BB", "Nash shove at 10 BB, nine-handed: no ante → 1 BB ante"});
  struct Seat {
    const char* name;
    int position;
  };
  static const Seat seats[] = {{"UTG", 6}, {"LJ", 3}, {"CO", 1}, {"BTN", 0}, {"SB", -1}};
  for (const Seat& s : seats) {
    const double w0 = b.fig(std::string("push") + s.name + "_noAnte", comboShare(pushChart(10, s.position, 9, 0)));
    const double w1 = b.fig(std::string("push") + s.name + "_ante", comboShare(pushChart(10, s.position, 9, 1)));
    b.line([&](Lang l) { return std::string(s.name) + colon(l) + pct(w0, l) + " → " + pct(w1, l); });
  }
  const PushFoldSpot spot = pushFoldSpot(10, 0, 9, 1);
  const Range push = pushChart(10, 0, 9, 1);
  const std::vector<Range> calls = bestResponseCalls(spot, push);
  const int a7 = cls("A7o");
  double nobody = 1;
  for (const Range& r : calls) nobody *= 1 - callShare(a7, r);
  b.fig("a7oNobodyCalls", nobody);
  b.fig("a7oEv", pushEv(a7, spot, calls));
  b.fig("a7oDead", spot.dead);
}

void lesson41(Builder& b) {
  const int n = 9;
  auto deep = solution(n, 40, 1);
  auto shallow = solution(n, 20, 1);
  b.block({"Premier à parler à 9 joueurs, ante 1 BB : 40 BB / 20 BB", "First in nine-handed, 1 BB ante: 40 BB / 20 BB"});
  for (int p = 0; p <= 7; ++p) {
    const std::string key = "F" + std::to_string(p);
    const SolverNodeView d = viewOf(*deep, key), s = viewOf(*shallow, key);
    const std::string name = demoSeatName(n, p);
    const std::string tag = "open" + figSeat(n, p);
    const double p40 = b.fig(tag + "_40", playedShare(d));
    const double p20 = b.fig(tag + "_20", playedShare(s));
    splitFigures(b, tag + "_20", s);
    const Text split = actionSplit(s);
    b.line([&](Lang l) {
      return name + colon(l) + pct(p40, l) + " / " + pct(p20, l) + tr(l, " · à 20 BB : ", " · at 20 BB: ") +
             (l == Lang::En ? split.en : split.fr);
    });
  }
}

void lesson42(Builder& b) {
  const int n = 9;
  auto sol = solution(n, 40, 1);
  b.block({"Face à un open à 9 joueurs, 40 BB, ante 1 BB", "Facing an open nine-handed, 40 BB, 1 BB ante"});
  const std::array<std::pair<int, int>, 4> pairs = {{{0, 2}, {0, 6}, {4, 6}, {5, 6}}};
  for (const auto& pair : pairs) {
    const int e = pair.first, x = pair.second;
    const SolverNodeView v = viewOf(*sol, "F" + std::to_string(e) + "r|" + std::to_string(x));
    const std::string tag = figSeat(n, x) + "vs" + figSeat(n, e);
    const double played = b.fig(tag + "_played", playedShare(v));
    splitFigures(b, tag, v);
    const Text split = actionSplit(v);
    b.line([&](Lang l) {
      return demoSeatName(n, x) + tr(l, " face à ", " facing ") + demoSeatName(n, e) + colon(l) + pct(played, l) +
             tr(l, " jouées (", " played (") + (l == Lang::En ? split.en : split.fr) + ")";
    });
  }
}

void lesson43(Builder& b) {
  const int n = 9;
  auto sol = solution(n, 40, 1);
  b.block({"La BB à 9 joueurs, 40 BB, ante 1 BB", "The BB nine-handed, 40 BB, 1 BB ante"});
  for (int e : {0, 3, 5, 6, 7}) {
    const SolverNodeView v = viewOf(*sol, "F" + std::to_string(e) + "r|" + std::to_string(n - 1));
    const std::string name = demoSeatName(n, e);
    const std::string tag = "vs" + figSeat(n, e);
    b.fig(tag + "_toCall", v.toCall);
    b.fig(tag + "_pot", v.pot);
    const double need = b.fig(tag + "_needed", v.toCall / (v.pot + v.toCall));
    const double defend = b.fig(tag + "_defend", playedShare(v));
    splitFigures(b, tag, v);
    const Text split = actionSplit(v);
    b.line([&](Lang l) {
      return std::string(tr(l, "Contre ", "Against ")) + name + colon(l) + tr(l, "à payer ", "to call ") + bb1(v.toCall, l) +
             tr(l, " dans un pot de ", " into a pot of ") + bb1(v.pot, l) + tr(l, ", équité requise ", ", required equity ") +
             pct1(need, l) + tr(l, " · défense ", " · defends ") + pct(defend, l) + " (" +
             (l == Lang::En ? split.en : split.fr) + ")";
    });
  }
}

// Payouts of the two ICM lessons, in dollars of a 100-dollar prize pool.
const std::vector<double> kIcmPayouts = {50, 30, 20};

void lesson51(Builder& b) {
  const std::vector<double> stacks = {3000, 6000, 15000};
  const std::vector<double> icm = icmEquity(stacks, kIcmPayouts);
  const double total = stacks[0] + stacks[1] + stacks[2];
  double pool = 0;
  for (double x : kIcmPayouts) pool += x;
  b.fig("totalChips", total);
  b.fig("pool", pool);
  const char* names[] = {"A", "B", "C"};
  for (int i : {0, 2}) {
    const std::string who = names[i];
    const double p1 = stacks[i] / total;
    double p2 = 0;
    for (int j = 0; j < 3; ++j)
      if (j != i) p2 += stacks[j] / total * stacks[i] / (total - stacks[j]);
    b.fig("p1" + who, p1);
    b.fig("p2" + who, p2);
    b.fig("p3" + who, 1 - p1 - p2);
    b.fig("icm" + who, icm[i]);
    b.fig("chip" + who, p1 * pool);
  }
}

void lesson52(Builder& b) {
  const std::vector<double> stacks = {5000, 9000, 18000};
  const double blinds = 1000;
  const char* names[] = {"A", "B"};
  for (int hero : {0, 1}) {
    const int other = 1 - hero;
    const std::string who = names[hero];
    const double h = stacks[hero], c = stacks[2], risk = std::min(h, c);
    auto value = [&](double heroStack, double cStack) {
      std::vector<double> s(3);
      s[hero] = heroStack;
      s[other] = stacks[other];
      s[2] = cStack;
      return icmEquity(s, kIcmPayouts)[hero];
    };
    const double fold = value(h, c + blinds), win = value(h + risk + blinds, c - risk), lose = value(h - risk, c + risk + blinds);
    const double chipNeed = risk / (2 * risk + blinds), icmNeed = (fold - lose) / (win - lose);
    b.fig("risk" + who, risk);
    b.fig("fold" + who, fold);
    b.fig("win" + who, win);
    b.fig("lose" + who, lose);
    b.fig("chipNeeded" + who, chipNeed);
    b.fig("icmNeeded" + who, icmNeed);
    b.fig("premium" + who, icmNeed - chipNeed);
  }
}

using LessonFn = void (*)(Builder&);
const std::vector<std::pair<std::string, LessonFn>>& lessons() {
  static const std::vector<std::pair<std::string, LessonFn>> all = {
      {"1-1", lesson11}, {"1-2", lesson12}, {"1-3", lesson13}, {"1-4", lesson14}, {"2-1", lesson21},
      {"2-2", lesson22}, {"2-3", lesson23}, {"3-1", lesson31}, {"3-2", lesson32}, {"3-3", lesson33},
      {"4-1", lesson41}, {"4-2", lesson42}, {"4-3", lesson43}, {"5-1", lesson51}, {"5-2", lesson52}};
  return all;
}

}  // namespace

const std::vector<std::string>& demoLessonIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> v;
    for (const auto& [id, fn] : lessons()) v.push_back(id);
    return v;
  }();
  return ids;
}

std::optional<LessonDemo> lessonDemo(std::string_view lesson) {
  for (const auto& [id, fn] : lessons()) {
    if (id != lesson) continue;
    Builder b;
    try {
      fn(b);
      return std::move(b.demo);
    } catch (const SolverMissing&) {
      LessonDemo d;
      d.missingSolver = true;
      return d;
    } catch (const DemoFailure& e) {
      LessonDemo d;
      d.error = e.text;
      return d;
    } catch (const std::exception& e) {
      LessonDemo d;
      d.error = Text{e.what(), e.what()};
      return d;
    }
  }
  return std::nullopt;
}

DemoBlock unavailableBlock(const Text& error) {
  return {{"Données indisponibles", "Data unavailable"},
          {{"Le calcul n’a pas pu être fait (" + error.fr + "). La leçon n’affiche aucun chiffre plutôt que d’en inventer un.",
            "The calculation could not be done (" + error.en + "). The lesson shows no number rather than making one up."}}};
}

DemoBlock solverMissingBlock() {
  return {{"Données du solveur absentes", "Solver data missing"},
          {{"Les solutions du solveur préflop (preflop.bin) ne sont pas chargées : cette démonstration a besoin de ces "
            "données et n’affiche rien sans elles.",
            "The preflop solver solutions (preflop.bin) are not loaded: this demonstration needs that data and shows "
            "nothing without it."}}};
}

std::optional<SolverNodeView> solverNodeView(const CoachSolution& sol, std::string_view key) {
  const DecisionNode* target = sol.node(std::string(key));
  if (!target) return std::nullopt;
  // Parent links: parents come before children in id order.
  std::vector<std::pair<int, int>> parent(sol.tree.nodes.size(), {-1, -1});
  for (const DecisionNode& node : sol.tree.nodes)
    for (size_t a = 0; a < node.children.size(); ++a)
      if (!node.children[a].terminal) parent[node.children[a].index] = {node.id, static_cast<int>(a)};
  std::vector<std::pair<int, int>> path;  // (node id, action index), root first
  for (int id = target->id; parent[id].first >= 0; id = parent[id].first) path.push_back(parent[id]);
  std::reverse(path.begin(), path.end());

  SolverNodeView v;
  v.node = target;
  const int n = sol.tree.n;
  v.bets.assign(n, 0.0);
  v.bets[n == 2 ? 0 : n - 2] = 0.5;
  v.bets[n - 1] = 1;
  v.reach = fullRange();
  for (const auto& [id, a] : path) {
    const DecisionNode& node = sol.tree.nodes[id];
    const Action act = node.actions[a];
    if (act != Action::Fold && act != Action::Check) v.bets[node.p] = node.sizes[a];
    if (act == Action::Raise || act == Action::Allin) ++v.raises;
    if (node.p == target->p) {
      const CoachFigures f = coachNodeFigures(sol, node, 0);
      for (int c = 0; c < kClassCount; ++c) v.reach[c] = static_cast<float>(v.reach[c] * f.range[a][c]);
    }
  }
  double pot = sol.tree.ante;
  for (double x : v.bets) pot += x;
  v.pot = pot;
  v.toCall = std::max(0.0, *std::max_element(v.bets.begin(), v.bets.end()) - v.bets[target->p]);

  const CoachFigures f = coachNodeFigures(sol, *target, 0);
  double total = 0;
  std::vector<double> sum(target->actions.size(), 0.0);
  for (int c = 0; c < kClassCount; ++c) {
    const double w = v.reach[c] * handClass(c).comboCount();
    total += w;
    for (size_t a = 0; a < sum.size(); ++a) sum[a] += w * f.range[a][c];
  }
  for (double& x : sum) x = total > 0 ? x / total : 0;
  v.share = std::move(sum);
  return v;
}

std::vector<Text> actionLabels(const SolverNodeView& v) {
  std::vector<Text> out;
  const DecisionNode& node = *v.node;
  for (size_t a = 0; a < node.actions.size(); ++a) {
    const double size = node.sizes[a];
    out.push_back(both([&](Lang l) -> std::string {
      switch (node.actions[a]) {
        case Action::Fold: return "Fold";
        case Action::Check: return "Check";
        case Action::Limp: return "Limp";
        case Action::Call: return "Call " + bb1(v.toCall, l);
        case Action::Allin: return std::string(tr(l, "Tapis (", "All-in (")) + bb1(size, l) + ")";
        case Action::Raise:
          if (node.level == 0) return std::string(tr(l, "Relance à ", "Raise to ")) + bb1(size, l);
          return std::to_string(node.level + 2) + tr(l, "-bet à ", "-bet to ") + bb1(size, l);
      }
      return "";
    }));
  }
  return out;
}

Text actionSplit(const SolverNodeView& v) {
  const std::vector<Text> labels = actionLabels(v);
  return both([&](Lang l) {
    std::string s;
    for (size_t a = 0; a < labels.size(); ++a) {
      if (a) s += " · ";
      s += (l == Lang::En ? labels[a].en : labels[a].fr) + " " + pct(v.share[a], l);
    }
    return s;
  });
}

std::string demoSeatName(int players, int seat) {
  if (players == 2) return seat == 0 ? "SB" : "BB";
  return seatPositionName(players, seat);
}

}  // namespace vaskel
