/*
 * Keeps data files in memory by asset path, with one mutex guarding the map, the callbacks, the
 * mode flag and the directory. A lookup tries the map first and, in direct file mode, falls back
 * to the disk and keeps what it read. Otherwise bytes come in through an install, while a failed
 * fetch adds nothing and just wakes the listeners. Callbacks run once the lock is released,
 * because the mutex is not recursive and a callback may call back into the store.
 */
#include "core/assets.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

namespace vaskel {

namespace {

struct Store {
  std::mutex mutex;
  std::map<std::string, AssetBytes> files;
  std::function<void(const std::string&)> requester;
  std::map<int, std::function<void(const std::string&)>> listeners;
  // Ids are not reused, so a stale id cannot remove a later listener.
  int nextListener = 1;
#ifdef __EMSCRIPTEN__
  bool direct = false;
#else
  bool direct = true;
#endif
  // Empty means unset: dataDirectory() then falls back to the environment.
  std::string dataDir;
};

Store& store() {
  static Store s;
  return s;
}

// Asset paths are relative and never climb out of the data directory.
bool safePath(const std::string& p) {
  if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos || p.find('\0') != std::string::npos) return false;
  size_t start = 0;
  // With <=, a trailing slash gives one last empty part, so "six/" is refused.
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

namespace {
// Under the store's lock, `change` updates the files and says whether the
// listeners are to be told; they are called after the lock is released.
template <class Change>
void changeAndTell(const std::string& path, Change&& change) {
  std::map<int, std::function<void(const std::string&)>> listeners;
  {
    std::lock_guard<std::mutex> lock(store().mutex);
    if (!change(store().files)) return;
    // Working on a copy lets a listener add or remove listeners while it runs; one removed
    // meanwhile may still get this call.
    listeners = store().listeners;
  }
  for (auto& [id, fn] : listeners) fn(path);
}
}  // namespace

void installAsset(const std::string& path, std::vector<uint8_t> bytes) {
  changeAndTell(path, [&](auto& files) {
    // Readers holding the earlier pointer keep the old bytes alive.
    files[path] = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    return true;
  });
}

void assetFailed(const std::string& path) {
  changeAndTell(path, [&](auto& files) { return files.count(path) == 0; });  // unless installed after all
}

AssetBytes findAsset(const std::string& path) {
  Store& s = store();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.files.find(path);
    if (it != s.files.end()) return it->second;
    if (!s.direct || !safePath(path)) return nullptr;
  }
  // The lock must be free here, since dataDirectory() takes the same mutex.
  std::ifstream in(dataDirectory() + "/" + path, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::lock_guard<std::mutex> lock(s.mutex);
  // If another thread stored the path during the read, emplace keeps that entry and both callers
  // share it.
  auto [it, inserted] = s.files.emplace(path, bytes);
  return it->second;
}

void requestAsset(const std::string& path) {
  std::function<void(const std::string&)> fn;
  {
    std::lock_guard<std::mutex> lock(store().mutex);
    fn = store().requester;
  }
  if (fn) fn(path);
}

void setAssetRequester(std::function<void(const std::string&)> requester) {
  std::lock_guard<std::mutex> lock(store().mutex);
  store().requester = std::move(requester);
}

int addAssetListener(std::function<void(const std::string&)> listener) {
  std::lock_guard<std::mutex> lock(store().mutex);
  int id = store().nextListener++;
  store().listeners[id] = std::move(listener);
  return id;
}

void removeAssetListener(int id) {
  std::lock_guard<std::mutex> lock(store().mutex);
  store().listeners.erase(id);
}

void setDirectFileMode(bool on) {
  std::lock_guard<std::mutex> lock(store().mutex);
  store().direct = on;
}

bool directFileMode() {
  std::lock_guard<std::mutex> lock(store().mutex);
  return store().direct;
}

std::string dataDirectory() {
  {
    std::lock_guard<std::mutex> lock(store().mutex);
    if (!store().dataDir.empty()) return store().dataDir;
  }
  if (const char* env = std::getenv("VASKEL_DATA_DIR"); env && *env) return env;
#ifdef VASKEL_DATA_DIR
  return VASKEL_DATA_DIR;
#else
  return "data";
#endif
}

void setDataDirectory(const std::string& dir) {
  std::lock_guard<std::mutex> lock(store().mutex);
  // Files already in the map stay, so the change affects later disk reads alone.
  store().dataDir = dir;
}

}  // namespace vaskel
