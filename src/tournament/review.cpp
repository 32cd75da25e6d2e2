/*
 * Condenses a tournament state into what the review shows: totals by kind, the ranked mistakes,
 * the result in big blinds and the last hand. Verdicts are cut down to the graded fields for
 * summarizeByKind, and its answers are then mapped back to the kept verdicts.
 */
#include "tournament/review.h"

#include <algorithm>

namespace vaskel {

namespace {

// The fields the grade rules read; the rest of a kept verdict does not matter here.
Verdict gradeView(const VerdictRecord& r) {
  Verdict v;
  v.evaluated = r.evaluated;
  v.evLossBB = r.evLossBB;
  v.close = r.close;
  v.severity = r.severity;
  v.kind = r.kind;
  return v;
}

}  // namespace

bool isMistake(const VerdictRecord& v) { return v.evaluated && !v.close && v.evLossBB >= 0.05; }

Badge verdictBadge(const VerdictRecord& v) { return verdictBadge(gradeView(v)); }

TournamentReview reviewOf(const TournamentState& s) {
  TournamentReview out;
  std::vector<Verdict> graded;
  graded.reserve(s.verdicts.size());
  for (const VerdictRecord& v : s.verdicts) graded.push_back(gradeView(v));
  // k.worst points into graded, which dies with this call. graded has one entry per verdict in the
  // same order, so the offset found there also indexes s.verdicts.
  for (const KindSummary& k : summarizeByKind(graded))
    out.byKind.push_back({k.kind, k.label, k.n, k.ok, k.evLost, k.worst ? &s.verdicts[k.worst - graded.data()] : nullptr});

  for (const VerdictRecord& v : s.verdicts) {
    if (v.evaluated && v.exact) ++out.exact;
    if (isMistake(v)) out.mistakes.push_back(&v);
  }
  std::stable_sort(out.mistakes.begin(), out.mistakes.end(),
                   [](const VerdictRecord* a, const VerdictRecord* b) { return a->evLossBB > b->evLossBB; });
  if (!out.mistakes.empty()) out.worst = out.mistakes.front();  // stable: the first of equals
  // Cut only after sorting, so the largest losses are the ones that stay.
  if (out.mistakes.size() > kMaxReviewMistakes) out.mistakes.resize(kMaxReviewMistakes);

  for (const HandRecord& r : s.records) {
    ++out.hands;
    if (r.heroNet > 0) ++out.handsWon;
    // A record with a zero big blind adds nothing, which avoids a division by zero.
    if (r.bb > 0) out.netBB += static_cast<double>(r.heroNet) / static_cast<double>(r.bb);
  }

  if (!s.records.empty()) {
    const HandRecord& r = s.records.back();
    LastHandReview last;
    last.id = r.id;
    last.netBB = r.bb > 0 ? static_cast<double>(r.heroNet) / static_cast<double>(r.bb) : 0;
    for (const auto& seat : r.seats)
      if (seat && seat->hero) last.hole = seat->hole;
    const size_t n = r.verdicts.size();
    // With three verdicts i starts at 1; with one or none it starts at 0, since n - 2 would wrap
    // around.
    for (size_t i = n > 2 ? n - 2 : 0; i < n; ++i) last.verdicts.push_back(&r.verdicts[i].v);
    if (last.verdicts.empty()) {
      // Starts at the record before the last; the break leaves only the inner loop, and
      // last.earlier ends the outer one.
      for (auto it = s.records.rbegin() + 1; it != s.records.rend() && !last.earlier; ++it)
        for (auto v = it->verdicts.rbegin(); v != it->verdicts.rend(); ++v)
          if (v->v.evaluated) {
            last.earlierId = it->id;
            last.earlier = &v->v;
            break;
          }
    }
    out.last = std::move(last);
  }
  return out;
}

}  // namespace vaskel
