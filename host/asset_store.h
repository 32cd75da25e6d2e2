// The asset store compiled into the host: an immutable table from asset path
// ("/six/index.json") to a file's bytes, each distinct content stored once,
// Brotli-compressed (RFC 7932), or kept as it is when it is already a
// compressed stream (the data files are raw DEFLATE: Brotli gains ~4 % on
// them at a cost of minutes).
//
// Layout (all integers little-endian):
//   "VSKSTOR2"                          8-byte magic
//   u32 entryCount, u32 blobCount
//   entryCount × { u16 pathLength, path bytes, u32 blob }   sorted by path
//   blobCount  × { u64 offset, u32 storedSize, u32 rawSize, u8 method }
//                offset from the start; method 0 = as it is, 1 = Brotli
//   blob bytes
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaskel::host {

struct StoreFile {
  std::string path;  // begins with "/"
  std::vector<uint8_t> bytes;
  bool compressed = false;  // already a compressed stream: stored as it is
};

struct PackStats {
  size_t entries = 0;
  size_t blobs = 0;
  uint64_t rawBytes = 0;     // every entry's size, duplicates counted
  uint64_t uniqueBytes = 0;  // distinct contents
  uint64_t storeBytes = 0;   // the whole store
  size_t plainBlobs = 0;     // contents stored as they are
};

// Packs the files (paths must be unique); quality is Brotli's 0..11.
std::vector<uint8_t> packStore(const std::vector<StoreFile>& files, int quality, PackStats* stats = nullptr);

// A read-only view over packed bytes that outlive it (the embedded store).
class AssetStore {
 public:
  struct Entry {
    const uint8_t* data;
    uint32_t storedSize;
    uint32_t rawSize;
    bool brotli;  // else the bytes are the file itself
  };

  // Checks the whole layout; an empty optional with `error` set when broken.
  static std::optional<AssetStore> open(const uint8_t* data, size_t size, std::string* error);

  std::optional<Entry> find(std::string_view path) const;
  // The decompressed bytes of an entry; empty optional when the data is corrupt.
  static std::optional<std::vector<uint8_t>> read(const Entry& e);
  size_t size() const { return paths_.size(); }
  const std::vector<std::string_view>& paths() const { return paths_; }

 private:
  std::vector<std::string_view> paths_;  // sorted
  std::vector<Entry> entries_;           // parallel to paths_
};

// "index.json", "six/index.json" or "/six/./x/../index.json" → "/six/index.json";
// empty when the path climbs above the root or is not a file path.
std::string normalizeAssetPath(std::string_view path);

// Content type served for a path, by its extension.
const char* contentTypeFor(std::string_view path);

}  // namespace vaskel::host
