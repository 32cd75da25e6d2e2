#include "tournament/history.h"

namespace vaskel {

std::string historyTextFor(const HandState& /*hand*/, const HistoryContext& /*ctx*/) { return {}; }

}  // namespace vaskel
