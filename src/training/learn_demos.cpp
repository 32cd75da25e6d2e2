/*
 * Computes the worked example of each lesson, as bilingual text blocks plus a list of named
 * figures. lessonDemo finds the lesson's function in a table and runs it on a fresh Builder; the
 * function pulls numbers from the equity matrix, the push/fold solver, the stored preflop
 * solutions or the ICM code, and records each one through fig before printing it. Helpers report
 * trouble by throwing, and lessonDemo turns that into a result that carries only the failure. A
 * lesson therefore comes out complete or with no figures at all.
 */
#include "training/learn_demos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "coach/coach_text.h"
#include "core/equity.h"
#include "core/format.h"
#include "icm/icm.h"
#include "strategy/pushfold/pushfold.h"

namespace vaskel {

namespace {

// A failure with a message in both languages.
struct DemoFailure : std::runtime_error {
  // Carries both languages for the page, while what() gives only the English text.
  Text text;
  // The base class is built before the member, so t.en is read before t is moved from.
  explicit DemoFailure(Text t) : std::runtime_error(t.en), text(std::move(t)) {}
};

// Thrown when a stored preflop solution is not loaded.
struct SolverMissing {};

// The French text comes first and the English second; any language other than English reads as
// French.
const char* tr(Lang l, const char* fr, const char* en) { return l == Lang::En ? en : fr; }
std::string bb1(double x, Lang l) { return oneDecimal(x, l) + " BB"; }
// French typography puts a space before the colon.
const char* colon(Lang l) { return l == Lang::En ? ": " : " : "; }

// Turns an unknown name into a failure here, because a negative class would otherwise go on to be
// used as an index or an equity lookup.
int cls(const char* name) {
  const int c = classByName(name);
  if (c < 0) throw DemoFailure({std::string("classe inconnue : ") + name, std::string("unknown class: ") + name});
  return c;
}

// Called by lessons before they read equities, so that a missing matrix gives a clear message.
void needMatrix() {
  if (!hasEquityMatrix())
    throw DemoFailure({"la matrice d’équités n’est pas chargée", "the equity matrix is not loaded"});
}

// Many callers drop the result and use the call only as a check that the solution is loaded.
std::shared_ptr<const CoachSolution> solution(int players, double depth, double ante) {
  auto s = coachSolution(players, depth, ante);
  if (!s) throw SolverMissing{};
  return s;
}

// A seat name as it appears in figure names ("UTG+1" → "UTG1").
std::string figSeat(int players, int seat) {
  std::string s = seatName(players, seat);
  s.erase(std::remove(s.begin(), s.end(), '+'), s.end());
  return s;
}

// Collects a lesson's output in order. Text lines go to the latest block, so block or append has
// to come before the first line: back() on an empty list is undefined behaviour.
class Builder {
 public:
  LessonDemo demo;

