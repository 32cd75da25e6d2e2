// Adapters for src/strategy/.
#include "api/args.h"

namespace vaskel::api {

void registerStrategyCommands(Registry&) {}

}  // namespace vaskel::api
