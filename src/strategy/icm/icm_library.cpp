/*
 * Keeps one process-wide store of ICM configuration names and parsed solutions behind a mutex, and
 * answers questions about the nodes of a solved tree. A load tries the cache, then the index, then
 * the asset store; bytes at hand are parsed at once, otherwise the path is marked in flight,
 * requested, and parsed by an asset listener once it is installed. Listener lists are copied under
 * the lock and called after its release, because a listener may call back into the library and the
 * mutex is not recursive. The node helpers hold no state: descriptions and reach ranges both
 * replay a node's key from the root.
 */
#include "strategy/icm/icm_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include <fmt/format.h>

#include "core/assets.h"
#include "core/format.h"

namespace vaskel {

namespace {

constexpr const char* kIndexPath = "icm/index.json";

// Every failure to read a file of the library goes to the diagnostic log
// (the console in the page).
void diagnostic(const std::string& what, const std::string& error) {
  std::fprintf(stderr, "%s : %s\n", what.c_str(), error.c_str());
}

// The index as read, or empty (logged) when it cannot be read.
std::vector<std::string> readIndex(const AssetBytes& bytes) {
  // Absent bytes give an empty list without a log line; only content that fails to parse is
  // logged.
  if (!bytes) return {};
  auto list = parseIcmIndex(*bytes);
  if (!list) diagnostic(kIndexPath, list.error().text.fr);
  return list ? *list : std::vector<std::string>{};
}

// The methods do not lock: the caller must hold the mutex. names and configs run in parallel,
// entry i of one describing entry i of the other.
struct IcmStore {
  std::mutex mutex;
  bool installed = false;
  std::string base = "icm/";
  std::vector<std::string> names;
  std::vector<IcmConfig> configs;
  std::map<std::string, IcmSolutionPtr> cache;  // name_mode -> solution or null (failed)
  std::set<std::string> inFlight;              // asset paths asked of the page
  std::map<int, std::function<void()>> listeners;
  // Ids only grow, so an old unsubscribe operation cannot remove a listener added later.
  int nextListener = 0;
  bool listening = false;

  // Does not call the listeners: callers copy them and notify once the lock is released.
  void install(const std::vector<std::string>& list, const std::string& b) {
    installed = true;
    // b may refer to base itself, as in ensureIndex; string self-assignment leaves the value
    // intact.
    base = b;
    names.clear();
    configs.clear();
    for (const std::string& n : list) {
      auto cfg = parseIcmConfigName(n);
      if (!cfg) continue;
      names.push_back(n);
      configs.push_back(*cfg);
    }
    // Cache keys do not contain the base, so entries read under the old base would otherwise
    // answer for the new one. Clearing inFlight makes late arrivals for the previous index be
    // ignored.
    cache.clear();
    inFlight.clear();
  }

  // Direct file mode reads the index the first time it is needed.
  void ensureIndex() {
    if (installed) return;
    AssetBytes bytes = findAsset(kIndexPath);
    if (!bytes) {
      // In direct file mode a missing index is final, so an empty one is installed and the lookup
      // is not repeated. In page mode installed stays false, and the next call looks again.
      if (directFileMode()) install({}, base);
      return;
    }
    install(readIndex(bytes), base);
  }

