// Raw DEFLATE streams (no zlib or gzip header), the format of the shipped
// strategy files and of packed profiles. Native builds use zlib; in the page
// the browser inflates assets before installing them, so the wasm build
// reports these as unavailable.
#pragma once
#include <cstdint>
#include <vector>

#include "core/result.h"

namespace vaskel {

bool deflateAvailable();
Result<std::vector<uint8_t>> inflateRaw(const uint8_t* data, size_t size);
inline Result<std::vector<uint8_t>> inflateRaw(const std::vector<uint8_t>& bytes) {
  return inflateRaw(bytes.data(), bytes.size());
}
Result<std::vector<uint8_t>> deflateRaw(const uint8_t* data, size_t size, int level = 6);

}  // namespace vaskel
