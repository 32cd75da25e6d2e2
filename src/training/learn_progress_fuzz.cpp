// libFuzzer target for the stored learning-path record: any text reads as a
// record (defaults where it cannot be read) whose stored form reads back to
// the same stored form, and the rules run on it without breaking invariants.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "training/learn_home.h"
#include "training/learn_progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vaskel;
  LearnProgress p = parseLearnProgress(std::string_view(reinterpret_cast<const char*>(data), size));
  const Json stored = learnProgressJson(p);
  if (learnProgressJson(parseLearnProgress(stored.dump())) != stored) __builtin_trap();
  const int64_t now = 1'798'200'000'000;
  for (const auto& [id, c] : p.srs)
    if (c.box < 0 || c.box >= kLearnBoxes || c.ok > c.seen) __builtin_trap();
  learnHome(p, now);
  recordAnswer(p, "review", "pot-odds", size % 2 == 0, now, 60);
  if (p.activity.size() > kLearnActivityCap || p.srs.at("pot-odds").due <= now) __builtin_trap();
  return 0;
}
