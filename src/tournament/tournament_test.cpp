/*
 * Plays tournaments under a simulated clock and checks the resulting state, chat lines and saves.
 * Tests build a game with make, then pass absolute times in milliseconds to tick, either through
 * tickUntil or in a plain loop, so a long game takes no real waiting. Where an exact outcome is
 * needed, riggedAllIn edits a copy of the state and brings it back through Tournament::restore.
 * Unchanged or equal states are shown by comparing stateText results. The coach hook is set
 * outside any one tournament, so a test that installs one clears it again before it ends.
 */
#include "tournament/tournament.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/testing.h"
#include "tournament/autoplay.h"
#include "tournament/lines.h"
#include "tournament/tournament_json.h"

namespace vaskel {
namespace {

// The same seed gives the same personas and cards, so a test that relies on how a game unfolds
// depends on its seed and may need another one when the dealing or the bots change.
TournamentConfig smallConfig(int fieldSize = 18, int seed = 7) {
  TournamentConfig c = defaultConfig();
  c.fieldSize = fieldSize;
  c.structure = Structure::Hyper;
  c.seed = seed;
  return c;
}

SettingsPatch paced(const char* pace) {
  SettingsPatch p;
  p.pace = pace;
  return p;
}

// The start time is a fixed number, so two games made from one configuration have identical
// states. EXPECT is used because a gtest ASSERT can't return from a function that yields a value.
// With coachStops false the coach is switched off and the hero's actions can't freeze play.
Tournament make(const TournamentConfig& cfg, const char* pace = "turbo", bool coachStops = true) {
  SettingsPatch settings = paced(pace);
  if (!coachStops) settings.coachEnabled = false;
  auto t = Tournament::create(cfg, "Hero", settings, 1.7e12);
  EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error().text.en);
  return std::move(t).value();
}

std::string stateText(const TournamentState& s) { return stateToJson(s).dump(); }

// Adds the stacks at the other tables to those at the hero's table. The loop visits empty seats
// too, so stackOf has to give 0 for them if the sum is to equal the total.
Chips chipsInPlay(const Tournament& t) {
  const TournamentState& s = t.state();
  Chips sum = fieldChips(s.field);
  for (int c = 0; c < static_cast<int>(s.seats.size()); ++c) sum += t.stackOf(c);
  return sum;
}

// Ticks every `frame` ms until `done` holds (checked after each tick) or the
// tick budget runs out; the hero plays the reference strategy when `hero` is set.
template <class Done>
bool tickUntil(Tournament& t, double& now, double frame, Done done, Rng* hero, int budget = 200000) {
  // On success `now` is still the time of the tick that satisfied `done`; on a spent budget it is
  // one frame past the last tick. With a null hero nobody acts for seat 0 and freezes stay, so
  // `done` has to handle both itself.
  for (int i = 0; i < budget; ++i) {
    t.tick(now);
    // This has to come before the hero's action, which is refused while play is frozen. A freeze
    // raised by heroAct is lifted one frame later, because the tick in between changes nothing.
    if (hero && t.freeze()) t.dismissFreeze();  // the coach stopped the game on a mistake
    if (hero)
      if (auto a = referenceHeroAction(t, *hero)) t.heroAct(*a);
    if (done()) return true;
    now += frame;
  }
  return false;
}

// The hero takes seat 0 and bots p1 to p8 the rest, so the next persona number is 9. Of 300
// players 9 sit here, which leaves 291 in the field, and 300 / 9 rounded up makes 34 tables.
TEST(Tournament, CreationFillsTheTableAndTheField) {
  Tournament t = make(defaultConfig());
  const TournamentState& s = t.state();
  EXPECT_EQ(t.heroSeat(), 0);
  EXPECT_EQ(t.remaining(), 300);
  EXPECT_EQ(s.field.size(), 291);
  EXPECT_EQ(s.personaSeq, 9);
  EXPECT_EQ(s.seats[8]->persona.id, "p8");
  EXPECT_GE(s.tournamentId, 100000);
  EXPECT_LE(s.tournamentId, 999999);
  EXPECT_GE(s.handNo, 1000000);
  EXPECT_EQ(s.tablesLast, 34);
  EXPECT_EQ(s.payouts.size(), 45u);
  EXPECT_EQ(s.timebankMs, 30000);
  EXPECT_EQ(s.startRemaining, 300);
  EXPECT_FALSE(s.hand);
  EXPECT_EQ(chipsInPlay(t), 300 * 10000);
  // ASSERT rather than EXPECT: the next lines index the list and must not run if it is shorter.
  ASSERT_EQ(s.chat.size(), 2u);
  EXPECT_EQ(s.chat[0].who, "Croupier");
  EXPECT_EQ(s.chat[1].text, firstLevelLine(levelAt(s.cfg, 0), language()));
  // The settings given are laid over the defaults.
  EXPECT_EQ(*s.settings.pace, "turbo");
  // The patch made by `make` sets only the pace here, so the coach setting shows that fields left
  // out of a patch keep their defaults.
  EXPECT_TRUE(s.settings.coach.enabled);
  EXPECT_TRUE(validateState(s).ok());
}

TEST(Tournament, SameConfigurationAndSeedPlayTheSameTournament) {
  const TournamentConfig cfg = smallConfig(18, 11);
  Tournament a = make(cfg), b = make(cfg);
  EXPECT_EQ(stateText(a.state()), stateText(b.state()));
  // The hero's choices draw from a generator outside the tournament, so both games need one with
  // the same seed, or they would part at the first differing decision.
  Rng ha(3), hb(3);
  autoplay(a, ha, 1, 100, 40);
  autoplay(b, hb, 1, 100, 40);
  ASSERT_EQ(a.state().records.size(), b.state().records.size());
  // Comparing hand by hand makes a failure point at the first hand that differs, before the whole
  // states are compared below.
  for (size_t i = 0; i < a.state().records.size(); ++i) EXPECT_EQ(a.state().records[i], b.state().records[i]);
  EXPECT_EQ(stateText(a.state()), stateText(b.state()));
  // Another seed deals other cards.
  Tournament c = make(smallConfig(18, 12));
  Rng hc(3);
  autoplay(c, hc, 1, 100, 40);
  // Record seats hold names, stacks and hole cards, so a difference in any of these is enough.
  EXPECT_NE(a.state().records.front().seats, c.state().records.front().seats);
}

// Runs five configurations until the hero busts or wins. The rules that must hold throughout are
// sampled once per hand into flags, which keeps a single broken hand visible after the run without
// a failure message for each tick.
TEST(Tournament, ShortTournamentsPlayedToTheEnd) {
  std::vector<TournamentConfig> configs;
  for (int seed : {7, 8, 9}) configs.push_back(smallConfig(18, seed));
  TournamentConfig sixMax = smallConfig(18, 10);  // 6-max, classic antes from the first level
  sixMax.seatsPerTable = 6;
  sixMax.antes = AnteRule::Classic;
  sixMax.anteFromLevel = 1;
  configs.push_back(sixMax);
  TournamentConfig itm = smallConfig(300, 11);  // in the money with 12 left
  Stage st;
  st.id = "itm";
  st.remaining = 12;
  st.avgBB = 22;
  itm.stage = st;
  configs.push_back(itm);
  for (const TournamentConfig& cfg : configs) {
    const int seed = cfg.seed;
    const int T = cfg.seatsPerTable;
    Tournament t = make(cfg);
    const Chips total = t.totalChips();
    Rng hero(seed);
    double now = 1;
    int hands = 0;
    int64_t last = 0;
    bool conserved = true, seated = true, fits = true;
    tickUntil(
        t, now, 100,
        [&] {
          // Hand numbers start at 1000000 or above, so `last` = 0 makes the first one seen count
          // as new. The checks then run on the tick where the number changes.
          if (t.state().handNo != last) {
            last = t.state().handNo;
            ++hands;
            conserved &= chipsInPlay(t) == total;
            // heroSeat is -1 once the hero is out, so a seat is demanded only while the phase is
            // Playing.
            seated &= t.state().phase != Phase::Playing || t.heroSeat() >= 0;
            // Once everybody fits one table, everybody sits at the hero's.
            fits &= t.remaining() > T || t.state().field.size() == 0;
          }
          return t.state().phase != Phase::Playing;
        },
        &hero);
    const TournamentState& s = t.state();
    // The loop also ends when its tick budget runs out. Stopping here keeps the unset finish place
    // from being read below.
    ASSERT_NE(s.phase, Phase::Playing) << seed;
    EXPECT_TRUE(conserved);
    EXPECT_TRUE(seated);
    EXPECT_TRUE(fits);
    EXPECT_GT(hands, 10);
    ASSERT_TRUE(s.finishPlace);
    const int place = *s.finishPlace;
    EXPECT_GE(place, 1);
    EXPECT_LE(place, t.state().startRemaining);
    EXPECT_EQ(s.phase == Phase::Won, place == 1);
    // Payouts are listed from first place, so place 1 reads payouts[0]; a place beyond the paid
    // ones must give exactly 0.
    EXPECT_EQ(*s.prize, place <= t.paidPlaces() ? s.payouts[place - 1] : 0);
    EXPECT_EQ(t.heroPlace(), place);
    // Nothing moves once the hero's tournament is over.
    const std::string frozen = stateText(s);
    t.tick(now + 5000);
    EXPECT_EQ(stateText(t.state()), frozen);
    // gtest evaluates the streamed part only when the check fails, so error() is not called on a
    // valid result.
    EXPECT_TRUE(validateState(s).ok()) << validateState(s).error().text.en;
    // Records stop at kMaxRecords (300) and history texts at the equal kMaxHistories, so a longer
    // game keeps 300 of each and the two lists stay the same length.
    EXPECT_EQ(s.records.size(), static_cast<size_t>(std::min(hands, 300)));
    EXPECT_EQ(s.hh.size(), s.records.size());
  }
}

TEST(Tournament, TheTableReadsWhatItSees) {
  Tournament t = make(smallConfig(18, 19), "turbo");
  Rng hero(8);
  double now = 1;
  bool rangesFollow = true;
  int heroHands = 0;
  // Counts the hero's hands from the finished records, independently of heroObs, so that the two
  // totals can be compared. The hero stays in seat 0, hence the fixed index.
  t.onHandDone = [&](const HandRecord& r) { heroHands += r.seats[0] && r.seats[0]->hero ? 1 : 0; };
  tickUntil(
      t, now, 100,
      [&] {
        const auto& h = t.state().hand;
        if (h && h->street == Street::Preflop && !h->done) {
          // After a seat's latest preflop action: a fold facing a bet leaves
          // no range, a bet or raise always gives one.
          std::vector<const Event*> latest(9, nullptr);
          // Events are in playing order, so a later action of a seat overwrites its earlier one: a
          // seat that raised and then folded is judged by the fold.
          for (const Event& e : h->events)
            if (e.kind == EventKind::Action) latest[e.seat] = &e;
          for (int c = 0; c < 9; ++c) {
            if (!latest[c]) continue;
            const ActionType a = latest[c]->action;
            const bool has = t.state().ranges[c].has_value();
            // A call or a check is left unjudged, since either may or may not leave a range.
            if (a == ActionType::Bet || a == ActionType::Raise) rangesFollow &= has;
            if (a == ActionType::Fold) rangesFollow &= !has;
          }
        }
        // Ends after 60 counted hands or when the hero's tournament is over, whichever comes
        // first, so the comparisons below may not rely on exactly 60.
        return t.state().phase != Phase::Playing || t.state().heroObs.hands >= 60;
      },
      &hero);
  EXPECT_TRUE(rangesFollow);
  const TournamentState& s = t.state();
  EXPECT_EQ(s.heroObs.hands, heroHands);
  std::vector<ObsStats> all{s.heroObs};
  for (const auto& [id, o] : s.obs) all.push_back(o);
  int raises = 0;
  // Each counter is bounded by the one that contains it: a preflop raise is also a voluntary
  // entry, and a 3-bet or steal needs its opportunity. A counter raised at the wrong moment breaks
  // one of these orders.
  for (const ObsStats& o : all) {
    EXPECT_LE(o.pfr, o.vpip);
    EXPECT_LE(o.vpip, o.hands);
    EXPECT_LE(o.tb, o.tbOpp);
    EXPECT_LE(o.steals, o.stealOpp);
    EXPECT_LE(o.stealOpp, o.hands);
    ASSERT_TRUE(o.jamOppR && o.jamsR);
    // Both counts fade by the same factor, so shoves can't overtake chances to shove at any hand;
    // 1e-9 allows for rounding.
    EXPECT_LE(*o.jamsR, *o.jamOppR + 1e-9);
    // `jams` comes into being with the first shove, the moment from which jamsR is above 0.
    EXPECT_EQ(o.jams.has_value(), *o.jamsR > 0);
    raises += o.pfr;
  }
  // Without one raise in the sample the inequalities above could hold with nothing but zeros.
  EXPECT_GT(raises, 0);
}

// Follows a 40-player, six-handed game until six or fewer are left, then lets one more deal form
// the final table. Balancing is sampled when the hand number changes, because seats emptied during
// a hand are filled only around the next deal.
TEST(Tournament, TheFieldBreaksDownToAFinalTable) {
  TournamentConfig cfg = smallConfig(40, 97);  // a seed where the hero goes deep
  cfg.seatsPerTable = 6;
  Tournament t = make(cfg);
  Rng hero(4);
  double now = 1;
  bool balanced = true;
  int64_t last = 0;
  int tableNo = t.state().tableNo, moves = 0;
  tickUntil(
      t, now, 100,
      [&] {
        if (t.state().handNo != last && t.state().phase == Phase::Playing) {
          last = t.state().handNo;
          // Adding 5 before the integer division rounds up: 40 players need 45 / 6 = 7 tables, 36
          // players need 41 / 6 = 6.
          const int R = t.remaining(), tables = (R + 5) / 6;
          int seated = 0;
          for (const auto& s : t.state().seats) seated += s ? 1 : 0;
          // After balancing the hero's table is within reach of the average.
          if (tables > 1) {
            // With 40 players at 7 tables the average is 5.71, so this asks for more than 6 - 2 =
            // 4 seated and the next line for fewer than 5 + 2 = 7: five or six pass. An empty
            // field excuses a short table, as nobody is left to move in.
            balanced &= seated > std::ceil(double(R) / tables) - 2 || t.state().field.size() == 0;
            balanced &= seated < std::floor(double(R) / tables) + 2;
          }
          if (t.state().tableNo != tableNo) ++moves, tableNo = t.state().tableNo;
        }
        return t.state().phase != Phase::Playing || t.remaining() <= 6;
      },
      &hero);
  EXPECT_TRUE(balanced);
  // The loop ends on a bust as well, and the final-table checks need a hero still in play. If this
  // fails after a change in play, the seed no longer carries the hero far enough.
  ASSERT_EQ(t.state().phase, Phase::Playing);
  EXPECT_GE(moves, 1);  // the hero's table was broken on the way
  ASSERT_TRUE(t.state().lastMove);
  // Searching backwards from position 0 can match only at the start of the string, so this is a
  // prefix test; the table number that follows is left out.
  EXPECT_EQ(t.state().lastMove->rfind(language() == Lang::En ? "Table broken" : "Table cassée", 0), 0u);
  // The next deal seats everybody left at the hero's table.
  tickUntil(
      t, now, 100, [&] { return t.state().handNo != last; }, &hero);
  EXPECT_EQ(t.state().field.size(), 0);
  bool announced = false;
  // The whole chat is searched because other lines may be added around the announcement at the
  // same deal.
  for (const ChatLine& c : t.state().chat) announced |= c.text == finalTableLine(language());
  EXPECT_TRUE(announced);
  EXPECT_DOUBLE_EQ(t.icmPressure(), 0.7);
  ASSERT_TRUE(t.finalTablePayouts());
  EXPECT_EQ(static_cast<int>(t.finalTablePayouts()->size()), t.remaining());
}

// A table of three with a rigged hand in which the two bots are all in and
// the hero, in the big blind, is to call. The field makes 12 players left.
Tournament riggedAllIn(Chips hero, Chips s1, Chips s2, const char* heroHole, const char* hole1, const char* hole2) {
  // Three seated players and nine in the field make the 12. The steps depend on each other: stacks
  // first, then the hand built from them, then the rigged cards, then the two shoves, and last the
  // total that restore checks.
  TournamentConfig cfg = smallConfig(12, 3);
  Tournament base = make(cfg, "normal");
  TournamentState s = base.state();
  for (int c = 3; c < 9; ++c) s.seats[c].reset();
  s.seats[0]->stack = hero;
  s.seats[1]->stack = s1;
  s.seats[2]->stack = s2;
  // Stacks and skills are parallel lists with one entry per player, so both get the same length.
  s.field.stacks.assign(9, 20000);
  s.field.skill.assign(9, 0.5);
  // With seats 0, 1 and 2 filled and the button on 1, seat 2 posts the small blind and seat 0 the
  // big blind. The button therefore acts first, then seat 2, and the hero last.
  s.button = 1;
  HandInput in;
  // Raises the state's own number as well, so the state and the hand in progress agree.
  in.handId = ++s.handNo;
  in.button = 1;
  in.sb = 50;
  in.bb = 100;
  for (int c = 0; c < 9; ++c) {
    if (!s.seats[c]) {
      // An empty entry keeps the list index equal to the seat number.
      in.seats.emplace_back();
      continue;
    }
    in.seats.push_back(
        SeatInput{c == 0 ? "hero" : s.seats[c]->persona.id, s.seats[c]->persona.name, s.seats[c]->stack});
  }
  Rng rng(1);
  HandState h = *startHand(in, rng);
  // The board pairs none of the hole cards used in these tests and makes no straight or flush with
  // them, so the aces win in every case.
  testing::rig(h, {{0, heroHole}, {1, hole1}, {2, hole2}}, "Ks Qh 9c 5d 4s");
  EXPECT_EQ(h.toAct, 1);
  // The amount is the bot's whole stack at the start of the hand, blind included, which puts it
  // all in.
  testing::act(h, ActionType::Raise, static_cast<double>(s1));
  testing::act(h, ActionType::Raise, static_cast<double>(s2));
  s.hand = h;
  s.ranges.assign(9, std::nullopt);
  // The stacks no longer add up to field size times starting stack, so the total is stated
  // outright: with 100000, 3000 and 5000 it is 108000 + 180000 = 288000. A state whose chips
  // disagree with its total is refused.
  s.totalChips = hero + s1 + s2 + 9 * 20000;
  auto t = Tournament::restore(s);
  EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error().text.en);
  return std::move(t).value();
}

