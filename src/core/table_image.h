// Cache files of the equity and finishing-order tables: a header of u32
// words, then the cells exactly as they lie in memory. Also the slot that
// holds the table a process's solvers use.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/result.h"

namespace vaskel {

// Writes through a temporary file and a rename, so that a stopped run
// never leaves half a file.
Status saveTableImage(const std::string& path, const std::vector<uint32_t>& head, const void* cells, size_t bytes);
// The header's words (as many as `head` holds); false when the file is
// missing or shorter.
bool readTableHead(std::ifstream& in, std::vector<uint32_t>& head);
// Exactly `bytes` of cells, with nothing after them.
bool readTableCells(std::ifstream& in, void* cells, size_t bytes);

template <class T>
class TableSlot {
 public:
  void set(std::shared_ptr<const T> table) {
    std::lock_guard<std::mutex> lock(mutex_);
    table_ = std::move(table);
  }
  std::shared_ptr<const T> get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return table_;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const T> table_;
};

}  // namespace vaskel
