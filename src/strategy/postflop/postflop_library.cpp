/*
 * Keeps one process-wide library of solved flops: the current index, the solutions loaded so far
 * and the listeners to tell. A request marks its path as in flight, then either finishes at once
 * from bytes at hand or waits in a pending map until the asset store reports the path; both ways
 * end in finishLoad, which parses, caches the outcome and notifies. Installing an index clears the
 * caches and bumps a generation number, which lets finishLoad drop results begun under the
 * previous index. The mutex is not recursive, so code that logs, notifies or starts a load must
 * release it first.
 */
#include "strategy/postflop/postflop_library.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "core/assets.h"
#include "strategy/postflop/postflop_file.h"
#include "strategy/postflop/postflop_json.h"

namespace vaskel {

namespace {

// `done` false means in flight; `done` with a null solution means failed. No entry at all means
// the load was never started.
struct Loaded {
  bool done = false;
  std::shared_ptr<const FlopSolution> solution;  // null when it failed
};

// The library's state; every field under `mutex`. Listeners and the log are
// called outside the lock.
struct Library {
  std::mutex mutex;
  // Starts as an empty index, so readers need no null check. A new index replaces the pointer, and
  // a reader holding the old one keeps it alive.
  std::shared_ptr<const PostflopIndex> index = std::make_shared<PostflopIndex>();
  std::string base = "postflop/";
  std::map<std::string, Loaded> files;  // by asset path; an entry exists once the load started
  std::map<std::string, std::shared_ptr<const FlopRanges>> ranges;
  std::map<int, std::function<void()>> listeners;
  int nextListener = 1;
  // 0 before registration, -1 while it is under way, then the id given by the asset store.
  int assetListener = 0;
  long generation = 0;  // bumped by every new index: late loads of an old one are dropped
  bool installed = false;
  std::function<void(const std::string&)> log;
};

Library& lib() {
  static Library l;
  return l;
}

// The sink is copied under the lock and called after it, so a sink may call back into the library
// without deadlocking.
void writeLog(const std::string& line) {
  std::function<void(const std::string&)> sink;
  {
    std::lock_guard<std::mutex> lock(lib().mutex);
    sink = lib().log;
  }
  if (sink) sink(line);
  else std::fprintf(stderr, "%s\n", line.c_str());
}

// Works on a copy, so a listener may subscribe or unsubscribe while being called. One removed
// during the round can still get that round's call. The order is that of subscription.
void notify() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard<std::mutex> lock(lib().mutex);
    for (auto& [id, fn] : lib().listeners) calls.push_back(fn);
  }
  for (auto& fn : calls) fn();
}

// The pointer leads into `index`, so the caller must hold the lock or its own shared_ptr for as
// long as it uses it.
const PostflopFlopEntry* findFlop(const PostflopIndex& index, const std::string& spot, const std::string& flop) {
  for (const PostflopFlopEntry& f : index.flops)
    if (f.spot == spot && f.flop == flop) return &f;
  return nullptr;
}

// Parses the bytes of a requested file and caches the outcome.
void finishLoad(const std::string& path, const std::string& spot, const std::string& flop, const AssetBytes& bytes,
                long generation) {
  std::shared_ptr<FlopSolution> solution;
  std::string failure;
  if (!bytes) {
    failure = "fichier introuvable / file not found";
  } else {
    // Decoding runs without the lock, so other threads can read the library meanwhile.
    auto parsed = decodeFlopAsset(*bytes);
    if (!parsed) {
      failure = parsed.error().text.fr + " / " + parsed.error().text.en;
    } else {
      solution = std::make_shared<FlopSolution>(std::move(*parsed));
      solution->spot = findPostflopSpot(spot);
    }
  }
  {
    std::lock_guard<std::mutex> lock(lib().mutex);
    Library& l = lib();
    // With a load begun at generation 3 and an index installed since, 4 != 3: the result is
    // dropped with no log line and no notification, and the new cache stays untouched.
    if (l.generation != generation) return;
    if (solution) {
      // The metadata comes from the index, not from the file. A flop that is not listed keeps the
      // default meta.
      if (const PostflopFlopEntry* e = findFlop(*l.index, spot, flop)) solution->meta = *e;
    }
    Loaded& slot = l.files[path];
    slot.done = true;
    slot.solution = solution;
  }
  // The outcome is already cached here, so a listener that asks for the flop sees the final state.
  if (!failure.empty()) writeLog("solution postflop " + path + " : " + failure);
  notify();
}