// Twelve are left when the hand starts, so two players busting in it share places 12 and 11, the
// larger starting stack taking 11. In the last case the hero's 4000 outranks the bot's 3000, which
// makes the hero 11th.
TEST(Tournament, PlayersBustedInOneHandFinishInTheOrderOfTheirStacks) {
  struct Case {
    Chips hero, s1, s2;
    const char *heroHole, *hole1, *hole2;
    int place1, place2, heroPlace;  // 0: still playing
  } cases[] = {
      {100000, 3000, 5000, "As Ah", "7c 2d", "8d 3c", 12, 11, 0},
      {100000, 5000, 3000, "As Ah", "7c 2d", "8d 3c", 11, 12, 0},
      {100000, 3000, 3000, "As Ah", "7c 2d", "8d 3c", 12, 11, 0},  // equal: lower seat first
      {4000, 3000, 10000, "8d 3c", "7c 2d", "As Ah", 12, 0, 11},   // the hero beats the shorter bot
  };
  for (const Case& c : cases) {
    Tournament t = riggedAllIn(c.hero, c.s1, c.s2, c.heroHole, c.hole1, c.hole2);
    std::vector<HandRecord> done;
    // Set before the hero acts: the call ends the hand inside heroAct, and the record is delivered
    // there without a further tick.
    t.onHandDone = [&](const HandRecord& r) { done.push_back(r); };
    t.tick(1000);
    ASSERT_TRUE(t.heroToAct());
    t.heroAct(Action{ActionType::Call, std::nullopt});
    ASSERT_EQ(done.size(), 1u);
    const TournamentState& s = t.state();
    EXPECT_FALSE(s.seats[1]) << c.s1;
    EXPECT_EQ(s.seats[2].has_value(), c.place2 == 0);
    if (c.heroPlace) {
      EXPECT_EQ(s.phase, Phase::Busted);
      EXPECT_EQ(*s.finishPlace, c.heroPlace);
      EXPECT_EQ(*s.prize, 0);
      EXPECT_EQ(t.heroSeat(), -1);
      EXPECT_EQ(t.heroPlace(), c.heroPlace);
    } else {
      EXPECT_EQ(s.phase, Phase::Playing);
      EXPECT_EQ(t.remaining(), 10);
    }
    // Net result, not pot size: aces win both bots' stacks, 3000 + 5000 = 8000 in the first case.
    // In the last one seat 2 covers the hero, so all 4000 are lost.
    EXPECT_EQ(done[0].heroNet, s.phase == Phase::Playing ? c.s1 + c.s2 : -c.hero);
    EXPECT_EQ(done[0].seats[1]->stack, c.s1);
    EXPECT_EQ(s.luck.allins, 1);
    EXPECT_EQ(s.heroObs.hands, 1);
    // The busted bot's seat is already empty, so its id comes from the record; its stats stay in
    // `obs` after it leaves.
    EXPECT_EQ(s.obs.at(done[0].seats[1]->id).hands, 1);
    EXPECT_EQ(chipsInPlay(t), t.totalChips());
  }
}

