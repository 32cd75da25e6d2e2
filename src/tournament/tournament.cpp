/*
 * Runs one tournament from creation or a loaded state to its end, on the clock passed to tick.
 * Each tick moves the timers, then does at most one step: deal a hand, watch the hero's time, play
 * a due bot action or decide the next one. Play stands still while paused, frozen by the coach or
 * waiting for stored solutions. Random draws go through one generator whose state is saved with
 * the game, so their order is part of the behaviour. Outside code learns of progress through
 * change flags, listeners and save requests.
 */
#include "tournament/tournament.h"

#include "coach/icm_library_coach.h"
#include "coach/postflop_coach.h"
#include "coach/tournament_coach.h"

#include <algorithm>
#include <cmath>

#include "bots/decision.h"
#include "core/format.h"
#include "strategy/postflop/postflop_library.h"
#include "strategy/preflop/live_hand_of.h"
#include "strategy/preflop/solver_advice.h"
#include "tournament/lines.h"
#include "tournament/stage.h"

namespace vaskel {

namespace {

// Also bounds the queue of judged decisions in judgeHero.
constexpr size_t kConsoleLines = 200;

Lang lang() { return language(); }

AnteType handAnte(AnteRule a) {
  switch (a) {
    case AnteRule::BigBlind:
      return AnteType::BigBlind;
    case AnteRule::Classic:
      return AnteType::Classic;
    case AnteRule::None:
      break;
  }
  return AnteType::None;
}

// Tables needed for a players at b seats: 46 at 9 gives (46 + 8) / 9 = 6. The divisor must be
// positive.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

// ---- settings -------------------------------------------------------------------

void applySettings(TableSettings& s, const SettingsPatch& p) {
  // An absent field leaves the setting as it was. Values are not checked here, so callers run
  // validateSettings on the result.
  if (p.thresholdBB) s.coach.thresholdBB = *p.thresholdBB;
  if (p.coachLevel) s.coach.level = *p.coachLevel;
  if (p.coachEnabled) s.coach.enabled = *p.coachEnabled;
  // The pointers must stay in the same order as the entries of p.hud, since they are matched by
  // index alone.
  bool* hud[7] = {&s.hud.outs, &s.hud.equity, &s.hud.odds, &s.hud.stackBB, &s.hud.eff, &s.hud.spr, &s.hud.stats};
  for (int i = 0; i < 7; ++i)
    if (p.hud[i]) *hud[i] = *p.hud[i];
  if (p.speed) s.speed = *p.speed;
  if (p.pace) s.pace = *p.pace;
  if (p.chat) s.chat = *p.chat;
  if (p.fastForward) s.fastForward = *p.fastForward;
}

Status validateSettings(const TableSettings& s) {
  // The finite check is needed because a NaN would pass both comparisons that follow.
  if (!std::isfinite(s.coach.thresholdBB) || s.coach.thresholdBB < 0 || s.coach.thresholdBB > 100)
    return makeError("réglage « coach.thresholdBB » : seuil de 0 à 100 BB attendu",
                     "setting \"coach.thresholdBB\": expected a threshold from 0 to 100 BB");
  if (s.coach.level != "debutant" && s.coach.level != "intermediaire" && s.coach.level != "exigeant")
    return makeError("réglage « coach.level » : debutant, intermediaire ou exigeant attendu",
                     "setting \"coach.level\": expected debutant, intermediaire or exigeant");
  if (!std::isfinite(s.speed) || s.speed <= 0 || s.speed > 100)
    return makeError("réglage « speed » : vitesse positive attendue", "setting \"speed\": expected a positive speed");
  if (s.pace && !findPace(*s.pace))
    return makeError("réglage « pace » : reel, normal, rapide ou turbo attendu",
                     "setting \"pace\": expected reel, normal, rapide or turbo");
  return okStatus();
}

// ---- creation -------------------------------------------------------------------

Tournament::Tournament(TournamentState s) : s_(std::move(s)), rng_(s_.rng) {
  // Flags are looked up by seat, so a list of another length is replaced by blank flags for all
  // seats.
  if (static_cast<int>(s_.handFlags.size()) != s_.cfg.seatsPerTable)
    s_.handFlags.assign(s_.cfg.seatsPerTable, HandFlags{});
  // A saved hand under way asks again for what its decisions read.
  requestHandSolutions();
}

Result<Tournament> Tournament::create(const TournamentConfig& cfg, const std::string& heroName,
                                      const SettingsPatch& settings, double nowWall) {
  if (Status ok = validateConfig(cfg); !ok) return ok.error();
  TournamentState s;
  s.cfg = cfg;
  s.heroName = heroName;
  applySettings(s.settings, settings);
  if (Status ok = validateSettings(s.settings); !ok) return ok.error();

  // The stacks, bots, field, numbers and button are all drawn from this generator in the order
  // written. Moving one draw changes everything after it for a given seed.
  Rng rng(cfg.seed);
  const Chips S = startingStack(cfg);
  const int T = cfg.seatsPerTable;
  const std::string mix = cfg.opponents.value_or("");
  s.seats.assign(T, std::nullopt);
  // Bots are named p1, p2 and so on. The next free number is kept in personaSeq, so players who
  // come later can get fresh ids.
  int k = 1;
  auto bot = [&](Chips stack) {
    std::string id = "p";  // appended: g++ 12 warns falsely on "literal" + std::string
    id += std::to_string(k++);
    Persona p = makeOpponent(mix, rng, cfg.buyin, id);
    return SeatRecord{std::move(p), stack, false, 0, 0};
  };

  std::optional<StageStart> st;
  // In a later start the table's bots are drawn before the field, in the order of the stacks; the
  // hero takes the first stack and uses up no bot number.
  if (laterStage(cfg)) {
    auto started = stageStart(cfg, rng);
    if (!started) return started.error();
    st = std::move(*started);
    const int m = static_cast<int>(st->table.size());
    std::vector<int> where = spreadSeats(m, T);
    const Stage& stage = *cfg.stage;
    for (int i = 0; i < m; ++i) {
      if (i == 0) {
        s.seats[where[i]] = SeatRecord{heroPersona(heroName), st->table[0], true, 0, 0};
        continue;
      }
      SeatRecord r = bot(st->table[i]);
      // tableArch is indexed like the table stacks, so entry 0 belongs to the hero and is not
      // read. An empty entry keeps the drawn persona as it is.
      if (i < static_cast<int>(stage.tableArch.size()) && !stage.tableArch[i].empty())
        r.persona = applyStyle(r.persona, stage.tableArch[i], rng);
      s.seats[where[i]] = std::move(r);
    }
    s.field = fieldFromStacks(st->field, cfg, rng);
  } else {
    // A field smaller than the table leaves seats empty and the simulated field at zero players.
    const int m = std::min(T, cfg.fieldSize);
    s.seats[0] = SeatRecord{heroPersona(heroName), S, true, 0, 0};
    for (int i = 1; i < m; ++i) s.seats[i] = bot(S);
    s.field = newField(std::max(0, cfg.fieldSize - m), S, rng);
  }

  int R = s.field.size();
  for (const auto& seat : s.seats) R += seat ? 1 : 0;
  s.tournamentId = 100000 + rng.integer(900000);
  s.handNo = kFirstHandNo + rng.integer(9000000);
  s.tableNo = 1 + rng.integer(std::max(1, ceilDiv(R, T)));
  s.button = rng.integer(T);
  s.tablesLast = ceilDiv(R, T);
  s.levelIdx = st ? st->levelIdx : 0;
  // The clock starts where the level begins: index 5 with 10-minute levels gives 3000000 ms.
  // dealNextHand derives the level from the clock, so a clock left at 0 would send a later start
  // back to the first level.
  s.clockMs = s.levelIdx * cfg.levelMinutes * 60000.0;
  s.personaSeq = k;
  s.payouts =
      payoutTable(cfg.fieldSize, cfg.buyin, cfg.paidPlaces ? std::optional<double>(*cfg.paidPlaces) : std::nullopt);
  s.timebankMs = kTimebankMs;
  s.startedAt = nowWall;
  if (st) {
    s.totalChips = st->totalChips;
    s.startRank = st->heroRank;
  }
  s.startRemaining = R;
  // Taken after the last draw, because the constructor continues from this state.
  s.rng = rng.state();

  Tournament tour(std::move(s));
  const Level lv = tour.level();
  if (st) {
    const int paid = tour.paidPlaces();
    tour.dealer(stageLine(cfg.name, R, cfg.fieldSize, paid, T, lang()));
    tour.dealer(stageLevelLine(lv, st->heroRank, static_cast<double>(st->table[0]) / lv.bb, R, lang()));
  } else {
    tour.dealer(welcomeLine(cfg.name, cfg.fieldSize, cfg.levelMinutes, lang()));
    tour.dealer(firstLevelLine(lv, lang()));
  }
  // The welcome lines above raised change flags; they are cleared so that a new tournament starts
  // with none pending.
  tour.changes_ = 0;
  tour.changeCount_ = 0;
  return tour;
}

Result<Tournament> Tournament::restore(TournamentState state, std::optional<SavedTimers> timers) {
  if (Status ok = validateState(state); !ok) return ok.error();
  if (timers) {
    // Up to a day either way: wider values are not a game's timers.
    constexpr double kMaxMs = 86400000;
    // Written as a negated comparison so that NaN is refused as well.
    for (const auto* t : {&timers->handEndAt, &timers->handStartAt, &timers->heroDeadline, &timers->heroTurnStart})
      if (*t && !(std::fabs(**t) <= kMaxMs))
        return makeError("partie illisible : minuteur hors limites", "unreadable game: timer out of bounds");
    // A pending action is accepted only for a bot whose turn it is in an unfinished hand. tick
    // applies it without asking again whose turn it is.
    if (const auto& p = timers->pending) {
      const auto& h = state.hand;
      if (!(std::fabs(p->due) <= kMaxMs) || !h || h->done || p->seat != h->toAct ||
          p->seat >= static_cast<int>(state.seats.size()) || !state.seats[p->seat] || state.seats[p->seat]->hero)
        return makeError("partie illisible : l’action en attente n’est pas celle du joueur qui doit parler",
                         "unreadable game: the pending action is not that of the player to act");
    }
    if (timers->heroDeadline) {
      // A decision window needs an unfinished hand with the hero to act; -1 stands for no such
      // turn.
      const auto& h = state.hand;
      const int c = h && !h->done ? h->toAct : -1;
      if (c < 0 || c >= static_cast<int>(state.seats.size()) || !state.seats[c] || !state.seats[c]->hero)
        return makeError("partie illisible : fenêtre de décision du héros hors de son tour",
                         "unreadable game: the hero's decision window outside his turn");
    }
  }
  Tournament t(std::move(state));
  // Timers stay relative until resumeAt places them on a clock.
  t.restored_ = std::move(timers);
  return t;
}

SavedTimers Tournament::savedTimers() const {
  SavedTimers out;
  // Times are saved relative to the last tick, and 0 means not set. A deadline of 65000 with the
  // last tick at 60000 is stored as 5000; one already passed is stored as a negative number.
  auto rel = [&](double at) { return at != 0 ? std::optional<double>(at - lastReal_) : std::nullopt; };
  // Saving a loaded game before its first tick hands back the timers it came with, as there is no
  // clock to measure them against.
  if (!ticked_) return restored_.value_or(out);  // not yet laid on a clock
  out.handEndAt = rel(handEndAt_);
  out.handStartAt = rel(handStartAt_);
  out.heroDeadline = rel(heroDeadline_);
  out.heroTurnStart = heroDeadline_ != 0 ? rel(heroTurnStart_) : std::nullopt;
  if (pending_) {
    out.pending = *pending_;
    out.pending->due -= lastReal_;
  }
  out.freeze = freeze_;
  return out;
}

void Tournament::resumeAt(double now) {
  if (ticked_) return;  // already on a clock
  lastReal_ = now;
  ticked_ = true;
  if (!restored_) return;
  // Emptying restored_ also lifts the block in heroAct, which refuses actions while loaded timers
  // are still waiting.
  const SavedTimers t = *std::exchange(restored_, std::nullopt);
  auto at = [&](const std::optional<double>& rel) { return rel ? now + *rel : 0.0; };
  handEndAt_ = at(t.handEndAt);
  handStartAt_ = at(t.handStartAt);
  heroDeadline_ = at(t.heroDeadline);
  heroTurnStart_ = at(t.heroTurnStart);
  pending_ = t.pending;
  if (pending_) pending_->due += now;
  freeze_ = t.freeze;
}

// Moves the running timers together so that the time left on each stays the same. Zero marks an
// unset timer and must stay zero.
void Tournament::shiftTimers(double ms) {
  if (pending_) pending_->due += ms;
  if (handEndAt_ != 0) handEndAt_ += ms;
  if (heroDeadline_ != 0) {
    heroDeadline_ += ms;
    heroTurnStart_ += ms;
  }
  if (handStartAt_ != 0) handStartAt_ += ms;
}

// ---- changes --------------------------------------------------------------------

void Tournament::changed(uint32_t flags) {
  // Flags add up until takeChanges collects them, so several changes between two reads merge into
  // one mask.
  changes_ |= flags;
  ++changeCount_;
  // A copy: a listener may unsubscribe while being called.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn(flags);
}

uint32_t Tournament::takeChanges() { return std::exchange(changes_, 0); }

std::vector<HandRecord> Tournament::takeFinishedHands() { return std::exchange(finished_, {}); }

bool Tournament::takeWantsSave() { return std::exchange(wantsSave_, false); }

int Tournament::subscribe(std::function<void(uint32_t)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Tournament::unsubscribe(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.first == id; }),
                   listeners_.end());
}

