/*
 * Runs the C++ formats against a JSON table in which each case names a function, its arguments and
 * the expected English and French texts. The run helper turns a name into the call; two further
 * tests pin the rounding of ties and the minus sign without the table.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace vaskel {
namespace {

using Json = nlohmann::json;

// Arguments are read by position with at(), which throws past the end of the array.
std::string run(const std::string& fn, const Json& a, Lang lang) {
  auto num = [&](size_t i) { return a.at(i).get<double>(); };
  if (fn == "oneDecimal") return oneDecimal(num(0), lang);
  if (fn == "twoDecimals") return twoDecimals(num(0), lang);
  if (fn == "whole") return whole(num(0), lang);
  if (fn == "pct") return pct(num(0), lang);
  if (fn == "pct1") return pct1(num(0), lang);
  if (fn == "signed1") return signed1(num(0), lang);
  // The decimals argument may be left out of a case and then counts as 1.
  if (fn == "signedIfNonZero") return signedIfNonZero(num(0), a.size() > 1 ? a[1].get<int>() : 1, lang);
  if (fn == "money") return money(num(0), lang);
  if (fn == "clock") return clock(num(0));
  if (fn == "chips") return chips(num(0), num(1), a.at(2).get<std::string>(), lang);
  if (fn == "potOdds") return potOdds(num(0), num(1), lang);
  if (fn == "plural") return plural(num(0), lang);
  if (fn == "ordinal") return ordinal(a.at(0).get<long>(), lang);
  ADD_FAILURE() << "no C++ format named " << fn;
  return {};
}

// The table the page's formats are tested against too.
TEST(Formats, SharedTableOfCases) {
  std::ifstream in(VASKEL_SOURCE_DIR "/tests/fixtures/formats.json");
  ASSERT_TRUE(in) << "tests/fixtures/formats.json";
  Json table = Json::parse(in);
  // With an empty table the loop below would pass without checking anything.
  ASSERT_GT(table["cases"].size(), 0u);
  for (const Json& c : table["cases"]) {
    const std::string fn = c["fn"];
    EXPECT_EQ(run(fn, c["args"], Lang::En), c["en"].get<std::string>()) << fn << " " << c["args"].dump() << " en";
    EXPECT_EQ(run(fn, c["args"], Lang::Fr), c["fr"].get<std::string>()) << fn << " " << c["args"].dump() << " fr";
  }
}

TEST(Formats, RoundingMatchesTheScriptRule) {
  EXPECT_EQ(roundHalfUp(2.5), 3);
  EXPECT_EQ(roundHalfUp(-2.5), -2);
  EXPECT_EQ(roundHalfUp(0.49999999999999994), 0);  // floor(x + 0.5) would give 1
  EXPECT_EQ(roundHalfUp(-0.5), 0);
}

TEST(Formats, NegativeSignedValuesNeverUseTheHyphen) {
  // -0.06 rounds to −0.1 at one decimal, so it keeps its sign; -12345.6 also brings in grouping.
  for (double x : {-0.06, -1.0, -12345.6}) {
    for (Lang lang : {Lang::En, Lang::Fr}) {
      std::string s = signed1(x, lang);
      // Searching backwards from position 0 can match only at the start: a prefix test.
      EXPECT_EQ(s.rfind("\u2212", 0), 0u) << s;
      EXPECT_EQ(s.find('-'), std::string::npos) << s;
    }
  }
}

}  // namespace
}  // namespace vaskel
