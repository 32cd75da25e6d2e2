#include "core/worker_pool.h"

#include <algorithm>

namespace vaskel {

namespace {
thread_local const WorkerPool* tPool = nullptr;
thread_local int tWorker = 0;
}  // namespace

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

int WorkerPool::self() const { return tPool == this ? tWorker : 0; }

// A task of `job` is done; the last one wakes the thread waiting for the loop.
// The job may be gone as soon as `left` reaches zero: only the pool's own
// members are touched after that.
void WorkerPool::finish(Job& job) {
  if (job.left.fetch_sub(1) == 1) {
    std::lock_guard<std::mutex> lock(mutex_);
    done_.notify_all();
  }
}

void WorkerPool::loop(int worker) {
  tPool = this;
  tWorker = worker;
  for (;;) {
    Job* job = nullptr;
    int task = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      // Tasks are handed out under the lock, so a job is never touched once
      // its last task is taken unless a task of it is still running.
      job = jobs_.back();
      task = job->next.fetch_add(1);
      if (job->next.load() >= job->count) jobs_.erase(std::find(jobs_.begin(), jobs_.end(), job));
      if (task >= job->count) continue;
    }
    (*job->fn)(task, worker);
    finish(*job);
  }
}

void WorkerPool::parallelFor(int count, const std::function<void(int, int)>& fn) {
  const int me = self();
  if (count <= 0) return;
  if (workers_.empty() || count == 1) {
    for (int task = 0; task < count; ++task) fn(task, me);
    return;
  }
  Job job;
  job.fn = &fn;
  job.count = count;
  job.left.store(count);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(&job);
  }
  wake_.notify_all();
  for (;;) {
    int task;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      task = job.next.fetch_add(1);
      if (task >= count - 1) {
        auto it = std::find(jobs_.begin(), jobs_.end(), &job);
        if (it != jobs_.end()) jobs_.erase(it);
      }
    }
    if (task >= count) break;
    fn(task, me);
    finish(job);
  }
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return job.left.load() == 0; });
}

}  // namespace vaskel
