// Adapters for the poker core: cards, classes, ranges, the generator,
// evaluation and equity.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "api/args.h"
#include "core/assets.h"
#include "core/equity.h"
#include "core/eval.h"
#include "core/rng.h"

namespace vaskel::api {

namespace {

// Writes no leading zeros: 255 gives "0xff" and 0 gives "0x0". The longest result, "0x" with eight
// digits and the closing NUL, takes 11 of the 16 bytes.
std::string hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", v);
  return buf;
}

// Shared reply of range.parse, range.top and range.band, so the page reads a range the same way
// whichever command built it.
Json rangeResult(const Range& r) {
  return Json{{"weights", rangeJson(r)}, {"text", rangeText(r)}, {"width", rangeWidth(r)}};
}

// Names come out in the sequence of the order itself, so in the reply of "order" names[i] belongs
// to indexes[i].
Json orderNames(const Order& o) {
  Json names = Json::array();
  for (int c : o) names.push_back(handClass(c).name);
  return names;
}


// Reads a list of two-card hands that can all be dealt from one deck. `seen` gathers the cards of
// the hands read so far, one bit a card, and a hand that meets it is refused. A malformed entry is
// reported under its own index, such as hands[1], while a shared card is reported against the
// whole list.
Result<std::vector<Combo>> argHands(const Json& args, const char* field) {
  VASKEL_TRY(v, argField(args, field));
  if (!v->is_array() || v->empty()) return argError(field, "liste de mains attendue", "expected a list of hands");
  std::vector<Combo> hands;
  CardMask seen = 0;
  for (size_t i = 0; i < v->size(); ++i) {
    auto combo = comboFromJson((*v)[i], std::string(field) + "[" + std::to_string(i) + "]");
    if (!combo) return combo.error();
    // Tested before the hand joins `seen`; the other way round each hand would collide with
    // itself.
    if (seen & combo->mask()) return argError(field, "une carte sert deux fois", "a card is used twice");
    seen |= combo->mask();
    hands.push_back(*combo);
  }
  return hands;
}

// Evaluator speed for comparing builds (native CLI against core.wasm): the
// same loops in both, timed with the steady clock.
Json benchEval(int randomHands, bool enumeration) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
  // The hands are dealt before the clock starts, so dealing is not part of the measured time. They
  // lie end to end, seven cards each: hand 2 starts at index 14.
  const std::vector<Card> hands = randomSevenCardHands(randomHands, 11);
  uint64_t sum = 0;
  auto t0 = Clock::now();
  for (int i = 0; i < randomHands; ++i) sum += evaluateHand(&hands[static_cast<size_t>(i) * 7], 7);
  auto t1 = Clock::now();
  Json out{{"randomHands", randomHands}, {"randomSeconds", seconds(t0, t1)}};
  // The floor of a nanosecond keeps the division finite when the clock shows no time elapsed
  // between the two readings, which a coarse clock can do on a small count.
  out["randomHandsPerSecond"] = randomHands / std::max(1e-9, seconds(t0, t1));
  if (enumeration) {
    // All 133,784,560 seven-card hands, each through evaluateHand(cards, 7).
    uint64_t count = 0;
    auto t2 = Clock::now();
    // `sum` carries on from the random loop, so the checksum depends on both loops. The time
    // includes the walk through the combinations and the callback, not the evaluator alone.
    forEachSevenCards([&](const Card* h) {
      sum += evaluateHand(h, 7);
      ++count;
    });
    auto t3 = Clock::now();
    out["enumerationHands"] = count;
    out["enumerationSeconds"] = seconds(t2, t3);
    out["enumerationHandsPerSecond"] = static_cast<double>(count) / std::max(1e-9, seconds(t2, t3));
  }
  out["checksum"] = sum;  // keeps the loops from being optimised away
  return out;
}

