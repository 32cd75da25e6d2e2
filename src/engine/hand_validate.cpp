// The invariants of a hand state. They hold after every public operation of
// the engine; a saved hand that breaks one was corrupted and is refused.
#include <algorithm>
#include <set>
#include <string>

#include "engine/hand.h"

namespace vaskel {

namespace {

// Builds the refusal in both languages. The French text comes first, here and in each call.
Error broken(const std::string& fr, const std::string& en) {
  return makeError("main invalide : " + fr, "invalid hand: " + en);
}

// Both ends are allowed: 0 and kMaxChips are valid amounts.
bool amountOk(Chips a) { return a >= 0 && a <= kMaxChips; }
// The range is tested before the chair is looked up, so -1 or a number past the table gives false
// without reading the seats.
bool chairOk(const HandState& h, int c) { return c >= 0 && c < h.n && h.occupied(c); }

// One card is burned before each of the flop, turn and river: 3 board cards mean 1 burn, 4 mean 2
// and 5 mean 3. It is meant only for 0, 3, 4 or 5 cards, so the board size is checked before the
// call.
int burnsFor(int boardSize) { return boardSize == 0 ? 0 : boardSize - 2; }

}  // namespace

// Returns the first broken rule, so the order of the checks decides the message. Common checks
// come first; a running hand then returns from its own block, and the end of the function handles
// finished hands. The hand is only read.
Status validateHand(const HandState& h) {
  // Must come first: the loops below go up to n and index the seats with it.
  if (h.n < 2 || h.n > kMaxChairs || static_cast<int>(h.seats.size()) != h.n)
    return broken("nombre de sièges", "number of chairs");
  if (h.bb < 1 || h.sb < 0 || h.sb > h.bb || !amountOk(h.bb) || !amountOk(h.ante))
    return broken("blindes ou ante", "blinds or ante");
  // The increment never falls below one big blind, even after a short all-in.
  if (!amountOk(h.deadAntes) || !amountOk(h.currentBet) || h.minRaise < h.bb || !amountOk(h.minRaise))
    return broken("montant de la donne hors limites", "hand amount out of bounds");

  int occupied = 0;
  CardMask seen = 0;
  // Marks a card as used, and fails if it is out of range or already marked. One mask serves hole
  // cards, board and deck, so a card found in two of those places is caught.
  auto useCard = [&](Card c) {
    if (c >= kDeckSize || (seen & cardBit(c))) return false;
    seen |= cardBit(c);
    return true;
  };
  Chips antes = 0, stacks = 0, starts = 0, maxBet = 0;
  std::set<std::string> ids;
  for (int c = 0; c < h.n; ++c) {
    if (!h.occupied(c)) continue;
    ++occupied;
    const SeatState& s = h.seat(c);
    // Seat ids name the players in histories, records and the bots' reads.
    if (!ids.insert(s.id).second) return broken("identifiant de joueur en double", "player id used twice");
    auto at = [c] { return " (" + std::to_string(c) + ")"; };  // built only for a message
    if (!amountOk(s.stack) || !amountOk(s.startStack) || !amountOk(s.bet) || !amountOk(s.total) ||
        !amountOk(s.ante) || s.startStack == 0)
      return broken("montant négatif ou hors limites au siège" + at(), "negative or out-of-bounds amount at chair" + at());
    // The bet of the current street is already included in the total, so it can't exceed it.
    if (s.bet > s.total) return broken("mise supérieure au total au siège" + at(), "bet above total at chair" + at());
    if (s.folded && s.allIn) return broken("joueur couché et à tapis" + at(), "player folded and all-in" + at());
    // Folded players keep their two cards, so these count towards the deck size below as well.
    if (!useCard(s.hole[0]) || !useCard(s.hole[1]))
      return broken("carte invalide ou en double", "invalid or duplicated card");
    antes += s.ante;
    maxBet = std::max(maxBet, s.bet);
    stacks += s.stack;
    starts += s.startStack;
  }
  if (occupied < 2) return broken("moins de deux joueurs", "fewer than two players");
  for (Card c : h.board)
    if (!useCard(c)) return broken("carte invalide ou en double", "invalid or duplicated card");
  for (Card c : h.deck)
    if (!useCard(c)) return broken("carte invalide ou en double", "invalid or duplicated card");
  const int boardSize = static_cast<int>(h.board.size());
  if (boardSize != 0 && boardSize != 3 && boardSize != 4 && boardSize != 5)
    return broken("nombre de cartes du tableau", "number of board cards");
  // Burned cards are not stored, only missing from the deck. With three players on the flop, 52 -
  // 6 - 3 - 1 leaves 42 cards.
  if (static_cast<int>(h.deck.size()) != kDeckSize - 2 * occupied - boardSize - burnsFor(boardSize))
    return broken("nombre de cartes du paquet", "number of cards in the deck");
  // Holds for each ante type: the total is the sum of what the seats paid, classic antes included.
  if (antes != h.deadAntes) return broken("antes mortes", "dead antes");

  // The button may also be the small blind, as it is with two players, but the two blinds are
  // never the same chair.
  if (!chairOk(h, h.button) || !chairOk(h, h.sbSeat) || !chairOk(h, h.bbSeat) || h.sbSeat == h.bbSeat)
    return broken("bouton ou blindes", "button or blinds");
  // -1 means that there is no aggressor.
  if ((h.lastAggressor != -1 && !chairOk(h, h.lastAggressor)) ||
      (h.preflopAggressor != -1 && !chairOk(h, h.preflopAggressor)))
    return broken("dernier relanceur", "last aggressor");
  if (playersIn(h) < 1) return broken("tout le monde est couché", "everybody folded");

  for (const Event& e : h.events) {
    // Deal and street events belong to the table and carry seat -1; the other kinds must name an
    // occupied chair.
    bool seated = e.kind != EventKind::Deal && e.kind != EventKind::Street;
    if (seated ? !chairOk(h, e.seat) : e.seat != -1) return broken("siège d’un évènement", "event chair");
    if (!amountOk(e.amount) || !amountOk(e.to)) return broken("montant d’un évènement", "event amount");
    // A street event lists the whole board so far: 3, 4 or 5 cards.
    if (e.kind == EventKind::Street &&
        (e.street < Street::Flop || e.street > Street::River ||
         static_cast<int>(e.cards.size()) != boardSizeOf(e.street)))
      return broken("évènement de tour", "street event");
    if (e.kind == EventKind::Action && e.street > Street::River) return broken("évènement d’action", "action event");
    if (e.kind == EventKind::Show && e.cards.size() != 2) return broken("évènement d’abattage", "show event");
    // A running hand has no pots, so this also refuses a win event before the end.
    if (e.kind == EventKind::Win && (e.pot < 0 || e.pot >= static_cast<int>(h.pots.size())))
      return broken("évènement de gain", "win event");
    for (Card c : e.cards)
      if (c >= kDeckSize) return broken("carte invalide", "invalid card");
  }

  if (!h.done) {
    if (h.street == Street::Over || boardSize != boardSizeOf(h.street))
      return broken("tour d’enchères et tableau", "street and board");
    // The chair to act must hold a player who still can, or the hand could not go on.
    if (!chairOk(h, h.toAct) || !canAct(h.seat(h.toAct)))
      return broken("joueur attendu", "player to act");
    if (playersIn(h) < 2) return broken("donne finie mais ouverte", "finished hand still open");
    if (!h.pots.empty()) return broken("pots avant la fin", "pots before the end");
    // The bet to match is the largest bet made, or preflop the big blind a
    // short big blind could not post in full.
    if (h.currentBet > std::max(maxBet, h.street == Street::Preflop ? h.bb : 0))
      return broken("mise en cours sans mise", "current bet nobody made");
    for (int c = 0; c < h.n; ++c) {
      if (!h.occupied(c)) continue;
      const SeatState& s = h.seat(c);
      auto at = [c] { return " (" + std::to_string(c) + ")"; };
      // Holds for each player while the hand runs: 1000 at the start, less a blind of 100 and an
      // ante of 50, leaves 850. At the end winnings have moved between stacks, so only the table's
      // sums are compared then.
      if (s.startStack != s.stack + s.total + s.ante)
        return broken("jetons non comptés au siège" + at(), "chips unaccounted for at chair" + at());
      // Tested both ways: an empty stack must be marked all-in, and a player with chips left must
      // not be.
      if (s.allIn != (s.stack == 0)) return broken("tapis incohérent au siège" + at(), "inconsistent all-in at chair" + at());
      if (s.bet > h.currentBet) return broken("mise au-dessus de la mise en cours" + at(), "bet above the current bet" + at());
    }
    return okStatus();
  }

  if (h.street != Street::Over || h.toAct != -1) return broken("donne finie mais ouverte", "finished hand still open");
  // The pots are already paid here, so the stacks together must equal the starting stacks.
  if (stacks != starts) return broken("jetons non conservés", "chips not conserved");
  Chips paid = 0;
  for (const Pot& p : h.pots) {
    // Winners and shares are parallel lists, which is why their sizes must agree before the loop
    // below uses one index for both.
    if (!amountOk(p.amount) || p.eligible.empty() || p.winners.empty() || p.winners.size() != p.shares.size())
      return broken("pot", "pot");
    Chips sum = 0;
    for (size_t i = 0; i < p.winners.size(); ++i) {
      bool eligible = false;
      // A share may go only to a player listed as eligible for that same pot.
      for (int e : p.eligible) eligible |= e == p.winners[i];
      if (!eligible || !amountOk(p.shares[i])) return broken("gagnant d’un pot", "pot winner");
      sum += p.shares[i];
    }
    for (int e : p.eligible)
      if (!chairOk(h, e) || h.seat(e).folded) return broken("joueur éligible d’un pot", "pot eligible player");
    // The shares must add up to the pot exactly, odd chips included: 151 + 150 for a pot of 301.
    if (sum != p.amount) return broken("parts d’un pot", "pot shares");
    paid += sum;
  }
  for (int c = 0; c < h.n; ++c)
    if (h.occupied(c) && h.seat(c).bet != 0) return broken("mise restante", "bet left over");
  // Together the pots must pay out all that was put in. Equal stack sums alone would not reveal a
  // pot list that disagrees with the bets.
  if (h.pots.empty() || paid != potTotal(h)) return broken("pots et jetons misés", "pots and chips put in");
  return okStatus();
}

}  // namespace vaskel
