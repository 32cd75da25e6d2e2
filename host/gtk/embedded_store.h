// The asset store packed at build time (host/CMakeLists.txt) and linked in.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vaskel::host {

const uint8_t* embeddedStoreData();
size_t embeddedStoreSize();

}  // namespace vaskel::host
