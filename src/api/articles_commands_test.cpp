/*
 * Runs training.articleFigures once with a small valid trial count, checking two figures, then
 * with three refused counts, checking that the French and English errors differ.
 */
#include <gtest/gtest.h>

#include "api/registry.h"

namespace vaskel::api {
namespace {

TEST(ArticleFiguresCommand, AnswersTheFiguresAndRefusesABadTrialCount) {
  const Json ok = dispatchJson("training.articleFigures", Json{{"multiwayTrials", 2000}});
  ASSERT_TRUE(ok["ok"].get<bool>()) << ok.dump();
  const Json& f = ok["result"]["figures"];
  EXPECT_NEAR(f["akoVsQq"].get<double>(), 0.432, 0.0005);
  // The standard error is at most about sqrt(0.56 × 0.44 / 2000) ≈ 0.011, hence the wide 0.03.
  EXPECT_NEAR(f["aaVs4Random"].get<double>(), 0.56, 0.03);  // 2,000 deals only
  for (const Json& bad : {Json{{"multiwayTrials", 10}}, Json{{"multiwayTrials", "many"}}, Json{{"multiwayTrials", 1.5}}}) {
    const Json r = dispatchJson("training.articleFigures", bad);
    EXPECT_FALSE(r["ok"].get<bool>()) << bad.dump();
    EXPECT_NE(r["error"]["fr"].get<std::string>(), r["error"]["en"].get<std::string>());
  }
}

}  // namespace
}  // namespace vaskel::api
