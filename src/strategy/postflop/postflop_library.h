// The postflop solution library: the index installed at startup, flop files
// loaded on first request and kept for the whole run, listeners told after
// each load. Assets come from the store of core/assets.h: installed by the
// page (inflated), or read from the data directory in direct file mode (the
// raw DEFLATE files). Failures are logged, cached as none, never shown.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "strategy/postflop/postflop_solution.h"
#include "strategy/postflop/postflop_spot.h"

namespace vaskel {

using FlopRanges = std::array<std::vector<float>, 2>;

// Installs the index; empties the file and range caches; tells the listeners.
void setPostflopIndex(PostflopIndex index, std::string base = "postflop/");
// Reads base + "index.json" from the asset store and installs it; when it
// cannot be read, logs "postflop/index.json introuvable : pas de postflop
// résolu" and installs an empty index. True when an index was read.
bool loadPostflopIndex(const std::string& base = "postflop/");

// Reads the index the first time it is needed when none was installed: in
// direct file mode (the CLI and tools have no startup), or once the page has
// installed the index file.
void ensurePostflopIndex();

// The installed index (empty {spots, flops} when none).
std::shared_ptr<const PostflopIndex> postflopIndex();
std::vector<PostflopFlopEntry> postflopFlops();
std::optional<PostflopSpotEntry> postflopSpotEntry(const std::string& id);
std::optional<PostflopFlopEntry> flopEntry(const std::string& spot, const std::string& flop);
// [OOP weights, IP weights], 1326 each; none for a spot without ranges.
std::shared_ptr<const FlopRanges> spotRanges(const std::string& spot);

// The solution when it is loaded; none when the flop is not in the index, the
// file failed, or it is still loading (the load is started; in direct file
// mode it completes at once and the solution is returned).
std::shared_ptr<const FlopSolution> flopSolutionNow(const std::string& spot, const std::string& flop);
enum class FlopLoad : uint8_t { Absent, Loading, Loaded, Failed };
// Where a flop's file stands, without starting its load: Absent when the flop
// is not in the index or its load was never asked for.
FlopLoad flopLoadState(const std::string& spot, const std::string& flop);
// Starts (once per file) loading base + spot + "/" + flop + ".bin".
void loadFlopSolution(const std::string& spot, const std::string& flop);

// Called after the index is installed and after every file load; the
// returned function unsubscribes.
std::function<void()> onPostflopChanged(std::function<void()> listener);
// Where failures are written (default: the diagnostic console, stderr).
void setPostflopLog(std::function<void(const std::string&)> sink);

}  // namespace vaskel
