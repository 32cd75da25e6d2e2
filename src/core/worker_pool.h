// A fixed set of worker threads running parallel loops, which may nest: a
// task can run a parallel loop of its own. The thread that starts a loop
// runs its tasks too and, while other threads finish the rest, waits without
// taking tasks of any other loop, so a task never runs on top of a suspended
// task of an outer loop on the same thread (each worker's per-depth buffers
// stay its own). Idle workers take tasks from the newest loop first.
//
// A pool of one thread runs everything inline (the wasm build, which has no
// threads, always does). One thread outside the pool may use it at a time.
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
  // Calls fn(task, worker) for every task 0..count-1 and returns when all are
  // done. `worker` (0..size()-1) names the thread running the task; the
  // thread outside the pool is worker 0.
  void parallelFor(int count, const std::function<void(int task, int worker)>& fn);

  // Every core the machine reports (at least 1; 1 in the wasm build).
  static int hardwareThreads();

 private:
  struct Job {
    const std::function<void(int, int)>* fn;
    int count;
    std::atomic<int> next{0};
    std::atomic<int> left{0};
  };
  void loop(int worker);
  void finish(Job& job);
  int self() const;

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<Job*> jobs_;  // loops with tasks not yet handed out, oldest first
  bool stop_ = false;
};

}  // namespace vaskel