struct Pending {
  std::string spot, flop;
};
// Requests waiting for the page, by asset path.
std::map<std::string, Pending>& pending() {  // under lib().mutex
  static std::map<std::string, Pending> p;
  return p;
}

void ensureAssetListener() {
  {
    std::lock_guard<std::mutex> lock(lib().mutex);
    if (lib().assetListener) return;
    // Claims the registration under the lock, so a second caller returns early while
    // addAssetListener runs outside it.
    lib().assetListener = -1;
  }
  int id = addAssetListener([](const std::string& path) {
    Pending job;
    long generation;
    {
      std::lock_guard<std::mutex> lock(lib().mutex);
      auto it = pending().find(path);
      // The store reports assets of other parts of the program too; paths not requested here are
      // ignored. Erasing the entry makes each request finish once.
      if (it == pending().end()) return;
      job = it->second;
      pending().erase(it);
      generation = lib().generation;
    }
    // For an asset that could not be fetched, findAsset has no bytes to give and the load is
    // recorded as failed.
    finishLoad(path, job.spot, job.flop, findAsset(path), generation);
  });
  std::lock_guard<std::mutex> lock(lib().mutex);
  lib().assetListener = id;
}

}  // namespace

// Everything changes under one lock, so no reader sees the new index with old files. Solutions
// already handed out stay valid through their shared_ptr, and files that had failed may be tried
// again.
void setPostflopIndex(PostflopIndex index, std::string base) {
  {
    std::lock_guard<std::mutex> lock(lib().mutex);
    Library& l = lib();
    l.index = std::make_shared<const PostflopIndex>(std::move(index));
    l.base = std::move(base);
    l.files.clear();
    l.ranges.clear();
    pending().clear();
    ++l.generation;
    l.installed = true;
  }
  notify();
}

bool loadPostflopIndex(const std::string& base) {
  const std::string path = base + "index.json";
  AssetBytes bytes = findAsset(path);
  if (!bytes) {
    writeLog("postflop/index.json introuvable : pas de postflop résolu");
  } else {
    auto index = postflopIndexFromJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (index) {
      setPostflopIndex(std::move(*index), base);
      return true;
    }
    writeLog(path + " : " + index.error().text.fr + " / " + index.error().text.en + " ; pas de postflop résolu / no solved postflop");
  }
  // Both failures end here. The empty index also counts as installed, so ensurePostflopIndex does
  // not try again.
  setPostflopIndex(PostflopIndex{}, base);
  return false;
}

void ensurePostflopIndex() {
  std::string base;
  {
    std::lock_guard<std::mutex> lock(lib().mutex);
    // The lock must be released before loadPostflopIndex, which takes it again. When the page has
    // not delivered the index file yet, nothing is installed and a later call tries again.
    if (lib().installed) return;
    base = lib().base;
  }
  // The page installs the index file at startup without parsing it.
  if (directFileMode() || findAsset(base + "index.json")) loadPostflopIndex(base);
}

std::shared_ptr<const PostflopIndex> postflopIndex() {
  std::lock_guard<std::mutex> lock(lib().mutex);
  return lib().index;
}

std::vector<PostflopFlopEntry> postflopFlops() { return postflopIndex()->flops; }

std::optional<PostflopSpotEntry> postflopSpotEntry(const std::string& id) {
  auto index = postflopIndex();
  for (const PostflopSpotEntry& s : index->spots)
    if (s.id == id) return s;
  return std::nullopt;
}

