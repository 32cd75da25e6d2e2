// A fixed set of worker threads running parallel loops. The calling thread
// takes part as worker 0, so a pool of one thread runs everything inline (the
// wasm build, which has no threads, always does).
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vaskel {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int size() const { return static_cast<int>(workers_.size()) + 1; }
  // Calls fn(task, worker) for every task 0..count-1, tasks taken in order by
  // whichever worker is free; returns when all are done. Not reentrant.
  void parallelFor(int count, const std::function<void(int task, int worker)>& fn);

  // Every core the machine reports (at least 1; 1 in the wasm build).
  static int hardwareThreads();

 private:
  void loop(int worker);
  void drain(const std::function<void(int, int)>& fn, int count, int worker);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int, int)>* job_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  int finished_ = 0;  // workers done with the current loop
  long generation_ = 0;
  bool stop_ = false;
};

}  // namespace vaskel
