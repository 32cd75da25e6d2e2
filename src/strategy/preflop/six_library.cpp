/*
 * Serves preflop solutions by name from one shared store that holds both indexes, the parsed
 * results and the loads in flight, all guarded by a single mutex. A request looks in the cache
 * first, then registers a load under its asset path, and only then starts the read. The read ends
 * in complete, either within the same call or later when the asset arrives or is reported as
 * failed. There the bytes are parsed, the result is cached, and the waiting callbacks and then the
 * listeners are told. The mutex is not recursive, so callbacks and listeners run after it is
 * released, and helpers ending in Locked expect it to be held.
 */
#include "strategy/preflop/six_library.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "core/assets.h"

namespace vaskel {

namespace {

// One load in flight. Later loadSolution calls for the same path add their callback here instead
// of starting a second read.
struct Pending {
  bool exploit = false;
  std::string name;  // solution name or exploit id
  SolutionConfig cfg;
  std::vector<SolutionCallback> callbacks;
};

// The names vector keeps the index order, while nameSet holds the same names for lookup, so both
// are replaced together. A null pointer in either cache records a load that failed: it counts as a
// hit and is not tried again until that cache is cleared.
struct Library {
  std::mutex mutex;
  bool indexInstalled = false;
  uint64_t version = 1;
  std::vector<std::string> names;
  std::set<std::string> nameSet;
  std::string base = "six/";
  std::map<std::string, SolutionPtr> cache;
  bool exploitInstalled = false;
  std::vector<ExploitEntry> exploits;
  std::map<std::string, SolutionPtr> exploitCache;
  std::map<std::string, Pending> inFlight;  // by asset path
  std::map<int, std::function<void()>> listeners;
  int nextListener = 1;
  int assetListener = 0;
};

Library& lib() {
  static Library* l = new Library();  // never destroyed: the asset listener holds it
  return *l;
}

void diagnostic(const std::string& what, const std::string& name, const std::string& error) {
  std::fprintf(stderr, "%s %s : %s\n", what.c_str(), name.c_str(), error.c_str());
}

std::string textOf(const AssetBytes& b) { return b ? std::string(b->begin(), b->end()) : std::string(); }

// An index that was never installed is read from the asset store (the page
// installs six/index.json at startup; direct file mode reads data/six/). In
// direct file mode a missing index counts as empty; in the page it is looked
// for again on the next use. Caller holds the lock.
void ensureIndexLocked(Library& l) {
  if (l.indexInstalled) return;
  AssetBytes b = findAsset(l.base + "index.json");
  if (!b && !directFileMode()) return;
  // Set before parsing, so a damaged index is reported once and then counts as empty, rather than
  // being parsed again on each call.
  l.indexInstalled = true;
  ++l.version;
  auto names = b ? parseSixIndex(textOf(b)) : Result<std::vector<std::string>>(std::vector<std::string>{});
  if (!names) diagnostic("index", l.base + "index.json", names.error().text.fr);
  l.names = names ? *names : std::vector<std::string>{};
  l.nameSet = std::set<std::string>(l.names.begin(), l.names.end());
}

// Works like ensureIndexLocked but leaves the version alone, since that number follows the
// solution index only. Caller holds the lock.
void ensureExploitLocked(Library& l) {
  if (l.exploitInstalled) return;
  AssetBytes b = findAsset(l.base + "x/index.json");
  if (!b && !directFileMode()) return;
  l.exploitInstalled = true;
  auto entries = b ? parseExploitIndex(textOf(b)) : Result<std::vector<ExploitEntry>>(std::vector<ExploitEntry>{});
  if (!entries) diagnostic("index", l.base + "x/index.json", entries.error().text.fr);
  l.exploits = entries ? *entries : std::vector<ExploitEntry>{};
}

// Copies the listeners under the lock and calls them after it is released, so a listener may ask
// for a solution or unsubscribe without deadlocking.
void notifyAll() {
  std::vector<std::function<void()>> fns;
  {
    std::lock_guard<std::mutex> lock(lib().mutex);
    for (auto& [id, fn] : lib().listeners) fns.push_back(fn);
  }
  for (auto& fn : fns) fn();
}

// Parses (or fails), caches, ends the load in flight and tells everybody.
void complete(const std::string& path, const AssetBytes& bytes, const std::string& readError) {
  Library& l = lib();
  Pending pending;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    auto it = l.inFlight.find(path);
    // A path that is no longer registered was already completed or was dropped by a reset.
    // Removing the entry under the lock lets just one caller finish a load, so its callbacks run
    // once.
    if (it == l.inFlight.end()) return;
    pending = std::move(it->second);
    l.inFlight.erase(it);
  }
  SolutionPtr result;
  if (!bytes) {
    diagnostic(pending.exploit ? "exploit" : "solution", pending.name, readError);
  } else {
    auto parsed = parseSolution(pending.cfg, *bytes);
    if (parsed) result = std::make_shared<const PreflopSolution>(std::move(*parsed));
    else diagnostic(pending.exploit ? "exploit" : "solution", pending.name, parsed.error().text.fr);
  }
  {
    // Stored before the callbacks run, so a solutionNow inside one finds the result. A failed load
    // stores null here.
    std::lock_guard<std::mutex> lock(l.mutex);
    (pending.exploit ? l.exploitCache : l.cache)[pending.name] = result;
  }
  for (auto& cb : pending.callbacks)
    if (cb) cb(result);
  notifyAll();
}

void ensureAssetListenerLocked(Library& l) {
  // Registers a single listener for the whole library; 0 means none yet. Caller holds the lock.
  if (l.assetListener) return;
  l.assetListener = addAssetListener([](const std::string& path) {
    bool wanted;
    {
      // The lock covers only the lookup, because complete takes the same mutex itself.
      std::lock_guard<std::mutex> lock(lib().mutex);
      wanted = lib().inFlight.count(path) > 0;
    }
    if (wanted) complete(path, findAsset(path), "");
  });
}

// Starts reading a file whose load was just registered as in flight.
void startRead(const std::string& path) {
  // An asset already in the store completes the load within this call. In direct file mode a
  // missing one fails at once, as nothing will deliver it later. Otherwise it is requested and the
  // load stays in flight. Call it without the lock.
  AssetBytes bytes = findAsset(path);
  if (bytes) return complete(path, bytes, "");
  if (directFileMode()) return complete(path, nullptr, "fichier introuvable : " + path);
  requestAsset(path);
}

}  // namespace

