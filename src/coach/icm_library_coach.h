// The ICM coach's first source at a final table of 3 to 6 players: the stored
// ICM and chip-EV equilibria of the closest solved configuration, used when
// the live stacks, the actions so far and the payouts are close enough to
// it. ICM values are thousandths of the prize pool, chip values BB; a loss
// is shown in BB pro rata to chips.
#pragma once
#include <string>
#include <vector>

#include "coach/icm_coach.h"

namespace vaskel {

// The configuration names a hand dealt at a final table can read (none or
// one); asking starts both files' loads, settled once neither is in flight.
std::vector<std::string> handIcmSolutionNames(const LiveHand& hand, const std::vector<double>& payouts);
void requestIcmSolutions(const std::vector<std::string>& names);
bool icmSolutionsSettled(const std::vector<std::string>& names);

// The library's verdict on the hero's decision, or the reason it does not
// apply. `family` is the hero's action family ("fold", "passive", "raise",
// "allin"), `taken` its label; `bigBlind` in chips.
IcmVerdictResult icmLibraryJudge(const LiveHand& hand, int heroSeat, int cls, const std::string& family,
                                 const Text& taken, const std::vector<double>& payouts, double bigBlind,
                                 const CoachSettings& coach);

}  // namespace vaskel
