/*
 * Compresses and expands raw DEFLATE data held wholly in memory, through zlib when
 * VASKEL_HAVE_ZLIB is defined. Without it the same three functions exist, but both conversions
 * return an error and deflateAvailable answers false, so a caller can ask first. Each call sets up
 * and ends its own z_stream and keeps nothing between calls.
 */
#include "core/deflate.h"

#ifdef VASKEL_HAVE_ZLIB
#include <zlib.h>
#endif

namespace vaskel {

#ifdef VASKEL_HAVE_ZLIB

bool deflateAvailable() { return true; }

Result<std::vector<uint8_t>> inflateRaw(const uint8_t* data, size_t size, size_t maxBytes) {
  z_stream zs{};
  // -15 selects a raw stream with a 32 KiB window: no header is expected and no checksum is
  // verified.
  if (inflateInit2(&zs, -15) != Z_OK) return makeError("décompression impossible", "cannot start decompression");
  std::vector<uint8_t> out;
  uint8_t buf[1 << 16];
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = static_cast<uInt>(size);
  int rc;
  // A full output buffer may mean more is pending, so the loop goes on even with no input left.
  do {
    zs.next_out = buf;
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&zs);
      return makeError("données compressées corrompues", "corrupt compressed data");
    }
    out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
    // Tested after each append, so the output passes maxBytes by at most one 64 KiB buffer before
    // it is refused.
    if (out.size() > maxBytes) {
      inflateEnd(&zs);
      return makeError("données décompressées trop grandes", "inflated data too large");
    }
  } while (rc != Z_STREAM_END && (zs.avail_in > 0 || zs.avail_out == 0));
  const uInt trailing = zs.avail_in;
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return makeError("données compressées tronquées", "truncated compressed data");
  // A file is one stream: bytes after its end mean a damaged or spliced file.
  if (trailing > 0) return makeError("octets après la fin des données compressées", "bytes after the end of the compressed data");
  return out;
}

Result<std::vector<uint8_t>> deflateRaw(const uint8_t* data, size_t size, int level) {
  z_stream zs{};
  if (deflateInit2(&zs, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    return makeError("compression impossible", "cannot start compression");
  // deflateBound gives the worst-case size, so a single Z_FINISH call can end the stream; the
  // unused tail is cut off below.
  std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(size)));
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = static_cast<uInt>(size);
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  out.resize(out.size() - zs.avail_out);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) return makeError("compression impossible", "compression failed");
  return out;
}

#else

bool deflateAvailable() { return false; }
Result<std::vector<uint8_t>> inflateRaw(const uint8_t*, size_t, size_t) {
  return makeError("décompression indisponible ici", "decompression is not available here");
}
Result<std::vector<uint8_t>> deflateRaw(const uint8_t*, size_t, int) {
  return makeError("compression indisponible ici", "compression is not available here");
}

#endif

}  // namespace vaskel