std::optional<PostflopFlopEntry> flopEntry(const std::string& spot, const std::string& flop) {
  auto index = postflopIndex();
  if (const PostflopFlopEntry* e = findFlop(*index, spot, flop)) return *e;
  return std::nullopt;
}

std::shared_ptr<const FlopRanges> spotRanges(const std::string& spot) {
  std::lock_guard<std::mutex> lock(lib().mutex);
  Library& l = lib();
  auto it = l.ranges.find(spot);
  if (it != l.ranges.end()) return it->second;
  std::shared_ptr<const FlopRanges> out;
  for (const PostflopSpotEntry& s : l.index->spots)
    if (s.id == spot && s.w[0].size() == kComboCount && s.w[1].size() == kComboCount)
      out = std::make_shared<const FlopRanges>(s.w);
  // A null result is cached as well, so an unknown spot or one without full ranges is searched
  // once per index.
  l.ranges[spot] = out;
  return out;
}

void loadFlopSolution(const std::string& spot, const std::string& flop) {
  std::string path;
  long generation;
  {
    std::lock_guard<std::mutex> lock(lib().mutex);
    Library& l = lib();
    path = l.base + spot + "/" + flop + ".bin";
    if (l.files.count(path)) return;  // loaded, failed or in flight
    // Marked in the same locked block as the test above, so two callers cannot both start the
    // load.
    l.files[path] = Loaded{};
    generation = l.generation;
  }
  AssetBytes bytes = findAsset(path);
  // Completes before returning, listeners included. In direct file mode missing bytes mean
  // failure, as nobody would deliver them later.
  if (bytes || directFileMode()) {
    finishLoad(path, spot, flop, bytes, generation);
    return;
  }
  ensureAssetListener();
  {
    std::lock_guard<std::mutex> lock(lib().mutex);
    // Must come before requestAsset: an answer arriving during that call has to find its entry.
    pending()[path] = Pending{spot, flop};
  }
  requestAsset(path);
}

std::shared_ptr<const FlopSolution> flopSolutionNow(const std::string& spot, const std::string& flop) {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(lib().mutex);
    Library& l = lib();
    if (!findFlop(*l.index, spot, flop)) return nullptr;
    path = l.base + spot + "/" + flop + ".bin";
    auto it = l.files.find(path);
    if (it != l.files.end()) return it->second.done ? it->second.solution : nullptr;
  }
  loadFlopSolution(spot, flop);
  std::lock_guard<std::mutex> lock(lib().mutex);
  // Looked up again because the load may have finished at once, or a listener may have installed
  // another index and emptied the cache.
  auto it = lib().files.find(path);
  return it != lib().files.end() && it->second.done ? it->second.solution : nullptr;
}

FlopLoad flopLoadState(const std::string& spot, const std::string& flop) {
  std::lock_guard<std::mutex> lock(lib().mutex);
  Library& l = lib();
  if (!findFlop(*l.index, spot, flop)) return FlopLoad::Absent;
  auto it = l.files.find(l.base + spot + "/" + flop + ".bin");
  if (it == l.files.end()) return FlopLoad::Absent;
  if (!it->second.done) return FlopLoad::Loading;
  return it->second.solution ? FlopLoad::Loaded : FlopLoad::Failed;
}

std::function<void()> onPostflopChanged(std::function<void()> listener) {
  int id;
  {
    std::lock_guard<std::mutex> lock(lib().mutex);
    id = lib().nextListener++;
    lib().listeners[id] = std::move(listener);
  }
  // Ids are not reused, so a second call finds nothing to erase.
  return [id] {
    std::lock_guard<std::mutex> lock(lib().mutex);
    lib().listeners.erase(id);
  };
}

void setPostflopLog(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(lib().mutex);
  lib().log = std::move(sink);
}

}  // namespace vaskel
