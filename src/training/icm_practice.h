// The final-table practice: a question drawn from the ICM library (due
// reviews first), its grading against the ICM and chip solutions of the same
// tree, the table as it stands at the question's node, and the share of the
// hands reaching a node that are played there.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/rng.h"
#include "core/text.h"
#include "strategy/icm/icm_library.h"
#include "training/icm_tab.h"

namespace vaskel {

struct IcmSeatLayout {
  double bet = 0;     // BB put in this hand, the ante excluded
  double behind = 0;  // BB left in front of the seat
  bool folded = false;
  Text last;  // the seat's last action, empty when it has not acted
};
struct IcmTableLayout {
  std::vector<IcmSeatLayout> seats;  // solver order: the last two are SB and BB
  double pot = 0;                    // BB, ante included
  double toCall = 0;                 // BB the actor must add to call
};
IcmTableLayout icmTableLayout(const IcmTree& tree, const DecisionNode& node);

// Share in [0, 1] of the hands reaching the node (weighted by `reach` per
// class times its combos) that do not fold there; 0 when nothing reaches it
// or the node is not stored.
double icmPlayShare(const IcmSolution& solution, int node, const std::vector<float>& reach);

struct IcmQuestion {
  IcmConfig cfg;
  IcmSolutionPtr icm, chip;
  int node = 0;
  int cls = 0;
  IcmVsChip cmp;
  bool review = false;
};

// `admits` filters configurations (all when empty). Both solutions of a
// configuration are asked of the library; one not loaded yet is skipped.
std::optional<IcmQuestion> drawIcmQuestion(Rng& rng, const IcmSchedule& schedule,
                                           const std::function<bool(const IcmConfig&)>& admits, bool trapsOnly);

struct IcmAnswer {
  int chosen = 0;
  bool ok = false;
  double lossPermil = 0;  // thousandths of the prize pool
  double lossBB = 0;
  bool trap = false;
  bool chipBest = false;
  IcmLogRecord record;  // what the ICM decision log receives
};
// `t` stamps the record (ms since the epoch).
IcmAnswer gradeIcmAnswer(const IcmQuestion& q, int chosen, double t);

// Why a class plays as it does at a node, ICM against chips: what the
// correction panel shows, every text in both languages.
struct IcmCorrectionRow {
  Text label;           // the action
  Text icm, chip;       // frequencies, whole percent
  Text icmEv, chipEv;   // share of the prize pool; BB with one decimal
  double icmFreq = 0, chipFreq = 0;
};
struct IcmCorrection {
  Text title;         // "{class} · {seat}"
  Text compactTitle;  // "Correction · {class} · {seat}"
  std::vector<IcmCorrectionRow> rows;
  int bestIcm = 0, bestChip = 0;
  Text decision;            // the best actions compared, or the frequency shift
  std::optional<Text> call; // the equities needed to call a heads-up shove
  Text evNote;              // the units, and what 1 BB pro rata is worth here
};
// None when a solution lacks the node.
std::optional<IcmCorrection> icmCorrection(const IcmConfig& cfg, const IcmSolution& icm, const IcmSolution& chip,
                                           int node, int cls);

}  // namespace vaskel
