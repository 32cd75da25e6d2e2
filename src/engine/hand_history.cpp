/*
 * Builds the text of a hand as a list of lines and joins them at the end. The header and the
 * starting seats come first, then the recorded events are replayed in order, with antes moved to
 * the front, followed by the tournament finishes and the summary. The replay also notes how much
 * each winner collected and on which street a seat folded, and the summary reads those notes, so
 * the replay has to run before it. The bet level that raises are measured from is rebuilt during
 * the replay as well.
 */
#include "engine/hand_history.h"

#include <cstdio>
#include <map>

#include "core/eval.h"
#include "core/format.h"

namespace vaskel {

namespace {

std::string num(Chips c) { return std::to_string(c); }

// Rounds to whole cents with roundHalfUp before printing, so %.2f only formats a value that is
// already rounded. 25.5 becomes 2550 cents, then "25.50".
std::string dollars(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", roundHalfUp(v * 100) / 100);
  return buf;
}

std::string two(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string cardsOf(const CardRow& cards, size_t from, size_t to) { return cardsText(cards.data() + from, static_cast<int>(to - from)); }

const char* allInSuffix(bool allIn) { return allIn ? " and is all-in" : ""; }

const char* foldStreet(Street s) {
  switch (s) {
    case Street::Preflop: return "before Flop";
    case Street::Flop: return "on the Flop";
    case Street::Turn: return "on the Turn";
    default: return "on the River";
  }
}

// Pot 0 is the main pot. A lone side pot carries no number, while with three pots the names run
// main pot, side pot-1, side pot-2.
std::string potName(int pot, int pots) {
  if (pots <= 1) return "pot";
  if (pot == 0) return "main pot";
  if (pots == 2) return "side pot";
  return "side pot-" + std::to_string(pot);
}

}  // namespace

std::string levelNumeral(int level) {
  // Keeps both table indexes in range: 40 gives tens index 4, the last entry. 14 splits into X and
  // IV, giving XIV.
  if (level < 1 || level > 40) return std::to_string(level);
  static const char* const kTens[5] = {"", "X", "XX", "XXX", "XL"};
  static const char* const kOnes[10] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  return std::string(kTens[level / 10]) + kOnes[level % 10];
}

std::string handHistoryText(const HandState& hand, const HandHistoryContext& ctx) {
  std::vector<std::string> lines;
  auto name = [&](int c) -> const std::string& { return hand.seat(c).name; };
  const int pots = static_cast<int>(hand.pots.size());

  lines.push_back("Vaskel Poker Hand #" + std::to_string(hand.handId) + ": Tournament #" +
                  std::to_string(ctx.tournamentId) + ", $" + dollars(ctx.buyin) +
                  "+$0.00 USD Hold'em No Limit - Level " + levelNumeral(ctx.level) + " (" + num(hand.sb) + "/" +
                  num(hand.bb) + ") - " + std::to_string(ctx.date.year) + "/" + two(ctx.date.month) + "/" +
                  two(ctx.date.day) + " " + two(ctx.date.hour) + ":" + two(ctx.date.minute) + ":" +
                  two(ctx.date.second));
  lines.push_back("Table '" + std::to_string(ctx.tournamentId) + " " + std::to_string(ctx.tableNo) + "' " +
                  std::to_string(ctx.maxSeats) + "-max Seat #" + std::to_string(hand.button + 1) + " is the button");
  // Chairs count from 0 and printed seats from 1. Empty chairs are skipped but keep their number,
  // so the list can have gaps.
  for (int c = 0; c < hand.n; ++c)
    if (hand.occupied(c))
      lines.push_back("Seat " + std::to_string(c + 1) + ": " + name(c) + " (" + num(hand.seat(c).startStack) +
                      " in chips)");

  // Antes first, then everything else in order.
  std::vector<const Event*> events;
  for (const Event& e : hand.events)
    if (e.kind == EventKind::Ante) events.push_back(&e);
  for (const Event& e : hand.events)
    if (e.kind != EventKind::Ante) events.push_back(&e);

  // Bet level on the current street; a raise prints its distance from this. After a big blind of
  // 100, a raise to 250 prints "raises 150 to 250".
  Chips current = 0;
  bool showdownWritten = false;
  // Sums over pots: a seat that wins the main pot and a side pot gets a line for each, but one
  // total in the summary.
  std::map<int, Chips> collected;
  std::map<int, Street> foldedOn;
  for (const Event* e : events) {
    switch (e->kind) {
      case EventKind::Ante:
        lines.push_back(name(e->seat) + ": posts the ante " + num(e->amount) + allInSuffix(e->allIn));
        break;
      case EventKind::SmallBlind:
        lines.push_back(name(e->seat) + ": posts small blind " + num(e->amount) + allInSuffix(e->allIn));
        current = std::max(current, e->amount);
        break;
      case EventKind::BigBlind:
        lines.push_back(name(e->seat) + ": posts big blind " + num(e->amount) + allInSuffix(e->allIn));
        current = std::max(current, hand.bb);  // a short big blind still sets the full bet to raise
        break;
      case EventKind::Deal:
        lines.push_back("*** HOLE CARDS ***");
        // Only the hero's cards are printed here, and only if they are known; with no seat
        // matching heroId the heading stands alone.
        for (int c = 0; c < hand.n; ++c)
          if (hand.occupied(c) && hand.seat(c).id == ctx.heroId && hand.seat(c).hole[0] != kNoCard)
            lines.push_back("Dealt to " + name(c) + " [" + cardsText(hand.seat(c).hole.data(), 2) + "]");
        break;
      case EventKind::Action:
        switch (e->action) {
          case ActionType::Fold:
            lines.push_back(name(e->seat) + ": folds");
            foldedOn[e->seat] = e->street;
            break;
          case ActionType::Check: lines.push_back(name(e->seat) + ": checks"); break;
          case ActionType::Call:
            // A call prints the chips added, not the level reached: a small blind of 50 who calls
            // all-in with 500 in total shows "calls 450". The bet level stays as it was.
            lines.push_back(name(e->seat) + ": calls " + num(e->amount) + allInSuffix(e->allIn));
            break;
          case ActionType::Bet:
            lines.push_back(name(e->seat) + ": bets " + num(e->to) + allInSuffix(e->allIn));
            current = e->to;
            break;
          case ActionType::Raise:
            lines.push_back(name(e->seat) + ": raises " + num(e->to - current) + " to " + num(e->to) +
                            allInSuffix(e->allIn));
            current = std::max(current, e->to);
            break;
        }
        break;
      case EventKind::Uncalled:
        lines.push_back("Uncalled bet (" + num(e->amount) + ") returned to " + name(e->seat));
        break;
      case EventKind::Street:
        // Bets restart from zero on each new street, so the level must too.
        current = 0;
        // The event carries the board so far, not just the new card, so its size tells the street:
        // with 4 cards the first three and the last get separate brackets.
        if (e->cards.size() == 3) lines.push_back("*** FLOP *** [" + cardsOf(e->cards, 0, 3) + "]");
        else if (e->cards.size() == 4)
          lines.push_back("*** TURN *** [" + cardsOf(e->cards, 0, 3) + "] [" + cardsOf(e->cards, 3, 4) + "]");
        else if (e->cards.size() == 5)
          lines.push_back("*** RIVER *** [" + cardsOf(e->cards, 0, 4) + "] [" + cardsOf(e->cards, 4, 5) + "]");
        break;
      case EventKind::Show:
        if (!showdownWritten) lines.push_back("*** SHOW DOWN ***");
        showdownWritten = true;
        lines.push_back(name(e->seat) + ": shows [" + cardsOf(e->cards, 0, e->cards.size()) + "] (" + e->desc + ")");
        break;
      case EventKind::Win:
        lines.push_back(name(e->seat) + " collected " + num(e->amount) + " from " + potName(e->pot, pots));
        collected[e->seat] += e->amount;
        break;
    }
  }

  for (const HistoryFinish& f : ctx.finishes) {
    std::string line = f.name + " finished the tournament in " + ordinal(f.place, Lang::En) + " place";
    if (f.prize != 0) line += " and received $" + dollars(f.prize) + ".";
    lines.push_back(line);
  }

  lines.push_back("*** SUMMARY ***");
  Chips total = 0;
  for (const Pot& p : hand.pots) total += p.amount;
  // Side pots are numbered only when there are at least two, matching potName. hand.pots[0] is
  // read only in this branch, so a hand without pots prints a total of 0.
  if (pots > 1) {
    std::string line = "Total pot " + num(total) + " Main pot " + num(hand.pots[0].amount) + ".";
    for (int p = 1; p < pots; ++p)
      line += (pots > 2 ? " Side pot-" + std::to_string(p) + " " : std::string(" Side pot ")) +
              num(hand.pots[p].amount) + ".";
    lines.push_back(line + " | Rake 0");
  } else {
    lines.push_back("Total pot " + num(total) + " | Rake 0");
  }
  if (!hand.board.empty()) lines.push_back("Board [" + cardsText(hand.board) + "]");

  std::map<int, std::string> shownDesc;
  for (const Event& e : hand.events)
    if (e.kind == EventKind::Show) shownDesc[e.seat] = e.desc;
  for (int c = 0; c < hand.n; ++c) {
    if (!hand.occupied(c)) continue;
    const SeatState& s = hand.seat(c);
    // The button is tested first, so a seat that is also the small blind is tagged "(button)"
    // alone.
    std::string tag = c == hand.button ? " (button)" : c == hand.sbSeat ? " (small blind)" : c == hand.bbSeat ? " (big blind)" : "";
    std::string outcome;
    if (s.folded) {
      // A folded seat with no fold event counts as folded before the flop.
      Street st = foldedOn.count(c) ? foldedOn[c] : Street::Preflop;
      outcome = std::string("folded ") + foldStreet(st);
      if (st == Street::Preflop && s.total == 0) outcome += " (didn't bet)";
    } else if (hand.showdown) {
      std::string desc = shownDesc.count(c) ? shownDesc[c] : "";
      std::string holes = "[" + cardsText(s.hole.data(), 2) + "]";
      // collected[c] yields 0 for a seat that won nothing, which selects the "lost" wording.
      if (collected[c] > 0) outcome = "showed " + holes + " and won (" + num(collected[c]) + ") with " + desc;
      else outcome = "showed " + holes + " and lost with " + desc;
    } else {
      outcome = "collected (" + num(collected[c]) + ")";
    }
    lines.push_back("Seat " + std::to_string(c + 1) + ": " + s.name + tag + " " + outcome);
  }

  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace vaskel
