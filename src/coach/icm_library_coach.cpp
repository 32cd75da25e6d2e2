/*
 * Judges a preflop decision from stored ICM solutions. The live stacks and payouts select the
 * closest configuration, the hand's actions are walked down its tree to the hero's node, and the
 * expected values there grade the action taken. Every step can decline with a reason in French and
 * English, which the caller receives instead of a verdict. Solutions may still be loading when
 * first asked for: handIcmSolutionNames, requestIcmSolutions and icmSolutionsSettled let a caller
 * fetch them ahead of icmLibraryJudge. The ICM and chip solutions are used as a pair and read with
 * the same node and action indices.
 */
#include "coach/icm_library_verdict.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "coach/coach_text.h"
#include "icm/icm.h"
#include "strategy/icm/icm_terminal.h"
#include "strategy/preflop/solver_advice.h"

namespace vaskel {

namespace {

Text sameText(const std::string& s) { return {s, s}; }

// Takes a share between 0 and 1 and rounds it to a whole percentage: 0.375 gives 38.
std::string whole100(double share, Lang l) {
  return std::to_string(static_cast<int>(roundHalfUp(share * 100))) + percentSign(l);
}

// The index found here also addresses the node's children, sizes, frequencies and values. -1 means
// that the node does not offer the action.
int actionIndex(const DecisionNode& node, Action a) {
  for (size_t i = 0; i < node.actions.size(); ++i)
    if (node.actions[i] == a) return static_cast<int>(i);
  return -1;
}

// Each list over its first n places, as shares of its own sum.
double payoutShapeGap(const std::vector<double>& live, int n) {
  const std::vector<double> ref = firstReferencePayouts(n);
  std::vector<double> a(ref.begin(), ref.end()), b(n, 0.0);
  // A live list shorter than n counts as zero for the missing places; prizes past the nth place
  // are dropped and do not enter the sum.
  for (int i = 0; i < n && i < static_cast<int>(live.size()); ++i) b[i] = live[i];
  const double sa = std::accumulate(a.begin(), a.end(), 0.0), sb = std::accumulate(b.begin(), b.end(), 0.0);
  double gap = 0;
  // The gap is the largest difference on one place, not a total. Reference shares of 50, 30 and
  // 20% against live prizes of 60, 40 and 0 differ by 10, 10 and 20 points, so the gap is 0.20. A
  // list summing to zero has zero shares, which avoids dividing by zero.
  for (int i = 0; i < n; ++i) gap = std::max(gap, std::fabs((sa > 0 ? a[i] / sa : 0) - (sb > 0 ? b[i] / sb : 0)));
  return gap;
}

const char* liveName(LiveMove m) { return liveMoveName(m); }

}  // namespace

// Returns either `closest` or a reason. The checks run from the general to the specific and the
// first failure gives the reason, so their order decides what the player reads.
IcmConfigPick icmHandConfig(const LiveHand& hand, const std::vector<double>& payouts) {
  IcmConfigPick out;
  if (!hand.preflop) {
    out.reason = sameText("postflop");
    return out;
  }
  if (!hasIcmSolutions()) {
    out.reason = {"solutions ICM absentes", "ICM solutions missing"};
    return out;
  }
  const std::vector<int> order = solverSeatOrder(hand);
  const int n = static_cast<int>(order.size());
  if (n < 3) {
    out.reason = {"tête-à-tête : l’ICM est linéaire, la solution en jetons s’applique",
                  "heads-up: ICM is linear, the chip-EV solution applies"};
    return out;
  }
  if (n > 6) {
    out.reason = {"plus de 6 joueurs à la table", "more than 6 players at the table"};
    return out;
  }
  int paid = 0;
  // Counts the non-zero prizes. Five players with prizes 40, 30, 20, 10 and 0 give 4 and are
  // refused; an empty payout list gives 0 and is refused here too.
  for (double p : payouts) paid += p > 0;
  if (paid < n) {
    out.reason = {"tous les joueurs restants ne sont pas payés (bulle) : hors de la grille ICM calculée",
                  "not all remaining players are paid (bubble): outside the computed ICM grid"};
    return out;
  }
  std::vector<double> live;
  // Stacks at the start of the hand, in BB and in solver seat order, so that index s means the
  // same seat here and in the configuration. Chips already bet are still counted.
  for (int c : order) live.push_back(hand.startStacks[c] / hand.table.bb);
  auto closest = closestIcmConfig(live);
  if (!closest) {
    out.reason = {"aucune solution ICM pour ce nombre de joueurs", "no ICM solution for this number of players"};
    return out;
  }
  double gap = 0;
  for (int s = 0; s < n; ++s) gap = std::max(gap, logDistance(live[s], closest->cfg.stacks[s]));
  // The worst seat decides. Working with logarithms makes the test one of ratios, so being 1.1
  // times too big or too small counts the same. The small margin keeps a stack exactly at the
  // tolerance: at 0.10, 11 BB against 10 passes. The refusal text spells out 10%, so it has to
  // follow a change of the constant.
  if (gap > std::log(1 + kIcmStackTolerance) + 1e-9) {
    const Text cfg = icmConfigText(closest->cfg);
    // Turns the log distance back into a percentage: 12.5 BB against 10 is a ratio of 1.25, shown
    // as 25.
    const std::string off = std::to_string(static_cast<int>(roundHalfUp((std::exp(gap) - 1) * 100)));
    out.reason = {"aucune solution ICM calculée pour ces tapis (la plus proche, " + cfg.fr + ", s'écarte de " + off +
                      " % sur un tapis ; tolérance 10 %)",
                  "no ICM solution computed for these stacks (the closest, " + cfg.en + ", is off by " + off +
                      "% on one stack; tolerance 10%)"};
    return out;
  }
  out.closest = closest;
  return out;
}

// Gives one name or none; an empty list means that the library will not judge this hand, so there
// is nothing to load.
std::vector<std::string> handIcmSolutionNames(const LiveHand& hand, const std::vector<double>& payouts) {
  IcmConfigPick pick = icmHandConfig(hand, payouts);
  if (!pick.closest) return {};
  return {pick.closest->cfg.id};
}

// The returned pointers are dropped on purpose: the calls are made to get the loads going. Both
// modes are needed because icmLibraryMatch refuses when either is absent.
void requestIcmSolutions(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    icmSolutionNow(name, IcmMode::Icm);
    icmSolutionNow(name, IcmMode::Chip);
  }
}

