/*
 * Collects the hero's figures, opponents' ranges, preflop reference, payouts and past verdicts,
 * then lets the coach's functions lay out the text. MathsInput points at locals and at the
 * tournament's state, so it must not outlive the call.
 */
#include "tournament/maths_view.h"

#include "bots/reference.h"
#include "coach/maths_sections.h"
#include "engine/figures.h"
#include "engine/position.h"

namespace vaskel {

std::vector<MathSection> tournamentMaths(const Tournament& t, bool rangeNote) {
  const TournamentState& s = t.state();
  const int hero = t.heroSeat();
  // Order matters: the hand is tested before it is dereferenced, and the seat's bounds before
  // occupied() receives it.
  if (!s.hand || s.hand->done || hero < 0 || hero >= s.hand->n || !s.hand->occupied(hero)) return {};
  const HandState& h = *s.hand;
  std::vector<std::optional<Range>> ranges(h.n);
  for (int c = 0; c < h.n; ++c) ranges[c] = t.rangeOf(c);
  const HeroFigures figures = heroFigures(h, hero, ranges, !h.seat(hero).folded);

  MathsInput in;
  in.hand = &h;
  in.hero = hero;
  in.figures = &figures;
  in.rangeNote = rangeNote;
  in.position = positionName(h, hero);
  // Declared outside the block because `in` keeps a pointer to it until mathsSections runs.
  std::optional<PreflopRef> reference;
  // While files are still loading, the panel is built without a reference.
  if (h.street == Street::Preflop && h.toAct == hero && !t.loadsPending()) {
    reference = preflopReference(h, hero, nullptr);
    in.reference = &*reference;
  }
  auto payouts = t.finalTablePayouts();
  if (payouts) in.icmPayouts = &*payouts;
  for (const HandVerdict& hv : s.handVerdicts) {
    const VerdictRecord& v = hv.v;
    MathSection m;
    m.title = {"Dernier verdict du coach — " + v.label, "Coach's last verdict — " + v.label};
    // The record holds a single text per field, so both languages carry the same words and only
    // the colon's spacing differs.
    const std::string first = v.taken.empty() ? v.reason : v.taken + " : " + v.reason;
    const std::string firstEn = v.taken.empty() ? v.reason : v.taken + ": " + v.reason;
    m.lines.push_back({first, firstEn});
    if (!v.bestFreqs.empty()) m.lines.push_back({v.bestFreqs, v.bestFreqs});
    for (const std::string& d : v.details) m.lines.push_back({d, d});
    in.lastVerdicts.push_back(std::move(m));
  }
  return mathsSections(in);
}

std::vector<Text> tournamentHudMath(const Tournament& t, double betTo) {
  const TournamentState& s = t.state();
  if (!s.hand) return {};
  return hudMathLines(*s.hand, t.heroSeat(), betTo);
}

}  // namespace vaskel
