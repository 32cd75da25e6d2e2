/*
 * Checks the nesting limit first on the scanner and the parser alone, then through the
 * saved-tournament reader, the saved-hand reader and the command dispatcher. All of them are fed
 * by one generator of nested text and must answer with an error instead of crashing.
 */
#include "core/json_text.h"

#include <gtest/gtest.h>

#include <string>

#include "api/registry.h"
#include "engine/hand_json.h"
#include "tournament/tournament_json.h"

namespace vaskel {
namespace {

// Alternates arrays and objects so that both bracket kinds count: nested(3) gives [{"k":[0]}].
std::string nested(int depth, const char* inner = "0") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += i % 2 ? "{\"k\":" : "[";
  s += inner;
  for (int i = depth - 1; i >= 0; --i) s += i % 2 ? "}" : "]";
  return s;
}

// In the fourth case the escaped quote must not end the string, or the two braces after it would
// raise the depth above 2.
TEST(JsonText, DepthIsCountedOutsideStrings) {
  const struct {
    std::string text;
    int depth;
  } cases[] = {
      {"0", 0},
      {"[]", 1},
      {"[[1],[2,[3]]]", 3},
      {R"({"a":"[[[[","b":{"c":"\"{{"}})", 2},
      {nested(64), 64},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonDepth(c.text), c.depth) << c.text;
  EXPECT_EQ(jsonDepth(nested(300000)), kMaxJsonDepth + 1);  // counting stops past the limit
}

TEST(JsonText, DeepInputIsRefusedEverywhereWithAClearError) {
  ASSERT_TRUE(parseJson(nested(kMaxJsonDepth)).ok());
  auto deep = parseJson(nested(kMaxJsonDepth + 1));
  ASSERT_FALSE(deep.ok());
  EXPECT_NE(deep.error().text.en.find("64 levels"), std::string::npos) << deep.error().text.en;
  EXPECT_NE(deep.error().text.fr.find("64 niveaux"), std::string::npos) << deep.error().text.fr;
  EXPECT_FALSE(parseJson("[1,").ok());

  // 65 is the first refused depth; the larger ones would strain the stack if anything recursed
  // before the check.
  for (int depth : {65, 10000, 300000}) {
    const std::string text = nested(depth);
    EXPECT_FALSE(deserialize(text).ok()) << depth;
    EXPECT_FALSE(handFromText(text).ok()) << depth;
    for (const char* cmd : {"equity.exact", "tournament.deserialize", "hand.start", "coach.preflopVerdict"}) {
      // The enclosing object adds a level, so a text 65 deep arrives 66 deep.
      const std::string args = "{\"hands\":" + text + ",\"text\":" + text + "}";
      const std::string out = api::dispatch(cmd, args);
      EXPECT_EQ(out.rfind("{\"error\":", 0), 0u) << cmd << " " << out.substr(0, 80);
      EXPECT_NE(out.find("64"), std::string::npos) << cmd << " " << out.substr(0, 200);
    }
  }
}

}  // namespace
}  // namespace vaskel