  bool inIndex(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
};

// Returns copies, so a listener can subscribe or unsubscribe while the list is being run. One
// removed after the copy is still called that last time.
std::vector<std::function<void()>> listenersOf(IcmStore& st) {
  std::vector<std::function<void()>> out;
  for (auto& [id, l] : st.listeners) out.push_back(l);
  return out;
}

void notify(const std::vector<std::function<void()>>& ls) {
  for (const auto& l : ls) l();
}

IcmStore& store() {
  static IcmStore* s = [] {
    auto* st = new IcmStore();  // never destroyed: asset listeners hold it
    // The page installs icm/index.json at startup: it replaces the index.
    addAssetListener([st](const std::string& path) {
      if (path != kIndexPath) return;
      std::vector<std::function<void()>> ls;
      {
        std::lock_guard<std::mutex> lock(st->mutex);
        // The base in use is kept. An unreadable index yields no names, so it empties the library
        // rather than leaving the previous list in place.
        st->install(readIndex(findAsset(kIndexPath)), st->base);
        ls = listenersOf(*st);
      }
      notify(ls);
    });
    return st;
  }();
  return *s;
}

// Also the stem of the file name: "3_10_eq" in chip mode gives "3_10_eq_c". The mode must stay
// after the last underscore, since the asset listener splits the path there.
std::string cacheKey(const std::string& name, IcmMode mode) { return name + "_" + icmModeName(mode); }

// Parses the installed bytes of one file into the cache (null on failure).
IcmSolutionPtr parseInto(IcmStore& st, const std::string& name, IcmMode mode, const AssetBytes& bytes) {
  IcmSolutionPtr sol;
  const std::string file = st.base + cacheKey(name, mode) + ".bin";
  auto cfg = parseIcmConfigName(name);
  if (!cfg) {
    diagnostic(file, cfg.error().text.fr);
  } else if (!bytes) {
    diagnostic(file, "fichier introuvable");
  } else {
    auto parsed = parseIcmSolution(*cfg, mode, *bytes);
    if (parsed)
      sol = std::make_shared<const IcmSolution>(std::move(*parsed));
    else
      diagnostic(file, parsed.error().text.fr);
  }
  // Null is stored as well, which is what turns a failure into a cache hit.
  st.cache[cacheKey(name, mode)] = sol;
  return sol;
}

// With the lock held; sets *told when listeners must be called, *ask when
// the page must be asked for `path`.
IcmSolutionPtr loadLocked(IcmStore& st, const std::string& name, IcmMode mode, bool* told, std::string* ask) {
  const std::string key = cacheKey(name, mode);
  // A hit may be null: a file that failed ends here, with no second read or request.
  if (auto hit = st.cache.find(key); hit != st.cache.end()) return hit->second;
  if (!st.inIndex(name)) return nullptr;
  const std::string path = st.base + key + ".bin";
  if (st.inFlight.count(path)) return nullptr;
  AssetBytes bytes = findAsset(path);
  // Without bytes, direct file mode goes on to parseInto, which logs and caches the failure; page
  // mode must wait instead. Listeners are told in both outcomes, success or failure.
  if (bytes || directFileMode()) {
    *told = true;
    return parseInto(st, name, mode, bytes);
  }
  // Marked under the lock, before the caller sends the request, so a second caller arriving in
  // between finds the path in flight and does not ask again.
  st.inFlight.insert(path);
  *ask = path;
  // Registered once for the whole run, and before the first request goes out, so the answer cannot
  // arrive unheard.
  if (!st.listening) {
    st.listening = true;
    addAssetListener([](const std::string& installedPath) {
      IcmStore& s = store();
      std::vector<std::function<void()>> ls;
      {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Skips unrelated assets and files of an index replaced since. It also protects the substr
        // below: inFlight is cleared whenever base changes, so a path found here starts with the
        // current base and ends in ".bin".
        if (!s.inFlight.count(installedPath)) return;
        s.inFlight.erase(installedPath);
        // With base "pagetest/" (9 characters), "pagetest/3_10_eq_c.bin" has 22, so 22 - 9 - 4 = 9
        // remain: "3_10_eq_c". The last underscore then separates "3_10_eq" from "c"; the name has
        // underscores of its own.
        const std::string file = installedPath.substr(s.base.size(), installedPath.size() - s.base.size() - 4);
        const size_t cut = file.rfind('_');
        if (cut == std::string::npos) return;
        auto mode = parseIcmMode(file.substr(cut + 1));
        if (!mode) return;
        parseInto(s, file.substr(0, cut), *mode, findAsset(installedPath));
        ls = listenersOf(s);
      }
      notify(ls);
    });
  }
  return nullptr;
}

std::string sizeText(double bb, Lang lang) { return formatNumber(bb, 1, 0, lang); }

}  // namespace

void setIcmIndex(const std::vector<std::string>& names, const std::string& base) {
  IcmStore& st = store();
  std::vector<std::function<void()>> ls;
  {
    std::lock_guard<std::mutex> lock(st.mutex);
    st.install(names, base);
    ls = listenersOf(st);
  }
  notify(ls);
}

// Keeps the base and the listeners, and does not call them.
void resetIcmIndex() {
  IcmStore& st = store();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.installed = false;
  st.names.clear();
  st.configs.clear();
  st.cache.clear();
  st.inFlight.clear();
}

// True once the index holds a valid name; no solution file need be loaded.
bool hasIcmSolutions() {
  IcmStore& st = store();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.ensureIndex();
  return !st.names.empty();
}

// Returns a copy, so callers can go through it without the lock.
std::vector<IcmConfig> icmConfigs() {
  IcmStore& st = store();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.ensureIndex();
  return st.configs;
}

IcmSolutionPtr loadIcmSolution(const std::string& name, IcmMode mode) {
  IcmStore& st = store();
  bool told = false;
  std::string ask;
  IcmSolutionPtr out;
  std::vector<std::function<void()>> ls;
  {
    std::lock_guard<std::mutex> lock(st.mutex);
    st.ensureIndex();
    out = loadLocked(st, name, mode, &told, &ask);
    if (told) ls = listenersOf(st);
  }
  // Sent after the lock is released: a requester that installs the asset at once would run the
  // asset listener, which takes the same mutex.
  if (!ask.empty()) requestAsset(ask);
  notify(ls);
  return out;
}

IcmSolutionPtr icmSolutionNow(const std::string& name, IcmMode mode) { return loadIcmSolution(name, mode); }

// False both for a loaded file and for one never requested.
bool icmSolutionLoading(const std::string& name, IcmMode mode) {
  IcmStore& st = store();
  std::lock_guard<std::mutex> lock(st.mutex);
  return st.inFlight.count(st.base + cacheKey(name, mode) + ".bin") > 0;
}

std::function<void()> onIcmChanged(std::function<void()> listener) {
  IcmStore& st = store();
  std::lock_guard<std::mutex> lock(st.mutex);
  const int id = st.nextListener++;
  st.listeners.emplace(id, std::move(listener));
  // Takes the lock itself, so it must not run while the store is locked. A second call finds no
  // such id and erases nothing.
  return [id] {
    IcmStore& s = store();
    std::lock_guard<std::mutex> l(s.mutex);
    s.listeners.erase(id);
  };
}

// Compares seat by seat, so the same stacks in other positions are a different distance. The
// logarithm makes a stack twice as large count as much as one half as large.
std::optional<IcmClosest> closestIcmConfigIn(const std::vector<IcmConfig>& configs,
                                             const std::vector<double>& liveStacks) {
  const int n = static_cast<int>(liveStacks.size());
  std::optional<IcmClosest> best;
  for (const IcmConfig& cfg : configs) {
    if (cfg.n != n) continue;
    double sum = 0;
    // The floor of 0.5 keeps a zero stack out of the logarithm: 0 against 10 counts as |ln(0.5 /
    // 10)|, about 3.
    for (int s = 0; s < n; ++s) sum += std::fabs(std::log(std::max(0.5, liveStacks[s]) / cfg.stacks[s]));
    const double dist = (std::exp(sum / n) - 1) * 100;
    // A NaN taken as the first best would never be replaced, since no comparison with it is true.
    if (!std::isfinite(dist)) continue;
    // Strictly smaller, so on a tie the earlier configuration in the list wins.
    if (!best || dist < best->dist) {
      best = IcmClosest{};
      best->cfg = cfg;
      best->dist = dist;
    }
  }
  if (!best) return best;
  // Stacks {10.2, 10, 10} against three stacks of 10 give exp(ln(1.02) / 3) - 1, about 0.66%, and
  // count as exact.
  best->exact = best->dist < 1;
  if (best->exact) {
    best->note = {"tapis identiques à la configuration calculée", "stacks identical to the computed configuration"};
  } else {
    const Text text = icmConfigText(best->cfg);
    const double rounded = roundHalfUp(best->dist);
    best->note = {fmt::format("configuration calculée la plus proche ({}), écart moyen {} % par tapis : pas "
                              "d'interpolation",
                              text.fr, whole(rounded, Lang::Fr)),
                  fmt::format("closest computed configuration ({}), average gap {}% per stack: no interpolation",
                              text.en, whole(rounded, Lang::En))};
  }
  return best;
}

std::optional<IcmClosest> closestIcmConfig(const std::vector<double>& liveStacks) {
  return closestIcmConfigIn(icmConfigs(), liveStacks);
}

// A key is a run of segments ending in a dot, each a seat number and an action letter: "0f.1r."
// means seat 0 folds, then seat 1 raises. Sizes are not in the key; they come from the tree nodes
// met on the way.
IcmWalk walkIcmKey(const IcmTree& tree, const DecisionNode& node) {
  IcmWalk w;
  NodeRef cur = tree.root;
  size_t start = 0;
  const std::string& key = node.key;
  while (start < key.size()) {
    size_t stop = key.find('.', start);
    if (stop == std::string::npos) stop = key.size();
    const std::string seg = key.substr(start, stop - start);
    start = stop + 1;
    // Too short to hold a seat and a letter; it adds no step at all.
    if (seg.size() < 2) continue;
    IcmStep step;
    step.p = std::atoi(seg.substr(0, seg.size() - 1).c_str());
    const char letter = seg.back();
    for (Action a : {Action::Fold, Action::Check, Action::Limp, Action::Call, Action::Raise, Action::Allin})
      if (actionLetter(a) == letter) step.a = a;
    // When the seat or action does not fit the current node, both stay -1 and cur does not move,
    // so the next segment is tried at the same node.
    int at = -1, choice = -1;
    if (!cur.terminal && cur.index >= 0) {
      const DecisionNode& d = tree.nodes[cur.index];
      if (d.p == step.p)
        for (size_t i = 0; i < d.actions.size(); ++i)
          if (d.actions[i] == step.a) {
            choice = static_cast<int>(i);
            break;
          }
      if (choice >= 0) {
        at = d.id;
        step.size = d.sizes[choice];
        cur = d.children[choice];
      }
    }
    // The three vectors grow together, so one index serves them all.
    w.steps.push_back(step);
    w.nodes.push_back(at);
    w.choice.push_back(choice);
  }
  return w;
}

Text describeIcmNode(const IcmTree& tree, const DecisionNode& node) {
  const IcmWalk w = walkIcmKey(tree, node);
  std::vector<std::string> fr, en;
  int raises = 0;
  for (const IcmStep& s : w.steps) {
    const Text seat = icmSeatName(tree.n, s.p);
    const std::string zf = sizeText(s.size, Lang::Fr), ze = sizeText(s.size, Lang::En);
    switch (s.a) {
      // Folds are left out of the line: "0f.1r." reads as the small blind's raise alone.
      case Action::Fold: break;
      case Action::Limp: fr.push_back(seat.fr + " limp"); en.push_back(seat.en + " limp"); break;
      case Action::Check: fr.push_back(seat.fr + " check"); en.push_back(seat.en + " check"); break;
      case Action::Call: fr.push_back(seat.fr + " call"); en.push_back(seat.en + " call"); break;
      case Action::Raise:
      case Action::Allin:
        // All-ins count too, so a raise after one is numbered as a re-raise: the second gives
        // raises = 2 and reads "3-bet".
        ++raises;
        if (s.a == Action::Allin) {
          fr.push_back(seat.fr + " tapis " + zf);
          en.push_back(seat.en + " all-in " + ze);
        } else if (raises == 1) {
          fr.push_back(seat.fr + " relance " + zf);
          en.push_back(seat.en + " raise " + ze);
        } else {
          fr.push_back(fmt::format("{} {}-bet {}", seat.fr, raises + 1, zf));
          en.push_back(fmt::format("{} {}-bet {}", seat.en, raises + 1, ze));
        }
        break;
    }
  }
  const Text hero = icmSeatName(tree.n, node.p);
  // Reached at the root and also when everyone before has folded.
  if (fr.empty()) return {hero.fr + " : personne n’a relancé", hero.en + ": nobody has raised"};
  auto join = [](const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? " · " : "") + parts[i];
    return out;
  };
  return {join(fr) + " → " + hero.fr, join(en) + " → " + hero.en};
}

Text icmActionLabel(const DecisionNode& node, int action) {
  // An index of -1, as matchIcmAction returns for no match, gives empty texts.
  if (action < 0 || action >= static_cast<int>(node.actions.size())) return {"", ""};
  const double size = node.sizes[action];
  switch (node.actions[action]) {
    case Action::Raise: return {"Relance " + sizeText(size, Lang::Fr), "Raise " + sizeText(size, Lang::En)};
    case Action::Allin: return {"Tapis " + sizeText(size, Lang::Fr), "All-in " + sizeText(size, Lang::En)};
    case Action::Fold: return {"Fold", "Fold"};
    case Action::Check: return {"Check", "Check"};
    case Action::Limp: return {"Limp", "Limp"};
    case Action::Call: return {"Call", "Call"};
  }
  return {"", ""};
}

std::vector<float> icmReachRange(const IcmSolution& solution, const DecisionNode& node, int seat) {
  // A seat that has not acted before the node keeps 1 for every class.
  std::vector<float> out(kClassCount, 1.0f);
  const IcmWalk w = walkIcmKey(solution.tree, node);
  for (size_t k = 0; k < w.steps.size(); ++k) {
    if (w.nodes[k] < 0 || w.steps[k].p != seat) continue;
    const std::vector<float>* strat = solution.strategyOf(w.nodes[k]);
    if (!strat) continue;
    // Frequencies are stored action by action, kClassCount values each, so the row of choice 2
    // starts at 2 * kClassCount. A node index of 0 or more implies a valid choice.
    const float* row = strat->data() + static_cast<size_t>(w.choice[k]) * kClassCount;
    for (int c = 0; c < kClassCount; ++c) out[c] *= row[c];
  }
  return out;
}

std::optional<IcmVsChip> icmVsChip(const IcmSolution& icm, const IcmSolution& chip, int node, int cls) {
  if (cls < 0 || cls >= kClassCount) return std::nullopt;
  const std::vector<float>* si = icm.strategyOf(node);
  const std::vector<float>* sc = chip.strategyOf(node);
  // Both solutions must store the node with the same number of actions, otherwise the rows cannot
  // be paired.
  if (!si || !sc || si->size() != sc->size()) return std::nullopt;
  const auto& ei = icm.ev.at(node);
  const auto& ec = chip.ev.at(node);
  const size_t q = si->size() / kClassCount;
  IcmVsChip out;
  for (size_t a = 0; a < q; ++a) {
    const size_t i = a * kClassCount + static_cast<size_t>(cls);
    out.icm.push_back((*si)[i]);
    out.chip.push_back((*sc)[i]);
    out.icmEv.push_back(ei[i]);
    out.chipEv.push_back(ec[i]);
    // Each best action is found within its own solution's EVs. Ties keep the lower index.
    if (out.icmEv[a] > out.icmEv[out.bestIcm]) out.bestIcm = static_cast<int>(a);
    if (out.chipEv[a] > out.chipEv[out.bestChip]) out.bestChip = static_cast<int>(a);
    // Frequencies 0.7, 0.2, 0.1 against 0.4, 0.2, 0.4 give (0.3 + 0 + 0.3) / 2 = 0.3: halving
    // avoids counting the moved share both where it leaves and where it arrives.
    out.shift += std::fabs(out.icm[a] - out.chip[a]) / 2;
  }
  return out;
}

int matchIcmAction(const DecisionNode& node, const std::string& live, double raiseTo, bool allIn) {
  auto find = [&](Action a) {
    for (size_t i = 0; i < node.actions.size(); ++i)
      if (node.actions[i] == a) return static_cast<int>(i);
    return -1;
  };
  if (live == "fold") return find(Action::Fold);
  if (live == "check") return find(Action::Check);
  if (live == "call") {
    const int limp = find(Action::Limp);
    // A call to about one big blind is a limp where the node offers one; the extra 0.01 absorbs
    // rounding.
    if (limp >= 0 && raiseTo <= 1.01) return limp;
    const int call = find(Action::Call);
    return call >= 0 ? call : find(Action::Check);
  }
  if (live == "raise" || live == "bet" || live == "allin") {
    const int raise = find(Action::Raise), jam = find(Action::Allin);
    // Without a raise in the node, any raise becomes the all-in; without an all-in, it falls back
    // to the raise, or -1 if neither exists.
    if (allIn || live == "allin" || raise < 0) return jam >= 0 ? jam : raise;
    // With an all-in of 10, a raise to 6 or more is read as all-in and one to 2.5 as the ordinary
    // raise.
    if (jam >= 0 && raiseTo >= 0.6 * node.sizes[jam]) return jam;
    return raise;
  }
  return -1;
}

}  // namespace vaskel
