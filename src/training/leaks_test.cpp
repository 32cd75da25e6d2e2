/*
 * Checks the decision log from stored verdicts to the advice drawn from them. Small builders make
 * decision records and recorded hands; the tests pass these through grouping into lines, tendency
 * sentences, notion lookup, the JSON and text forms, and the capped lists of decisions and costly
 * hands. The expected values are worked out by hand from the inputs, so changing a threshold, a
 * rounding step or a sort rule shows up as a changed number or sentence. Several tests write their
 * data out and read it back, which ties the writer and both readers together.
 */
#include "training/leaks.h"

#include <gtest/gtest.h>

namespace vaskel {
namespace {

using Json = nlohmann::json;

// By default the solver splits evenly between the first and last category, fold and all-in. Fields
// not set here keep the defaults of DecisionRecord.
DecisionRecord dec(const std::string& kind, const std::string& pos, int n, const std::string& cat, double loss,
                   bool close = false, std::array<double, 4> f = {0.5, 0, 0, 0.5}) {
  DecisionRecord r;
  r.kind = kind;
  r.pos = pos;
  r.n = n;
  r.cat = cat;
  r.loss = loss;
  r.close = close;
  r.f = f;
  return r;
}

// Seven decisions fall into four lines, because the player counts 5 and 6 share a band and so do 3
// and 6.
TEST(SpotLines, GroupsByKindPositionAndBandAndOrdersByLossThenCount) {
  std::vector<DecisionRecord> log = {
      dec("open", "BTN", 6, "raise", 0.04),        // not a mistake: below 0.05
      dec("open", "BTN", 5, "fold", 0.05),         // mistake at exactly 0.05
      dec("open", "BTN", 9, "fold", 0.6),          // other band
      dec("pushfold", "SB", 2, "fold", 3.0, true),  // close: never a mistake
      dec("pushfold", "SB", 2, "allin", 0),
      dec("pushfold", "SB", 2, "allin", 0),
      dec("bbDefend", "BB", 3, "fold", 0.6),
  };
  auto lines = spotLines(log);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].key, "open|BTN|9");
  EXPECT_EQ(lines[1].key, "bbDefend|BB|6");  // same loss and count: first met first
  EXPECT_EQ(lines[2].key, "open|BTN|6");
  EXPECT_EQ(lines[2].n, 2);
  EXPECT_EQ(lines[2].errors, 1);
  EXPECT_DOUBLE_EQ(lines[2].evLost, 0.05);
  // Only the mistake counts: 0.05 lost over 2 decisions is 2.5 per 100. Adding the 0.04 would have
  // given 4.5.
  EXPECT_DOUBLE_EQ(lines[2].per100, 2.5);
  // `worst` points into the vector passed in, so the log must stay alive and unmoved while the
  // lines are used.
  EXPECT_EQ(lines[2].worst, &log[1]);
  EXPECT_EQ(lines[3].key, "pushfold|SB|2");
  // The 3.0 loss is on a close decision, so it adds no error, and the line sorts last.
  EXPECT_EQ(lines[3].errors, 0);
  EXPECT_EQ(lines[3].worst, nullptr);
  EXPECT_EQ(lines[3].bandText.en, "Heads-up");
  EXPECT_EQ(lines[3].kindLabel.en, "Push/fold");
  // Two of the three decisions were all-in, while the solver side averages the default 0.5.
  EXPECT_DOUBLE_EQ(lines[3].freqs.mine[kAllin], 2.0 / 3);
  EXPECT_DOUBLE_EQ(lines[3].freqs.solver[kAllin], 0.5);
  EXPECT_FALSE(lines[3].enough);
}

// Both lines lose 1.0 in total, one over a single decision and one over three. The single one is
// met first, so only the count can put "open" on top.
TEST(SpotLines, EqualLossGoesToTheLargerLine) {
  std::vector<DecisionRecord> log = {dec("vsOpen", "CO", 9, "fold", 1.0), dec("open", "UTG", 9, "raise", 0.5),
                                     dec("open", "UTG", 9, "raise", 0.5), dec("open", "UTG", 9, "raise", 0)};
  auto lines = spotLines(log);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].key, "open|UTG|9");
  EXPECT_EQ(lines[1].key, "vsOpen|CO|9");
}

// n decisions, `folds` of them folds and the rest calls, the solver folding
// `solverFold` of the time and calling the rest.
std::vector<DecisionRecord> foldLine(int n, int folds, double solverFold, const std::string& pn = "call") {
  std::vector<DecisionRecord> out;
  // The loss is 0 throughout, so these lines differ only in how often the player folds compared
  // with the solver.
  for (int i = 0; i < n; ++i) {
    DecisionRecord r = dec("vsOpen", "CO", 9, i < folds ? "fold" : "passive", 0, false,
                           {solverFold, 1 - solverFold, 0, 0});
    r.pn = pn;
    out.push_back(r);
  }
  return out;
}

