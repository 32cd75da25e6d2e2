// The app:// scheme: serves the asset store to the web view.
#pragma once
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "asset_store.h"

namespace vaskel::host {

constexpr const char* kScheme = "app";
constexpr const char* kStartUri = "app://localhost/index.html";

// `onServed(path, status)` is told of every request (diagnostics, self-test).
void registerAppScheme(WebKitWebContext* context, const AssetStore* store,
                       std::function<void(const std::string&, int)> onServed);

}  // namespace vaskel::host
