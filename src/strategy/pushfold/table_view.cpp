/*
 * Works out table order from the chair list: who sits where, who acts when and who posts the
 * blinds. The walk that starts just after the button and ends on it is the base for both the blind
 * placement and the preflop order, so the two agree about positions.
 */
#include "strategy/pushfold/table_view.h"

namespace vaskel {

bool occupied(const TableView& t, int chair) {
  return chair >= 0 && chair < static_cast<int>(t.seats.size()) && t.seats[chair].has_value();
}

std::vector<int> occupiedSeats(const TableView& t) {
  std::vector<int> out;
  for (int c = 0; c < static_cast<int>(t.seats.size()); ++c)
    if (t.seats[c]) out.push_back(c);
  return out;
}

std::vector<int> seatsFromButton(const TableView& t) {
  std::vector<int> out;
  const int n = static_cast<int>(t.seats.size());
  if (n == 0) return out;
  // In C++ the remainder of a negative number is negative, so n is added before the second
  // remainder: with 6 chairs, button -1 becomes 5.
  const int button = ((t.button % n) + n) % n;
  for (int k = 1; k <= n; ++k) {
    int c = (button + k) % n;
    if (t.seats[c]) out.push_back(c);
  }
  return out;
}

std::vector<int> preflopOrder(const TableView& t) {
  std::vector<int> out;
  for (int c : seatsFromButton(t))
    if (c != t.sbSeat && c != t.bbSeat) out.push_back(c);
  if (occupied(t, t.sbSeat)) out.push_back(t.sbSeat);
  if (occupied(t, t.bbSeat) && t.bbSeat != t.sbSeat) out.push_back(t.bbSeat);
  return out;
}

void placeBlinds(TableView& t) {
  std::vector<int> order = seatsFromButton(t);
  // With fewer than two players both blind chairs keep their previous values.
  if (order.size() < 2) return;
  if (order.size() == 2) {
    t.sbSeat = order[1];  // the button, last in the list
    t.bbSeat = order[0];
  } else {
    t.sbSeat = order[0];
    t.bbSeat = order[1];
  }
}

double potTotal(const TableView& t) {
  double p = t.deadAntes;
  for (const auto& s : t.seats)
    if (s) p += s->total;
  return p;
}

}  // namespace vaskel
