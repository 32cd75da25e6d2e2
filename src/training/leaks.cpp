/*
 * Extracts preflop decisions from graded hands, keeps them in a capped log, and derives per-spot
 * statistics, tendencies and replay grades from them. A hand enters through appendHandDecisions,
 * which calls decisionsFromHand, skips decisions already stored and updates the list of costly
 * hands. For reading, spotLines groups records by kind, position and player band, then passes each
 * group through freqPair and tendencyText. The four-value arrays share one category order, which
 * kLeakCatIds ties to the text ids. Spot lines point into the records they were built from, so
 * those records must outlive them and stay in place.
 */
#include "training/leaks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cctype>
#include <set>

#include "coach/verdict.h"
#include "core/format.h"
#include "core/json_text.h"

namespace vaskel {

using Json = nlohmann::json;

namespace {

// Shares are compared with this slack so that a gap of exactly 8 points,
// computed from rounded frequencies, is not lost to binary rounding.
constexpr double kShareSlack = 1e-9;

// Rounds to the nearest multiple of step, so a frequency of 0.33349 with step 0.001 becomes about
// 0.333.
double rounded(double x, double step) { return std::round(x / step) * step; }

// A missing key and a value of another type both read as empty, so callers need a single empty()
// test for either case.
std::string str(const Json& j, const char* k) {
  auto it = j.find(k);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool finiteNumber(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()); }
double num(const Json& j, const char* k, double fallback = 0) {
  auto it = j.find(k);
  return it != j.end() && finiteNumber(*it) ? it->get<double>() : fallback;
}
bool flag(const Json& j, const char* k) {
  auto it = j.find(k);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}
// Accepts 12 and 12.0 alike. The bound lies just under 2^53 (about 9.007e15), up to which a double
// holds integers exactly, so a later cast to int64_t loses nothing.
bool wholeNumber(const Json& j) {
  return finiteNumber(j) && std::floor(j.get<double>()) == j.get<double>() && std::fabs(j.get<double>()) < 9.0e15;
}

// Four finite numbers, or none.
std::optional<std::array<double, 4>> fourNumbers(const Json& j) {
  if (!j.is_array() || j.size() != 4) return std::nullopt;
  std::array<double, 4> out{};
  for (int i = 0; i < 4; ++i) {
    // One bad element rejects the whole array, because a distribution with a hole would distort
    // the averages freqPair takes.
    if (!finiteNumber(j[i])) return std::nullopt;
    out[i] = j[i].get<double>();
  }
  return out;
}


}  // namespace

int leakCatIndex(std::string_view cat) {
  for (int i = 0; i < 4; ++i)
    if (cat == kLeakCatIds[i]) return i;
  return -1;
}

// The keys ev and rz are written only when the record has them, so an absent key stands for an
// unset value.
Json decisionJson(const DecisionRecord& r) {
  Json j{{"t", r.t},         {"tid", r.tid},     {"hid", r.hid},       {"at", r.at},       {"kind", r.kind},
         {"label", r.label}, {"pos", r.pos},     {"n", r.n},           {"eff", r.eff},     {"hand", r.hand},
         {"cls", r.cls},     {"cat", r.cat},     {"taken", r.taken},   {"best", r.best},   {"bestFreqs", r.bestFreqs},
         {"f", r.f},         {"loss", r.loss},   {"close", r.close},   {"exact", r.exact}, {"src", r.src},
         {"icm", r.icm},     {"pn", r.pn}};
  if (r.ev) {
    Json ev = Json::array();
    // A category without an EV is written as null rather than skipped, which keeps each position
    // in the array tied to its category.
    for (const auto& e : *r.ev) ev.push_back(e ? Json(*e) : Json(nullptr));
    j["ev"] = ev;
  }
  if (r.rz) j["rz"] = *r.rz;
  return j;
}

std::vector<LeakHand> parseLeakHands(std::string_view text) {
  std::vector<LeakHand> out;
  auto j = parseJson(text);
  if (!j || !j->is_array()) return out;
  for (const Json& e : *j) {
    // The contains test has to come before e["rec"]: on a const object, operator[] with a missing
    // key is undefined behaviour in this JSON library.
    if (!e.is_object() || str(e, "key").empty() || !e.contains("rec") || !e["rec"].is_object()) continue;
    auto loss = e.find("loss");
    if (loss == e.end() || !finiteNumber(*loss)) continue;
    out.push_back({str(e, "key"), loss->get<double>(), e["rec"]});
  }
  return out;
}

Json leakHandsJson(const std::vector<LeakHand>& hands) {
  Json a = Json::array();
  for (const LeakHand& h : hands) a.push_back(Json{{"key", h.key}, {"loss", h.loss}, {"rec", h.rec}});
  return a;
}

// The report rebuilds this key from a record's tid and hid to tell whether its hand was kept, so
// both sides must go through this function.
std::string leakHandKey(const std::string& tid, int64_t recordId) { return tid + "|" + std::to_string(recordId); }

// A verdict that fails a check is skipped on its own and the rest of the hand is still read. The
// result is empty when the record has no verdict array.
std::vector<DecisionRecord> decisionsFromHand(const Json& rec, const std::string& tkey, double t) {
  std::vector<DecisionRecord> out;
  if (!rec.is_object()) return out;
  auto verdicts = rec.find("verdicts");
  if (verdicts == rec.end() || !verdicts->is_array()) return out;
  // The id of the hand record takes precedence over the handId in each verdict, so that the
  // records and the kept hand end up under the same key.
  const bool hasId = rec.contains("id") && wholeNumber(rec["id"]);
  for (const Json& hv : *verdicts) {
    if (!hv.is_object() || !hv.contains("at") || !wholeNumber(hv["at"]) || hv["at"].get<double>() < 0) continue;
    auto vi = hv.find("v");
    if (vi == hv.end() || !vi->is_object()) continue;
    const Json& v = *vi;
    // A missing street reads as 0 through the fallback of num and therefore passes as preflop.
    if (!flag(v, "evaluated") || num(v, "street") != 0) continue;
    DecisionRecord r;
    r.cat = str(v, "cat");
    r.pos = str(v, "pos");
    r.kind = str(v, "kind");
    auto freqs = v.contains("solverFreqs") ? fourNumbers(v["solverFreqs"]) : std::nullopt;
    // The fallback of -1 makes a missing class fail the cls < 0 test below, while class 0 stays
    // valid.
    const double cls = num(v, "cls", -1);
    if (leakCatIndex(r.cat) < 0 || r.pos.empty() || r.kind.empty() || !freqs || cls < 0) continue;
    r.t = t;
    r.tid = tkey;
    r.hid = hasId ? rec["id"].get<int64_t>() : static_cast<int64_t>(num(v, "handId"));
    r.at = hv["at"].get<int>();
    r.label = str(v, "label");
    // A missing player count becomes 0, which playersBand later places in the 3 to 6 band.
    r.n = static_cast<int>(std::clamp(num(v, "nPlayers"), 0.0, 10.0));
    r.eff = std::max(0.0, num(v, "effBB"));
    r.hand = str(v, "hand");
    r.cls = static_cast<int>(cls);
    r.taken = str(v, "taken");
    r.best = str(v, "best");
    r.bestFreqs = str(v, "bestFreqs");
    for (int i = 0; i < 4; ++i) r.f[i] = rounded(std::clamp((*freqs)[i], 0.0, 1.0), 0.001);
    // A negative loss is raised to 0, so a decision cannot offset the losses of others when they
    // are summed.
    r.loss = std::max(0.0, num(v, "evLossBB"));
    r.close = flag(v, "close");
    r.exact = flag(v, "exact");
    r.src = str(v, "source");
    // Judged under ICM: by the ICM library (its meta) or priced in money at a
    // final table (the ICM values of the taken and best actions).
    r.icm = (v.contains("icmMeta") && v["icmMeta"].is_object()) || (v.contains("icm") && v["icm"].is_object());
    r.pn = passiveName(str(v, "passiveName"));
    // Categories without a finite EV stay empty inside the array. If none has one, r.ev itself
    // stays unset, so a set r.ev holds at least one value.
    if (auto ev = v.find("evByCat"); ev != v.end() && ev->is_object() && !ev->empty()) {
      std::array<std::optional<double>, 4> e{};
      bool any = false;
      for (int i = 0; i < 4; ++i)
        if (auto x = ev->find(kLeakCatIds[i]); x != ev->end() && finiteNumber(*x)) {
          e[i] = rounded(x->get<double>(), 0.01);
          any = true;
        }
      if (any) r.ev = e;
    }
    if (const double rz = num(v, "raiseToBB"); rz > 0) r.rz = rz;
    out.push_back(std::move(r));
  }
  return out;
}

int appendHandDecisions(std::vector<DecisionRecord>& log, std::vector<LeakHand>& leakHands, const std::string& tkey,
                        const Json& handRecord, double t) {
  std::vector<DecisionRecord> fresh = decisionsFromHand(handRecord, tkey, t);
  if (fresh.empty()) return 0;
  // Hand id and event index identify a decision within one tournament. The set is filled from the
  // whole log on each call, so the cost grows with the log.
  std::set<std::pair<int64_t, int>> stored;
  for (const DecisionRecord& r : log)
    if (r.tid == tkey) stored.insert({r.hid, r.at});
  // A mistake loses at least kLeakMistakeBB, so worst stays at -1 exactly when no new decision is
  // a mistake.
  double worst = -1;
  int added = 0;
  for (DecisionRecord& r : fresh) {
    // Inserting while testing also drops a decision that appears twice within the same hand
    // record.
    if (!stored.insert({r.hid, r.at}).second) continue;
    if (r.mistake()) worst = std::max(worst, r.loss);
    log.push_back(std::move(r));
    ++added;
  }
  // New records go to the back, so the excess is cut from the front: with 6,003 records, the first
  // three go.
  if (log.size() > kDecisionLogCap) log.erase(log.begin(), log.end() - kDecisionLogCap);
  if (worst >= 0) {
    // The records in fresh may have been moved from by now, but hid is a plain integer and a move
    // leaves it readable.
    const int64_t id = handRecord.contains("id") && wholeNumber(handRecord["id"]) ? handRecord["id"].get<int64_t>()
                                                                                  : fresh.front().hid;
    const std::string key = leakHandKey(tkey, id);
    // Removes an earlier entry for this hand first, so that each key appears once in the list.
    leakHands.erase(std::remove_if(leakHands.begin(), leakHands.end(), [&](const LeakHand& h) { return h.key == key; }),
                    leakHands.end());
    Json rec = handRecord;
    rec["text"] = "";
    leakHands.push_back({key, worst, std::move(rec)});
    // Sorting by loss before the cut makes resize drop the cheapest hands. On equal losses the
    // sort keeps the existing entries ahead of the one just added.
    std::stable_sort(leakHands.begin(), leakHands.end(),
                     [](const LeakHand& a, const LeakHand& b) { return a.loss > b.loss; });
    if (leakHands.size() > kLeakHandsCap) leakHands.resize(kLeakHandsCap);
  }
  return added;
}

// The heads-up test must come first, since 2 also satisfies n <= 6. So 0 and 6 give band 6, and 7
// gives 9.
int playersBand(int n) { return n == 2 ? 2 : n <= 6 ? 6 : 9; }

Text bandLabel(int band) {
  if (band == 2) return {"Tête-à-tête", "Heads-up"};
  if (band == 6) return {"3 à 6 joueurs", "3 to 6 players"};
  return {"7 à 9 joueurs", "7 to 9 players"};
}

// The passive word depends on pn and the raise size is added only when rz is given. An index
// outside the first three categories reads as all-in.
Text leakCatLabel(int cat, const std::string& pn, std::optional<double> rz) {
  switch (cat) {
    case kFold: return {"Fold", "Fold"};
    case kPassive:
      if (pn == "limp") return {"Limp", "Limp"};
      if (pn == "check") return {"Check", "Check"};
      return {"Call", "Call"};
    case kRaise:
      if (rz) return {"Relance à " + oneDecimal(*rz, Lang::Fr) + " BB", "Raise to " + oneDecimal(*rz, Lang::En) + " BB"};
      return {"Relance", "Raise"};
    default: return {"Tapis", "All-in"};
  }
}

// Counts the category played in each record and sums the solver's frequencies, then divides both
// by the number of records: 8 folds in 20 decisions give mine[0] = 0.4. An empty list returns
// zeros before the division. A record with an unknown category still counts in the divisor.
FreqPair freqPair(const std::vector<const DecisionRecord*>& records) {
  FreqPair p;
  if (records.empty()) return p;
  for (const DecisionRecord* r : records) {
    const int c = leakCatIndex(r->cat);
    if (c >= 0) p.mine[c] += 1;
    for (int i = 0; i < 4; ++i) p.solver[i] += r->f[i];
  }
  const double n = static_cast<double>(records.size());
  for (int i = 0; i < 4; ++i) {
    p.mine[i] /= n;
    p.solver[i] /= n;
  }
  return p;
}

// Gaps are compared by size and returned with their sign. With mine 0.5 / 0.5 and solver 0.4 /
// 0.6, fold is at +0.1 and passive at -0.1. The slack keeps the earlier category even if rounding
// makes the second gap a hair larger.
CatGap largestGap(const FreqPair& f) {
  CatGap g{0, f.mine[0] - f.solver[0]};
  for (int i = 1; i < 4; ++i) {
    const double d = f.mine[i] - f.solver[i];
    if (std::fabs(d) > std::fabs(g.d) + kShareSlack) g = {i, d};
  }
  return g;
}

std::optional<Text> tendencyText(int n, const FreqPair& f, const std::string& pn) {
  if (n < kTendencyMinDecisions) return std::nullopt;
  const auto [best, gap] = largestGap(f);
  if (std::fabs(gap) < kTendencyMinGap - kShareSlack) return std::nullopt;
  const long p = static_cast<long>(roundHalfUp(100 * std::fabs(gap)));
  const std::string verbFr = pn == "limp" ? "limpes" : pn == "check" ? "checkes" : "payes";
  const std::string verbEn = pn == "limp" ? "limp" : pn == "check" ? "check" : "call";
  // Both tables are indexed by category, so their rows must stay in the order of LeakCat.
  const Text tooOften[4] = {{"Tu te couches trop", "You fold too often"},
                            {"Tu " + verbFr + " trop", "You " + verbEn + " too often"},
                            {"Tu relances trop", "You raise too often"},
                            {"Tu pars trop à tapis", "You shove too often"}};
  const Text notEnough[4] = {{"Tu ne te couches pas assez", "You don't fold enough"},
                             {"Tu ne " + verbFr + " pas assez", "You don't " + verbEn + " enough"},
                             {"Tu ne relances pas assez", "You don't raise enough"},
                             {"Tu ne pars pas assez à tapis", "You don't shove enough"}};
  // The gap cannot be zero here, because the threshold above has already turned small gaps away.
  const bool more = gap > 0;
  const Text& head = more ? tooOften[best] : notEnough[best];
  return Text{head.fr + " : " + std::to_string(p) + (more ? " points de plus" : " points de moins") +
                  " que le solveur avec les mêmes mains.",
              head.en + ": " + std::to_string(p) + (more ? " points more" : " points less") +
                  " than the solver with the same hands."};
}

// The pointers refer to the caller's vector and not to ptrs, so the lines stay valid after this
// local list is gone.
std::vector<SpotLine> spotLines(const std::vector<DecisionRecord>& records) {
  std::vector<const DecisionRecord*> ptrs;
  ptrs.reserve(records.size());
  for (const DecisionRecord& r : records) ptrs.push_back(&r);
  return spotLines(ptrs);
}

// One pass groups the records and adds up losses, and a second derives shares and tendencies once
// each group is complete.
std::vector<SpotLine> spotLines(const std::vector<const DecisionRecord*>& records) {
  std::vector<SpotLine> lines;
  std::vector<std::vector<const DecisionRecord*>> members;
  std::map<std::string, size_t> index;
  for (const DecisionRecord* r : records) {
    const int band = playersBand(r->n);
    std::string key = r->kind + "|" + r->pos + "|" + std::to_string(band);
    // lines.size() is the position the new line takes when it is pushed below. The map keeps its
    // own copy of key, so moving key into the line afterwards does no harm.
    auto [it, inserted] = index.try_emplace(key, lines.size());
    if (inserted) {
      SpotLine l;
      l.key = std::move(key);
      l.kind = r->kind;
      l.pos = r->pos;
      l.band = band;
      l.bandText = bandLabel(band);
      l.kindLabel = kindLabel(r->kind);
      l.pn = r->pn;
      lines.push_back(std::move(l));
      members.emplace_back();
    }
    // The reference is taken after the push_back, which may reallocate lines and would invalidate
    // one taken earlier.
    SpotLine& l = lines[it->second];
    members[it->second].push_back(r);
    ++l.n;
    if (r->mistake()) {
      ++l.errors;
      l.evLost += r->loss;
      // On equal loss and equal time, the record later in the input wins.
      if (!l.worst || r->loss > l.worst->loss || (r->loss == l.worst->loss && r->t >= l.worst->t)) l.worst = r;
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    SpotLine& l = lines[i];
    // A line is created together with its first record, so l.n is at least 1. Losing 3 BB over 40
    // decisions gives 7.5.
    l.per100 = 100 * l.evLost / l.n;
    l.freqs = freqPair(members[i]);
    l.enough = l.n >= kTendencyMinDecisions;
    l.tendency = tendencyText(l.n, l.freqs, l.pn);
  }
  // Sorting has to wait until here, because index and members refer to lines by their position
  // before the sort.
  std::stable_sort(lines.begin(), lines.end(), [](const SpotLine& a, const SpotLine& b) {
    if (a.evLost != b.evLost) return a.evLost > b.evLost;
    return a.n > b.n;
  });
  return lines;
}

int bestCategory(const std::string& bestLabel) {
  std::string s = bestLabel;
  // The cast to unsigned char is required: the labels hold UTF-8 bytes, and tolower is undefined
  // for negative values other than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto starts = [&](std::string_view p) { return s.compare(0, p.size(), p) == 0; };
  if (starts("fold")) return kFold;
  if (starts("tapis") || starts("all-in")) return kAllin;
  if (starts("relance") || starts("mise") || starts("raise") || starts("bet")) return kRaise;
  return kPassive;
}

ReplayGrade replayGrade(const DecisionRecord& r, int cat) {
  ReplayGrade g;
  g.best = bestCategory(r.best);
  // An index outside the four categories returns the reference alone, with right false, and does
  // not touch the arrays.
  if (cat < 0 || cat > 3) return g;
  // top is sure to be set after the loop, because the chosen category has an EV itself. With EVs
  // 0, -0.3, 0.4 and none, choosing fold gives a loss of 0.4.
  if (r.ev && !r.icm && (*r.ev)[cat]) {
    std::optional<double> top;
    for (const auto& e : *r.ev)
      if (e && (!top || *e > *top)) top = e;
    g.evLoss = std::max(0.0, *top - *(*r.ev)[cat]);
  }
  if (cat == g.best) g.right = true;
  else if (r.icm) g.right = false;
  else g.right = r.f[cat] >= 0.2 || (g.evLoss && *g.evLoss < kLeakMistakeBB);
  return g;
}

std::vector<int> replayButtons(const DecisionRecord& r) {
  const int played = leakCatIndex(r.cat), best = bestCategory(r.best);
  std::vector<int> out;
  for (int c = 0; c < 4; ++c) {
    // This test comes first, so a spot with a free check offers no fold even when fold was played
    // or is the reference.
    if (c == kFold && r.pn == "check") continue;
    if (c == kFold || r.f[c] > 0.001 || c == played || c == best) out.push_back(c);
  }
  return out;
}

// The report passes a band (2, 6 or 9) as players, and the thresholds here sort bands and real
// player counts the same way.
std::string leakNotion(const std::string& kind, int players) {
  if (kind == "pushfold") return players == 2 ? "push-hu" : "push-multi";
  if (kind == "callShove") return "call-shove";
  if (kind == "huSb") return "hu-sb-first";
  if (kind == "huBb") return "hu-bb-defense";
  if (kind == "limped") return players == 2 ? "hu-bb-vs-limp" : "";
  if (kind == "vs3bet") return players == 2 ? "hu-vs-3bet" : "";
  if (kind == "open" || kind == "sbOpen") return players <= 6 ? "open-6max" : "open-9max";
  if (kind == "bbDefend") return players <= 6 ? "bb-defense-6max" : "bb-defense-9max";
  if (kind == "vsOpen") return players > 6 ? "vs-open-9max" : "";
  return "";
}

}  // namespace vaskel