void Tournament::save() {
  // The generator is synced before the state is handed out, because a loaded game resumes its
  // draws from s_.rng.
  syncRng();
  wantsSave_ = true;
  if (onSave) onSave(s_);
}

void Tournament::log(const std::string& line) {
  console_.push_back(line);
  if (console_.size() > kConsoleLines) console_.erase(console_.begin());
}

void Tournament::say(const std::string& who, const std::string& text) {
  s_.chat.push_back(ChatLine{who, text});
  if (s_.chat.size() > kMaxChat) s_.chat.erase(s_.chat.begin(), s_.chat.end() - kMaxChat);
  changed(kChangedChat);
}

void Tournament::dealer(const std::string& text) { say(kDealerName, text); }

// ---- settings calls -------------------------------------------------------------

void Tournament::dismissFreeze() {
  // The freeze of a loaded game sits in restored_ until the first tick. It is cleared there too,
  // or resumeAt would bring it back.
  if (restored_ && restored_->freeze) {
    restored_->freeze.reset();
    changed(kChangedFreeze);
  }
  if (!freeze_) return;
  freeze_.reset();
  changed(kChangedFreeze);
}

void Tournament::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  changed(kChangedSettings);
}

Status Tournament::setSettings(const SettingsPatch& patch) {
  // The patch is tried on a copy, so a refused value leaves the current settings untouched.
  TableSettings next = s_.settings;
  applySettings(next, patch);
  if (Status ok = validateSettings(next); !ok) return ok.error();
  s_.settings = next;
  changed(kChangedSettings);
  save();
  return okStatus();
}