void setSolutionIndex(std::vector<std::string> names, std::string basePath) {
  Library& l = lib();
  std::lock_guard<std::mutex> lock(l.mutex);
  l.indexInstalled = true;
  ++l.version;
  l.names = std::move(names);
  l.nameSet = std::set<std::string>(l.names.begin(), l.names.end());
  l.base = std::move(basePath);
  // The same name may mean another file under the new base path, so earlier results cannot be
  // kept.
  l.cache.clear();
}

const std::vector<std::string>& solutionIndex() {
  Library& l = lib();
  std::lock_guard<std::mutex> lock(l.mutex);
  ensureIndexLocked(l);
  return l.names;
}

bool hasSolutions() { return !solutionIndex().empty(); }

uint64_t solutionIndexVersion() {
  Library& l = lib();
  std::lock_guard<std::mutex> lock(l.mutex);
  // Runs before the version is read, so the increment of a first lazy install is already counted:
  // from 1 the caller gets 2.
  ensureIndexLocked(l);
  return l.version;
}

bool inIndex(const std::string& name) {
  Library& l = lib();
  std::lock_guard<std::mutex> lock(l.mutex);
  ensureIndexLocked(l);
  return l.nameSet.count(name) > 0;
}

std::vector<PlainConfig> plainConfigs() {
  std::vector<PlainConfig> out;
  for (const std::string& name : solutionIndex()) {
    if (name.empty() || name[0] < '0' || name[0] > '9') continue;
    auto cfg = parseConfigName(name);
    if (cfg) out.push_back({cfg->n, cfg->S, cfg->A});
  }
  // Fewest seats first, then the deepest stack, then the larger A. For example (6,20,0),
  // (6,100,0), (2,10,0), (6,20,1) becomes (2,10,0), (6,100,0), (6,20,1), (6,20,0).
  std::sort(out.begin(), out.end(), [](const PlainConfig& a, const PlainConfig& b) {
    if (a.n != b.n) return a.n < b.n;
    if (a.S != b.S) return a.S > b.S;
    return a.A > b.A;
  });
  return out;
}

// Without n, each name that parses is returned, in index order. The name given back is rebuilt
// from the parsed configuration, not copied from the index.
std::vector<IndexedConfig> configsFor(std::optional<int> n) {
  std::vector<IndexedConfig> out;
  for (const std::string& name : solutionIndex()) {
    auto cfg = parseConfigName(name);
    if (cfg && (!n || cfg->n == *n)) out.push_back({configName(*cfg), *cfg});
  }
  return out;
}

// The callback runs before this returns when the name is cached or not in the index, which gives
// null. Otherwise it runs when the load completes, which may also be within the call.
void loadSolution(const std::string& name, SolutionCallback done) {
  Library& l = lib();
  std::unique_lock<std::mutex> lock(l.mutex);
  ensureIndexLocked(l);
  auto hit = l.cache.find(name);
  if (hit != l.cache.end() || !l.nameSet.count(name)) {
    SolutionPtr cached = hit != l.cache.end() ? hit->second : nullptr;
    lock.unlock();
    if (done) done(cached);
    return;
  }
  const std::string path = l.base + name + ".bin";
  auto flight = l.inFlight.find(path);
  if (flight != l.inFlight.end()) {
    flight->second.callbacks.push_back(std::move(done));
    return;
  }
  Pending p;
  p.name = name;
  p.callbacks.push_back(std::move(done));
  auto cfg = parseConfigName(name);
  if (cfg) p.cfg = *cfg;
  // The load must be registered before the read starts, because complete ignores paths that are
  // not in flight.
  l.inFlight.emplace(path, std::move(p));
  ensureAssetListenerLocked(l);
  lock.unlock();
  // A name that does not parse goes through complete too, so it is reported, cached as null and
  // its callbacks are answered.
  if (!cfg) return complete(path, nullptr, cfg.error().text.fr);
  startRead(path);
}

