// One hand of no-limit hold'em at one table: the plain record of its state
// and the free operations that advance it, from the posts to the last pot.
//
// Chairs are numbered 0..n-1; order of play is always by increasing chair
// index, wrapping from the last chair to chair 0 ("after" = that direction).
// Every amount is an integer number of chips. Every change is also appended
// to `events`, which the table view animates and the hand history prints.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/result.h"
#include "core/rng.h"

namespace vaskel {

using Chips = int64_t;
// Largest amount a hand accepts: whole chips stay exact in a double (the page's numbers).
constexpr Chips kMaxChips = Chips{1} << 50;
constexpr int kMaxChairs = 9;

enum class AnteType : uint8_t { None, Classic, BigBlind };  // "none", "classic", "bb"
enum class Street : uint8_t { Preflop = 0, Flop = 1, Turn = 2, River = 3, Over = 4 };
enum class ActionType : uint8_t { Fold, Check, Call, Bet, Raise };
enum class EventKind : uint8_t { Ante, SmallBlind, BigBlind, Deal, Action, Uncalled, Street, Show, Win };

const char* anteTypeName(AnteType a);
const char* actionName(ActionType a);
const char* eventKindName(EventKind k);  // "ante", "sb", "bb", "deal", "action", ...
std::optional<AnteType> anteTypeFromName(std::string_view s);
std::optional<ActionType> actionFromName(std::string_view s);
std::optional<EventKind> eventKindFromName(std::string_view s);

// Board size once a street is dealt: 0, 3, 4, 5.
constexpr int boardSizeOf(Street s) { return s == Street::Preflop ? 0 : 2 + static_cast<int>(s); }

// ---- input of a new hand -----------------------------------------------------

struct SeatInput {
  std::string id;  // "hero" for the hero
  std::string name;
  Chips stack = 0;
};

struct HandInput {
  int64_t handId = 0;
  std::vector<std::optional<SeatInput>> seats;  // one per chair; none = empty chair
  int button = 0;
  Chips sb = 0, bb = 0, ante = 0;
  AnteType anteType = AnteType::None;
};

// ---- the state -----------------------------------------------------------------

struct SeatState {
  std::string id, name;
  Chips stack = 0;       // chips behind
  Chips startStack = 0;  // stack when the hand started
  std::array<Card, 2> hole{kNoCard, kNoCard};
  bool folded = false;
  bool allIn = false;
  Chips bet = 0;    // put in during the current betting round
  Chips total = 0;  // put in during the whole hand, antes excluded
  Chips ante = 0;   // posted as ante
  bool acted = false;  // acted since the betting was last opened
  bool operator==(const SeatState&) const = default;
};

// Up to five cards held inline (a board or a pair of hole cards inside an
// event), so that recording an event does not allocate.
struct CardRow {
  std::array<Card, 5> cards{};
  uint8_t count = 0;