void Tournament::setFelt(int tableNo, const std::string& felt) {
  s_.felts[tableNo] = felt;
  changed(kChangedSettings);
  save();
}

void Tournament::markResultSaved() {
  s_.resultSaved = true;
  save();
}

// ---- reading --------------------------------------------------------------------

Level Tournament::level() const { return levelAt(s_.cfg, s_.levelIdx); }

int Tournament::heroSeat() const {
  for (int c = 0; c < static_cast<int>(s_.seats.size()); ++c)
    if (s_.seats[c] && s_.seats[c]->hero) return c;
  return -1;
}

int Tournament::occupiedSeats() const {
  int n = 0;
  for (const auto& seat : s_.seats) n += seat ? 1 : 0;
  return n;
}

int Tournament::remaining() const { return occupiedSeats() + s_.field.size(); }

double Tournament::avgStack() const { return static_cast<double>(totalChips()) / std::max(1, remaining()); }

double Tournament::timeToNextLevel() const {
  const double L = levelMs();
  // After 25 minutes of 10-minute levels, 5 minutes are left. Exactly on a boundary the answer is
  // a full level.
  return L - std::fmod(s_.clockMs, L);
}

// During a hand, chips already bet or posted still count as the player's, so places and averages
// do not swing with the pot. An empty or invalid seat counts as 0.
Chips Tournament::stackOf(int seat) const {
  if (seat < 0 || seat >= static_cast<int>(s_.seats.size()) || !s_.seats[seat]) return 0;
  const auto& h = s_.hand;
  if (h && !h->done && seat < h->n && h->occupied(seat)) {
    const SeatState& st = h->seat(seat);
    return st.stack + st.total + st.ante;
  }
  return s_.seats[seat]->stack;
}

