/*
 * Provides zero-filled blocks from two sources, anonymous mappings from 2 MB up on Linux and
 * calloc otherwise. A nonzero mapped_ records which one was used, so that release frees the block
 * the matching way.
 */
#include "core/zeroed_memory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define VASKEL_MMAP 1
#endif

namespace vaskel {

#if defined(VASKEL_MMAP)
namespace {
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
}
#endif

void adviseHugePages(void* begin, size_t bytes) {
#if defined(VASKEL_MMAP) && defined(MADV_HUGEPAGE)
  // Rounds the start up and the end down: 4 MB starting at address 3 MB leaves only 4 to 6 MB to
  // advise.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(kHugePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)bytes;
#endif
}

void ZeroedBlock::reset(size_t bytes) {
  release();
  // calloc may return null for zero bytes, which would be mistaken for exhausted memory below.
  if (bytes == 0) bytes = 1;
#if defined(VASKEL_MMAP)
  if (bytes >= kHugePage) {
    void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    data_ = m;
    mapped_ = bytes;
    adviseHugePages(m, bytes);
    return;
  }
#endif
  data_ = std::calloc(bytes, 1);
  if (!data_) throw std::bad_alloc();
}

void ZeroedBlock::release() {
#if defined(VASKEL_MMAP)
  if (mapped_ > 0) {
    munmap(data_, mapped_);
    data_ = nullptr;
    mapped_ = 0;
    return;
  }
#endif
  std::free(data_);
  data_ = nullptr;
}

}  // namespace vaskel