  void block(Text title) { demo.blocks.push_back({std::move(title), {}}); }
  void line(Text text) { demo.blocks.back().lines.push_back(std::move(text)); }
  // Lets a lesson write a line once as a function of the language; bothLangs turns it into the
  // bilingual text. The lambdas passed in capture local variables by reference, so they must be
  // used up during this call and not kept.
  void line(const std::function<std::string(Lang)>& f) { line(bothLangs(f)); }
  void append(ExplainBlock b) { demo.blocks.push_back(std::move(b)); }
  // Refuses infinities and NaN, such as the result of 0 / 0, which ends the whole lesson. It
  // returns the value unchanged, so a caller can record a number and print the very same one.
  // Names are not checked for duplicates; they have to be unique within a lesson, but two lessons
  // may share one because each has its own Builder.
  double fig(const std::string& name, double value) {
    if (!std::isfinite(value))
      throw DemoFailure({"valeur non finie pour " + name, "non-finite value for " + name});
    demo.figures.emplace_back(name, value);
    return value;
  }
};

// The node under `key` of a stored solution; the solution must be loaded.
SolverSpot spotOf(int players, double depth, double ante, const std::string& key) {
  // Checked first so that the two failures stay apart: no solution loaded throws SolverMissing,
  // whereas a loaded solution without this key gives a DemoFailure naming the key.
  solution(players, depth, ante);
  auto spot = solverSpot(players, depth, ante, key);
  if (!spot)
    throw DemoFailure({"nœud absent de la solution : " + key, "node missing from the solution: " + key});
  return *spot;
}

// Figures of every action's share, "{prefix}_{action}" with the action's
// name ("fold", "check", "limp", "call", "raise", "allin").
void splitFigures(Builder& b, const std::string& prefix, const SolverSpot& v) {
  // The shares are in the same order as the node's actions, so one index serves both. With the
  // prefix "bb25", a call is recorded as "bb25_call".
  const std::vector<double> share = actionSplit(v);
  for (size_t i = 0; i < v.node->actions.size(); ++i) b.fig(prefix + "_" + actionName(v.node->actions[i]), share[i]);
}

// The range that takes the raise (not the all-in) at a first-in node: the
// raise's frequency of each class.
Range raisingRange(const SolverSpot& open) {
  // Starts empty and adds up, so if a node offered two raise sizes played 0.3 and 0.2 of the time
  // by a class, that class would weigh 0.5. A class that raises only sometimes keeps its partial
  // weight instead of counting as fully in.
  Range raise = emptyRange();
  const CoachFigures f = coachNodeFigures(*open.solution, *open.node, 0);
  for (size_t a = 0; a < open.node->actions.size(); ++a)
    if (open.node->actions[a] == Action::Raise)
      for (int c = 0; c < kClassCount; ++c) raise[c] += static_cast<float>(f.range[a][c]);
  return raise;
}

std::string depthText(double S, Lang l) { return whole(S, l) + " BB"; }

// ---- the lessons ---------------------------------------------------------------

std::string tag(double S) { return std::to_string(static_cast<int>(S)); }

// The small blind's Nash shove heads-up without ante, as the explanation blocks solve it.
Range huShove(double S) { return cachedPushFold(S, -1, 2, 0)->push; }

// Fixed numbers, with no solver data needed. The final pot counts the pot, the bet and the
// matching call: 10 + 5 + 5 = 20, of which the call of 5 is a quarter.
void lesson11(Builder& b) {
  const double pot = 10, bet = 5;
  b.append(equityNeededBlock(pot, bet));
  b.fig("pot", pot);
  b.fig("bet", bet);
  b.fig("finalPot", pot + 2 * bet);
  b.fig("needed", requiredEquity(pot, bet));
  b.block({"Repères : taille de mise → équité requise", "Benchmarks: bet size → required equity"});
  struct Size {
    const char* name;
    const char* fr;
    const char* en;
    double x;
  };
  // The first field ends the figure's name, as in "bench_half"; the next two are the labels and
  // the last is the bet as a fraction of the pot.
  static const Size sizes[] = {{"quarter", "1/4 du pot", "1/4 pot", 0.25},  {"third", "1/3 du pot", "1/3 pot", 1.0 / 3},
                               {"half", "1/2 pot", "1/2 pot", 0.5},         {"twoThirds", "2/3 du pot", "2/3 pot", 2.0 / 3},
                               {"threeQuarters", "3/4 du pot", "3/4 pot", 0.75}, {"potSize", "pot", "pot", 1},
                               {"oneHalf", "1,5 pot", "1.5 pot", 1.5},      {"twice", "2 pots", "2 pots", 2}};
  for (const Size& s : sizes) {
    // With a pot of 1, the fraction x can be passed directly as the bet.
    const double need = b.fig(std::string("bench_") + s.name, requiredEquity(1, s.x));
    b.line([&](Lang l) { return std::string(tr(l, s.fr, s.en)) + " → " + pct1(need, l); });
  }
}

// Goes from single matchups to a whole range, then to one call worked out in full. The matrix is
// checked before anything else because both of the first two blocks read it.
void lesson12(Builder& b) {
  needMatrix();
  b.block({"Main contre main (matrice d’équités)", "Hand against hand (equity matrix)"});
  // Each row holds the hand whose equity is shown, its opponent and the figure's name.
  const std::array<std::array<const char*, 3>, 4> pairs = {
      {{"AKo", "QQ", "akoQq"}, {"AKo", "22", "ako22"}, {"AKo", "AQo", "akoAqo"}, {"KJo", "76s", "kjo76s"}}};
  for (const auto& p : pairs) {
    const double e = b.fig(p[2], matrixEquity(cls(p[0]), cls(p[1])));
    b.line([&](Lang l) { return std::string(p[0]) + tr(l, " contre ", " vs ") + p[1] + colon(l) + pct1(e, l); });
  }
  b.block({"Contre la range de tapis de la SB (Nash, tête-à-tête)", "Against the SB's shoving range (Nash, heads-up)"});
  for (double S : {15.0, 8.0}) {
    // The width and both equities come from this one range, so the printed line describes a single
    // shove.
    const Range push = huShove(S);
    const double w = b.fig("width" + tag(S), rangeWidth(push));
    const double k9 = b.fig("k9o" + tag(S), equityVsRange(cls("K9o"), push));
    const double a2 = b.fig("a2o" + tag(S), equityVsRange(cls("A2o"), push));
    b.line([&](Lang l) {
      return std::string(tr(l, "À ", "At ")) + depthText(S, l) + tr(l, " la SB pousse ", " the SB shoves ") + pct(w, l) +
             tr(l, " des mains : K9o a ", " of hands: K9o has ") + pct1(k9, l) + tr(l, ", A2o ", ", A2o ") + pct1(a2, l);
    });
  }
  // The call of Q8o at 10 BB against the Nash shove: S - 1 to call for a pot of 2S.
  const double S = 10;
  const int q8 = cls("Q8o");
  b.append(callEvHuBlock(S, q8));
  b.fig("q8oWidth", rangeWidth(huShove(S)));
  b.fig("q8oEquity", equityVsRange(q8, huShove(S)));
  b.fig("q8oToCall", S - 1);
  b.fig("q8oFinalPot", 2 * S);
  // At S = 10 this is 9 / 20 = 45%: the BB has already posted 1, so calling costs 9 to play for
  // the 20 of both stacks.
  b.fig("q8oNeeded", (S - 1) / (2 * S));
  b.fig("q8oEv", callEvHu(S, q8));
}

// Shows how the shoving range narrows or widens with depth, then breaks the EV of one shove into
// the terms named by the figures.
void lesson13(Builder& b) {
  b.block({"Largeur du tapis de Nash de la SB (tête-à-tête, sans ante)", "SB Nash shoving width (heads-up, no ante)"});
  for (double S : {4.0, 6.0, 8.0, 10.0, 12.0, 15.0}) {
    const double w = b.fig("width" + tag(S), rangeWidth(huShove(S)));
    b.line([&](Lang l) { return depthText(S, l) + " → " + pct(w, l) + tr(l, " des mains", " of hands"); });
  }
  // EV = P(fold) x dead money + P(call) x (equity x 2S - (S - 0.5)).
  const double S = 8;
  const int k4 = cls("K4o");
  b.append(shoveEvHuBlock(S, k4));
  // Takes the same arguments as huShove, so the spot and the Nash range describe the same
  // situation. Changing the depth or ante in only one of them would mix two different games.
  const PushFoldSpot spot = pushFoldSpot(S, -1, 2, 0);
  // Heads-up there is one opponent, hence index 0. at() throws if the list is empty, which
  // lessonDemo reports as an error, and the range is copied out before the temporary list is
  // destroyed.
  const Range calls = bestResponseCalls(spot, huShove(S)).at(0);
  const double pCall = callShare(k4, calls), eq = equityVsRange(k4, calls);
  b.fig("k4oCallWidth", rangeWidth(calls));
  b.fig("k4oCallChance", pCall);
  b.fig("k4oFoldChance", 1 - pCall);
  b.fig("k4oDead", spot.dead);
  b.fig("k4oCallEquity", eq);
  // The SB's net result when called. Its blind is already in, so the shove costs S minus that
  // post: with 40% equity at 8 BB, 0.4 x 16 - 7.5 = -1.1 BB.
  b.fig("k4oCallBranch", eq * 2 * S - (S - spot.pusherPost));
  // Computed from the same spot and shoving range as the terms above, so the total and its
  // breakdown belong together.
  b.fig("k4oEv", pushEvVsBestResponse(k4, spot, huShove(S)));
}

std::string splitLine(const std::string& lead, const SolverSpot& spot, Lang l) {
  return lead + colon(l) + inLang(actionSplitText(spot), l);
}

// First works out the price the BB gets at 25 BB and how many hands meet it, then shows what the
// solver really plays at three depths. The inner scope keeps the first spot apart from those of
// the loop.
void lesson14(Builder& b) {
  {
    // In these keys, "F0" is seat 0 acting first, "r" its raise and the number after the bar the
    // seat that answers, here the BB at seat 1.
    const SolverSpot v = spotOf(2, 25, 0, "F0r|1");
    const double raise = v.bets[0];
    b.block({"Le prix du call de la BB à 25 BB", "The price of the BB's call at 25 BB"});
    b.fig("raiseTo", raise);
    b.fig("pot", v.pot);
    b.fig("toCall", v.toCall);
    // The pot already includes the raise, so only the call is added: with 3.5 in the pot and 1.5
    // to call, 1.5 / 5 = 30%.
    const double need = b.fig("needed", v.toCall / (v.pot + v.toCall));
    // Share of the BB's combos with at least that equity against the SB's raising range.
    needMatrix();
    // Only raises count here, since the price being tested is that of a raise and not of an
    // all-in.
    const Range opens = raisingRange(spotOf(2, 25, 0, "F0"));
    double priced = 0;
    // Adds combos rather than classes, because classes are not equally likely: a pair counts 6, a
    // suited hand 4 and an offsuit hand 12. Each class counts fully or not at all.
    for (int c = 0; c < kClassCount; ++c)
      if (equityVsRange(c, opens) >= need) priced += handClass(c).comboCount();
    // Turns the combo count into a share of all starting hands, reusing the same variable.
    priced = b.fig("priced", priced / kComboCount);
    b.line([&](Lang l) { return std::string(tr(l, "La SB relance à ", "The SB raises to ")) + bb1(raise, l) + "."; });
    b.line([&](Lang l) {
      return std::string(tr(l, "Pot : ", "Pot: ")) + bb1(v.pot, l) + tr(l, " · à payer : ", " · to call: ") + bb1(v.toCall, l);
    });
    b.line([&](Lang l) {
      return std::string(tr(l, "Équité requise : ", "Required equity: ")) + oneDecimal(v.toCall, l) + " ÷ (" +
             oneDecimal(v.pot, l) + " + " + oneDecimal(v.toCall, l) + ") = " + pct1(need, l);
    });
    b.line([&](Lang l) {
      return pct(priced, l) + tr(l, " des mains ont au moins cette équité contre la range de relance de la SB.",
                                 " of hands have at least that equity against the SB's raising range.");
    });
  }
  b.block({"Ce que fait le solveur (BB face à la relance)", "What the solver does (BB facing the raise)"});
  for (double S : {15.0, 25.0, 40.0}) {
    const SolverSpot v = spotOf(2, S, 0, "F0r|1");
    splitFigures(b, "bb" + tag(S), v);
    b.fig("bb" + tag(S) + "_defend", playedShare(v));
    b.line([&](Lang l) { return splitLine(depthText(S, l), v, l); });
  }
}

// One split per depth of a heads-up node without ante; figures "{prefix}{depth}_{action}".
void huSplits(Builder& b, const std::string& key, const std::string& prefix, std::initializer_list<double> depths,
              Text title) {
  // Opens one block, and each depth then adds one line to it. A depth whose solution is not loaded
  // ends the whole lesson, not just that line.
  b.block(std::move(title));
  for (double S : depths) {
    const SolverSpot v = spotOf(2, S, 0, key);
    splitFigures(b, prefix + tag(S), v);
    b.line([&](Lang l) { return splitLine(depthText(S, l), v, l); });
  }
}

void lesson21(Builder& b) {
  huSplits(b, "F0", "sb", {15, 25, 50, 100},
           {"La SB premier à parler (tête-à-tête, sans ante)", "The SB first to act (heads-up, no ante)"});
}

void lesson22(Builder& b) {
  huSplits(b, "L", "bb", {20, 50, 100}, {"La BB après le limp (tête-à-tête, sans ante)", "The BB after the limp (heads-up, no ante)"});
}

// Compares the same decision at three depths, with a block for each. The figure names start with
// the depth, as in "sb50_needed", to keep the three sets apart.
void lesson23(Builder& b) {
  solution(2, 40, 0);  // the lesson is shown only with the heads-up 40 BB solution loaded
  for (double S : {25.0, 50.0, 100.0}) {
    const SolverSpot v = spotOf(2, S, 0, "F0r|1-r");
    const std::string t = "sb" + tag(S);
    // The bets are in the order they were made: the SB's open, then the BB's 3-bet.
    const double open = v.bets[0], three = v.bets[1];
    b.block(bothLangs([&](Lang l) { return std::string(tr(l, "Face au 3-bet à ", "Facing the 3-bet at ")) + depthText(S, l); }));
    b.fig(t + "_open", open);
    b.fig(t + "_threeBet", three);
    b.fig(t + "_pot", v.pot);
    b.fig(t + "_toCall", v.toCall);
    // Raw pot odds, with no allowance for later betting: 12.5 in the pot and 7.5 to call give 7.5
    // / 20 = 37.5%.
    const double need = b.fig(t + "_needed", v.toCall / (v.pot + v.toCall));
    splitFigures(b, t, v);
    // The width of the range that arrives at this node, that is, after the earlier actions have
    // filtered it.
    b.fig(t + "_reach", rangeWidth(v.reach));
    b.line(actionsBefore(v));
    b.line([&](Lang l) {
      return std::string(tr(l, "Pot : ", "Pot: ")) + bb1(v.pot, l) + tr(l, " · à payer : ", " · to call: ") +
             bb1(v.toCall, l) + tr(l, " · équité requise brute : ", " · raw required equity: ") + pct1(need, l);
    });
    b.line([&](Lang l) { return splitLine(tr(l, "Solveur", "Solver"), v, l); });
  }
}

void lesson31(Builder& b) {
  const int n = 6;
  const double S = 40;
  // Checks both solutions before any work is done. spotOf would throw the same way, but only once
  // part of the lesson had been built.
  solution(n, S, 1);
  solution(n, S, 0);
  b.block({"Premier à parler à 6 joueurs, 40 BB : part des mains jouées", "First in six-handed at 40 BB: share of hands played"});
  // Seats 0 to 4 can be first in; seat 5 is the BB, who acts last before the flop.
  for (int p = 0; p <= 4; ++p) {
    const std::string key = "F" + std::to_string(p);
    const SolverSpot a = spotOf(n, S, 1, key), z = spotOf(n, S, 0, key);
    const std::string name = seatName(n, p), t = "open" + figSeat(n, p);
    const double pa = b.fig(t + "_ante", playedShare(a));
    const double pz = b.fig(t + "_noAnte", playedShare(z));
    // Only the split with the ante is recorded, under names without an ante mark such as the one
    // ending in "_raise". The figures ending in "_ante" and "_noAnte" are total played shares.
    splitFigures(b, t, a);
    b.line([&](Lang l) {
      return name + colon(l) + pct(pa, l) + tr(l, " avec ante, ", " with the ante, ") + pct(pz, l) +
             tr(l, " sans · avec ante : ", " without · with the ante: ") + inLang(actionSplitText(a), l);
    });
  }
}

void lesson32(Builder& b) {
  needMatrix();
  const int n = 6;
  const double S = 40, ante = 1;
  solution(n, S, ante);
  const int k9 = cls("K9o");
  b.block({"La BB à 6 joueurs, 40 BB, ante 1 BB, selon l’ouvreur", "The BB six-handed, 40 BB, 1 BB ante, by opener"});
  // For each opener, sets the raising range and K9o's equity against it beside the BB's actual
  // defence, so that the effect of the opener's seat shows on one fixed hand.
  for (int e = 0; e <= 4; ++e) {
    const Range raise = raisingRange(spotOf(n, S, ante, "F" + std::to_string(e)));
    // The BB is the last seat, n - 1, so the opener at seat 3 gives the key "F3r|5".
    const SolverSpot v = spotOf(n, S, ante, "F" + std::to_string(e) + "r|" + std::to_string(n - 1));
    const std::string name = seatName(n, e), t = "vs" + figSeat(n, e);
    const double width = b.fig(t + "_openWidth", rangeWidth(raise));
    const double eq = b.fig(t + "_k9o", equityVsRange(k9, raise));
    const double defend = b.fig(t + "_defend", playedShare(v));
    b.fig(t + "_toCall", v.toCall);
    splitFigures(b, t, v);
    b.line([&](Lang l) {
      return name + tr(l, " relance ", " raises ") + pct(width, l) + tr(l, " · K9o contre cette range : ", " · K9o against that range: ") +
             pct1(eq, l) + tr(l, " · la BB défend ", " · the BB defends ") + pct(defend, l) + " (" +
             inLang(actionSplitText(v), l) + ")";
    });
  }
}

// Uses the push/fold solver rather than the stored preflop solutions, so it does not depend on
// those being loaded.
void lesson33(Builder& b) {
  const int n = 9;
  const double S = 10;
  b.block({"Tapis de Nash à 10 BB, table de 9 : sans ante → ante 1 BB", "Nash shove at 10 BB, nine-handed: no ante → 1 BB ante"});
  for (int seat : {0, 3, 5, 6, 7}) {
    // The push/fold solver takes its own position index, not the table seat; the seat itself is
    // kept for the name.
    const int pos = pushFoldPosition(n, seat);
    const std::string name = seatName(n, seat), t = "push" + figSeat(n, seat);
    const double w0 = b.fig(t + "_noAnte", rangeWidth(cachedPushFold(S, pos, n, 0)->push));
    const double w1 = b.fig(t + "_ante", rangeWidth(cachedPushFold(S, pos, n, 1)->push));
    b.line([&](Lang l) { return name + colon(l) + pct(w0, l) + " → " + pct(w1, l); });
  }
  // The SB and the BB take the last two seats, so the button of a nine-handed table is seat 6.
  const int btn = n - 3, a7 = cls("A7o");
  b.append(multiShoveEvBlock(S, n, btn, 1, a7));
  // pushFoldSpot and cachedPushFold need the converted position, while multiShoveEvBlock and
  // shoveEv take the seat. All of them must be given the same depth and the same ante of 1 for the
  // figures to agree with the block.
  const int pos = pushFoldPosition(n, btn);
  const PushFoldSpot spot = pushFoldSpot(S, pos, n, 1);
  double nobody = 1;
  // Multiplies the chances that each player behind does not call, treating them as independent:
  // callers at 10% and 20% leave 0.9 x 0.8 = 72%.
  for (const Range& r : bestResponseCalls(spot, cachedPushFold(S, pos, n, 1)->push)) nobody *= 1 - callShare(a7, r);
  b.fig("a7oNobodyCalls", nobody);
  b.fig("a7oDead", spot.dead);
  b.fig("a7oEv", shoveEv(S, n, btn, 1, a7));
}

void lesson41(Builder& b) {
  const int n = 9;
  solution(n, 40, 1);
  solution(n, 20, 1);
  b.block({"Premier à parler à 9 joueurs, ante 1 BB : 40 BB / 20 BB", "First in nine-handed, 1 BB ante: 40 BB / 20 BB"});
  // Stops at seat 7, the SB, since the BB at seat 8 is never first in.
  for (int p = 0; p <= 7; ++p) {
    const std::string key = "F" + std::to_string(p);
    const SolverSpot d = spotOf(n, 40, 1, key), s = spotOf(n, 20, 1, key);
    const std::string name = seatName(n, p), t = "open" + figSeat(n, p);
    const double p40 = b.fig(t + "_40", playedShare(d));
    const double p20 = b.fig(t + "_20", playedShare(s));
    // The action split is recorded at 20 BB only. Its names extend that of the played share, for
    // example one ending in "_20" and another in "_20_raise".
    splitFigures(b, t + "_20", s);
    b.line([&](Lang l) {
      return name + colon(l) + pct(p40, l) + " / " + pct(p20, l) + tr(l, " · à 20 BB : ", " · at 20 BB: ") +
             inLang(actionSplitText(s), l);
    });
  }
}

void lesson42(Builder& b) {
  const int n = 9;
  solution(n, 40, 1);
  b.block({"Face à un open à 9 joueurs, 40 BB, ante 1 BB", "Facing an open nine-handed, 40 BB, 1 BB ante"});
  // Opener's seat first, then the seat that answers, which must come later in the order. The pairs
  // compare two answering seats against the same opener, then one seat against three openers; none
  // reaches the blinds, at 7 and 8.
  const std::array<std::pair<int, int>, 4> pairs = {{{0, 2}, {0, 6}, {4, 6}, {5, 6}}};
  for (const auto& pair : pairs) {
    const int e = pair.first, x = pair.second;
    const SolverSpot v = spotOf(n, 40, 1, "F" + std::to_string(e) + "r|" + std::to_string(x));
    // The name puts the answering seat first, the reverse of the order in the pair and in the key.
    const std::string t = figSeat(n, x) + "vs" + figSeat(n, e);
    const double played = b.fig(t + "_played", playedShare(v));
    splitFigures(b, t, v);
    b.line([&](Lang l) {
      return seatName(n, x) + tr(l, " face à ", " facing ") + seatName(n, e) + colon(l) + pct(played, l) +
             tr(l, " jouées (", " played (") + inLang(actionSplitText(v), l) + ")";
    });
  }
}

void lesson43(Builder& b) {
  const int n = 9;
  solution(n, 40, 1);
  b.block({"La BB à 9 joueurs, 40 BB, ante 1 BB", "The BB nine-handed, 40 BB, 1 BB ante"});
  for (int e : {0, 3, 5, 6, 7}) {
    const SolverSpot v = spotOf(n, 40, 1, "F" + std::to_string(e) + "r|" + std::to_string(n - 1));
    const std::string name = seatName(n, e), t = "vs" + figSeat(n, e);
    b.fig(t + "_toCall", v.toCall);
    b.fig(t + "_pot", v.pot);
    // The ante makes the pot bigger and so lowers the equity needed: a pot of 4.5 with 1 to call
    // asks for 1 / 5.5, about 18%.
    const double need = b.fig(t + "_needed", v.toCall / (v.pot + v.toCall));
    const double defend = b.fig(t + "_defend", playedShare(v));
    splitFigures(b, t, v);
    b.line([&](Lang l) {
      return std::string(tr(l, "Contre ", "Against ")) + name + colon(l) + tr(l, "à payer ", "to call ") + bb1(v.toCall, l) +
             tr(l, " dans un pot de ", " into a pot of ") + bb1(v.pot, l) + tr(l, ", équité requise ", ", required equity ") +
             pct1(need, l) + tr(l, " · défense ", " · defends ") + pct(defend, l) + " (" + inLang(actionSplitText(v), l) + ")";
    });
  }
}

// Payouts of the two ICM lessons, in dollars of a 100-dollar prize pool.
const std::vector<double> kIcmPayouts = {50, 30, 20};

// Follows the shortest and the longest stack to show both sides of ICM. A, with 3000 of 24000
// chips, has a chip share of $12.50 but an ICM value of $26.25; C, with 15000, has $62.50 in chips
// but about $41.73 in ICM.
void lesson51(Builder& b) {
  const std::vector<double> stacks = {3000, 6000, 15000};
  const std::vector<double> icm = icmEquity(stacks, kIcmPayouts);
  const double total = stacks[0] + stacks[1] + stacks[2];
  double pool = 0;
  for (double x : kIcmPayouts) pool += x;
  b.fig("stackA", stacks[0]);
  b.fig("stackC", stacks[2]);
  b.fig("totalChips", total);
  b.fig("pool", pool);
  const char* names[] = {"A", "B", "C"};
  for (int i : {0, 2}) {
    b.append(icmBreakdownBlock(stacks, kIcmPayouts, i));
    const std::string who = names[i];
    // Malmuth-Harville: P(1st) = stack / total; P(2nd) sums over who finishes first.
    const double p1 = stacks[i] / total;
    // For A: if B wins, 0.25 x 3000 / 18000 = 0.042; if C wins, 0.625 x 3000 / 9000 = 0.208;
    // together 0.25. The winner's chips leave the total before second place is shared out.
    double p2 = 0;
    for (int j = 0; j < 3; ++j)
      if (j != i) p2 += stacks[j] / total * stacks[i] / (total - stacks[j]);
    b.fig("p1" + who, p1);
    b.fig("p2" + who, p2);
    // Third is whatever remains, which holds because there are exactly three players: for A, 1 -
    // 0.125 - 0.25 = 0.625.
    b.fig("p3" + who, 1 - p1 - p2);
    b.fig("icm" + who, icm[i]);
    b.fig("chip" + who, p1 * pool);
  }
}

// Puts A and B in turn in front of C's all-in, to compare the equity a call needs in chips with
// what it needs in prize money.
void lesson52(Builder& b) {
  const std::vector<double> stacks = {5000, 9000, 18000};
  const double blinds = 1000;
  const int shover = 2;
  // Names only the two possible callers, so hero must stay 0 or 1; C is the shover at index 2.
  const char* names[] = {"A", "B"};
  b.fig("blinds", blinds);
  for (int hero : {0, 1}) {
    const std::string who = names[hero];
    ExplainBlock blk = chipsVsIcmBlock(stacks, kIcmPayouts, hero, shover, blinds);
    // The title is completed separately in each language before the block is moved into the demo,
    // since afterwards blk can no longer be relied on.
    blk.title.fr += " · " + who + tr(Lang::Fr, " face au tapis de C", "");
    blk.title.en += " · " + who + tr(Lang::En, "", " facing C's shove");
    b.append(std::move(blk));
    const IcmCallFigures f = icmCallFigures(stacks, kIcmPayouts, hero, shover, blinds);
    b.fig("risk" + who, f.risk);
    b.fig("fold" + who, f.fold);
    b.fig("win" + who, f.win);
    b.fig("lose" + who, f.lose);
    b.fig("chipNeeded" + who, f.chipThreshold);
    b.fig("icmNeeded" + who, f.icmThreshold);
    // The extra equity ICM demands over chips: thresholds of 55% and 47% would give a premium of
    // 0.08.
    b.fig("premium" + who, f.icmThreshold - f.chipThreshold);
  }
}

using LessonFn = void (*)(Builder&);
// The one list of lessons that have a demonstration. The ids must match those of the catalogue,
// and a new lesson needs a line here to be found.
const std::vector<std::pair<std::string, LessonFn>>& lessons() {
  static const std::vector<std::pair<std::string, LessonFn>> all = {
      {"1-1", lesson11}, {"1-2", lesson12}, {"1-3", lesson13}, {"1-4", lesson14}, {"2-1", lesson21},
      {"2-2", lesson22}, {"2-3", lesson23}, {"3-1", lesson31}, {"3-2", lesson32}, {"3-3", lesson33},
      {"4-1", lesson41}, {"4-2", lesson42}, {"4-3", lesson43}, {"5-1", lesson51}, {"5-2", lesson52}};
  return all;
}

}  // namespace

const std::vector<std::string>& demoLessonIds() {
  // Taken from the table, in its order, so the list of ids cannot drift from the functions that
  // can be run.
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> v;
    for (const auto& [id, fn] : lessons()) v.push_back(id);
    return v;
  }();
  return ids;
}