int Tournament::heroPlace() const {
  const int hero = heroSeat();
  // Once the hero has no seat, his recorded finishing place is the answer.
  if (hero < 0) return s_.finishPlace.value_or(remaining());
  const Chips mine = stackOf(hero);
  int place = 1;
  // Only strictly larger stacks push the hero down, so tied players share the better place.
  for (Chips c : s_.field.stacks) place += c > mine ? 1 : 0;
  for (int c = 0; c < static_cast<int>(s_.seats.size()); ++c)
    if (c != hero && stackOf(c) > mine) ++place;
  return place;
}

// With 45 paid places and more players left than seats, 46 to 54 left gives 0.9, 55 to 63 gives
// 0.4, and more than that gives 0. Once the money is reached it is 0 again until the final table,
// which is tested first and gives 0.7.
double Tournament::icmPressure() const {
  const int R = remaining();
  if (R <= s_.cfg.seatsPerTable) return 0.7;
  const int P = paidPlaces();
  if (P < R && R <= 1.15 * P + 3) return 0.9;
  if (P < R && R <= 1.3 * P + 5) return 0.4;
  return 0;
}

std::optional<std::vector<double>> Tournament::finalTablePayouts() const {
  const int R = remaining();
  if (R > s_.cfg.seatsPerTable) return std::nullopt;
  // One entry per player left, with zeros for places outside the money: six left with three paid
  // gives three prizes and three zeros.
  std::vector<double> out(R, 0.0);
  for (int i = 0; i < R && i < paidPlaces(); ++i) out[i] = s_.payouts[i];
  return out;
}