// The boundaries are tested from both sides: 19 against 20 decisions, and 7 against 8 points.
TEST(SpotLines, TendencyNeedsTwentyDecisionsAndAnEightPointGap) {
  struct Case {
    int n, folds;
    double solverFold;
    const char* en;  // nullptr: no tendency
  };
  // With 10 folds in 20 the player folds 50%; a solver at 42% or 58% gives +8 or -8 points. The
  // last case is 25% against 50%, so -25.
  const Case cases[] = {
      {19, 19, 0.0, nullptr},  // a 100-point gap but 19 decisions
      {20, 10, 0.43, nullptr},  // 7 points
      {20, 10, 0.42, "You fold too often: 8 points more than the solver with the same hands."},
      {20, 10, 0.58, "You don't fold enough: 8 points less than the solver with the same hands."},
      {40, 10, 0.5, "You don't fold enough: 25 points less than the solver with the same hands."},
  };
  for (const Case& c : cases) {
    auto lines = spotLines(foldLine(c.n, c.folds, c.solverFold));
    ASSERT_EQ(lines.size(), 1u);
    // Having enough decisions depends on the count alone: the 7-point case has enough and still no
    // tendency.
    EXPECT_EQ(lines[0].enough, c.n >= 20);
    if (!c.en) {
      EXPECT_FALSE(lines[0].tendency) << c.n << " " << c.solverFold;
    } else {
      // ASSERT stops the test here, since the next line would dereference an empty optional.
      ASSERT_TRUE(lines[0].tendency) << c.n << " " << c.solverFold;
      EXPECT_EQ(lines[0].tendency->en, c.en);
    }
  }
}

TEST(SpotLines, TendencyPicksFoldOnTiesAndALaterCategoryOnlyWhenStrictlyLarger) {
  // Fold and call gaps are equal and opposite: fold wins.
  auto tie = spotLines(foldLine(20, 10, 0.4, "limp"));
  // The player folds 50% against 40% and calls 50% against 60%, so the gaps are +10 and -10.
  ASSERT_TRUE(tie[0].tendency);
  EXPECT_EQ(tie[0].tendency->fr, "Tu te couches trop : 10 points de plus que le solveur avec les mêmes mains.");
  // The raise gap is larger than the fold gap: raise wins, the passive verb follows pn.
  FreqPair f;
  // Calling tendencyText directly allows raise gaps, which foldLine can't produce. Here the gaps
  // are fold +10, passive +20 and raise -30.
  f.mine = {0.5, 0.5, 0, 0};
  f.solver = {0.4, 0.3, 0.3, 0};
  auto t = tendencyText(20, f, "check");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->en, "You don't raise enough: 30 points less than the solver with the same hands.");
  // Now fold is level, passive is +20 and raise is -20. The sizes are equal, so the earlier
  // category, passive, is kept.
  f.solver = {0.5, 0.3, 0.2, 0};
  t = tendencyText(20, f, "check");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->en, "You check too often: 20 points more than the solver with the same hands.");
  EXPECT_EQ(t->fr, "Tu checkes trop : 20 points de plus que le solveur avec les mêmes mains.");
}

