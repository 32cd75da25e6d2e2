/*
 * Packs and unpacks headerless DEFLATE data through zlib. Inflation collects the output chunk by
 * chunk under a size limit, while deflation runs in one call into a buffer sized beforehand.
 */
#include "strategy/raw_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace vaskel {

Result<std::vector<uint8_t>> rawInflate(const uint8_t* data, size_t size, size_t maxBytes) {
  z_stream z{};
  // Negative window bits tell zlib that there is no header or checksum; 15 is the largest window,
  // 32 KB.
  if (inflateInit2(&z, -15) != Z_OK) return makeError("zlib indisponible", "zlib unavailable");
  std::vector<uint8_t> out;
  std::vector<uint8_t> chunk(1 << 16);
  z.next_in = const_cast<Bytef*>(data);
  size_t left = size;
  const char* fault = nullptr;
  for (;;) {
    // zlib counts input in a 32-bit field, so longer input is handed over in slices.
    if (z.avail_in == 0 && left > 0) {
      const size_t take = std::min<size_t>(left, UINT_MAX);
      z.avail_in = static_cast<uInt>(take);
      left -= take;
    }
    z.next_out = chunk.data();
    z.avail_out = static_cast<uInt>(chunk.size());
    const int rc = inflate(&z, Z_NO_FLUSH);
    const size_t got = chunk.size() - z.avail_out;
    // Checked before the append, so the result never grows past maxBytes.
    if (out.size() + got > maxBytes) {
      fault = "large";
      break;
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    if (rc == Z_STREAM_END) break;
    // With no input left, a partly filled chunk means the stream stopped before its end mark. A
    // full chunk may hide pending output, so the loop runs again.
    const bool starved = z.avail_in == 0 && left == 0;
    if ((rc != Z_OK && rc != Z_BUF_ERROR) || (starved && got < chunk.size())) {
      fault = "damaged";
      break;
    }
  }
  inflateEnd(&z);
  if (fault && fault[0] == 'l') return makeError("flux DEFLATE trop grand", "DEFLATE stream too large");
  if (fault) return makeError("flux DEFLATE endommagé ou tronqué", "damaged or truncated DEFLATE stream");
  return out;
}

std::vector<uint8_t> rawDeflate(const uint8_t* data, size_t size, int level) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(deflateBound(&z, size));
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace vaskel