// Returns nothing only for an id without a demonstration. A known lesson always gives a result, so
// callers must look at missingSolver and error before showing its blocks.
std::optional<LessonDemo> lessonDemo(std::string_view lesson) {
  for (const auto& [id, fn] : lessons()) {
    if (id != lesson) continue;
    Builder b;
    try {
      fn(b);
      // The explicit move is needed because a member of a local object is not moved automatically
      // on return.
      return std::move(b.demo);
    } catch (const SolverMissing&) {
      // A new demo is returned instead of the Builder's, which drops any blocks and figures made
      // before the throw. The same goes for the other handlers.
      LessonDemo d;
      d.missingSolver = true;
      return d;
    } catch (const DemoFailure& e) {
      // This handler must stay before the one for std::exception, its base class, or the French
      // message would be lost.
      LessonDemo d;
      d.error = e.text;
      return d;
    } catch (const std::exception& e) {
      LessonDemo d;
      // A library exception has a single message, so both languages show it.
      d.error = Text{e.what(), e.what()};
      return d;
    } catch (...) {
      LessonDemo d;
      d.error = Text{"erreur inconnue", "unknown error"};
      return d;
    }
  }
  return std::nullopt;
}

// Puts each language's error inside the matching sentence; it suits the error text that a failed
// demo carries.
ExplainBlock unavailableBlock(const Text& error) {
  return {{"Données indisponibles", "Data unavailable"},
          {{"Le calcul n’a pas pu être fait (" + error.fr + "). La leçon n’affiche aucun chiffre plutôt que d’en inventer un.",
            "The calculation could not be done (" + error.en + "). The lesson shows no number rather than making one up."}}};
}

// The counterpart for missingSolver, which comes with no error text of its own.
ExplainBlock solverMissingBlock() {
  return {{"Données du solveur absentes", "Solver data missing"},
          {{"Les solutions du solveur préflop (preflop.bin) ne sont pas chargées : cette démonstration a besoin de ces "
            "données et n’affiche rien sans elles.",
            "The preflop solver solutions (preflop.bin) are not loaded: this demonstration needs that data and shows "
            "nothing without it."}}};
}

}  // namespace vaskel
