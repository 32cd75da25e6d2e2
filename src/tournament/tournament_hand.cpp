// The hand at the hero's table as the tournament sees it: applying actions,
// what the table learns from them (estimated ranges, observation stats), and
// what follows the end of a hand (luck, tilt, chat, eliminations, records).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "bots/reference.h"
#include "core/equity.h"
#include "engine/position.h"
#include "tournament/history.h"
#include "tournament/lines.h"
#include "tournament/tournament.h"

namespace vaskel {

namespace {

constexpr int kLuckSamples = 6000;

bool aggressive(ActionType a) { return a == ActionType::Bet || a == ActionType::Raise; }

// The total a bet or raise asks for; the minimum when none is given.
double wantedTo(const Action& a, const LegalActions& legal) { return a.to ? *a.to : static_cast<double>(legal.minTo); }

// Adds the class weights as they stand, without counting card combinations: two classes at 1 and
// one at 0.5 give 2.5. updateRange uses the sum to spot a range that is close to empty.
double plainSum(const Range& r) {
  double s = 0;
  for (float w : r) s += w;
  return s;
}

}  // namespace

// Carries one seat's action through to the save. Range and flags are updated before applyAction
// because both read the legal actions and events as they stood when the seat had to decide. save
// comes last, so the saved state already includes the end of the hand when there is one.
void Tournament::applySeatAction(int seat, const Action& action, double t) {
  HandState& h = *s_.hand;
  if (h.street == Street::Preflop) {
    updateRange(seat, action);
    updateFlags(seat, action);
  }
  const Street before = h.street;
  Status ok = applyAction(h, action);
  if (!ok) {
    std::string what = actionName(action.type);
    if (action.to) {
      what += ' ';
      what += std::to_string(static_cast<long long>(*action.to));
    }
    log("action illégale : " + what + " (" + ok.error().text.fr + ")");
    auto legal = legalActions(h);
    Status fallback =
        applyAction(h, Action{legal && legal->canCheck ? ActionType::Check : ActionType::Fold, std::nullopt});
    if (!fallback) log("action illégale : " + fallback.error().text.fr);
  }
  if (h.done) endHand(t);
  else if (before == Street::Preflop && h.street != Street::Preflop) requestHandSolutions();
  save();
}

// ---- estimated ranges and hand flags ----------------------------------------------

void Tournament::updateRange(int seat, const Action& action) {
  const HandState& h = *s_.hand;
  auto legal = legalActions(h);
  if (!legal || seat >= static_cast<int>(s_.ranges.size())) return;
  enum Family { Fold, Passive, Allin, Raise } family;
  switch (action.type) {
    case ActionType::Fold:
      // A fold that could have been a check is treated as the passive choice, so the seat keeps an
      // estimated range instead of losing it.
      family = legal->canCheck ? Passive : Fold;
      break;
    case ActionType::Check:
    case ActionType::Call:
      family = Passive;
      break;
    default:
      // The cut is 90% of the largest total allowed: with maxTo 1000, a raise to 900 is Allin and
      // one to 899 is Raise.
      family = wantedTo(action, *legal) >= 0.9 * static_cast<double>(legal->maxTo) ? Allin : Raise;
      break;
  }
  if (family == Fold) {
    s_.ranges[seat].reset();
    return;
  }
  Range out;
  try {
    const PreflopRef r = preflopReference(h, seat, nullptr);
    const ReferenceRanges& rr = r.ranges;
    if (family == Allin) {
      out = rr.allin ? *rr.allin : rr.raise ? *rr.raise : topOfOrder(equityOrder(), 0.15);
    } else if (family == Raise) {
      out = rr.raise ? *rr.raise : rr.allin ? *rr.allin : topOfOrder(playabilityOrder(), 0.15);
    } else if (r.passiveName == "check" || (seat == h.bbSeat && legal->canCheck)) {
      // What a check leaves: every class at full weight less the share that would have raised, so
      // a class raised at 0.75 stays at 0.25. The max keeps weights from going below zero.
      out = fullRange();
      if (rr.raise)
        for (int i = 0; i < kClassCount; ++i) out[i] = std::max(0.0f, 1.0f - (*rr.raise)[i]);
    } else if (rr.passive) {
      out = *rr.passive;
    } else {
      out = topOfOrder(playabilityOrder(), std::max(0.1, r.widthCall == 0 ? 0.2 : r.widthCall));
    }
    if (plainSum(out) < 0.5) out = topOfOrder(playabilityOrder(), 0.25);
  } catch (const std::exception&) {
    out = topOfOrder(playabilityOrder(), 0.3);
  }
  s_.ranges[seat] = out;
}

// Reads the preflop events that came before this action, then marks what the seat was offered and
// what it did. tbOpp and jamOpp are each judged at the seat's first such decision and left alone
// for the rest of the hand; countStats clears the flags.
void Tournament::updateFlags(int seat, const Action& action) {
  const HandState& h = *s_.hand;
  auto legal = legalActions(h);
  if (!legal || seat >= static_cast<int>(s_.handFlags.size())) return;
  int raises = 0;
  bool entered = false, raiseAllIn = false;
  for (const Event& e : h.events) {
    if (e.kind != EventKind::Action || e.street != Street::Preflop) continue;
    if (aggressive(e.action)) {
      ++raises;
      entered = true;
      raiseAllIn |= e.allIn;
    } else if (e.action == ActionType::Call) {
      entered = true;
    }
  }
  HandFlags& f = s_.handFlags[seat];
  const bool agg = aggressive(action.type);
  if (agg)
    f.pfr = f.vpip = true;
  else if (action.type == ActionType::Call)
    f.vpip = true;
  if (raises == 1 && !f.tbOpp) {
    f.tbOpp = true;
    f.tb = agg;
  }
  if (!entered) {
    const char* pos = positionName(h, seat);
    if (!std::strcmp(pos, "BTN") || !std::strcmp(pos, "CO") || !std::strcmp(pos, "SB")) {
      f.stealOpp = true;
      if (agg) f.steal = true;
    }
  }
  // The limit for jam is 95% of maxTo, tighter than the 90% in updateRange: with maxTo 2000, a
  // raise to 1900 sets it and one to 1850 does not. Two earlier raises, or one that was all-in,
  // rule the chance out.
  if (raises <= 1 && !raiseAllIn && !f.jamOpp) {
    f.jamOpp = true;
    f.jam = agg && wantedTo(action, *legal) >= 0.95 * static_cast<double>(legal->maxTo);
  }
}

// ---- end of a hand --------------------------------------------------------------

void Tournament::endHand(double t) {
  // The order matters here: statistics, luck and tilt read the seats while the busted still sit in
  // them, the seats are emptied next, the history text follows because it needs the finishing
  // places, and the callback runs once the state is complete.
  const HandState& h = *s_.hand;
  handEndAt_ = t + (h.showdown ? 3200.0 : 1500.0) * pace().end;
  pending_.reset();
  heroDeadline_ = 0;

  const int hero = heroSeat();
  const bool heroDealt = hero >= 0 && hero < h.n && h.occupied(hero) && h.seat(hero).id == "hero";
  countStats();
  if (heroDealt) countLuck();
  tiltAndChat();

  HandRecord rec;
  const int levelNo = s_.levelIdx + 1;
  rec.id = h.handId;
  rec.level = levelNo;
  rec.sb = h.sb;
  rec.bb = h.bb;
  rec.ante = h.ante;
  rec.button = h.button;
  rec.tableNo = s_.tableNo;
  rec.n = h.n;
  rec.seats.resize(h.n);
  for (int c = 0; c < h.n; ++c) {
    if (!h.occupied(c)) continue;
    const SeatState& st = h.seat(c);
    rec.seats[c] = RecordSeat{st.name, st.id, st.startStack, st.hole, st.id == "hero"};
  }
  rec.events = h.events;
  rec.board = h.board;
  rec.heroNet = heroDealt ? h.seat(hero).stack - h.seat(hero).startStack : 0;

  // Eliminations: final stacks go back to the seats; the busted leave in the
  // order of their stacks at the start of the hand, smallest first.
  const int R = remaining();
  std::vector<int> busted;
  for (int c = 0; c < h.n; ++c) {
    if (!h.occupied(c) || !s_.seats[c]) continue;
    s_.seats[c]->stack = h.seat(c).stack;
    if (h.seat(c).stack == 0) busted.push_back(c);
  }
  std::stable_sort(busted.begin(), busted.end(),
                   [&](int a, int b) { return h.seat(a).startStack < h.seat(b).startStack; });
  HistoryContext ctx;
  for (size_t k = 0; k < busted.size(); ++k) {
    const int c = busted[k];
    // R was counted before any seat was emptied, so places run down from it: with 10 left and two
    // busted, the smaller starting stack finishes 10th and the other 9th.
    const int place = R - static_cast<int>(k);
    const double prize = place >= 1 && place <= paidPlaces() ? s_.payouts[place - 1] : 0;
    ctx.finishes.push_back(FinishEntry{h.seat(c).name, place, prize});
    if (s_.seats[c]->hero) {
      s_.phase = Phase::Busted;
      s_.finishPlace = place;
      s_.prize = prize;
      changed(kChangedPhase);
    }
    s_.seats[c].reset();
  }
  // The phase test keeps a hero who has just busted from being declared the winner when a single
  // player remains.
  if (s_.phase == Phase::Playing && remaining() == 1) {
    s_.phase = Phase::Won;
    s_.finishPlace = 1;
    s_.prize = s_.payouts.empty() ? 0 : s_.payouts[0];
    changed(kChangedPhase);
  }

  ctx.tournamentId = s_.tournamentId;
  ctx.buyin = s_.cfg.buyin;
  ctx.level = levelNo;
  ctx.tableNo = s_.tableNo;
  ctx.seatsPerTable = s_.cfg.seatsPerTable;
  ctx.wallMs = historyTime();
  rec.text = historyTextFor(h, ctx);
  s_.hh.push_back(rec.text);
  if (s_.hh.size() > kMaxHistories) s_.hh.erase(s_.hh.begin(), s_.hh.end() - kMaxHistories);

  // The hand's verdicts move into its record. The clear is needed because a moved-from vector is
  // not promised to be empty, and the next hand must start without any.
  rec.verdicts = std::move(s_.handVerdicts);
  s_.handVerdicts.clear();
  s_.records.push_back(rec);
  if (s_.records.size() > kMaxRecords) s_.records.erase(s_.records.begin(), s_.records.end() - kMaxRecords);
  finished_.push_back(rec);
  changed(kChangedHand | kChangedTable);
  // A standard exception from the callback is logged and goes no further, so applySeatAction still
  // reaches its save.
  if (onHandDone) {
    try {
      onHandDone(rec);
    } catch (const std::exception& e) {
      log(std::string("onHandDone : ") + e.what());
    }
  }
}

void Tournament::countStats() {
  const HandState& h = *s_.hand;
  for (int c = 0; c < h.n; ++c) {
    if (!h.occupied(c)) continue;
    const std::string& id = h.seat(c).id;
    ObsStats& o = id == "hero" ? s_.heroObs : s_.obs[id];
    const HandFlags f = c < static_cast<int>(s_.handFlags.size()) ? s_.handFlags[c] : HandFlags{};
    ++o.hands;
    o.vpip += f.vpip;
    o.pfr += f.pfr;
    o.tbOpp += f.tbOpp;
    o.tb += f.tb;
    o.stealOpp += f.stealOpp;
    o.steals += f.steal;
    // Both sums lose 3% at every hand dealt, chance or not, so their ratio leans on recent hands:
    // 10 becomes 9.7, or 10.7 with a new chance. jams is a plain count and does not fade.
    o.jamOppR = 0.97 * o.jamOppR.value_or(0) + (f.jamOpp ? 1 : 0);
    o.jamsR = 0.97 * o.jamsR.value_or(0) + (f.jam ? 1 : 0);
    if (f.jam) o.jams = o.jams.value_or(0) + 1;
  }
  s_.handFlags.assign(s_.handFlags.size(), HandFlags{});
}

// Compares what the hero collected with what the cards promised when the betting stopped. It
// counts hands shown down with someone all in and board cards still to come. The caller must have
// checked that the hero was dealt in, as the chair is read here without a test.
void Tournament::countLuck() {
  const HandState& h = *s_.hand;
  const int hero = heroSeat();
  if (h.seat(hero).folded || !h.showdown) return;
  Street last = Street::Preflop;
  for (auto it = h.events.rbegin(); it != h.events.rend(); ++it)
    if (it->kind == EventKind::Action) {
      last = it->street;
      break;
    }
  const int known = boardSizeOf(last == Street::Over ? Street::River : last);
  if (known >= 5 || static_cast<int>(h.board.size()) < known) return;
  std::vector<Combo> hands;
  std::vector<int> chairOf(h.n, -1);
  bool allIn = false;
  for (int c = 0; c < h.n; ++c) {
    if (!h.occupied(c) || h.seat(c).folded) continue;
    allIn |= h.seat(c).allIn;
    chairOf[c] = static_cast<int>(hands.size());
    hands.push_back(Combo{h.seat(c).hole[0], h.seat(c).hole[1]});
  }
  if (!allIn || hands.size() < 2) return;
  std::vector<Card> board(h.board.begin(), h.board.begin() + known);
  // Its own generator: measuring luck never moves the tournament's sequence.
  Rng rng(static_cast<double>(h.handId));
  const std::vector<double> eq = equityExact(hands, board, rng, kLuckSamples);
  const double heroEq = eq[chairOf[hero]];
  double expected = 0, actual = 0;
  // Equities come from all the hands together and are rescaled among each pot's eligible players.
  // With the hero at 0.5 and the others at 0.3 and 0.2, a main pot of 300 gives 150, and a side
  // pot of 200 against the 0.3 hand gives 200 * 0.5 / 0.8 = 125.
  for (const Pot& p : h.pots) {
    if (std::find(p.eligible.begin(), p.eligible.end(), hero) == p.eligible.end()) continue;
    double sum = 0;
    for (int c : p.eligible)
      if (c < h.n && chairOf[c] >= 0) sum += eq[chairOf[c]];
    expected += static_cast<double>(p.amount) * heroEq / (sum > 0 ? sum : 1);
  }
  for (const Pot& p : h.pots)
    for (size_t i = 0; i < p.winners.size(); ++i)
      if (p.winners[i] == hero) actual += static_cast<double>(p.shares[i]);
  const double bb = static_cast<double>(h.bb > 0 ? h.bb : 1);
  Luck& L = s_.luck;
  ++L.allins;
  // Despite the names, these totals are in big blinds: 900 expected at a big blind of 100 adds 9.
  L.evChips += expected / bb;
  L.actualChips += actual / bb;
  // In a pot of 1000 a hero at 0.8 expects 800, and a bad beat means collecting less than 400, so
  // a split does not count. At 0.3 a suckout needs more than 450, which a split does reach.
  if (heroEq >= 0.65 && actual < 0.5 * expected) ++L.badBeats;
  if (heroEq <= 0.35 && actual > 1.5 * expected) ++L.suckouts;
}

void Tournament::tiltAndChat() {
  const HandState& h = *s_.hand;
  for (int c = 0; c < h.n; ++c) {
    if (!h.occupied(c) || !s_.seats[c] || s_.seats[c]->hero) continue;
    SeatRecord& rec = *s_.seats[c];
    const SeatState& st = h.seat(c);
    // updateTilt works on this copy, which is written back whether or not the player has just
    // tilted; a count of zero hands also wipes the tilt value.
    TiltState tilt{rec.tilt, rec.tiltHands};
    const bool tilted =
        updateTilt(tilt, rec.persona, static_cast<double>(st.startStack), static_cast<double>(st.stack), h.showdown);
    if (tilt.hands == 0) tilt.tilt = 0;
    rec.tilt = tilt.tilt;
    rec.tiltHands = tilt.hands;
    if (tilted) {
      if (s_.settings.chat && rng_.chance(rec.persona.chat * 0.8))
        say(rec.persona.name, rng_.pick(losingLines()).current());
    } else if (h.showdown && st.stack - st.startStack > 0.8 * st.startStack) {
      if (rng_.chance(rec.persona.chat * 0.3)) say(rec.persona.name, rng_.pick(winningLines()).current());
    }
  }
}

// ---- balancing ------------------------------------------------------------------

int Tournament::randomEmptySeat() {
  // Returns -1 when every seat is taken. newBotAt indexes the seats with the result, so a caller
  // makes sure beforehand that one is free.
  std::vector<int> empty;
  for (int c = 0; c < static_cast<int>(s_.seats.size()); ++c)
    if (!s_.seats[c]) empty.push_back(c);
  return empty.empty() ? -1 : rng_.pick(empty);
}

void Tournament::newBotAt(int seat, Chips stack, double skill) {
  const std::string mix = s_.cfg.opponents.value_or("");
  for (;;) {
    std::string id = "p";  // appended: g++ 12 warns falsely on "literal" + std::string
    id += std::to_string(s_.personaSeq);
    Persona p = makeOpponent(mix, rng_, s_.cfg.buyin, id);
    ++s_.personaSeq;
    const std::string suggested = skill > 0.68 ? kTierStrong : skill < 0.32 ? kTierWeak : p.tier;
    if (!s_.cfg.opponents && suggested != p.tier && rng_.chance(0.5)) {
      skill = 0.5;  // the second draw always keeps its tier
      continue;
    }
    s_.seats[seat] = SeatRecord{std::move(p), stack, false, 0, 0};
    return;
  }
}

// The stack goes back to the field so its chips stay in the tournament; the persona is dropped and
// only its skill is kept. rec refers into the seat, so the reset has to come last.
void Tournament::botLeaves(int seat) {
  const SeatRecord& rec = *s_.seats[seat];
  s_.field.stacks.push_back(rec.stack);
  s_.field.skill.push_back(tierSkill(rec.persona));
  s_.seats[seat].reset();
}

void Tournament::balance(bool forced) {
  const int T = s_.cfg.seatsPerTable;
  const int R = remaining();
  const int t = (R + T - 1) / T;
  const int hero = heroSeat();
  if (hero >= 0 && t < s_.tablesLast && t > 1 && (forced || rng_.chance(1.0 / s_.tablesLast))) {
    SeatRecord me = *s_.seats[hero];
    // The bots go back to the field before the seats are wiped, since assign alone would lose
    // their chips. The hero was copied out first for the same reason.
    for (int c = 0; c < T; ++c)
      if (s_.seats[c] && !s_.seats[c]->hero) botLeaves(c);
    s_.seats.assign(T, std::nullopt);
    s_.seats[rng_.integer(T)] = std::move(me);
    const int want = std::min(T, static_cast<int>(std::floor(static_cast<double>(R) / t + 0.5)));
    while (occupiedSeats() < want) {
      auto p = drawFromField(s_.field, rng_);
      if (!p) break;
      newBotAt(randomEmptySeat(), p->stack, p->skill);
    }
    s_.tableNo = 1 + rng_.integer(std::max(1, 3 * t));
    s_.button = rng_.integer(T);
    s_.lastMove = tableBrokenLine(s_.tableNo, language());
    dealer(*s_.lastMove);
    changed(kChangedTable);
  }
  s_.tablesLast = t;
  if (t <= 1) {
    int sat = 0;
    for (int c = 0; c < T && s_.field.size() > 0; ++c) {
      if (s_.seats[c]) continue;
      auto p = drawFromField(s_.field, rng_);
      newBotAt(c, p->stack, p->skill);
      ++sat;
    }
    if (sat > 0) {
      dealer(finalTableLine(language()));
      changed(kChangedTable);
    }
    return;
  }
  // With 20 players at 3 tables the average is 6.67: bots join while 5 or fewer sit here and leave
  // while 8 or more do. Tables of 6 and 7 are left alone, so players are not swapped back and
  // forth.
  const double a = static_cast<double>(R) / t;
  while (occupiedSeats() <= std::ceil(a) - 2 && s_.field.size() > 0 && occupiedSeats() < T) {
    auto p = drawFromField(s_.field, rng_);
    const int seat = randomEmptySeat();
    newBotAt(seat, p->stack, p->skill);
    dealer(joinsLine(s_.seats[seat]->persona.name, language()));
    changed(kChangedTable);
  }
  while (occupiedSeats() >= std::floor(a) + 2) {
    std::vector<int> bots;
    for (int c = 0; c < T; ++c)
      if (s_.seats[c] && !s_.seats[c]->hero) bots.push_back(c);
    if (bots.empty()) break;
    const int seat = rng_.pick(bots);
    // Copied because botLeaves empties the seat that holds the name.
    const std::string name = s_.seats[seat]->persona.name;
    botLeaves(seat);
    dealer(leavesLine(name, language()));
    changed(kChangedTable);
  }
}

}  // namespace vaskel
