/*
 * Packs files into one block of bytes and serves them from that block in place. packStore writes
 * an index sorted by path, then a table of blob records, then the blobs. AssetStore::open checks
 * that layout and keeps pointers into the caller's bytes, so these must outlive the store and its
 * entries. find searches the index, and read turns the entry it returns into the file's bytes.
 * find matches exactly, so a path in another form has to go through normalizeAssetPath first.
 */
#include "asset_store.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <cstring>
#include <unordered_map>
#include <stdexcept>

namespace vaskel::host {

namespace {

constexpr char kMagic[8] = {'V', 'S', 'K', 'S', 'T', 'O', 'R', '2'};
constexpr size_t kBlobRecord = 17;  // u64 offset, u32 stored, u32 raw, u8 method
constexpr uint8_t kAsItIs = 0, kBrotli = 1;

// Writes the low byte first whatever the machine's own order: 0x1234 in 2 bytes becomes 34 12.
// Bits above the width are dropped, which is why packStore limits the length of paths and files.
void put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint64_t get(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t{p[i]} << (8 * i);
  return v;
}

std::vector<uint8_t> compress(const std::vector<uint8_t>& raw, int quality) {
  size_t size = BrotliEncoderMaxCompressedSize(raw.size());
  // A bound of 0 means brotli has none for this size; if the guess turns out too small, the call
  // below fails and throws.
  if (size == 0) size = raw.size() + 1024;
  std::vector<uint8_t> out(size);
  if (!BrotliEncoderCompress(quality, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, raw.size(), raw.data(), &size,
                             out.data()))
    throw std::runtime_error("brotli compression failed");
  out.resize(size);
  return out;
}

}  // namespace

std::vector<uint8_t> packStore(const std::vector<StoreFile>& files, int quality, PackStats* stats) {
  std::vector<const StoreFile*> sorted;
  for (const auto& f : files) sorted.push_back(&f);
  // find relies on this order for its binary search. It also puts equal paths side by side, so the
  // duplicate check need only compare neighbours.
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->path < b->path; });
  for (size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i]->path == sorted[i - 1]->path) throw std::runtime_error("duplicate asset path " + sorted[i]->path);

  // Identical contents share one blob.
  std::unordered_map<std::string, uint32_t> blobOf;  // content → blob
  std::vector<const std::vector<uint8_t>*> blobs;
  std::vector<uint8_t> method;  // per blob
  std::vector<uint32_t> entryBlob;
  PackStats s;
  for (const StoreFile* f : sorted) {
    if (f->path.size() > 0xFFFF || f->path.empty() || f->path[0] != '/') throw std::runtime_error("bad asset path " + f->path);
    if (f->bytes.size() > 0xFFFFFFFFu) throw std::runtime_error("asset too large " + f->path);
    // Offers the next free blob number; for known content emplace keeps the old one. Three files
    // of which the third equals the first get blobs 0, 1, 0.
    auto [it, fresh] = blobOf.emplace(std::string(f->bytes.begin(), f->bytes.end()), static_cast<uint32_t>(blobs.size()));
    if (fresh) {
      blobs.push_back(&f->bytes);
      // The first file in path order decides this for all files with the same content.
      method.push_back(f->compressed ? kAsItIs : kBrotli);
      s.uniqueBytes += f->bytes.size();
      if (f->compressed) ++s.plainBlobs;
    }
    entryBlob.push_back(it->second);
    s.rawBytes += f->bytes.size();
  }

  std::vector<uint8_t> out(kMagic, kMagic + 8);
  put(out, sorted.size(), 4);
  put(out, blobs.size(), 4);
  for (size_t i = 0; i < sorted.size(); ++i) {
    put(out, sorted[i]->path.size(), 2);
    out.insert(out.end(), sorted[i]->path.begin(), sorted[i]->path.end());
    put(out, entryBlob[i], 4);
  }
  // Blobs compress independently: spread them over the cores.
  std::vector<std::vector<uint8_t>> packed(blobs.size());
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto work = [&] {
    // Each turn claims its own index from the shared counter and writes only that slot of packed,
    // so the results need no lock.
    for (size_t i; (i = next++) < blobs.size();) {
      try {
        if (method[i] == kBrotli) packed[i] = compress(*blobs[i], quality);
      } catch (...) {
        // An exception leaving a thread would end the process, so it is kept here and rethrown
        // after the joins.
        std::lock_guard<std::mutex> lock(failureLock);
        failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> workers;
  // Both numbers may be 0, hence at least 1. The calling thread works too, so a count of 4 starts
  // 3 threads.
  unsigned threads = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), static_cast<unsigned>(blobs.size())));
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
  for (auto& w : workers) w.join();
  if (failure) std::rethrow_exception(failure);
  auto stored = [&](size_t i) -> const std::vector<uint8_t>& { return method[i] == kBrotli ? packed[i] : *blobs[i]; };
  // The first blob lies behind the whole table: with an index ending at byte 100 and 2 blobs, at
  // 100 + 2 * 17 = 134.
  uint64_t offset = out.size() + blobs.size() * kBlobRecord;
  for (size_t i = 0; i < blobs.size(); ++i) {
    put(out, offset, 8);
    put(out, stored(i).size(), 4);
    put(out, blobs[i]->size(), 4);
    put(out, method[i], 1);
    offset += stored(i).size();
  }
  for (size_t i = 0; i < blobs.size(); ++i) out.insert(out.end(), stored(i).begin(), stored(i).end());
  s.entries = sorted.size();
  s.blobs = blobs.size();
  s.storeBytes = out.size();
  if (stats) *stats = s;
  return out;
}

