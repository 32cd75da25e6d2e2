/*
 * Supplies the fixed lookups the tournament state relies on and the consistency check that decides
 * whether a state is acceptable. Pace settings resolve through one static table, with a fallback
 * so that a pace is found for any settings. The check reads the state without changing it and
 * returns at the first broken rule, with a message in French and English. Its order matters: sizes
 * and single values are settled first, then seats, then the hand in progress, and the chip total
 * last, since later steps index and add up what earlier ones have bounded.
 */
#include "tournament/tournament_state.h"

#include <cmath>
#include <set>

#include "tournament/structure.h"

namespace vaskel {

// The return after the switch covers a value outside the three phases, which reads as "playing".
const char* phaseName(Phase p) {
  switch (p) {
    case Phase::Playing:
      return "playing";
    case Phase::Busted:
      return "busted";
    case Phase::Won:
      return "won";
  }
  return "playing";
}

// Built once on first call and kept for the life of the program, so pointers and references to its
// entries stay valid. Entries are found by id, so their order is free, but paceOf needs "normal",
// "rapide" and "turbo" to exist.
const std::vector<PaceInfo>& paceTable() {
  static const std::vector<PaceInfo> table = {
      {"reel",
       {"Temps réel", "Real time"},
       {"Comme en ligne : les bots prennent leur temps, ~60 mains par heure.",
        "Like online: the bots take their time, ~60 hands per hour."},
       1,
       2.3,
       1.6,
       2200},
      {"normal",
       {"Normal", "Normal"},
       {"Bots plus vifs, horloge en temps réel.", "Faster bots, real-time clock."},
       1,
       1,
       1,
       500},
      {"rapide",
       {"Rapide", "Fast"},
       {"Horloge et bots deux fois plus rapides.", "Clock and bots twice as fast."},
       2,
       0.5,
       0.6,
       250},
      {"turbo",
       {"Turbo", "Turbo"},
       {"Horloge ×4, bots quasi instantanés.", "Clock ×4, near-instant bots."},
       4,
       0.22,
       0.35,
       80},
  };
  return table;
}

// Exact, case-sensitive match; null when no entry has this id.
const PaceInfo* findPace(std::string_view id) {
  for (const PaceInfo& p : paceTable())
    if (id == p.id) return &p;
  return nullptr;
}

// A pace id wins over the numeric speed. Speed counts only when no pace is set: 4 gives turbo, 2
// gives rapide, anything else normal. A pace that is set but unknown gives normal, even with speed
// 4.
const PaceInfo& paceOf(const TableSettings& s) {
  if (s.pace)
    if (const PaceInfo* p = findPace(*s.pace)) return *p;
  if (!s.pace && s.speed == 4) return *findPace("turbo");
  if (!s.pace && s.speed == 2) return *findPace("rapide");
  return *findPace("normal");
}

// A stored total takes precedence; otherwise each entrant counts for one starting stack, so 18
// entrants at 500 make 9000. The cast comes first so that the product is computed in Chips.
Chips totalChipsOf(const TournamentState& s) {
  return s.totalChips ? *s.totalChips : static_cast<Chips>(s.cfg.fieldSize) * startingStack(s.cfg);
}

namespace {

// Takes the French text first, then the English.
Error bad(const std::string& fr, const std::string& en) {
  return makeError("partie sauvegardée incohérente : " + fr, "inconsistent saved game: " + en);
}

bool finite(double x) { return std::isfinite(x); }

}  // namespace

Status validateState(const TournamentState& s) {
  if (s.v != kStateVersion) return bad("version inconnue", "unknown version");
  if (Status ok = validateConfig(s.cfg); !ok) return ok.error();
  const int T = s.cfg.seatsPerTable;
  // The seat loops below index up to T, so this size must hold before them.
  if (static_cast<int>(s.seats.size()) != T)
    return bad("un siège par place de la table attendu", "expected one seat per place at the table");
  if (s.tournamentId < 100000 || s.tournamentId > 999999) return bad("tournamentId", "tournamentId");
  if (!finite(s.clockMs) || s.clockMs < 0 || s.clockMs > kMaxLevelIdx * s.cfg.levelMinutes * 60000.0)
    return bad("clockMs", "clockMs");
  // Checked for range only, not against clockMs: the clock may pass into the next level during a
  // hand, and the level changes at the next deal.
  if (s.levelIdx < 0 || s.levelIdx > kMaxLevelIdx) return bad("levelIdx", "levelIdx");
  if (s.handNo < 0 || s.handNo > kMaxHandNo) return bad("handNo", "handNo");
  if (s.tableNo < 1 || s.tablesLast < 0) return bad("numéro de table", "table number");
  if (s.button < 0 || s.button >= T) return bad("bouton", "button");
  if (s.personaSeq < 1) return bad("personaSeq", "personaSeq");
  if (!finite(s.timebankMs) || s.timebankMs < 0 || s.timebankMs > kTimebankMs)
    return bad("réserve de temps", "time bank");
  if (!finite(s.startedAt)) return bad("startedAt", "startedAt");
  if (s.verdicts.size() > kMaxVerdicts || s.records.size() > kMaxRecords || s.chat.size() > kMaxChat ||
      s.hh.size() > kMaxHistories)
    return bad("liste trop longue", "list too long");
  std::set<int64_t> recordIds;
  for (const HandRecord& rec : s.records)
    if (!recordIds.insert(rec.id).second) return bad("deux mains enregistrées de même numéro", "two hand records with the same number");
  // Empty is accepted here and for the ranges; otherwise there must be one entry per place, empty
  // seats included.
  if (!s.handFlags.empty() && static_cast<int>(s.handFlags.size()) != T)
    return bad("un jeu d’indicateurs par siège attendu", "expected one set of flags per seat");
  if (!s.ranges.empty() && static_cast<int>(s.ranges.size()) != T)
    return bad("une range par siège attendue", "expected one range per seat");
  for (const auto& r : s.ranges)
    if (r)
      for (float w : *r)
        if (!(w >= 0 && w <= 1)) return bad("poids de range hors de [0, 1]", "range weight outside [0, 1]");
  if (Status ok = validateField(s.field); !ok) return ok.error();
  // The prize table must have exactly as many entries as the config pays places, whether that
  // number is set or derived from the field size.
  const size_t paid = static_cast<size_t>(
      paidPlacesFor(s.cfg.fieldSize, s.cfg.paidPlaces ? std::optional<double>(*s.cfg.paidPlaces) : std::nullopt));
  if (s.payouts.size() != paid) return bad("table des prix", "prize table");
  for (double p : s.payouts)
    if (!finite(p) || p < 0) return bad("table des prix", "prize table");

  int heroes = 0, occupied = 0;
  std::set<std::string> ids;
  Chips seatChips = 0;
  for (const auto& seat : s.seats) {
    if (!seat) continue;
    ++occupied;
    // A seat with no chips is refused: a player who is out leaves the seat empty.
    if (seat->stack <= 0 || seat->stack > kMaxChips) return bad("tapis d’un siège", "seat stack");
    if (!finite(seat->tilt) || seat->tilt < 0 || seat->tilt > 1 || seat->tiltHands < 0)
      return bad("tilt d’un siège", "seat tilt");
    if (seat->hero) {
      // Bot ids must be unique among the seats, and "hero" is reserved because the hand comparison
      // below uses it for the hero's seat.
      ++heroes;
    } else if (seat->persona.id.empty() || seat->persona.id == "hero" || !ids.insert(seat->persona.id).second) {
      return bad("identifiant de bot absent ou en double", "missing or repeated bot id");
    }
    seatChips += seat->stack;
  }
  if (heroes > 1) return bad("plusieurs héros", "more than one hero");
  // While playing, the hero must be seated with at least one opponent, at this table or in the
  // field. Once the tournament is over, a finishing place and a prize are required instead, and
  // the hero may be absent.
  if (s.phase == Phase::Playing) {
    if (heroes != 1) return bad("le héros joue mais n’est pas assis", "the hero plays but is not seated");
    if (occupied + s.field.size() < 2) return bad("moins de deux joueurs", "fewer than two players");
  } else if (!s.finishPlace || *s.finishPlace < 1 || !s.prize || !finite(*s.prize)) {
    return bad("place finale absente", "missing finishing place");
  }

  if (s.hand) {
    const HandState& h = *s.hand;
    // The hand must be valid in itself before its size and seats are read.
    if (Status ok = validateHand(h); !ok) return ok.error();
    if (h.n != T) return bad("main d’une autre taille de table", "hand of another table size");
    // A finished hand is not compared with the seats.
    if (!h.done) {
      // The seats hold the stacks at the start of the hand in progress.
      for (int c = 0; c < T; ++c) {
        const auto& seat = s.seats[c];
        // Both sides must agree on which places are taken, before any id or stack is compared.
        if (seat.has_value() != h.occupied(c))
          return bad("sièges et main en désaccord", "seats disagree with the hand");
        if (!seat) continue;
        const std::string id = seat->hero ? "hero" : seat->persona.id;
        if (h.seat(c).id != id || h.seat(c).startStack != seat->stack)
          return bad("sièges et main en désaccord", "seats disagree with the hand");
      }
    }
  }
  // Seats keep their start-of-hand stacks during a hand, so chips already bet are still counted
  // here: a player who began with 1500 and bet 300 counts for 1500, and the pot must not be added.
  if (seatChips + fieldChips(s.field) != totalChipsOf(s))
    return bad("les jetons en jeu ne font pas le total du tournoi", "chips in play do not add up to the total");
  return okStatus();
}

}  // namespace vaskel
