/*
 * Grades a flop, turn or river action against a stored solver solution. postflopVerdict matches
 * the live hand to a solved spot, finds its flop up to a change of suits, replays the hand's
 * events through the stored tree and compares the EV of the chosen action with that of the best
 * one. Whenever a step finds no counterpart in the solution, the verdict leaves through notCovered
 * with a reason instead of a grade. The hand state has to be the one before the action is applied,
 * because the legal actions and the seat to act are read from it.
 */
#include "coach/postflop_coach.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

#include "coach/postflop_maths.h"
#include "core/format.h"
#include "strategy/postflop/postflop_library.h"
#include "strategy/postflop/postflop_line.h"
#include "strategy/postflop/postflop_suits.h"
#include "strategy/preflop/live_hand_of.h"

namespace vaskel {

namespace {

constexpr double kBetMatch = 0.06;        // BB: a postflop bet matches a solved size this close
constexpr double kStackTolerance = 0.5;   // BB of effective stack on the flop
constexpr double kExactStack = 0.01;      // BB: below this gap the spot is the solved one

// Runs the builder once per language, so a builder must depend only on its argument and on values
// that do not change between the two runs.
Text both(const std::function<std::string(Lang)>& build) { return {build(Lang::Fr), build(Lang::En)}; }

// Amounts in BB: at most two decimals ("1,83", "18").
std::string bbText(double x, Lang l) { return formatNumber(x, 2, 0, l); }
// Fixed two decimals, "18.00" where bbText gives "18", so that amounts shown side by side compare
// easily.
std::string bb2(double x, Lang l) { return formatNumber(x, 2, 2, l); }

// Rounds before choosing the sign, so −0.004 prints as "0.00" and not as a negative zero. The
// minus is the typographic one, not the ASCII hyphen.
std::string signed2(double x, Lang l) {
  const double r = roundHalfUp(x * 100) / 100;
  return (r > 0 ? "+" : r < 0 ? "\u2212" : "") + formatNumber(std::fabs(r), 2, 2, l);
}

// Labels begin with an ASCII capital ("Check", "Mise 1,83 BB"); only it changes.
std::string lowerFirst(std::string s) {
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

int occupiedCount(const HandState& h) {
  int n = 0;
  for (int c = 0; c < h.n; ++c) n += h.occupied(c) ? 1 : 0;
  return n;
}

// Needs at least three board cards; both callers check this first. The flop stays in the first
// three places on the turn and the river.
std::array<Card, 3> liveFlop(const HandState& h) { return {h.board[0], h.board[1], h.board[2]}; }

// Reads the index directly, so ensurePostflopIndex must have run before.
int spotFlopCount(const std::string& spot) {
  int k = 0;
  for (const PostflopFlopEntry& f : postflopIndex()->flops) k += f.spot == spot ? 1 : 0;
  return k;
}

// Chips a seat put in on street 0: blinds and its last bet of the round.
double streetZeroChips(const HandState& h, int chair) {
  // Takes the largest amount and not the sum, because `to` is the total for the round: a big blind
  // of 1 BB that raises to 3 BB has put in 3, not 4. Antes are left out here and subtracted by the
  // caller.
  double put = 0;
  for (const Event& e : h.events) {
    if (e.seat != chair) continue;
    if (e.kind == EventKind::SmallBlind || e.kind == EventKind::BigBlind) put = std::max(put, static_cast<double>(e.amount));
    else if (e.kind == EventKind::Action && e.street == Street::Preflop) put = std::max(put, static_cast<double>(e.to));
  }
  return put;
}

// Either index is a valid action of the node and reason is empty, or index is −1 and reason says
// why, so callers may dereference reason once they have seen a negative index.
struct Matched {
  int index = -1;
  std::optional<Text> reason;
};

// A live action (fold, check, call, all-in, or a bet / raise to `toBB`) among
// the node's actions.
Matched matchPostflop(const PostflopNode& node, ActionType type, bool allIn, double toBB) {
  auto find = [&](PostflopAction a) {
    for (int i = 0; i < node.actionCount(); ++i)
      if (node.actions[i] == a) return i;
    return -1;
  };
  Matched m;
  if (type == ActionType::Fold) m.index = find(PostflopAction::Fold);
  else if (type == ActionType::Check) m.index = find(PostflopAction::Check);
  else if (type == ActionType::Call) m.index = find(PostflopAction::Call);
  else {
    // An all-in looks for the tree's all-in first and falls back to a solved bet of nearly the
    // same size when the node has none.
    if (allIn) m.index = find(PostflopAction::AllIn);
    if (m.index < 0) {
      // The small addition lets a gap of exactly 0.06 BB through despite floating-point error.
      // bestGap shrinks with each hit, so the nearest size wins: next to a solved 1.83 BB, a live
      // 1.80 matches and 1.90 does not.
      double bestGap = kBetMatch + 1e-9;
      for (int i = 0; i < node.actionCount(); ++i) {
        if (node.actions[i] != PostflopAction::Bet) continue;
        const double gap = std::fabs(node.amounts[i] - toBB);
        if (gap <= bestGap) bestGap = gap, m.index = i;
      }
    }
    // Only a bet or raise short of all-in gets the list of solved sizes; a missing all-in takes
    // the general reason below.
    if (m.index < 0 && !allIn) {
      m.reason = both([&](Lang l) {
        std::string sizes;
        for (int i = 0; i < node.actionCount(); ++i) {
          if (node.actions[i] != PostflopAction::Bet && node.actions[i] != PostflopAction::AllIn) continue;
          if (!sizes.empty()) sizes += ", ";
          sizes += node.actions[i] == PostflopAction::AllIn ? (l == Lang::Fr ? "tapis" : "all-in")
                                                             : bbText(node.amounts[i], l) + " BB";
        }
        return l == Lang::Fr ? "mise de " + bbText(toBB, l) + " BB hors de l’arbre (tailles résolues ici : " + sizes +
                                   " ; arbre : flop 33 %, turn 67 %, river 75 %, relance = tapis)"
                             : "bet of " + bbText(toBB, l) + " BB outside the tree (sizes solved here: " + sizes +
                                   "; tree: flop 33%, turn 67%, river 75%, raise = all-in)";
      });
      return m;
    }
  }
  if (m.index < 0) m.reason = Text{"action absente de l’arbre", "action missing from the tree"};
  return m;
}

// Given when the stored tree has no node for the line, either during the replay or at the hero's
// own decision.
const Text kNeverAtEquilibrium{"ligne qui n’arrive jamais à l’équilibre : le solveur n’a pas de réponse fiable",
                               "a line that never happens at equilibrium: the solver has no reliable answer"};
// Given when the node reached belongs to the other player, during the replay or at the end of it.
const Text kWrongOrder{"ordre des actions différent de l’arbre", "action order differs from the tree"};

// The live action's label before grading: amounts in BB with two decimals.
Text liveLabel(const HandState& h, const Action& a) {
  // The legal actions describe the current decision, so the label is right only while the action
  // has not been applied to the hand.
  auto L = legalActions(h);
  if (!L) return {"?", "?"};
  const double bb = static_cast<double>(h.bb);
  // A fold that could have been a free check is labelled as a check, and postflopVerdict grades it
  // as one too.
  if (a.type == ActionType::Fold) return L->canCheck ? Text{"Check", "Check"} : Text{"Fold", "Fold"};
  if (a.type == ActionType::Check || (a.type == ActionType::Call && L->toCall == 0)) return {"Check", "Check"};
  if (a.type == ActionType::Call)
    return both([&](Lang l) { return "Call " + bb2(static_cast<double>(L->toCall) / bb, l) + " BB"; });
  // A missing amount means the minimum, and an amount above the maximum is cut down to it;
  // reaching the maximum is what makes the label an all-in.
  const double T = std::min(a.to ? *a.to : static_cast<double>(L->minTo), static_cast<double>(L->maxTo));
  if (T >= static_cast<double>(L->maxTo))
    return both([&](Lang l) { return (l == Lang::Fr ? "Tapis (" : "All-in (") + bb2(T / bb, l) + " BB)"; });
  const bool bet = L->isBet;
  return both([&](Lang l) {
    return std::string(bet ? (l == Lang::Fr ? "Mise" : "Bet") : (l == Lang::Fr ? "Relance à" : "Raise to")) + " " +
           bb2(T / bb, l) + " BB";
  });
}

// Reasons are passed as fragments without a full stop, since the prefix and the stop are added
// here. Earlier fields such as the hand, the position and the action label are kept, but details
// is replaced.
void notCovered(Verdict& v, const Text& reason) {
  v.evaluated = false;
  v.reason = {"Hors couverture : " + reason.fr + ".", "Not covered: " + reason.en + "."};
  v.details = {{"Le coach postflop ne juge que les spots résolus par le solveur, sans approximation (voir Ranges → "
                "Postflop pour la liste).",
                "The postflop coach only judges spots solved by the solver, with no approximation (see Ranges → "
                "Postflop for the list)."}};
}

}  // namespace

PostflopSpotResult postflopSpotFor(const HandState& h) { return postflopSpotForLive(liveHandOf(h)); }

// Gives the same spot and flop key that postflopVerdict looks up, and only when the index lists
// that flop. It does not look at whether the solution itself is loaded.
std::optional<PostflopFlopKey> postflopFlopFor(const HandState& h) {
  if (h.board.size() < 3) return std::nullopt;
  ensurePostflopIndex();
  PostflopSpotResult r = postflopSpotFor(h);
  if (!r.match) return std::nullopt;
  PostflopFlopKey key{r.match->spot->id, canonicalFlop(liveFlop(h)).name};
  if (!flopEntry(key.spot, key.flop)) return std::nullopt;
  return key;
}

Verdict postflopVerdict(const HandState& h, int hero, const Action& action, const CoachSettings& coach) {
  Verdict v;
  v.handId = h.handId;
  v.street = static_cast<int>(h.street);
  v.kind = "postflop";
  v.source = "postflop";
  v.label = {"Postflop", "Postflop"};
  // A provisional label, so that an uncovered verdict still names the action; a graded one
  // replaces it with the tree's own label.
  v.taken = liveLabel(h, action);
  // The class is set only for an occupied chair whose first hole card is a real one. A class still
  // negative ends the verdict in the next check.
  if (hero >= 0 && hero < h.n && h.occupied(hero) && h.seat(hero).hole[0] < kDeckSize) {
    v.cls = classOf(h.seat(hero).hole[0], h.seat(hero).hole[1]);
    v.hand = handClass(v.cls).name;
  }
  v.nPlayers = occupiedCount(h);
  if (h.street == Street::Preflop || h.street == Street::Over || h.board.size() < 3 || v.cls < 0) {
    notCovered(v, {"pas de décision postflop du joueur", "no postflop decision of the player"});
    return v;
  }

  // 1. The solved spot and the hero's place in it.
  PostflopSpotResult spotFor = postflopSpotFor(h);
  if (!spotFor.match) {
    notCovered(v, spotFor.reason);
    return v;
  }
  const PostflopSpotMatch m = *spotFor.match;
  const PostflopSpot& spot = *m.spot;
  if (hero != m.oopSeat && hero != m.ipSeat) {
    notCovered(v, {"tu n’es pas l’un des deux joueurs du spot", "you are not one of the two players in the spot"});
    return v;
  }
  // Fails when the action has already been applied, because the turn has then passed on.
  if (h.toAct != hero) {
    notCovered(v, {"pas de décision postflop du joueur", "no postflop decision of the player"});
    return v;
  }
  v.label = spot.label;
  v.pos = hero == m.oopSeat ? spot.oopName : spot.ipName;
  // Player 0 is out of position and player 1 in position, as in the stored nodes; chairOf below
  // uses the same order.
  const int heroPlayer = hero == m.oopSeat ? 0 : 1;

  // 2. The flop's file and the suit map onto its stored board.
  ensurePostflopIndex();
  const std::array<Card, 3> flop = liveFlop(h);
  const std::string flopCards = suitSymbolText(flop.data(), 3);
  const CanonicalFlop canon = canonicalFlop(flop);
  auto entry = flopEntry(spot.id, canon.name);
  if (!entry) {
    const int k = spotFlopCount(spot.id);
    notCovered(v, {"flop " + flopCards + " hors de la bibliothèque (" + std::to_string(k) + " flops résolus pour ce spot)",
                   "flop " + flopCards + " is not in the library (" + std::to_string(k) + " flops solved for this spot)"});
    return v;
  }
  auto sol = flopSolutionNow(spot.id, canon.name);
  if (!sol) {
    // An empty solution has two causes, and the load state tells a failed read from one still
    // under way. In the second case a later call for the same decision may be graded.
    if (flopLoadState(spot.id, canon.name) == FlopLoad::Failed)
      notCovered(v, {"la solution de ce flop n’a pas pu être lue", "the solution for this flop could not be read"});
    else
      notCovered(v, {"solution de ce flop en cours de chargement", "solution for this flop is loading"});
    return v;
  }
  // From here on, each live card must pass through this map before it meets the solution, the
  // turn, the river and the hole cards alike. An unmapped card would point to another suit and so
  // to another hand's figures.
  auto perm = suitMapTo(flop, sol->board);
  if (!perm) {
    notCovered(v, {"flop non reconnu", "flop not recognized"});
    return v;
  }

  // 3. Depth on the flop against the solution's.
  const double bb = static_cast<double>(h.bb);
  // Starts above any real stack, so the first player's depth always replaces it.
  double eff = 1e300;
  for (int c : {m.oopSeat, m.ipSeat}) {
    const SeatState& s = h.seat(c);
    // Works from the starting stack, not the current one, so the depth is the same whether the
    // decision is on the flop or on the river. With 100 BB, no ante and 2.5 BB put in preflop, it
    // is 97.5 BB; the shorter of the two players counts.
    eff = std::min(eff, (static_cast<double>(s.startStack - s.ante) - streetZeroChips(h, c)) / bb);
  }
  // The solution's own stack comes first; the spot's serves when the solution records none.
  const double solvedStack = sol->meta.stack > 0 ? sol->meta.stack : spot.stack;
  const double gap = eff - solvedStack;
  v.effBB = eff;
  // For a solved 97.5 BB, a live 97.2 is graded with a note about the gap of 0.30, while 98.1 is
  // refused. Below 0.01 BB the spot counts as exact and gets no note.
  if (std::fabs(gap) > kStackTolerance) {
    notCovered(v, both([&](Lang l) {
                 const std::string e = oneDecimal(eff, l), st = bbText(solvedStack, l), S = bbText(spot.S, l);
                 return l == Lang::Fr ? "tapis effectif au flop " + e + " BB, la solution est calculée à " + st +
                                            " BB (profondeur " + S + " BB)"
                                      : "effective stack on the flop " + e + " BB, the solution is computed at " + st +
                                            " BB (" + S + " BB deep)";
               }));
    return v;
  }
  std::optional<Text> approx;
  if (std::fabs(gap) >= kExactStack)
    approx = both([&](Lang l) {
      const std::string e = bb2(eff, l), st = bbText(solvedStack, l), g = bb2(std::fabs(gap), l);
      return l == Lang::Fr ? "Spot approché : tapis effectif au flop " + e + " BB au lieu de " + st + " BB (écart " + g +
                                 " BB, sous la tolérance de 0,5 BB)."
                           : "Approximated spot: effective stack on the flop " + e + " BB instead of " + st +
                                 " BB (gap " + g + " BB, within the 0.5 BB tolerance).";
    });

  // 4. The postflop actions so far, through the stored lines.
  std::vector<int> chairOf = {m.oopSeat, m.ipSeat};
  // The line begins on the flop with no action played. Each later event moves it one step, so the
  // events have to be read in the order they happened.
  PostflopLine line = newLine(*sol);
  for (const Event& e : h.events) {
    if (e.kind == EventKind::Street && (e.street == Street::Turn || e.street == Street::River)) {
      // The line asks for a card only once the stored betting round is closed; a street that comes
      // earlier means the live hand and the tree have parted.
      if (!line.needCard || e.cards.empty()) {
        notCovered(v, {"suite d’actions inattendue", "unexpected action sequence"});
        return v;
      }
      // Taking the last card gives the new one whether the event lists just that card or the whole
      // board so far.
      const Card live = e.cards[e.cards.size() - 1];
      auto dealt = dealCard(*sol, line, mapCard(live, *perm));
      // The result has two layers, and both must hold a value before the line inside can be moved
      // out.
      if (!dealt || !*dealt) {
        const bool turn = e.street == Street::Turn;
        const std::string card = suitSymbolText(&live, 1);
        const std::string k = std::to_string(sol->turns.size());
        notCovered(v, turn ? Text{"turn " + card + " non embarqué (" + k + " turns sur 49 pour ce flop, ou ligne jamais jouée à l’équilibre)",
                                  "turn " + card + " not bundled (" + k + " turns out of 49 for this flop, or a line never played at equilibrium)"}
                           : Text{"river " + card + " non embarqué (2 rivers par turn pour ce flop, ou ligne jamais jouée à l’équilibre)",
                                  "river " + card + " not bundled (2 rivers per turn for this flop, or a line never played at equilibrium)"});
        return v;
      }
      line = std::move(**dealt);
      continue;
    }
    // Blinds and preflop actions are skipped: matching the spot has already dealt with them.
    if (e.kind != EventKind::Action || e.street == Street::Preflop) continue;
    const PostflopNode* node = nodeAt(*sol, line);
    if (!node) {
      notCovered(v, kNeverAtEquilibrium);
      return v;
    }
    if (chairOf[node->player] != e.seat) {
      notCovered(v, kWrongOrder);
      return v;
    }
    // The amount is the total for the round in BB, the unit of the tree's sizes; it matters only
    // for bets and raises.
    Matched mt = matchPostflop(*node, e.action, e.allIn, static_cast<double>(e.to) / bb);
    if (mt.index < 0) {
      notCovered(v, *mt.reason);
      return v;
    }
    auto next = play(*sol, line, *node, mt.index);
    if (!next) {
      notCovered(v, {"suite d’actions inattendue", "unexpected action sequence"});
      return v;
    }
    line = std::move(*next);
  }

  // 5. The hero's node and action.
  const PostflopNode* node = nodeAt(*sol, line);
  if (!node) {
    notCovered(v, kNeverAtEquilibrium);
    return v;
  }
  if (node->player != heroPlayer) {
    notCovered(v, kWrongOrder);
    return v;
  }
  auto L = legalActions(h);
  if (!L) {
    notCovered(v, {"suite d’actions inattendue", "unexpected action sequence"});
    return v;
  }
  ActionType type = action.type;
  bool allIn = false;
  double toBB = 0;
  // These two conversions repeat those of liveLabel, because the tree holds a check where the
  // player folded or called for nothing.
  if (type == ActionType::Fold && L->canCheck) type = ActionType::Check;
  if (type == ActionType::Call && L->toCall == 0) type = ActionType::Check;
  if (type == ActionType::Bet || type == ActionType::Raise) {
    // With a maximum of 9700 chips and a big blind of 100, an action to 12000 becomes 9700, that
    // is 97 BB and all-in.
    const double T = std::min(action.to ? *action.to : static_cast<double>(L->minTo), static_cast<double>(L->maxTo));
    allIn = T >= static_cast<double>(L->maxTo);
    toBB = T / bb;
  }
  Matched taken = matchPostflop(*node, type, allIn, toBB);
  if (taken.index < 0) {
    notCovered(v, *taken.reason);
    return v;
  }

  // 6. The hero's hand in the stored board's suits.
  const std::array<Card, 2>& hole = h.seat(hero).hole;
  // No figures means that the solver's range at this node does not hold the hand, so there is no
  // EV to compare.
  auto fig = handFigures(*node, mapCard(hole[0], *perm), mapCard(hole[1], *perm));
  if (!fig) {
    notCovered(v, {"à l’équilibre, " + v.hand + " n’arrive jamais ici", "at equilibrium, " + v.hand + " never gets here"});
    return v;
  }

  // 7. The grade.
  const int t = taken.index;
  const double freq = fig->freq[t];
  // The floor at zero keeps the loss from going negative should the chosen action's EV come out
  // above that of fig->best.
  double loss = std::max(0.0, static_cast<double>(fig->ev[fig->best]) - fig->ev[t]);
  v.close = freq >= 0.1 || loss < 0.05;
  // Actions mixed at equilibrium are worth the same, so one played at least 10% of the time is
  // charged 0.04 BB at most. With EVs of 3.40 and 3.28, a frequency of 0.25 turns the loss of 0.12
  // into 0.04; at 0.03 it stays 0.12 and the decision is not close.
  if (freq >= 0.1) loss = std::min(loss, 0.04);
  // Rounded before anything else uses it, so the severity, the chip amount and the text agree on
  // one figure. v.close was set from the unrounded loss: 0.046 still counts as close although it
  // is shown as 0.05.
  loss = roundHalfUp(loss * 100) / 100;
  v.evaluated = true;
  v.exact = !approx;
  v.evLossBB = loss;
  v.evLossChips = loss * bb;
  v.severity = severity(loss);
  v.interrupt = shouldInterrupt(coach, v.close, loss) && v.severity != "ok";
  // The frequencies leave here as text in v.bestFreqs, so the four numeric slots are cleared.
  for (int i = 0; i < 4; ++i) v.solverFreqs[i] = 0;

  // 8. Texts.
  auto label = [&](int i) { return postflopActionLabel(*sol, line, *node, i); };
  v.taken = label(t);
  v.best = label(fig->best);
  std::vector<int> byFreq;
  // Actions below 5% are left out, so the percentages shown may not add up to 100: 62%, 35% and 3%
  // give only the first two.
  for (int i = 0; i < node->actionCount(); ++i)
    if (fig->freq[i] >= 0.05) byFreq.push_back(i);
  // The stable sort keeps the node's own order between equal frequencies.
  std::stable_sort(byFreq.begin(), byFreq.end(), [&](int a, int b) { return fig->freq[a] > fig->freq[b]; });
  v.bestFreqs = both([&](Lang l) {
    std::string s;
    for (int i : byFreq) {
      if (!s.empty()) s += " · ";
      s += (l == Lang::Fr ? label(i).fr : label(i).en) + " " + pct(fig->freq[i], l);
    }
    return s;
  });
  if (v.severity == std::string("ok")) {
    // The frequency is quoted only for a mixed choice. At 35% the text gives the share; at 95%, or
    // under 10% with a tiny loss, it just says the decision is good.
    if (freq >= 0.1 && freq < 0.9)
      v.reason = both([&](Lang l) {
        const std::string tk = lowerFirst(l == Lang::Fr ? v.taken.fr : v.taken.en), p = pct(freq, l);
        return l == Lang::Fr ? "Bonne décision : le solveur joue " + tk + " " + p + " du temps avec " + v.hand + " ici."
                             : "Good decision: the solver plays " + tk + " " + p + " of the time with " + v.hand + " here.";
      });
    else
      v.reason = {"Bonne décision.", "Good decision."};
  } else {
    v.reason = both([&](Lang l) {
      const std::string b = lowerFirst(l == Lang::Fr ? v.best.fr : v.best.en);
      const std::string tk = lowerFirst(l == Lang::Fr ? v.taken.fr : v.taken.en);
      const std::string ls = bb2(loss, l);
      return l == Lang::Fr ? "Le solveur préfère " + b + " avec " + v.hand + " : " + tk + " perd " + ls +
                                 " BB par rapport à la meilleure action."
                           : "The solver prefers " + b + " with " + v.hand + ": " + tk + " loses " + ls +
                                 " BB compared with the best action.";
    });
  }
  const double pot = potOf(*sol, line);
  v.details.push_back(both([&](Lang l) {
    return (l == Lang::Fr ? spot.label.fr : spot.label.en) + " · flop " + flopCards + " (" +
           textureClassLabel(sol->meta.cls, l) + ") · pot " + bbText(pot, l) + " BB.";
  }));
  // Lists each action of the node, including those too rare for v.bestFreqs, so the player can see
  // what they would have cost.
  v.details.push_back(both([&](Lang l) {
    std::string list;
    for (int i = 0; i < node->actionCount(); ++i) {
      if (i) list += " · ";
      list += (l == Lang::Fr ? label(i).fr : label(i).en) + " " + signed2(fig->ev[i], l) + " BB";
    }
    return l == Lang::Fr ? "EV de chaque action pour " + v.hand + " : " + list +
                               " (part du pot gagnée moins ce que tu mets après le flop)."
                         : "EV of each action for " + v.hand + ": " + list +
                               " (share of the pot won minus what you put in after the flop).";
  }));
  v.details.push_back(both([&](Lang l) {
    const std::string x = formatNumber(sol->meta.exploit, 2, 0, l) + percentSign(l);
    const std::string it = whole(static_cast<double>(sol->meta.iters), l);
    return l == Lang::Fr ? "Solution exacte de cet arbre : toutes les cartes énumérées, exploitabilité " + x +
                               " du pot (" + it + " itérations de CFR)."
                         : "Exact solution of this tree: every card enumerated, exploitability " + x + " of the pot (" +
                               it + " CFR iterations).";
  }));
  // Comes last, after the sentence on the solution's precision, since it qualifies it: the tree is
  // solved for its own stack, and this note gives the distance to the live one.
  if (approx) v.details.push_back(*approx);
  return v;
}

}  // namespace vaskel