// The fast evaluator against the step-by-step rule, in whichever build runs
// it (core.wasm takes paths of its own): `hands` random hands of 5, 6 and 7
// cards read from a buffer, and with `all` the category counts of every
// seven-card hand through the enumeration's local array.
Json verifyEval(int count, bool all) {
  // Sizes run 5, 6, 7, 5 and so on, which spreads the count over the three hand lengths almost
  // evenly. With a count of 4 the buffer holds 5 + 6 + 7 + 5 = 23 cards.
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) sizes.push_back(5 + i % 3);
  const std::vector<Card> cards = randomHands(sizes, 2024);
  int mismatches = 0;
  Json first = nullptr;
  size_t at = 0;
  for (int n : sizes) {
    // The hands have no separators, so `at` adds up the sizes already passed: the first four start
    // at 0, 5, 11 and 18. `sizes` must therefore be the same list the cards were dealt from.
    const Card* hand = &cards[at];
    at += n;
    const HandValue fast = evaluateHand(hand, n), reference = evaluateHandReference(hand, n);
    if (fast == reference) continue;
    // The old value is compared, so only the first mismatch is kept as a sample while the count
    // goes on. `first` stays null when both evaluators agree on every hand.
    if (mismatches++ == 0)
      first = Json{{"cards", cardsText(hand, n)}, {"fast", hex(fast)}, {"reference", hex(reference)}};
  }
  Json out{{"checked", count}, {"mismatches", mismatches}, {"first", first}};
  if (all) {
    std::vector<int64_t> counts(9, 0);
    // The category is used directly as an index into nine counters, so it has to lie between 0 and
    // 8. The nine counts add up to 133,784,560, the number of seven-card hands.
    forEachSevenCards([&](const Card* h) { ++counts[handCategory(evaluateHand(h, 7))]; });
    out["categories"] = counts;
  }
  return out;
}

}  // namespace