TEST(Tournament, LuckOfAnAllInIsCountedInBigBlinds) {
  // Aces against two weak hands, all in preflop, aces hold: expected chips
  // are the aces' share of the pot, actual chips the whole pot.
  Tournament t = riggedAllIn(100000, 3000, 5000, "As Ah", "7c 2d", "8d 3c");
  t.tick(1000);
  t.heroAct(Action{ActionType::Call, std::nullopt});
  const Luck& L = t.state().luck;
  EXPECT_EQ(L.allins, 1);
  // The hero matches only the larger bot stack, so the pot is 5000 + 5000 + 3000 = 13000 chips, or
  // 130 big blinds at 100.
  EXPECT_NEAR(L.actualChips, (5000 + 5000 + 3000) / 100.0, 1e-9);
  // Bounds replace an exact equity: the expected share must lie between 78 and 130 big blinds.
  // With the favourite winning, the hand is neither a bad beat nor a suckout.
  EXPECT_GT(L.evChips, 0.6 * L.actualChips);
  EXPECT_LT(L.evChips, L.actualChips);
  EXPECT_EQ(L.badBeats + L.suckouts, 0);
}

TEST(Tournament, HeroClockAndTimeBank) {
  // Clock tests: the coach judges but never stops play.
  const TournamentConfig cfg = smallConfig(18, 31);
  // Stops on the tick where the hero's window is open, and `now` is not moved past it, so the
  // returned time is the start of the window. The null hero keeps anyone from acting for seat 0.
  auto toHeroTurn = [&](Tournament& t, double& now) {
    EXPECT_TRUE(tickUntil(
        t, now, 100, [&] { return t.heroToAct() && t.heroDeadline() > 0; }, nullptr));
    return now;
  };
  {  // Acting 20 s after the turn began spends 5 s of the bank.
    Tournament t = make(cfg, "normal", false);
    double now = 1;
    const double start = toHeroTurn(t, now);
    EXPECT_EQ(t.heroDeadline(), start + 15000);
    while (now < start + 20000) t.tick(now += 100);
    ASSERT_TRUE(t.heroToAct());
    t.heroAct(Action{ActionType::Fold, std::nullopt});
    EXPECT_FALSE(t.heroToAct());
    EXPECT_DOUBLE_EQ(t.state().timebankMs, 25000);
  }
  {  // Doing nothing: checked or folded 45 s after the turn began, bank empty.
    Tournament t = make(cfg, "normal", false);
    double now = 1;
    const double start = toHeroTurn(t, now);
    // The limit is the 15 s window plus the full 30 s bank. Frames of 100 ms land exactly on
    // 45000, where the hero may still act; the forced action comes one frame later.
    while (now < start + 45000) {
      t.tick(now += 100);
      if (now <= start + 45000) {
        ASSERT_TRUE(t.heroToAct()) << now - start;
      }
    }
    t.tick(now += 100);
    EXPECT_FALSE(t.heroToAct());
    EXPECT_EQ(t.state().timebankMs, 0);
    // Searches from the end for the latest action, skipping events of other kinds that may follow
    // it.
    const Event& last = *std::find_if(t.state().hand->events.rbegin(), t.state().hand->events.rend(),
                                      [](const Event& e) { return e.kind == EventKind::Action; });
    EXPECT_EQ(last.seat, 0);
    EXPECT_TRUE(last.action == ActionType::Check || last.action == ActionType::Fold);
    // The next level gives 5 s back.
    const int level = t.state().levelIdx;
    // The hero folds as soon as a turn comes, so no bank time is used on the way and the full 5000
    // added to an empty bank is visible. The phase check ends the loop if the hero busts first.
    while (t.state().levelIdx == level && t.state().phase == Phase::Playing) {
      t.tick(now += 100);
      if (t.heroToAct()) t.heroAct(Action{ActionType::Fold, std::nullopt});
    }
    EXPECT_EQ(t.state().timebankMs, 5000);
  }
  {  // A pause stops the window and the bank.
    Tournament t = make(cfg, "normal", false);
    double now = 1;
    const double start = toHeroTurn(t, now);
    t.setPaused(true);
    for (int i = 0; i < 600; ++i) t.tick(now += 100);
    t.setPaused(false);
    // The pause lasts 600 x 100 = 60000 ms. Taking that out leaves no played time since the turn
    // began, so the whole 15000 ms must remain, counted from the new `now`.
    EXPECT_NEAR(t.heroDeadline() - now, 15000 - (now - 60000 - start), 1);
    t.tick(now += 100);
    ASSERT_TRUE(t.heroToAct());
    t.heroAct(Action{ActionType::Fold, std::nullopt});
    EXPECT_EQ(t.state().timebankMs, 30000);
  }
}