  CardRow() = default;
  CardRow(const Card* first, size_t n) : count(static_cast<uint8_t>(n < 5 ? n : 5)) {
    for (size_t i = 0; i < count; ++i) cards[i] = first[i];
  }
  explicit CardRow(const std::vector<Card>& v) : CardRow(v.data(), v.size()) {}
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  const Card* data() const { return cards.data(); }
  const Card* begin() const { return cards.data(); }
  const Card* end() const { return cards.data() + count; }
  Card operator[](size_t i) const { return cards[i]; }
  bool operator==(const CardRow& o) const {
    if (count != o.count) return false;
    for (size_t i = 0; i < count; ++i)
      if (cards[i] != o.cards[i]) return false;
    return true;
  }
};

// Fields beyond `kind` are set only for the kinds that carry them and keep
// their defaults otherwise (so a saved event reads back identical).
struct Event {
  EventKind kind = EventKind::Deal;
  int seat = -1;
  ActionType action = ActionType::Fold;  // Action
  Street street = Street::Preflop;       // Action, Street
  Chips amount = 0;   // chips moved (ante, blinds, call, bet, raise, uncalled, win)
  Chips to = 0;       // call, bet, raise: the seat's bet afterwards
  bool allIn = false;  // ante, blinds, call, bet, raise
  int pot = -1;        // Win: index into `pots`
  CardRow cards;            // Street: the whole board; Show: the hole cards
  std::string desc;         // Show, Win (when the winner showed): English hand description
  bool operator==(const Event&) const = default;
};

struct Pot {
  Chips amount = 0;
  std::vector<int> eligible;  // chairs in chair order
  std::vector<int> winners;   // chairs in payment order
  std::vector<Chips> shares;  // paid to each winner, same order
  std::string desc;           // first winner's hand, when shown
  bool operator==(const Pot&) const = default;
};

struct HandState {
  int64_t handId = 0;
  int n = 0;  // chairs, occupied or not
  std::vector<std::optional<SeatState>> seats;
  int button = 0;
  int sbSeat = -1, bbSeat = -1;
  Chips sb = 0, bb = 0, ante = 0;
  AnteType anteType = AnteType::None;
  std::vector<Card> deck;   // remaining cards, dealt from the end
  std::vector<Card> board;  // 0, 3, 4 or 5 cards
  Street street = Street::Preflop;
  int toAct = -1;
  Chips currentBet = 0;  // highest bet of this round
  Chips minRaise = 0;    // smallest raise increment allowed now
  int lastAggressor = -1;
  int preflopAggressor = -1;
  Chips deadAntes = 0;  // every chip posted as an ante
  std::vector<Event> events;
  bool done = false;
  bool showdown = false;
  std::vector<Pot> pots;  // filled when the hand is over
  bool operator==(const HandState&) const = default;

  bool occupied(int chair) const { return seats[chair].has_value(); }
  SeatState& seat(int chair) { return *seats[chair]; }
  const SeatState& seat(int chair) const { return *seats[chair]; }
};

struct LegalActions {
  bool canFold = false;
  bool canCheck = false;
  Chips toCall = 0;
  bool canRaise = false;
  Chips minTo = 0;  // smallest total of a bet or raise (the all-in when below a full raise)
  Chips maxTo = 0;  // the all-in total
  bool isBet = false;
};

struct Action {
  ActionType type = ActionType::Check;
  std::optional<double> to;  // bet and raise: the total wanted this round; none = the minimum
};

// ---- operations ------------------------------------------------------------------

// Posts, shuffles (the generator is consumed) and deals. A hand whose players
// are all put all-in by the posts is played out and paid before it returns.
Result<HandState> startHand(const HandInput& input, Rng& rng);
// None when the hand is over or nobody is to act.
std::optional<LegalActions> legalActions(const HandState& hand);
// Applies the decision of `toAct` and advances the hand. On failure the hand is unchanged.
Status applyAction(HandState& hand, const Action& action);
// Returns the uncalled bet, then settles, runs the board out or opens the next round.
void endBettingRound(HandState& hand);
// Burns one card and deals the next street.
void dealStreet(HandState& hand);
std::vector<Pot> buildPots(const HandState& hand);
void settleHand(HandState& hand, bool showdown);

Chips potTotal(const HandState& hand);  // dead antes + every seat's total
int playersIn(const HandState& hand);   // seats that have not folded
std::vector<int> occupiedSeats(const HandState& hand);
std::vector<int> seatsFromButton(const HandState& hand);  // first chair after the button .. the button

inline bool canAct(const SeatState& s) { return !s.folded && !s.allIn; }
bool needsToAct(const HandState& hand, int chair);

// First occupied chair after `chair` (wrapping, `chair` itself tried last)
// for which test(chair) holds, or -1.
template <class Test>
int nextSeatWhere(const HandState& hand, int chair, Test test) {
  for (int k = 1; k <= hand.n; ++k) {
    int c = (chair + k) % hand.n;
    if (hand.occupied(c) && test(c)) return c;
  }
  return -1;
}

// Every rule a live or finished hand obeys (card counts, chip accounting,
// who may act). Loading a saved hand refuses one that breaks any of them.
Status validateHand(const HandState& hand);

}  // namespace vaskel
