// The review the coach's screens ask for after every finished hand, on a
// tournament holding as many verdicts and hand records as it ever keeps.
// Run with ./vaskel bench coach.
#include <benchmark/benchmark.h>

#include "tournament/review.h"

namespace vaskel {
namespace {

void reviewFull(benchmark::State& state) {
  static const char* kinds[] = {"pushfold", "open", "callShove", "bbDefend", "vsOpen", "other"};
  TournamentState s;
  for (size_t i = 0; i < kMaxVerdicts; ++i) {
    VerdictRecord v;
    v.evaluated = true;
    v.kind = kinds[i % 6];
    v.evLossBB = static_cast<double>((i * 37) % 300) / 100;
    v.close = i % 7 == 0;
    v.exact = i % 3 != 0;
    v.severity = severity(v.evLossBB);
    s.verdicts.push_back(v);
  }
  for (size_t i = 0; i < kMaxRecords; ++i) {
    HandRecord r;
    r.id = 1000000 + static_cast<int64_t>(i);
    r.bb = 200;
    r.heroNet = static_cast<Chips>(i % 5) * 100 - 200;
    r.seats.resize(9);
    r.seats[4] = RecordSeat{"Hero", "hero", 4000, {48, 51}, true};
    if (i % 4 == 0) r.verdicts.push_back({3, s.verdicts[i]});
    s.records.push_back(r);
  }
  for (auto _ : state) {
    TournamentReview r = reviewOf(s);
    benchmark::DoNotOptimize(r.worst);
  }
}
BENCHMARK(reviewFull)->Name("coach/review/full")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vaskel
