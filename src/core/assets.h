// The store of data files (strategy libraries, indexes) by asset path, e.g.
// "six/index.json". In the page, files arrive through installAsset after the
// page fetched and inflated them; a library that finds a file missing calls
// requestAsset and is told through its listeners once it is installed.
// Natively (tools, tests, the CLI) files are read straight from the data
// directory: direct file mode.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vaskel {

using AssetBytes = std::shared_ptr<const std::vector<uint8_t>>;

void installAsset(const std::string& path, std::vector<uint8_t> bytes);
// The installed bytes, or (direct file mode) the file under the data
// directory; null when neither has it. Never blocks on the page.
AssetBytes findAsset(const std::string& path);
// Asks the page for a missing asset (no-op natively).
void requestAsset(const std::string& path);
void setAssetRequester(std::function<void(const std::string&)> requester);
// Called after every installAsset with the installed path, and after
// assetFailed with a path that then has no bytes.
int addAssetListener(std::function<void(const std::string&)> listener);
// The page could not fetch a requested file: the listeners are told, so that
// a load waiting for it ends as failed (a library reads it as none) instead
// of waiting for good.
void assetFailed(const std::string& path);
void removeAssetListener(int id);

// Direct file mode: on by default natively, off in the wasm build. The data
// directory is $VASKEL_DATA_DIR, else the build's data/.
void setDirectFileMode(bool on);
bool directFileMode();
std::string dataDirectory();
void setDataDirectory(const std::string& dir);

}  // namespace vaskel
