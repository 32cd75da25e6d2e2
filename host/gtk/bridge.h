// The host bridge: the page posts {cmd, args} to the "vaskel" script-message
// handler and gets a promise of {ok, result} or {ok:false, error}. HTTP runs
// on worker threads and answers on the main thread; open-URL uses GIO.
#pragma once
#include <webkit2/webkit2.h>

#include <string>

namespace vaskel::host {

struct BridgeSettings {
  std::string feedUrl;  // the news feed's RSS URL; HTTPS on its host is allowed too
};

void installBridge(WebKitUserContentManager* manager, BridgeSettings settings);

// Opens an http(s), mailto or tel URL in the user's default application.
bool openExternal(const std::string& url, const std::string& with, std::string* error);

}  // namespace vaskel::host