// Each handler reads its arguments through VASKEL_TRY, which returns the first error at once, so
// the code below those lines works on values already checked. The order of the reads decides which
// error a caller with several bad fields sees.
void registerCoreCommands(Registry& r) {
  // The registry is asked when the command runs, not when it is added, so the names include
  // commands registered after this one.
  r.add("commands", [](const Json&) -> Result<Json> { return Json(registry().names()); });

  r.add("eval", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cards, argCards(args, "cards"));
    // The upper bound matters as much as the lower one: a board with two hole cards makes seven,
    // and the reference check above covers no longer hand.
    if (cards.empty() || cards.size() > 7)
      return argError("cards", "de 1 à 7 cartes attendues", "expected 1 to 7 cards");
    HandValue v = evaluateHand(cards);
    return Json{{"value", v},
                {"hex", hex(v)},
                {"category", categoryName(handCategory(v))},
                {"english", describeHandEnglish(v)},
                {"fr", describeHand(v, Lang::Fr)},
                {"en", describeHand(v, Lang::En)}};
  });

  r.add("classes", [](const Json&) -> Result<Json> {
    Json out = Json::array();
    for (const HandClass& h : handClasses())
      out.push_back({{"idx", h.idx}, {"name", h.name}, {"hi", h.hi}, {"lo", h.lo}, {"pair", h.pair},
                     {"suited", h.suited}, {"combos", h.comboCount()}});
    return out;
  });

  // Goes from two actual cards to their class, so different suits of the same kind of hand give
  // the same index.
  r.add("class.of", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(combo, argCombo(args, "cards"));
    int c = classOf(combo.a, combo.b);
    return Json{{"idx", c}, {"name", handClass(c).name}};
  });

  r.add("range.parse", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(range, argRange(args, "range"));
    return rangeResult(range);
  });

  r.add("range.top", [](const Json& args) -> Result<Json> {
    // The order is reached through a pointer and dereferenced where it is used, so no list is
    // copied to pick a range from it.
    VASKEL_TRY(order, argOrder(args, "order"));
    VASKEL_TRY(width, argNumber(args, "width"));
    return rangeResult(topOfOrder(*order, width));
  });

  r.add("range.band", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(order, argOrder(args, "order"));
    VASKEL_TRY(from, argNumber(args, "from"));
    VASKEL_TRY(to, argNumber(args, "to"));
    return rangeResult(bandOfOrder(*order, from, to));
  });

  r.add("range.percentile", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(order, argOrder(args, "order"));
    VASKEL_TRY(cls, argClass(args, "class"));
    return Json{{"pct", orderPercentile(*order, cls)}};
  });

  r.add("order", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(order, argOrder(args, "order"));
    return Json{{"indexes", *order}, {"names", orderNames(*order)}};
  });

  // Draws `count` values and returns them with the generator's state. Nothing is remembered here
  // between calls: a caller who wants the sequence to go on sends that state back with the next
  // request.
  r.add("rng.next", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(count, argInt(args, "count", 0, 100000, 1));
    std::string op = "nextU32";
    if (args.contains("op")) {
      VASKEL_TRY(o, argString(args, "op"));
      op = o;
    }
    Json values = Json::array();
    for (int i = 0; i < count; ++i) {
      if (op == "nextU32") values.push_back(rng.nextU32());
      else if (op == "next") values.push_back(rng.next());
      else if (op == "normal") values.push_back(rng.normal());
      else if (op == "int") {
        // Read inside the branch because only "int" needs `n`; the other operations work without
        // it. The limit 1 << 30, or 1,073,741,824, still fits a 32-bit int.
        VASKEL_TRY(n, argInt(args, "n", 1, 1 << 30));
        values.push_back(rng.integer(n));
      } else {
        return argError("op", "nextU32, next, int ou normal attendu", "expected nextU32, next, int or normal");
      }
    }
    // The state is read after the loop, so it already accounts for the values returned. With a
    // count of 0 the list is empty and the state is the one the request started from.
    return Json{{"values", values}, {"state", stateJson(rng.state())}};
  });

  r.add("equity.vsRange", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cls, argClass(args, "class"));
    // A range without hands is refused at the door, since an equity is an average over the
    // opponent's hands and there would be none to average.
    VASKEL_TRY(range, argNonEmptyRange(args, "range"));
    return Json{{"equity", equityVsRange(cls, range)}};
  });

  r.add("equity.rangeVsRange", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(a, argNonEmptyRange(args, "a"));
    VASKEL_TRY(b, argNonEmptyRange(args, "b"));
    return Json{{"equity", rangeVsRange(a, b)}};
  });

  r.add("equity.vsRandom", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cls, argClass(args, "class"));
    return Json{{"equity", equityVsRandom()[cls]}};
  });

  r.add("equity.matrix", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(a, argClass(args, "a"));
    VASKEL_TRY(b, argClass(args, "b"));
    // Has to come before the lookup, which indexes the table without a check of its own.
    if (!hasEquityMatrix()) return makeError("table d’équités absente", "equity matrix missing");
    // The table is one flat array, a row of kClassCount entries for each class `a`, with `b` as
    // the column.
    int raw = equityMatrixRaw()[a * kClassCount + b];
    // Maps the stored integer to 0 to 1: 0 gives 0, 65535 gives 1 and 32768 about 0.500008. The
    // divisor is a double because an integer division would turn everything below 65535 into 0.
    return Json{{"raw", raw}, {"equity", raw / 65535.0}};
  });

  r.add("equity.callEv", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cls, argClass(args, "class"));
    VASKEL_TRY(range, argNonEmptyRange(args, "range"));
    VASKEL_TRY(pot, argNumber(args, "pot"));
    VASKEL_TRY(toCall, argNumber(args, "toCall"));
    if (pot < 0) return argError("pot", "montant négatif refusé", "must not be negative");
    if (toCall < 0) return argError("toCall", "montant négatif refusé", "must not be negative");
    CallEv e = callEv(cls, range, pot, toCall);
    return Json{{"ev", e.ev}, {"eq", e.eq}, {"needed", e.needed}};
  });

  r.add("equity.monteCarlo", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hero, argCombo(args, "hero"));
    VASKEL_TRY(board, argCards(args, "board", true));
    VASKEL_TRY(trials, argInt(args, "trials", 1, 10000000, 2500));
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(list, argField(args, "ranges"));
    // An empty list passes this test. The upper limit of nine ranges makes ten players with the
    // hero.
    if (!list->is_array() || list->size() > 9)
      return argError("ranges", "liste de 0 à 9 ranges attendue", "expected a list of 0 to 9 ranges");
    if (board.size() > 5) return argError("board", "5 cartes au plus", "at most 5 cards");
    // The lambda gathers the board into one mask on the spot; a common bit means that a card would
    // be both on the table and in the hero's hand.
    if (hero.mask() & [&] { CardMask m = 0; for (Card c : board) m |= cardBit(c); return m; }())
      return argError("board", "une carte du tableau est dans la main", "a board card is in the hand");
    std::vector<Range> ranges;
    for (size_t i = 0; i < list->size(); ++i) {
      // The index goes into the field name, so an error points at the entry at fault, for instance
      // ranges[2].
      const std::string field = "ranges[" + std::to_string(i) + "]";
      auto rr = rangeFromJson((*list)[i], field);
      if (!rr) return rr.error();
      if (rangeWidth(*rr) <= 0) return argError(field, "range vide (aucune main)", "empty range (no hand)");
      ranges.push_back(*rr);
    }
    return Json{{"equity", equityMonteCarlo(hero, board, ranges, trials, rng)}};
  });

  r.add("equity.exact", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hands, argHands(args, "hands"));
    VASKEL_TRY(board, argCards(args, "board", true));
    VASKEL_TRY(samples, argInt(args, "samples", 1, 10000000, 20000));
    VASKEL_TRY(rng, argRng(args));
    if (board.size() > 5) return argError("board", "5 cartes au plus", "at most 5 cards");
    CardMask used = 0;
    // No overlap test is needed between the hands here, as argHands has already refused a shared
    // card. The mask serves the board check that follows.
    for (const Combo& h : hands) used |= h.mask();
    for (Card c : board)
      if (used & cardBit(c)) return argError("board", "une carte du tableau est dans une main", "a board card is in a hand");
    // Every hand needs the same five board cards out of what the hands leave.
    if (2 * hands.size() + 5 > 52)
      return argError("hands", "trop de mains : il ne reste pas assez de cartes pour compléter le tableau",
                      "too many hands: not enough cards are left to complete the board");
    // At most 23 hands get this far: they use 46 cards and the board five, 51 in all, while 24
    // hands would need 53.
    return Json{{"equities", equityExact(hands, board, rng, samples)}};
  });

  // {path}: the page could not fetch a file that a library asked for; the
  // load waiting for it ends as failed.
  r.add("asset.failed", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(path, argString(args, "path"));
    assetFailed(path);
    return Json(nullptr);
  });

  r.add("eval.verify", [](const Json& args) -> Result<Json> {
    // With 0 hands and `all` set, the random comparison is skipped and only the category counts
    // are made.
    VASKEL_TRY(hands, argInt(args, "hands", 0, 2000000, 100000));
    VASKEL_TRY(all, argBool(args, "all", false));
    return verifyEval(hands, all);
  });

  r.add("bench.eval", [](const Json& args) -> Result<Json> {
    // The default is 1 << 21, or 2,097,152 hands, and the ceiling 16,777,216. The full enumeration
    // is on unless the caller turns it off, so a quick measurement has to pass false.
    VASKEL_TRY(random, argInt(args, "random", 1, 1 << 24, 1 << 21));
    VASKEL_TRY(enumeration, argBool(args, "enumeration", true));
    return benchEval(random, enumeration);
  });
}

}  // namespace vaskel::api