TEST(Tournament, PacesScaleTheClockAndTheBots) {
  // Turbo: an 8-minute level passes in 2 minutes of real time.
  Tournament turbo = make(smallConfig(18, 2), "turbo", false);
  double now = 1;
  // 1200 frames of 100 ms are 120 s; at four times the speed the clock shows 480000 ms, one full
  // level. The tolerance is one frame at that speed, 400 ms, plus 1.
  for (int i = 0; i < 1200; ++i) {
    turbo.tick(now += 100);
    if (turbo.heroToAct()) turbo.heroAct(Action{ActionType::Fold, std::nullopt});
  }
  EXPECT_NEAR(turbo.state().clockMs, 4 * 120000, 4 * 100 + 1);
  EXPECT_EQ(turbo.level().n, 1);  // levels change only at a deal
  const int64_t hand = turbo.state().handNo;
  // The level's time is up, but the new level waits for a new hand, so play goes on until the
  // number changes.
  while (turbo.state().handNo == hand) {
    turbo.tick(now += 100);
    if (turbo.heroToAct()) turbo.heroAct(Action{ActionType::Fold, std::nullopt});
  }
  EXPECT_EQ(turbo.level().n, 2);
  EXPECT_NEAR(turbo.realTimeToNextLevel(), turbo.timeToNextLevel() / 4, 1e-9);

  // Real time: no bot acts before 2200 ms after the deal; with the hero
  // folded and fast-forward on, each bot acts within 220 ms.
  Tournament reel = make(smallConfig(18, 2), "reel", false);
  now = 1;
  bool early = false, slow = false;
  int64_t dealt = 0;
  double dealtAt = 0;
  for (int i = 0; i < 20000; ++i) {
    reel.tick(now += 20);
    // The deal time has to be refreshed before the pending bot is looked at, or a new hand's first
    // bot would be measured against the previous deal.
    if (reel.state().handNo != dealt) dealt = reel.state().handNo, dealtAt = now;
    if (reel.heroToAct()) reel.heroAct(Action{ActionType::Fold, std::nullopt});
    if (const auto& p = reel.pendingBot()) {
      early |= p->due < dealtAt + 2200;
      const auto& h = *reel.state().hand;
      const bool heroOut = h.seat(0).folded;
      // The 220 ms limit applies only to actions due after the hand's start time, since the wait
      // at the deal is meant to be longer.
      if (heroOut && p->due > reel.handStartAt()) slow |= p->due - now > 220;
    }
  }
  EXPECT_FALSE(early);
  EXPECT_FALSE(slow);
}

