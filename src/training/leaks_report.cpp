/*
 * Builds the JSON of the leak page, with its texts in French and English, and the replay view of a
 * single decision. leakReport narrows the log to the chosen period, computes the spot lines once
 * and hands both to one builder per section. The weekly section reads the whole log whatever the
 * period, and the ICM section reads a log of its own. Records travel as pointers into the input
 * log, which must stay unchanged during the call. Days and weeks are cut in local time, from an
 * offset in minutes.
 */
#include "training/leaks_report.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "coach/verdict.h"
#include "core/format.h"
#include "training/learn_catalogue.h"

namespace vaskel {

using Json = nlohmann::json;

namespace {

// The reference action and its frequencies; an ICM verdict's frequencies
// already name the action ("Fold (ICM)").
std::string referenceText(const DecisionRecord& r) {
  // rfind with position 0 is a prefix test and is case-sensitive. "Relance à 2,2 BB" with "relance
  // 80 %, fold 20 %" is no match, so the frequencies follow the action in brackets.
  return r.bestFreqs.rfind(r.best, 0) == 0 ? r.bestFreqs : r.best + " (" + r.bestFreqs + ")";
}

// Indexed by category, in the order of kLeakCatIds.
constexpr const char* kCatColours[4] = {"#5A6670", "#4FA46B", "#D9634C", "#8E2C3A"};
// Display order of the positions. positionsJson puts names that are not listed here after these.
constexpr const char* kPositionOrder[] = {"UTG", "UTG+1", "MP", "LJ", "HJ", "CO", "BTN", "SB", "BB"};
// A position's plays differ from the solver's: shown from 3 points, flagged
// from 8 points over at least 20 decisions.
constexpr double kPlaysBadgeGap = 0.03;

Json text(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }
// An absent text becomes JSON null, so the key is still present in the output.
Json text(const std::optional<Text>& t) { return t ? text(*t) : Json(nullptr); }
// Runs one builder per language, so both versions of a text are made from the same numbers.
Text both(const std::function<std::string(Lang)>& f) { return {f(Lang::Fr), f(Lang::En)}; }

// "−1.5 BB", or "0 BB" when nothing is lost at one decimal.
std::string minusBB(double x, Lang l) {
  // The sign depends on the rounded tenths and not on x: 0.04 is 0.4 tenths, which rounds to 0 and
  // shows no minus.
  return (roundHalfUp(x * 10) > 0 ? "−" : "") + oneDecimal(x, l) + " BB";
}
// The result of plural is attached directly to the noun, so the nouns passed in must form their
// plural with that suffix.
std::string counted(int n, const char* fr, const char* en, Lang l) {
  return whole(n, l) + " " + (l == Lang::Fr ? fr : en) + plural(n, l);
}
// Changes ASCII capitals only. A label that starts with an accented letter keeps it, since its
// UTF-8 bytes lie outside A to Z.
std::string lowerFirst(std::string s) {
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}
// Used for band labels inside a sentence: "Tête-à-tête" becomes "tête-à-tête", with the accented
// bytes untouched.
std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
struct Civil {
  // Month and day both count from 1, so callers subtract 1 from m before indexing a month table.
  int y, m, d;
};
// Counts years from 1 March, which puts the leap day at the end of the year and makes month
// lengths regular. For z = 0: the shifted day is 719468, era 4, doe 135080, yoe 369, doy 306 and
// mp 10, which gives 1 January 1970.
Civil civilFromDays(int64_t z) {
  z += 719468;
  // An era is 400 years, or 146097 days. C++ division truncates toward zero, so negative days are
  // shifted first to get the floor.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out of the day count, so that dividing by 365 gives a year of the era from
  // 0 to 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are numbered from March = 0 to February = 11, and each run of five months from March
  // has 153 days.
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year that began before them, so the civil year
  // is one higher.
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}
// The offset is added to UTC before dividing. The floor matters for times before 1970, which a
// plain cast would round up into the next day. With an offset of 60, 23:30 UTC on day 0 falls on
// day 1.
int64_t localDay(double t, int tz) { return static_cast<int64_t>(std::floor((t + tz * 60000.0) / kDayMs)); }

// With no decisions per100 is 0, but correct is absent, so that the page can show a dash instead
// of a made-up percentage.
struct Stats {
  int n = 0, errors = 0;
  double evLost = 0;
  std::set<std::string> tids;
  double per100() const { return n ? 100 * evLost / n : 0; }
  std::optional<double> correct() const { return n ? std::optional<double>(1.0 - double(errors) / n) : std::nullopt; }
};
// Only mistakes add to evLost, so a loss of 0.04 or a close call counts as a decision and costs
// nothing. spotLines follows the same rule, which keeps the totals of the sections in agreement.
Stats statsOf(const std::vector<const DecisionRecord*>& rs) {
  Stats s;
  for (const DecisionRecord* r : rs) {
    ++s.n;
    s.tids.insert(r->tid);
    if (r->mistake()) {
      ++s.errors;
      s.evLost += r->loss;
    }
  }
  return s;
}
std::string pctOr(std::optional<double> share, Lang l) { return share ? pct(*share, l) : "—"; }

// The first spot line that lost something.
const SpotLine* worstLine(const std::vector<SpotLine>& lines) {
  // spotLines sorts by evLost, largest first, so the first line with a loss is also the costliest.
  // The pointer is valid only as long as the vector passed in.
  for (const SpotLine& l : lines)
    if (l.evLost > 0) return &l;
  return nullptr;
}

// Raw numbers sit next to their formatted texts. lines must come from the same records as rs, or
// the leak shown would not belong to the figures around it.
Json figuresJson(const std::vector<const DecisionRecord*>& rs, const std::vector<SpotLine>& lines) {
  const Stats s = statsOf(rs);
  const int k = static_cast<int>(s.tids.size());
  const SpotLine* w = worstLine(lines);
  Json j{{"decisions", s.n},
         {"tournaments", k},
         {"correct", s.correct() ? Json(*s.correct()) : Json(nullptr)},
         {"errors", s.errors},
         {"evLost", s.evLost},
         {"per100", s.per100()},
         {"decisionsText", text(both([&](Lang l) { return whole(s.n, l); }))},
         {"tournamentsText", text(both([&](Lang l) { return counted(k, "tournoi", "tournament", l); }))},
         {"correctText", text(both([&](Lang l) { return pctOr(s.correct(), l); }))},
         {"errorsText", text(both([&](Lang l) { return counted(s.errors, "erreur", "mistake", l); }))},
         {"evLostText", text(both([&](Lang l) { return minusBB(s.evLost, l); }))},
         {"evLostAmber", s.evLost > 0},
         {"per100Text", text(both([&](Lang l) {
            return oneDecimal(s.per100(), l) + (l == Lang::Fr ? " BB pour 100 décisions" : " BB per 100 decisions");
          }))}};
  // A position name is the same in both languages, so it fills both sides. Without a costly line,
  // a dash takes its place.
  if (w) {
    j["leakText"] = text(Text{w->pos, w->pos});
    j["leakSub"] = text(both([&](Lang l) {
      return (l == Lang::Fr ? w->kindLabel.fr : w->kindLabel.en) + " · " + minusBB(w->evLost, l);
    }));
  } else {
    j["leakText"] = text(Text{"—", "—"});
    j["leakSub"] = text(Text{"aucune erreur", "no mistakes"});
  }
  return j;
}

Text icmFamilyLabel(const std::string& family) {
  if (family == "open") return {"Ouverture (premier à entrer)", "Open (first in)"};
  if (family == "push") return {"Tapis en premier (push/fold)", "Shove first in (push/fold)"};
  if (family == "call") return {"Payer un tapis", "Calling a shove"};
  if (family == "vsRaise") return {"Face à une relance", "Facing a raise"};
  if (family == "vs3bet") return {"Face à un 3-bet ou plus", "Facing a 3-bet or more"};
  return {"Autres spots", "Other spots"};
}
// Any direction other than the two named here falls through to the wrong-action text.
Text icmDirectionLabel(const std::string& dir) {
  if (dir == "large") return {"trop large (tu joues, l’ICM se couche)", "too loose (you play, ICM folds)"};
  if (dir == "serre") return {"trop serré (tu te couches, l’ICM joue)", "too tight (you fold, ICM plays)"};
  return {"mauvaise action (relance au lieu de payer, ou l’inverse)",
          "wrong action (raise instead of call, or the other way round)"};
}

// Shows at most three lines, in the order icmLeakSummary returns them. Each pairs a spot family
// with a direction of error.
Json icmJson(const std::vector<IcmLogRecord>& log) {
  const IcmLeakSummary s = icmLeakSummary(log, "partie");
  Json lines = Json::array();
  for (size_t i = 0; i < s.lines.size() && i < 3; ++i) {
    const IcmLeakLine& l = s.lines[i];
    const Text fam = icmFamilyLabel(l.family), dir = icmDirectionLabel(l.dir);
    lines.push_back(Json{{"family", l.family},
                         {"dir", l.dir},
                         {"errors", l.errors},
                         {"n", l.n},
                         {"lossBB", l.lossBB},
                         {"text", text(both([&](Lang g) {
                            const bool fr = g == Lang::Fr;
                            return (fr ? fam.fr + " : " + dir.fr : fam.en + ": " + dir.en) + " · " + whole(l.errors, g) +
                                   (fr ? " sur " : " out of ") + whole(l.n, g) + " · " + minusBB(l.lossBB, g);
                          }))}});
  }
  Json j{{"total", s.total}, {"errors", s.errors}, {"lossBB", s.lossBB}, {"traps", s.traps}, {"lines", lines}};
  // With nothing judged, headline is null and emptyText is set. Otherwise it is the other way
  // round, so the page has exactly one of them to show.
  if (s.total == 0) {
    j["headline"] = nullptr;
    j["emptyText"] = text(Text{
        "Aucune décision de table finale jugée en ICM pour l’instant. Elles ne comptent pas dans le bilan en jetons "
        "ci-dessus : l’ICM a son propre journal.",
        "No final table decision judged with ICM yet. They are not counted in the chip report above: ICM has its own "
        "log."});
    return j;
  }
  j["emptyText"] = nullptr;
  j["headline"] = text(both([&](Lang g) {
    const bool fr = g == Lang::Fr;
    std::string out = whole(s.total, g) + (fr ? " décision" : " decision") + plural(s.total, g) +
                      (fr ? " en tournoi · " : " in tournaments · ") +
                      counted(s.errors, "erreur", "mistake", g) + " · " + oneDecimal(s.lossBB, g) +
                      (fr ? " BB équivalents perdus" : " equivalent BB lost");
    // French puts ICM after the noun, so it has to follow the plural suffix, while in English it
    // is part of the phrase before it.
    if (s.traps > 0) out += " · " + whole(s.traps, g) + (fr ? " piège" : " ICM trap") + plural(s.traps, g) + (fr ? " ICM" : "");
    return out;
  }));
  return j;
}

// Decisions grouped by the local week they were recorded in, by Monday.
std::map<double, std::vector<const DecisionRecord*>> byWeek(const std::vector<DecisionRecord>& log, int tz) {
  // The key is the instant weekStart returns for a record. It is the same whole number of
  // milliseconds throughout a week, so comparing doubles for equality works here. A week without
  // decisions has no entry.
  std::map<double, std::vector<const DecisionRecord*>> weeks;
  for (const DecisionRecord& r : log) weeks[weekStart(r.t, tz)].push_back(&r);
  return weeks;
}

std::optional<Text> learningLine(const std::vector<LearnActivity>& activity, double from, double to) {
  int lessons = 0, answered = 0, right = 0;
  std::vector<std::pair<int, std::pair<int, int>>> exams;  // chapter, (score, total)
  for (const LearnActivity& e : activity) {
    // The range is half-open, so an event exactly at midnight on Monday counts in one week and not
    // in two.
    if (e.t < from || e.t >= to) continue;
    // An entry with a notion counts as an answered question whatever its kind. The kind is read
    // only when the notion is empty.
    if (!e.notion.empty()) {
      ++answered;
      if (e.ok) ++right;
    } else if (e.kind == "lesson") {
      ++lessons;
    } else if (e.kind == "exam") {
      exams.push_back({e.chapter, {e.score, e.total}});
    }
  }
  // With no activity in the range there is no text, and the learning key becomes null.
  if (lessons == 0 && answered == 0 && exams.empty()) return std::nullopt;
  return both([&](Lang g) {
    const bool fr = g == Lang::Fr;
    std::string out = (fr ? "Parcours : " : "Learning path: ") + counted(lessons, "leçon", "lesson", g) + ", " +
                      counted(answered, "question", "question", g) + " (" +
                      pctOr(answered ? std::optional<double>(double(right) / answered) : std::nullopt, g) +
                      (fr ? " justes)" : " correct)");
    for (size_t i = 0; i < exams.size(); ++i) {
      // The first exam opens the list and the later ones continue it, as in ", exams ch. 3: 8/10,
      // ch. 5: 7/10".
      out += i == 0 ? (fr ? ", examens ch. " : ", exams ch. ") : ", ch. ";
      out += std::to_string(exams[i].first) + (fr ? " : " : ": ") + std::to_string(exams[i].second.first) + "/" +
             std::to_string(exams[i].second.second);
    }
    return out;
  });
}

Text spotName(const SpotLine& l, const char* sep) {
  return {l.kindLabel.fr + sep + l.pos + sep + l.bandText.fr, l.kindLabel.en + sep + l.pos + sep + l.bandText.en};
}

// Compares the current local week with the one before it, then lists the recent weeks. It groups
// the whole log, so the period chosen for the other sections has no effect here.
Json weeklyJson(const LeakReportInput& in) {
  const int tz = in.tzOffsetMin;
  auto weeks = byWeek(in.log, tz);
  const double current = weekStart(in.now, tz);
  // One millisecond before this Monday is the Sunday before, and the Monday of that day starts the
  // previous week.
  const double previous = weekStart(current - 1, tz);
  // A static empty list lets weekOf return a reference even for a week without decisions. A local
  // one would be gone once the call returns.
  static const std::vector<const DecisionRecord*> kNone;
  auto weekOf = [&](double start) -> const std::vector<const DecisionRecord*>& {
    auto it = weeks.find(start);
    return it == weeks.end() ? kNone : it->second;
  };
  const auto& cur = weekOf(current);
  const auto& prev = weekOf(previous);
  const Stats sc = statsOf(cur), sp = statsOf(prev);
  Json lines = Json::array();
  // trend below keeps pointers into curLines, so this vector must not change or go away before the
  // trend JSON is built.
  const std::vector<SpotLine> curLines = spotLines(cur), prevLines = spotLines(prev);
  if (sc.n == 0) {
    lines.push_back(text(Text{"Pas encore de décision jugée cette semaine.", "No graded decisions this week yet."}));
  } else {
    lines.push_back(text(both([&](Lang g) {
      const bool fr = g == Lang::Fr;
      const int k = static_cast<int>(sc.tids.size());
      std::string out = whole(sc.n, g) + (fr ? " décision" : " graded decision") + plural(sc.n, g) +
                        (fr ? std::string(" jugée") + plural(sc.n, g) : "") + (fr ? " sur " : " over ") +
                        counted(k, "tournoi", "tournament", g) + ", " + pctOr(sc.correct(), g) +
                        (fr ? " correctes, " : " correct, ") + oneDecimal(sc.per100(), g) +
                        (fr ? " BB perdus pour 100 décisions " : " BB lost per 100 decisions ");
      // Without this case, an empty previous week would have a rate of 0 and any loss this week
      // would read as slipping.
      if (sp.n == 0) {
        out += fr ? "(aucune décision la semaine précédente pour comparer)"
                  : "(no decisions the previous week to compare with)";
      } else {
        // An unchanged rate counts as progress, here and in the improved field of the trend rows.
        const bool better = sc.per100() <= sp.per100();
        out += (fr ? "(semaine précédente : " : "(previous week: ") + oneDecimal(sp.per100(), g) +
               (fr ? " sur " : " over ") + whole(sp.n, g) + (fr ? " décisions, " : " decisions, ") +
               (better ? (fr ? "en progrès)" : "improving)") : (fr ? "en recul)" : "slipping)"));
      }
      return out;
    })));
    // A week without mistakes has no worst line, and the sentence is left out.
    if (const SpotLine* w = worstLine(curLines))
      lines.push_back(text(both([&](Lang g) {
        const bool fr = g == Lang::Fr;
        return (fr ? "Plus grosse fuite : " + w->kindLabel.fr : "Biggest leak: " + w->kindLabel.en) + " " + w->pos +
               " (" + lowerAscii(fr ? w->bandText.fr : w->bandText.en) + "), " + minusBB(w->evLost, g) +
               (fr ? " sur " : " over ") + whole(w->n, g) + (fr ? " décisions." : " decisions.");
      })));
    if (sc.n < 50)
      lines.push_back(text(Text{"Moins de 50 décisions cette semaine : la comparaison reste fragile.",
                                "Fewer than 50 decisions this week: the comparison is still shaky."}));
  }

  struct Trend {
    const SpotLine* line;
    double before, after;
  };
  std::vector<Trend> trend;
  for (const SpotLine& now : curLines) {
    // A spot needs enough decisions in both weeks, so that a handful of hands does not pass for a
    // trend.
    if (now.n < kTrendMinDecisions) continue;
    for (const SpotLine& before : prevLines)
      if (before.key == now.key && before.n >= kTrendMinDecisions) trend.push_back({&now, before.per100, now.per100});
  }
  // Largest improvement first: a spot going from 12 to 5 (+7) comes before one going from 5 to 6
  // (-1). The cut below therefore drops the spots that got worst.
  std::stable_sort(trend.begin(), trend.end(),
                   [](const Trend& a, const Trend& b) { return a.before - a.after > b.before - b.after; });
  if (trend.size() > kTrendRows) trend.resize(kTrendRows);
  Json trendJson = Json::array();
  for (const Trend& t : trend) {
    const Text name = spotName(*t.line, " · ");
    trendJson.push_back(Json{{"key", t.line->key},
                             {"before", t.before},
                             {"after", t.after},
                             {"improved", t.after <= t.before},
                             {"label", text(name)},
                             {"beforeText", text(both([&](Lang g) { return oneDecimal(t.before, g); }))},
                             {"afterText", text(both([&](Lang g) { return oneDecimal(t.after, g); }))},
                             {"text", text(both([&](Lang g) {
                                const bool fr = g == Lang::Fr;
                                return (fr ? name.fr + " : " : name.en + ": ") + oneDecimal(t.before, g) + " → " +
                                       oneDecimal(t.after, g);
                              }))}});
  }

  Json weeksJson = Json::array();
  // The map is in ascending order, so walking it backwards gives the newest weeks first. Empty
  // weeks are absent and do not use up a place in the limit.
  for (auto it = weeks.rbegin(); it != weeks.rend() && weeksJson.size() < kReviewWeeks; ++it) {
    const Stats s = statsOf(it->second);
    const std::vector<SpotLine> wl = spotLines(it->second);
    // w points into wl, so the list has to stay alive until the row is complete.
    const SpotLine* w = worstLine(wl);
    weeksJson.push_back(Json{
        {"start", it->first},
        {"dateText", text(shortDate(it->first, tz))},
        {"decisions", s.n},
        {"correct", s.correct() ? Json(*s.correct()) : Json(nullptr)},
        {"errors", s.errors},
        {"evLost", s.evLost},
        {"per100", s.per100()},
        {"tournaments", s.tids.size()},
        {"correctText", text(both([&](Lang g) { return pctOr(s.correct(), g); }))},
        {"evLostText", text(both([&](Lang g) { return minusBB(s.evLost, g); }))},
        {"per100Text", text(both([&](Lang g) { return oneDecimal(s.per100(), g); }))},
        {"leakText", text(w ? Text{w->kindLabel.fr + " " + w->pos, w->kindLabel.en + " " + w->pos} : Text{"—", "—"})}});
  }
  const Text day = dayMonth(current, tz);
  return Json{{"current",
               {{"start", current},
                {"title", text(Text{"semaine du " + day.fr, "week of " + day.en})},
                {"lines", lines}}},
              {"learning", text(learningLine(in.activity, current, current + 7 * kDayMs))},
              {"trend", trendJson},
              {"weeks", weeksJson}};
}

// Gives one bar per category with the player's share beside the solver's. The label has no raise
// size, since a line can gather decisions with different sizes.
Json barsJson(const FreqPair& f, const std::string& pn) {
  Json bars = Json::array();
  for (int c = 0; c < 4; ++c) {
    // A category is left out only if both shares are at most 0.5%. One that the solver plays and
    // the player does not still gets its bar.
    if (f.mine[c] <= 0.005 && f.solver[c] <= 0.005) continue;
    bars.push_back(Json{{"cat", kLeakCatIds[c]},
                        {"label", text(leakCatLabel(c, pn))},
                        {"colour", kCatColours[c]},
                        {"mine", f.mine[c]},
                        {"solver", f.solver[c]},
                        {"text", text(both([&](Lang g) { return pct(f.mine[c], g) + " / " + pct(f.solver[c], g); }))},
                        {"tooltip", text(both([&](Lang g) {
                           return (g == Lang::Fr ? "Solveur " : "Solver ") + pct(f.solver[c], g);
                         }))}});
  }
  return bars;
}

// The largest category gap of a line with enough decisions, for the
// tendencies chart: `d` is mine − solver as a share, `points` its rounding
// in points; null below 20 decisions.
Json gapJson(const SpotLine& l) {
  if (!l.enough) return nullptr;
  const CatGap g = largestGap(l.freqs);
  // p is the size of the gap in points and takes its sign from g.d further down: a gap of -0.12
  // gives points -12 and the text "−12 pts".
  const long p = static_cast<long>(roundHalfUp(100 * std::fabs(g.d)));
  return Json{{"cat", kLeakCatIds[g.cat]},
              {"label", text(leakCatLabel(g.cat, l.pn))},
              {"colour", kCatColours[g.cat]},
              {"d", g.d},
              {"points", g.d < 0 ? -p : p},
              {"text", text(both([&](Lang lg) {
                 // A gap that rounds to 0 points has no sign, so 0.004 reads "0 pts" and not "+0
                 // pts".
                 return std::string(p == 0 ? "" : g.d > 0 ? "+" : "−") + whole(static_cast<double>(p), lg) + " pts";
               }))}};
}

// Keeps the order of the lines, costliest first. A line without mistakes has null for its worst
// decision.
Json spotsJson(const std::vector<SpotLine>& lines) {
  Json out = Json::array();
  for (const SpotLine& l : lines) {
    // A lesson is suggested only once a spot has cost at least 1 BB in total, and only where
    // leakNotion knows one. The band stands in for the player count, so an open in band 6 gives
    // "open-6max".
    const std::string notion = l.evLost >= 1 ? leakNotion(l.kind, l.band) : std::string();
    out.push_back(Json{
        {"key", l.key},
        {"kind", l.kind},
        {"pos", l.pos},
        {"players", l.band},
        {"band", text(l.bandText)},
        {"kindLabel", text(l.kindLabel)},
        {"spotText", text(Text{l.kindLabel.fr + " · " + l.bandText.fr, l.kindLabel.en + " · " + l.bandText.en})},
        {"n", l.n},
        {"small", !l.enough},
        {"errors", l.errors},
        {"evLost", l.evLost},
        {"per100", l.per100},
        {"evLostText", text(both([&](Lang g) { return minusBB(l.evLost, g); }))},
        {"per100Text", text(both([&](Lang g) { return oneDecimal(l.per100, g) + " / 100"; }))},
        {"bars", barsJson(l.freqs, l.pn)},
        {"tendency", text(l.tendency)},
        {"gap", gapJson(l)},
        {"notion", notion},
        {"workOnText", notion.empty() ? Json(nullptr) : text(both([&](Lang g) {
                                           const Text label = learnNotionLabel(notion);
                                           return g == Lang::Fr ? "À travailler dans le parcours : " + label.fr
                                                                : "To work on in the learning path: " + label.en;
                                         }))},
        {"worst", l.worst ? decisionJson(*l.worst) : Json(nullptr)}});
  }
  return out;
}

Json positionsJson(const std::vector<const DecisionRecord*>& rs) {
  std::vector<std::string> order(std::begin(kPositionOrder), std::end(kPositionOrder));
  std::map<std::string, std::vector<const DecisionRecord*>> byPos;
  for (const DecisionRecord* r : rs) {
    // A position outside the fixed order is added at its first appearance, so its decisions still
    // show up, after the usual seats.
    if (std::find(order.begin(), order.end(), r->pos) == order.end()) order.push_back(r->pos);
    byPos[r->pos].push_back(r);
  }
  Json out = Json::array();
  for (const std::string& pos : order) {
    auto it = byPos.find(pos);
    // Positions without decisions get no row, which also keeps empty lists away from freqPair.
    if (it == byPos.end()) continue;
    const Stats s = statsOf(it->second);
    const FreqPair f = freqPair(it->second);
    // Compares how often each side does not fold. A positive value means the player enters more
    // pots than the solver would with the same hands.
    const double diff = f.minePlays() - f.solverPlays();
    const double gap = std::fabs(diff);
    Json badge = nullptr;
    // The small slack lets a gap of exactly 3 points pass when binary rounding leaves it just
    // below. Smaller gaps keep a null badge.
    if (gap >= kPlaysBadgeGap - 1e-9)
      badge = text(both([&](Lang g) {
        // Shares of 0.42 and 0.37 give "+5 pts". The sign comes from diff because gap holds only
        // the size.
        return std::string(diff > 0 ? "+" : "−") + whole(roundHalfUp(100 * gap), g) + " pts";
      }));
    out.push_back(Json{{"pos", pos},
                       {"n", s.n},
                       {"minePlays", f.minePlays()},
                       {"solverPlays", f.solverPlays()},
                       {"playsText", text(both([&](Lang g) {
                          return pct(f.minePlays(), g) + " / " + pct(f.solverPlays(), g);
                        }))},
                       {"badge", badge},
                       {"badgeAmber", s.n >= kTendencyMinDecisions && gap >= kTendencyMinGap - 1e-9},
                       {"evLost", s.evLost},
                       {"evLostText", text(both([&](Lang g) { return minusBB(s.evLost, g); }))},
                       {"per100Text", text(both([&](Lang g) { return "(" + oneDecimal(s.per100(), g) + " / 100)"; }))}});
  }
  return out;
}

Json depthsJson(const std::vector<const DecisionRecord*>& rs) {
  // The ids, the labels and the band index computed below must keep the same order.
  static const char* kIds[4] = {"lt10", "lt20", "lt40", "deep"};
  static const Text kLabels[4] = {{"moins de 10 BB", "under 10 BB"},
                                  {"10 à 20 BB", "10 to 20 BB"},
                                  {"20 à 40 BB", "20 to 40 BB"},
                                  {"40 BB et plus", "40 BB and more"}};
  std::vector<const DecisionRecord*> bands[4];
  // Each band includes its lower bound and excludes its upper one: 10 BB goes to "10 to 20" and 40
  // BB to "40 BB and more".
  for (const DecisionRecord* r : rs) bands[r->eff < 10 ? 0 : r->eff < 20 ? 1 : r->eff < 40 ? 2 : 3].push_back(r);
  Json out = Json::array();
  for (int b = 0; b < 4; ++b) {
    if (bands[b].empty()) continue;
    const Stats s = statsOf(bands[b]);
    out.push_back(Json{{"band", kIds[b]},
                       {"label", text(kLabels[b])},
                       {"n", s.n},
                       {"errors", s.errors},
                       {"evLost", s.evLost},
                       {"evLostText", text(both([&](Lang g) { return minusBB(s.evLost, g); }))}});
  }
  return out;
}

Json mistakesJson(const std::vector<const DecisionRecord*>& rs, const std::vector<LeakHand>& hands, int tz) {
  // The keys of the kept hands, to mark which mistakes can be replayed. A mistake whose hand was
  // pushed out by the cap is still listed, with replayable false.
  std::set<std::string> kept;
  for (const LeakHand& h : hands) kept.insert(h.key);
  std::vector<const DecisionRecord*> ms;
  for (const DecisionRecord* r : rs)
    if (r->mistake()) ms.push_back(r);
  // Costliest first, and the most recent first among equal losses. Sorting before the cut is what
  // makes the cap keep the largest mistakes.
  std::stable_sort(ms.begin(), ms.end(), [](const DecisionRecord* a, const DecisionRecord* b) {
    if (a->loss != b->loss) return a->loss > b->loss;
    return a->t > b->t;
  });
  if (ms.size() > kReportMistakes) ms.resize(kReportMistakes);
  Json out = Json::array();
  int rank = 0;
  for (const DecisionRecord* r : ms) {
    const std::string key = leakHandKey(r->tid, r->hid);
    // Both bounds belong to the higher level: a loss of 1.5 BB is already "grave", 0.5 BB is
    // "moyenne" and 0.49 BB is "petite".
    const std::string tone = r->loss >= 1.5 ? "grave" : r->loss >= 0.5 ? "moyenne" : "petite";
    const char* colour = tone == "grave" ? severityColour("grave") : tone == "moyenne" ? "#E39A48" : "#3A4148";
    const Text date = shortDate(r->t, tz);
    out.push_back(Json{
        {"rank", ++rank},
        {"loss", r->loss},
        {"lossText", text(both([&](Lang g) { return minusBB(r->loss, g); }))},
        {"tone", tone},
        {"colour", colour},
        {"hand", r->hand},
        {"label", r->label},
        {"t", r->t},
        {"dateText", text(date)},
        {"icm", r->icm},
        {"metaText", text(both([&](Lang g) {
           return r->hand + " · " + r->label + " · " + (g == Lang::Fr ? date.fr : date.en) + (r->icm ? " · ICM" : "");
         }))},
        {"playedText", text(Text{"Joué : " + r->taken + " · Référence : " + referenceText(*r),
                                 "Played: " + r->taken + " · Reference: " + referenceText(*r)})},
        {"replayable", kept.count(key) > 0},
        {"key", key},
        {"decision", decisionJson(*r)}});
  }
  return out;
}

}  // namespace

// Subtracting the offset turns local midnight back into a UTC instant. With an offset of 60, the
// midnight that opens day 1 is 23:00 UTC on day 0.
double localMidnight(double t, int tz) { return static_cast<double>(localDay(t, tz)) * kDayMs - tz * 60000.0; }

double weekStart(double t, int tz) {
  const int64_t day = localDay(t, tz);
  // Day 0 gives 3, the days from Monday to Thursday. The second modulo keeps the result in 0 to 6
  // for days before 1970: day -4, a Sunday, gives -1 and then 6.
  const int64_t sinceMonday = ((day + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
  return static_cast<double>(day - sinceMonday) * kDayMs - tz * 60000.0;
}

// Short form without a year, day first in French ("5 janv.") and month first in English ("Jan 5").
Text shortDate(double t, int tz) {
  static const char* kFr[12] = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                "juil.", "août", "sept.", "oct.", "nov.", "déc."};
  static const char* kEn[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const Civil c = civilFromDays(localDay(t, tz));
  return {std::to_string(c.d) + " " + kFr[c.m - 1], std::string(kEn[c.m - 1]) + " " + std::to_string(c.d)};
}

Text dayMonth(double t, int tz) {
  static const char* kFr[12] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  static const char* kEn[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
  const Civil c = civilFromDays(localDay(t, tz));
  // French writes the first of the month as an ordinal, "1er mars", and the other days as plain
  // numbers, "2 mars".
  return {std::to_string(c.d) + (c.d == 1 ? "er " : " ") + kFr[c.m - 1],
          std::string(kEn[c.m - 1]) + " " + std::to_string(c.d)};
}

Json leakReport(const LeakReportInput& in) {
  std::vector<const DecisionRecord*> period;
  // The period is a sliding window that ends now, not a number of calendar days. Zero or a
  // negative value means no lower limit, and minus infinity then lets each record through the test
  // below.
  const double from = in.periodDays > 0 ? in.now - in.periodDays * kDayMs : -INFINITY;
  for (const DecisionRecord& r : in.log)
    if (r.t >= from) period.push_back(&r);
  // Computed once for the figures and the spots, so both name the same worst spot. The lines point
  // into in.log.
  const std::vector<SpotLine> lines = spotLines(period);
  // Counts the whole log, not the period, because the footer tells how much is stored. It also
  // lets the page tell an empty log from a period without decisions.
  const int count = static_cast<int>(in.log.size());
  return Json{
      {"count", count},
      {"handsKept", in.hands.size()},
      {"empty", in.log.empty()},
      {"emptyText",
       text(Text{"Aucune décision enregistrée pour l’instant. Désormais, chaque décision préflop que le coach juge en "
                 "jetons (solveur préflop, push/fold de Nash) est gardée ici, d’un tournoi à l’autre : tu verras où tu "
                 "perds de l’EV par spot, par position et par profondeur de tapis, tes tendances face au solveur avec "
                 "les mêmes mains, et tes erreurs les plus coûteuses, que tu pourras rejouer. Joue un tournoi, puis "
                 "reviens ici.",
                 "No decision recorded yet. From now on, every preflop decision the coach judges in chips (preflop "
                 "solver, Nash push/fold) is kept here, from one tournament to the next: you will see where you lose "
                 "EV by spot, by position and by stack depth, your tendencies against the solver with the same hands, "
                 "and your most expensive mistakes, which you can replay. Play a tournament, then come back here."})},
      {"footer", text(both([&](Lang g) {
         return g == Lang::Fr ? whole(count, g) +
                                    " décisions gardées (jusqu’à 6 000), les 150 mains les plus coûteuses rejouables. "
                                    "Stockage local, sur cet appareil."
                              : whole(count, g) +
                                    " decisions kept (up to 6,000), the 150 most expensive hands replayable. Stored "
                                    "locally, on this device.";
       }))},
      {"period", in.periodDays},
      {"periodEmpty", period.empty()},
      {"periodEmptyText", text(Text{"Aucune décision sur cette période.", "No decisions in this period."})},
      {"figures", figuresJson(period, lines)},
      {"icm", icmJson(in.icmLog)},
      {"weekly", weeklyJson(in)},
      {"spots", spotsJson(lines)},
      {"positions", positionsJson(period)},
      {"depths", depthsJson(period)},
      {"mistakes", mistakesJson(period, in.hands, in.tzOffsetMin)},
      {"mistakesEmptyText", text(Text{"Aucune erreur sur cette période.", "No mistakes in this period."})}};
}

// Called with a negative cat it gives only the question: the texts, the buttons and the reference.
// Called with the chosen category it adds the verdict, a row per action and a summary.
Json leakReplay(const DecisionRecord& r, int cat, const Json& hand, int tz) {
  const int best = bestCategory(r.best);
  Json buttons = Json::array();
  // The buttons and the answer rows use this one list, so they show the same actions in the same
  // order.
  const std::vector<int> offered = replayButtons(r);
  for (int c : offered) buttons.push_back(Json{{"cat", kLeakCatIds[c]}, {"label", text(leakCatLabel(c, r.pn, r.rz))}});
  // A source without a display name is shown as stored, in both languages.
  Text source{r.src, r.src};
  if (r.src == "solveur") source = {"solveur préflop (Nash CFR+)", "preflop solver (Nash CFR+)"};
  else if (r.src == "pushfold") source = {"push/fold de Nash en chip-EV", "Nash push/fold chip-EV"};
  Json out{{"title", text(Text{"Rejouer : " + r.hand + " · " + r.label, "Replay: " + r.hand + " · " + r.label})},
           {"dateText", text(shortDate(r.t, tz))},
           {"stakeText", text(both([&](Lang g) {
              return minusBB(r.loss, g) + (g == Lang::Fr ? " en jeu" : " at stake");
            }))},
           {"prompt", text(both([&](Lang g) {
              return g == Lang::Fr ? "À toi : tu es " + r.pos + " avec " + r.hand + ", " + oneDecimal(r.eff, g) +
                                         " BB effectifs. Que joues-tu ?"
                                   : "Your turn: you are " + r.pos + " with " + r.hand + ", " + oneDecimal(r.eff, g) +
                                         " BB effective. What do you play?";
            }))},
           {"buttons", buttons},
           {"hand", hand.is_object() ? hand : Json(nullptr)},
           {"best", kLeakCatIds[best]},
           {"sourceText", text(Text{"Source : " + source.fr, "Source: " + source.en})}};
  if (cat < 0) return out;
  const ReplayGrade g = replayGrade(r, cat);
  const Text bestLabel = leakCatLabel(best, r.pn, r.rz);
  out["right"] = g.right;
  out["evLoss"] = g.evLoss ? Json(*g.evLoss) : Json(nullptr);
  // The label is used in mid-sentence here, so its capital goes: "Raise to 2.5 BB" becomes "raise
  // to 2.5 BB".
  out["verdict"] = text(g.right ? Text{"Bon choix cette fois.", "Good choice this time."}
                                : Text{"Pas encore : la référence joue " + lowerFirst(bestLabel.fr) + ".",
                                       "Not yet: the reference plays " + lowerFirst(bestLabel.en) + "."});
  // Stays empty without EVs, and for a decision judged under ICM, whose reference need not have
  // the best chip EV. Each evGap below is then null.
  std::optional<double> top;
  if (r.ev && !r.icm)
    for (const auto& e : *r.ev)
      if (e && (!top || *e > *top)) top = e;
  const int played = leakCatIndex(r.cat);
  Json rows = Json::array();
  for (int c : offered) {
    Json markers = Json::array();
    // The three markers are independent, so one row can carry them all when the player repeats a
    // choice that matches the reference.
    if (c == best) markers.push_back(text(r.icm ? Text{"meilleure en ICM", "best with ICM"} : Text{"référence", "reference"}));
    if (c == cat) markers.push_back(text(Text{"ton choix", "your choice"}));
    if (c == played) markers.push_back(text(Text{"joué en partie", "played in the game"}));
    Json gap = nullptr;
    if (top) {
      // top is set only when r.ev exists, so reading r.ev is valid inside this branch.
      const auto& e = (*r.ev)[c];
      // A missing EV shows a dash. Half a hundredth or less from the top counts as best, so two
      // actions with equal EVs are both marked. With a top of 0.40, an EV of 0.37 gives "−0.03 BB"
      // and one of 0 gives "−0.4 BB".
      if (!e) gap = text(Text{"—", "—"});
      else if (*top - *e <= 0.005) gap = text(Text{"meilleure", "best"});
      else gap = text(both([&](Lang l) {
        // A gap too small for one decimal keeps two, so that it never reads as nothing.
        const double d = *top - *e;
        return d < 0.05 ? "−" + twoDecimals(d, l) + " BB" : minusBB(d, l);
      }));
    }
    rows.push_back(Json{{"cat", kLeakCatIds[c]},
                        {"label", text(leakCatLabel(c, r.pn, r.rz))},
                        {"freq", r.f[c]},
                        {"freqText", text(both([&](Lang l) { return pct(r.f[c], l); }))},
                        {"evGap", gap},
                        {"markers", markers}});
  }
  out["rows"] = rows;
  // The ICM summary names only the reference action, and warns that the frequencies in the rows
  // come from the chip equilibrium. The other one adds the reference frequencies through
  // referenceText.
  out["summary"] = text(
      r.icm ? Text{"En partie, tu as joué " + r.taken + " ; la référence ICM : " + r.best +
                       ". En table finale, le coach compare la valeur en dollars (ICM) de chaque action ; les fréquences "
                       "affichées viennent de l’équilibre en jetons, que l’ICM peut renverser.",
                   "In the game you played " + r.taken + "; the ICM reference: " + r.best +
                       ". At the final table, the coach compares the dollar value (ICM) of each action; the frequencies "
                       "shown come from the chip equilibrium, which ICM can overturn."}
            : Text{"En partie, tu as joué " + r.taken + " ; la référence : " + referenceText(r) + ".",
                   "In the game you played " + r.taken + "; the reference: " + referenceText(r) + "."});
  return out;
}

}  // namespace vaskel
