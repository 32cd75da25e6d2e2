// Raw DEFLATE streams (no zlib or gzip header), the encoding of every shipped
// strategy file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/result.h"

namespace vaskel {

// Inflates a raw DEFLATE stream; fails on a damaged or truncated stream and
// on output past maxBytes (a guard against hostile input).
Result<std::vector<uint8_t>> rawInflate(const uint8_t* data, size_t size, size_t maxBytes);
// Deflates to a raw stream at the given zlib level (same input, same bytes).
std::vector<uint8_t> rawDeflate(const uint8_t* data, size_t size, int level = 9);

}  // namespace vaskel
