/*
 * Checks the exact wording and arithmetic of the maths panel and of the action panel's short
 * lines, in English with samples in French. The tests play small heads-up hands in which 100 chips
 * are 1 BB, so the expected figures can be redone by hand. flopFacing brings a rigged hand to a
 * flop decision, the state goes into mathsSections or hudMathLines, and find and titles pick the
 * resulting sections by English title.
 */
#include "coach/maths_sections.h"

#include <gtest/gtest.h>

#include "engine/testing.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;

// Heads-up at 100 BB (blinds 50/100): the button limps, the big blind checks,
// then on the flop 7♦ 6♣ 2♥ the big blind bets `bet` chips into 200.
HandState flopFacing(Chips bet, const char* hero = "8s 9s") {
  HandState h = start(table({10000, 10000}, 0, 50, 100));
  // The rigged board also fixes the turn (A♥) and the river (3♠), so tests that play on past the
  // flop stay deterministic.
  rig(h, {{0, hero}, {1, "Kc Kd"}}, "7d 6c 2h Ah 3s");
  act(h, ActionType::Call);
  act(h, ActionType::Check);
  // With `bet` at 0 the flop stays unopened and the big blind, chair 1, is still to act.
  if (bet > 0) act(h, ActionType::Bet, static_cast<double>(bet));
  return h;
}

// The pointer goes into the caller's vector, so that vector has to outlive it; an unknown title
// gives null.
const MathSection* find(const std::vector<MathSection>& ss, const std::string& title) {
  for (const MathSection& s : ss)
    if (s.title.en == title) return &s;
  return nullptr;
}

// Keeps the order of the sections, so comparing the result also checks the panel's order.
std::vector<std::string> titles(const std::vector<MathSection>& ss) {
  std::vector<std::string> out;
  for (const MathSection& s : ss) out.push_back(s.title.en);
  return out;
}

TEST(MathsSections, FacingAFlopBetWithADraw) {
  HandState h = flopFacing(100);
  ASSERT_EQ(h.toAct, 0);
  MathsInput in;
  in.hand = &h;
  in.hero = 0;
  in.rangeNote = true;
  auto ss = mathsSections(in);
  EXPECT_EQ(titles(ss), (std::vector<std::string>{"Pot and pot odds", "Outs", "SPR: how many bets until all-in",
                                                  "Facing the bet: MDF and required equity",
                                                  "Draw: direct odds and implied odds", "Opponent's range on this board"}));
  const MathSection* pot = find(ss, "Pot and pot odds");
  // The pot here already holds the bet: 2 BB from preflop plus 1 BB makes 3.
  EXPECT_EQ(pot->lines[1].en, "To call: 1 BB. Pot odds = pot ÷ to call = 3 ÷ 1 = 3:1.");
  EXPECT_EQ(pot->lines[2].en, "Required equity = to call ÷ (pot + to call) = 1 ÷ (3 + 1) = 1 ÷ 4 = 25%.");
  EXPECT_EQ(pot->lines[2].fr,
            "Équité requise = à payer ÷ (pot + à payer) = 1 ÷ (3 + 1) = 1 ÷ 4 = 25 %.");
  const MathSection* outs = find(ss, "Outs");
  EXPECT_EQ(outs->lines[0].en, "8 outs (open-ended straight draw): 5♠ 5♥ 5♦ 5♣ T♠ T♥ T♦ T♣.");
  EXPECT_EQ(outs->lines[1].en, "Unseen cards: 52 − 2 (your cards) − 3 (board) = 47.");
  EXPECT_EQ(outs->lines[3].en,
            "Turn or river (if you see both): 1 − (39/47) × (38/46) = 1 − 68.5% = 31.5% (rule of 4: 8 × 4 = 32%).");
  const MathSection* spr = find(ss, "SPR: how many bets until all-in");
  // Both figures date from before the bet: 10000 − 100 chips leaves 99 BB, over a pot of 2 BB.
  EXPECT_EQ(spr->lines[0].en, "SPR = effective stack ÷ pot at the start of the street = 99 ÷ 2 = 49.5.");
  // A called pot-sized bet triples the pot and a half-pot one doubles it. The pot must grow 100
  // times, from 2 to 200 BB, and 3^5 = 243 and 2^7 = 128 are the first powers to reach that.
  EXPECT_NE(spr->lines[1].en.find("Here it takes 5 pot-sized bet(s) (or 7 half-pot bets)"), std::string::npos);
  // The same growth spread over three streets: (1 + 2f)^3 = 100 gives f ≈ 1.82.
  EXPECT_NE(spr->lines[2].en.find("bet 182% of the pot on each street"), std::string::npos) << spr->lines[2].en;
  EXPECT_EQ(spr->lines[4].en.rfind("High SPR (> 13): it takes three pot-sized bets", 0), 0u);
  const MathSection* mdf = find(ss, "Facing the bet: MDF and required equity");
  EXPECT_EQ(mdf->lines[0].en, "Player 1 risks 1 BB to win 2 BB (the pot without their bet): 50% of the pot.");
  EXPECT_EQ(mdf->lines[1].en.rfind("Minimum defense frequency (MDF) = pot ÷ (pot + bet) = 2 ÷ 3 = 66.7%. If you "
                                   "fold more than 33.3% of your range",
                                   0),
            0u);
  const MathSection* draw = find(ss, "Draw: direct odds and implied odds");
  EXPECT_EQ(draw->lines[1].en, "Next card: 8 ÷ 47 = 17%; you need 25% → direct odds are not enough.");
  // Computed from the unrounded chance: 47 ÷ 8 = 5.875, less 4, is 1.875, shown as 1.9.
  EXPECT_NE(draw->lines[3].en.find("= 1 ÷ 17% − 3 − 1 = 1.9 BB extra to win when you hit."), std::string::npos)
      << draw->lines[3].en;
  EXPECT_EQ(draw->lines[4].en, "They will have 98 BB behind: they need to pay off at least 1.9% of it when you hit.");
  // A line whose two languages are identical fails too, which catches a text left untranslated.
  for (const MathSection& s : ss)
    for (const Text& l : s.lines) EXPECT_FALSE(l.fr.empty() || l.en.empty() || l.fr == l.en) << l.en;
}