// An empty string stands for no notion. Some kinds have one only at certain counts: "vs3bet" maps
// at 2 players but not at 9.
TEST(LeakNotion, MapsSpotKindsAtPlayerCounts) {
  struct Case {
    const char* kind;
    int players;
    const char* notion;
  };
  const Case cases[] = {
      {"pushfold", 2, "push-hu"},       {"pushfold", 6, "push-multi"},     {"pushfold", 9, "push-multi"},
      {"callShove", 9, "call-shove"},   {"huSb", 2, "hu-sb-first"},        {"huBb", 2, "hu-bb-defense"},
      {"limped", 2, "hu-bb-vs-limp"},   {"limped", 6, ""},                 {"vs3bet", 2, "hu-vs-3bet"},
      {"vs3bet", 9, ""},                {"open", 6, "open-6max"},          {"sbOpen", 9, "open-9max"},
      {"bbDefend", 6, "bb-defense-6max"}, {"bbDefend", 9, "bb-defense-9max"}, {"vsOpen", 9, "vs-open-9max"},
      {"vsOpen", 6, ""},                {"other", 9, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(leakNotion(c.kind, c.players), c.notion) << c.kind << " " << c.players;
}

TEST(DecisionRecord, JsonRoundTripAndWrongShapedEntriesDropped) {
  DecisionRecord r = dec("open", "CO", 6, "raise", 0.42);
  r.t = 1.7e12;
  r.tid = "t1:42";
  r.hid = 17;
  r.at = 9;
  r.hand = "A5s";
  r.cls = 40;
  r.pn = "limp";
  // The null, the zero and the negative entry check that each value keeps its place and its sign.
  r.ev = std::array<std::optional<double>, 4>{0.0, std::nullopt, 1.25, -0.35};
  r.rz = 2.5;
  // A quote, a backslash, a non-ASCII letter and a newline together reach each branch of
  // appendEscaped.
  r.label = "BTN \"open\" \\ à 2,5 BB\n";
  r.loss = 0.1 + 0.2;  // needs 17 digits
  r.eff = 22.46;
  r.t = 1797811200000.5;
  // 1e-7 needs more than six decimals and so takes the 17-digit form, while 123456.789012 just
  // fits with six.
  r.f = {1e-7, 0.333, 123456.789012, 0};
  Json good = decisionJson(r);
  // Wrong-shaped entries among good ones: not an object, fields missing, an
  // unknown category, a nested value where a number belongs, an array.
  Json log = Json::array({good, 3, Json{{"kind", "open"}}, good, good, Json::array({good}), good, good});
  log[3]["cat"] = "jump";
  log[4]["loss"] = Json{{"x", Json::array({1, {{"y", 2}}})}};
  log[6]["f"] = Json::array({0.1, 0.2, "x", 0.3});
  log[7]["ev"] = Json::array({1, Json::object(), 2, 3});  // unreadable EVs: the record stays, without them
  // An unknown key with nested content has to be skipped without disturbing the record around it.
  log[7]["extra"] = Json{{"deep", Json::array({Json::array({Json::array({1})})})}};
  auto back = parseDecisionLog(log.dump());
  // Of the eight entries only the first and the last survive.
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(decisionJson(back[0]), good);
  EXPECT_FALSE(back[1].ev);
  // The written text reads back the same, and reads as JSON.
  const std::string text = decisionLogText({r, back[1]});
  // A general JSON parser checks the handwritten text independently of LogScanner.
  EXPECT_EQ(Json::parse(text)[0], good);
  auto again = parseDecisionLog(text);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(decisionJson(again[0]), good);
  // Writing what was just read must reproduce the text byte for byte.
  EXPECT_EQ(decisionLogText(again), text);
  // Broken or cut-off texts, and valid JSON that isn't an array, all give an empty log, without a
  // partial result or an exception.
  for (const char* bad : {"{not json", "{\"a\":1}", "[{\"t\":1", "3", "", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})
    EXPECT_TRUE(parseDecisionLog(bad).empty()) << bad;
  // This text is well formed; it gives no records because its one element is not an object. The
  // depth would strain a reader that recursed once per bracket.
  EXPECT_EQ(parseDecisionLog(std::string(100000, '[') + std::string(100000, ']')).size(), 0u);
}


// A recorded hand in its stored form with one verdict per entry of `losses`,
// at event indexes 3, 4, ...; a negative loss makes a verdict the log skips.
Json handRecord(int64_t id, const std::vector<double>& losses) {
  Json verdicts = Json::array();
  for (size_t i = 0; i < losses.size(); ++i) {
    // The stored loss is never negative. The sign only decides whether the class is removed below.
    Json v{{"evaluated", true}, {"evLossBB", std::max(0.0, losses[i])}, {"close", false}, {"kind", "open"},
           {"label", "BTN open"}, {"hand", "K9o"}, {"taken", "Fold"}, {"best", "Raise to 2.2 BB"},
           {"bestFreqs", "raise 100%"}, {"exact", true}, {"source", "solveur"}, {"street", 0}, {"handId", id},
           {"pos", "BTN"}, {"nPlayers", 6}, {"cls", 120}, {"cat", "fold"}, {"effBB", 31.5},
           {"solverFreqs", {0.0004, 0, 0.9996, 0}}, {"passiveName", "limp"}, {"raiseToBB", 2.2},
           {"evByCat", {{"fold", 0}, {"raise", 0.456}}}};
    if (losses[i] < 0) v.erase("cls");
    verdicts.push_back(Json{{"at", 3 + i}, {"v", v}});
  }
  return Json{{"id", id}, {"verdicts", verdicts}, {"text", "long hand history"}};
}

// Three verdicts go in: the second lacks its class and the third is marked as not evaluated, so
// one decision comes out.
TEST(DecisionLog, ReadsOnlyVerdictsWithCategoryFrequenciesPositionAndClass) {
  Json rec = handRecord(7, {0.4, -1, 0});
  rec["verdicts"][2]["v"]["evaluated"] = false;
  auto ds = decisionsFromHand(rec, "t:1", 5000);
  ASSERT_EQ(ds.size(), 1u);
  const DecisionRecord& d = ds[0];
  EXPECT_EQ(d.tid, "t:1");
  EXPECT_EQ(d.hid, 7);
  EXPECT_EQ(d.at, 3);
  EXPECT_EQ(d.t, 5000);
  EXPECT_EQ(d.n, 6);
  EXPECT_DOUBLE_EQ(d.eff, 31.5);
  EXPECT_DOUBLE_EQ(d.f[kRaise], 1.0);  // rounded to 0.001
  EXPECT_DOUBLE_EQ(d.f[kFold], 0.0);
  EXPECT_EQ(d.pn, "limp");
  ASSERT_TRUE(d.ev);
  // The stored 0.456 is rounded to two decimals.
  EXPECT_DOUBLE_EQ(*(*d.ev)[kRaise], 0.46);
  // The verdict gives no value for the passive category, so the entry is empty and not 0.
  EXPECT_FALSE((*d.ev)[kPassive]);
  EXPECT_EQ(d.rz, 2.2);
  EXPECT_FALSE(d.icm);
  EXPECT_TRUE(d.mistake());
  // Judged under ICM either by the ICM library or priced in money.
  for (const char* field : {"icmMeta", "icm"}) {
    Json judged = handRecord(8, {0.4});
    // An empty object is enough: it is the presence of the field that marks the decision.
    judged["verdicts"][0]["v"][field] = Json::object();
    auto icm = decisionsFromHand(judged, "t:1", 5000);
    ASSERT_EQ(icm.size(), 1u);
    EXPECT_TRUE(icm[0].icm) << field;
  }
}

// A hand appended again adds nothing, so every pass after the first must return 0.
TEST(DecisionLog, ResumingTwiceAddsAHandOnceAndKeepsItsLeakHand) {
  std::vector<DecisionRecord> log;
  std::vector<LeakHand> hands;
  const Json a = handRecord(1, {0.3, 0}), b = handRecord(2, {1.2});
  for (int resume = 0; resume < 3; ++resume) {
    EXPECT_EQ(appendHandDecisions(log, hands, "t:1", a, 100), resume == 0 ? 2 : 0);
    EXPECT_EQ(appendHandDecisions(log, hands, "t:1", b, 100), resume == 0 ? 1 : 0);
  }
  // The same hand ids in another tournament are other decisions.
  EXPECT_EQ(appendHandDecisions(log, hands, "t:2", a, 100), 2);
  // Two decisions from hand 1, one from hand 2 and two more from hand 1 of the other tournament.
  EXPECT_EQ(log.size(), 5u);
  ASSERT_EQ(hands.size(), 3u);
  // The list is ordered by loss, so the second hand added comes first with 1.2.
  EXPECT_EQ(hands[0].key, "t:1|2");
  EXPECT_DOUBLE_EQ(hands[0].loss, 1.2);
  EXPECT_EQ(hands[1].key, "t:1|1");
  // The kept copy drops the long hand text but retains the verdicts in full.
  EXPECT_EQ(hands[1].rec["text"], "");
  EXPECT_EQ(hands[1].rec["verdicts"], a["verdicts"]);
  // Stored and read back, nothing changes.
  auto log2 = parseDecisionLog(decisionLogText(log));
  auto hands2 = parseLeakHands(leakHandsJson(hands).dump());
  // The vectors were rebuilt from text, so the duplicate has to be recognised from stored content
  // alone.
  EXPECT_EQ(appendHandDecisions(log2, hands2, "t:1", b, 200), 0);
  EXPECT_EQ(log2.size(), 5u);
  EXPECT_EQ(hands2.size(), 3u);
}

TEST(DecisionLog, KeepsTheLast6000RecordsAndThe150CostliestHands) {
  std::vector<DecisionRecord> log;
  std::vector<LeakHand> hands;
  // The losses climb from 0 to 3.99 and start over every 400 hands, so costly hands arrive
  // throughout and not only at the end.
  for (int h = 0; h < 3100; ++h) appendHandDecisions(log, hands, "t:1", handRecord(h, {0.01 * (h % 400), 0}), h);
  ASSERT_EQ(log.size(), kDecisionLogCap);
  // Each hand adds two records, so the 200 dropped ones are hands 0 to 99.
  EXPECT_EQ(log.front().hid, 100);  // 6200 added, the first 200 dropped
  EXPECT_EQ(log.back().hid, 3099);
  ASSERT_EQ(hands.size(), kLeakHandsCap);
  EXPECT_DOUBLE_EQ(hands.front().loss, 3.99);
  // Equal neighbours are allowed, since the same loss comes back every 400 hands.
  for (size_t i = 1; i < hands.size(); ++i) EXPECT_GE(hands[i - 1].loss, hands[i].loss);
}

}  // namespace
}  // namespace vaskel