std::optional<AssetStore> AssetStore::open(const uint8_t* data, size_t size, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<AssetStore> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (size < 16 || std::memcmp(data, kMagic, 8) != 0) return fail("not an asset store");
  uint64_t entries = get(data + 8, 4), blobs = get(data + 12, 4);
  size_t at = 16;
  AssetStore store;
  std::vector<uint32_t> blobOfEntry;
  for (uint64_t i = 0; i < entries; ++i) {
    if (at + 2 > size) return fail("truncated index");
    size_t len = get(data + at, 2);
    if (at + 2 + len + 4 > size) return fail("truncated index");
    store.paths_.emplace_back(reinterpret_cast<const char*>(data + at + 2), len);
    blobOfEntry.push_back(static_cast<uint32_t>(get(data + at + 2 + len, 4)));
    at += 2 + len + 4;
  }
  if (at + blobs * kBlobRecord > size) return fail("truncated blob table");
  std::vector<Entry> blobEntries;
  for (uint64_t i = 0; i < blobs; ++i) {
    const uint8_t* p = data + at + i * kBlobRecord;
    uint64_t offset = get(p, 8), stored = get(p + 8, 4), raw = get(p + 12, 4), method = get(p + 16, 1);
    // Compares by subtraction because offset + stored could wrap around for a huge offset.
    if (offset > size || stored > size - offset) return fail("blob outside the store");
    if (method != kAsItIs && method != kBrotli) return fail("unknown blob method");
    // read copies rawSize bytes of such a blob, but only storedSize has been checked against the
    // store.
    if (method == kAsItIs && stored != raw) return fail("stored blob of the wrong size");
    blobEntries.push_back({data + offset, static_cast<uint32_t>(stored), static_cast<uint32_t>(raw), method == kBrotli});
  }
  for (size_t i = 0; i < blobOfEntry.size(); ++i) {
    if (blobOfEntry[i] >= blobEntries.size()) return fail("entry names a missing blob");
    // Strictly ascending, so a repeated path is refused as well.
    if (i > 0 && !(store.paths_[i - 1] < store.paths_[i])) return fail("index not sorted");
    store.entries_.push_back(blobEntries[blobOfEntry[i]]);
  }
  return store;
}

std::optional<AssetStore::Entry> AssetStore::find(std::string_view path) const {
  auto it = std::lower_bound(paths_.begin(), paths_.end(), path);
  if (it == paths_.end() || *it != path) return std::nullopt;
  return entries_[it - paths_.begin()];
}

std::optional<std::vector<uint8_t>> AssetStore::read(const Entry& e) {
  if (!e.brotli) return std::vector<uint8_t>(e.data, e.data + e.rawSize);
  std::vector<uint8_t> out(e.rawSize);
  size_t size = out.size();
  // The output has room for exactly rawSize bytes, and the stream must fill all of it to count as
  // intact.
  if (BrotliDecoderDecompress(e.storedSize, e.data, &size, out.data()) != BROTLI_DECODER_RESULT_SUCCESS ||
      size != e.rawSize)
    return std::nullopt;
  return out;
}

// Keeps a stack of path parts, and ".." removes the last one: "a/../b" gives "/b". Empty parts are
// skipped, so a doubled or trailing slash disappears and "six/" gives "/six".
std::string normalizeAssetPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view part = path.substr(i, j - i);
    if (part == "..") {
      if (parts.empty()) return {};
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  if (parts.empty()) return {};
  std::string out;
  for (auto p : parts) {
    out += '/';
    out += p;
  }
  return out;
}

const char* contentTypeFor(std::string_view path) {
  auto ends = [&](std::string_view ext) {
    // The length is tested first because the subtraction would wrap for a path shorter than the
    // extension.
    return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js") || ends(".mjs")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".json")) return "application/json";
  if (ends(".wasm")) return "application/wasm";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".png")) return "image/png";
  return "application/octet-stream";
}

}  // namespace vaskel::host