std::optional<Range> Tournament::rangeOf(int seat) const {
  if (seat < 0 || seat >= static_cast<int>(s_.ranges.size())) return std::nullopt;
  return s_.ranges[seat];
}

bool Tournament::loadsPending() const {
  if (awaitingFlop_ && flopLoadState(awaitingFlop_->first, awaitingFlop_->second) == FlopLoad::Loading) return true;
  return (!awaiting_.empty() && !solutionsSettled(awaiting_)) ||
         (!awaitingIcm_.empty() && !icmSolutionsSettled(awaitingIcm_));
}

// Which stored solutions a decision reads depends on which files have
// loaded. So that a seed replays the same tournament however fast files
// arrive, a hand asks at its deal for every solution its decisions can use
// and acts only once those loads have settled (a failed one as none).
// Past the preflop, the same holds for the flop file of a hand that followed
// the solved line with the hero in it: it is asked for as the flop is dealt.
void Tournament::requestHandSolutions() {
  // Cleared first so that a hand needing no solutions does not wait for those of an earlier hand.
  awaiting_.clear();
  awaitingIcm_.clear();
  awaitingFlop_.reset();
  if (!s_.hand || s_.hand->done) return;
  const HandState& h = *s_.hand;
  if (h.street == Street::Preflop) {
    const LiveHand live = liveHandOf(h);
    awaiting_ = handSolutionNames(live);
    requestSolutions(awaiting_);
    // The ICM coach's verdicts, and with them the interruptions, read the ICM
    // library at a final table.
    if (auto payouts = finalTablePayouts()) {
      awaitingIcm_ = handIcmSolutionNames(live, *payouts);
      requestIcmSolutions(awaitingIcm_);
    }
    return;
  }
  const int hero = heroSeat();
  // Without the hero in the pot no flop file is requested, so play does not wait for one.
  if (hero < 0 || hero >= h.n || !h.occupied(hero) || h.seat(hero).folded) return;
  auto spot = postflopSpotFor(h);
  if (!spot.match || (spot.match->oopSeat != hero && spot.match->ipSeat != hero)) return;
  if (auto key = postflopFlopFor(h)) {
    awaitingFlop_ = std::make_pair(key->spot, key->flop);
    loadFlopSolution(key->spot, key->flop);
  }
}

bool Tournament::heroToAct() const {
  const auto& h = s_.hand;
  // The hero is not to act while solutions load, which also makes heroAct ignore input during that
  // time.
  if (!h || h->done || h->toAct < 0 || loadsPending()) return false;
  const int hero = heroSeat();
  return hero >= 0 && h->toAct == hero && h->occupied(hero) && h->seat(hero).id == "hero";
}