void loadSolution(int n, double S, int A, SolutionCallback done) { loadSolution(plainConfigName(n, S, A), std::move(done)); }

// Never waits: returns the solution if it is cached or can be read within the call, otherwise
// null. Null therefore covers unlisted, failed and still loading; solutionPending tells the last
// case apart.
SolutionPtr solutionNow(const std::string& name) {
  {
    Library& l = lib();
    std::lock_guard<std::mutex> lock(l.mutex);
    ensureIndexLocked(l);
    auto hit = l.cache.find(name);
    if (hit != l.cache.end()) return hit->second;
    if (!l.nameSet.count(name)) return nullptr;
    if (l.inFlight.count(l.base + name + ".bin")) return nullptr;
  }
  // No callback: the load may outlive this call (the page answers later).
  loadSolution(name, nullptr);
  Library& l = lib();
  std::lock_guard<std::mutex> lock(l.mutex);
  auto hit = l.cache.find(name);
  return hit == l.cache.end() ? nullptr : hit->second;  // there when the load completed within the call
}

bool solutionPending(const std::string& name) {
  Library& l = lib();
  std::lock_guard<std::mutex> lock(l.mutex);
  // Loads are keyed by path, so the name has to be searched for. Exploit loads are matched by
  // their id.
  for (const auto& [path, p] : l.inFlight)
    if (p.name == name) return true;
  return false;
}

SolutionPtr solutionNow(int n, double S, int A) { return solutionNow(plainConfigName(n, S, A)); }

std::function<void()> onSolutionsChanged(std::function<void()> listener) {
  Library& l = lib();
  std::lock_guard<std::mutex> lock(l.mutex);
  const int id = l.nextListener++;
  l.listeners.emplace(id, std::move(listener));
  // The returned function removes the listener. It holds only the id, and ids are not reused, so
  // calling it twice does no harm.
  return [id] {
    std::lock_guard<std::mutex> lock(lib().mutex);
    lib().listeners.erase(id);
  };
}

void setExploitIndex(std::vector<ExploitEntry> entries) {
  {
    Library& l = lib();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.exploitInstalled = true;
    l.exploits = std::move(entries);
    l.exploitCache.clear();
  }
  notifyAll();
}

// S is compared exactly, so pass the value as the index gives it.
std::vector<ExploitEntry> exploitEntries(int n, double S, int A) {
  Library& l = lib();
  std::lock_guard<std::mutex> lock(l.mutex);
  ensureExploitLocked(l);
  std::vector<ExploitEntry> out;
  for (const ExploitEntry& e : l.exploits)
    if (e.n == n && e.S == S && e.A == A) out.push_back(e);
  return out;
}

SolutionPtr exploitSolutionNow(const ExploitEntry& entry) {
  Library& l = lib();
  std::string path;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    ensureExploitLocked(l);
    auto hit = l.exploitCache.find(entry.id);
    if (hit != l.exploitCache.end()) return hit->second;
    // Only ids of the installed index are read.
    bool known = false;
    for (const ExploitEntry& e : l.exploits) known = known || e.id == entry.id;
    // The id becomes part of a file path, so it must be listed and also match the entry's own
    // figures.
    if (!known || entry.id != exploitId(entry.n, entry.S, entry.A, entry.V, entry.prof)) return nullptr;
    path = l.base + "x/" + entry.id + ".bin";
    if (l.inFlight.count(path)) return nullptr;
    Pending p;
    p.exploit = true;
    p.name = entry.id;
    p.cfg.n = entry.n;
    p.cfg.S = entry.S;
    p.cfg.A = entry.A;
    l.inFlight.emplace(path, std::move(p));
    ensureAssetListenerLocked(l);
  }
  startRead(path);
  // Finds a result only if startRead completed the load within the call. Otherwise null is
  // returned, and listeners are told when it ends.
  std::lock_guard<std::mutex> lock(l.mutex);
  auto hit = l.exploitCache.find(entry.id);
  return hit == l.exploitCache.end() ? nullptr : hit->second;
}

// Ends a requested load that cannot be delivered, with the status as the reported error. Does
// nothing if the path is not in flight.
void solutionAssetFailed(const std::string& path, const std::string& status) { complete(path, nullptr, status); }

void resetSixLibrary() {
  Library& l = lib();
  std::lock_guard<std::mutex> lock(l.mutex);
  l.indexInstalled = false;
  // Counts on instead of returning to 1, so a version remembered from before the reset cannot
  // match again.
  ++l.version;
  l.names.clear();
  l.nameSet.clear();
  l.base = "six/";
  l.cache.clear();
  l.exploitInstalled = false;
  l.exploits.clear();
  l.exploitCache.clear();
  // Dropped loads end without calling their callbacks, and an asset that arrives late is ignored.
  // Listeners stay registered.
  l.inFlight.clear();
}

}  // namespace vaskel
