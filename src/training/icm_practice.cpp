/*
 * Runs the practice on stored ICM solutions: the table as it stands at a node, the hand to ask
 * about, the grading of the answer and the text of the correction. drawIcmQuestion settles on a
 * node and class that the ICM and chip solutions can both be compared on, and the question carries
 * the pair and the comparison. gradeIcmAnswer then works from the question alone, while
 * icmCorrection redoes the comparison from the solutions it is given. An action index means the
 * same action in frequencies, EVs and labels.
 */
#include "training/icm_practice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "coach/icm_library_verdict.h"
#include "core/cards.h"
#include "core/format.h"
#include "icm/icm.h"
#include "icm/icm_format.h"

namespace vaskel {

// Replays the actions leading to the node. Bets are totals for the hand, not increments, so
// `after` loses only the ante and each seat's remaining chips are worked out once at the end.
IcmTableLayout icmTableLayout(const IcmTree& tree, const DecisionNode& node) {
  const int n = tree.n;
  IcmTableLayout out;
  out.seats.resize(n);
  std::vector<double> after = tree.stacks;
  double ante = 0;
  if (n >= 2) {
    // The last seat is the big blind and pays the ante before its blind. With 1.5 BB and an ante
    // of 1, it posts the ante and only 0.5 of the blind.
    ante = std::min(tree.ante, after[n - 1]);
    after[n - 1] -= ante;
    out.seats[n - 2].bet = std::min(0.5, after[n - 2]);
    out.seats[n - 1].bet = std::min(1.0, after[n - 1]);
  }
  // The bet to match starts at a full blind even when the big blind is too short to post one.
  double m = 1;
  int raises = 0;
  for (const IcmStep& s : walkIcmKey(tree, node).steps) {
    if (s.p < 0 || s.p >= n) continue;
    IcmSeatLayout& seat = out.seats[s.p];
    switch (s.a) {
      case Action::Fold: seat.folded = true; seat.last = {"Fold", "Fold"}; break;
      case Action::Check: seat.last = {"Check", "Check"}; break;
      case Action::Call:
      case Action::Limp:
        seat.bet = std::min(m, after[s.p]);
        seat.last = s.a == Action::Call ? Text{"Call", "Call"} : Text{"Limp", "Limp"};
        break;
      case Action::Raise:
      case Action::Allin: {
        // A step without a size bets the whole stack, and a size above the stack is cut down to
        // it.
        const double x = s.size > 0 ? std::min(after[s.p], s.size) : after[s.p];
        seat.bet = x;
        m = std::max(m, x);
        if (s.a == Action::Allin || x >= after[s.p] - 1e-9) {
          seat.last = {"Tapis", "All-in"};
        } else if (++raises == 1) {
          seat.last = {"Relance " + oneDecimal(x, Lang::Fr), "Raise " + oneDecimal(x, Lang::En)};
        } else {
          // The opening raise counts as the first, so the second sized raise reads "3-bet".
          seat.last = {fmt::format("{}-bet {}", raises + 1, oneDecimal(x, Lang::Fr)),
                       fmt::format("{}-bet {}", raises + 1, oneDecimal(x, Lang::En))};
        }
        break;
      }
    }
  }
  out.pot = ante;
  for (int p = 0; p < n; ++p) {
    out.pot += out.seats[p].bet;
    out.seats[p].behind = after[p] - out.seats[p].bet;
  }
  // No amount is set while the bet to match is still the blind. Otherwise the call is capped by
  // the stack: facing 20 with 12 after the ante and 1 already in, it is 11.
  if (m > 1 && node.p >= 0 && node.p < n)
    out.toCall = std::max(0.0, std::min(m, after[node.p]) - out.seats[node.p].bet);
  return out;
}

// Share of the hands arriving at the node that don't fold, weighted by combos. If AA (6 combos)
// never folds and AKo (12) folds half the time, 6 + 6 of 18 play: 67%. A node without a fold
// action gives 1, and an empty reach gives 0.
double icmPlayShare(const IcmSolution& solution, int node, const std::vector<float>& reach) {
  const std::vector<float>* strat = solution.strategyOf(node);
  if (!strat || node < 0 || node >= static_cast<int>(solution.tree.nodes.size())) return 0;
  const DecisionNode& d = solution.tree.nodes[node];
  int fold = -1;
  for (size_t a = 0; a < d.actions.size(); ++a)
    if (d.actions[a] == Action::Fold) fold = static_cast<int>(a);
  double played = 0, total = 0;
  for (int c = 0; c < kClassCount && c < static_cast<int>(reach.size()); ++c) {
    const double w = static_cast<double>(reach[c]) * handClass(c).comboCount();
    // Frequencies are stored action by action, one block of kClassCount classes each.
    const double f = fold >= 0 ? (*strat)[static_cast<size_t>(fold) * kClassCount + c] : 0.0;
    total += w;
    played += w * (1 - f);
  }
  return total > 0 ? std::clamp(played / total, 0.0, 1.0) : 0;
}

namespace {

bool isFoldAction(const DecisionNode& d, int a) {
  return a >= 0 && a < static_cast<int>(d.actions.size()) && d.actions[a] == Action::Fold;
}

}  // namespace

// Due reviews come first, in the order the schedule returns them, and trapsOnly does not filter
// them. With none usable, a fresh hand is drawn. An empty `admits` accepts every configuration;
// nullopt means that nothing usable turned up, for instance because no solution pair was
// available.
std::optional<IcmQuestion> drawIcmQuestion(Rng& rng, const IcmSchedule& schedule,
                                           const std::function<bool(const IcmConfig&)>& admits, bool trapsOnly) {
  const std::vector<IcmConfig> all = icmConfigs();
  auto pass = [&](const IcmConfig& c) { return !admits || admits(c); };
  auto loaded = [&](const std::string& id, IcmSolutionPtr& icm, IcmSolutionPtr& chip) {
    // Both loads are started even when the first is missing.
    icm = icmSolutionNow(id, IcmMode::Icm);
    chip = icmSolutionNow(id, IcmMode::Chip);
    return icm && chip;
  };

  for (const IcmReviewItem& item : dueIcmReviews(schedule)) {
    auto cfg = std::find_if(all.begin(), all.end(), [&](const IcmConfig& c) { return c.id == item.cfgId; });
    if (cfg == all.end() || !pass(*cfg)) continue;
    IcmSolutionPtr icm, chip;
    if (!loaded(cfg->id, icm, chip)) continue;
    char* end = nullptr;
    const long node = std::strtol(item.nodeId.c_str(), &end, 10);
    // An empty id would otherwise parse as node 0, and "12x" as node 12; the end pointer catches
    // the trailing text.
    if (item.nodeId.empty() || *end != '\0' || node < 0 || node >= static_cast<long>(icm->tree.nodes.size()))
      continue;
    auto cmp = icmVsChip(*icm, *chip, static_cast<int>(node), item.cls);
    if (!cmp) continue;
    return IcmQuestion{*cfg, icm, chip, static_cast<int>(node), item.cls, *cmp, true};
  }

  std::vector<IcmConfig> filtered;
  for (const IcmConfig& c : all)
    if (pass(c)) filtered.push_back(c);
  // The tries are bounded because one can fail on a pair that isn't available or on a node with no
  // class to ask.
  for (int attempt = 0; attempt < 60 && !filtered.empty(); ++attempt) {
    const IcmConfig& cfg = filtered[rng.integer(static_cast<int>(filtered.size()))];
    IcmSolutionPtr icm, chip;
    if (!loaded(cfg.id, icm, chip)) continue;
    std::vector<int> nodes;
    std::vector<double> weights;
    for (const auto& [id, r] : icm->reach)
      if (r >= 0.002 && icm->strat.count(id) && chip->strat.count(id) && id < static_cast<int>(icm->tree.nodes.size())) {
        nodes.push_back(id);
        // The square root gives rarer nodes more of a chance: reaches of 0.25 and 0.01 weigh 0.5
        // and 0.1, so 5 to 1 instead of 25 to 1.
        weights.push_back(std::sqrt(static_cast<double>(r)));
      }
    if (nodes.empty()) continue;
    int pick = drawPositiveWeighted(weights, rng);
    const int node = nodes[pick < 0 ? 0 : pick];
    const DecisionNode& d = icm->tree.nodes[node];
    const std::vector<float> reach = icmReachRange(*icm, d, d.p);
    std::vector<double> classWeights(kClassCount, 0.0);
    for (int c = 0; c < kClassCount; ++c) {
      double w = static_cast<double>(reach[c]) * handClass(c).comboCount();
      // Traps are classes whose best action differs between chips and ICM with a shift of at least
      // 0.4. If none is left, all weights are 0, the draw returns a negative class and another
      // attempt starts.
      if (trapsOnly && w > 0) {
        auto cmp = icmVsChip(*icm, *chip, node, c);
        if (!cmp || cmp->bestIcm == cmp->bestChip || cmp->shift < 0.4) w = 0;
      }
      classWeights[c] = w;
    }
    const int cls = drawPositiveWeighted(classWeights, rng);
    if (cls < 0) continue;
    auto cmp = icmVsChip(*icm, *chip, node, cls);
    if (!cmp) continue;
    return IcmQuestion{cfg, icm, chip, node, cls, *cmp, false};
  }
  return std::nullopt;
}

IcmAnswer gradeIcmAnswer(const IcmQuestion& q, int chosen, double t) {
  IcmAnswer a;
  a.chosen = chosen;
  const IcmVsChip& c = q.cmp;
  const int k = static_cast<int>(c.icmEv.size());
  const bool valid = chosen >= 0 && chosen < k;
  double best = 0;
  // Seeded with the first EV, not 0: all EVs can be negative, and a 0 would then inflate the loss.
  for (int i = 0; i < k; ++i) best = i == 0 ? c.icmEv[i] : std::max(best, c.icmEv[i]);
  a.lossPermil = valid ? std::max(0.0, best - c.icmEv[chosen]) : 0;
  const double perBB = chipValue(q.cfg.stacks);
  a.lossBB = perBB > 0 ? a.lossPermil / perBB : 0;
  const double freq = valid && chosen < static_cast<int>(c.icm.size()) ? c.icm[chosen] : 0;
  // An action ICM plays at least 20% of the time is accepted whatever its EV, as is one losing
  // under 0.05 BB. With 1 BB worth 5 permil, a loss of 1 permil is 0.2 BB and needs the frequency
  // to pass.
  a.ok = valid && (freq >= 0.2 || a.lossBB < 0.05);
  a.chipBest = chosen == c.bestChip;
  // A trap is a wrong answer that would have been best in chips; an accepted answer is never one.
  a.trap = !a.ok && a.chipBest && c.bestChip != c.bestIcm;

  const IcmTree& tree = q.icm->tree;
  const DecisionNode& d = tree.nodes[q.node];
  IcmLogRecord& r = a.record;
  r.family = icmNodeFamily(tree, d);
  r.dir = icmDirection(isFoldAction(d, chosen), isFoldAction(d, c.bestIcm), a.ok);
  r.trap = a.trap;
  r.cfgId = q.cfg.id;
  r.nodeId = std::to_string(q.node);
  r.cls = q.cls;
  r.t = t;
  r.src = "entrainement";
  const Text path = describeIcmNode(tree, d);
  // The record holds a single text, in the language in use when the answer is graded.
  r.label = language() == Lang::En ? fmt::format("{} players · {}", q.cfg.n, path.en)
                                    : fmt::format("{} joueurs · {}", q.cfg.n, path.fr);
  r.hand = handClass(q.cls).name;
  // An accepted answer is logged without loss, even if it gave up 0.03 BB.
  r.lossBB = a.ok ? 0 : a.lossBB;
  return a;
}

namespace {

// Action labels are ASCII words and numbers: lower-casing them byte by byte
// leaves any other UTF-8 sequence as it is.
std::string lowered(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

}  // namespace

std::optional<IcmCorrection> icmCorrection(const IcmConfig& cfg, const IcmSolution& icm, const IcmSolution& chip,
                                           int node, int cls) {
  auto cmp = icmVsChip(icm, chip, node, cls);
  if (!cmp) return std::nullopt;
  const DecisionNode& d = icm.tree.nodes[node];
  const Text seat = icmSeatName(icm.tree.n, d.p);
  const std::string& name = handClass(cls).name;
  IcmCorrection out;
  out.title = {name + " · " + seat.fr, name + " · " + seat.en};
  out.compactTitle = {"Correction · " + out.title.fr, "Correction · " + out.title.en};
  out.bestIcm = cmp->bestIcm;
  out.bestChip = cmp->bestChip;
  std::vector<Text> labels;
  // Rows keep the node's action order, so bestIcm and bestChip can index `labels` directly.
  for (size_t a = 0; a < cmp->icm.size(); ++a) {
    IcmCorrectionRow row;
    row.label = icmActionLabel(d, static_cast<int>(a));
    row.icmFreq = cmp->icm[a];
    row.chipFreq = cmp->chip[a];
    row.icm = {pct(cmp->icm[a], Lang::Fr), pct(cmp->icm[a], Lang::En)};
    row.chip = {pct(cmp->chip[a], Lang::Fr), pct(cmp->chip[a], Lang::En)};
    row.icmEv = {poolPercent(cmp->icmEv[a], Lang::Fr), poolPercent(cmp->icmEv[a], Lang::En)};
    row.chipEv = {oneDecimal(cmp->chipEv[a], Lang::Fr), oneDecimal(cmp->chipEv[a], Lang::En)};
    labels.push_back(row.label);
    out.rows.push_back(std::move(row));
  }

  // A change of best action outranks a change of frequency. With the same best action, a shift of
  // 0.25 reads as 25 points, and below 0.1 the two decisions are presented as the same.
  if (cmp->bestIcm != cmp->bestChip) {
    const Text& c = labels[cmp->bestChip];
    const Text& i = labels[cmp->bestIcm];
    out.decision = {fmt::format("L’ICM change la décision : en jetons {}, en ICM {}.", lowered(c.fr), lowered(i.fr)),
                    fmt::format("ICM changes the decision: in chips {}, under ICM {}.", lowered(c.en), lowered(i.en))};
  } else if (cmp->shift >= 0.1) {
    const long n = static_cast<long>(roundHalfUp(cmp->shift * 100));
    out.decision = {fmt::format("Même meilleure action, mais la fréquence change de {} points.", n),
                    fmt::format("Same best action, but the frequency shifts by {} points.", n)};
  } else {
    out.decision = {"Même décision en jetons et en ICM.", "Same decision in chips and under ICM."};
  }

  const RequiredEquity need = requiredCallEquity(icm, chip, node, cls);
  // The sentence appears only when both thresholds exist. With 45% in chips and 52% under ICM, the
  // premium reads 7.0 points.
  if (need.chip && need.icm) {
    const double p = (*need.icm - *need.chip) * 100;
    out.call = Text{fmt::format("Pour payer ce tapis : {} d’équité en jetons, {} en ICM, soit une prime de risque de {} points.",
                                pct1(*need.chip, Lang::Fr), pct1(*need.icm, Lang::Fr), oneDecimal(p, Lang::Fr)),
                    fmt::format("To call this shove: {} equity in chips, {} under ICM, a risk premium of {} points.",
                                pct1(*need.chip, Lang::En), pct1(*need.icm, Lang::En), oneDecimal(p, Lang::En))};
  }

  const double perBB = chipValue(cfg.stacks);
  out.evNote = {fmt::format("EV ICM en % du prize pool, relative au début du coup ; EV jetons en BB. Une perte de 1 BB "
                            "au prorata des jetons vaut ici {} du prize pool.",
                            poolPercent(perBB, Lang::Fr)),
                fmt::format("ICM EV as a % of the prize pool, relative to the start of the hand; chip EV in BB. A loss "
                            "of 1 BB pro rata to chips is worth {} of the prize pool here.",
                            poolPercent(perBB, Lang::En))};
  return out;
}

}  // namespace vaskel