// True means that nothing is still loading, not that a solution is available; icmLibraryMatch
// checks the pointers itself. An empty list is settled at once.
bool icmSolutionsSettled(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (icmSolutionLoading(name, IcmMode::Icm) || icmSolutionLoading(name, IcmMode::Chip)) return false;
  return true;
}

// Finds the hero's node or says why there is none. The returned match holds both solutions
// non-null and a node with a strategy in each, which icmLibraryVerdict relies on.
IcmLibraryMatchResult icmLibraryMatch(const LiveHand& hand, int heroSeat, const std::vector<double>& payouts) {
  IcmLibraryMatchResult out;
  IcmConfigPick pick = icmHandConfig(hand, payouts);
  if (!pick.closest) {
    out.reason = pick.reason;
    return out;
  }
  const IcmClosest& closest = *pick.closest;
  // Both files are asked for before either answer is read, so that the two
  // loads run side by side.
  IcmSolutionPtr icm = icmSolutionNow(closest.cfg.id, IcmMode::Icm);
  IcmSolutionPtr chip = icmSolutionNow(closest.cfg.id, IcmMode::Chip);
  if (!icm || !chip) {
    out.reason = {"solution ICM en cours de chargement", "ICM solution loading"};
    return out;
  }
  const Text offEquilibrium{"hors équilibre ICM", "off ICM equilibrium"};
  const Text outside{"hors de l’arbre", "outside the tree"};
  const std::vector<int> order = solverSeatOrder(hand);
  // Reverse lookup from a chair to its solver seat; a chair outside the order gives -1.
  auto seatOf = [&](int chair) {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == chair) return static_cast<int>(i);
    return -1;
  };
  const IcmTree& tree = icm->tree;
  const double bb = hand.table.bb;
  // `cur` points into tree.nodes while it is not terminal, so the flag must be tested before the
  // index is used, both in the loop and after it.
  NodeRef cur = tree.root;
  for (const LiveAction& a : hand.actions) {
    if (cur.terminal || cur.index < 0) {
      out.reason = {"fin de l’arbre", "end of the tree"};
      return out;
    }
    const DecisionNode& node = tree.nodes[cur.index];
    // A node with no stored ICM strategy ends the walk, as there is nothing to compare the hero's
    // action with further down.
    if (!icm->strategyOf(node.id)) {
      out.reason = offEquilibrium;
      return out;
    }
    if (seatOf(a.seat) != node.p) {
      // A fold by a seat other than the one the node expects leaves the walk in place; any other
      // move by that seat has no branch to follow.
      if (a.move == LiveMove::Fold) continue;
      out.reason = outside;
      return out;
    }
    const double to = a.to / bb;
    const int k = matchIcmAction(node, liveName(a.move), to, a.allIn);
    if (k < 0) {
      const std::string name = liveName(a.move);
      out.reason = {"action " + name + " hors de l’arbre", "action " + name + " outside the tree"};
      return out;
    }
    // The match found a raise branch, but its size may still be too far off. The test is relative:
    // 2.2 BB against a solved 2 BB is a difference of 0.10. All-in branches skip it.
    if (node.actions[k] == Action::Raise && std::fabs(to / node.sizes[k] - 1) > kIcmRaiseTolerance) {
      out.reason = bothLangs([&](Lang l) {
        const std::string live = oneDecimal(to, l), solved = formatNumber(node.sizes[k], 1, 0, l);
        return l == Lang::Fr ? "relance réelle à " + live + " BB, solution ICM calculée pour " + solved + " BB"
                             : "actual raise to " + live + " BB, ICM solution computed for " + solved + " BB";
      });
      return out;
    }
    cur = node.children[k];
  }
  const int hero = seatOf(heroSeat);
  // The live actions must end exactly where the hero decides; a finished hand or another player's
  // node is refused.
  if (cur.terminal || cur.index < 0 || tree.nodes[cur.index].p != hero) {
    out.reason = outside;
    return out;
  }
  // The node's id keys the stored strategies, and icmLibraryVerdict also uses it as an index into
  // tree.nodes, so the two must stay equal.
  const int id = tree.nodes[cur.index].id;
  if (!icm->strategyOf(id) || !chip->strategyOf(id)) {
    out.reason = offEquilibrium;
    return out;
  }
  const int n = static_cast<int>(order.size());
  // Payouts are compared last, so this reason appears only for a spot that the tree otherwise
  // covers.
  const double gap = payoutShapeGap(payouts, n);
  if (gap > kIcmPayoutTolerance) {
    const std::string pts = std::to_string(static_cast<int>(roundHalfUp(gap * 100)));
    out.reason = {"paiements de ce tournoi différents de ceux de la solution ICM (écart max " + pts +
                      " points de part du prize pool restant)",
                  "this tournament's payouts differ from the ICM solution's (max gap " + pts +
                      " points of the remaining prize pool share)"};
    return out;
  }
  out.match = IcmLibraryMatch{closest, icm, chip, id, hero};
  return out;
}