TEST(Tournament, CoachVerdictsAreCountedAndInterruptPlay) {
  // A stand-in coach: every preflop decision loses 0.8 BB and asks to stop.
  int asked = 0;
  // The hook keeps a reference to the local counter, so it must be cleared before this test
  // returns.
  setCoachHook([&](const CoachRequest& req) -> std::optional<VerdictRecord> {
    ++asked;
    VerdictRecord v;
    v.evaluated = true;
    v.evLossBB = req.hand->street == Street::Preflop ? 0.8 : 0.01;
    // Half the requested threshold is enough to stop: a loss of 0.8 does so for thresholds up to
    // 1.6.
    v.interrupt = v.evLossBB >= req.coach.thresholdBB * 0.5;
    v.extraJson = R"({"icmMeta":{"stack":12}})";
    return v;
  });
  Tournament t = make(smallConfig(18, 41), "normal");
  double now = 1;
  ASSERT_TRUE(tickUntil(
      t, now, 100, [&] { return t.heroToAct(); }, nullptr));
  // Read before acting, because the fold may move the hand on. The expected quality counts and the
  // freeze depend on the street of the decision.
  const bool preflop = t.state().hand->street == Street::Preflop;
  t.heroAct(Action{ActionType::Fold, std::nullopt});
  EXPECT_EQ(asked, 1);
  const Quality& q = t.state().quality;
  EXPECT_EQ(q.decisions, 1);
  EXPECT_EQ(q.correct, preflop ? 0 : 1);
  EXPECT_EQ(q.errors, preflop ? 1 : 0);
  ASSERT_EQ(t.state().handVerdicts.size(), 1u);
  EXPECT_EQ(t.state().verdicts.size(), 1u);
  EXPECT_EQ(t.takeJudgedDecisions().size(), 1u);  // for the ICM decision log
  // Verdicts and their extra coach data survive a save whole.
  auto reloaded = deserialize(serialize(t));
  ASSERT_TRUE(reloaded.ok());
  EXPECT_TRUE(reloaded->state() == t.state());
  EXPECT_EQ(reloaded->state().verdicts[0].extraJson, R"({"icmMeta":{"stack":12}})");
  if (preflop) {
    ASSERT_TRUE(t.freeze());
    // Frozen: nothing moves, the hero's actions are refused.
    const std::string before = stateText(t.state());
    // Five seconds of ticks with the clock, the bots and the hero's window all held still.
    for (int i = 0; i < 50; ++i) t.tick(now += 100);
    EXPECT_EQ(stateText(t.state()), before);
    t.dismissFreeze();
    EXPECT_FALSE(t.freeze());
  }
  setCoachHook({});
}

