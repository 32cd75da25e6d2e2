// The dealer's announcements and the bots' chat lines, in both languages.
// Amounts use the language's digit grouping; {s} is "s" after a count above 1.
#pragma once
#include <string>
#include <vector>

#include "core/text.h"
#include "tournament/structure.h"

namespace vaskel {

inline constexpr const char* kDealerName = "Croupier";  // the same in both languages

// "{sb} / {bb}", then ", ante {ante}" when there is one.
std::string blindsText(const Level& level, Lang lang);
std::string welcomeLine(const std::string& name, int players, double levelMinutes, Lang lang);
std::string firstLevelLine(const Level& level, Lang lang);
// Later-stage start: players left (final-table form when they fit one table),
// paid places and the distance to the bubble.
std::string stageLine(const std::string& name, int left, int fieldSize, int paid, int seatsPerTable, Lang lang);
// Later-stage level with the hero's chip rank and stack in big blinds (rounded);
// the ICM sentence when 10 or fewer players are left.
std::string stageLevelLine(const Level& level, int rank, double heroBB, int left, Lang lang);
std::string levelLine(const Level& level, Lang lang);
std::string bubbleLine(Lang lang);
std::string tableBrokenLine(int tableNo, Lang lang);
std::string finalTableLine(Lang lang);
std::string joinsLine(const std::string& name, Lang lang);
std::string leavesLine(const std::string& name, Lang lang);

const std::vector<Text>& losingLines();
const std::vector<Text>& winningLines();
const std::vector<Text>& greetingLines();

}  // namespace vaskel