// Break-even equity of a call that ends the hand heads-up: the e for which e × win + (1 − e) ×
// lose equals the fold's value. With win 10, lose −10 and fold −1, e is 9 / 20, or 45%. Both
// results stay empty when the spot is of another kind.
RequiredEquity requiredCallEquity(const IcmSolution& icm, const IcmSolution& chip, int node, int cls) {
  RequiredEquity out;
  const IcmTree& tree = icm.tree;
  if (node < 0 || node >= static_cast<int>(tree.nodes.size()) || cls < 0 || cls >= kClassCount) return out;
  const DecisionNode& d = tree.nodes[node];
  const int call = actionIndex(d, Action::Call), fold = actionIndex(d, Action::Fold);
  // A call that leaves players to act has no fixed pair of outcomes, so the formula would not
  // apply; the next check likewise rejects showdowns with more than two players.
  if (call < 0 || fold < 0 || !d.children[call].terminal) return out;
  const IcmTerminal& term = tree.terms[d.children[call].index];
  if (term.kind != TermKind::Showdown || term.players.size() != 2) return out;
  const auto me = std::find(term.players.begin(), term.players.end(), d.p);
  if (me == term.players.end()) return out;
  // Finishing orders name players by their position in term.players, not by seat, so the hero's
  // seat has to be translated first.
  const int pos = static_cast<int>(me - term.players.begin());
  const std::vector<double> pay = firstReferencePayouts(tree.n);
  // Runs the same computation in either mode. Pool values and chip values have different units,
  // but the ratio cancels them, which makes the two equities comparable.
  auto required = [&](const IcmSolution& sol, ValueMode mode) -> std::optional<double> {
    auto ev = sol.ev.find(node);
    if (ev == sol.ev.end()) return std::nullopt;
    const std::vector<std::vector<double>> values = terminalValueChange(tree, term, mode, pay);
    std::optional<double> win, lose;
    // An order headed by the hero gives the winning value, the other one the losing value. The
    // orders hold positions while the values are indexed by seat, hence d.p here.
    for (size_t k = 0; k < term.orders.size() && k < values.size(); ++k) {
      if (term.orders[k].empty()) continue;
      (term.orders[k][0] == pos ? win : lose) = values[k][d.p];
    }
    // Values are stored action by action, each with a block of kClassCount hand classes: with 169
    // classes, action 1 and class 5 sit at index 174.
    const double foldEv = ev->second[static_cast<size_t>(fold) * kClassCount + cls];
    // Without a positive spread between winning and losing, the division would be by zero or
    // reverse the meaning of the result.
    if (!win || !lose || *win - *lose <= 0) return std::nullopt;
    return (foldEv - *lose) / (*win - *lose);
  };
  out.icm = required(icm, ValueMode::Icm);
  out.chip = required(chip, ValueMode::Chip);
  return out;
}

