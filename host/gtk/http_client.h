// One HTTP request with libcurl, run on a worker thread. Requests are checked
// against the allow-list by the caller before one is made; this layer adds
// the limits: HTTP(S) only, no redirects followed, bounded time and size.
#pragma once
#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace vaskel::host {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  Headers headers;
  std::string body;
  bool hasBody = false;
};

struct HttpResponse {
  bool ok = false;        // a response arrived (whatever its status)
  std::string error;      // why not, when !ok
  long status = 0;
  std::string statusText;
  std::string url;
  Headers headers;
  std::string body;
};

constexpr size_t kMaxResponseBytes = 16u << 20;
constexpr long kTimeoutSeconds = 30;

// Blocks until the request completes, fails or `cancelled` becomes true.
HttpResponse performRequest(const HttpRequest& request, const std::atomic<bool>& cancelled);

}  // namespace vaskel::host
