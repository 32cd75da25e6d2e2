// Adapters for src/engine/.
#include "api/args.h"

namespace vaskel::api {

void registerEngineCommands(Registry&) {}

}  // namespace vaskel::api
