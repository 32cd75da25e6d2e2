// Adapters for src/icm/.
#include "api/args.h"

namespace vaskel::api {

void registerIcmCommands(Registry&) {}

}  // namespace vaskel::api