// Classes the spot by the raises and all-ins on the way to the node. Limps and calls are not
// counted, so a pot that was only limped is still "open". A single all-in gives "call"; after
// several raises, the last one and the node's level decide.
std::string icmNodeFamily(const IcmTree& tree, const DecisionNode& node) {
  const IcmWalk w = walkIcmKey(tree, node);
  int raises = 0;
  Action last = Action::Fold;
  for (const IcmStep& s : w.steps)
    if (s.a == Action::Raise || s.a == Action::Allin) {
      ++raises;
      last = s.a;
    }
  if (raises == 0) return "open";
  if (last == Action::Allin) return raises == 1 || node.level <= 1 ? "call" : "vs3bet";
  return node.level <= 1 ? "vsRaise" : "vs3bet";
}

IcmVerdictResult icmLibraryVerdict(const IcmLibraryMatch& match, int cls, const std::string& family, const Text& taken,
                                   double bigBlind, const CoachSettings& coach) {
  IcmVerdictResult out;
  const IcmSolution& icm = *match.icm;
  const IcmSolution& chip = *match.chip;
  const IcmTree& tree = icm.tree;
  const DecisionNode& node = tree.nodes[match.node];
  auto vs = icmVsChip(icm, chip, match.node, cls);
  if (!vs) {
    out.reason = {"hors équilibre ICM", "off ICM equilibrium"};
    return out;
  }
  // A family other than fold, allin or raise is passive and takes the first of check, call and
  // limp that the node offers. If the node lacks the action, such as a small raise where only an
  // all-in was solved, the verdict is declined rather than moved to a neighbour.
  int k = -1;
  if (family == "fold") k = actionIndex(node, Action::Fold);
  else if (family == "allin") k = actionIndex(node, Action::Allin);
  else if (family == "raise") k = actionIndex(node, Action::Raise);
  else
    for (Action a : {Action::Check, Action::Call, Action::Limp})
      if (k < 0) k = actionIndex(node, a);
  if (k < 0) {
    out.reason = {taken.fr + " n'existe pas dans l'arbre ICM de ce spot", taken.en + " does not exist in this spot's ICM tree"};
    return out;
  }
  const IcmConfig& cfg = match.closest.cfg;
  const int n = tree.n;
  const double lossPool = std::max(0.0, vs->icmEv[vs->bestIcm] - vs->icmEv[k]);
  // Converts a share of the prize pool to BB at the chips' pro rata price: if one BB is worth 1/30
  // of the pool, a loss of 0.01 is 0.30 BB.
  double lossBB = lossPool / chipValue(cfg.stacks);
  const double freq = vs->icm[k];
  // An action that the equilibrium plays at least a fifth of the time is not treated as a mistake,
  // so its loss is capped: 0.30 BB becomes 0.04.
  if (freq >= 0.2) lossBB = std::min(lossBB, 0.04);
  // Rounded before the thresholds below are applied, so they see the displayed value: 0.096
  // becomes 0.10 and no longer counts as close.
  lossBB = roundHalfUp(lossBB * 100) / 100;

  const Text seat = icmSeatName(n, match.hero);
  const std::string handName = handClass(cls).name;
  const Text best = icmActionLabel(node, vs->bestIcm);
  const Text chipBest = icmActionLabel(node, vs->bestChip);
  Verdict v;
  v.street = 0;
  v.kind = "icm";
  v.label = {"Table finale ICM · " + seat.fr, "ICM final table · " + seat.en};
  v.exact = v.evaluated = true;
  v.source = t("solveur ICM", "ICM solver");
  v.hand = handName;
  v.cls = cls;
  v.cat = family;
  v.taken = taken;
  v.best = best;
  const int q = static_cast<int>(node.actions.size());
  // Joins the node's actions with their frequencies, in tree order. `tail` adds text after each
  // one: nothing for the short form, the expected value in the details.
  auto listOf = [&](const std::vector<double>& freqs, const std::function<std::string(int, Lang)>& tail, Lang l) {
    std::string s;
    for (int a = 0; a < q; ++a) {
      if (a) s += " · ";
      s += inLang(icmActionLabel(node, a), l) + " " + whole100(freqs[a], l) + tail(a, l);
    }
    return s;
  };
  v.bestFreqs = bothLangs([&](Lang l) { return listOf(vs->icm, [](int, Lang) { return std::string(); }, l); });
  v.evLossBB = lossBB;
  v.evLossChips = roundHalfUp(lossBB * bigBlind);
  v.close = freq >= 0.2 || lossBB < 0.1;
  v.severity = severity(lossBB);
  v.interrupt = shouldInterrupt(coach, v.close, lossBB);
  v.nPlayers = n;
  v.pos = seat.en;
  // The hero's stack is the solved configuration's, not the live one, which may differ within the
  // tolerance.
  v.effBB = cfg.stacks[match.hero];

  // The order of the details is relied on by position: configuration, stack match, ICM mix, chip
  // mix, then the optional lines, and exploitability last.
  const Text cfgText = icmConfigText(cfg);
  v.details.push_back({"Solution ICM (table finale) : " + cfgText.fr + ", ante BB 1 BB, paiements de référence.",
                       "ICM solution (final table): " + cfgText.en + ", BB ante 1 BB, reference payouts."});
  v.details.push_back({upperFirst(match.closest.note.fr) + ".", upperFirst(match.closest.note.en) + "."});
  v.details.push_back(bothLangs([&](Lang l) {
    const std::string list = listOf(vs->icm, [&](int a, Lang m) {
      return (m == Lang::Fr ? " (EV " : " (EV ") + poolText(vs->icmEv[a], m) +
             (m == Lang::Fr ? " du prize pool)" : " of the prize pool)");
    }, l);
    return l == Lang::Fr ? seat.fr + " avec " + handName + " — ICM : " + list + "."
                         : seat.en + " with " + handName + " — ICM: " + list + ".";
  }));
  v.details.push_back(bothLangs([&](Lang l) {
    const std::string list = listOf(vs->chip, [&](int a, Lang m) {
      return " (EV " + formatNumber(vs->chipEv[a], 2, 2, m) + " BB)";
    }, l);
    return (l == Lang::Fr ? "En jetons (même arbre) : " : "In chips (same tree): ") + list + ".";
  }));
  if (vs->bestIcm != vs->bestChip)
    v.details.push_back({"Prime de risque : en jetons, la meilleure action serait " + lowerFirst(chipBest.fr) +
                             " ; l’ICM la change en " + lowerFirst(best.fr) + ".",
                         "Risk premium: in chips, the best action would be " + lowerFirst(chipBest.en) +
                             "; ICM changes it to " + lowerFirst(best.en) + "."});
  const RequiredEquity need = requiredCallEquity(icm, chip, match.node, cls);
  if (need.chip && need.icm)
    v.details.push_back(bothLangs([&](Lang l) {
      // The three numbers are rounded separately, so the premium shown can differ by a tenth from
      // the difference of the two percentages shown.
      const std::string c = formatNumber(*need.chip * 100, 1, 1, l), i = formatNumber(*need.icm * 100, 1, 1, l),
                        p = formatNumber((*need.icm - *need.chip) * 100, 1, 1, l);
      return l == Lang::Fr ? "Pour payer ce tapis : il faut " + c + " % d’équité en jetons, " + i +
                                 " % en ICM (prime de risque " + p + " points)."
                           : "To call this shove: you need " + c + "% equity in chips, " + i +
                                 "% with ICM (risk premium " + p + " points).";
    }));
  // Keeps the worst of the solution's exploitability figures. They are in thousandths of the pool,
  // while poolText is given a share, hence the division by 1000.
  double exploit = 0;
  for (float e : icm.exploit) exploit = std::max(exploit, static_cast<double>(e));
  v.details.push_back(bothLangs([&](Lang l) {
    return l == Lang::Fr ? "Exploitabilité de la solution ICM : " + poolText(exploit / 1000, l) + " du prize pool par coup."
                         : "ICM solution exploitability: " + poolText(exploit / 1000, l) + " of the prize pool per hand.";
  }));

  auto gapText = [&](Lang l) {
    return l == Lang::Fr ? poolText(lossPool, l) + " du prize pool (≈ " + oneDecimal(lossBB, l) + " BB au prorata des jetons)"
                         : poolText(lossPool, l) + " of the prize pool (≈ " + oneDecimal(lossBB, l) + " BB pro rata to chips)";
  };
  // The trap is choosing what chips prefer where ICM prefers something else. It is kept apart from
  // the severity, so a trap with a negligible loss still gets a reassuring sentence.
  const bool trapped = k == vs->bestChip && vs->bestChip != vs->bestIcm;
  if (v.severity == std::string("ok")) {
    v.reason = v.close && freq < 0.2 ? Text{"Spot serré en ICM : les options se valent.",
                                            "Close spot under ICM: the options are worth the same."}
                                     : Text{"Bonne décision en ICM.", "Good decision under ICM."};
  } else if (trapped) {
    v.reason = bothLangs([&](Lang l) {
      const std::string tk = lowerFirst(inLang(taken, l)), bs = lowerFirst(inLang(best, l));
      return l == Lang::Fr ? "Piège ICM : " + tk + " est la meilleure action en jetons, mais à cette table finale l’ICM "
                                                   "préfère " + bs + ". Écart : " + gapText(l) + "."
                           : "ICM trap: " + tk + " is the best action in chips, but at this final table ICM prefers " +
                                 bs + ". Gap: " + gapText(l) + ".";
    });
  } else {
    v.reason = bothLangs([&](Lang l) {
      const std::string tk = lowerFirst(inLang(taken, l)), bs = lowerFirst(inLang(best, l));
      return l == Lang::Fr ? "En ICM, avec " + handName + " " + seat.fr + ", l’équilibre préfère " + bs + " : " + tk +
                                 " perd " + gapText(l) + "."
                           : "Under ICM, with " + handName + " " + seat.en + ", the equilibrium prefers " + bs + ": " +
                                 tk + " loses " + gapText(l) + ".";
    });
  }

  // Correct means the ICM best or an action played at least 20% of the time, the same threshold
  // that caps the loss above.
  const bool correct = k == vs->bestIcm || freq >= 0.2;
  const bool folded = node.actions[k] == Action::Fold;
  const bool icmFolds = node.actions[vs->bestIcm] == Action::Fold;
  IcmMeta meta;
  meta.family = icmNodeFamily(tree, node);
  // For a wrong action, "large" is continuing where ICM folds, "serre" is folding where ICM
  // continues, and "action" is continuing in another way than the best one, such as calling
  // instead of shoving.
  meta.dir = correct ? "ok" : (!folded && icmFolds) ? "large" : (folded && !icmFolds) ? "serre" : "action";
  meta.trap = !correct && trapped;
  meta.cfgId = cfg.id;
  meta.nodeId = std::to_string(match.node);
  meta.cls = cls;
  v.icmMeta = meta;
  out.verdict = v;
  return out;
}

// Matches the hand to the library, then grades the action; a failed match passes its reason on
// unchanged. `bigBlind` is in chips and serves to express the loss in chips.
IcmVerdictResult icmLibraryJudge(const LiveHand& hand, int heroSeat, int cls, const std::string& family,
                                 const Text& taken, const std::vector<double>& payouts, double bigBlind,
                                 const CoachSettings& coach) {
  IcmLibraryMatchResult found = icmLibraryMatch(hand, heroSeat, payouts);
  if (!found.match) return {std::nullopt, found.reason};
  return icmLibraryVerdict(*found.match, cls, family, taken, bigBlind, coach);
}

}  // namespace vaskel
