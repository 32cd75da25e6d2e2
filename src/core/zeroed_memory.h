// Large working arrays: huge pages where the system offers them, and
// zero-filled arrays that are not written up front.
#pragma once
#include <cstddef>
#include <memory>

namespace vaskel {

// Asks for 2 MB pages over the whole 2 MB pages inside [begin, begin +
// bytes): one TLB entry and one fault where 4 KB pages need 512. A hint,
// and a no-op where the system has no such advice.
void adviseHugePages(void* begin, size_t bytes);

// A zero-filled block. Large blocks are fresh anonymous pages (zero when
// first touched, so nothing is written up front and each page is zeroed by
// the thread that first uses it), advised as huge pages; small ones, and
// every block where there is no mmap, come from calloc.
class ZeroedBlock {
 public:
  ZeroedBlock() = default;
  ZeroedBlock(const ZeroedBlock&) = delete;
  ZeroedBlock& operator=(const ZeroedBlock&) = delete;
  ~ZeroedBlock() { release(); }
  void reset(size_t bytes);  // throws std::bad_alloc
  void* data() const { return data_; }

 private:
  void release();
  void* data_ = nullptr;
  [[maybe_unused]] size_t mapped_ = 0;  // bytes mapped, 0 for a calloc block (mmap builds only)
};

template <class T>
class ZeroedArray {
 public:
  void reset(size_t n) {
    block_.reset(n * sizeof(T));
    n_ = n;
  }
  T* data() { return static_cast<T*>(block_.data()); }
  const T* data() const { return static_cast<const T*>(block_.data()); }
  size_t size() const { return n_; }

 private:
  ZeroedBlock block_;
  size_t n_ = 0;
};

}  // namespace vaskel