std::optional<ShoveRead> Tournament::heroShoveRead() const {
  const int hero = heroSeat();
  const ObsStats& o = s_.heroObs;
  // Below a weight of 0.9 there is no read at all. With jamsR 2 and jamOppR 4 the width is 2.6 /
  // 10 = 0.26 and the confidence about 0.67.
  if (hero < 0 || !o.jamsR || *o.jamsR < 0.9) return std::nullopt;
  ShoveRead r;
  r.seat = hero;
  r.width = std::min(0.85, (*o.jamsR + 0.6) / (o.jamOppR.value_or(0) + 6));
  r.confidence = std::min(1.0, *o.jamsR / 3);
  return r;
}

double Tournament::vsHeroSteal(int seat) const {
  if (seat < 0 || seat >= static_cast<int>(s_.seats.size()) || !s_.seats[seat]) return 0;
  const double adapt = s_.seats[seat]->persona.adapt;
  const ObsStats& o = s_.heroObs;
  // Fewer than 12 chances to steal, or a persona that hardly adapts, gives no reaction.
  if (adapt < 0.2 || o.stealOpp < 12) return 0;
  const double share = static_cast<double>(o.steals) / o.stealOpp;
  // The reaction starts at a steal share of 0.45 and is full at 0.75: 12 steals in 20 chances is
  // 0.6, half of the persona's adapt value.
  return adapt * std::min(1.0, std::max(0.0, (share - 0.45) / 0.3));
}

double Tournament::historyTime() const { return wall_ > 0 ? wall_ : s_.startedAt + s_.clockMs; }

// ---- the tick -------------------------------------------------------------------

void Tournament::tick(double now) {
  if (!ticked_) resumeAt(now);
  const double gap = now - lastReal_;
  // A clock that jumps backward counts as no time; the difference still goes to shiftTimers, so
  // the timers follow the clock back.
  const double delta = std::max(0.0, std::min(kMaxTickMs, gap));
  lastReal_ = now;
  // Beyond the second a tick may consume, the gap does not count: every
  // timer moves with it, so none runs out during it.
  if (gap != delta) shiftTimers(gap - delta);
  // Tested after lastReal_ is updated, so the clock reference stays current once play has ended.
  if (s_.phase != Phase::Playing) return;
  if (paused_ || freeze_ || loadsPending()) {
    // No delay runs out while play stands still.
    shiftTimers(delta);
    return;
  }
  // The pace speeds up or slows down the tournament clock but not the hero's window, which is
  // counted in real time.
  s_.clockMs = std::min(s_.clockMs + delta * pace().clock, kMaxLevelIdx * levelMs());

  if (!s_.hand || s_.hand->done) {
    // A finished hand with no end time set is followed by the next deal at once.
    if (!s_.hand || handEndAt_ == 0 || now >= handEndAt_) {
      handEndAt_ = 0;
      dealNextHand(now);
    }
    return;
  }
  if (heroToAct()) {
    // The window opens on the first tick that finds the hero to act, so time spent loading
    // solutions is not charged to him.
    if (heroDeadline_ == 0) {
      heroDeadline_ = now + kHeroWindowMs;
      heroTurnStart_ = now;
      changed(kChangedHeroTurn);
    }
    // The time bank starts to run when the window closes, and the hero is played for only when
    // both are used up. He checks if that is free and folds otherwise.
    if (now > heroDeadline_ && now - heroDeadline_ > s_.timebankMs) {
      s_.timebankMs = 0;
      auto legal = legalActions(*s_.hand);
      heroAct(Action{legal && legal->canCheck ? ActionType::Check : ActionType::Fold, std::nullopt}, true);
    }
    return;
  }
  if (pending_) {
    if (now >= pending_->due) {
      PendingBot p = *pending_;
      // Copied and cleared before it is applied, so that clearing cannot wipe out anything set
      // while the action is played.
      pending_.reset();
      applySeatAction(p.seat, p.action, now);
      changed(kChangedHand | kChangedTable);
    }
    return;
  }
  // This tick only decides; the action is played on a later tick, once its delay has passed.
  if (s_.hand->toAct >= 0) decideBot(s_.hand->toAct, now);
}

