/*
 * Checks the rules for drawn bots: tiers, leaks, named mixes, table strength, tilt and the JSON
 * form. Random cases run on fixed seeds, so a failure repeats exactly, and equality of whole
 * personas or generator states shows that two paths consume the same random draws. Values that
 * come out of arithmetic are compared with a small tolerance, table values exactly.
 */
#include "bots/persona.h"

#include <gtest/gtest.h>

#include "bots/persona_json.h"

namespace vaskel {
namespace {

// Both limits belong to the lower band: 2 still gives 0.5 while 2.5 gives 0.25, and 50 still gives
// 0.15 while 51 gives 0.05.
TEST(Persona, TierMixBoundaries) {
  EXPECT_EQ(tierMix(2).weak, 0.5);
  EXPECT_EQ(tierMix(2.5).weak, 0.25);
  EXPECT_EQ(tierMix(50).weak, 0.15);
  EXPECT_EQ(tierMix(51).weak, 0.05);
}

// Counts tiers over 3000 draws. With a true share of 0.25 the standard error is about 0.008, so
// the tolerance of 0.03 leaves almost four of them.
TEST(Persona, DrawsFollowTheTierRules) {
  Rng rng(7);
  int weak = 0, strong = 0;
  for (int i = 0; i < 3000; ++i) {
    Persona p = drawPersona(rng, 5, std::to_string(i));
    // The leak tooTightEP scales the drawn width after its clamp.
    double tight = p.hasLeak("tooTightEP") ? 0.9 : 1.0;
    if (p.tier == kTierWeak) {
      ++weak;
      EXPECT_EQ(p.leaks.size(), 2u);
      // A weak persona with the leak may go down to 0.45 * 0.9 = 0.405; 1e-12 absorbs rounding in
      // that product.
      EXPECT_GE(p.vpip, 0.45 * tight - 1e-12);
      EXPECT_LE(p.vpip, 2.4);
    } else if (p.tier == kTierStrong) {
      ++strong;
      EXPECT_LE(p.leaks.size(), 1u);
      EXPECT_GE(p.vpip, 0.85 * tight - 1e-12);
      EXPECT_LE(p.vpip, 1.2);
    } else {
      EXPECT_GE(p.leaks.size(), 1u);
      EXPECT_LE(p.leaks.size(), 2u);
    }
    EXPECT_GE(p.defence, -1);
    EXPECT_LE(p.defence, 1);
    if (p.hasLeak("bigBetStrong")) {
      EXPECT_GE(p.sizingTell, 0.8);
    }
    if (p.hasLeak("tiltProne")) {
      EXPECT_GE(p.tiltSens, 0.8);
    }
    EXPECT_FALSE(p.name.empty());
    EXPECT_EQ(p.country.size(), 2u);
  }
  // Buy-in 5: a quarter weak, a fifth strong.
  EXPECT_NEAR(weak / 3000.0, 0.25, 0.03);
  EXPECT_NEAR(strong / 3000.0, 0.2, 0.03);

  // Same seed, buy-in and id must give an equal persona, name and country included.
  Rng a(99), b(99);
  EXPECT_EQ(drawPersona(a, 10, "p1"), drawPersona(b, 10, "p1"));
}

TEST(Persona, LeakEffects) {
  Persona p;
  p.defence = 0.95;
  p.leaks = {"callingStation", "overfold3b"};
  applyLeaks(p);
  EXPECT_NEAR(p.defence, 1.05, 1e-12);  // drawn value + 0.1; drawPersona clamps afterwards
  Persona q;
  q.limpSB = 0.8;
  q.leaks = {"sbTooLoose"};
  applyLeaks(q);
  EXPECT_EQ(q.limpSB, 0.9);
}

TEST(Persona, MixesAndStyles) {
  Rng rng(3);
  for (int i = 0; i < 20; ++i) {
    Persona p = makeOpponent("gto", rng, 10, std::to_string(i));
    EXPECT_EQ(p.tier, kTierStrong);
    EXPECT_EQ(p.vpip, 1);
    EXPECT_EQ(p.aggression, 0.72);
    EXPECT_EQ(p.defence, 0);
    EXPECT_TRUE(p.leaks.empty());
    EXPECT_LE(p.limpSB, 0.5);
    EXPECT_FALSE(p.name.empty());
  }
  Rng r1(5), r2(5);
  EXPECT_EQ(pickStyle("unique-maniac", r1), "maniac");
  // Equal states prove that a "unique-" mix picks its style without consuming a random draw.
  EXPECT_EQ(r1.state(), r2.state());
  Persona m = makeOpponent("unique-maniac", r1, 1, "p1");
  EXPECT_EQ(m.leaks, (std::vector<std::string>{"overShoveCall", "tiltProne"}));
  EXPECT_EQ(m.threeBet, 2);

  // An absent or unknown mix draws a plain persona.
  Rng r3(8), r4(8);
  // Holds only while makeOpponent takes no extra draw from the generator on this path.
  EXPECT_EQ(makeOpponent("", r3, 10, "p1"), drawPersona(r4, 10, "p1"));
  EXPECT_EQ(mixLabel("nope").en, "Mixed");
}

TEST(Persona, TableStrengthAndAvatar) {
  auto mixte = tableStrength("mixte", 10);
  EXPECT_NEAR(mixte.score, 0.535, 1e-12);
  EXPECT_EQ(mixte.label.fr, "solide");
  auto aggressive = tableStrength("agressive", 10);
  EXPECT_NEAR(aggressive.score, 0.53, 1e-12);
  EXPECT_EQ(aggressive.label.en, "strong");
  EXPECT_NEAR(tableStrength("unique-station", 10).score, 0.25, 1e-12);
  EXPECT_EQ(tableStrength("unique-station", 10).label.en, "weak");
  EXPECT_EQ(tableStrength("gto", 1).label.en, "very strong");

  EXPECT_EQ(initials("#@!"), "??");
  EXPECT_EQ(initials("kes_ric42"), "KE");
  EXPECT_EQ(initials("x"), "X");
  EXPECT_EQ(avatarColour("Ab"), "#2F3A34");  // (65 * 31 + 98) mod 6 = 1
  EXPECT_EQ(avatarColour(""), "#2B363E");
}

TEST(Persona, TiltRule) {
  Persona p;
  p.tiltSens = 0.5;
  TiltState s;
  EXPECT_TRUE(updateTilt(s, p, 1000, 500, true));
  EXPECT_EQ(s.tilt, 0.5);
  EXPECT_EQ(s.hands, 20);
  EXPECT_FALSE(updateTilt(s, p, 500, 480, false));
  EXPECT_NEAR(s.tilt, 0.45, 1e-12);
  // Together with the call above these make 20 quiet hands, the count set by the big loss, after
  // which tilt must be exactly 0.
  for (int i = 0; i < 19; ++i) updateTilt(s, p, 500, 500, false);
  EXPECT_EQ(s.tilt, 0);
  // Busting does not tilt: the bot has no chips left.
  EXPECT_FALSE(updateTilt(s, p, 1000, 0, true));
}

TEST(Persona, JsonRoundTrip) {
  Rng rng(12);
  Persona p = drawPersona(rng, 1, "p4");
  auto back = personaFromJson(personaToJson(p));
  // Stops the test here on an error, since the next line dereferences the result.
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, p);
  EXPECT_FALSE(personaFromJson(nlohmann::json{{"vpip", "wide"}}));
}

}  // namespace
}  // namespace vaskel
