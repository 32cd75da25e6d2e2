/*
 * Runs numbered tasks on long-lived threads plus the caller. parallelFor publishes a job under the
 * mutex and raises the generation; the woken workers and the caller then draw task numbers from
 * one atomic counter until it passes the count.
 */
#include "strategy/worker_pool.h"

namespace vaskel {

int WorkerPool::hardwareThreads() {
#ifdef __EMSCRIPTEN__
  return 1;
#else
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
#endif
}

WorkerPool::WorkerPool(int threads) {
#ifdef __EMSCRIPTEN__
  threads = 1;
#endif
  // The caller is worker 0, so 4 threads means 3 started here, numbered 1 to 3.
  for (int w = 1; w < threads; ++w) workers_.emplace_back([this, w] { loop(w); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void WorkerPool::drain(const std::function<void(int, int)>& fn, int count, int worker) {
  // Each fetch_add hands a number to one worker only; a worker stops at its first number past the
  // end.
  for (int task = next_.fetch_add(1); task < count; task = next_.fetch_add(1)) fn(task, worker);
}

// Every worker takes part in every loop and reports when it is done, so no
// worker can still be inside one loop when the next begins.
void WorkerPool::loop(int worker) {
  long seen = 0;
  for (;;) {
    const std::function<void(int, int)>* job;
    int count;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      // Remembering the generation keeps a worker from running the same job twice.
      seen = generation_;
      job = job_;
      count = count_;
    }
    drain(*job, count, worker);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (++finished_ == static_cast<int>(workers_.size())) done_.notify_all();
    }
  }
}

void WorkerPool::parallelFor(int count, const std::function<void(int, int)>& fn) {
  if (count <= 0) return;
  if (workers_.empty() || count == 1) {
    for (int task = 0; task < count; ++task) fn(task, 0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &fn;
    count_ = count;
    next_.store(0);
    finished_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  drain(fn, count, 0);
  std::unique_lock<std::mutex> lock(mutex_);
  // Workers hold a bare pointer to fn, so returning earlier could leave them calling a destroyed
  // function.
  done_.wait(lock, [&] { return finished_ == static_cast<int>(workers_.size()); });
  job_ = nullptr;
}

}  // namespace vaskel
