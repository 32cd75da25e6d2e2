// Positions and preflop situations of a live hand, read-only.
//
// Position index: -1 small blind, -2 big blind, otherwise the number of
// occupied chairs between the chair and the button in the order of play
// (button 0, cutoff 1, ... up to the first chair to act preflop).
#pragma once
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/hand.h"

namespace vaskel {

// `chair` must be occupied.
int positionIndex(const HandState& hand, int chair);
// "BTN", "CO", "HJ", "LJ", "MP", "UTG+1", "UTG", "SB", "BB".
const char* positionName(const HandState& hand, int chair);
// "du bouton" / "from the button", used inside coach sentences; none for an unknown name.
std::optional<Text> positionPhrase(std::string_view name);

enum class SituationKind : uint8_t { Unopened, Limped, VsShove, VsOpen, VsOpenMulti, Vs3bet, Other };
const char* situationKindName(SituationKind k);  // "unopened", "limped", "vsShove", ...

struct PreflopSituation {
  SituationKind kind = SituationKind::Unopened;
  int raiser = -1;        // chair of the last bet or raise
  Chips raiseTo = 0;      // total of the last bet or raise; the big blind when none
  int raises = 0;         // bets and raises so far
  std::vector<int> callers;  // called since the last raise
  std::vector<int> limpers;  // called before any raise
  bool heroOpened = false;   // the first raise was the judged chair's
  bool raiserAllIn = false;
  int firstRaiser = -1;
};

// From the street-0 action events recorded so far, as seen by `chair`.
PreflopSituation preflopSituation(const HandState& hand, int chair);

// min(chair's stack + bet, largest stack + bet among the other players still
// in); 0 when nobody else is in.
Chips effectiveStack(const HandState& hand, int chair);

}  // namespace vaskel
