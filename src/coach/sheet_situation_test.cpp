#include "coach/sheet_situation.h"

#include <gtest/gtest.h>

#include <set>

#include "coach/seat_names.h"
#include "engine/position.h"
#include "engine/testing.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;

// Every chair of every table size maps to a distinct solver seat whose name
// is the chair's name at the table: the sheets read the hero's own node.
TEST(SheetSituation, SolverSeatsNameTheChairsAsTheTableDoes) {
  for (int players = 2; players <= 9; ++players) {
    for (int button = 0; button < players; button += 3) {
      HandState h = start(table(std::vector<Chips>(players, 1000), button, 5, 10));
      std::set<int> seats;
      for (int chair = 0; chair < players; ++chair) {
        auto s = sheetSituation(h, chair);
        ASSERT_TRUE(s);
        EXPECT_EQ(seatPositionName(players, s->seat), positionName(h, chair)) << players << " players, chair " << chair;
        seats.insert(s->seat);
        if (chair == h.bbSeat) {
          EXPECT_EQ(s->seat, players - 1);
        }
        if (chair == h.sbSeat) {
          EXPECT_EQ(s->seat, players - 2);
        }
      }
      EXPECT_EQ(seats.size(), static_cast<size_t>(players));
      EXPECT_EQ(*seats.rbegin(), players - 1);
    }
  }
  // Empty chairs are skipped: six players over nine chairs.
  HandState spread = start(table({1000, 0, 1000, 0, 1000, 1000, 0, 1000, 1000}, 4, 5, 10));
  EXPECT_EQ(sheetSituation(spread, 8)->position, "UTG");
  EXPECT_EQ(sheetSituation(spread, 8)->seat, 0);
  EXPECT_FALSE(sheetSituation(spread, 1));
}

TEST(SheetSituation, StacksInBigBlindsAndNoneOnceTheHandIsOver) {
  // Big-blind ante of 100: the antes are dead money, the effective stack is
  // the smaller of the hero's and the largest other stack still in.
  HandState h = start(table({2000, 940, 5000}, 0, 50, 100, 100, AnteType::BigBlind));
  auto s = sheetSituation(h, 1);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->players, 3);
  EXPECT_DOUBLE_EQ(s->antes, 1.0);
  EXPECT_EQ(s->position, "SB");
  EXPECT_DOUBLE_EQ(s->effective, 9.4);  // the small blind's 940 against 2000 and the big blind's 4900
  EXPECT_EQ(s->heroClass, classOf(h.seat(1).hole[0], h.seat(1).hole[1]));
  h.done = true;
  EXPECT_FALSE(sheetSituation(h, 1));
}

}  // namespace
}  // namespace vaskel