TEST(MathsSections, RiverBluffPriceAndPreflopOrder) {
  HandState h = flopFacing(0);
  // Two checks close the flop and two the turn; one more on the river passes the decision to the
  // button.
  for (int i = 0; i < 4; ++i) act(h, ActionType::Check);
  ASSERT_EQ(h.street, Street::River);
  act(h, ActionType::Check);
  MathsInput in;
  in.hand = &h;
  in.hero = 0;
  auto ss = mathsSections(in);
  const MathSection* bluff = find(ss, "If you bet: the price of a bluff");
  ASSERT_TRUE(bluff);
  // Betting 1 BB into 2 needs 1 ÷ 3 folds. The caller pays 1 to win 3, hence 25% bluffs, or 0.25 ÷
  // 0.75 = 0.33 per value combo.
  EXPECT_EQ(bluff->lines[2].en,
            "1/2 pot (1 BB): folds needed 33% · opponent MDF 67% · polarized range: at most 25% bluffs, i.e. 0.33 "
            "bluff per value combo.");
  EXPECT_EQ(bluff->lines[2].fr,
            "1/2 pot (1 BB) : folds nécessaires 33 % · MDF adverse 67 % · range polarisée : au plus 25 % de bluffs, "
            "soit 0,33 bluff par combo de value.");
  EXPECT_EQ(bluff->lines.size(), 6u);  // no equity-of-a-draw note on the river
  EXPECT_FALSE(find(ss, "Outs"));

  HandState pre = start(table({10000, 10000}, 0, 50, 100));
  in.hand = &pre;
  EXPECT_EQ(titles(mathsSections(in)), std::vector<std::string>{"Pot and pot odds"});
  // Chair 5 does not exist at this two-seat table, so the panel has to be empty.
  in.hero = 5;
  EXPECT_TRUE(mathsSections(in).empty());
}

TEST(MathsSections, HudLines) {
  HandState facing = flopFacing(100);
  auto lines = hudMathLines(facing, 0, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].en, "MDF 67%");
  // 8 outs over 47 unseen cards is 17%, the next card alone and not turn and river together.
  EXPECT_EQ(lines[1].en, "8 outs: 17%");
  EXPECT_EQ(lines[1].fr, "8 outs : 17 %");
  HandState open = flopFacing(0);
  ASSERT_EQ(open.toAct, 1);
  lines = hudMathLines(open, 1, 100);  // half the pot of 200
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].en, "Profitable bluff if fold ≥ 33%");
  EXPECT_EQ(lines[1].fr, "MDF adverse 67 %");
  EXPECT_TRUE(hudMathLines(open, 1, 0).empty());
  EXPECT_TRUE(hudMathLines(open, 0, 100).empty());  // not the hero's turn
}

}  // namespace
}  // namespace vaskel
