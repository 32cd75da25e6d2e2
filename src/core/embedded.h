// Data tables compiled into the core (native and wasm) from data/.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vaskel {

struct Blob {
  const uint8_t* data = nullptr;
  size_t size = 0;
  bool empty() const { return size == 0; }
};

// data/equity_matrix.bin: 169 x 169 little-endian uint16, row-major.
Blob embeddedEquityMatrix();
// data/pushfold_chart.bin: 1000 records of 169 bytes (strategy/pushfold_chart.h).
Blob embeddedPushFoldChart();

}  // namespace vaskel
