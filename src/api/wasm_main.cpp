// The exports of core.wasm. Strings cross as UTF-8 in wasm memory; every
// returned string is malloc'ed and released by the page with vaskel_free.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "api/raw_texts.h"
#include "api/registry.h"
#include "core/assets.h"
#include "core/text.h"

namespace {
// The raw texts of the next (or last) vaskel_dispatch_texts call. The page
// owns the bytes of `in` until it calls vaskel_texts_clear; `out` holds the
// reply's texts until then.
vaskel::api::RawTexts pendingTexts;

const std::string* outText(int i, const char** name) {
  if (i < 0 || i >= static_cast<int>(pendingTexts.out.size())) return nullptr;
  auto it = std::next(pendingTexts.out.begin(), i);
  if (name) *name = it->first.c_str();
  return &it->second;
}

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

// Large texts beside the JSON: vaskel_text_in for each named text (`data`
// is `size` bytes of UTF-8, not copied), then vaskel_dispatch_texts, then the
// reply's texts read through vaskel_text_out_*, then vaskel_texts_clear.
EMSCRIPTEN_KEEPALIVE void vaskel_text_in(const char* name, const char* data, int size) {
  pendingTexts.in[name] = std::string_view(data, size > 0 ? static_cast<size_t>(size) : 0);
}

EMSCRIPTEN_KEEPALIVE char* vaskel_dispatch_texts(const char* cmd, const char* args) {
  return copyOut(vaskel::api::dispatchWithTexts(cmd, args ? args : "{}", pendingTexts));
}

EMSCRIPTEN_KEEPALIVE int vaskel_text_out_count() { return static_cast<int>(pendingTexts.out.size()); }

EMSCRIPTEN_KEEPALIVE const char* vaskel_text_out_name(int i) {
  const char* name = nullptr;
  return outText(i, &name) ? name : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* vaskel_text_out_data(int i) {
  const std::string* t = outText(i, nullptr);
  return t ? t->data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int vaskel_text_out_size(int i) {
  const std::string* t = outText(i, nullptr);
  return t ? static_cast<int>(t->size()) : 0;
}

EMSCRIPTEN_KEEPALIVE void vaskel_texts_clear() {
  pendingTexts.in.clear();
  pendingTexts.out.clear();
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
