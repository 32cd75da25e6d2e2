// Work shared out over threads by the data tools.
#pragma once
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace vaskel::tools {

// Calls job(k) for every k in [0, count) on `threads` threads, each thread
// taking the next k not yet taken (so list the longest jobs first), and
// returns once every job is done. Jobs run at the same time: what they share
// they guard themselves.
template <class Job>
void runOnThreads(size_t count, int threads, Job&& job) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t k = next++; k < count; k = next++) job(k);
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& th : pool) th.join();
}

}  // namespace vaskel::tools