void Tournament::decideBot(int seat, double now) {
  const HandState& h = *s_.hand;
  if (!s_.seats[seat]) return;
  const SeatRecord& rec = *s_.seats[seat];
  DecisionContext ctx;
  ctx.persona = rec.persona;
  ctx.tilt = rec.tilt;
  ctx.icmPressure = icmPressure();
  ctx.vsHeroSteal = vsHeroSteal(seat);
  ctx.shoveRead = heroShoveRead();
  SeatRanges ranges(s_.ranges.begin(), s_.ranges.end());
  // The decision gets one range entry per seat of the hand, so a list of another length is cut or
  // filled with unknown ranges.
  ranges.resize(h.n);
  Action action{ActionType::Fold, std::nullopt};
  double think = 0;
  auto d = botDecision(h, seat, rec.persona, ctx, ranges, rng_);
  if (d) {
    action = d->action;
    think = d->thinkMs;
  } else {
    log("décision impossible : " + d.error().text.fr);
    // A failed decision must not stall the hand, so the bot checks when it can and folds
    // otherwise, with no thinking time.
    auto legal = legalActions(h);
    action.type = legal && legal->canCheck ? ActionType::Check : ActionType::Fold;
  }
  double delay = think * pace().think;
  const int hero = heroSeat();
  // Fast forward shortens the delay to at most 220 ms, and only once the hero has folded or is not
  // in the hand.
  const bool heroIn = hero >= 0 && hero < h.n && h.occupied(hero) && h.seat(hero).id == "hero" && !h.seat(hero).folded;
  if (!heroIn && s_.settings.fastForward) delay = std::min(delay, 220.0);
  // The first action of a hand also waits for the starting pause that dealNextHand set.
  pending_ = PendingBot{seat, action, std::max(now + delay, handStartAt_)};
  changed(kChangedBot);
}

// ---- the hero -------------------------------------------------------------------

void Tournament::heroAct(const Action& action, bool timedOut) {
  // A loaded game takes the hero's action once its timers run on a clock.
  if (restored_ || !s_.hand || s_.hand->done || !heroToAct() || freeze_) return;
  const double t = lastReal_;
  // Only time past the window is taken from the bank: acting 3 seconds late costs 3000 ms. On a
  // timeout tick has already emptied it.
  if (heroDeadline_ != 0 && t > heroDeadline_ && !timedOut)
    s_.timebankMs = std::max(0.0, s_.timebankMs - (t - heroDeadline_));
  heroDeadline_ = 0;
  // Judged before the action is applied, because the coach must see the hand as the hero saw it.
  judgeHero(action, timedOut);
  applySeatAction(heroSeat(), action, t);
  changed(kChangedHand | kChangedHeroTurn | kChangedTable);
}

void Tournament::judgeHero(const Action& action, bool timedOut) {
  // An installed hook (tests, tools) answers first; otherwise the coach itself.
  const CoachHook& hook = coachHook();
  const HandState& h = *s_.hand;
  CoachRequest req;
  req.hand = &h;
  req.seat = heroSeat();
  req.action = action;
  req.coach = s_.settings.coach;
  const bool preflop = h.street == Street::Preflop;
  // Prizes are passed only for preflop decisions at a final table.
  if (preflop)
    if (auto ft = finalTablePayouts()) req.icmPayouts = *ft;
  std::optional<VerdictRecord> v;
  // A coach that throws costs the verdict, not the action: heroAct goes on to apply it.
  try {
    v = hook ? hook(req) : judgeHeroDecision(req);
  } catch (const std::exception& e) {
    log(std::string("coach : ") + e.what());
    return;
  }
  if (!v) return;
  // The number of events so far places the verdict at its point in the hand.
  const int at = static_cast<int>(h.events.size());
  // A verdict without an evaluation does not touch the quality figures. Before the flop it is
  // dropped; later at most one per hand is kept.
  if (!v->evaluated) {
    if (preflop) return;
    for (const HandVerdict& hv : s_.handVerdicts)
      if (!hv.v.evaluated) return;
    s_.handVerdicts.push_back(HandVerdict{at, *v});
    return;
  }
  Quality& q = s_.quality;
  ++q.decisions;
  // A loss of 0.04 BB, or any loss marked close, counts as correct and is not added up. A loss of
  // 0.3 adds to evLost, and 0.6 also counts as an error.
  if (v->evLossBB < 0.05 || v->close) {
    ++q.correct;
  } else {
    q.evLost += v->evLossBB;
    if (v->evLossBB >= 0.5) ++q.errors;
  }
  s_.verdicts.push_back(*v);
  if (s_.verdicts.size() > kMaxVerdicts) s_.verdicts.erase(s_.verdicts.begin(), s_.verdicts.end() - kMaxVerdicts);
  s_.handVerdicts.push_back(HandVerdict{at, *v});
  // Timeouts are left out, since the hero did not choose that action.
  if (!timedOut && !v->extraJson.empty()) {
    judged_.push_back(JudgedDecision{*v, historyTime()});
    if (judged_.size() > kConsoleLines) judged_.erase(judged_.begin());
  }
  if (v->interrupt && !timedOut) {
    // tick keeps play and timers still until dismissFreeze clears this.
    freeze_ = *v;
    changed(kChangedFreeze);
  }
}

