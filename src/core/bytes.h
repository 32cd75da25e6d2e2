// Little-endian fields of the data files: unsigned 32-bit integers and
// 32-bit floats, read from a byte pointer and appended to a byte vector.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace vaskel {

inline uint32_t readU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline float floatFromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

inline float readF32(const uint8_t* p) { return floatFromBits(readU32(p)); }

inline void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void putF32(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  putU32(out, bits);
}

}  // namespace vaskel
