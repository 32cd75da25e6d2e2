// The part of a live hand that the push/fold and ICM valuations read: who sits
// where, what each player has behind and in front of him, and the blinds.
// Amounts are chips (integers in a live hand). Field names follow the hand
// record so that a hand converts to this view field by field.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/cards.h"

namespace vaskel {

struct SeatView {
  std::string name;
  double stack = 0;  // chips behind
  double bet = 0;    // chips put in during the current betting round
  double total = 0;  // chips put in during the whole hand, antes excluded
  bool folded = false;
  bool allIn = false;
  std::optional<Combo> hole;  // known for the hero only
};

struct TableView {
  std::vector<std::optional<SeatView>> seats;  // one per chair; empty chairs hold nothing
  int button = 0;
  int sbSeat = -1;
  int bbSeat = -1;
  double bb = 1;          // big blind in chips
  double deadAntes = 0;   // chips posted as antes
  double currentBet = 0;  // highest bet of the betting round
};

bool occupied(const TableView& t, int chair);
// Non-empty chairs in index order.
std::vector<int> occupiedSeats(const TableView& t);
// Non-empty chairs from the first after the button round to the button.
std::vector<int> seatsFromButton(const TableView& t);
// Preflop order of action: every chair but the blinds in the order after the
// button, then the small blind, then the big blind. Heads-up the button is the
// small blind and acts first. Index k of this list is solver seat k.
std::vector<int> preflopOrder(const TableView& t);
// Blinds as a new hand places them: heads-up the button is the small blind;
// otherwise the first two occupied chairs after the button.
void placeBlinds(TableView& t);
// Everything put in so far: dead antes plus every seat's total.
double potTotal(const TableView& t);

}  // namespace vaskel
