// Money value ($EV) under ICM of the two decisions the coach prices directly
// at a live table, calling an all-in and shoving, and the ICM section of the
// maths panel. Stacks are chips of the live hand; payouts are money, first
// place first.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "strategy/pushfold/table_view.h"

namespace vaskel {

struct CallShoveIcm {
  double call = 0, fold = 0, win = 0, lose = 0;  // the hero's ICM equity, money
  std::vector<std::string> names;                // occupied seats in chair order
  std::vector<double> stacks;                    // stack + bet of those seats, chips
  std::vector<double> pay;                       // the payouts used
  int hero = -1, villain = -1;                   // indexes into names
  double toCall = 0;                             // chips the hero adds to call
  double finalPot = 0;                           // the pot if he calls
};

// The hero (chair `heroSeat`) faces an all-in and wins the showdown with
// probability `heroEquity`. None when more than 10 seats hold a player, the
// hero is not seated, or no shover can be found.
std::optional<CallShoveIcm> callShoveIcm(const TableView& hand, int heroSeat, double heroEquity,
                                         const std::vector<double>& payouts);

// A player who may call the hero's shove, with the range he calls with.
struct ShoveCaller {
  int chair = -1;
  std::optional<Range> range;  // none: the reference had no range for him
};

struct ShoveIcm {
  double push = 0, fold = 0;  // the hero's ICM equity, money
  std::vector<std::string> lines;
};

// The chairs after `heroSeat` in preflop order that have not folded, each
// calling with the chip-EV best response to `shoveRange` (push/fold model).
std::vector<ShoveCaller> pushFoldCallers(const TableView& hand, int heroSeat, const Range& shoveRange);

// The hero considers shoving with the reference shoving range `shoveRange`.
// `callers` come from a stored solution's advice when there is one; otherwise
// (null) every player behind calls with his push/fold calling range. None when
// more than 10 seats hold a player, the hero's cards are unknown, or nobody is
// left to call.
std::optional<ShoveIcm> shoveIcm(const TableView& hand, int heroSeat, const Range& shoveRange,
                                 const std::vector<double>& payouts,
                                 const std::vector<ShoveCaller>* callers = nullptr);

struct IcmSection {
  std::string title;
  std::vector<std::string> lines;
};
// Stacks in any unit, payouts money; heroIndex out of range omits the hero's line.
IcmSection icmSection(const std::vector<std::string>& names, const std::vector<double>& stacks,
                      const std::vector<double>& payouts, int heroIndex);

}  // namespace vaskel
