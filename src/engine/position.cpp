/*
 * Derives where a chair sits and what it faces before the flop. Distance from the button gives the
 * position name, which is also the key of the phrase table. The betting situation comes from
 * replaying the recorded events in order, the effective stack from the chips of the players still
 * in.
 */
#include "engine/position.h"

#include <algorithm>

namespace vaskel {

namespace {
constexpr const char* kNames[] = {"BTN", "CO", "HJ", "LJ", "MP", "UTG+1", "UTG"};
// Indexed by the value of SituationKind, so both lists must keep the same order.
constexpr const char* kKindNames[] = {"unopened", "limped", "vsShove", "vsOpen", "vsOpenMulti", "vs3bet", "other"};

struct Phrase {
  const char* name;
  const char* fr;
  const char* en;
};
constexpr Phrase kPhrases[] = {
    {"BTN", "du bouton", "from the button"}, {"CO", "du cutoff", "from the cutoff"},
    {"HJ", "du hijack", "from the hijack"},  {"LJ", "du lojack", "from the lojack"},
    {"MP", "de MP", "from MP"},              {"UTG+1", "d'UTG+1", "from UTG+1"},
    {"UTG", "d'UTG", "from UTG"},            {"SB", "de la SB", "from the SB"},
    {"BB", "de la BB", "from the BB"},
};
}  // namespace

// The order ends with the button, so its distance is 0: with six players, the chair at place 2
// gets 6 - 1 - 2 = 3.
int positionIndex(const HandState& h, int chair) {
  if (chair == h.sbSeat) return -1;
  if (chair == h.bbSeat) return -2;
  const std::vector<int> order = seatsFromButton(h);
  int place = static_cast<int>(std::find(order.begin(), order.end(), chair) - order.begin());
  return static_cast<int>(order.size()) - 1 - place;
}

const char* positionName(const HandState& h, int chair) {
  const int players = static_cast<int>(occupiedSeats(h).size());
  // Heads-up the button is also the small blind and has index -1, so without this earlier test it
  // would be named SB.
  if (players == 2) return chair == h.button ? "BTN" : "BB";
  const int index = positionIndex(h, chair);
  if (index == -1) return "SB";
  if (index == -2) return "BB";
  const int first = players - 3;  // index of the first chair to act preflop
  // With six players index 3 becomes UTG instead of LJ; with four the first chair has index 1 and
  // stays CO.
  if (index == first && index >= 2) return "UTG";
  return kNames[std::min(index, 6)];
}

std::optional<Text> positionPhrase(std::string_view name) {
  for (const Phrase& p : kPhrases)
    if (name == p.name) return Text{p.fr, p.en};
  return std::nullopt;
}

const char* situationKindName(SituationKind k) { return kKindNames[static_cast<int>(k)]; }

PreflopSituation preflopSituation(const HandState& h, int chair) {
  PreflopSituation s;
  s.raiseTo = h.bb;
  for (const Event& e : h.events) {
    if (e.kind != EventKind::Action || e.street != Street::Preflop) continue;
    if (e.action == ActionType::Bet || e.action == ActionType::Raise) {
      if (s.raises == 0) {
        s.firstRaiser = e.seat;
        s.heroOpened = e.seat == chair;
      }
      ++s.raises;
      s.raiser = e.seat;
      s.raiseTo = e.to;
      s.raiserAllIn = e.allIn;
      // Callers of the previous raise have not called this one; the limpers are kept.
      s.callers.clear();
    } else if (e.action == ActionType::Call) {
      (s.raises == 0 ? s.limpers : s.callers).push_back(e.seat);
    }
  }
  const SeatState& me = h.seat(chair);
  // raiseTo is a total, so it is compared with stack plus bet: a raise to 220 puts a 200-chip
  // chair all-in.
  const bool facingAllIn = s.raiseTo >= me.stack + me.bet;
  // Shoves are tested before the raise counts, so an open, a call and an all-in re-raise give
  // VsShove.
  if (s.raises == 0) s.kind = s.limpers.empty() ? SituationKind::Unopened : SituationKind::Limped;
  else if ((s.raiserAllIn || facingAllIn) && s.callers.empty()) s.kind = SituationKind::VsShove;
  else if (s.raises == 1 && s.callers.empty()) s.kind = SituationKind::VsOpen;
  else if (s.raises == 1) s.kind = SituationKind::VsOpenMulti;
  else if (s.raises == 2 && s.heroOpened && s.callers.empty()) s.kind = SituationKind::Vs3bet;
  else s.kind = SituationKind::Other;
  return s;
}

Chips effectiveStack(const HandState& h, int chair) {
  const SeatState& me = h.seat(chair);
  Chips largest = 0;
  for (int c = 0; c < h.n; ++c)
    if (c != chair && h.occupied(c) && !h.seat(c).folded)
      largest = std::max(largest, h.seat(c).stack + h.seat(c).bet);
  return std::min(me.stack + me.bet, largest);
}

}  // namespace vaskel
