// The exports of core.wasm. Strings cross as UTF-8 in wasm memory; every
// returned string is malloc'ed and released by the page with vaskel_free.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "api/registry.h"
#include "core/assets.h"
#include "core/text.h"

namespace {
char* copyOut(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}
}  // namespace

// Asks the page for an asset that a library found missing (see ui/core).
EM_JS(void, vaskel_request_asset_js, (const char* path), {
  if (Module["requestAsset"]) Module["requestAsset"](UTF8ToString(path));
});

extern "C" {

EMSCRIPTEN_KEEPALIVE void vaskel_set_language(int en) { vaskel::setLanguage(en ? vaskel::Lang::En : vaskel::Lang::Fr); }

EMSCRIPTEN_KEEPALIVE char* vaskel_dispatch(const char* cmd, const char* args) {
  return copyOut(vaskel::api::dispatch(cmd, args ? args : "{}"));
}

EMSCRIPTEN_KEEPALIVE void vaskel_install_asset(const char* path, const uint8_t* data, int size) {
  vaskel::installAsset(path, std::vector<uint8_t>(data, data + size));
}

EMSCRIPTEN_KEEPALIVE void* vaskel_alloc(int size) { return std::malloc(size); }
EMSCRIPTEN_KEEPALIVE void vaskel_free(void* p) { std::free(p); }

}  // extern "C"

int main() {
  vaskel::setAssetRequester([](const std::string& path) { vaskel_request_asset_js(path.c_str()); });
  return 0;
}