// ---- dealing --------------------------------------------------------------------

void Tournament::dealNextHand(double now) {
  if (s_.phase != Phase::Playing) return;
  const int T = s_.cfg.seatsPerTable;
  // The level is read from the clock here, between hands, so blinds do not change during one. At
  // 25 minutes of 10-minute levels the index is 2.
  const int idx = static_cast<int>(std::floor(s_.clockMs / levelMs()));
  if (idx != s_.levelIdx) {
    s_.levelIdx = idx;
    // A new level gives back up to 5 seconds of time bank without exceeding the full amount.
    s_.timebankMs = std::min(kTimebankMs, s_.timebankMs + 5000);
    dealer(levelLine(level(), lang()));
    changed(kChangedLevel);
  }
  const int R0 = remaining();
  const int paid = paidPlaces();
  // The field advances once per deal. R0 was counted before it, so the bubble line comes only when
  // this step crosses the paid places.
  simulateField(s_.field, level(), T, rng_, scratch_);
  if (R0 > paid && remaining() <= paid) dealer(bubbleLine(lang()));
  if (remaining() <= 1 && heroSeat() >= 0) {
    s_.phase = Phase::Won;
    s_.finishPlace = 1;
    s_.prize = s_.payouts.empty() ? 0 : s_.payouts[0];
    changed(kChangedPhase);
    save();
    return;
  }
  balance(false);
  // A hand needs two players, so balancing is asked for again with true when the first pass leaves
  // fewer.
  if (occupiedSeats() < 2) balance(true);

  // The button moves to the next occupied seat. From seat 7 of 9 with seat 8 empty, k = 2 gives (7
  // + 2) mod 9 = 0; its own seat is tried last.
  for (int k = 1; k <= T; ++k) {
    const int c = (s_.button + k) % T;
    if (s_.seats[c]) {
      s_.button = c;
      break;
    }
  }
  // Hand numbers name the kept records, which must stay apart: past the
  // bound the numbering starts again from the lowest number a game starts at.
  s_.handNo = s_.handNo < kMaxHandNo ? s_.handNo + 1 : kFirstHandNo;
  s_.ranges.assign(T, std::nullopt);
  s_.handFlags.assign(T, HandFlags{});
  const Level lv = level();
  HandInput in;
  in.handId = s_.handNo;
  in.button = s_.button;
  in.sb = lv.sb;
  in.bb = lv.bb;
  in.ante = lv.ante;
  in.anteType = handAnte(lv.anteType);
  for (const auto& seat : s_.seats) {
    if (!seat) {
      // Empty seats are passed on as blank entries, so seat numbers in the hand match those of the
      // tournament.
      in.seats.emplace_back();
      continue;
    }
    // The id "hero" is what heroToAct looks for in the hand.
    in.seats.push_back(SeatInput{seat->hero ? "hero" : seat->persona.id, seat->persona.name, seat->stack});
  }
  auto hand = startHand(in, rng_);
  if (!hand) {
    log("donne impossible : " + hand.error().text.fr);
    return;
  }
  s_.hand = std::move(*hand);
  heroDeadline_ = 0;
  pending_.reset();
  handStartAt_ = now + pace().startMs;
  // Called once the new hand is in place, because the names to request are derived from it.
  requestHandSolutions();

  if (rng_.chance(0.015) && s_.settings.chat) {
    std::vector<int> bots;
    for (int c = 0; c < T; ++c)
      if (s_.seats[c] && !s_.seats[c]->hero) bots.push_back(c);
    if (!bots.empty()) {
      const SeatRecord& b = *s_.seats[rng_.pick(bots)];
      if (rng_.chance(b.persona.chat)) say(b.persona.name, rng_.pick(greetingLines()).current());
    }
  }
  changed(kChangedHand | kChangedTable);
  // A hand can be over as soon as it is dealt, and it is then settled before the state is saved.
  if (s_.hand->done) endHand(now);
  save();
}

}  // namespace vaskel
