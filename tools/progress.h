// A one-line progress report with an ETA for the data tools (stderr).
#pragma once
#include <chrono>
#include <cstdio>
#include <string>

namespace vaskel::tools {

// Rewrites one stderr line in place with the count, the elapsed time and a remaining time that
// assumes the average pace so far will hold.
class Progress {
 public:
  explicit Progress(std::string label) : label_(std::move(label)), start_(std::chrono::steady_clock::now()) {}
  double elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  void update(long done, long total) {
    double t = elapsed();
    // Prints at most every half second, but the final call gets through and ends the line.
    if (done < total && t - last_ < 0.5) return;
    last_ = t;
    // 30 of 120 done in 10 s gives 10 * 90 / 30 = 30 s.
    double eta = done > 0 ? t * (total - done) / done : 0;
    std::fprintf(stderr, "\r%s: %ld/%ld (%.1f%%) %.1fs elapsed, ETA %.1fs   ", label_.c_str(), done, total,
                 total ? 100.0 * done / total : 100.0, t, eta);
    if (done >= total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
  }

 private:
  std::string label_;
  std::chrono::steady_clock::time_point start_;
  double last_ = -1;
};

}  // namespace vaskel::tools