TEST(Tournament, QualityKeepsCountingPastTheVerdictCap) {
  setCoachHook([](const CoachRequest&) -> std::optional<VerdictRecord> {
    VerdictRecord v;
    v.evaluated = true;
    v.evLossBB = 0.02;
    return v;
  });
  Tournament t = make(smallConfig(18, 43), "normal");
  TournamentState s = t.state();
  // The count is set above the 2000 verdicts the list can hold, so a count taken from the list's
  // length would show up at once.
  s.quality.decisions = 2500;
  VerdictRecord old;
  old.evaluated = true;
  old.evLossBB = 0.3;
  s.verdicts.assign(kMaxVerdicts, old);
  auto r = Tournament::restore(s);
  ASSERT_TRUE(r.ok());
  double now = 1;
  ASSERT_TRUE(tickUntil(
      *r, now, 100, [&] { return r->heroToAct(); }, nullptr));
  r->heroAct(Action{ActionType::Fold, std::nullopt});
  EXPECT_EQ(r->state().quality.decisions, 2501);
  EXPECT_EQ(r->state().verdicts.size(), kMaxVerdicts);
  // The new loss of 0.02 differs from the 0.3 of the filler entries, so this tells that the new
  // verdict was appended and an old one dropped.
  EXPECT_DOUBLE_EQ(r->state().verdicts.back().evLossBB, 0.02);
  setCoachHook({});
}

