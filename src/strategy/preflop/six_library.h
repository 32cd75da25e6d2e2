// The six library and the exploit library: the installed indexes, the caches
// of parsed files (a failed load is cached as none until a new index comes),
// one load in flight per file, and one set of change listeners for both.
//
// Files come through the asset store: natively (direct file mode) they are
// read at once from data/six/; in the page a missing file is requested and
// the load completes when the page installs it (or reports it failed).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "strategy/preflop/six_names.h"
#include "strategy/preflop/six_solution.h"

namespace vaskel {

using SolutionPtr = std::shared_ptr<const PreflopSolution>;
using SolutionCallback = std::function<void(SolutionPtr)>;

// Installs the names and the base path and empties the solution cache
// (listeners are not told).
void setSolutionIndex(std::vector<std::string> names, std::string basePath = "six/");
// The installed names; in direct file mode, six/index.json is read on first
// use when nothing was installed (unreadable = empty).
const std::vector<std::string>& solutionIndex();
bool hasSolutions();
// Changes whenever another index is installed or the library is reset.
uint64_t solutionIndexVersion();
bool inIndex(const std::string& name);

struct PlainConfig {
  int n;
  double S;
  int A;
};
// Plain names of the index, by n ascending, then S and A descending.
std::vector<PlainConfig> plainConfigs();
struct IndexedConfig {
  std::string id;
  SolutionConfig cfg;
};
// Every index name parsed; only those with `n` players when given.
std::vector<IndexedConfig> configsFor(std::optional<int> n = std::nullopt);

// The cached solution (possibly none after a failure); none when the name is
// not in the index; otherwise starts the load and returns none meanwhile
// (in direct file mode the load completes before returning).
SolutionPtr solutionNow(const std::string& name);
SolutionPtr solutionNow(int n, double S, int A);
// Calls `done` once with the result: at once when cached or not in the index,
// else when the load in flight for that name completes.
void loadSolution(const std::string& name, SolutionCallback done);
void loadSolution(int n, double S, int A, SolutionCallback done);
// A load of that name (or exploit id) is in flight.
bool solutionPending(const std::string& name);

// Listeners are called after every completed load of either library and
// when the exploit index is installed. Returns the unsubscribe operation.
std::function<void()> onSolutionsChanged(std::function<void()> listener);

// Installs the entries, empties the exploit cache and tells the listeners.
void setExploitIndex(std::vector<ExploitEntry> entries);
// The entries of one plain configuration (direct file mode reads
// six/x/index.json on first use when nothing was installed).
std::vector<ExploitEntry> exploitEntries(int n, double S, int A);
// The entry's solution laid on the plain tree (its id is the plain name), or
// none while it loads or after a failure.
SolutionPtr exploitSolutionNow(const ExploitEntry& entry);

// The page reports an asset it could not fetch (status text as the error).
void solutionAssetFailed(const std::string& path, const std::string& status);
// Forgets both indexes and caches (tests, a new data set).
void resetSixLibrary();

// Index files (six/index.json, six/x/index.json) from their JSON text.
Result<std::vector<std::string>> parseSixIndex(const std::string& json);
Result<std::vector<ExploitEntry>> parseExploitIndex(const std::string& json);
std::string sixIndexJson(const std::vector<std::string>& names);
std::string exploitIndexJson(const std::vector<ExploitEntry>& entries);

}  // namespace vaskel
