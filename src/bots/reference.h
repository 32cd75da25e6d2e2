// The preflop reference: how often the reference strategy folds, calls,
// raises and shoves a hand in a live spot, with the ranges, sizes and texts
// behind it. Bots draw their actions from it (with their persona), the coach
// judges the hero against it (without persona) and the tournament estimates
// ranges from it. Sizes and stacks are in big blinds; widths and frequencies
// are shares 0..1.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bots/persona.h"
#include "core/cards.h"
#include "core/text.h"
#include "engine/hand.h"

namespace vaskel {

struct SolverAdvice;

// The bots' read of the hero's shoving range.
struct ShoveRead {
  int seat = -1;
  double width = 0;       // share of combos
  double confidence = 0;  // 0..1
};

// Given by the tournament for a bot; absent for the hero.
struct DecisionContext {
  Persona persona;
  double tilt = 0;
  double icmPressure = 0;
  double vsHeroSteal = 0;
  std::optional<ShoveRead> shoveRead;
};

struct ReferenceRanges {
  std::optional<Range> raise, passive, allin;
};

struct ReferenceEv {
  std::optional<double> fold, passive, raise, allin;
};

struct PreflopRef {
  std::string kind;  // "pushfold", "sbOpen", "open", "callShove", "bbDefend", "vsOpen", ...
  Text label;
  double fold = 1, passive = 0, raise = 0, allin = 0;
  std::string passiveName = "call";  // "call", "limp" or "check"
  double raiseToBB = 0;
  ReferenceRanges ranges;
  double widthPlay = 0, widthRaise = 0, widthCall = 0;
  double pct = 0;
  std::optional<ReferenceEv> ev;
  std::optional<double> eq, need;
  std::optional<double> villainRangePct;
  std::optional<bool> villainRangeNash;
  std::optional<Text> villainRangeSrc;
  // From a stored solution only: the advice itself, the opponent's range, the
  // pot (dead antes plus every contribution) and the amount to call, in BB.
  std::shared_ptr<const SolverAdvice> gto;
  std::optional<Range> villainRange;
  double pot = 0, toCall = 0;
  bool evaluated = false;
  bool exact = false;
  std::string source;  // "solveur", "pushfold", "heuristique"
  std::vector<Text> details;
};

// Stored solutions answer first when a matcher is installed: it returns the
// reference built from a matched solution, or none with the reason the spot
// is off the stored trees. The stored-solution matcher (storedReference) is
// installed from the start; tests of the heuristic alone install none.
using StoredReferenceHook = std::function<std::optional<PreflopRef>(
    const HandState& hand, int chair, const DecisionContext* ctx, std::optional<Text>* offTree)>;
void setStoredReferenceHook(StoredReferenceHook hook);

PreflopRef preflopReference(const HandState& hand, int chair, const DecisionContext* ctx);
PreflopRef heuristicReference(const HandState& hand, int chair, const DecisionContext* ctx);

double openWidth(int position, double stack, double ante, int players);
double openSize(int position, double stack, int players);
double bbDefendWidth(int opener, double size, double ante, int players);
double threeBetWidth(int own, int opener);
int playersBehind(const HandState& hand, int chair);

}  // namespace vaskel