TEST(Tournament, AGivenMixSeatsEveryBotItDraws) {
  // With an opponent mix a new bot's persona is never drawn twice, so the
  // persona ids run without gaps.
  TournamentConfig cfg = smallConfig(60, 17);
  cfg.opponents = "serree";
  Tournament t = make(cfg);
  std::set<std::string> seen;
  double now = 1;
  Rng hero(2);
  tickUntil(
      t, now, 100,
      [&] {
        // Seats are read after each tick, so a bot that joins and soon leaves is still collected.
        for (const auto& seat : t.state().seats)
          if (seat && !seat->hero) seen.insert(seat->persona.id);
        return t.state().phase != Phase::Playing || t.state().personaSeq > 14;
      },
      &hero);
  ASSERT_GT(t.state().personaSeq, 9);  // bots joined from the field
  // personaSeq is the next free number: at 9, ids p1 to p8 have been given out and 8 must have
  // been seen. A persona drawn but not seated would leave the set one short.
  EXPECT_EQ(static_cast<int>(seen.size()), t.state().personaSeq - 1);
}

TEST(Tournament, ActionsOutOfTurnAreIgnored) {
  Tournament t = make(smallConfig(18, 6), "normal");
  const std::string before = stateText(t.state());
  t.heroAct(Action{ActionType::Fold, std::nullopt});  // no hand yet
  EXPECT_EQ(stateText(t.state()), before);
  double now = 1;
  // Waits for a moment when a hand is running but the turn belongs to someone else, or play is
  // between actions.
  ASSERT_TRUE(tickUntil(
      t, now, 50, [&] { return t.state().hand && !t.heroToAct(); }, nullptr));
  const std::string during = stateText(t.state());
  t.heroAct(Action{ActionType::Raise, 1e9});
  EXPECT_EQ(stateText(t.state()), during);
}

TEST(Tournament, LaterStageStartAnnouncesTheFinalTable) {
  TournamentConfig cfg = smallConfig(300, 5);
  Stage st;
  st.id = "tf";
  st.remaining = 6;
  st.avgBB = 25;
  st.hero = HeroStack::Medium;
  cfg.stage = st;
  Tournament t = make(cfg);
  const TournamentState& s = t.state();
  EXPECT_EQ(t.remaining(), 6);
  EXPECT_EQ(s.field.size(), 0);
  ASSERT_TRUE(s.totalChips);
  // The total is recorded because six stacks of a chosen depth need not add up to 300 starting
  // stacks.
  EXPECT_EQ(chipsInPlay(t), *s.totalChips);
  ASSERT_EQ(s.chat.size(), 2u);
  EXPECT_EQ(s.chat[0].text, stageLine(cfg.name, 6, 300, 45, 9, language()));
  EXPECT_NE(s.chat[0].text.find(language() == Lang::En ? "Final table: 6 players left out of 300"
                                                       : "Table finale : 6 joueurs restants sur 300"),
            std::string::npos);
  EXPECT_NE(s.chat[1].text.find(language() == Lang::En ? "ICM" : "ICM"), std::string::npos);
  EXPECT_GT(s.levelIdx, 0);
  // The clock starts at the beginning of the stage's level: each level passed counts 8 minutes, so
  // index 10 would mean 4800000 ms.
  EXPECT_DOUBLE_EQ(s.clockMs, s.levelIdx * 8 * 60000.0);
}

