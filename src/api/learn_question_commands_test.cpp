/*
 * Checks the shape of learn.question and learn.exam replies, and that drawing is repeatable. A
 * seed starts the generator, and the returned state carries it on to the next call.
 */
#include "api/command_testing.h"

namespace vaskel::api {
namespace {

using testing::call;
using testing::ok;

TEST(LearnQuestionCommands, QuestionShapeAndReplayFromTheState) {
  const Json first = ok("learn.question", {{"notion", "push-hu"}, {"seed", 4}});
  const Json& q = first["question"];
  ASSERT_TRUE(q.is_object());
  EXPECT_EQ(q["notion"], "push-hu");
  EXPECT_EQ(q["choices"].size(), 2u);
  EXPECT_TRUE(q["choices"][0].contains("fr") && q["choices"][0].contains("en"));
  EXPECT_EQ(q["cards"].size(), 2u);
  EXPECT_TRUE(q["hand"].is_string());
  EXPECT_TRUE(q["demo"][0]["lines"].is_array());
  EXPECT_FALSE(q.contains("table"));
  // The returned state draws the next question; the same state, the same question.
  const Json a = ok("learn.question", {{"notion", "pot-odds"}, {"state", first["state"]}});
  const Json b = ok("learn.question", {{"notion", "pot-odds"}, {"state", first["state"]}});
  // Two calls with the same state must agree in full, including the state they return.
  EXPECT_EQ(a, b);
  // An unknown notion is not an error here: the call succeeds with a null question.
  EXPECT_TRUE(ok("learn.question", {{"notion", "nothing"}})["question"].is_null());
}

TEST(LearnQuestionCommands, ExamOfAChapter) {
  const Json r = ok("learn.exam", {{"chapter", 5}, {"seed", 2}});
  ASSERT_EQ(r["questions"].size(), 10u);
  int icmCall = 0;
  // Adds 1 for each match. Counting by notion leaves the test independent of the order in which
  // the exam lists its questions.
  for (const Json& q : r["questions"]) icmCall += q["notion"] == "icm-call";
  EXPECT_EQ(icmCall, 5);
  EXPECT_FALSE(call("learn.exam", {{"chapter", 6}})["ok"].get<bool>());
  EXPECT_FALSE(call("learn.exam", {{"seed", 1}})["ok"].get<bool>());
}

}  // namespace
}  // namespace vaskel::api
