// The ICM solution library at run time: the index, the per-file cache with
// its listeners, the closest configuration for a live table, and the helpers
// that describe an ICM node.
//
// As every strategy library: the index is installed at startup; a file is
// loaded on first request (synchronously in direct file mode, else asked of
// the page, one request per file); results stay for the run; a file that
// fails to load is cached as none until a new index is installed; listeners
// are told after each load.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/text.h"
#include "strategy/icm/icm_solution.h"

namespace vaskel {

// Installs the names (unknown names are dropped), empties the cache and tells
// the listeners. Without a call, direct file mode reads icm/index.json.
void setIcmIndex(const std::vector<std::string>& names, const std::string& base = "icm/");
// Forgets the installed index: the next use reads the asset store again.
void resetIcmIndex();
bool hasIcmSolutions();
std::vector<IcmConfig> icmConfigs();

using IcmSolutionPtr = std::shared_ptr<const IcmSolution>;
// The cached solution; null when absent, failed, or not loaded yet (the load
// then starts; in direct file mode it completes before returning).
IcmSolutionPtr icmSolutionNow(const std::string& name, IcmMode mode);
// Starts (or completes, in direct file mode) a load; the cached result or null.
IcmSolutionPtr loadIcmSolution(const std::string& name, IcmMode mode);
// True while a load of the file is waiting for the page.
bool icmSolutionLoading(const std::string& name, IcmMode mode);
// Returns the unsubscribe operation.
std::function<void()> onIcmChanged(std::function<void()> listener);

struct IcmClosest {
  IcmConfig cfg;
  double dist = 0;  // percent: mean log gap per stack, as a ratio - 1
  double scale = 1;
  Text note;
  bool exact = false;
};
// Over the configurations of the same player count; none when there is none.
std::optional<IcmClosest> closestIcmConfig(const std::vector<double>& liveStacks);
// The same over a given list (the index's configurations by default).
std::optional<IcmClosest> closestIcmConfigIn(const std::vector<IcmConfig>& configs,
                                             const std::vector<double>& liveStacks);

struct IcmStep {
  int p = 0;
  Action a = Action::Fold;
  double size = 0;
};
struct IcmWalk {
  std::vector<IcmStep> steps;
  std::vector<int> nodes;   // per step: the decision node it was taken at, -1 when skipped
  std::vector<int> choice;  // per step: the action index there, -1 when skipped
};
IcmWalk walkIcmKey(const IcmTree& tree, const DecisionNode& node);
Text describeIcmNode(const IcmTree& tree, const DecisionNode& node);
Text icmActionLabel(const DecisionNode& node, int action);
// Per class: the product of the stored frequencies of the seat's own actions
// on the way to the node (unstored nodes count as 1).
std::vector<float> icmReachRange(const IcmSolution& solution, const DecisionNode& node, int seat);

struct IcmVsChip {
  std::vector<double> icm, chip;  // per action, this class
  std::vector<double> icmEv, chipEv;
  int bestIcm = 0, bestChip = 0;
  double shift = 0;  // half the summed |icm - chip|
};
std::optional<IcmVsChip> icmVsChip(const IcmSolution& icm, const IcmSolution& chip, int node, int cls);

// The node's action for a live action ("fold", "check", "call", "raise",
// "bet", "allin"); -1 when the node has none that fits.
int matchIcmAction(const DecisionNode& node, const std::string& live, double raiseTo, bool allIn);

}  // namespace vaskel

namespace vaskel {
// The names of an index file (a JSON array of texts).
Result<std::vector<std::string>> parseIcmIndex(const std::vector<uint8_t>& bytes);
}  // namespace vaskel