// The cases cover what changes the wording: 50 left with 45 paid is 5 eliminations from the
// bubble, 46 gives the singular, and a final table drops the bubble. 31.6 big blinds rounds to 32,
// an ante of 0 is omitted, and the ICM sentence appears with 6 left but not with 40.
TEST(TournamentLines, BothLanguages) {
  const Level l3{3, 125, 250, 250, AnteRule::BigBlind};
  struct Case {
    std::string got, want;
  } cases[] = {
      {levelLine(l3, Lang::Fr), "Niveau 3 : 125 / 250, ante 250"},
      {levelLine(l3, Lang::En), "Level 3: 125 / 250, ante 250"},
      {levelLine(Level{12, 1000, 2000, 0, AnteRule::None}, Lang::En), "Level 12: 1,000 / 2,000"},
      {welcomeLine("Sunday", 300, 8, Lang::Fr), "Bienvenue dans Sunday : 300 joueurs, niveaux de 8 min."},
      {welcomeLine("Sunday", 1200, 8, Lang::En), "Welcome to Sunday: 1,200 players, 8-minute levels."},
      {stageLine("Sunday", 50, 300, 45, 9, Lang::Fr),
       "Sunday. 50 joueurs restants sur 300, 45 places payées, la bulle est à 5 éliminations."},
      {stageLine("Sunday", 46, 300, 45, 9, Lang::En),
       "Sunday. 46 players left out of 300, 45 paid places, the bubble is 1 elimination away."},
      {stageLine("Sunday", 3, 9, 3, 9, Lang::En), "Sunday. Final table: 3 players left out of 9, 3 paid places."},
      {stageLevelLine(l3, 2, 31.6, 6, Lang::En),
       "Level 3: 125 / 250, ante 250. You are 2nd in chips with 32 BB. The coach judges all-ins with ICM."},
      {stageLevelLine(l3, 12, 20, 40, Lang::Fr),
       "Niveau 3 : 125 / 250, ante 250. Tu es 12e au classement des tapis avec 20 BB."},
      {tableBrokenLine(7, Lang::Fr), "Table cassée : tu es déplacé à la table 7."},
      {joinsLine("Ana", Lang::En), "Ana joins the table."},
      {leavesLine("Ana", Lang::Fr), "Ana est déplacé vers une autre table."},
      {bubbleLine(Lang::En), "The bubble has burst: everyone is in the money!"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Every altered save starts from a fresh copy of one that is known to load and changes a single
// thing, so a refusal can only come from that change.
TEST(TournamentSave, RefusesBrokenSaves) {
  Tournament t = make(smallConfig(18, 9));
  Rng hero(1);
  autoplay(t, hero, 1, 100, 5);
  const nlohmann::json good = stateToJson(t.state());
  ASSERT_TRUE(deserialize(good.dump()).ok());
  auto refuse = [](nlohmann::json j) { return !deserialize(j.dump()).ok(); };
  EXPECT_FALSE(deserialize("{not json").ok());
  EXPECT_FALSE(deserialize("[]").ok());
  nlohmann::json j = good;
  j["v"] = 2;
  EXPECT_TRUE(refuse(j));
  j = good;
  // One extra chip is enough, since the stacks are checked against the total exactly.
  j["seats"][0]["stack"] = j["seats"][0]["stack"].get<int64_t>() + 1;  // chips out of nowhere
  EXPECT_TRUE(refuse(j));
  j = good;
  j.erase("field");
  EXPECT_TRUE(refuse(j));
  j = good;
  for (auto& seat : j["seats"])
    if (!seat.is_null()) seat["hero"] = false;  // nobody is the hero
  EXPECT_TRUE(refuse(j));
  j = good;
  // Leaves one entry fewer than seatsPerTable.
  j["seats"].erase(j["seats"].begin());
  EXPECT_TRUE(refuse(j));
  j = good;
  j["phase"] = "lost";
  EXPECT_TRUE(refuse(j));
  j = good;
  // Three times the bank a game starts with.
  j["timebankMs"] = 90000;
  EXPECT_TRUE(refuse(j));
  // The right version with everything else absent; the error must carry a message in both
  // languages.
  auto err = deserialize(nlohmann::json{{"v", 1}}.dump());
  ASSERT_FALSE(err.ok());
  EXPECT_FALSE(err.error().text.fr.empty());
  EXPECT_FALSE(err.error().text.en.empty());
}

}  // namespace
}  // namespace vaskel

namespace vaskel {
namespace {

// The built-in coach on a short-stacked table: a hero who folds everything
// gets graded push/fold verdicts, and a clear mistake freezes play until it is
// dismissed.
TEST(Tournament, TheCoachJudgesShortStackedFolds) {
  // Nine players at 8 big blinds each make folding a strong hand costly, so a hero who folds
  // everything soon commits a clear mistake.
  TournamentConfig cfg = smallConfig(300, 21);
  Stage st;
  st.id = "scenario";
  st.remaining = 9;
  st.avgBB = 8;
  st.tableBB = {8, 8, 8, 8, 8, 8, 8, 8, 8};
  cfg.stage = st;
  Tournament t = make(cfg);
  SettingsPatch coach;
  coach.coachLevel = "exigeant";
  coach.coachEnabled = true;
  ASSERT_TRUE(t.setSettings(coach).ok());
  double now = 1;
  bool froze = false;
  tickUntil(
      t, now, 100,
      [&] {
        // tickUntil gets no hero here, so this callback lifts the freeze itself, and does so
        // before folding because a frozen game refuses the action. A freeze caused by the fold is
        // seen on the next tick.
        if (t.freeze()) {
          froze = true;
          EXPECT_TRUE(t.freeze()->evaluated);
          EXPECT_GE(t.freeze()->evLossBB, 0.5);
          EXPECT_FALSE(t.freeze()->reason.empty());
          t.dismissFreeze();
        }
        if (t.heroToAct()) t.heroAct({ActionType::Fold, std::nullopt});
        return froze && t.state().quality.decisions >= 3;
      },
      nullptr, 40000);
  EXPECT_TRUE(froze);
  EXPECT_GE(t.state().quality.decisions, 3);
  // The last fold may have frozen play just before the loop ended, so any remaining freeze is
  // lifted before the final check.
  t.dismissFreeze();
  EXPECT_FALSE(t.freeze());
}

// Each hand-history text is written once, in its record; a save without "hh"
// takes the texts back from the records, and an older save that carries them
// twice still reads the same.
TEST(TournamentSave, HistoryTextsStoredOnce) {
  Tournament t = make(smallConfig(18, 4));
  Rng hero(2);
  autoplay(t, hero, 1, 100, 8);
  const TournamentState& s = t.state();
  ASSERT_GE(s.hh.size(), 2u);
  const std::string text = serialize(t);
  // The quotes are part of the search, so only the JSON key matches and not the same letters
  // inside a text.
  EXPECT_EQ(text.find("\"hh\""), std::string::npos);
  auto back = deserialize(text);
  ASSERT_TRUE(back.ok()) << back.error().text.en;
  EXPECT_EQ(back->state().hh, s.hh);

  nlohmann::json old = nlohmann::json::parse(text);
  // Rebuilds the older form by adding the list beside the records, which must load to the same
  // state without doubling the texts.
  old["hh"] = s.hh;
  auto fromOld = deserialize(old.dump());
  ASSERT_TRUE(fromOld.ok()) << fromOld.error().text.en;
  EXPECT_TRUE(fromOld->state() == back->state());
  EXPECT_LT(text.size(), old.dump().size());
}

}  // namespace
}  // namespace vaskel
