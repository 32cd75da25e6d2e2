/*
 * Runs a hand as a state machine over one HandState. startHand posts, deals and picks the first
 * player; applyAction then checks and applies one decision at a time, and endBettingRound takes
 * over when nobody is left to act. That step returns unmatched chips, then opens the next street,
 * runs out the board or calls settleHand, which pays the pots from buildPots. Bets leave the stack
 * as they are made, so settlement only adds winnings back.
 */
#include "engine/hand.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/eval.h"

namespace vaskel {

namespace {

// In these three arrays the position is the enumerator's value, in both directions of the
// conversion. Reordering an enum without its array would change the names silently.
constexpr const char* kAnteNames[] = {"none", "classic", "bb"};
constexpr const char* kActionNames[] = {"fold", "check", "call", "bet", "raise"};
constexpr const char* kEventNames[] = {"ante", "sb", "bb", "deal", "action", "uncalled", "street", "show", "win"};

// The array's length is deduced, so the search covers exactly the names given. Matching is exact
// and case-sensitive; an unknown name gives no value.
template <class E, size_t N>
std::optional<E> fromName(const char* const (&names)[N], std::string_view s) {
  for (size_t i = 0; i < N; ++i)
    if (s == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

Event postEvent(EventKind kind, int seat, Chips amount, bool allIn) {
  Event e;
  e.kind = kind;
  e.seat = seat;
  e.amount = amount;
  e.allIn = allIn;
  return e;
}

Event actionEvent(int seat, ActionType action, Street street) {
  Event e;
  e.kind = EventKind::Action;
  e.seat = seat;
  e.action = action;
  e.street = street;
  return e;
}

// Moves up to `amount` chips from the stack into the current bet.
Chips putIn(SeatState& s, Chips amount) {
  // Capping at the stack turns a payment the player cannot cover into an all-in: 100 asked from a
  // stack of 40 moves 40. The return value is what really moved, which is what the events must
  // record.
  Chips a = std::min(amount, s.stack);
  s.stack -= a;
  s.bet += a;
  s.total += a;
  if (s.stack == 0) s.allIn = true;
  return a;
}

// Up to the ante, out of the stack and into the dead antes (not into the bet).
void postAnte(HandState& h, int chair) {
  SeatState& s = h.seat(chair);
  Chips a = std::min(h.ante, s.stack);
  s.stack -= a;
  // Kept apart from bet and total so that an ante never counts towards calling. buildPots relies
  // on this split to add antes back according to the ante type.
  s.ante += a;
  h.deadAntes += a;
  if (s.stack == 0) s.allIn = true;
  h.events.push_back(postEvent(EventKind::Ante, chair, a, s.allIn));
}

// Distance in order of play from the first chair after the button (0) to the button (n - 1).
int playOrder(const HandState& h, int chair) { return (chair - h.button - 1 + 2 * h.n) % h.n; }

// The test is a plain function pointer, so a lambda passed here cannot capture anything.
int countWhere(const HandState& h, bool (*test)(const SeatState&)) {
  int k = 0;
  for (const auto& s : h.seats)
    if (s && test(*s)) ++k;
  return k;
}

// Rounds half up, like the page's Math.round.
double roundHalfUp(double x) { return std::floor(x + 0.5); }

}  // namespace

const char* anteTypeName(AnteType a) { return kAnteNames[static_cast<int>(a)]; }
const char* actionName(ActionType a) { return kActionNames[static_cast<int>(a)]; }
const char* eventKindName(EventKind k) { return kEventNames[static_cast<int>(k)]; }
std::optional<AnteType> anteTypeFromName(std::string_view s) { return fromName<AnteType>(kAnteNames, s); }
std::optional<ActionType> actionFromName(std::string_view s) { return fromName<ActionType>(kActionNames, s); }
std::optional<EventKind> eventKindFromName(std::string_view s) { return fromName<EventKind>(kEventNames, s); }

// ---- seats -----------------------------------------------------------------------

Chips potTotal(const HandState& h) {
  Chips p = h.deadAntes;
  for (const auto& s : h.seats)
    if (s) p += s->total;
  return p;
}

int playersIn(const HandState& h) {
  return countWhere(h, [](const SeatState& s) { return !s.folded; });
}

std::vector<int> occupiedSeats(const HandState& h) {
  std::vector<int> out;
  for (int c = 0; c < h.n; ++c)
    if (h.occupied(c)) out.push_back(c);
  return out;
}

std::vector<int> seatsFromButton(const HandState& h) {
  std::vector<int> out;
  for (int k = 1; k <= h.n; ++k) {
    int c = (h.button + k) % h.n;
    if (h.occupied(c)) out.push_back(c);
  }
  return out;
}

// Both conditions matter. The acted flag gives the big blind its turn before the flop when
// everyone has just called; the bet comparison brings back a player who acted before a short
// all-in raised the price.
bool needsToAct(const HandState& h, int chair) {
  const SeatState& s = h.seat(chair);
  return canAct(s) && (!s.acted || s.bet < h.currentBet);
}

// ---- starting ------------------------------------------------------------------------

Result<HandState> startHand(const HandInput& in, Rng& rng) {
  const int n = static_cast<int>(in.seats.size());
  if (n < 2 || n > kMaxChairs)
    return makeError("Une table a de 2 à " + std::to_string(kMaxChairs) + " sièges",
                     "A table has 2 to " + std::to_string(kMaxChairs) + " chairs");
  if (in.button < 0 || in.button >= n) return makeError("Bouton hors de la table", "Button outside the table");
  if (in.bb < 1 || in.sb < 0 || in.ante < 0 || in.bb > kMaxChips || in.ante > kMaxChips)
    return makeError("Blindes ou ante invalides", "Invalid blinds or ante");
  if (in.sb > in.bb)
    return makeError("La petite blinde dépasse la grosse blinde", "The small blind exceeds the big blind");
  // Ids are compared on every filled chair, including those with no chips that are left out of the
  // hand below.
  for (size_t a = 0; a < in.seats.size(); ++a) {
    if (!in.seats[a]) continue;
    if (in.seats[a]->stack > kMaxChips) return makeError("Tapis trop grand", "Stack too large");
    for (size_t b = a + 1; b < in.seats.size(); ++b)
      if (in.seats[b] && in.seats[b]->id == in.seats[a]->id)
        return makeError("Identifiant de joueur en double : " + in.seats[a]->id.substr(0, 40),
                         "Player id used twice: " + in.seats[a]->id.substr(0, 40));
  }

  HandState h;
  h.handId = in.handId;
  h.n = n;
  h.sb = in.sb;
  h.bb = in.bb;
  h.ante = in.ante;
  h.anteType = in.anteType;
  h.seats.resize(n);
  int occupied = 0;
  for (int c = 0; c < n; ++c) {
    const auto& s = in.seats[c];
    // A player with no chips is treated as an empty chair for the whole hand, though the chair
    // number is kept.
    if (!s || s->stack <= 0) continue;
    SeatState& seat = h.seats[c].emplace();
    seat.id = s->id;
    seat.name = s->name;
    seat.stack = s->stack;
    seat.startStack = s->stack;
    ++occupied;
  }

  h.deck.resize(kDeckSize);
  std::iota(h.deck.begin(), h.deck.end(), Card{0});
  rng.shuffle(h.deck);

  // The shuffle has already happened here, so the generator has advanced even when the hand is
  // refused for lack of players.
  if (occupied < 2) return makeError("Il faut au moins deux joueurs", "At least two players are needed");
  h.events.reserve(48);
  h.board.reserve(5);

  auto any = [](int) { return true; };
  h.button = in.button;
  // An empty button chair passes the button to the next occupied one. This must come before the
  // blinds and the dealing order, which are both counted from it.
  if (!h.occupied(h.button)) h.button = nextSeatWhere(h, h.button, any);
  // With two players the button posts the small blind. It then acts first before the flop and last
  // afterwards, because the searches start after the big blind and after the button respectively.
  if (occupied == 2) {
    h.sbSeat = h.button;
    h.bbSeat = nextSeatWhere(h, h.button, any);
  } else {
    h.sbSeat = nextSeatWhere(h, h.button, any);
    h.bbSeat = nextSeatWhere(h, h.sbSeat, any);
  }

  const std::vector<int> order = seatsFromButton(h);
  // Classic antes come before the blinds, so a short stack can be all-in already and then post a
  // blind of 0.
  if (h.anteType == AnteType::Classic && h.ante > 0) {
    for (int c : order) postAnte(h, c);
  }
  {
    SeatState& s = h.seat(h.sbSeat);
    Chips a = putIn(s, h.sb);
    h.events.push_back(postEvent(EventKind::SmallBlind, h.sbSeat, a, s.allIn));
  }
  {
    SeatState& s = h.seat(h.bbSeat);
    Chips a = putIn(s, h.bb);
    h.events.push_back(postEvent(EventKind::BigBlind, h.bbSeat, a, s.allIn));
    if (h.anteType == AnteType::BigBlind && h.ante > 0) {
      // The blind is covered first; the ante takes what is left.
      postAnte(h, h.bbSeat);
    }
  }
  // The full big blind is the bet to call even when the big blind posted less;
  // the excess comes back as an uncalled bet.
  h.currentBet = h.bb;
  h.minRaise = h.bb;

  // One card each per round, starting after the button and taken from the end of the deck. Dealing
  // both cards at once would give different hands for the same shuffle.
  for (int round = 0; round < 2; ++round) {
    for (int c : order) {
      h.seat(c).hole[round] = h.deck.back();
      h.deck.pop_back();
    }
  }
  Event deal;
  deal.kind = EventKind::Deal;
  h.events.push_back(deal);

  h.street = Street::Preflop;
  h.toAct = nextSeatWhere(h, h.bbSeat, [&](int c) { return needsToAct(h, c); });
  // The posts may leave nobody able to act; the hand then moves on at once and can come back
  // already finished.
  if (h.toAct < 0) endBettingRound(h);
  return h;
}

// ---- betting ------------------------------------------------------------------------

std::optional<LegalActions> legalActions(const HandState& h) {
  if (h.done || h.toAct < 0) return std::nullopt;
  const SeatState& s = h.seat(h.toAct);
  LegalActions l;
  // Capped at the stack, so a player facing 300 with 120 behind is asked for 120.
  l.toCall = std::min(h.currentBet - s.bet, s.stack);
  l.canFold = l.toCall > 0;
  l.canCheck = l.toCall == 0;
  l.maxTo = s.bet + s.stack;
  bool otherCanAct = false;
  for (int c = 0; c < h.n; ++c)
    if (c != h.toAct && h.occupied(c) && canAct(h.seat(c))) otherCanAct = true;
  // Raising needs an opponent who can still respond, a player who has not acted since the last
  // full raise, and more chips than a call takes. The acted test is what stops a short all-in from
  // giving earlier players another raise.
  l.canRaise = otherCanAct && !s.acted && l.maxTo > h.currentBet;
  // With a bet of 300 and a last increment of 200 the minimum is 500; a player who can reach only
  // 420 gets 420, the all-in.
  l.minTo = std::min(l.maxTo, h.currentBet + h.minRaise);
  l.isBet = h.currentBet == 0;
  return l;
}

Status applyAction(HandState& h, const Action& action) {
  auto legal = legalActions(h);
  // All refusals happen before the first write to the hand, which is what keeps it unchanged on
  // failure. New checks belong above the switch.
  if (!legal) return makeError("Aucune action attendue", "No action expected");
  const LegalActions& l = *legal;
  ActionType type = action.type;
  // The three conversions; everything else that breaks a rule is refused.
  if (type == ActionType::Fold && !l.canFold) type = ActionType::Check;
  if ((type == ActionType::Bet || type == ActionType::Raise) && !l.canRaise)
    type = l.canCheck ? ActionType::Check : ActionType::Call;
  if (type == ActionType::Check && !l.canCheck) return makeError("Check impossible", "Cannot check");

  Chips target = 0;
  if (type == ActionType::Bet || type == ActionType::Raise) {
    if (!action.to) {
      target = l.minTo;
    } else {
      double asked = roundHalfUp(*action.to);
      // NaN has to be caught first: it fails both comparisons below and would reach the integer
      // cast.
      if (std::isnan(asked)) {
        std::string tail = " (? < " + std::to_string(l.minTo) + ")";
        return makeError("Relance trop petite" + tail, "Raise too small" + tail);
      }
      // Compared as doubles before any cast, so an oversized or infinite request becomes the
      // all-in instead of overflowing an integer.
      if (asked >= static_cast<double>(l.maxTo)) {
        target = l.maxTo;
      } else if (asked < static_cast<double>(l.minTo)) {
        // The lower bound keeps the cast in range when the request is hugely negative or minus
        // infinity.
        std::string tail = " (" + std::to_string(static_cast<long long>(std::max(asked, -1e18))) + " < " +
                           std::to_string(l.minTo) + ")";
        return makeError("Relance trop petite" + tail, "Raise too small" + tail);
      } else {
        target = static_cast<Chips>(asked);
      }
    }
  }

  const int chair = h.toAct;
  SeatState& s = h.seat(chair);
  switch (type) {
    case ActionType::Fold:
      s.folded = true;
      s.acted = true;
      h.events.push_back(actionEvent(chair, ActionType::Fold, h.street));
      break;
    case ActionType::Check:
      s.acted = true;
      h.events.push_back(actionEvent(chair, ActionType::Check, h.street));
      break;
    case ActionType::Call: {
      s.acted = true;
      if (l.toCall == 0) {
        h.events.push_back(actionEvent(chair, ActionType::Check, h.street));
        break;
      }
      Chips a = putIn(s, l.toCall);
      Event e = actionEvent(chair, ActionType::Call, h.street);
      e.amount = a;
      e.to = s.bet;
      e.allIn = s.allIn;
      h.events.push_back(e);
      break;
    }
    case ActionType::Bet:
    case ActionType::Raise: {
      const bool wasOpen = h.currentBet == 0;
      // The target is a total for the round, so only the difference is paid: raising to 300 with
      // 100 already in moves 200. The target never exceeds maxTo, so the stack covers it.
      Chips a = putIn(s, target - s.bet);
      s.acted = true;
      Chips increment = target - h.currentBet;
      // From a bet of 100, a raise to 300 sets the increment to 200. An all-in to 350 adds only
      // 50, so minRaise stays 200 and the acted flags stay set: earlier players may call or fold
      // but not raise.
      if (increment >= h.minRaise) {
        // A full raise reopens the betting for everybody else.
        h.minRaise = increment;
        for (int c = 0; c < h.n; ++c)
          if (c != chair && h.occupied(c)) h.seat(c).acted = false;
      }
      h.currentBet = std::max(h.currentBet, target);
      h.lastAggressor = chair;
      if (h.street == Street::Preflop) h.preflopAggressor = chair;
      Event e = actionEvent(chair, wasOpen ? ActionType::Bet : ActionType::Raise, h.street);
      e.amount = a;
      e.to = target;
      e.allIn = s.allIn;
      h.events.push_back(e);
      break;
    }
  }

  h.toAct = -1;
  if (playersIn(h) == 1) {
    endBettingRound(h);
    return okStatus();
  }
  // Searching from the acting chair keeps the turn order. Finding nobody means that every player
  // able to act has acted and matched the bet.
  h.toAct = nextSeatWhere(h, chair, [&](int c) { return needsToAct(h, c); });
  if (h.toAct < 0) endBettingRound(h);
  return okStatus();
}

// Must be called before the river is out, since it always moves the street on by one. Called
// repeatedly in a run-out, it records one event per street, each with the whole board so far.
void dealStreet(HandState& h) {
  h.deck.pop_back();  // burn
  int cards = h.street == Street::Preflop ? 3 : 1;
  for (int i = 0; i < cards; ++i) {
    h.board.push_back(h.deck.back());
    h.deck.pop_back();
  }
  h.street = static_cast<Street>(static_cast<int>(h.street) + 1);
  Event e;
  e.kind = EventKind::Street;
  e.street = h.street;
  e.cards = CardRow(h.board);
  h.events.push_back(std::move(e));
}

void endBettingRound(HandState& h) {
  // The part of the highest bet that nobody matched goes back to its owner.
  int top = -1;
  for (int c = 0; c < h.n; ++c)
    if (h.occupied(c) && (top < 0 || h.seat(c).bet > h.seat(top).bet)) top = c;
  // Folded seats count here, because their chips still match part of the top bet. With bets of 300
  // and 100, 200 goes back; a tie at the top returns nothing.
  Chips second = 0;
  for (int c = 0; c < h.n; ++c)
    if (c != top && h.occupied(c)) second = std::max(second, h.seat(c).bet);
  if (top >= 0 && h.seat(top).bet > second) {
    SeatState& s = h.seat(top);
    Chips back = s.bet - second;
    s.bet -= back;
    s.total -= back;
    s.stack += back;
    // The returned chips are behind again, so the player is no longer all-in. This has to be
    // settled before the count of players able to act below.
    s.allIn = false;
    Event e;
    e.kind = EventKind::Uncalled;
    e.seat = top;
    e.amount = back;
    h.events.push_back(e);
  }
  for (auto& s : h.seats)
    if (s) s->bet = 0;
  h.toAct = -1;

  if (playersIn(h) == 1) return settleHand(h, false);
  if (h.street == Street::River) return settleHand(h, true);
  dealStreet(h);
  // With at most one player able to act no more betting is possible, so the remaining streets are
  // dealt straight through to the showdown.
  if (countWhere(h, canAct) <= 1) {
    while (h.street != Street::River) dealStreet(h);
    return settleHand(h, true);
  }
  h.currentBet = 0;
  // The smallest bet on a new street is one big blind, whatever the raises were on the street
  // before.
  h.minRaise = h.bb;
  h.lastAggressor = -1;
  for (auto& s : h.seats)
    if (s) s->acted = false;
  h.toAct = nextSeatWhere(h, h.button, [&](int c) { return needsToAct(h, c); });
  if (h.toAct < 0) endBettingRound(h);
}

// ---- pots and settlement --------------------------------------------------------------

std::vector<Pot> buildPots(const HandState& h) {
  // Holds what each seat has yet to place in a pot. Classic antes join each player's own
  // contribution, so someone all-in on the ante alone can win only that layer; big blind antes are
  // added to the first pot instead.
  std::array<Chips, kMaxChairs> left{};
  for (int c = 0; c < h.n; ++c)
    if (h.occupied(c)) {
      const SeatState& s = h.seat(c);
      left[c] = s.total + (h.anteType == AnteType::Classic ? s.ante : 0);
    }
  std::vector<Pot> pots;
  for (;;) {
    // The smallest remaining amount among players still in sets the layer. For live players with
    // 100, 300 and 300, the first pot takes 100 from each (300) and the second 200 from two (400).
    // Folded seats pay into layers without becoming eligible.
    Chips layer = -1;
    for (int c = 0; c < h.n; ++c)
      if (h.occupied(c) && !h.seat(c).folded && left[c] > 0 && (layer < 0 || left[c] < layer)) layer = left[c];
    if (layer < 0) break;
    Pot pot;
    pot.eligible.reserve(h.n);
    for (int c = 0; c < h.n; ++c) {
      if (!h.occupied(c)) continue;
      if (!h.seat(c).folded && left[c] > 0) pot.eligible.push_back(c);
      Chips a = std::min(left[c], layer);
      pot.amount += a;
      left[c] -= a;
    }
    pots.push_back(std::move(pot));
  }
  if (pots.empty()) {
    Pot pot;
    for (int c = 0; c < h.n; ++c)
      if (h.occupied(c) && !h.seat(c).folded) pot.eligible.push_back(c);
    pots.push_back(std::move(pot));
  }
  // Folded players' chips above the last layer: made before the empty-pot
  // fallback so that no chip can be lost.
  for (int c = 0; c < h.n; ++c) pots.back().amount += left[c];
  if (h.anteType != AnteType::Classic) pots.front().amount += h.deadAntes;

  std::vector<Pot> merged;
  for (Pot& p : pots) {
    if (!merged.empty() && merged.back().eligible == p.eligible) merged.back().amount += p.amount;
    else merged.push_back(std::move(p));
  }
  return merged;
}

void settleHand(HandState& h, bool showdown) {
  h.street = Street::Over;
  h.done = true;
  h.toAct = -1;
  // A win by folds evaluates and shows no cards, whatever the caller asked for.
  h.showdown = showdown && playersIn(h) > 1;
  std::vector<Pot> pots = buildPots(h);

  std::array<HandValue, kMaxChairs> value{};
  std::array<bool, kMaxChairs> shown{};
  std::array<std::string, kMaxChairs> desc;
  if (h.showdown) {
    for (int c = 0; c < h.n; ++c) {
      if (!h.occupied(c) || h.seat(c).folded) continue;
      const SeatState& s = h.seat(c);
      std::array<Card, 7> cards{};
      int k = 0;
      cards[k++] = s.hole[0];
      cards[k++] = s.hole[1];
      for (Card b : h.board) cards[k++] = b;
      value[c] = evaluateHand(cards.data(), k);
      shown[c] = true;
      Event e;
      e.kind = EventKind::Show;
      e.seat = c;
      e.cards = CardRow(s.hole.data(), 2);
      desc[c] = describeHandEnglish(value[c]);
      e.desc = desc[c];
      h.events.push_back(std::move(e));
    }
  }

  for (int p = 0; p < static_cast<int>(pots.size()); ++p) {
    Pot& pot = pots[p];
    if (pot.eligible.size() == 1 || !h.showdown) {
      pot.winners = {pot.eligible.front()};
    } else {
      HandValue best = 0;
      for (int c : pot.eligible) best = std::max(best, value[c]);
      for (int c : pot.eligible)
        if (value[c] == best) pot.winners.push_back(c);
    }
    if (pot.winners.size() > 1)
      std::sort(pot.winners.begin(), pot.winners.end(),
                [&](int a, int b) { return playOrder(h, a) < playOrder(h, b); });
    // Every pot has at least one winner here, so the division is defined. A pot of 101 split two
    // ways pays 51 and 50, the odd chip going to the winner who comes first after the button.
    const Chips k = static_cast<Chips>(pot.winners.size());
    pot.shares.reserve(pot.winners.size());
    const Chips share = pot.amount / k;
    const Chips odd = pot.amount % k;
    for (Chips i = 0; i < k; ++i) {
      int c = pot.winners[i];
      Chips pay = share + (i < odd ? 1 : 0);
      h.seat(c).stack += pay;
      pot.shares.push_back(pay);
      Event e;
      e.kind = EventKind::Win;
      e.seat = c;
      e.amount = pay;
      e.pot = p;
      if (shown[c]) e.desc = desc[c];
      h.events.push_back(std::move(e));
    }
    if (shown[pot.winners.front()]) pot.desc = desc[pot.winners.front()];
  }
  h.pots = std::move(pots);
}

}  // namespace vaskel
