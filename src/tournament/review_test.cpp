#include <gtest/gtest.h>

#include "tournament/review.h"

namespace vaskel {
namespace {

VerdictRecord graded(const char* kind, double loss, bool close = false, bool exact = true) {
  VerdictRecord v;
  v.evaluated = true;
  v.kind = kind;
  v.evLossBB = loss;
  v.close = close;
  v.exact = exact;
  v.severity = severity(loss);
  return v;
}

HandRecord hand(int64_t id, Chips bb, Chips heroNet, std::vector<VerdictRecord> verdicts = {}) {
  HandRecord r;
  r.id = id;
  r.bb = bb;
  r.heroNet = heroNet;
  RecordSeat hero;
  hero.hero = true;
  hero.hole = {48, 51};
  RecordSeat bot;
  bot.hole = {0, 1};
  r.seats = {bot, std::nullopt, hero};
  for (auto& v : verdicts) r.verdicts.push_back({3, v});
  return r;
}

TEST(Review, KindsMistakesAndWorstFollowTheLosses) {
  TournamentState s;
  s.verdicts = {graded("pushfold", 0.8),        graded("callShove", 0),          graded("pushfold", 2.3),
                graded("pushfold", 3.0, true),  graded("callShove", 0.2, false, false), graded("open", 2.3)};
  for (int i = 0; i < 8; ++i) s.verdicts.push_back(graded("open", 0.06 + 0.01 * i));
  const TournamentReview r = reviewOf(s);

  // Kinds by count (open 9, pushfold 3, callShove 2); a close loss is correct and not lost.
  ASSERT_EQ(r.byKind.size(), 3u);
  EXPECT_EQ(r.byKind[0].kind, "open");
  EXPECT_EQ(r.byKind[1].kind, "pushfold");
  EXPECT_EQ(r.byKind[1].n, 3);
  EXPECT_EQ(r.byKind[1].ok, 1);
  EXPECT_NEAR(r.byKind[1].evLost, 3.1, 1e-9);
  EXPECT_EQ(r.byKind[1].worst, &s.verdicts[3]);  // the summary's worst counts close decisions too
  EXPECT_EQ(r.byKind[2].label.en, "Facing a shove");

  // Mistakes: graded, not close, at least 0.05, largest first, ties in order, at most eight.
  ASSERT_EQ(r.mistakes.size(), kMaxReviewMistakes);
  EXPECT_EQ(r.mistakes[0], &s.verdicts[2]);
  EXPECT_EQ(r.mistakes[1], &s.verdicts[5]);
  EXPECT_EQ(r.mistakes[2], &s.verdicts[0]);
  EXPECT_EQ(r.mistakes[3], &s.verdicts[4]);
  EXPECT_NEAR(r.mistakes[7]->evLossBB, 0.10, 1e-9);
  // The worst loss is a real mistake: the close 3.0 is not it; of equals the first.
  EXPECT_EQ(r.worst, &s.verdicts[2]);
  EXPECT_EQ(r.exact, 13);
  EXPECT_FALSE(r.last);
}

TEST(Review, LastHandAndResultOverTheKeptHands) {
  TournamentState s;
  s.records = {hand(1001, 100, 250, {graded("pushfold", 1.2)}), hand(1002, 100, -100, {graded("open", 0)}),
               hand(1003, 200, 0)};
  VerdictRecord uncovered;
  uncovered.reason = "Spot not covered: not judged.";
  s.records[1].verdicts.push_back({5, uncovered});  // not graded, after the graded one
  TournamentReview r = reviewOf(s);
  EXPECT_EQ(r.hands, 3);
  EXPECT_EQ(r.handsWon, 1);
  EXPECT_NEAR(r.netBB, 1.5, 1e-12);
  ASSERT_TRUE(r.last);
  EXPECT_EQ(r.last->id, 1003);
  EXPECT_EQ(r.last->hole[0], 48);
  EXPECT_TRUE(r.last->verdicts.empty());
  // The latest earlier hand with a graded verdict, and that verdict (not the later ungraded one).
  EXPECT_EQ(r.last->earlierId, 1002);
  EXPECT_EQ(r.last->earlier, &s.records[1].verdicts[0].v);

  // A hand with three verdicts shows its last two.
  s.records.push_back(hand(1004, 100, 50, {graded("open", 0), graded("vsOpen", 0.7), graded("other", 0.1)}));
  r = reviewOf(s);
  ASSERT_EQ(r.last->verdicts.size(), 2u);
  EXPECT_EQ(r.last->verdicts[0]->kind, "vsOpen");
  EXPECT_EQ(r.last->earlier, nullptr);
  EXPECT_NEAR(r.last->netBB, 0.5, 1e-12);

  // Only one hand, without verdicts: nothing earlier to show.
  s.records = {hand(1, 100, 0)};
  EXPECT_EQ(reviewOf(s).last->earlier, nullptr);
}

TEST(Review, BadgeOfAKeptVerdict) {
  VerdictRecord v = graded("pushfold", 1.56);
  EXPECT_EQ(verdictBadge(v).text.en, "✗ −1.6 bb");
  EXPECT_EQ(verdictBadge(v).colour, "#D9534F");
  v.evaluated = false;
  EXPECT_EQ(verdictBadge(v).text.fr, "hors couverture");
  EXPECT_EQ(verdictBadge(v).colour, "");
}

}  // namespace
}  // namespace vaskel
